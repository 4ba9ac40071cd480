// Code page 866 through glibc iconv, one character at a time. The two descriptors are opened on
// first use and kept for the whole run; a mutex guards their shift state. The lower half of the
// code page is ASCII and skips iconv: numbers and the program's markup never pay for it.
#include "text/cp866.h"

#include <iconv.h>

#include <mutex>

#include "text/chars.h"
#include "text/utf8.h"

namespace text {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char32_t), "glibc's WCHAR_T is UCS-4");

class Converters {
public:
    static Converters& Get() {
        static Converters c;
        return c;
    }
    Converters(const Converters&) = delete;
    Converters& operator=(const Converters&) = delete;

    bool Usable() const { return Usable(to_) && Usable(from_); }

    // The byte of c, or -1. A character must become exactly one byte: glibc converts some code
    // points (the tag characters U+E0000..U+E007F) into nothing at all.
    int ToByte(char32_t c) {
        wchar_t in = static_cast<wchar_t>(c);
        char out[4];
        return Convert(to_, &in, sizeof in, out, sizeof out) == 1
                   ? static_cast<unsigned char>(out[0])
                   : -1;
    }

    // The character of a byte, or 0 when there is none.
    char32_t FromByte(std::uint8_t byte) {
        char in = static_cast<char>(byte);
        wchar_t out[2];
        return Convert(from_, &in, 1, out, sizeof out) == sizeof(wchar_t)
                   ? static_cast<char32_t>(out[0])
                   : 0;
    }

private:
    static iconv_t Invalid() { return reinterpret_cast<iconv_t>(-1); }
    static bool Usable(iconv_t cd) { return cd != Invalid(); }

    Converters() : to_(iconv_open("CP866", "WCHAR_T")), from_(iconv_open("WCHAR_T", "CP866")) {}
    ~Converters() {
        if (Usable(to_)) iconv_close(to_);
        if (Usable(from_)) iconv_close(from_);
    }

    // The number of bytes written for all of `in`, or 0 when cd could not convert all of it
    // exactly (no converter, no place for a character, a substitution).
    std::size_t Convert(iconv_t cd, void* in, std::size_t inSize, void* out, std::size_t outSize) {
        if (!Usable(cd)) return 0;
        const std::lock_guard<std::mutex> lock(mutex_);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);  // initial shift state
        char* src = static_cast<char*>(in);
        char* dst = static_cast<char*>(out);
        std::size_t srcLeft = inSize, dstLeft = outSize;
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != 0 || srcLeft != 0) return 0;
        return outSize - dstLeft;
    }

    iconv_t to_;
    iconv_t from_;
    std::mutex mutex_;
};

}  // namespace

bool CodePage866Available() { return Converters::Get().Usable(); }

char32_t FromCodePage866(std::uint8_t byte) {
    if (byte < 0x80) return byte;
    const char32_t c = Converters::Get().FromByte(byte);
    return c ? c : U'?';
}

std::string FromCodePage866(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char b : bytes) AppendUtf8(out, FromCodePage866(static_cast<std::uint8_t>(b)));
    return out;
}

int CodePage866Byte(char32_t c) {
    if (c < 0x80) return static_cast<int>(c);
    return Converters::Get().ToByte(c);
}

std::optional<std::string> ToCodePage866(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Decoded d = DecodeUtf8At(utf8, pos);
        const int byte = d.length ? CodePage866Byte(d.c) : -1;
        if (byte < 0) return std::nullopt;
        out += static_cast<char>(byte);
        pos += d.length;
    }
    return out;
}

bool CanStore(char32_t c) { return !IsControl(c) && CodePage866Byte(c) >= 0; }

std::size_t FirstUnstorable(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Decoded d = DecodeUtf8At(utf8, pos);
        if (d.length == 0 || !CanStore(d.c)) return pos;
        pos += d.length;
    }
    return std::string_view::npos;
}

}  // namespace text
