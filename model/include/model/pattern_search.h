// The Hooke-Jeeves pattern search behind opth, written over any objective so that its rules can
// be checked on small test functions as well as on the transformer models.
#pragma once

#include <cmath>

#include "model/Real.h"

// The parameters and locals carry the names of the module-level quantities they stand for.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"

namespace Unit1 {

// Minimises objective(point) inside [lo, hi] from start. On return start holds the best trial
// point of the whole search (the starting point itself is never recorded) and best its value.
// The step starts at 1, is halved after every failed exploration around the base and the search
// ends at the first failed exploration made with a step below min_step.
template <class Point, class Objective>
void pattern_search(Objective&& objective, Point& start, const Point& lo, const Point& hi,
                    Real& best, ext min_step) {
    constexpr int dims = Point::size();
    Real dx = 1;
    Point xml = start;  // the record; stays the start point only if no trial beats 1e20
    Real fml = 1e20_x;

    auto record = [&](const Point& p, const Real& f) {
        if (f < fml) {
            xml = p;
            fml = f;
        }
    };

    // Exploratory search around base (value fbase): every coordinate in turn, forward first,
    // backward only when forward did not improve; accepted moves accumulate.
    auto issl = [&](const Point& base, const Real& fbase, Point& r, Real& fr) {
        Point xt = base;
        r = base;
        fr = fbase;
        for (int k = 1; k <= dims; ++k) {
            const Real a = xt[k];
            if (a + dx < hi[k])
                xt[k] = a + dx;
            else
                xt[k] = hi[k];
            Real f = objective(xt);
            record(xt, f);
            if (f < fr) {
                r = xt;
                fr = f;
                continue;
            }
            if (a - dx > lo[k])
                xt[k] = a - dx;
            else
                xt[k] = lo[k];
            f = objective(xt);
            record(xt, f);
            if (f < fr) {
                r = xt;
                fr = f;
            } else {
                xt[k] = a;
            }
        }
    };

    Point xb = start, x1, x2, x3;
    Real fb = objective(start), f1, f2, f3;

    for (;;) {
        // Explore around the base, halving the step until something improves.
        issl(xb, fb, x1, f1);
        if (!(f1 < fb)) {
            if (dx < min_step) {
                start = xml;
                best = fml;
                return;
            }
            dx = dx / 2;
            continue;
        }
        // Pattern moves along the successful direction for as long as they keep paying.
        for (;;) {
            for (int k = 1; k <= dims; ++k) {
                x2[k] = 2 * x1[k] - xb[k];
                if (x2[k] > hi[k]) x2[k] = hi[k];
                if (x2[k] < lo[k]) x2[k] = lo[k];
            }
            f2 = objective(x2);
            record(x2, f2);
            issl(x2, f2, x3, f3);
            if (!(f3 < f1)) break;
            Real displacement = 0;
            for (int k = 1; k <= dims; ++k) displacement = displacement + std::fabs(x2[k] - x3[k]);
            if (displacement == 0) break;
            x1 = x3;
            xb = x2;
            f1 = f3;
            fb = f2;
        }
        xb = x1;
        fb = f1;
    }
}

}  // namespace Unit1

#pragma GCC diagnostic pop
