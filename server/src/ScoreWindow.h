#pragma once
// The players around the caller on a board, as both storage engines answer it: the rows just better
// (best first from the caller outwards) and just worse than the caller's, and the caller's own row.

#include "StorageRecords.h"

#include <optional>
#include <vector>

namespace zv::server {

// count rows in all where the board allows: as many above as below, what one side lacks the other
// fills. before[0] is the row just above the caller, after[0] the one just below; rank is the caller's.
std::vector<ScoreEntry> scoreWindow(const std::vector<ScoreEntry>& before, std::optional<ScoreEntry> mine,
                                    const std::vector<ScoreEntry>& after, int64_t rank, int count);

}  // namespace zv::server
