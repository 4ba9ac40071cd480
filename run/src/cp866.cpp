// The data files' texts in code page 866, and the messages for what cannot be stored.
#include "run/cp866.h"

#include <cstdio>

#include "base/i18n.h"
#include "text/chars.h"
#include "text/cp866.h"
#include "text/utf8.h"

namespace trafo {

namespace {

std::string describe_unstorable(std::string_view utf8, std::size_t at) {
    const text::Decoded d = text::DecodeUtf8At(utf8, at);
    char buf[64];
    if (d.length == 0) {
        std::snprintf(buf, sizeof buf, "%02X",
                      static_cast<unsigned>(static_cast<unsigned char>(utf8[at])));
        return base::format(base::tr("The text is damaged: byte 0x{1} is not part of a valid "
                                     "UTF-8 sequence."),
                            {buf});
    }
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(d.c));
    // Named by its number alone: raw, the character would break the message.
    if (text::IsControl(d.c))
        return base::format(base::tr("A control character (U+{1}) cannot be written to a file."),
                            {buf});
    if (!text::CodePage866Available())
        return base::tr("Conversion of text into code page 866 is not available.");
    return base::format(
        base::tr("The character \"{1}\" (U+{2}) cannot be written in code page 866."),
        {utf8.substr(at, d.length), buf});
}

}  // namespace

Status to_cp866(std::string_view utf8, std::string& bytes) {
    bytes.clear();
    if (const std::size_t at = text::FirstUnstorable(utf8); at != std::string_view::npos)
        return Status::Error(describe_unstorable(utf8, at));
    bytes = text::ToCodePage866(utf8).value();  // a storable text always converts
    return Status::Ok();
}

}  // namespace trafo
