// The induction-range test and the calculation run.
#include "run/calculation.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "base/i18n.h"
#include "calculation_steps.h"
#include "design_geometry.h"
#include "model/Unit1.h"
#include "model/thorough_search.h"
#include "run/MyProc2.h"
#include "run/fields.h"
#include "run/records.h"
#include "run/texts.h"
#include "text/utf8.h"

namespace trafo {

using Unit1::Real;

const long double kInductionLimit[3] = {0.5L, 1.2L, 0.3L};

CalcOptions current_options() { return {Unit1::state.F1, Unit1::state.F2, Unit1::state.F3}; }

void set_options(const CalcOptions& options) {
    Unit1::state.F1 = options.F1;
    Unit1::state.F2 = options.F2;
    Unit1::state.F3 = options.F3;
}

bool Test(const TMyBound& bound) {
    const MyProc2::NumberRead upper = MyProc2::read_number(bound.Boundr(1).str());
    if (!upper.ok()) return false;
    return upper.value > Real::nearest(kInductionLimit[Unit1::state.F3]);
}

namespace {

// The field a failed domain check is about.
FieldRef domain_field(const Unit1::DomainCheck& c) {
    using What = Unit1::DomainCheck::What;
    switch (c.what) {
        case What::ok:
            return {};
        case What::input_not_positive:
        case What::equal_frequencies:
        case What::toroidal_fill_not_below_1:
            return {FieldRef::Record::par, c.index};
        case What::lower_bound_not_positive:
            return {FieldRef::Record::bound, 2 * c.index - 1};
        case What::upper_bound_not_positive:
            return {FieldRef::Record::bound, 2 * c.index};
    }
    return {};
}

// A refusal quotes the text as the user typed it, not the number read from it.
std::string as_typed(const std::string& text) { return in_quotes(text); }

Status check_domain(const TPar& par, const TMyBound& bound, const Unit1::a2& p, const Unit1::a1& lo,
                    const Unit1::a1& hi, FieldRef& field) {
    using What = Unit1::DomainCheck::What;
    const Unit1::DomainCheck c = Unit1::check_domain(p, lo, hi, Unit1::state.F1);
    field = domain_field(c);
    switch (c.what) {
        case What::ok:
            return Status::Ok();
        case What::input_not_positive:
            return Status::Error(
                base::format(base::tr("The value in the field {1} must be above zero, not {2}."),
                             {par_field_name(c.index), as_typed(par[c.index].str())}));
        case What::equal_frequencies:
            return Status::Error(base::format(
                base::tr("The values in the fields {1} and {2} are equal: the frequency loss "
                         "exponent cannot be calculated. Give two different frequencies."),
                {par_field_name(8), par_field_name(9)}));
        case What::toroidal_fill_not_below_1:
            return Status::Error(base::format(
                base::tr("For a toroidal core the value in the field {1} must be below 1: the "
                         "windings cannot fill the whole hole."),
                {par_field_name(1)}));
        case What::lower_bound_not_positive:
            return Status::Error(base::format(
                base::tr("The bound in the field {1} must be above zero, not {2}."),
                {bound_field_name(2 * c.index - 1), as_typed(bound[2 * c.index - 1].str())}));
        case What::upper_bound_not_positive:
            return Status::Error(
                base::format(base::tr("The bound in the field {1} must be above zero, not {2}."),
                             {bound_field_name(2 * c.index), as_typed(bound[2 * c.index].str())}));
    }
    return Status::Ok();
}

// A lower bound above its upper bound leaves the search no box; equal bounds fix the variable.
Status check_bound_order(const Unit1::a1& lo, const Unit1::a1& hi, FieldRef& field) {
    for (int k = 1; k <= Unit1::n; ++k)
        if (lo[k] > hi[k]) {
            field = {FieldRef::Record::bound, 2 * k - 1};
            return Status::Error(base::format(
                base::tr("The lower bound of the search range of {1} in the field {2} is above the "
                         "upper one in the field {3}. Give a lower bound not above the upper one."),
                {kBounds[k - 1].symbol, bound_field_name(2 * k - 1), bound_field_name(2 * k)}));
        }
    return Status::Ok();
}

// The module quantity behind result k (Res1 .. Res18): B, j, X, Y, Z, t, Ves, Vf, am, bm, cok,
// kpd, s, pc, pk, lw, gk, gc.
const Real& result_quantity(const Unit1::State& m, int k) {
    const Real* const quantity[18] = {&m.x[1], &m.x[2], &m.x[3], &m.x[4], &m.x[5], &m.t,
                                      &m.Ves,  &m.Vf,   &m.am,   &m.bm,   &m.cok,  &m.kpd,
                                      &m.s,    &m.pc,   &m.pk,   &m.lw,   &m.gk,   &m.gc};
    return *quantity[k - 1];
}

// The results at the chosen optimum, which the module holds at x = x1.
void report_results(Unit1::State& m, CalcReport& r) {
    using Unit1::operator""_x;
    const TRes fields;  // for the length each result text is cut to
    for (int k = 1; k <= 18; ++k) {
        const Real& q = result_quantity(m, k);
        r.results[k - 1] = {text::TruncateChars(MyProc2::PStr(q), fields[k].max_length()),
                            q.value()};
    }
    for (int k = 1; k <= Unit1::n; ++k)
        r.at_bound[k - 1] = m.x1[k] == m.xl[k]   ? CalcReport::Position::lower
                            : m.x1[k] == m.xp[k] ? CalcReport::Position::upper
                                                 : CalcReport::Position::inside;
    r.temperature = {m.pr[17].value(), m.t.value(), m.t >= m.pr[17] * 0.999_x, m.t > m.pr[17]};
}

CalcReport::Run run_report(const Unit1::State& m, long evaluations) {
    CalcReport::Run run{
        m.al.value(), {}, (m.F2 == 0 ? m.Ves : m.Vf).value(), m.t.value(), evaluations};
    for (int k = 1; k <= Unit1::n; ++k) run.optimum[k - 1] = m.x[k].value();
    return run;
}

// One run of the optimiser from m.x. Without a limit or a progress hook this is opth itself, at
// no cost; with either, the same search (objective, bounds and smallest step of opth) that stops
// before an evaluation past the limit, or when the hook, called every control.progress_interval
// evaluations, asks it to. False when stopped.
// The question a watched or limited search asks before each evaluation: the progress hook every
// interval, and the evaluation limit. Empty when nothing watches or limits the calculation.
std::function<bool()> watch(Unit1::State& m, const CalcControl& control, long due, int run,
                            long count_before) {
    if (due == 0 && !control.progress) return {};
    const long interval = std::max(1L, control.progress_interval);
    long next_report = m.fc_count - (m.fc_count - count_before) % interval + interval;
    return [&m, &control, due, run, count_before, interval, next_report]() mutable {
        if (m.fc_count >= next_report) [[unlikely]] {
            next_report += interval;
            if (control.progress && !control.progress(CalcProgress{run, m.fc_count - count_before}))
                return false;
        }
        return due == 0 || m.fc_count < due;
    };
}

bool optimise(Unit1::State& m, const CalcControl& control, long due, int run, long count_before) {
    const std::function<bool()> go_on = watch(m, control, due, run, count_before);
    if (!go_on) {
        Unit1::opth(m.x, m.xl, m.xp, m.fop);
        return true;
    }
    return Unit1::opth_checked(m.x, m.xl, m.xp, m.fop, go_on);
}
Status over_limit_error(const CalcControl& control) {
    return Status::Error(base::format(
        base::trn("The calculation was stopped: the search for the optimum needed more than "
                  "{1} evaluation of the model. Narrow the search ranges.",
                  "The calculation was stopped: the search for the optimum needed more than "
                  "{1} evaluations of the model. Narrow the search ranges.",
                  static_cast<unsigned long>(control.max_evaluations)),
        {std::to_string(control.max_evaluations)}));
}
}  // namespace

namespace steps {

Status read_inputs(const TPar& par, const TMyBound& bound, InputNumbers& in, FieldRef& field) {
    if (Status st = read_fields(par, bound, in, nullptr, &field); !st) return st;
    if (Status st = check_domain(par, bound, in.pr, in.xl, in.xp, field); !st) return st;
    return check_bound_order(in.xl, in.xp, field);
}

void report_inputs(const TPar& par, const TMyBound& bound, const InputNumbers& in, CalcReport& r) {
    r.options = current_options();
    for (int i = 1; i <= Unit1::np; ++i) r.inputs[i - 1] = {par[i].str(), in.pr[i].value()};
    for (int k = 1; k <= Unit1::n; ++k)
        r.bounds[k - 1] = {{bound.Boundl(k).str(), in.xl[k].value()},
                           {bound.Boundr(k).str(), in.xp[k].value()}};
}

void report_results(Unit1::State& m, CalcReport& r) { trafo::report_results(m, r); }

Status overflow_error() {
    return Status::Error(base::tr(
        "The calculation was stopped: with these input data and bounds the model leaves the "
        "range of representable numbers (an overflow or an invalid operation). Check the "
        "orders of magnitude of the input data."));
}

Status add_windings(CalcReport& r, const Voltages& voltages, const WindingOptions& options) {
    Windings w;
    if (Status st = design_windings(r, voltages, options, w); !st) return st;
    r.windings = w;
    show_builds(w, r.geometry);
    return Status::Ok();
}

}  // namespace steps

Status Equals(const TPar& par, const TMyBound& bound, TRes& res, CalcReport* report,
              const CalcControl& control, FieldRef* refused) {
    using namespace Unit1;
    FieldRef unused;
    FieldRef& field = refused ? *refused : unused;
    field = {};

    // Every text is read and checked before the module's numbers are touched.
    InputNumbers in;
    if (Status st = steps::read_inputs(par, bound, in, field); !st) return st;
    const a2& p = in.pr;
    const a1 &lo = in.xl, &hi = in.xp;

    State& m = state;
    const State before = m;
    CalcReport r;
    steps::report_inputs(par, bound, in, r);
    real_faults = 0;
    // Each calculation evaluates its own points: none is taken from an earlier one.
    m.evaluations.forget();
    m.pr = p;
    m.xl = lo;
    m.xp = hi;
    m.Ves1 = 100000;
    m.Vf1 = 100000;
    m.al = 0;
    const long count_before = m.fc_count;
    const long due = control.max_evaluations > 0 ? count_before + control.max_evaluations : 0;
    // A search stopped by the progress hook or at the evaluation limit: nothing is kept but the
    // count of evaluations made.
    const auto stopped = [&] {
        const long made = m.fc_count - count_before;
        const bool over_limit = due != 0 && m.fc_count >= due;
        m = before;
        real_faults = 0;
        if (report) {
            report->evaluations = made;
            report->stopped = true;
        }
        if (!over_limit) return Status::Error(base::tr(kCalculationStopped));
        return over_limit_error(control);
    };
    a1 ends[9];
    for (m.ial = 1; m.ial <= 9; ++m.ial) {
        const long run_start = m.fc_count;
        m.al = m.al + 0.1_x;
        for (int i = 1; i <= n; ++i) m.x[i] = m.xl[i] + m.al * (m.xp[i] - m.xl[i]);
        m.gm = m.pr[10] + (m.pr[18] - m.pr[8]) * (m.pr[11] - m.pr[10]) / (m.pr[9] - m.pr[8]);
        if (!optimise(m, control, due, m.ial, count_before)) return stopped();
        evaluate_model(m.x);
        // The runs are compared by the plain criterion; the earlier of two equal runs stays.
        Real& best = m.F2 == 0 ? m.Ves1 : m.Vf1;
        if (const Real c = m.F2 == 0 ? m.Ves : m.Vf; c < best) {
            best = c;
            m.x1 = m.x;
            r.chosen_run = m.ial;
        }
        r.runs[m.ial - 1] = run_report(m, m.fc_count - run_start);
        ends[m.ial - 1] = m.x;
    }
    r.search.method = control.search;
    r.search.exact_found = r.chosen_run != 0;
    if (r.search.exact_found) r.search.exact_criterion = (m.F2 == 0 ? m.Ves1 : m.Vf1).value();

    if (control.search == Search::thorough) {
        const ThoroughSearch found =
            thorough_search(ends, 9, watch(m, control, due, 9, count_before), control.threads);
        if (found.stopped || (due != 0 && m.fc_count > due)) return stopped();
        if (!found.found) {
            m = before;
            real_faults = 0;
            return Status::Error(
                base::tr("Within the search ranges no transformer was found whose temperature "
                         "rise keeps within the allowed one. Check the input data and the "
                         "bounds."));
        }
        m.x1 = found.x;
    } else if (r.chosen_run == 0) {
        m = before;
        real_faults = 0;
        return Status::Error(base::tr(
            "No admissible transformer was found in the given search ranges: none of the nine "
            "searches gave a criterion below 100000. Check the input data and the bounds."));
    }
    r.evaluations = m.fc_count - count_before;
    m.x = m.x1;
    evaluate_model(m.x);
    // The module keeps the efficiency in percent from here on, and Res12 shows it so; before the
    // fault check, for a huge negative efficiency overflows in percent.
    m.kpd = m.kpd * 100;
    if (take_real_faults() != 0 || !std::isfinite(static_cast<double>(m.fop))) {
        m = before;
        return steps::overflow_error();
    }
    report_results(m, r);
    r.geometry = design_geometry(m);
    r.search.criterion = r.results[m.F2 == 0 ? 6 : 7].value;
    if (r.search.exact_found)
        r.search.gain_percent =
            (r.search.exact_criterion - r.search.criterion) / r.search.exact_criterion * 100;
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

}  // namespace trafo
