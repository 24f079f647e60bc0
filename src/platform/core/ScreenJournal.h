#pragma once
// Every show and hide of a screen or a pop-up, in order, with the frame it happened on: the headless
// report's "screens" and what tests read to follow a player through the menus. Screens record
// themselves when they change; a show of a screen already shown (or a hide of a hidden one) is not
// recorded twice.

#include "platform/core/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zv::ScreenJournal {

struct Entry {
    int64_t frame = 0;
    std::string name;
    bool shown = false;
};

// name shows (shown) or hides, on the frame under way (numbered from 0, as input scripts number them).
void record(const std::string& name, bool shown);
// Whether name is shown now, by the journal.
bool isShown(const std::string& name);
const std::vector<Entry>& entries();
// [{"frame": n, "name": ..., "shown": true|false}, ...]
Json toJson();
void reset();

}  // namespace zv::ScreenJournal
