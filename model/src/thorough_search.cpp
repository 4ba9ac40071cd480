// The thorough search: starts on a Halton set over the box, each run by the module's pattern
// search to a coarse step, in waves until a wave finds no new basin; the best few distinct ends
// polished briefly by COBYLA with the temperature rise as a constraint, until two of them agree;
// the best of them polished once more, longer.
//
// Measured on 300 problems (both cores and criteria, Pg 1 .. 1e5, F 50 .. 1e5, narrow to wide
// boxes) against pattern searches from 500 further starts: a polish of the ends is what closes
// the gap (the pattern search stalls where the rise limit cuts across its axes, often 1 % and up
// to 30 % short of the optimum), and four distinct ends polished briefly, the best of them longer,
// reach the reference everywhere. Most problems have one or two basins, found by the first 16
// starts: further waves of starts, and brief polishes after two that end at the same criterion,
// changed no result there, and a polish (each evaluation costs COBYLA ten times the model's) is
// most of the search's time. A polish keeps the best point within the rise it went through, as
// well as its end: with that, 100 evaluations a brief polish do what 150 did. The trial is
// ThoroughSearch.DISABLED_TrialOf300Problems in tests/run/test_thorough_search.cpp.
#include "model/thorough_search.h"

#include <nlopt.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "model/models.h"

namespace Unit1 {

namespace {

constexpr int kStarts = 64;  // Halton points over the box, at most
constexpr int kWave = 8;     // run at once; two waves at least
// Starting a helper thread costs about what a few starts' searches do: the first two waves run on
// the caller alone, and helpers start with the third, where a search runs long.
constexpr int kSpreadFrom = 2 * kWave;
constexpr ext kStartStep = 0.01_x;      // the smallest step of the runs from them
constexpr int kPolished = 4;            // distinct ends polished briefly, at most
constexpr int kRound = 2;               // ... so many at once
constexpr double kDistinct = 0.1;       // ... at least this far apart, as a share of the box
constexpr int kBriefEvaluations = 100;  // per brief polish
constexpr double kAgree = 1e-4;  // relative difference of two brief polishes' ends that ends them
// A wave of starts that lowers the best end by more than this (relative) is followed by another
// even when it found no new basin.
constexpr double kImprove = 1e-3;
constexpr int kFinalEvaluations = 1500;
constexpr double kOntoBound = 1e-6;  // share of a range within which an end is tried on its bound
constexpr double kFinalTolerance = 1e-6;  // relative change of the criterion that ends it
constexpr double kPointTolerance = 1e-4;  // relative change of the point, in the box's scale
// The constraint asks for a rise this much (relative) below the limit, so that COBYLA, which may
// end a hair outside its constraint, ends within the limit.
constexpr double kMargin = 1e-9;
constexpr double kHuge = 1e30;

// The radical inverse of i in base b: the i-th Halton coordinate.
double halton(int i, int b) {
    double f = 1, r = 0;
    while (i > 0) {
        f /= b;
        r += f * (i % b);
        i /= b;
    }
    return r;
}

struct Candidate {
    a1 x;
    Real criterion = 1e20_x;
    bool within = false;  // the rise keeps within the limit
};

// The models at a point with the terms of the inputs computed once.
class Evaluator {
public:
    explicit Evaluator(const State& m)
        : shell_(shell_terms(m.pr, m.gm)),
          toroidal_(toroidal_terms(m.pr, m.gm)),
          toroidal_core_(m.F1 == 1),
          volume_(m.F2 != 0),
          limit_(m.pr[17]) {}

    struct Value {
        Real criterion, t;
    };

    Value at(const a1& x) {
        ++state.fc_count;
        const ModelOutputs o =
            toroidal_core_ ? ett_at(x, toroidal_, NoTrace{}) : etb_at(x, shell_, NoTrace{});
        return {volume_ ? o.Vf : o.Ves, o.t};
    }

    Candidate candidate(const a1& x) {
        const Value v = at(x);
        return {x, v.criterion, v.t <= limit_};
    }

    Real limit() const { return limit_; }

private:
    ShellTerms shell_;
    ToroidalTerms toroidal_;
    bool toroidal_core_, volume_;
    Real limit_;
};

// COBYLA over the variables whose bounds differ, in coordinates scaled to [0, 1], the box's
// bounds held by clamping.
class Polish {
public:
    Polish(Evaluator& evaluator, const a1& lo, const a1& hi, const std::function<bool()>& go_on)
        : evaluator_(evaluator), lo_(lo), hi_(hi), go_on_(go_on) {
        for (int k = 1; k <= n; ++k)
            if (hi[k] > lo[k]) free_.push_back(k);
    }

