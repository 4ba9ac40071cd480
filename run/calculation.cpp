// The induction-range test and the calculation run.
#include "run/calculation.h"

#include <cmath>
#include <string>

#include "run/MyProc2.h"
#include "run/fields.h"
#include "run/texts.h"

namespace trafo {

using Unit1::Real;

// Turns the texts of the input fields into the eighteen result texts, working through the globals
// of Unit1. Equals reads every field into locals, has check_domain vet them, saves the module
// state and only then overwrites it. It runs optimise from nine starting points, re-evaluates the
// best optimum and lets fill_results copy the globals out; a refusal after the save restores the
// state first. Test is a separate check that reads only the bounds and F3, which must be 0 to 2
// because it indexes this table.
const long double kInductionLimit[3] = {0.5L, 1.2L, 0.3L};

bool Test(const TMyBound& bound) {
    const MyProc2::NumberRead upper = MyProc2::read_number(bound.Boundr(1).str());
    if (!upper.ok()) return false;
    // The limit is rounded to a Real just as the typed bound was, so a bound equal to it compares
    // equal and passes: with F3 = 1, 1.2 gives false and 1.3 gives true.
    return upper.value > Real::nearest(kInductionLimit[Unit1::F3]);
}

namespace {

Status check_domain(const Unit1::a2& p, const Unit1::a1& lo, const Unit1::a1& hi) {
    using What = Unit1::DomainCheck::What;
    const Unit1::DomainCheck c = Unit1::check_domain(p, lo, hi, Unit1::F1);
    switch (c.what) {
        case What::ok:
            return Status::Ok();
        case What::input_not_positive:
            return Status::Error("Значение в поле " + par_field_name(c.index) +
                                 " должно быть больше нуля, а записано " +
                                 MyProc2::PStr(p[c.index]) + ".");
        case What::equal_frequencies:
            return Status::Error("Значения в полях " + par_field_name(8) + " и " +
                                 par_field_name(9) +
                                 " совпадают: частотный коэффициент потерь нельзя вычислить. "
                                 "Задайте разные частоты.");
        case What::toroidal_fill_not_below_1:
            return Status::Error("Для тороидального сердечника значение в поле " +
                                 par_field_name(1) +
                                 " должно быть меньше 1: обмотки не могут занять всё отверстие.");
        case What::lower_bound_not_positive:
            // Bound fields are numbered in lower and upper pairs, so variable 3 has its lower
            // bound in field 5 and its upper bound in field 6.
            return Status::Error("Граница в поле " + bound_field_name(2 * c.index - 1) +
                                 " должна быть больше нуля.");
        case What::upper_bound_not_positive:
            return Status::Error("Граница в поле " + bound_field_name(2 * c.index) +
                                 " должна быть больше нуля.");
    }
    // A new What value needs its own case above, since one without it would end up here and be
    // accepted.
    return Status::Ok();
}

// Copies whatever the module's globals hold at the moment, so the chosen design must have been
// evaluated last and kpd already turned into percent.
void fill_results(TRes& res) {
    using namespace Unit1;
    res[1] = MyProc2::PStr(x[1]);
    res[2] = MyProc2::PStr(x[2]);
    res[3] = MyProc2::PStr(x[3]);
    res[4] = MyProc2::PStr(x[4]);
    res[5] = MyProc2::PStr(x[5]);
    res[6] = MyProc2::PStr(t);
    res[7] = MyProc2::PStr(Ves);
    res[8] = MyProc2::PStr(Vf);
    res[9] = MyProc2::PStr(am);
    res[10] = MyProc2::PStr(bm);
    res[11] = MyProc2::PStr(cok);
    res[12] = MyProc2::PStr(kpd);
    res[13] = MyProc2::PStr(s);
    res[14] = MyProc2::PStr(pc);
    res[15] = MyProc2::PStr(pk);
    res[16] = MyProc2::PStr(lw);
    res[17] = MyProc2::PStr(gk);
    res[18] = MyProc2::PStr(gc);
}

// Ends a search from inside the optimiser; caught below and never seen outside this file.
struct Stopped {};

// One run of the optimiser from x. Without a limit (due 0) this is opth itself; with one, the same
// search (objective, bounds and smallest step of opth) checked before every evaluation, and false
// when fc_count has reached due, at which no further evaluation may start.
bool optimise(Unit1::a1& x, Real& fop, long due) {
    using namespace Unit1;
    if (due == 0) {
        opth(x, xl, xp, fop);
        return true;
    }
    try {
        pattern_search(
            [due](const a1& p) {
                // Throwing leaves the search at once, wherever it stands; x may then hold an
                // intermediate point, so after false the caller must restore the state.
                if (fc_count >= due) [[unlikely]]
                    throw Stopped{};
                return fc(p);
            },
            x, xl, xp, fop, eps);
    } catch (const Stopped&) {
        return false;
    }
    return true;
}

}  // namespace

Status Equals(const TPar& par, const TMyBound& bound, TRes& res, CalcReport* report,
              const CalcControl& control) {
    using namespace Unit1;

    // Every text is read and checked before the module's numbers are touched.
    a2 p;
    a1 lo, hi;
    for (int i = 1; i <= np; ++i)
        if (Status st = read_field(par_field_name(i), par[i].str(), p[i]); !st) return st;
    for (int k = 1; k <= n; ++k) {
        if (Status st = read_field(bound_field_name(2 * k - 1), bound.Boundl(k).str(), lo[k]); !st)
            return st;
        if (Status st = read_field(bound_field_name(2 * k), bound.Boundr(k).str(), hi[k]); !st)
            return st;
    }
    if (Status st = check_domain(p, lo, hi); !st) return st;

    const State before = save_state();
    real_faults = 0;
    pr = p;
    xl = lo;
    xp = hi;
    // The starting criteria double as the admission threshold: a run whose criterion is not below
    // 100000 is never chosen.
    Ves1 = 100000;
    Vf1 = 100000;
    al = 0;
    bool chosen = false;
    const long count_before = fc_count;
    // The limit is an absolute reading of fc_count, which is not reset here: with 500 already
    // counted and 1000 allowed, due is 1500, shared by all nine runs.
    const long due = control.max_evaluations > 0 ? count_before + control.max_evaluations : 0;
    for (ial = 1; ial <= 9; ++ial) {
        const long run_start = fc_count;
        al = al + 0.1_x;
        // Each start lies on the diagonal of the box: for bounds 0.2 and 1.2, the third run (al
        // about 0.3) starts at about 0.5.
        for (int i = 1; i <= n; ++i) x[i] = xl[i] + al * (xp[i] - xl[i]);
        // The divisor cannot be zero, because check_domain has already refused equal values in
        // fields 8 and 9.
        gm = pr[10] + (pr[18] - pr[8]) * (pr[11] - pr[10]) / (pr[9] - pr[8]);
        if (!optimise(x, fop, due)) {
            if (report) report->evaluations = fc_count - count_before;
            restore_state(before);
            real_faults = 0;
            return Status::Error("Расчет прерван: поиск оптимума потребовал больше " +
                                 std::to_string(control.max_evaluations) +
                                 " вычислений модели. Сузьте диапазоны поиска.");
        }
        // Sets Ves, Vf and t for the optimum itself, as the search may have evaluated some other
        // point last.
        evaluate_model(x);
        // The runs are compared by the plain criterion; the earlier of two equal runs stays.
        Real& best = F2 == 0 ? Ves1 : Vf1;
        if (const Real c = F2 == 0 ? Ves : Vf; c < best) {
            best = c;
            x1 = x;
            chosen = true;
            if (report) report->chosen_run = ial;
        }
        if (report)
            report->runs[ial - 1] = RunInfo{al, x, F2 == 0 ? Ves : Vf, t, fc_count - run_start};
    }
    if (report) report->evaluations = fc_count - count_before;

    if (!chosen) {
        restore_state(before);
        real_faults = 0;
        return Status::Error(
            "В заданных диапазонах поиска не найдено допустимого варианта трансформатора: "
            "ни один из девяти поисков не дал значения критерия меньше 100000. "
            "Проверьте исходные данные и границы.");
    }
    // The globals still describe the ninth run, so the model is evaluated again at the chosen
    // point before its results are read.
    x = x1;
    evaluate_model(x);
    kpd = kpd * 100;  // in percent, before the fault check: a huge negative efficiency overflows
    // real_faults was cleared before the first run, so a fault counted during the searches can
    // refuse the calculation too, not just one at the final point.
    if (take_real_faults() != 0 || !std::isfinite(static_cast<double>(fop))) {
        restore_state(before);
        return Status::Error(
            "Расчет прерван: при этих исходных данных и границах модель выходит за пределы "
            "представимых чисел (переполнение или недопустимая операция). "
            "Проверьте порядок величин в исходных данных.");
    }
    // Res is written only after the last possible refusal, which keeps its old texts intact on
    // failure.
    fill_results(res);
    return Status::Ok();
}

}  // namespace trafo
