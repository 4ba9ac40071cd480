// The two models and the objective as they were first written, straight through for every
// point: each input-only term computed in place, outputs stored into the module as they arise.
// Kept unchanged as the reference that the module's faster evaluation must match bit for bit.
#pragma once

#include <cmath>

#include "model/Unit1.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"

namespace straight {

using Unit1::a1;
using Unit1::a2;
using Unit1::ext;
using Unit1::pi;
using Unit1::Real;
using Unit1::State;
using Unit1::state;
using Unit1::operator""_x;

inline ext power(ext a, ext b) { return std::exp(b * std::log(a)); }

inline void etb(a1 x, Real gm, Real& am, Real& bm, Real& cok, Real& kpd, Real& s, Real& pc,
                Real& pk, Real& lw, Real& gk, Real& gc, Real& Ves, Real& t, Real& Vf) {
    const a2& pr = state.pr;
    // Window split between the windings and window-to-core area factor.
    const Real k2 = 1 / (1.05_x * pr[4]) + 1;
    const Real ks = x[3] * x[5] / (x[4] * k2);
    // Core cross-section from the power per phase; 1e-6 turns A/mm^2 into A/m^2.
    s = std::sqrt(pr[5] * 1e-6_x / (pr[3] * 4 * x[1] * pr[1] * pr[2] * ks * x[2] * pr[18]));
    am = std::sqrt(s / x[4]);
    Real vk = s * am;
    bm = std::sqrt(s * x[4]);
    cok = am * x[3];
    const Real vc = vk * (2.2_x * x[5] + 2 * x[3] + pi / 2);
    const Real c2 = cok / (k2 + 1);
    const Real c1 = c2 * k2;
    const Real vk1 = 2 * vk * ks * (x[4] + 1 + x[3] * (pi / 2) / k2);
    const Real vk2 = 2 * vk * ks / (1.05_x * pr[4]) *
                     (x[4] + 1 + pi * x[3] * (0.5_x / (1.05_x * pr[4]) + 1) / k2);
    vk = vk1 + vk2;
    // Cooling surfaces of windings and core.
    const Real pbk = (s / x[4]) * ((pi * x[3] + 2) * 2 * x[3] + (pi * x[3] + 1) * 2.2_x * x[5]);
    const Real pbc = s * ((x[4] + 1) * 2 * (x[5] + 2 * x[3]) + (2 * x[4] + 1) * pi) / x[4];
    // Core loss: specific loss scaled by the induction and frequency laws, times the core mass
    // (density in g/cm^3 times 1000 gives kg/m^3).
    pc = power(x[1] / pr[6], pr[7]) * power(pr[18] / pr[13], gm) * pr[12] * pr[2] * vc * pr[14] *
         1000;
    Vf = vk + vc;
    // Ohmic loss, resistivity 0.021 Ohm*mm^2/m; the second winding runs at 1.05 * pr[4] times j.
    const ext r2 = 1.05_x * pr[4];
    pk = x[2] * x[2] * 0.021_x * pr[1] * 1e6_x * (vk1 + vk2 * (r2 * r2));
    const Real nu = pc / pk;
    lw = (am + bm + pi * c1) * 2;
    gk = pr[1] * pr[16] * (vk1 + vk2) * 1000;
    gc = vc * pr[2] * pr[12] * 1000;
    // Overheating: the core surface counts with the weight sqrt(pc / pk); 1e4 turns
    // W/(cm^2*degree) into W/(m^2*degree).
    t = (pc + pk) / (pr[15] * 1e4_x * (pbk + std::sqrt(nu) * pbc));
    Ves = (gk / pr[16] + gc / pr[12]) / pr[5];
    kpd = (pr[5] - (pc + pk)) / pr[5];
}

inline void ett(a1 x, Real gm, Real& am, Real& bm, Real& cok, Real& kpd, Real& s, Real& pc,
                Real& pk, Real& lw, Real& gk, Real& gc, Real& Ves, Real& t, Real& Vf) {
    const a2& pr = state.pr;
    // Hole area over core cross-section, winding area ratio, first winding's share.
    const Real ks = x[3] * pi * x[3] / (x[4] * 4);
    const Real k2 = 1.05_x * pr[4];
    const Real u = k2 / (k2 + 1);
    s = std::sqrt(pr[5] * 1e-6_x / (pr[3] * 4 * x[1] * pr[1] * pr[2] * ks * x[2] * pr[18] * u));
    am = std::sqrt(s / x[4]);
    bm = std::sqrt(s * x[4]);
    cok = am * x[3];
    // Bare ring radii, then the two windings as annuli inside the hole and outside the ring.
    const Real r1 = cok / 2;
    const Real rr1 = r1 + am;
    const Real sb = u * s * ks * pr[1];
    const Real sh = sb / k2;
    const Real r2 = std::sqrt((r1 * pi * r1 - sb) / pi);
    const Real c1b = r1 - r2;
    const Real rt = std::sqrt((r2 * pi * r2 - sh) / pi);
    const Real c2b = r2 - rt;
    const Real rr2 = std::sqrt((rr1 * pi * rr1 + sb) / pi);
    const Real c1h = rr2 - rr1;
    const Real rr3 = std::sqrt((rr2 * pi * rr2 + sh) / pi);
    const Real c2h = rr3 - rr2;
    // Mean turn lengths of the two windings.
    const Real lk1 =
        2 * bm + (c1h + c1b) * (pi / 2) + 2 * std::sqrt(am * am + (c1b - c1h) * (c1b - c1h));
    const Real lk2 = 2 * bm + (c1h + c1b) * pi + (c2h + c2b) * pi / 2 +
                     2 * std::sqrt(am * am + (c2b - c2h) * (c2b - c2h));
    const Real vk = sh * lk2 + sb * lk1;
    lw = (r1 + am / 2) * (2 * pi);
    const Real vc = lw * s;
    // Perimeter of the wound ring's cross-section times the mean circumference: cooling surface.
    const Real lkh =
        2 * bm + (c1h + c2h + c1b + c2b) * pi + 2 * std::sqrt(am * am + (c2b - c2h) * (c2b - c2h));
    const Real pbk = lkh * lw;
    pk = x[2] * x[2] * 0.021_x * pr[1] * vk * 1e6_x;
    gk = pr[1] * pr[16] * vk * 1000;
    gc = vc * pr[2] * pr[12] * 1000;
    Vf = vc + vk;
    pc = power(x[1] / pr[6], pr[7]) * power(pr[18] / pr[13], gm) * pr[12] * pr[2] * vc * pr[14] *
         1000;
    // Only the windings' surface cools, no core term.
    t = (pc + pk) / (pr[15] * 1e4_x * pbk);
    Ves = (gk / pr[16] + gc / pr[12]) / pr[5];
    kpd = (pr[5] - (pc + pk)) / pr[5];
}

inline Real fc(a1 v) {
    State& m = state;
    ++m.fc_count;
    if (m.F1 == 1)
        straight::ett(v, m.gm, m.am, m.bm, m.cok, m.kpd, m.s, m.pc, m.pk, m.lw, m.gk, m.gc, m.Ves,
                      m.t, m.Vf);
    else
        straight::etb(v, m.gm, m.am, m.bm, m.cok, m.kpd, m.s, m.pc, m.pk, m.lw, m.gk, m.gc, m.Ves,
                      m.t, m.Vf);
    const Real c = (m.F2 == 0) ? m.Ves : m.Vf;
    const ext a = (m.t > m.pr[17]) ? 100000 : 0;
    return c + a * (m.t - m.pr[17]);
}

}  // namespace straight

#pragma GCC diagnostic pop
