// The sweep-axis reader, the --set reader and the message sanitiser on any bytes, as a --sweep
// or --set argument reaches trafo-calc. An axis it takes has points a field can hold (a number of
// at most 8 characters, or one of the option's words); a refusal names the argument. Whatever goes
// through the sanitiser comes out as valid UTF-8 without a character that acts on a terminal, and
// the escapes give the bytes back exactly.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "check.h"
#include "run/MyProc2.h"
#include "text/utf8.h"
#include "tools/messages.h"
#include "tools/settings.h"
#include "tools/sweep.h"

namespace {

// Reads the escapes of trafo_calc::visible back: \\, \ooo, \uXXXX, \xNN.
std::string unescaped(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        FUZZ_CHECK(i + 1 < s.size());
        const char kind = s[i + 1];
        if (kind == '\\') {
            out += '\\';
            i += 1;
        } else if (kind == 'u' || kind == 'x') {
            const std::size_t digits = kind == 'u' ? 4 : 2;
            FUZZ_CHECK(i + 2 + digits <= s.size());
            const unsigned long v =
                std::strtoul(std::string(s.substr(i + 2, digits)).c_str(), nullptr, 16);
            if (kind == 'u')
                text::AppendUtf8(out, static_cast<char32_t>(v));
            else
                out += static_cast<char>(v);
            i += 1 + digits;
        } else {
            FUZZ_CHECK(i + 4 <= s.size());
            out += static_cast<char>(
                std::strtoul(std::string(s.substr(i + 1, 3)).c_str(), nullptr, 8));
            i += 3;
        }
    }
    return out;
}

void check_visible(std::string_view raw) {
    for (const bool keep_line_breaks : {false, true}) {
        const std::string shown = trafo_calc::visible(raw, keep_line_breaks);
        FUZZ_CHECK(fuzz::valid_utf8(shown));
        for (char32_t c : text::DecodeUtf8(shown)) {
            FUZZ_CHECK(c != 0x7F && !(c >= 0x80 && c <= 0x9F));
            FUZZ_CHECK(c >= 0x20 || (c == '\n' && keep_line_breaks));
            FUZZ_CHECK(c != 0x202E && c != 0x200F && c != 0x2066 && c != 0xFEFF);
        }
        FUZZ_CHECK(unescaped(shown) == raw);
    }
}

// Ranges of more points are skipped: an axis of a million is allowed, and far too slow here.
bool long_range(std::string_view definition) {
    const std::size_t eq = definition.find('=');
    if (eq == std::string_view::npos) return false;
    const std::size_t first = definition.find(':', eq);
    if (first == std::string_view::npos) return false;
    const std::size_t second = definition.find(':', first + 1);
    if (second == std::string_view::npos) return false;
    const std::string count(definition.substr(second + 1, 12));
    return std::strtoll(count.c_str(), nullptr, 10) > 2000 || count.size() > 10;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view definition(reinterpret_cast<const char*>(data), size);
    check_visible(definition);
    if (long_range(definition)) return 0;

    // The same bytes as a --set argument: a text taken fits its field and is a number it reads,
    // or is an option's word.
    trafo::sweep::Setting setting;
    if (const trafo::Status set = trafo::sweep::parse_setting(definition, setting); set) {
        FUZZ_CHECK(definition == setting.field.name + "=" + setting.text);
        if (setting.field.numeric())
            FUZZ_CHECK(text::CharCount(setting.text) <= 8 &&
                       MyProc2::read_number(setting.text).ok());
    } else {
        FUZZ_CHECK(set.message().rfind("--set " + std::string(definition) + ": ", 0) == 0);
        check_visible(set.message());
    }

    trafo::sweep::Axis axis;
    axis.name = "untouched";
    const trafo::Status st = trafo::sweep::parse_axis(definition, axis);
    if (!st) {
        FUZZ_CHECK(axis.name == "untouched" && axis.texts.empty());
        FUZZ_CHECK(st.message().rfind("--sweep " + std::string(definition) + ": ", 0) == 0);
        check_visible(st.message());
        return 0;
    }
    FUZZ_CHECK(!axis.name.empty() && definition.rfind(axis.name + "=", 0) == 0);
    FUZZ_CHECK(axis.size() > 0);
    const bool numbers =
        axis.target == trafo::sweep::Target::par || axis.target == trafo::sweep::Target::bound;
    FUZZ_CHECK(numbers == (axis.index > 0));
    // A range's texts are made point by point.
    for (std::size_t i = 0; i < axis.size(); ++i) {
        const std::string t = axis.text(i);
        if (numbers) {
            FUZZ_CHECK(!t.empty() && t.size() <= 8);
            FUZZ_CHECK(MyProc2::read_number(t).ok());
        } else {
            FUZZ_CHECK(definition.find(t) != std::string_view::npos);
        }
    }
    return 0;
}
