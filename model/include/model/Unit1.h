// The numeric module: problem data shared by all numeric code, the shell-type and toroidal
// transformer models, the objective and the pattern-search optimiser. It knows nothing of texts,
// screens or files; the module-level state below has one instance for the whole program.
#pragma once

#include <bit>
#include <cstdint>
#include <functional>

#include "model/Real.h"

namespace Unit1 {

constexpr int n = 5;           // length of a design vector
constexpr int np = 18;         // number of input parameters
constexpr ext pi = 3.14159_x;  // the geometry uses this five-decimal value, not full pi
constexpr ext eps = 0.0001_x;  // smallest step size of the optimiser

using a1 = RealArray<n>;   // design vector: B [T], j [A/mm^2], X, Y, Z
using a2 = RealArray<np>;  // input vector

// Everything a model evaluation leaves in the module.
struct ModelOutputs {
    Real am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf;
};

// The model evaluations of the latest inputs, keyed by the bits of the point's coordinates: a
// pattern search comes back to points it has evaluated (an exploration around a base it explored
// before, a trial clamped to the bound its coordinate sits on, on a toroidal core both trials of
// Z, which it does not read), and while the inputs, gm, the core and the criterion hold, a model
// and the objective are functions of those bits, so a remembered evaluation is the one that would
// be computed. Direct-mapped: a point has one place, and a newer point there replaces the older.
// Forgetting is a new generation, not a clearing. A table belongs to the State it is in: a copy of
// a State starts with an empty one (whose places are cleared only when it is first used) and an
// assignment forgets, and two States compare equal whatever their tables hold.
class EvaluationTable {
public:
    static constexpr int kSize = 256;

    constexpr EvaluationTable() : entries_{} {}
    EvaluationTable(const EvaluationTable&) noexcept : cleared_(false) {}
    EvaluationTable& operator=(const EvaluationTable&) noexcept {
        forget();
        return *this;
    }
    bool operator==(const EvaluationTable&) const { return true; }

    void forget() {
        if (!cleared_) {  // a copy's places hold anything: none may match a generation
            for (Entry& e : entries_) e.generation = 0;
            cleared_ = true;
        }
        if (++generation_ == 0) {  // wrapped: entries of old generations would match again
            for (Entry& e : entries_) e.generation = 0;
            generation_ = 1;
        }
        proof_known_ = false;
    }

    // Whether the model's stores were proven in range over the box [lo, hi] for the inputs of
    // the entries (see Objective): null when that was not yet worked out for this box.
    const bool* proof_for(const RealArray<5>& lo, const RealArray<5>& hi) const {
        return proof_known_ && lo == proof_lo_ && hi == proof_hi_ ? &proof_ : nullptr;
    }
    void remember_proof(const RealArray<5>& lo, const RealArray<5>& hi, bool proven) {
        proof_lo_ = lo;
        proof_hi_ = hi;
        proof_ = proven;
        proof_known_ = true;
    }

    // Starts a search: the entries stay when they were made for these inputs, gm, core and
    // criterion.
    void use_for(const RealArray<18>& pr, const Real& gm, std::uint8_t core,
                 std::uint8_t criterion) {
        if (!cleared_ || !(pr == pr_) || gm.value() != gm_.value() || core != core_ ||
            criterion != criterion_) {
            forget();
            pr_ = pr;
            gm_ = gm;
            core_ = core;
            criterion_ = criterion;
        }
    }

    struct Entry {
        std::uint64_t key[5];  // the bits of the coordinates the model reads; 0 for Z on a ring
        std::uint32_t generation;
        Real value;  // of the objective
        ModelOutputs outputs;
    };

    // The place of the point v, on a toroidal core (ring) or not; key gets the point's key. The
    // coordinates' bits are mixed by products that run side by side, so that the place is known
    // a few cycles after the point.
    template <bool ring>
    Entry& place(const RealArray<5>& v, std::uint64_t (&key)[5]) {
        for (int k = 0; k < 5; ++k) key[k] = k == 4 && ring ? 0 : bits_of(v.v[k]);
        const std::uint64_t h = key[0] * 0x9e3779b97f4a7c15u + key[1] * 0xc2b2ae3d27d4eb4fu +
                                key[2] * 0x165667b19e3779f9u + key[3] * 0xd6e8feb86659fd93u +
                                key[4] * 0xff51afd7ed558ccdu;
        static_assert(kSize == 256, "the place is the top 8 bits of the hash");
        return entries_[h >> 56];
    }
    // Whether e holds the evaluation at the point of key.
    bool holds(const Entry& e, const std::uint64_t (&key)[5]) const {
        std::uint64_t differ = e.generation ^ generation_;
        for (int k = 0; k < 5; ++k) differ |= e.key[k] ^ key[k];
        return differ == 0;
    }
    // Marks e as holding the evaluation at the point of key, whose outputs and value the caller
    // puts there; release() takes that back.
    void claim(Entry& e, const std::uint64_t (&key)[5]) const {
        for (int k = 0; k < 5; ++k) e.key[k] = key[k];
        e.generation = generation_;
    }
    static void release(Entry& e) { e.generation = 0; }
    // The point of e's key (on a ring, Z is 0: its model does not read Z).
    static RealArray<5> point_of(const Entry& e) {
        RealArray<5> p;
        for (int k = 0; k < 5; ++k) p.v[k] = Real::nearest(std::bit_cast<double>(e.key[k]));
        return p;
    }

private:
    // The bits of a coordinate, read alone: the search has just stored the coordinate it moved,
    // and a wider read of two coordinates at once would wait for that store to reach the cache.
    static std::uint64_t bits_of(const Real& x) {
#if defined(__x86_64__)
        std::uint64_t b;
        asm("movq %1, %0" : "=r"(b) : "m"(x));
        return b;
#else
        return std::bit_cast<std::uint64_t>(x.value());
#endif
    }