    Candidate from(const Candidate& start, int evaluations, double tolerance) {
        if (free_.empty()) return start;
        const unsigned dims = static_cast<unsigned>(free_.size());
        base_ = start.x;
        std::vector<double> u(dims), step(dims, 0.05);
        for (unsigned i = 0; i < dims; ++i) {
            const int k = free_[i];
            u[i] = std::clamp(static_cast<double>((start.x[k] - lo_[k]) / (hi_[k] - lo_[k])), 0.0,
                              1.0);
        }
        if (stopped_) return start;
        nlopt_opt opt = nlopt_create(NLOPT_LN_COBYLA, dims);
        if (!opt) return start;
        opt_ = opt;
        // No bounds are given to COBYLA: it would hold each as two more linear constraints, ten in
        // all beside the rise, and its every step costs in proportion to the constraints it
        // holds (half the search's time went there). A point it asks for outside the box is
        // evaluated on the box's face (point clamps), so the box bounds it all the same; on the
        // 300-problem trial it ends as near the optimum as with the bounds as constraints.
        nlopt_set_min_objective(opt, &Polish::objective, this);
        nlopt_add_inequality_constraint(opt, &Polish::constraint, this, 0);
        nlopt_set_xtol_rel(opt, kPointTolerance);
        if (tolerance > 0) nlopt_set_ftol_rel(opt, tolerance);
        nlopt_set_maxeval(opt, evaluations);
        nlopt_set_initial_step(opt, step.data());
        double f = 0;
        nlopt_optimize(opt, u.data(), &f);
        nlopt_destroy(opt);
        opt_ = nullptr;
        if (stopped_) return start;
        return evaluator_.candidate(point(u.data()));
    }

    bool stopped() const { return stopped_; }
    // Its end, or where that is above the rise, the best point within the rise it went through,
    // if any: COBYLA often ends a hair above its constraint, beside such a point.
    const Candidate& kept(const Candidate& end) const {
        return !end.within && visited_.within ? visited_ : end;
    }
    // Goes on from where other ended: a first point that is its last one is not evaluated again.
    void follow(const Polish& other) {
        known_ = other.known_;
        last_ = other.last_;
        value_ = other.value_;
    }

private:
    a1 point(const double* u) const {
        a1 x = base_;
        for (std::size_t i = 0; i < free_.size(); ++i) {
            const int k = free_[i];
            // Held between the bounds as 6-byte reals too: lo + 1·(hi - lo) may round past hi.
            const Real v = lo_[k] + std::clamp(u[i], 0.0, 1.0) * (hi_[k] - lo_[k]);
            x[k] = v > hi_[k] ? hi_[k] : v < lo_[k] ? lo_[k] : v;
        }
        return x;
    }

    // The objective and the constraint ask about the same point one after the other.
    const Evaluator::Value& value(const double* u) {
        const a1 x = point(u);
        if (!known_ || !(x == last_)) {
            if (stopped_ || (go_on_ && !go_on_())) [[unlikely]] {
                // Asked to end: NLopt is told so and gets a value that it will not keep.
                stopped_ = true;
                nlopt_force_stop(opt_);
                static const Evaluator::Value kStop{1e20_x, 1e20_x};
                return kStop;
            }
            last_ = x;
            value_ = evaluator_.at(x);
            known_ = true;
            if (value_.t <= evaluator_.limit() && value_.criterion < visited_.criterion)
                visited_ = {x, value_.criterion, true};
        }
        return value_;
    }

    // COBYLA may never end on a value that is not finite, or so large that its own arithmetic
    // overflows (its simplex loses its shape): such a point gets a large value it can work with,
    // far beyond what any transformer the models describe gives.
    static double finite(double v) { return std::isnan(v) ? kHuge : std::clamp(v, -kHuge, kHuge); }

    static double objective(unsigned, const double* u, double*, void* self) {
        return finite(static_cast<double>(static_cast<Polish*>(self)->value(u).criterion));
    }

    static double constraint(unsigned, const double* u, double*, void* self) {
        auto& p = *static_cast<Polish*>(self);
        const ext limit = p.evaluator_.limit();
        return finite(static_cast<double>((p.value(u).t - limit) / limit) + kMargin);
    }

