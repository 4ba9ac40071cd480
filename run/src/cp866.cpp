// Code page 866 <-> UTF-8 through glibc iconv. The two descriptors are opened on first use and
// kept for the whole run; a mutex guards their shift state.
#include "run/cp866.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <utility>

namespace trafo {

namespace {

class Converters {
public:
    static Converters& get() {
        static Converters c;
        return c;
    }
    Converters(const Converters&) = delete;
    Converters& operator=(const Converters&) = delete;

    iconv_t to_cp866 = invalid();
    iconv_t from_cp866 = invalid();
    std::mutex mutex;

private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
    Converters() {
        to_cp866 = iconv_open("CP866", "UTF-8");
        from_cp866 = iconv_open("UTF-8", "CP866");
    }
    ~Converters() {
        if (to_cp866 != invalid()) iconv_close(to_cp866);
        if (from_cp866 != invalid()) iconv_close(from_cp866);
    }
};

bool usable(iconv_t cd) { return cd != reinterpret_cast<iconv_t>(-1); }

// Runs cd over all of in; returns the number of input bytes converted before it stopped, and
// sets ok when it got through.
std::size_t convert(iconv_t cd, std::string_view in, std::string& out, std::size_t out_room,
                    bool& ok) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // initial shift state
    out.resize(out_room);
    char* src = const_cast<char*>(in.data());  // iconv does not write through it
    std::size_t src_left = in.size();
    char* dst = out.data();
    std::size_t dst_left = out.size();
    ok = iconv(cd, &src, &src_left, &dst, &dst_left) != static_cast<std::size_t>(-1);
    out.resize(out.size() - dst_left);
    return in.size() - src_left;
}

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at s[i] and its code point; 0 when the bytes there
// are not UTF-8 (overlong forms, surrogates and values above U+10FFFF included).
std::size_t utf8_sequence(std::string_view s, std::size_t i, char32_t& cp) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char b0 = at(0);
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    if (at(1) < lo || at(1) > hi) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if (!is_continuation(at(k))) return 0;
        cp = (cp << 6) | (at(k) & 0x3F);
    }
    return len;
}

std::string describe_unencodable(std::string_view utf8, std::size_t at) {
    // Only a missing output room could stop iconv past the input, and one byte per character
    // never runs short; the guard keeps the indexing below safe regardless.
    if (at >= utf8.size()) return "Текст нельзя записать в кодовой странице 866.";
    char32_t cp = 0;
    const std::size_t len = utf8_sequence(utf8, at, cp);
    char buf[64];
    if (len == 0) {
        std::snprintf(buf, sizeof buf, "%02X",
                      static_cast<unsigned>(static_cast<unsigned char>(utf8[at])));
        return std::string("Текст испорчен: байт 0x") + buf +
               " не входит в правильную последовательность UTF-8.";
    }
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(cp));
    return "Символ «" + std::string(utf8.substr(at, len)) + "» (U+" + buf +
           ") нельзя записать в кодовой странице 866.";
}

}  // namespace

Status to_cp866(std::string_view utf8, std::string& bytes) {
    bytes.clear();
    Converters& c = Converters::get();
    if (!usable(c.to_cp866))
        return Status::Error("Преобразование текста в кодовую страницу 866 недоступно.");
    std::string out;
    bool ok = false;
    std::size_t done;
    {
        const std::lock_guard<std::mutex> lock(c.mutex);
        // A UTF-8 character takes at least one byte and becomes exactly one byte.
        done = convert(c.to_cp866, utf8, out, utf8.size(), ok);
    }
    if (!ok) return Status::Error(describe_unencodable(utf8, done));
    bytes = std::move(out);
    return Status::Ok();
}

std::string from_cp866(std::string_view bytes) {
    Converters& c = Converters::get();
    std::string out;
    bool ok = false;
    if (usable(c.from_cp866)) {
        const std::lock_guard<std::mutex> lock(c.mutex);
        // Every character of the code page lies in the Basic Multilingual Plane: 3 bytes at most.
        convert(c.from_cp866, bytes, out, 3 * bytes.size(), ok);
    }
    if (ok) return out;
    // Without a converter the letters are lost, but the ASCII half, where numbers live, stays.
    out.clear();
    for (unsigned char b : bytes) out += b < 0x80 ? static_cast<char>(b) : '?';
    return out;
}

}  // namespace trafo
