// The two transformer models as straight-line code: every named quantity is a Real, so each
// step evaluates in the working precision and rounds once when it is stored; powers are
// exp(b * ln a). The trace argument sees every named intermediate as it is stored: the module's
// etb and ett pass one that does nothing, which the compiler removes; tests pass one that records.
//
// The terms that depend on the inputs and gm alone are computed apart from the point, so that a
// search computes them once rather than at every trial. Each such term is computed by the very
// operations, in the same order, that the model's expression applies to it, and is held the way
// that expression holds it: in `ext` where it is an intermediate, as a Real where the model stores
// it. A model fed these terms therefore gives the same bits as one that computes them in place.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "model/Unit1.h"
#include "model/proven_range.h"

// The locals carry the names of the module-level quantities they stand for.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"

namespace Unit1 {

struct NoTrace {
    template <class Stored>
    void operator()(const char*, const Stored&) const {}
};

namespace detail {
inline ext power(ext a, ext b) { return std::exp(b * std::log(a)); }
}  // namespace detail

// The induction factor of the core-loss law, power(b / pr[6], pr[7]), at induction b. A search
// keeps B unchanged over most of its trials, so the factors of the last two inductions asked for
// are remembered, keyed by the exact bits of b: while the inputs hold, the factor is a function
// of those bits alone, so a remembered one is the one that would be computed.
class InductionLaw {
public:
    void set(const Real& base, const Real& exponent) {
        base_ = base;
        exponent_ = exponent;
        known_ = 0;
    }