    Evaluator& evaluator_;
    a1 lo_, hi_, base_, last_;
    const std::function<bool()>& go_on_;
    nlopt_opt opt_ = nullptr;
    bool stopped_ = false;
    std::vector<int> free_;
    bool known_ = false;
    Evaluator::Value value_;
    Candidate visited_;
};

// The largest difference of two points in any coordinate, as a share of its range.
double distance(const a1& a, const a1& b, const a1& lo, const a1& hi) {
    double d = 0;
    for (int k = 1; k <= n; ++k)
        if (hi[k] > lo[k])
            d = std::max(d, static_cast<double>(std::fabs(a[k] - b[k]) / (hi[k] - lo[k])));
    return d;
}

// The better of two: one within the rise before one outside it, then the lower criterion.
bool better(const Candidate& a, const Candidate& b) {
    if (a.within != b.within) return a.within;
    return a.criterion < b.criterion;
}

// Threads beside the caller's for the independent tasks of one search, taken from a budget of
// the whole process (one fewer than the cores), so that searches on many threads at once (the
// Python module's) do not pile threads on the cores: a search that finds none free runs alone.
// The helpers start at the first tasks and wait for the next between them; each works on a module
// state of its own, a copy of the caller's as it was then (the inputs, bounds and options do not
// change within a search), and its count of evaluations and fault flags are added to the caller's
// when each set of tasks is done. Which thread runs a task changes nothing in its result: the
// model is a function of the point's bits.
class Helpers {
public:
    explicit Helpers(int wanted) {
        static const int cores =
            static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        if (wanted <= 1) return;
        int used = budget().load(std::memory_order_relaxed);
        for (;;) {
            // The caller and its helpers count against the budget, the caller only when it takes
            // any.
            const int take = std::min(wanted - 1, cores - used - 1);
            if (take <= 0) return;
            if (budget().compare_exchange_weak(used, used + 1 + take, std::memory_order_relaxed)) {
                taken_ = take;
                return;
            }
        }
    }
    ~Helpers() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
        if (taken_ > 0) budget().fetch_sub(1 + taken_, std::memory_order_relaxed);
    }
    Helpers(const Helpers&) = delete;
    bool started() const { return !threads_.empty(); }
    Helpers& operator=(const Helpers&) = delete;

    // task(i) for i in [0, count), each once, on the caller and the helpers.
    void run(int count, const std::function<void(int)>& task) {
        if (taken_ > 0 && threads_.empty()) start();
        if (threads_.empty() || count < 2) {
            for (int i = 0; i < count; ++i) task(i);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            task_ = &task;
            count_ = count;
            next_.store(0, std::memory_order_relaxed);
            busy_ = static_cast<int>(threads_.size());
            ++round_;
        }
        wake_.notify_all();
        work();
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return busy_ == 0; });
        task_ = nullptr;
        state.fc_count += counts_;
        real_faults |= faults_;
        counts_ = 0;
        faults_ = 0;
        if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    }

private:
    void start() {
        caller_ = std::make_unique<State>(state);
        threads_.reserve(taken_);
        for (int h = 0; h < taken_; ++h) {
            try {
                threads_.emplace_back([this] { help(); });
            } catch (const std::system_error&) {
                break;  // no thread to be had: the others, and the caller, do the tasks
            }
        }
    }

    void work() {
        for (int i; (i = next_.fetch_add(1, std::memory_order_relaxed)) < count_;) (*task_)(i);
    }

    void help() {
        state = *caller_;
        state.fc_count = 0;
        real_faults = 0;
        long seen = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return quit_ || round_ != seen; });
            if (quit_) return;
            seen = round_;
            lock.unlock();
            std::exception_ptr failed;
            try {
                work();
            } catch (...) {
                failed = std::current_exception();  // given to the caller
                next_.store(count_, std::memory_order_relaxed);
            }
            lock.lock();
            counts_ += state.fc_count;
            faults_ |= real_faults;
            state.fc_count = 0;
            real_faults = 0;
            if (failed && !failure_) failure_ = failed;
            if (--busy_ == 0) done_.notify_one();
        }
    }

    static std::atomic<int>& budget() {
        static std::atomic<int> in_use{0};
        return in_use;
    }

    int taken_ = 0;
    std::unique_ptr<State> caller_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    bool quit_ = false;
    long round_ = 0;
    int busy_ = 0;
    const std::function<void(int)>* task_ = nullptr;
    int count_ = 0;
    std::atomic<int> next_{0};
    long counts_ = 0;
    unsigned faults_ = 0;
    std::exception_ptr failure_;
};

