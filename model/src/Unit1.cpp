// The module's entry points: the two models, the objective and the optimiser.
#include "model/Unit1.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <new>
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

bool stores_proven_in_range(const ShellTerms& c, const a1& lo, const a1& hi) {
    bool in_range = true;
    const auto check = [&](const char*, const auto& stored) {
        if constexpr (std::is_same_v<std::decay_t<decltype(stored)>, IntervalReal>)
            in_range = in_range && in_real_range(stored.bounds());
    };
    const IntervalOutputs o = etb_model<false>(IntervalPoint<a1>{lo, hi}, c, check);
    for (const Interval& v :
         {o.am, o.bm, o.cok, o.s, o.pc, o.pk, o.lw, o.gk, o.gc, o.Ves, o.t, o.Vf})
        in_range = in_range && in_real_range(v);
    // kpd changes sign where the losses reach the power; it is left out of a search's
    // evaluations, so only its overflow matters.
    return in_range && below_overflow(o.kpd);
}

namespace {

// A thread-local object whose address is found here once: the compiler would otherwise find it
// again wherever it is used, which in a shared library (the Python module) is a call each time.
template <class T>
T& found_once(T& object) {
    T* p = &object;
    asm("" : "+r"(p));
    return *p;
}

// fc for the inputs, gm, options and allowed rise the module holds when it is made; the terms of
// the model that depend on these alone are computed once, here, instead of at every point. The
// outputs of the latest point go to the module when leave_outputs is called. In a search, every
// evaluation is looked up in the module's table first and remembered there with its value. Only
// while no fault flag is raised: the flags are sticky, so an evaluation that raised one is not
// remembered, and one remembered without a flag raised none. The module's count and flags are
// found once, as they are the thread's.
//
// A search on a shell-type core whose box is proven to keep every store of the model in range
// (stores_proven_in_range; the proof is remembered in the table with the box) evaluates the model
// with stores that round without the range test: the same bits, and no flag a tested store would
// raise, at every point of the box, which is where a search's trial points lie.
template <bool toroidal, bool in_search, bool proven = false>
class Objective {
public:
    explicit Objective(State& m)
        : terms_(terms_of(m)),
          volume_(m.F2 != 0),
          limit_(m.pr[17]),
          table_(found_once(m.evaluations)),
          count_(found_once(m.fc_count)),
          faults_(found_once(real_faults)) {
        if constexpr (in_search) table_.use_for(m.pr, m.gm, m.F1, m.F2);
    }

    [[gnu::always_inline]] Real operator()(const a1& v) {
        ++count_;
        if constexpr (in_search) {
            if (faults_ == 0) [[likely]] {
                std::uint64_t key[5];
                EvaluationTable::Entry& e = table_.place<toroidal>(v, key);
                last_entry_ = &e;
                if (table_.holds(e, key)) return e.value;
                table_.claim(e, key);
                evaluate_for_value(e.outputs, v);
                e.value = value_of(e.outputs);
                if (faults_ != 0) [[unlikely]]
                    EvaluationTable::release(e);
                return e.value;
            }
        }
        evaluate_into(latest_, v);
        last_entry_ = nullptr;
        evaluated_ = true;
        return value_of(latest_);
    }

    // The outputs of the latest point to the module. A point in the table may have left out
    // outputs its value does not need, so it is evaluated in full once more here: the same bits,
    // and no flag its first evaluation did not raise.
    void leave_outputs() {
        State& m = state;
        if (last_entry_) {
            if constexpr (toroidal)
                latest_ = last_entry_->outputs;
            else
                evaluate_into(latest_, EvaluationTable::point_of(*last_entry_));
            evaluated_ = true;
        }
        if (evaluated_)
            store_outputs(latest_, m.am, m.bm, m.cok, m.kpd, m.s, m.pc, m.pk, m.lw, m.gk, m.gc,
                          m.Ves, m.t, m.Vf);
    }

private:
    static auto terms_of(const State& m) {
        if constexpr (toroidal)
            return toroidal_terms(m.pr, m.gm);
        else
            return shell_terms(m.pr, m.gm);
    }

    // The model's outputs are built in place, so its stores land where they are read and are
    // not copied after.
    void evaluate_into(ModelOutputs& o, const a1& v) {
        if constexpr (toroidal)
            ::new (&o) ModelOutputs(ett_at(v, terms_, NoTrace{}));
        else
            ::new (&o) ModelOutputs(etb_at(v, terms_, NoTrace{}));
    }

