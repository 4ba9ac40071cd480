// The sweep's workers: a TBB pipeline whose middle stage runs in parallel and whose last stage
// takes the rows strictly in order, with a bounded number of rows in flight.
#include "tools/runner.h"

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/parallel_pipeline.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <atomic>

namespace trafo::sweep {

std::size_t run_points(const RunOptions& options, const std::function<Row(std::size_t)>& compute,
                       const std::function<bool(const Row&)>& emit) {
    if (options.first >= options.last) return 0;
    const unsigned jobs = std::max(1u, options.jobs);
    struct Item {
        std::size_t index = 0;
        Row row;
    };
    std::size_t next = options.first, done = 0;
    std::atomic<bool> stopped{false};
    // TBB keeps its workers to the number of cores unless told otherwise, and says so on
    // standard error; the user's number of workers is the limit while the run lasts.
    oneapi::tbb::global_control workers(oneapi::tbb::global_control::max_allowed_parallelism, jobs);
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
