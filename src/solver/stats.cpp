// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats.h"

#include <algorithm>
#include <cmath>

namespace tavo::solver {

Interval wilson95(int successes, int trials) {
    if (trials <= 0)
        return {0, 1};
    constexpr double z = 1.959963984540054;
    const double n = trials;
    const double p = successes / n;
    const double denom = 1 + z * z / n;
    // For 0 successes of 10 trials: p = 0, denom ≈ 1.384, centre ≈ 0.139 and half ≈ 0.139, so the
    // low end lands at about 0. The clamps on return keep any rounding inside [0, 1].
    const double centre = (p + z * z / (2 * n)) / denom;
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / denom;
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

double quantile(std::vector<double> values, double q) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank: with 5 values and q = 0.5, ceil(2.5) = 3 picks the third smallest. q = 0 gives
    // rank 0, which is raised to 1 so the smallest value is returned.
    const auto rank = std::size_t(std::ceil(std::clamp(q, 0.0, 1.0) * double(values.size())));
    return values[std::max<std::size_t>(rank, 1) - 1];
}

} // namespace tavo::solver
