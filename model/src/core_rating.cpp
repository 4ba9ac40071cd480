// The best design on a given core: a search in B (and in the stack Y where it is free).
#include "model/core_rating.h"

#include <algorithm>
#include <cmath>

namespace Unit1 {

ext core_current_density(const GivenCore& core, ext B, ext Y) {
    const a2& p = state.pr;
    const ext s = core.am * core.am * Y;
    if (state.F1 == 1) {
        // The toroidal model's power relation: s² = Pg·10^-6 / (Kf·4·B·Ko·Kc·ks·j·F·u).
        const ext ks = core.X * pi * core.X / (Y * 4);
        const ext k2 = 1.05_x * p[4];
        const ext u = k2 / (k2 + 1);
        return p[5] * 1e-6_x / (p[3] * 4 * B * p[1] * p[2] * ks * p[18] * u * s * s);
    }
    // The shell-type model's: the same without u, with its own window factor ks.
    const ext k2 = 1 / (1.05_x * p[4]) + 1;
    const ext ks = core.X * core.Z / (Y * k2);
    return p[5] * 1e-6_x / (p[3] * 4 * B * p[1] * p[2] * ks * p[18] * s * s);
}

namespace {

using Outcome = CoreRating::Outcome;

// Steps of the searches: each halves (bisection) or shrinks by 0.618 (golden section) an interval
// of ln B, ln Y or ln Pg, which leaves it near 10^-5 of its value or below (the rise is flat at
// its least, so the least rise is found far closer than its B).
constexpr int kBisections = 24;
constexpr int kGoldenSteps = 24;
// Stacks tried on a free stack before the first that admits a design is narrowed down.
constexpr int kStackGrid = 16;

// What one stack admits.
struct AtStack {
    Outcome outcome = Outcome::too_hot;
    ext B = 0;  // rated: the B of least loss within the rise; too_hot: the B of least rise
    ext t = 0;  // the rise at B
    ext bound_j = 0;
};

class Rater {
public:
    explicit Rater(const GivenCore& core) : core_(core), m_(state) {}

    long evaluations() const { return evaluations_; }

    // The design at B and Y: j from the power relation, kept within its bounds against rounding.
    a1 design(ext B, ext Y) const {
        a1 x;
        x[1] = B;
        x[2] = std::clamp<ext>(core_current_density(core_, x[1], Y), m_.xl[2], m_.xp[2]);
        x[3] = core_.X;
        x[4] = Y;
        x[5] = core_.Z;
        return x;
    }

    void evaluate(ext B, ext Y) {
        evaluate_model(design(B, Y));
        ++evaluations_;
    }

    AtStack at_stack(ext Y) {
        const ext K = core_current_density(core_, 1, Y);  // j · B
        const ext blo = m_.xl[1], bhi = m_.xp[1], jlo = m_.xl[2], jhi = m_.xp[2];
        if (K / bhi > jhi) return {Outcome::j_above, 0, 0, K / bhi};
        if (K / blo < jlo) return {Outcome::j_below, 0, 0, K / blo};
        const ext b1 = std::max(blo, K / jhi), b2 = std::min(bhi, K / jlo);
        const ext allowed = m_.pr[17];

        // pc grows as B^AF and pk as j² = (K / B)², so their sum, convex in ln B, is least where
        // AF · pc = 2 · pk.
        evaluate(b1, Y);
        const ext ratio = 2 * static_cast<ext>(m_.pk) / (m_.pr[7] * m_.pc);
        const ext least_loss = std::clamp<ext>(b1 * std::pow(ratio, 1 / (m_.pr[7] + 2)), b1, b2);
        evaluate(least_loss, Y);
        if (m_.t <= m_.pr[17]) return {Outcome::rated, least_loss, m_.t, 0};
        // A toroidal core cools through its windings alone, so its rise is least where its loss is.
        if (m_.F1 == 1) return {Outcome::too_hot, least_loss, m_.t, 0};

        // The shell-type core's surface counts with √(pc / pk), which moves the least rise away
        // from the least loss: find it, and then the B nearest the least loss at which the rise
        // is the allowed one.
        const ext g = (std::sqrt(5.0_x) - 1) / 2;
        ext lo = std::log(b1), hi = std::log(b2);
        ext u1 = hi - g * (hi - lo), u2 = lo + g * (hi - lo);
        ext t1 = rise(std::exp(u1), Y), t2 = rise(std::exp(u2), Y);
        // The search ends at the first B whose rise keeps within the allowed one: any such B
        // bounds the bisection below.
        for (int i = 0; i < kGoldenSteps && std::min(t1, t2) > allowed; ++i) {
            if (t1 <= t2) {
                hi = u2, u2 = u1, t2 = t1;
                u1 = hi - g * (hi - lo);
                t1 = rise(std::exp(u1), Y);
            } else {
                lo = u1, u1 = u2, t1 = t2;
                u2 = lo + g * (hi - lo);
                t2 = rise(std::exp(u2), Y);
            }
        }
        const ext coolest = std::exp(t1 <= t2 ? u1 : u2);
        const ext least_rise = std::min(t1, t2);
        if (least_rise > allowed) return {Outcome::too_hot, coolest, least_rise, 0};
        ext ok = std::log(coolest), hot = std::log(least_loss);
        for (int i = 0; i < kBisections; ++i) {
            const ext mid = (ok + hot) / 2;
            (rise(std::exp(mid), Y) <= allowed ? ok : hot) = mid;
        }
        return {Outcome::rated, std::exp(ok), rise(std::exp(ok), Y), 0};
    }