    // What the objective's value needs of the model at v (all of it on a toroidal core).
    void evaluate_for_value(ModelOutputs& o, const a1& v) {
        static_assert(!proven || (in_search && !toroidal), "proofs are of a shell search's box");
        if constexpr (toroidal)
            evaluate_into(o, v);
        else if constexpr (proven)
            ::new (&o) ModelOutputs(etb_model<true>(UncheckedPoint<a1>{v}, terms_, NoTrace{}));
        else
            ::new (&o) ModelOutputs(etb_model<true>(v, terms_, NoTrace{}));
    }

    Real value_of(const ModelOutputs& o) const {
        const Real c = volume_ ? o.Vf : o.Ves;
        // A steep linear penalty per degree above the allowed temperature rise, zero at the limit.
        const ext a = (o.t > limit_) ? 100000 : 0;
        return c + a * (o.t - limit_);
    }

    std::conditional_t<toroidal, ToroidalTerms, ShellTerms> terms_;
    bool volume_;
    Real limit_;
    EvaluationTable& table_;
    long& count_;
    unsigned& faults_;
    ModelOutputs latest_;
    const EvaluationTable::Entry* last_entry_ = nullptr;  // of the latest point, if in the table
    bool evaluated_ = false;                              // latest_ holds the latest point's
};

template <bool toroidal>
Real fc_once(const a1& v) {
    Objective<toroidal, false> objective(state);
    const Real f = objective(v);
    objective.leave_outputs();
    return f;
}

// Whether a search on a shell-type core from start in [lo, hi] may evaluate the model with
// unchecked stores: the box's proof, worked out once for the inputs the table holds.
bool box_proven(const a1& start, const a1& lo, const a1& hi) {
    for (int k = 1; k <= n; ++k)
        if (!(lo[k] <= start[k] && start[k] <= hi[k])) return false;
    State& m = state;
    EvaluationTable& table = m.evaluations;
    table.use_for(m.pr, m.gm, m.F1, m.F2);
    if (const bool* known = table.proof_for(lo, hi)) return *known;
    const bool proven = stores_proven_in_range(shell_terms(m.pr, m.gm), lo, hi);
    table.remember_proof(lo, hi, proven);
    return proven;
}

template <bool toroidal, bool proven = false>
void search(a1& v, const a1& lo, const a1& hi, Real& f, ext min_step) {
    if constexpr (!toroidal && !proven)
        if (box_proven(v, lo, hi)) return search<false, true>(v, lo, hi, f, min_step);
    // Nothing but the objective runs during the search, and it changes neither inputs nor options.
    Objective<toroidal, true, proven> objective(state);
    pattern_search(objective, v, lo, hi, f, min_step);
    objective.leave_outputs();
}

template <bool toroidal, bool proven = false>
bool search_checked(a1& v, const a1& lo, const a1& hi, Real& f, const std::function<bool()>& go_on,
                    ext min_step) {
    if constexpr (!toroidal && !proven)
        if (box_proven(v, lo, hi))
            return search_checked<false, true>(v, lo, hi, f, go_on, min_step);
    struct Stopped {};
    Objective<toroidal, true, proven> objective(state);
    bool completed = true;
    try {
        pattern_search(
            [&](const a1& p) {
                if (!go_on()) [[unlikely]]
                    throw Stopped{};
                return objective(p);
            },
            v, lo, hi, f, min_step);
    } catch (const Stopped&) {
        completed = false;
    }
    objective.leave_outputs();
    return completed;
}

}  // namespace

Real fc(a1 v) { return state.F1 == 1 ? fc_once<true>(v) : fc_once<false>(v); }

void opth(a1& v, a1 lo, a1 hi, Real& f) { opth_to_step(v, lo, hi, f, eps); }

void opth_to_step(a1& v, const a1& lo, const a1& hi, Real& f, ext min_step) {
    if (state.F1 == 1)
        search<true>(v, lo, hi, f, min_step);
    else
        search<false>(v, lo, hi, f, min_step);
}

bool opth_checked(a1& v, a1 lo, a1 hi, Real& f, const std::function<bool()>& go_on, ext min_step) {
    return state.F1 == 1 ? search_checked<true>(v, lo, hi, f, go_on, min_step)
                         : search_checked<false>(v, lo, hi, f, go_on, min_step);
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