    Entry entries_[kSize];
    std::uint32_t generation_ = 1;
    bool cleared_ = true;  // no entry's generation is garbage
    RealArray<18> pr_;
    Real gm_;
    std::uint8_t core_ = 0, criterion_ = 0;
    RealArray<5> proof_lo_, proof_hi_;
    bool proof_ = false, proof_known_ = false;
};

// Every number and flag of the module. Each thread has its own instance, `state`, so that
// calculations may run side by side; the interactive program uses the one of its only thread.
// Reset, save and restore are plain assignments of the whole.
struct State {
    // Input parameters, search bounds, design vector.
    a2 pr;
    a1 xl, xp, x;
    // Options: F1 core type (0 shell-type, 1 toroidal), F2 criterion (0 mass, 1 volume),
    // F3 core material (0 ferrite, 1 permalloy, 2 electrical steel).
    std::uint8_t F1 = 0, F2 = 0, F3 = 0;
    // Frequency exponent of the core-loss law, derived from pr[8..11] and pr[18].
    Real gm;
    // Outputs of the latest model evaluation (SI units, t in degrees, kpd as a fraction, or in
    // percent after a calculation run).
    Real am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf;
    // Bookkeeping of a calculation run.
    Real al;
    int ial = 0;
    a1 x1;
    Real Ves1, Vf1, fop;
    // Number of objective evaluations since it was last cleared; not part of the model, read by
    // the callers that report how much work a search took.
    long fc_count = 0;
    // The evaluations of the searches since the inputs last changed; not part of the module's
    // value (see EvaluationTable).
    EvaluationTable evaluations;

    bool operator==(const State&) const = default;
};

// constinit: no per-thread initialisation code, so every access is a plain thread-local load.
inline constinit thread_local State state{};

// Shell-type core model.
void etb(a1 x, Real gm, Real& am, Real& bm, Real& cok, Real& kpd, Real& s, Real& pc, Real& pk,
         Real& lw, Real& gk, Real& gc, Real& Ves, Real& t, Real& Vf);

// Toroidal core model; x[5] is not read.
void ett(a1 x, Real gm, Real& am, Real& bm, Real& cok, Real& kpd, Real& s, Real& pc, Real& pk,
         Real& lw, Real& gk, Real& gc, Real& Ves, Real& t, Real& Vf);

// Evaluates the model selected by F1 at x into the module-level outputs.
void evaluate_model(const a1& x);

// The penalised criterion at x (objective of the search).
Real fc(a1 x);

// Hooke-Jeeves pattern search of fc inside [xl, xp] from x; returns the best trial point in x and
// its value in fop.
void opth(a1& x, a1 xl, a1 xp, Real& fop);

// opth ending at another smallest step: the same search, objective and trial points up to the
// step at which it ends. A larger step gives a coarser optimum for less work.
void opth_to_step(a1& x, const a1& xl, const a1& xp, Real& fop, ext min_step);

// opth with a question before every evaluation of the objective: when go_on() says no, the
// search ends there, x and fop are left as they stand, and the answer is false. For callers that
// watch a long search or limit it; the search itself is the same, evaluation for evaluation (to
// min_step, as opth_to_step).
bool opth_checked(a1& x, a1 xl, a1 xp, Real& fop, const std::function<bool()>& go_on,
                  ext min_step = eps);

// Whether inputs and bounds keep every model evaluation of a search inside the models' domain:
// every trial point lies between the bounds, so positive bounds and the inputs below suffice.
struct DomainCheck {
    enum class What {
        ok,
        input_not_positive,         // pr[index] <= 0 where a model divides, roots or takes a log
        equal_frequencies,          // pr[8] = pr[9]: the loss exponent divides by their difference
        toroidal_fill_not_below_1,  // toroidal core with pr[1] >= 1: windings fill the whole hole
        lower_bound_not_positive,   // xl[index] <= 0
        upper_bound_not_positive,   // xp[index] <= 0
    };
    What what = What::ok;
    int index = 0;
    bool ok() const { return what == What::ok; }
};
DomainCheck check_domain(const a2& inputs, const a1& lower, const a1& upper, std::uint8_t core);

// Resets every number and flag of the module, and its fault flags, to their start values.
void reset_state();

}  // namespace Unit1

#include "model/pattern_search.h"
