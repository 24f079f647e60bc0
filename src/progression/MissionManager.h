#pragma once
// The missions: an authored catalogue in display order (assets/content/missions.json), at most
// activeMissionCount of them active at a time, their progress advanced by the run's mission reports
// (RunEvents::missionProgress, by type name), claimed from the missions screen and replaced by the next
// one of the catalogue. Progress (key: the mission's id) and the collected list persist through Prefs.
//
// One manager serves the program: an app session service (the first constructed wins; a later one stays
// unregistered and unused). Each game scene attaches it to its run's events. Main thread only.
//
// Stored progress is trusted no further than the catalogue: ids it no longer has are never read, and a
// value below 0 or above maxValue is clamped on reading, so nothing larger than maxValue is written back.

#include "progression/MissionModel.h"
#include "platform/scene/Handle.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zv {

struct RunEvents;

class MissionManager {
public:
    int32_t activeMissionCount = 3;

    // Registers with the app when none is registered yet. The catalogue (a path under the assets folder;
    // a malformed entry is a content error and is left out) and the stored progress are read on first
    // use, once the store is open: the app makes its managers before the engine opens it.
    explicit MissionManager(std::string file = "content/missions.json");
    ~MissionManager();
    MissionManager(const MissionManager&) = delete;
    MissionManager& operator=(const MissionManager&) = delete;

    // Replaces the catalogue (file names it in error lines) and loads the stored state again.
    void loadCatalogue(const Json& content, const std::string& file);
    // Loads progress and the collected list from the store, then fills the active slots.
    void loadProgress();
    // Hears the run's mission reports for as long as owner lives.
    void attach(RunEvents& events, ObjectHandle owner);

    // The single entry point for the game's reports; see the header comment. Unknown names are ignored.
    void updateCurrentMissions(MissionType missionType, int32_t valueToAdd);
    void updateCurrentMissions(const std::string& missionTypeName, int32_t valueToAdd);
    // Marks mission collected, puts the next catalogue mission (or none) into its slot and returns it.
    // The caller has granted the mission's reward already. A mission that is not active and Completed is
    // left alone and none is returned.
    MissionModel* claimMission(MissionModel& mission);
    // Active missions waiting to be claimed (the notice badge).
    int32_t missionToClaimCount();
    // The active slots in order; an empty slot is nullptr. Valid until the catalogue is loaded again.
    const std::vector<MissionModel*>& activeMissions();
    // The active mission in slot k (from 0); nullptr past the last one (a coming-soon slot).
    MissionModel* activeMission(size_t k);
    const std::vector<MissionModel>& missions();
    MissionModel* findMission(const std::string& missionId);
    // Empties the id map (before a cloud restore drops the manager).
    void clean();

    // The sound a type's progress plays (first pair per type wins); "" when none.
    std::string soundFor(MissionType type) const;

private:
    void ensureLoaded();
    void playMissionSound(MissionType type) const;
    void saveActiveProgress() const;
    void saveCollected() const;

    std::vector<MissionModel> missions_;
    std::map<std::string, size_t> missionById_;
    std::vector<MissionModel*> activeMissions_;
    std::map<MissionType, std::string> soundByMissionType_;
    std::string file_;
    bool loaded_ = false;
    bool registered_ = false;
};

}  // namespace zv