// The best kPolished ends by criterion alone, each at least kDistinct from the better ones: an end
// a hair above the limit is often the nearest to the optimum, and the polish brings it within.
std::vector<Candidate> distinct_best(const std::vector<Candidate>& ends, const a1& lo,
                                     const a1& hi) {
    std::vector<const Candidate*> sorted;
    for (const Candidate& c : ends) sorted.push_back(&c);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Candidate* a, const Candidate* b) {
        return a->criterion < b->criterion;
    });
    std::vector<Candidate> chosen;
    for (const Candidate* c : sorted) {
        if (static_cast<int>(chosen.size()) == kPolished) break;
        bool far = true;
        for (const Candidate& d : chosen)
            if (distance(c->x, d.x, lo, hi) < kDistinct) far = false;
        if (far) chosen.push_back(*c);
    }
    return chosen;
}

// Whether a wave of starts found something the ends before it had not: an end among the best
// distinct ones far from every one of those before, or a best end lower by more than kImprove.
bool found_more(const std::vector<Candidate>& before, const std::vector<Candidate>& now,
                const a1& lo, const a1& hi) {
    if (before.empty() || now.empty()) return true;
    if (now.front().criterion < before.front().criterion * (1 - kImprove)) return true;
    for (const Candidate& c : now) {
        bool known = false;
        for (const Candidate& d : before)
            if (distance(c.x, d.x, lo, hi) < kDistinct) known = true;
        if (!known) return true;
    }
    return false;
}

// A polish ends a hair inside a bound that holds the optimum (its simplex shrinks towards the
// bound without reaching it): each variable within kOntoBound of a bound is moved onto it where
// that keeps within the rise at no higher criterion, so that the design is reported on its bound.
Candidate onto_bounds(Candidate c, Evaluator& evaluator, const a1& lo, const a1& hi) {
    for (int k = 1; k <= n; ++k) {
        if (!(hi[k] > lo[k])) continue;
        const Real room = kOntoBound * (hi[k] - lo[k]);
        const Real* bound = c.x[k] != hi[k] && hi[k] - c.x[k] <= room   ? &hi[k]
                            : c.x[k] != lo[k] && c.x[k] - lo[k] <= room ? &lo[k]
                                                                        : nullptr;
        if (!bound) continue;
        a1 x = c.x;
        x[k] = *bound;
        const Candidate moved = evaluator.candidate(x);
        if (moved.within && !(moved.criterion > c.criterion)) c = moved;
    }
    return c;
}

// Whether the best of the brief polishes' ends is met by another one within kAgree: two ends
// apart that a polish brings to the same criterion lie in one basin, the best one found.
bool agree(const std::vector<Candidate>& brief) {
    if (brief.empty()) return false;
    std::size_t b = 0;
    for (std::size_t i = 1; i < brief.size(); ++i)
        if (better(brief[i], brief[b])) b = i;
    for (std::size_t i = 0; i < brief.size(); ++i)
        if (i != b && brief[i].within == brief[b].within &&
            std::fabs(static_cast<double>(brief[i].criterion - brief[b].criterion)) <=
                kAgree * std::fabs(static_cast<double>(brief[b].criterion)))
            return true;
    return false;
}

}  // namespace

