// Shared by the tests that hold a reference table to per-region bounds: the
// worst error of each (function, region) and the point where it fell, and
// the check of each region's worst against its bound.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "tests/support/reference.h"

namespace kestrum::test {

// The largest error per (function, region), with the point where it fell.
using Worst = std::map<std::pair<std::string, std::string>, std::pair<double, std::string>>;

// Keeps err at `where` as its region's worst when it is larger than the
// worst so far; a NaN error is, and stays, the worst.
inline void noteWorst(Worst& worst, const std::string& function, const std::string& region, double err,
                      const std::string& where) {
    auto& w = worst[{function, region}];
    if (!(err <= w.first) && !std::isnan(w.first)) w = {err, where};
}

// Every region's worst error within its bound; a region without a bound
// fails.
inline void expectWithinBounds(const Worst& worst, const Bounds& bounds) {
    for (const auto& [key, w] : worst) {
        auto bound = bounds.find(key);
        if (bound == bounds.end()) {
            ADD_FAILURE() << "no bound for " << key.first << " in " << key.second << " (max " << w.first << " at "
                          << w.second << ")";
            continue;
        }
        EXPECT_LE(w.first, bound->second) << key.first << " in " << key.second << ": " << w.second;
    }
}

} // namespace kestrum::test
