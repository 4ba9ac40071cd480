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
    if (F1 == 1)
        ett(v, gm, am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf);
    else
        etb(v, gm, am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf);
}

#pragma GCC diagnostic pop

Real fc(a1 v) {
    ++fc_count;
    evaluate_model(v);
    const Real c = (F2 == 0) ? Ves : Vf;
    // A steep linear penalty per degree above the allowed temperature rise, zero at the limit.
    const ext a = (t > pr[17]) ? 100000 : 0;
    return c + a * (t - pr[17]);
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
    pr = a2{};
    xl = xp = x = x1 = a1{};
    F1 = F2 = F3 = 0;
    gm = am = bm = cok = kpd = s = pc = pk = lw = gk = gc = Ves = t = Vf = Real{};
    al = Ves1 = Vf1 = fop = Real{};
    ial = 0;
    fc_count = 0;
    real_faults = 0;
}

State save_state() {
    return State{pr, xl, xp, x,  x1,  gm, am, bm, cok,  kpd, s,   pc,
                 pk, lw, gk, gc, Ves, t,  Vf, al, Ves1, Vf1, fop, ial};
}

void restore_state(const State& st) {
    pr = st.pr;
    xl = st.xl;
    xp = st.xp;
    x = st.x;
    x1 = st.x1;
    gm = st.gm;
    am = st.am;
    bm = st.bm;
    cok = st.cok;
    kpd = st.kpd;
    s = st.s;
    pc = st.pc;
    pk = st.pk;
    lw = st.lw;
    gk = st.gk;
    gc = st.gc;
    Ves = st.Ves;
    t = st.t;
    Vf = st.Vf;
    al = st.al;
    Ves1 = st.Ves1;
    Vf1 = st.Vf1;
    fop = st.fop;
    ial = st.ial;
}

}  // namespace Unit1
