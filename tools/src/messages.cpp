// Making outside texts harmless for the terminal, and printing trafo-calc's messages.
#include "tools/messages.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <iostream>

#include "base/i18n.h"
#include "run/file_writer.h"
#include "tools/calc_texts.h"

namespace trafo_calc {

namespace {

// A mark that takes no column or reorders the text around it.
bool invisible_mark(char32_t c) {
    return c == 0x061C || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF;
}

// Decodes one UTF-8 sequence at s[i]; its length, or 0 when it is not valid (overlong forms,
// surrogates and code points past U+10FFFF included).
std::size_t decode(std::string_view s, std::size_t i, char32_t& c) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char lead = b(0);
    std::size_t len = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        c = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2, c = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3, c = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4, c = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((b(k) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (b(k) & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return len;
}

void append_escape(std::string& out, const char* format, unsigned value) {
    char buf[8];
    std::snprintf(buf, sizeof buf, format, value);
    out += buf;
}

}  // namespace

std::string visible(std::string_view text, bool keep_line_breaks) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const std::size_t len = decode(text, i, c);
        if (len == 0) {
            append_escape(out, "\\x%02x", static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n' && keep_line_breaks) {
            out += '\n';
        } else if (c < 0x20 || c == 0x7F) {
            append_escape(out, "\\%03o", static_cast<unsigned>(c));
        } else if ((c >= 0x80 && c <= 0x9F) || invisible_mark(c)) {
            append_escape(out, "\\u%04x", static_cast<unsigned>(c));
        } else {
            out.append(text.substr(i, len));
        }
        i += len;
    }
    return out;
}

void print_error(std::string_view message) {
    std::cerr << "trafo-calc: " << visible(message) << '\n';
}

void print_usage_error(std::string_view what) {
    print_error(what);
    std::cerr << trafo::calc_text::say(trafo::calc_text::kSeeHelp) << '\n';
}

void print_lines(std::ostream& out, std::string_view text) { out << visible(text, true); }

bool flush_standard_output() {
    // A write that failed before this flush left its reason in errno.
    std::cout.flush();
    if (std::fflush(stdout) == 0 && !std::ferror(stdout) && std::cout) return true;
    print_output_error(errno ? errno : EIO);
    return false;
}

void print_output_error(int err) {
    print_error(
        trafo::calc_text::say(trafo::calc_text::kOutputFailed, {trafo::system_reason(err)}));
}

}  // namespace trafo_calc