    ext operator()(const Real& b) const {
        const auto key = std::bit_cast<std::uint64_t>(b.value());
        if (known_ > 0 && key == key_[0]) return law_[0];
        if (known_ > 1 && key == key_[1]) {
            std::swap(key_[0], key_[1]);
            std::swap(law_[0], law_[1]);
            return law_[0];
        }
        key_[1] = key_[0];
        law_[1] = law_[0];
        key_[0] = key;
        law_[0] = detail::power(b / base_, exponent_);
        known_ = known_ > 0 ? 2 : 1;
        return law_[0];
    }
    // Over an interval of inductions.
    Interval operator()(const IntervalReal& b) const { return power(b / base_, exponent_); }

private:
    Real base_, exponent_;
    mutable std::uint64_t key_[2] = {};
    mutable ext law_[2] = {};
    mutable int known_ = 0;
};

// Terms both models take from the inputs and gm alone.
struct InputTerms {
    a2 pr;
    ext power_si;                // pr[5] * 1e-6: the power per phase over the current density's 1e6
    ext form_4;                  // pr[3] * 4
    ext frequency_law;           // power(pr[18] / pr[13], gm): the loss law's frequency factor
    ext winding_mass;            // pr[1] * pr[16]
    ext heat_transfer;           // pr[15] * 1e4
    InductionLaw induction_law;  // of pr[6] and pr[7]
};

inline void fill_input_terms(InputTerms& c, const a2& pr, Real gm) {
    c.pr = pr;
    c.power_si = pr[5] * 1e-6_x;
    c.form_4 = pr[3] * 4;
    c.frequency_law = detail::power(pr[18] / pr[13], gm);
    c.winding_mass = pr[1] * pr[16];
    c.heat_transfer = pr[15] * 1e4_x;
    c.induction_law.set(pr[6], pr[7]);
}

struct ShellTerms : InputTerms {
    ext r2;          // 1.05 * pr[4]: the second winding's current density over the first's
    Real k2;         // 1 / r2 + 1: window split between the windings
    ext k2_1;        // k2 + 1
    ext end_factor;  // 0.5 / r2 + 1
    ext r2_r2;       // r2 * r2
    // For a search's evaluations (etb_model): k2_1 >= 1, so that c2 and c1 are no larger than
    // cok; 2^126 * pr[5] (0 or less where pr[5] is), the bound of |pr[5] - (pc + pk)| below which
    // kpd is below 2^126.
    bool windows_split;
    ext efficiency_bound;
};

inline ShellTerms shell_terms(const a2& pr, Real gm) {
    ShellTerms c;
    fill_input_terms(c, pr, gm);
    c.r2 = 1.05_x * pr[4];
    c.k2 = 1 / c.r2 + 1;
    c.k2_1 = c.k2 + 1;
    c.end_factor = 0.5_x / c.r2 + 1;
    c.r2_r2 = c.r2 * c.r2;
    c.windows_split = c.k2_1 >= 1;
    c.efficiency_bound = pr[5] * 0x1p126;
    return c;
}

struct ToroidalTerms : InputTerms {
    Real k2;  // 1.05 * pr[4]: winding area ratio
    Real u;   // k2 / (k2 + 1): the first winding's share
};

inline ToroidalTerms toroidal_terms(const a2& pr, Real gm) {
    ToroidalTerms c;
    fill_input_terms(c, pr, gm);
    c.k2 = 1.05_x * pr[4];
    c.u = c.k2 / (c.k2 + 1);
    return c;
}

// The bounds of every output of a model over a box.
struct IntervalOutputs {
    Interval am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf;
};

// A model's outputs from its stores of them.
template <class R>
auto outputs_of(const R& am, const R& bm, const R& cok, const R& kpd, const R& s, const R& pc,
                const R& pk, const R& lw, const R& gk, const R& gc, const R& Ves, const R& t,
                const R& Vf) {
    if constexpr (std::is_same_v<R, IntervalReal>)
        return IntervalOutputs{am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf};
    else
        return ModelOutputs{Real(am), Real(bm), Real(cok), Real(kpd), Real(s), Real(pc), Real(pk),
                            Real(lw), Real(gk), Real(gc),  Real(Ves), Real(t), Real(Vf)};
}

// Shell-type core model at x. For a search (for_search), the quantities that feed nothing but
// the outputs bm, lw and kpd (bm, c2, c1, lw, kpd) are left out, and those outputs left 0, where
// no store of theirs can raise a fault flag: am, cok, s and x[4] below 2^122 (so that bm, c1 and
// lw stay far below 2^127) and |pr[5] - (pc + pk)| below 2^126 * pr[5] (so that kpd does).
// Elsewhere they are computed as always: a search asks only for the objective's value, and the
// outputs it leaves are those of a full evaluation at its last point. The order of the stores
// does not change a bit of any of them.
//
// The model is written over the type of the point: an a1 gives its outputs with every store
// tested, an UncheckedPoint (proven_range.h) the same outputs with stores that round without the
// test, and in a search leaves those three out at every point, as the proof that lets it run
// covers them; an IntervalPoint over a box gives the bounds of every output over the box, and of
// every other stored quantity to the trace.
template <bool for_search, class Point, class Trace>
auto etb_model(const Point& x, const ShellTerms& c, Trace&& trace) {
    using R = std::decay_t<decltype(x[1])>;
    using std::sqrt;
    const a2& pr = c.pr;
    // Window split between the windings and window-to-core area factor.
    const Real k2 = c.k2;
    trace("k2", k2);
    const R ks = x[3] * x[5] / (x[4] * k2);
    trace("ks", ks);
    // Core cross-section from the power per phase; 1e-6 turns A/mm^2 into A/m^2.
    const R s = sqrt(c.power_si / (c.form_4 * x[1] * pr[1] * pr[2] * ks * x[2] * pr[18]));
    const R am = sqrt(s / x[4]);
    R vk = s * am;
    trace("vk", vk);
    const R cok = am * x[3];
    const R vc = vk * (2.2_x * x[5] + 2 * x[3] + pi / 2);
    trace("vc", vc);
    const R vk1 = 2 * vk * ks * (x[4] + 1 + x[3] * (pi / 2) / k2);
    trace("vk1", vk1);
    const R vk2 = 2 * vk * ks / c.r2 * (x[4] + 1 + pi * x[3] * c.end_factor / k2);
    trace("vk2", vk2);
    vk = vk1 + vk2;
    trace("vk", vk);
    // Cooling surfaces of windings and core.
    const R pbk = (s / x[4]) * ((pi * x[3] + 2) * 2 * x[3] + (pi * x[3] + 1) * 2.2_x * x[5]);
    trace("pbk", pbk);
    const R pbc = s * ((x[4] + 1) * 2 * (x[5] + 2 * x[3]) + (2 * x[4] + 1) * pi) / x[4];
    trace("pbc", pbc);
    // Core loss: specific loss scaled by the induction and frequency laws, times the core mass
    // (density in g/cm^3 times 1000 gives kg/m^3).
    const R pc = c.induction_law(x[1]) * c.frequency_law * pr[12] * pr[2] * vc * pr[14] * 1000;
    const R Vf = vk + vc;
    // Ohmic loss, resistivity 0.021 Ohm*mm^2/m; the second winding runs at r2 times j.
    const R pk = x[2] * x[2] * 0.021_x * pr[1] * 1e6_x * (vk1 + vk2 * c.r2_r2);
    const R nu = pc / pk;
    trace("nu", nu);
    const R gk = c.winding_mass * (vk1 + vk2) * 1000;
    const R gc = vc * pr[2] * pr[12] * 1000;
    // Overheating: the core surface counts with the weight sqrt(pc / pk); 1e4 turns
    // W/(cm^2*degree) into W/(m^2*degree).
    const R t = (pc + pk) / (c.heat_transfer * (pbk + sqrt(nu) * pbc));
    const R Ves = (gk / pr[16] + gc / pr[12]) / pr[5];
    if constexpr (for_search) {
        static_assert(!std::is_same_v<R, IntervalReal>, "bounds are those of the whole model");
        constexpr ext small = 0x1p122;
        if (std::is_same_v<R, UncheckedReal> ||
            (c.windows_split && am < small && std::fabs(static_cast<ext>(cok)) < small &&
             s < small && x[4] > 0 && x[4] < small &&
             std::fabs(pr[5] - (pc + pk)) < c.efficiency_bound)) [[likely]]
            return outputs_of(am, R(), cok, R(), s, pc, pk, R(), gk, gc, Ves, t, Vf);
    }
    const R bm = sqrt(s * x[4]);
    const R c2 = cok / c.k2_1;
    trace("c2", c2);
    const R c1 = c2 * k2;
    trace("c1", c1);
    const R lw = (am + bm + pi * c1) * 2;
    const R kpd = (pr[5] - (pc + pk)) / pr[5];
    return outputs_of(am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf);
}

// Whether every store of the shell-type model stays in range at every point of the box [lo, hi]
// (bounds from an IntervalPoint): 2^-126 to 2^126 in magnitude, of one sign, except kpd, which a
// search leaves out and which need only stay below 2^126 in magnitude.
bool stores_proven_in_range(const ShellTerms& c, const a1& lo, const a1& hi);

template <class Trace>
ModelOutputs etb_at(const a1& x, const ShellTerms& c, Trace&& trace) {
    return etb_model<false>(x, c, trace);
}

// Toroidal core model at x; x[5] is not read.
template <class Trace>
ModelOutputs ett_at(const a1& x, const ToroidalTerms& c, Trace&& trace) {
    const a2& pr = c.pr;
    // Hole area over core cross-section, winding area ratio, first winding's share.
    const Real ks = x[3] * pi * x[3] / (x[4] * 4);
    trace("ks", ks);
    const Real k2 = c.k2;
    trace("k2", k2);
    const Real u = c.u;
    trace("u", u);
    const Real s =
        std::sqrt(c.power_si / (c.form_4 * x[1] * pr[1] * pr[2] * ks * x[2] * pr[18] * u));
    const Real am = std::sqrt(s / x[4]);
    const Real bm = std::sqrt(s * x[4]);
    const Real cok = am * x[3];
    // Bare ring radii, then the two windings as annuli inside the hole and outside the ring.
    const Real r1 = cok / 2;
    trace("r1", r1);
    const Real rr1 = r1 + am;
    trace("rr1", rr1);
    const Real sb = u * s * ks * pr[1];
    trace("sb", sb);
    const Real sh = sb / k2;
    trace("sh", sh);
    const Real r2 = std::sqrt((r1 * pi * r1 - sb) / pi);
    trace("r2", r2);
    const Real c1b = r1 - r2;
    trace("c1b", c1b);
    const Real rt = std::sqrt((r2 * pi * r2 - sh) / pi);
    trace("rt", rt);
    const Real c2b = r2 - rt;
    trace("c2b", c2b);
    const Real rr2 = std::sqrt((rr1 * pi * rr1 + sb) / pi);
    trace("rr2", rr2);
    const Real c1h = rr2 - rr1;
    trace("c1h", c1h);
    const Real rr3 = std::sqrt((rr2 * pi * rr2 + sh) / pi);
    trace("rr3", rr3);
    const Real c2h = rr3 - rr2;
    trace("c2h", c2h);
    // Mean turn lengths of the two windings.
    const Real lk1 =
        2 * bm + (c1h + c1b) * (pi / 2) + 2 * std::sqrt(am * am + (c1b - c1h) * (c1b - c1h));
    trace("lk1", lk1);
    const Real lk2 = 2 * bm + (c1h + c1b) * pi + (c2h + c2b) * pi / 2 +
                     2 * std::sqrt(am * am + (c2b - c2h) * (c2b - c2h));
    trace("lk2", lk2);
    const Real vk = sh * lk2 + sb * lk1;
    trace("vk", vk);
    const Real lw = (r1 + am / 2) * (2 * pi);
    const Real vc = lw * s;
    trace("vc", vc);
    // Perimeter of the wound ring's cross-section times the mean circumference: cooling surface.
    const Real lkh =
        2 * bm + (c1h + c2h + c1b + c2b) * pi + 2 * std::sqrt(am * am + (c2b - c2h) * (c2b - c2h));
    trace("lkh", lkh);
    const Real pbk = lkh * lw;
    trace("pbk", pbk);
    const Real pk = x[2] * x[2] * 0.021_x * pr[1] * vk * 1e6_x;
    const Real gk = c.winding_mass * vk * 1000;
    const Real gc = vc * pr[2] * pr[12] * 1000;
    const Real Vf = vc + vk;
    const Real pc = c.induction_law(x[1]) * c.frequency_law * pr[12] * pr[2] * vc * pr[14] * 1000;
    // Only the windings' surface cools, no core term.
    const Real t = (pc + pk) / (c.heat_transfer * pbk);
    const Real Ves = (gk / pr[16] + gc / pr[12]) / pr[5];
    const Real kpd = (pr[5] - (pc + pk)) / pr[5];
    return {am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf};
}

inline void store_outputs(const ModelOutputs& o, Real& am, Real& bm, Real& cok, Real& kpd, Real& s,
                          Real& pc, Real& pk, Real& lw, Real& gk, Real& gc, Real& Ves, Real& t,
                          Real& Vf) {
    am = o.am, bm = o.bm, cok = o.cok, kpd = o.kpd, s = o.s, pc = o.pc, pk = o.pk;
    lw = o.lw, gk = o.gk, gc = o.gc, Ves = o.Ves, t = o.t, Vf = o.Vf;
}

// The models with the inputs of the module and the outputs as arguments, as etb and ett.
template <class Trace>
void etb_traced(a1 x, Real gm, Real& am, Real& bm, Real& cok, Real& kpd, Real& s, Real& pc,
                Real& pk, Real& lw, Real& gk, Real& gc, Real& Ves, Real& t, Real& Vf,
                Trace&& trace) {
    store_outputs(etb_at(x, shell_terms(state.pr, gm), trace), am, bm, cok, kpd, s, pc, pk, lw, gk,
                  gc, Ves, t, Vf);
}

template <class Trace>
void ett_traced(a1 x, Real gm, Real& am, Real& bm, Real& cok, Real& kpd, Real& s, Real& pc,
                Real& pk, Real& lw, Real& gk, Real& gc, Real& Ves, Real& t, Real& Vf,
                Trace&& trace) {
    store_outputs(ett_at(x, toroidal_terms(state.pr, gm), trace), am, bm, cok, kpd, s, pc, pk, lw,
                  gk, gc, Ves, t, Vf);
}

}  // namespace Unit1

#pragma GCC diagnostic pop
