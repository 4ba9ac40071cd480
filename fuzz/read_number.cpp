// The one text-to-number reader on any bytes: it never fails to answer, an ok value is a finite
// 6-byte real with the text's sign, a refusal gives 0 and a position inside the text, and a blank
// in front changes nothing but that position.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "run/MyProc2.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using MyProc2::NumberRead;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const unsigned faults = Unit1::real_faults;
    const NumberRead r = MyProc2::read_number(text);
    FUZZ_CHECK(Unit1::real_faults == faults);

    const std::size_t blanks = std::min(text.find_first_not_of(' '), text.size());
    const double v = r.value.value();
    if (r.ok()) {
        FUZZ_CHECK(std::isfinite(v) && std::fabs(v) < 0x1p127);
        FUZZ_CHECK(r.error_pos == 0);
        const std::string_view body = text.substr(blanks);
        FUZZ_CHECK(body.find_first_not_of("+-.0123456789Ee") == std::string_view::npos);
        FUZZ_CHECK(body[0] == '-' ? !(v > 0) : !(v < 0));
        // 0 only from digits that are all 0
        const std::size_t e = body.find_first_of("Ee");
        FUZZ_CHECK((v == 0) ==
                   (body.substr(0, e).find_first_of("123456789") == std::string_view::npos));
    } else {
        FUZZ_CHECK(v == 0);
        FUZZ_CHECK(r.error_pos > static_cast<int>(blanks) &&
                   r.error_pos <= static_cast<int>(size) + 1);
        if (r.outcome == NumberRead::Outcome::too_large ||
            r.outcome == NumberRead::Outcome::too_small)
            FUZZ_CHECK(r.error_pos == static_cast<int>(blanks) + 1);
    }

    const NumberRead b = MyProc2::read_number(" " + std::string(text));
    FUZZ_CHECK(b.outcome == r.outcome);
    FUZZ_CHECK(b.value.value() == v && std::signbit(b.value.value()) == std::signbit(v));
    FUZZ_CHECK(b.error_pos == (r.ok() ? 0 : r.error_pos + 1));
    return 0;
}
