// The sweep's workers: a TBB pipeline whose middle stage runs in parallel and whose last stage
// takes the rows strictly in order, with a bounded number of rows in flight; one worker is the
// calling thread alone, taking the points in order.
#include "tools/runner.h"

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_pipeline.h>
#include <oneapi/tbb/task_arena.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>

namespace trafo::sweep {

unsigned default_jobs() {
    // The mask may be larger than the default cpu_set_t on a machine of many CPUs.
    for (int cpus = CPU_SETSIZE; cpus <= (1 << 16); cpus *= 2) {
        cpu_set_t* set = CPU_ALLOC(cpus);
        if (!set) break;
        const std::size_t size = CPU_ALLOC_SIZE(cpus);
        CPU_ZERO_S(size, set);
        const bool read = sched_getaffinity(0, size, set) == 0;
        const int count = read ? CPU_COUNT_S(size, set) : 0;
        CPU_FREE(set);
        if (read) return std::max(1, count);
        if (errno != EINVAL) break;
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

// TBB keeps its workers to one per CPU unless told otherwise, and says so on standard error. A
// run of more workers raises that process-wide limit to its size, and nothing ever lowers it
// again, so that no run holds another (in another thread) to its own size.
void allow_workers(unsigned jobs) {
    static std::mutex mutex;
    static oneapi::tbb::global_control* limit = nullptr;  // kept to the process's end
    static unsigned allowed = static_cast<unsigned>(oneapi::tbb::info::default_concurrency());
    const std::lock_guard<std::mutex> lock(mutex);
    if (jobs <= allowed) return;
    auto* raised =
        new oneapi::tbb::global_control(oneapi::tbb::global_control::max_allowed_parallelism, jobs);
    delete limit;
    limit = raised;
    allowed = jobs;
}

}  // namespace

std::size_t run_points(const RunOptions& options, const std::function<Row(std::size_t)>& compute,
                       const std::function<bool(const Row&)>& emit) {
    if (options.first >= options.last) return 0;
    const unsigned jobs = std::max(1u, options.jobs);
    if (jobs == 1) {
        // One worker: the points one after the other on this thread, with no pipeline to feed.
        std::size_t done = 0;
        for (std::size_t i = options.first; i < options.last; ++i) {
            if (!emit(compute(i))) break;
            ++done;
            if (options.progress) options.progress(done);
        }
        return done;
    }
    struct Item {
        std::size_t index = 0;
        Row row;
    };
    std::size_t next = options.first, done = 0;
    std::atomic<bool> stopped{false};
    allow_workers(jobs);
    // The run's own arena of its size: runs at once (threads of the Python module) each keep
    // theirs, with no process-wide limit that one run's size would impose on the others.
    oneapi::tbb::task_arena arena(static_cast<int>(jobs));
    arena.execute([&] {
        oneapi::tbb::parallel_pipeline(
            std::size_t{4} * jobs,
            oneapi::tbb::make_filter<void, Item>(oneapi::tbb::filter_mode::serial_in_order,
                                                 [&](oneapi::tbb::flow_control& fc) {
                                                     if (next == options.last ||
                                                         stopped.load(std::memory_order_relaxed)) {
                                                         fc.stop();
                                                         return Item{};
                                                     }
                                                     return Item{next++, {}};
                                                 }) &
                oneapi::tbb::make_filter<Item, Item>(
                    oneapi::tbb::filter_mode::parallel,
                    [&](Item item) {
                        if (!stopped.load(std::memory_order_relaxed))
                            item.row = compute(item.index);
                        return item;
                    }) &
                oneapi::tbb::make_filter<Item, void>(
                    oneapi::tbb::filter_mode::serial_in_order, [&](const Item& item) {
                        if (stopped.load(std::memory_order_relaxed)) return;
                        if (!emit(item.row)) {
                            stopped.store(true, std::memory_order_relaxed);
                            return;
                        }
                        ++done;
                        if (options.progress) options.progress(done);
                    }));
    });
    return done;
}

}  // namespace trafo::sweep
