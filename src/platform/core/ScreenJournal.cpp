#include "platform/core/ScreenJournal.h"

#include "platform/core/Time.h"

#include <algorithm>
#include <unordered_map>

namespace zv::ScreenJournal {
namespace {
// The journal of one program run is short (a player opens a few hundred screens at most); it is kept
// whole for the report.
std::vector<Entry> journal;
std::unordered_map<std::string, bool> state;
}  // namespace

void record(const std::string& name, bool shown) {
    bool& now = state[name];
    if (now == shown) return;
    now = shown;
    // Frames are numbered from 0 as input scripts number them: the frame under way is frameCount() - 1.
    journal.push_back({std::max<int64_t>(0, Time::frameCount() - 1), name, shown});
}

bool isShown(const std::string& name) {
    auto it = state.find(name);
    return it != state.end() && it->second;
}

const std::vector<Entry>& entries() { return journal; }

Json toJson() {
    Json a = Json::array();
    for (const Entry& e : journal) a.push_back(Json{{"frame", e.frame}, {"name", e.name}, {"shown", e.shown}});
    return a;
}

void reset() {
    journal.clear();
    state.clear();
}

}  // namespace zv::ScreenJournal
