// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Figures over many decided deals: a share with its confidence interval and
// the spread of the times.
#include <vector>

namespace tavo::solver {

struct Interval {
    double low = 0;
    double high = 0;
};

// Wilson score interval of `successes` out of `trials` at 95 % (z = 1.96);
// [0, 1] when there are no trials.
Interval wilson95(int successes, int trials);

// The q-quantile (0..1) of `values` by the nearest rank; 0 for none.
double quantile(std::vector<double> values, double q);

} // namespace tavo::solver
