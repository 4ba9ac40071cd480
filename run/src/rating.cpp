// Rating a given core and ranking a catalogue, beside the calculation run.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "base/i18n.h"
#include "calculation_steps.h"
#include "design_geometry.h"
#include "model/core_rating.h"
#include "run/MyProc2.h"
#include "run/calculation.h"
#include "run/texts.h"

namespace trafo {

namespace {

using Unit1::ext;
using Outcome = Unit1::CoreRating::Outcome;

std::string shown(ext v) { return MyProc2::PStr(Unit1::Real(v)); }

// The core in the model's terms: am in metres, the relative sizes, the stacks it may take.
Unit1::GivenCore given_core(const Core& core, const Unit1::State& m) {
    Unit1::GivenCore g;
    if (core.type == 1) {
        const ext am_mm = (ext(core.od_mm) - core.id_mm) / 2;
        g.am = am_mm / 1000;
        g.X = core.id_mm / am_mm;
        g.Z = m.xl[5];  // the toroidal model does not read it
        g.stacks = {core.h_mm / am_mm};
    } else {
        g.am = ext(core.a_mm) / 1000;
        g.X = core.cok_mm / ext(core.a_mm);
        g.Z = core.h_mm / ext(core.a_mm);
        for (double b : core.stacks_mm) g.stacks.push_back(b / ext(core.a_mm));
    }
    return g;
}

// Where the least rise of a core too hot to do the job is reached on a bound of B, j or the
// stack that the user has narrowed (a lower bound raised above its default, an upper one lowered
// below it), that bound is what holds the rise above the allowed one: the sentences that say so,
// empty where none does. The search for the least rise ends within about 1e-5 of its B, so a
// value that close to a bound sits on it.
std::string held_by(const Core& core, const Unit1::CoreRating& r, const Unit1::GivenCore& g,
                    const Unit1::State& m) {
    const ext B = r.least_rise_B, Y = r.least_rise_Y;
    const ext at[] = {0, B, Unit1::core_current_density(g, B, Y), 0, Y};
    // The messages by variable (1 B, 2 j, 4 Y) and side.
    const char* const raised[] = {
        nullptr,
        base::tr_mark("It is held by the lower bound of B, raised to {1} T from the default {2} "
                      "T: B sits on it there."),
        base::tr_mark("It is held by the lower bound of j, raised to {1} A/mm^2 from the default "
                      "{2} A/mm^2: j sits on it there."),
        nullptr,
        base::tr_mark("It is held by the lower bound of Y, raised to {1} from the default {2}: "
                      "the stack sits on it there."),
    };
    const char* const lowered[] = {
        nullptr,
        base::tr_mark("It is held by the upper bound of B, lowered to {1} T from the default {2} "
                      "T: B sits on it there."),
        base::tr_mark("It is held by the upper bound of j, lowered to {1} A/mm^2 from the "
                      "default {2} A/mm^2: j sits on it there."),
        nullptr,
        base::tr_mark("It is held by the upper bound of Y, lowered to {1} from the default {2}: "
                      "the stack sits on it there."),
    };
    const bool stack_searched = core.type == 0 && core.stacks_mm.size() != 1;
    std::string out;
    for (int k : {1, 2, 4}) {
        if (k == 4 && !stack_searched) continue;
        const BoundText& d = kBounds[static_cast<std::size_t>(k - 1)];
        const auto on = [&](ext bound) {
            return std::fabs(at[k] - bound) <= 1e-4 * std::fabs(bound);
        };
        const Unit1::Real lo_default = Unit1::Real::nearest(d.lower),
                          hi_default = Unit1::Real::nearest(d.upper);
        if (m.xl[k] > lo_default && on(m.xl[k]))
            out += ' ' + base::format(base::tr(raised[k]), {shown(m.xl[k]), shown(lo_default)});
        if (m.xp[k] < hi_default && on(m.xp[k]))
            out += ' ' + base::format(base::tr(lowered[k]), {shown(m.xp[k]), shown(hi_default)});
    }
    return out;
}

// Why the core cannot do the job, in the user's terms.
Status refusal(const Core& core, const Unit1::CoreRating& r, const Unit1::GivenCore& g,
               const Unit1::State& m) {
    const std::string name = in_quotes(core.label());
    switch (r.outcome) {
        case Outcome::rated:
            break;
        case Outcome::too_hot:
            if (core.type == 0 && !(core.stacks_mm.size() == 1))
                return Status::Error(
                    base::format(
                        base::tr("The core {1} cannot do the job: the least temperature rise "
                                 "reachable on it is {2} K, at B = {3} T and the stack {4} mm, "
                                 "above the allowed {5} K."),
                        {name, shown(r.least_rise), shown(r.least_rise_B),
                         shown(r.least_rise_Y * g.am * 1000), shown(m.pr[17])}) +
                    held_by(core, r, g, m));
            return Status::Error(
                base::format(base::tr("The core {1} cannot do the job: the least temperature "
                                      "rise reachable on it is {2} K, at B = {3} T, above the "
                                      "allowed {4} K."),
                             {name, shown(r.least_rise), shown(r.least_rise_B), shown(m.pr[17])}) +
                held_by(core, r, g, m));
        case Outcome::j_above:
            return Status::Error(base::format(
                base::tr("The core {1} is too small for this power: even at the upper bound of B, "
                         "{2} T, it needs a current density of {3} A/mm^2, above the upper bound "
                         "of j, {4} A/mm^2."),
                {name, shown(m.xp[1]), shown(r.bound_j), shown(m.xp[2])}));
        case Outcome::j_below:
            return Status::Error(base::format(
                base::tr("The core {1} is too large for the lower bound of j: even at the lower "
                         "bound of B, {2} T, its current density is {3} A/mm^2, below the lower "
                         "bound of j, {4} A/mm^2."),
                {name, shown(m.xl[1]), shown(r.bound_j), shown(m.xl[2])}));
    }
    return Status::Ok();
}

}  // namespace

Status Rate(const TPar& par, const TMyBound& bound, const Core& core, TRes& res, CalcReport* report,
            const CalcControl& control, FieldRef* refused) {
    using namespace Unit1;
    FieldRef unused;
    FieldRef& field = refused ? *refused : unused;
    field = {};
    InputNumbers in;
    if (Status st = steps::read_inputs(par, bound, in, field); !st) return st;
    State& m = state;
    if (core.type != m.F1)
        return Status::Error(
            base::format(base::tr("The core {1} is not of the core type chosen, {2}."),
                         {in_quotes(core.label()), core_type_text(m.F1)}));

    const State before = m;
    CalcReport r;
    steps::report_inputs(par, bound, in, r);
    real_faults = 0;
    m.pr = in.pr;
    m.xl = in.xl;
    m.xp = in.xp;
    m.gm = m.pr[10] + (m.pr[18] - m.pr[8]) * (m.pr[11] - m.pr[10]) / (m.pr[9] - m.pr[8]);
    const GivenCore g = given_core(core, m);
    const CoreRating rated = rate_core(g);
    if (rated.outcome != CoreRating::Outcome::rated || take_real_faults() != 0) {
        const bool overflow = rated.outcome == CoreRating::Outcome::rated;
        const Status st = overflow ? steps::overflow_error() : refusal(core, rated, g, m);
        m = before;
        real_faults = 0;
        return st;
    }
    m.x = rated.x;
    m.x1 = rated.x;
    evaluate_model(m.x);
    m.kpd = m.kpd * 100;
    if (take_real_faults() != 0) {
        m = before;
        return steps::overflow_error();
    }
    steps::report_results(m, r);
    // X and Z are the core's, as is Y where the stack is given: none of them was searched, so
    // none is said to sit on a bound (a toroidal design does not depend on Z at all).
    const bool stack_given = core.type == 1 || core.stacks_mm.size() == 1;
    for (int k = 2; k <= 4; ++k)
        if (k != 3 || stack_given) r.at_bound[k] = CalcReport::Position::inside;
    r.geometry = design_geometry(m);
    r.evaluations = rated.evaluations;
    r.search.criterion = r.results[m.F2 == 0 ? 6 : 7].value;
    double stack_mm = core.type == 1 ? core.h_mm : m.x[4] * g.am * 1000;
    // A stack the core lists is reported as listed, not as bm read back from the model's reals.
    if (core.type == 0 && !core.stacks_mm.empty()) {
        const double model_mm = stack_mm;
        stack_mm = core.stacks_mm[0];
        for (const double listed : core.stacks_mm)
            if (std::fabs(listed - model_mm) < std::fabs(stack_mm - model_mm)) stack_mm = listed;
    }
    r.core = CalcReport::RatedCore{core, stack_mm, core.type == 0 && core.stacks_mm.size() != 1,
                                   static_cast<double>(Real(rated.max_power))};
    if (control.voltages) {
        if (Status st = steps::add_windings(r, *control.voltages, control.winding_options); !st) {
            m = before;
            return st;
        }
    }
    for (int k = 1; k <= 18; ++k) res[k] = r.results[k - 1].text;
    if (report) *report = std::move(r);
    return Status::Ok();
}

Status Calculate(const TPar& par, const TMyBound& bound, TRes& res, CalcReport* report,
                 const CalcControl& control, FieldRef* refused) {
    if (control.core) return Rate(par, bound, *control.core, res, report, control, refused);
    return Equals(par, bound, res, report, control, refused);
}

Status Rank(const TPar& par, const TMyBound& bound, const Catalogue& catalogue, RankReport& out,
            FieldRef* refused) {
    FieldRef unused;
    FieldRef& field = refused ? *refused : unused;
    field = {};
    InputNumbers in;
    if (Status st = steps::read_inputs(par, bound, in, field); !st) return st;
    const Unit1::State before = Unit1::state;
    if (catalogue.type != before.F1)
        return Status::Error(
            base::format(base::tr("The catalogue {1} is not of the core type chosen, {2}."),
                         {in_quotes(catalogue.name), core_type_text(before.F1)}));

    RankReport rank;
    rank.options = current_options();
    rank.catalogue = catalogue.name;
    TRes scratch;
    CalcReport optimum;
    CalcControl thorough;
    thorough.search = Search::thorough;
    if (Status st = Equals(par, bound, scratch, &optimum, thorough); st)
        rank.optimum = std::move(optimum);
    else
        rank.optimum_refusal = st.message();
    const int criterion = before.F2 == 0 ? 6 : 7;  // Ves or Vf among the results

    for (const Core& core : catalogue.cores) {
        RankReport::Entry e;
        e.core = core;
        const Status st = Rate(par, bound, core, scratch, &e.report);
        e.feasible = st.ok();
        if (!e.feasible) {
            e.reason = st.message();
            e.report = {};
        } else if (rank.optimum) {
            const double best = rank.optimum->results[criterion].value;
            e.penalty_percent = (e.report.results[criterion].value - best) / best * 100;
        }
        rank.cores.push_back(std::move(e));
    }
    std::stable_sort(rank.cores.begin(), rank.cores.end(),
                     [criterion](const RankReport::Entry& a, const RankReport::Entry& b) {
                         if (a.feasible != b.feasible) return a.feasible;
                         return a.feasible && a.report.results[criterion].value <
                                                  b.report.results[criterion].value;
                     });
    Unit1::state = before;
    out = std::move(rank);
    return Status::Ok();
}

}  // namespace trafo
