#pragma once
// Every sound the game plays, by name, as the sound tools hear them: register it with
// App::services() for a test and remove it at the end.

#include "audio/SoundObserver.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zv::test {

struct HeardSounds : SoundObserver {
    std::vector<std::string> names;
    void soundPlayed(const std::string& name, float, float) override { names.push_back(name); }
    int count(const std::string& name) const { return static_cast<int>(std::count(names.begin(), names.end(), name)); }
    bool has(const std::string& name) const { return count(name) > 0; }
};

}  // namespace zv::test
