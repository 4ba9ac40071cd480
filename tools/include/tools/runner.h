// Runs the points of a sweep on many cores and hands their rows on in grid order, so that the
// output is the same bytes whatever the number of workers.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace trafo::sweep {

// What a point gives the output: its row, and the refusal's message if it was refused.
struct Row {
    std::string text;
    std::string refusal;
};

struct RunOptions {
    std::size_t first = 0, last = 0;  // grid positions [first, last)
    unsigned jobs = 1;                // worker threads; at least 1
    // Called after each row was handed on, with the rows done so far (as emit is called).
    std::function<void(std::size_t done)> progress;
};

// The workers of a sweep when none are asked for: one per CPU the process may run on (its
// affinity mask, as taskset or a Slurm task sets it), at least one.
unsigned default_jobs();

// compute(i) makes the row of grid position i; it runs on any worker, several at once, each
// with its thread's own numeric module state. emit(row) gets the rows strictly in the order of
// i and never two at once, on whichever thread finished the row; when it returns false (the
// output failed) the run stops: no further point starts, rows already begun are dropped. At most
// a few rows per worker wait to be handed on, so memory stays bounded however large the grid.
// Any number of workers may be asked for, more than the machine's cores too. The rows handed on.
std::size_t run_points(const RunOptions& options, const std::function<Row(std::size_t)>& compute,
                       const std::function<bool(const Row&)>& emit);

}  // namespace trafo::sweep
