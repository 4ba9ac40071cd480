// Character-counted short strings and the three text records.
#include "run/records.h"

namespace trafo {

namespace {
bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

std::size_t utf8_length(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if (!is_continuation(c)) ++n;
    return n;
}

std::string utf8_prefix(std::string_view s, std::size_t max_chars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (is_continuation(static_cast<unsigned char>(s[i]))) continue;
        if (chars == max_chars) return std::string(s.substr(0, i));
        ++chars;
    }
    return std::string(s);
}

TPar::TPar() { fields.fill(ShortString(8)); }

TMyBound::TMyBound() { fields.fill(ShortString(8)); }

TRes::TRes() {
    fields.fill(ShortString(15));
    for (std::size_t i = 3; i <= 5; ++i) (*this)[i] = ShortString(8);
}

}  // namespace trafo
