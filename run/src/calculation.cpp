// The induction-range test and the calculation run.
#include "run/calculation.h"

#include <cmath>
#include <string>

#include "run/MyProc2.h"
#include "run/fields.h"
#include "run/texts.h"

namespace trafo {

using Unit1::Real;

const long double kInductionLimit[3] = {0.5L, 1.2L, 0.3L};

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

Status check_domain(const Unit1::a2& p, const Unit1::a1& lo, const Unit1::a1& hi, FieldRef& field) {
    using What = Unit1::DomainCheck::What;
    const Unit1::DomainCheck c = Unit1::check_domain(p, lo, hi, Unit1::state.F1);
    field = domain_field(c);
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
            return Status::Error("Граница в поле " + bound_field_name(2 * c.index - 1) +
                                 " должна быть больше нуля.");
        case What::upper_bound_not_positive:
            return Status::Error("Граница в поле " + bound_field_name(2 * c.index) +
                                 " должна быть больше нуля.");
    }
    return Status::Ok();
}

void fill_results(TRes& res) {
    Unit1::State& m = Unit1::state;
    res[1] = MyProc2::PStr(m.x[1]);
    res[2] = MyProc2::PStr(m.x[2]);
    res[3] = MyProc2::PStr(m.x[3]);
    res[4] = MyProc2::PStr(m.x[4]);
    res[5] = MyProc2::PStr(m.x[5]);
    res[6] = MyProc2::PStr(m.t);
    res[7] = MyProc2::PStr(m.Ves);
    res[8] = MyProc2::PStr(m.Vf);
    res[9] = MyProc2::PStr(m.am);
    res[10] = MyProc2::PStr(m.bm);
    res[11] = MyProc2::PStr(m.cok);
    m.kpd = m.kpd * 100;
    res[12] = MyProc2::PStr(m.kpd);
    res[13] = MyProc2::PStr(m.s);
    res[14] = MyProc2::PStr(m.pc);
    res[15] = MyProc2::PStr(m.pk);
    res[16] = MyProc2::PStr(m.lw);
    res[17] = MyProc2::PStr(m.gk);
    res[18] = MyProc2::PStr(m.gc);
}

}  // namespace

Status Equals(const TPar& par, const TMyBound& bound, TRes& res, CalcReport* report,
              FieldRef* refused) {
    using namespace Unit1;
    FieldRef unused;
    FieldRef& field = refused ? *refused : unused;
    field = {};

    // Every text is read and checked before the module's numbers are touched.
    a2 p;
    a1 lo, hi;
    for (int i = 1; i <= np; ++i) {
        if (Status st = read_field(par_field_name(i), par[i].str(), p[i]); !st) {
            field = {FieldRef::Record::par, i};
            return st;
        }
    }
    for (int k = 1; k <= n; ++k) {
        if (Status st = read_field(bound_field_name(2 * k - 1), bound.Boundl(k).str(), lo[k]);
            !st) {
            field = {FieldRef::Record::bound, 2 * k - 1};
            return st;
        }
        if (Status st = read_field(bound_field_name(2 * k), bound.Boundr(k).str(), hi[k]); !st) {
            field = {FieldRef::Record::bound, 2 * k};
            return st;
        }
    }
    if (Status st = check_domain(p, lo, hi, field); !st) return st;

    State& m = state;
    const State before = m;
    real_faults = 0;
    m.pr = p;
    m.xl = lo;
    m.xp = hi;
    m.Ves1 = 100000;
    m.Vf1 = 100000;
    m.al = 0;
    bool chosen = false;
    const long count_before = m.fc_count;
    for (m.ial = 1; m.ial <= 9; ++m.ial) {
        const long run_start = m.fc_count;
        m.al = m.al + 0.1_x;
        for (int i = 1; i <= n; ++i) m.x[i] = m.xl[i] + m.al * (m.xp[i] - m.xl[i]);
        m.gm = m.pr[10] + (m.pr[18] - m.pr[8]) * (m.pr[11] - m.pr[10]) / (m.pr[9] - m.pr[8]);
        opth(m.x, m.xl, m.xp, m.fop);
        evaluate_model(m.x);
        // The runs are compared by the plain criterion; the earlier of two equal runs stays.
        Real& best = m.F2 == 0 ? m.Ves1 : m.Vf1;
        if (const Real c = m.F2 == 0 ? m.Ves : m.Vf; c < best) {
            best = c;
            m.x1 = m.x;
            chosen = true;
            if (report) report->chosen_run = m.ial;
        }
        if (report)
            report->runs[m.ial - 1] =
                RunInfo{m.al, m.x, m.F2 == 0 ? m.Ves : m.Vf, m.t, m.fc_count - run_start};
    }
    if (report) report->evaluations = m.fc_count - count_before;

    if (!chosen) {
        m = before;
        real_faults = 0;
        return Status::Error(
            "В заданных диапазонах поиска не найдено допустимого варианта трансформатора: "
            "ни один из девяти поисков не дал значения критерия меньше 100000. "
            "Проверьте исходные данные и границы.");
    }
    m.x = m.x1;
    evaluate_model(m.x);
    if (take_real_faults() != 0 || !std::isfinite(static_cast<double>(m.fop))) {
        m = before;
        return Status::Error(
            "Расчет прерван: при этих исходных данных и границах модель выходит за пределы "
            "представимых чисел (переполнение или недопустимая операция). "
            "Проверьте порядок величин в исходных данных.");
    }
    fill_results(res);
    return Status::Ok();
}

}  // namespace trafo
