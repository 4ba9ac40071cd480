// The three text records the user edits and reads: the input parameters Par, the search bounds
// MyBound and the results Res. Texts are UTF-8 in memory; a field holds at most its maximum
// number of characters (not bytes), and storing a longer text keeps its first characters.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "text/utf8.h"

namespace trafo {

class ShortString {
public:
    explicit ShortString(std::size_t max_chars = 255) : max_(max_chars) {}

    ShortString& operator=(std::string_view text) {
        text_ = text::TruncateChars(text, max_);
        return *this;
    }
    const std::string& str() const { return text_; }
    bool empty() const { return text_.empty(); }
    std::size_t max_length() const { return max_; }
    bool operator==(const ShortString& o) const { return text_ == o.text_; }

private:
    std::string text_;
    std::size_t max_;
};

// A record of Count short strings, indexed from 1 as its fields are numbered (Par1 .. Par18).
template <std::size_t Count>
struct TextRecord {
    std::array<ShortString, Count> fields;

    ShortString& operator[](std::size_t i) { return fields[i - 1]; }
    const ShortString& operator[](std::size_t i) const { return fields[i - 1]; }
    static constexpr std::size_t size() { return Count; }
    bool operator==(const TextRecord&) const = default;
};

// Par1 .. Par18, at most 8 characters each.
struct TPar : TextRecord<18> {
    TPar();
};

// Boundl1, Boundr1, .. Boundl5, Boundr5 in this order, at most 8 characters each.
struct TMyBound : TextRecord<10> {
    TMyBound();
    ShortString& Boundl(int i) { return (*this)[2 * i - 1]; }
    ShortString& Boundr(int i) { return (*this)[2 * i]; }
    const ShortString& Boundl(int i) const { return (*this)[2 * i - 1]; }
    const ShortString& Boundr(int i) const { return (*this)[2 * i]; }
};

// Res1 .. Res18, at most 15 characters each except Res3, Res4, Res5 (the relative sizes X, Y,
// Z), at most 8.
struct TRes : TextRecord<18> {
    TRes();
};

// A field of Par (1..18) or of MyBound (1..10 in record order: Boundl1, Boundr1, .. Boundr5), or
// none: what a refusal is about, so that the user can be taken to it.
struct FieldRef {
    enum class Record { none, par, bound };
    Record record = Record::none;
    int index = 0;
    bool operator==(const FieldRef&) const = default;
};

}  // namespace trafo
