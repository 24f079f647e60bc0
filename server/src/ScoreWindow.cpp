/*
 * Joins two lists that run outwards from the caller into one that runs from best to worst,
 * deriving each row's rank from the caller's.
 */
#include "ScoreWindow.h"

#include <algorithm>

namespace zv::server {

std::vector<ScoreEntry> scoreWindow(const std::vector<ScoreEntry>& before, std::optional<ScoreEntry> mine,
                                    const std::vector<ScoreEntry>& after, int64_t rank, int count) {
    // count must be at least 1: a negative number here would become a huge size.
    const size_t others = static_cast<size_t>(count - 1);
    const size_t half = others / 2;
    // For count 10 there are 9 others, 4 above and 5 below. With only 2 below, up to max(4, 9 - 2)
    // = 7 come from above; with only 3 above, 6 come from below.
    const size_t takeBefore = std::min(before.size(), std::max(half, others - std::min(after.size(), others - half)));
    const size_t takeAfter = std::min(after.size(), others - takeBefore);
    std::vector<ScoreEntry> out;
    for (size_t i = takeBefore; i-- > 0;) {
        out.push_back(before[i]);
        out.back().rank = rank - 1 - static_cast<int64_t>(i);
    }
    if (mine) {
        out.push_back(*mine);
        out.back().rank = rank;
    }
    for (size_t i = 0; i < takeAfter; i++) {
        out.push_back(after[i]);
        out.back().rank = rank + 1 + static_cast<int64_t>(i);
    }
    return out;
}

}  // namespace zv::server
