// The sweep's workers: a TBB pipeline whose middle stage runs in parallel and whose last stage
// takes the rows strictly in order, with a bounded number of rows in flight.
#include "tools/runner.h"

#include <oneapi/tbb/parallel_pipeline.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>

namespace trafo::sweep {

void run_points(const RunOptions& options, const std::function<Row(std::size_t)>& compute,
                const std::function<void(const Row&)>& emit) {
    if (options.first >= options.last) return;
    const unsigned jobs = std::max(1u, options.jobs);
    struct Item {
        std::size_t index = 0;
        Row row;
    };
    std::size_t next = options.first, done = 0;
    oneapi::tbb::task_arena arena(static_cast<int>(jobs));
    arena.execute([&] {
        oneapi::tbb::parallel_pipeline(
            std::size_t{4} * jobs,
            oneapi::tbb::make_filter<void, Item>(oneapi::tbb::filter_mode::serial_in_order,
                                                 [&](oneapi::tbb::flow_control& fc) {
                                                     if (next == options.last) {
                                                         fc.stop();
                                                         return Item{};
                                                     }
                                                     return Item{next++, {}};
                                                 }) &
                oneapi::tbb::make_filter<Item, Item>(oneapi::tbb::filter_mode::parallel,
                                                     [&](Item item) {
                                                         item.row = compute(item.index);
                                                         return item;
                                                     }) &
                oneapi::tbb::make_filter<Item, void>(oneapi::tbb::filter_mode::serial_in_order,
                                                     [&](const Item& item) {
                                                         emit(item.row);
                                                         ++done;
                                                         if (options.progress)
                                                             options.progress(done);
                                                     }));
    });
}

}  // namespace trafo::sweep
