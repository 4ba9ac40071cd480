// The input data file reader on any bytes. A load gives finite numbers and, as their texts of at
// most 8 characters, the records Par and MyBound; what loads can be saved and loads again to the
// numbers its texts read as. A refusal names the file and a line of it and leaves the numbers as
// they were.
#include "run/datafile.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "check.h"
#include "run/MyProc2.h"

namespace {

using trafo::InputNumbers;

// The 28 numbers of a file in file order: pr[1..18], then xl[k], xp[k] for k = 1..5.
std::array<double, 28> numbers(const InputNumbers& in) {
    std::array<double, 28> a;
    std::size_t j = 0;
    for (int i = 1; i <= Unit1::np; ++i) a[j++] = in.pr[i].value();
    for (int k = 1; k <= Unit1::n; ++k) {
        a[j++] = in.xl[k].value();
        a[j++] = in.xp[k].value();
    }
    return a;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* raw, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(raw), size);
    trafo::InputData data;
    InputNumbers& in = data.numbers;
    for (int i = 1; i <= Unit1::np; ++i) in.pr[i] = 1000 + i;
    for (int k = 1; k <= Unit1::n; ++k) in.xl[k] = in.xp[k] = 2000 + k;
    const std::array<double, 28> untouched = numbers(in);

    const trafo::Status st = trafo::parse_input_data(bytes, "in.inp", data);
    if (!st) {
        const std::string& m = st.message();
        FUZZ_CHECK(fuzz::valid_utf8(m));
        const std::string where = "В файле «in.inp» в строке ";
        FUZZ_CHECK(m.rfind(where, 0) == 0);
        const int line = std::atoi(m.c_str() + where.size());
        FUZZ_CHECK(line >= 1 && line <= 23);
        const std::array<double, 28> now = numbers(in);
        FUZZ_CHECK(std::memcmp(now.data(), untouched.data(), sizeof now) == 0);
        return 0;
    }
    for (double v : numbers(in)) FUZZ_CHECK(std::isfinite(v));

    trafo::TPar par;
    trafo::TMyBound bound;
    trafo::input_texts(data, par, bound);
    bool all_numbers = true;
    auto check_text = [&](const trafo::ShortString& s) {
        FUZZ_CHECK(!s.empty() && s.str().size() <= 8 && fuzz::valid_utf8(s.str()));
        all_numbers = all_numbers && MyProc2::read_number(s.str()).ok();
    };
    for (std::size_t i = 1; i <= par.size(); ++i) check_text(par[i]);
    for (std::size_t i = 1; i <= bound.size(); ++i) check_text(bound[i]);

    // Every loaded text is a number, 0 only for 0; saving takes them all, and what it writes
    // loads back to the numbers of the texts.
    FUZZ_CHECK(all_numbers);
    const auto zero = [](const trafo::ShortString& s) {
        return MyProc2::read_number(s.str()).value == 0;
    };
    for (int i = 1; i <= Unit1::np; ++i) FUZZ_CHECK(zero(par[i]) == (in.pr[i] == 0));
    for (int k = 1; k <= Unit1::n; ++k)
        FUZZ_CHECK(zero(bound.Boundl(k)) == (in.xl[k] == 0) &&
                   zero(bound.Boundr(k)) == (in.xp[k] == 0));
    // A value read from a text that a field takes as it stands comes back exactly.
    auto read = [](const trafo::ShortString& s) { return MyProc2::read_number(s.str()).value; };
    const auto field_takes = [](const std::string& t) {
        return t.size() <= 8 && MyProc2::read_number(t).ok();
    };
    for (int i = 1; i <= Unit1::np; ++i)
        if (field_takes(data.par_text[i])) FUZZ_CHECK(read(par[i]) == in.pr[i]);
    for (std::size_t k = 1; k <= bound.size(); ++k)
        if (field_takes(data.bound_text[k]))
            FUZZ_CHECK(read(bound[k]) == (k % 2 ? in.xl[(k + 1) / 2] : in.xp[k / 2]));
    std::string again;
    const trafo::Status saved = trafo::format_input_data(par, bound, again);
    FUZZ_CHECK(saved.ok());
    trafo::InputData again_data;
    FUZZ_CHECK(trafo::parse_input_data(again, "again.inp", again_data).ok());
    const InputNumbers& back = again_data.numbers;
    for (int i = 1; i <= Unit1::np; ++i) FUZZ_CHECK(back.pr[i] == read(par[i]));
    for (int k = 1; k <= Unit1::n; ++k) {
        FUZZ_CHECK(back.xl[k] == read(bound.Boundl(k)));
        FUZZ_CHECK(back.xp[k] == read(bound.Boundr(k)));
    }
    return 0;
}