ThoroughSearch thorough_search(const a1* seeds, int seed_count, const std::function<bool()>& go_on,
                               int threads) {
    const State before = state;
    // Puts the module back as it was but for the count of evaluations: the number made.
    const auto restore = [&before] {
        const long count = state.fc_count;
        state = before;
        state.fc_count = count;
        return count - before.fc_count;
    };
    a1 lo = state.xl, hi = state.xp;
    Evaluator evaluator(state);

    std::vector<Candidate> ends;
    for (int i = 0; i < seed_count; ++i) ends.push_back(evaluator.candidate(seeds[i]));
    // The toroidal core's model does not read Z: it is held at the best seed's, so that neither
    // the starts' searches nor the polishes spend evaluations on it, and ends apart in Z alone
    // count as one.
    if (state.F1 == 1 && !ends.empty()) {
        const Candidate* b = &ends.front();
        for (const Candidate& c : ends)
            if (better(c, *b)) b = &c;
        lo[5] = hi[5] = b->x[5];
    }
    static constexpr int kBases[n] = {2, 3, 5, 7, 11};
    std::vector<a1> starts(kStarts);
    for (int i = 1; i <= kStarts; ++i)
        for (int k = 1; k <= n; ++k)
            starts[i - 1][k] = lo[k] + halton(i, kBases[k - 1]) * (hi[k] - lo[k]);
    // Unwatched, the starts and the brief polishes may run on helpers. Each wave's ends are kept
    // at their starts' indices, and whether another wave follows depends on them alone.
    Helpers helpers(go_on ? 1 : threads);
    std::vector<Candidate> chosen;
    for (int first = 0; first < kStarts; first += kWave) {
        const int count = std::min(kWave, kStarts - first);
        if (!go_on) {
            const auto search_from = [&](int i) {
                Real f;
                opth_to_step(starts[first + i], lo, hi, f, kStartStep);
            };
            if (first >= kSpreadFrom) {
                helpers.run(count, search_from);
            } else {
                for (int i = 0; i < count; ++i) search_from(i);
            }
        } else {
            for (int i = first; i < first + count; ++i) {
                Real f;
                if (!opth_checked(starts[i], lo, hi, f, go_on, kStartStep)) {
                    ThoroughSearch r;
                    r.stopped = true;
                    r.evaluations = restore();
                    return r;
                }
            }
        }
        for (int i = first; i < first + count; ++i) ends.push_back(evaluator.candidate(starts[i]));
        std::vector<Candidate> now = distinct_best(ends, lo, hi);
        const bool more = found_more(chosen, now, lo, hi);
        chosen = std::move(now);
        if (!more) break;
    }

    // Every candidate is a point of the box: the best starts as the first end, never as a point
    // of its own, whose coordinates would stand where a bound holds a variable fixed (a range
    // of one value) when no end compares better (criteria as large as any limit, or NaN).
    std::stable_sort(ends.begin(), ends.end(), [](const Candidate& a, const Candidate& b) {
        return a.criterion < b.criterion;
    });
    Candidate best = ends.front();
    for (const Candidate& c : ends)
        if (better(c, best)) best = c;
    // The brief polishes are apart from each other, each on a polish of its own: unwatched, those
    // of a round may run on helpers too. They are compared in their order.
    std::vector<Candidate> brief;
    std::vector<Polish> briefs;
    briefs.reserve(chosen.size());
    // Evaluators of the polishes' own: one remembers the latest induction laws.
    std::vector<Evaluator> evaluators(go_on ? 0 : chosen.size(), evaluator);
    bool stopped = false;
    for (std::size_t first = 0; first < chosen.size() && !stopped && !agree(brief);) {
        const std::size_t count = std::min<std::size_t>(kRound, chosen.size() - first);
        brief.resize(first + count);
        if (!go_on) {
            for (std::size_t i = first; i < first + count; ++i)
                briefs.emplace_back(evaluators[i], lo, hi, go_on);
            const auto polish_from = [&](int i) {
                brief[first + i] = briefs[first + i].from(chosen[first + i], kBriefEvaluations, 0);
            };
            if (helpers.started()) {
                helpers.run(static_cast<int>(count), polish_from);
            } else {
                for (int i = 0; i < static_cast<int>(count); ++i) polish_from(i);
            }
        } else {
            for (std::size_t i = first; i < first + count && !stopped; ++i) {
                briefs.emplace_back(evaluator, lo, hi, go_on);
                brief[i] = briefs[i].from(chosen[i], kBriefEvaluations, 0);
                stopped = briefs[i].stopped();
            }
        }
        first += count;
    }
    Polish polish(evaluator, lo, hi, go_on);
    if (!stopped && !brief.empty()) {
        Candidate polished = best;
        for (std::size_t i = 0; i < brief.size(); ++i) {
            if (i == 0 || better(brief[i], polished)) polished = brief[i];
            if (better(brief[i], best)) best = brief[i];
            if (better(briefs[i].kept(brief[i]), best)) best = briefs[i].kept(brief[i]);
        }
        polish.follow(briefs.back());
        const Candidate p =
            polish.from(best.within ? best : polished, kFinalEvaluations, kFinalTolerance);
        if (better(polish.kept(p), best)) best = polish.kept(p);
        stopped = polish.stopped();
    }

    if (!stopped && best.within) best = onto_bounds(best, evaluator, lo, hi);

    ThoroughSearch r;
    r.stopped = stopped;
    r.found = best.within;
    r.x = best.x;
    r.criterion = best.criterion;
    r.evaluations = restore();
    return r;
}

}  // namespace Unit1