    // The stack the design takes, and what it admits: the first of the core's stacks that admits
    // one, or on a free stack the smallest within the Y bounds. Not rated: the best failure.
    AtStack choose_stack(ext& Y) {
        std::vector<ext> tried = core_.stacks;
        const bool free_stack = tried.empty();
        if (free_stack) {
            const ext ylo = m_.xl[4], yhi = m_.xp[4];
            tried.push_back(ylo);
            if (yhi > ylo)
                for (int i = 1; i < kStackGrid; ++i)
                    tried.push_back(ylo * std::pow(yhi / ylo, ext(i) / (kStackGrid - 1)));
        }
        AtStack best;
        ext best_y = 0;
        bool have_best = false;
        for (std::size_t i = 0; i < tried.size(); ++i) {
            const AtStack a = at_stack(tried[i]);
            if (a.outcome == Outcome::rated) {
                if (!free_stack || i == 0) {
                    Y = tried[i];
                    return a;
                }
                // Between a stack that admits no design and one that does.
                ext no = std::log(tried[i - 1]), yes = std::log(tried[i]);
                AtStack found = a;
                for (int k = 0; k < kBisections; ++k) {
                    const ext mid = (no + yes) / 2;
                    const AtStack b = at_stack(std::exp(mid));
                    if (b.outcome == Outcome::rated) {
                        yes = mid;
                        found = b;
                    } else {
                        no = mid;
                    }
                }
                Y = std::exp(yes);
                return found;
            }
            // The failure to tell: the least rise of all, else j's bound at the stack nearest
            // to meeting it (the largest for j above it, the smallest for j below).
            const bool better =
                !have_best ||
                (a.outcome == Outcome::too_hot
                     ? best.outcome != Outcome::too_hot || a.t < best.t
                     : best.outcome == Outcome::j_above && a.outcome == Outcome::j_above);
            if (better) {
                best = a;
                best_y = tried[i];
                have_best = true;
            }
        }
        Y = best_y;
        return best;
    }

    // The largest pr[5] at which the stack Y still admits a design, pr[5] itself admitting one.
    ext max_power(ext Y) {
        const Real given = m_.pr[5];
        ext ok = given, over = given;
        for (int i = 0; i < 100; ++i) {
            over = 2 * over;
            m_.pr[5] = over;
            if (at_stack(Y).outcome != Outcome::rated) break;
            ok = over;
        }
        for (int i = 0; i < kBisections && over > ok * (1 + 1e-12_x); ++i) {
            const ext mid = std::sqrt(ok * over);
            m_.pr[5] = mid;
            (at_stack(Y).outcome == Outcome::rated ? ok : over) = mid;
        }
        m_.pr[5] = given;
        return ok;
    }

private:
    ext rise(ext B, ext Y) {
        evaluate(B, Y);
        return m_.t;
    }

    const GivenCore& core_;
    State& m_;
    long evaluations_ = 0;
};

}  // namespace

CoreRating rate_core(const GivenCore& core) {
    Rater rater(core);
    CoreRating r;
    ext Y = 0;
    const AtStack a = rater.choose_stack(Y);
    r.outcome = a.outcome;
    switch (a.outcome) {
        case Outcome::rated:
            r.max_power = rater.max_power(Y);
            r.x = rater.design(a.B, Y);
            evaluate_model(r.x);
            break;
        case Outcome::too_hot:
            r.least_rise = a.t;
            r.least_rise_B = a.B;
            r.least_rise_Y = Y;
            break;
        case Outcome::j_above:
        case Outcome::j_below:
            r.bound_j = a.bound_j;
            r.bound_Y = Y;
            break;
    }
    r.evaluations = rater.evaluations() + 1;
    return r;
}

}  // namespace Unit1
