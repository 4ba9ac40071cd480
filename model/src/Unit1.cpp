// The module's entry points: the two models, the objective and the optimiser.
#include "model/Unit1.h"

#include <cmath>
#include <type_traits>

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
#pragma GCC diagnostic pop

void evaluate_model(const a1& v) {
    State& m = state;
    if (m.F1 == 1)
        ett(v, m.gm, m.am, m.bm, m.cok, m.kpd, m.s, m.pc, m.pk, m.lw, m.gk, m.gc, m.Ves, m.t, m.Vf);
    else
        etb(v, m.gm, m.am, m.bm, m.cok, m.kpd, m.s, m.pc, m.pk, m.lw, m.gk, m.gc, m.Ves, m.t, m.Vf);
}

namespace {

// fc for the inputs, gm, options and allowed rise the module holds when it is made; the terms of
// the model that depend on these alone are computed once, here, instead of at every point.
template <bool toroidal>
class Objective {
public:
    explicit Objective(const State& m)
        : terms_(terms_of(m)), volume_(m.F2 != 0), limit_(m.pr[17]) {}

    Real operator()(const a1& v) const {
        State& m = state;
        ++m.fc_count;
        ModelOutputs o;
        if constexpr (toroidal)
            o = ett_at(v, terms_, NoTrace{});
        else
            o = etb_at(v, terms_, NoTrace{});
        store_outputs(o, m.am, m.bm, m.cok, m.kpd, m.s, m.pc, m.pk, m.lw, m.gk, m.gc, m.Ves, m.t,
                      m.Vf);
        const Real c = volume_ ? o.Vf : o.Ves;
        // A steep linear penalty per degree above the allowed temperature rise, zero at the limit.
        const ext a = (o.t > limit_) ? 100000 : 0;
        return c + a * (o.t - limit_);
    }

private:
    static auto terms_of(const State& m) {
        if constexpr (toroidal)
            return toroidal_terms(m.pr, m.gm);
        else
            return shell_terms(m.pr, m.gm);
    }

    std::conditional_t<toroidal, ToroidalTerms, ShellTerms> terms_;
    bool volume_;
    Real limit_;
};

}  // namespace

Real fc(a1 v) {
    if (state.F1 == 1) return Objective<true>(state)(v);
    return Objective<false>(state)(v);
}

void opth(a1& v, a1 lo, a1 hi, Real& f) {
    // Nothing but fc runs during the search, and fc changes neither inputs nor options.
    if (state.F1 == 1)
        pattern_search(Objective<true>(state), v, lo, hi, f, eps);
    else
        pattern_search(Objective<false>(state), v, lo, hi, f, eps);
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
