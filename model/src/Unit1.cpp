// The module's entry points: the two models, the objective and the optimiser.
#include "model/Unit1.h"

#include <cmath>

#include "model/models.h"

namespace Unit1 {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
void etb(a1 x, Real gm, Real& am, Real& bm, Real& cok, Real& kpd, Real& s, Real& pc, Real& pk,
         Real& lw, Real& gk, Real& gc, Real& Ves, Real& t, Real& Vf) {
    etb_traced(x, gm, am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf, NoTrace{});
}

void ett(a1 x, Real gm, Real& am, Real& bm, Real& cok, Real& kpd, Real& s, Real& pc, Real& pk,
         Real& lw, Real& gk, Real& gc, Real& Ves, Real& t, Real& Vf) {
    ett_traced(x, gm, am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf, NoTrace{});
}

void evaluate_model(const a1& v) {
    State& m = state;
    if (m.F1 == 1)
        ett(v, m.gm, m.am, m.bm, m.cok, m.kpd, m.s, m.pc, m.pk, m.lw, m.gk, m.gc, m.Ves, m.t, m.Vf);
    else
        etb(v, m.gm, m.am, m.bm, m.cok, m.kpd, m.s, m.pc, m.pk, m.lw, m.gk, m.gc, m.Ves, m.t, m.Vf);
}

#pragma GCC diagnostic pop

Real fc(a1 v) {
    State& m = state;
    ++m.fc_count;
    evaluate_model(v);
    const Real c = (m.F2 == 0) ? m.Ves : m.Vf;
    // A steep linear penalty per degree above the allowed temperature rise, zero at the limit.
    const ext a = (m.t > m.pr[17]) ? 100000 : 0;
    return c + a * (m.t - m.pr[17]);
}

void opth(a1& v, a1 lo, a1 hi, Real& f) {
    pattern_search([](const a1& p) { return fc(p); }, v, lo, hi, f, eps);
}

DomainCheck check_domain(const a2& inputs, const a1& lower, const a1& upper, std::uint8_t core) {
    using What = DomainCheck::What;
    // Inputs the models divide by, take a square root or a logarithm of.
    static constexpr int kPositive[] = {1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 16, 18};
    for (int i : kPositive)
        if (!(inputs[i] > 0)) return {What::input_not_positive, i};
    if (inputs[8] == inputs[9]) return {What::equal_frequencies, 8};
    if (core == 1 && !(inputs[1] < 1)) return {What::toroidal_fill_not_below_1, 1};
    for (int k = 1; k <= n; ++k) {
        if (!(lower[k] > 0)) return {What::lower_bound_not_positive, k};
        if (!(upper[k] > 0)) return {What::upper_bound_not_positive, k};
    }
    return {};
}

void reset_state() {
    state = State{};
    real_faults = 0;
}

}  // namespace Unit1
