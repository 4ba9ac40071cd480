// The whole calculation on any input: the first byte sets the options (bit 0 the core type, bit 1
// the criterion, bits 2-3 the material), bit 4 whether the rest is an input data file, loaded
// as the program loads one, or the 28 field texts as typed in the dialogs, one a line, and bit 5
// the thorough search. The dialogs' defaults fill the records where they are empty, and Equals
// runs under an evaluation limit. A result is a set of texts that read as numbers, with the
// optimum inside its search box (for the thorough search, within the allowed rise and never above
// the nine runs' criterion where they kept within it); a refusal leaves Res and the module's
// numbers as they were; neither leaves a fault flag set.
#include "run/calculation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "check.h"
#include "model/Unit1.h"
#include "run/MyProc2.h"
#include "run/datafile.h"
#include "run/defaults.h"
#include "text/cp866.h"

namespace {

// About five calculations on the default data (one with the thorough search); a wider search
// range is refused.
constexpr long kMaxEvaluations = 20000;

void typed_texts(std::string_view bytes, trafo::TPar& par, trafo::TMyBound& bound) {
    for (std::size_t field = 1; field <= 28 && !bytes.empty(); ++field) {
        const std::size_t end = std::min(bytes.find('\n'), bytes.size());
        std::string_view line = bytes.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string text = text::FromCodePage866(line);
        (field <= 18 ? par[field] : bound[field - 18]) = text;
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
    }
}

// Bit for bit, so that a NaN left behind counts as a change too.
bool same(const Unit1::State& a, const Unit1::State& b) {
    const auto bits = [](const Unit1::State& s) {
        std::string out;
        auto put = [&](const auto& v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); };
        for (int i = 1; i <= Unit1::np; ++i) put(s.pr[i]);
        for (int k = 1; k <= Unit1::n; ++k) put(s.xl[k]), put(s.xp[k]), put(s.x[k]), put(s.x1[k]);
        for (const Unit1::Real* v :
             {&s.gm, &s.am, &s.bm, &s.cok, &s.kpd, &s.s, &s.pc, &s.pk, &s.lw, &s.gk, &s.gc, &s.Ves,
              &s.t, &s.Vf, &s.al, &s.Ves1, &s.Vf1, &s.fop})
            put(*v);
        put(s.ial);
        put(s.fc_count);
        return out;
    };
    return a == b && bits(a) == bits(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Unit1::reset_state();
    const std::uint8_t options = data[0];
    Unit1::state.F1 = options & 1;
    Unit1::state.F2 = (options >> 1) & 1;
    Unit1::state.F3 = ((options >> 2) & 3) % 3;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    trafo::TPar par;
    trafo::TMyBound bound;
    if (options & 0x10) {
        typed_texts(bytes, par, bound);
    } else {
        trafo::InputData in;
        if (!trafo::parse_input_data(bytes, "in.inp", in)) return 0;
        trafo::input_texts(in, par, bound);
    }
    trafo::fill_default_params(par);
    trafo::fill_default_bounds(bound);

    trafo::TRes res;
    for (std::size_t k = 1; k <= res.size(); ++k) res[k] = "?";
    const trafo::TRes res_before = res;
    const Unit1::State before = Unit1::state;
    trafo::CalcReport report;
    trafo::CalcControl limit;
    limit.max_evaluations = kMaxEvaluations;
    const bool thorough = (options & 0x20) != 0;
    if (thorough) limit.search = trafo::Search::thorough;
    const trafo::Status st = trafo::Equals(par, bound, res, &report, limit);
    FUZZ_CHECK(Unit1::real_faults == 0);

    if (!st) {
        FUZZ_CHECK(!st.message().empty() && fuzz::valid_utf8(st.message()));
        FUZZ_CHECK(res == res_before);
        FUZZ_CHECK(same(before, Unit1::state));
        return 0;
    }
    FUZZ_CHECK(report.evaluations <= kMaxEvaluations);
    FUZZ_CHECK(report.chosen_run >= (thorough ? 0 : 1) && report.chosen_run <= 9);
    if (thorough) {
        FUZZ_CHECK(report.temperature.at_optimum <= report.temperature.allowed);
        const trafo::CalcReport::Run& nine = report.runs[std::max(report.chosen_run, 1) - 1];
        if (report.chosen_run != 0 && nine.temperature <= report.temperature.allowed)
            FUZZ_CHECK(report.search.criterion <= report.search.exact_criterion);
    }
    for (std::size_t k = 1; k <= res.size(); ++k) {
        // A value of 10^36 or more keeps only blanks in its field; anything else is a number.
        const std::string& t = res[k].str();
        FUZZ_CHECK(!t.empty() && fuzz::valid_utf8(t));
        FUZZ_CHECK(t.find_first_not_of(' ') == std::string::npos || MyProc2::read_number(t).ok());
    }
    for (int k = 1; k <= Unit1::n; ++k)
        if (Unit1::state.xl[k] <= Unit1::state.xp[k])
            FUZZ_CHECK(Unit1::state.xl[k] <= Unit1::state.x1[k] &&
                       Unit1::state.x1[k] <= Unit1::state.xp[k]);
    return 0;
}
