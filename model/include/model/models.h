// The two transformer models as straight-line code: every named quantity is a Real, so each
// step evaluates in extended precision and rounds once when it is stored; powers are
// exp(b * ln a). The trace argument sees every named intermediate as it is stored: the module's
// etb and ett pass one that does nothing, which the compiler removes; tests pass one that records.
#pragma once

#include <cmath>

#include "model/Unit1.h"

// The parameters and locals carry the names of the module-level quantities they stand for.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"

namespace Unit1 {

struct NoTrace {
    void operator()(const char*, const Real&) const {}
};

namespace detail {
inline ext power(ext a, ext b) { return std::exp(b * std::log(a)); }
}  // namespace detail

template <class Trace>
void etb_traced(a1 x, Real gm, Real& am, Real& bm, Real& cok, Real& kpd, Real& s, Real& pc,
                Real& pk, Real& lw, Real& gk, Real& gc, Real& Ves, Real& t, Real& Vf,
                Trace&& trace) {
    const a2& pr = state.pr;
    // Window split between the windings and window-to-core area factor.
    const Real k2 = 1 / (1.05_x * pr[4]) + 1;
    trace("k2", k2);
    const Real ks = x[3] * x[5] / (x[4] * k2);
    trace("ks", ks);
    // Core cross-section from the power per phase; 1e-6 turns A/mm^2 into A/m^2.
    s = std::sqrt(pr[5] * 1e-6_x / (pr[3] * 4 * x[1] * pr[1] * pr[2] * ks * x[2] * pr[18]));
    am = std::sqrt(s / x[4]);
    Real vk = s * am;
    trace("vk", vk);
    bm = std::sqrt(s * x[4]);
    cok = am * x[3];
    const Real vc = vk * (2.2_x * x[5] + 2 * x[3] + pi / 2);
    trace("vc", vc);
    const Real c2 = cok / (k2 + 1);
    trace("c2", c2);
    const Real c1 = c2 * k2;
    trace("c1", c1);
    const Real vk1 = 2 * vk * ks * (x[4] + 1 + x[3] * (pi / 2) / k2);
    trace("vk1", vk1);
    const Real vk2 = 2 * vk * ks / (1.05_x * pr[4]) *
                     (x[4] + 1 + pi * x[3] * (0.5_x / (1.05_x * pr[4]) + 1) / k2);
    trace("vk2", vk2);
    vk = vk1 + vk2;
    trace("vk", vk);
    // Cooling surfaces of windings and core.
    const Real pbk = (s / x[4]) * ((pi * x[3] + 2) * 2 * x[3] + (pi * x[3] + 1) * 2.2_x * x[5]);
    trace("pbk", pbk);
    const Real pbc = s * ((x[4] + 1) * 2 * (x[5] + 2 * x[3]) + (2 * x[4] + 1) * pi) / x[4];
    trace("pbc", pbc);
    // Core loss: specific loss scaled by the induction and frequency laws, times the core mass
    // (density in g/cm^3 times 1000 gives kg/m^3).
    pc = detail::power(x[1] / pr[6], pr[7]) * detail::power(pr[18] / pr[13], gm) * pr[12] * pr[2] *
         vc * pr[14] * 1000;
    Vf = vk + vc;
    // Ohmic loss, resistivity 0.021 Ohm*mm^2/m; the second winding runs at 1.05 * pr[4] times j.
    const ext r2 = 1.05_x * pr[4];
    pk = x[2] * x[2] * 0.021_x * pr[1] * 1e6_x * (vk1 + vk2 * (r2 * r2));
    const Real nu = pc / pk;
    trace("nu", nu);
    lw = (am + bm + pi * c1) * 2;
    gk = pr[1] * pr[16] * (vk1 + vk2) * 1000;
    gc = vc * pr[2] * pr[12] * 1000;
    // Overheating: the core surface counts with the weight sqrt(pc / pk); 1e4 turns
    // W/(cm^2*degree) into W/(m^2*degree).
    t = (pc + pk) / (pr[15] * 1e4_x * (pbk + std::sqrt(nu) * pbc));
    Ves = (gk / pr[16] + gc / pr[12]) / pr[5];
    kpd = (pr[5] - (pc + pk)) / pr[5];
}

template <class Trace>
void ett_traced(a1 x, Real gm, Real& am, Real& bm, Real& cok, Real& kpd, Real& s, Real& pc,
                Real& pk, Real& lw, Real& gk, Real& gc, Real& Ves, Real& t, Real& Vf,
                Trace&& trace) {
    const a2& pr = state.pr;
    // Hole area over core cross-section, winding area ratio, first winding's share.
    const Real ks = x[3] * pi * x[3] / (x[4] * 4);
    trace("ks", ks);
    const Real k2 = 1.05_x * pr[4];
    trace("k2", k2);
    const Real u = k2 / (k2 + 1);
    trace("u", u);
    s = std::sqrt(pr[5] * 1e-6_x / (pr[3] * 4 * x[1] * pr[1] * pr[2] * ks * x[2] * pr[18] * u));
    am = std::sqrt(s / x[4]);
    bm = std::sqrt(s * x[4]);
    cok = am * x[3];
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
    lw = (r1 + am / 2) * (2 * pi);
    const Real vc = lw * s;
    trace("vc", vc);
    // Perimeter of the wound ring's cross-section times the mean circumference: cooling surface.
    const Real lkh =
        2 * bm + (c1h + c2h + c1b + c2b) * pi + 2 * std::sqrt(am * am + (c2b - c2h) * (c2b - c2h));
    trace("lkh", lkh);
    const Real pbk = lkh * lw;
    trace("pbk", pbk);
    pk = x[2] * x[2] * 0.021_x * pr[1] * vk * 1e6_x;
    gk = pr[1] * pr[16] * vk * 1000;
    gc = vc * pr[2] * pr[12] * 1000;
    Vf = vc + vk;
    pc = detail::power(x[1] / pr[6], pr[7]) * detail::power(pr[18] / pr[13], gm) * pr[12] * pr[2] *
         vc * pr[14] * 1000;
    // Only the windings' surface cools, no core term.
    t = (pc + pk) / (pr[15] * 1e4_x * pbk);
    Ves = (gk / pr[16] + gc / pr[12]) / pr[5];
    kpd = (pr[5] - (pc + pk)) / pr[5];
}

}  // namespace Unit1

#pragma GCC diagnostic pop
