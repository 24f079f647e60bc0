/*
 * Tracks missions: it reads them from a JSON catalogue, restores their progress from Prefs, counts
 * reported values towards the active ones and replaces a claimed mission with the next. Loading is
 * lazy, through ensureLoaded(), and ends in loadProgress(), which settles each mission's state and
 * fills the active slots. During a run, events reach updateCurrentMissions() through attach(),
 * which raises progress, completes missions and saves. The active slots hold pointers into
 * missions_, so that vector must not be changed without rebuilding them, and a slot is null once
 * no mission is left to fill it.
 */
#include "progression/MissionManager.h"

#include "analytics/AnalyticsManager.h"
#include "audio/AudioManager.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/scene/FieldReader.h"
#include "platform/services/App.h"
#include "progress/Prefs.h"
#include "run/AttractMode.h"
#include "run/RunEvents.h"

#include <algorithm>

namespace zv {
namespace {

// Reads one catalogue entry. The first bad required field is reported with the entry's index and
// drops that mission alone; description and icon may be missing.
std::optional<MissionModel> readMission(const Json& j, const std::string& file, size_t index) {
    const std::string where = "missions[" + std::to_string(index) + "]";
    auto fail = [&](const char* why) {
        Content::error(file, where + ": " + why);
        return std::optional<MissionModel>();
    };
    if (!j.is_object()) return fail("expected an object");
    MissionModel m;
    if (!j.contains("id") || !j["id"].is_string() || j["id"].get<std::string>().empty()) return fail("id: expected a text");
    m.missionId = j["id"].get<std::string>();
    if (!j.contains("type") || !j["type"].is_string()) return fail("type: expected a mission type's name");
    auto type = missionTypeFromName(j["type"].get<std::string>());
    if (!type) return fail("type: not a mission type");
    m.type = *type;
    m.descriptionKey = j.value("description", std::string());
    m.missionIcon = j.value("icon", std::string());
    // A target of 0 would make a mission with no progress count as completed on loading, since
    // completion is progress at or above the target.
    if (!j.contains("target") || !j["target"].is_number_integer() || j["target"].get<int32_t>() < 1)
        return fail("target: expected a whole number of at least 1");
    m.maxValue = j["target"].get<int32_t>();
    if (!j.contains("reward") || !j["reward"].is_number_integer() || j["reward"].get<int32_t>() < 1 ||
        j["reward"].get<int32_t>() > 3)
        return fail("reward: expected 1, 2 or 3 stars");
    m.reward = j["reward"].get<int32_t>();
    // A requirement changes what the target counts: with min 500 and target 3, the mission asks
    // for three reports of 500 or more, not for a sum of 3.
    if (j.contains("requirement")) {
        const Json& r = j["requirement"];
        if (!r.is_object()) return fail("requirement: expected {\"min\", \"max\", \"inRow\"}");
        m.checkAdditionalRequirement = true;
        m.additionalRequirement.min = r.value("min", 0);
        m.additionalRequirement.max = r.value("max", -1);
        m.additionalRequirement.inRow = r.value("inRow", false);
    }
    if (j.contains("rewards") && j["rewards"].is_array())
        for (const Json& r : j["rewards"])
            if (auto reward = RewardModel::fromJson(r)) m.rewards.push_back(*reward);
    return m;
}

}  // namespace

MissionManager::MissionManager(std::string file) : file_(std::move(file)) {
    registered_ = App::services().add(*this, {}, Services::Lifetime::Session);
}

MissionManager::~MissionManager() {
    if (registered_) App::services().remove(*this);
}

void MissionManager::ensureLoaded() {
    if (loaded_) return;
    const std::string path = Assets::path(file_);
    if (auto j = loadJsonFile(path)) loadCatalogue(*j, path);
    else loadProgress();
}

const std::vector<MissionModel*>& MissionManager::activeMissions() {
    ensureLoaded();
    return activeMissions_;
}

const std::vector<MissionModel>& MissionManager::missions() {
    ensureLoaded();
    return missions_;
}

void MissionManager::loadCatalogue(const Json& content, const std::string& file) {
    // From here until loadProgress() rebuilds them, the pointers in activeMissions_ are stale, so
    // each path through this function has to reach that call.
    missions_.clear();
    soundByMissionType_.clear();
    if (!content.is_object() || !content.contains("missions") || !content["missions"].is_array()) {
        Content::error(file, "missions: expected a list of missions");
    } else {
        const Json& list = content["missions"];
        for (size_t k = 0; k < list.size(); k++)
            if (auto m = readMission(list[k], file, k)) missions_.push_back(std::move(*m));
        // Has to be settled before loadProgress(), which fills that many slots.
        if (content.contains("activeMissionCount")) {
            const Json& n = content["activeMissionCount"];
            if (n.is_number_integer() && n.get<int32_t>() >= 1) activeMissionCount = n.get<int32_t>();
            else Content::error(file, "activeMissionCount: expected a whole number of at least 1");
        }
        if (content.contains("sounds") && content["sounds"].is_object())
            for (const auto& [name, sound] : content["sounds"].items()) {
                auto type = missionTypeFromName(name);
                if (!type || !sound.is_string()) Content::error(file, "sounds." + name + ": expected a type's sound name");
                else soundByMissionType_.emplace(*type, sound.get<std::string>());
            }
    }
    loadProgress();
}

void MissionManager::loadProgress() {
    // Set before anything else because findMission(), called below, goes through ensureLoaded();
    // with the flag still false that would start the loading over without end.
    loaded_ = true;
    missionById_.clear();
    std::vector<MissionModel> unique;
    for (MissionModel& m : missions_) {
        if (missionById_.count(m.missionId)) {
            Log::warn("duplicate mission id : {}", m.missionId);
            continue;
        }
        // The size before the push is the index the mission will have. The id is copied into the
        // map before the move on the next line empties the mission. Of several missions with the
        // same id the first is kept.
        missionById_.emplace(m.missionId, unique.size());
        unique.push_back(std::move(m));
    }
    missions_ = std::move(unique);
    for (MissionModel& m : missions_) {
        // Clamped because the catalogue's target may differ from the one the progress was saved
        // under: a stored 12 against a target of 10 loads as 10 and Completed.
        m.currentProgress = std::clamp(Prefs::loadMissionProgress(m.missionId), 0, m.maxValue);
        m.state = m.currentProgress >= m.maxValue ? MissionModel::State::Completed : MissionModel::State::Active;
    }
    const std::string collected = Prefs::loadCollectedMissions();
    size_t start = 0;
    // Splits the list at its commas. For "a,b" the passes look up "a" at 0 and "b" at 2, then
    // start is 4, past the size of 3, and the loop ends. Ids that are no longer in the catalogue
    // are ignored.
    while (start <= collected.size()) {
        size_t end = collected.find(',', start);
        if (end == std::string::npos) end = collected.size();
        if (MissionModel* m = findMission(collected.substr(start, end - start))) m->state = MissionModel::State::Collected;
        start = end + 1;
    }
    // The slots go to the first uncollected missions in catalogue order. This follows the
    // collected list, which decides who is left out; completed missions keep a slot so that they
    // can still be claimed.
    activeMissions_.clear();
    for (MissionModel& m : missions_) {
        if (static_cast<int32_t>(activeMissions_.size()) >= activeMissionCount) break;
        if (m.state != MissionModel::State::Collected) activeMissions_.push_back(&m);
    }
}

void MissionManager::attach(RunEvents& events, ObjectHandle owner) {
    // Loaded now, so that the first report of a run does not have to read the catalogue.
    ensureLoaded();
    events.missionProgress.subscribe(owner, [this](const std::string& type, int32_t value) {
        // The missions outlive the scene, and their progress in memory would outlive the store's sandbox
        // too: the demonstration run behind the menu counts for none of them.
        if (AttractMode::active) return;
        updateCurrentMissions(type, value);
    });
}

MissionModel* MissionManager::findMission(const std::string& missionId) {
    ensureLoaded();
    auto it = missionById_.find(missionId);
    return it == missionById_.end() ? nullptr : &missions_[it->second];
}

// A name that is not a mission type is ignored.
void MissionManager::updateCurrentMissions(const std::string& missionTypeName, int32_t valueToAdd) {
    if (auto type = missionTypeFromName(missionTypeName)) updateCurrentMissions(*type, valueToAdd);
}

void MissionManager::updateCurrentMissions(MissionType missionType, int32_t valueToAdd) {
    ensureLoaded();
    for (MissionModel* m : activeMissions_) {
        // Completed missions are skipped too, so they wait unchanged to be claimed and their
        // completion event is sent once.
        if (!m || m->type != missionType || m->state != MissionModel::State::Active) continue;
        if (!m->checkAdditionalRequirement) {
            // Reports are never negative; a negative one must not undo progress either.
            const int64_t sum = int64_t(m->currentProgress) + std::max(valueToAdd, 0);
            // Capped at the target, so 8 of 10 plus a report of 5 gives 10. The 64-bit sum keeps a
            // huge report from overflowing before the cap.
            m->currentProgress = static_cast<int32_t>(std::min<int64_t>(sum, m->maxValue));
            playMissionSound(missionType);
        } else if (m->additionalRequirement.qualifies(valueToAdd)) {
            // A qualifying report counts as one, however large its value.
            m->currentProgress = std::min(m->currentProgress + 1, m->maxValue);
            playMissionSound(missionType);
        } else if (m->additionalRequirement.inRow) {
            // With min 10 and target 3, reports of 12, 15, 4 and 11 bring the progress to 1, 2, 0
            // and 1. Without inRow the 4 would leave it at 2.
            m->currentProgress = 0;
        }
        if (m->currentProgress >= m->maxValue) {
            m->state = MissionModel::State::Completed;
            if (auto* analytics = App::services().find<AnalyticsManager>())
                analytics->handleMissionCompletedEvent(OrderedJson{{"mission_id", m->missionId}});
        }
    }
    saveActiveProgress();
}

// Turns autosave off while the missions are written one by one, then saves once for all of them.
// The previous setting is put back rather than set to true, since a caller may have turned it off
// itself.
void MissionManager::saveActiveProgress() const {
    const bool was = Prefs::autosave;
    Prefs::autosave = false;
    for (const MissionModel* m : activeMissions_)
        if (m) Prefs::saveMissionProgress(m->missionId, m->currentProgress);
    Prefs::autosave = was;
    Prefs::save();
}

// Collects a completed mission and puts the next one in its slot. Null means either that the claim
// was refused, because the mission is not active or not completed, or that no mission is left to
// follow. The stars are not paid here.
MissionModel* MissionManager::claimMission(MissionModel& mission) {
    auto slot = std::find(activeMissions_.begin(), activeMissions_.end(), &mission);
    if (slot == activeMissions_.end() || mission.state != MissionModel::State::Completed) return nullptr;
    // Marked before the search so that the loop passes over this mission as well.
    mission.state = MissionModel::State::Collected;
    MissionModel* next = nullptr;
    for (MissionModel& m : missions_) {
        if (m.state == MissionModel::State::Collected) continue;
        // Missions in the other slots are uncollected too and must not appear twice.
        if (std::find(activeMissions_.begin(), activeMissions_.end(), &m) != activeMissions_.end()) continue;
        next = &m;
        break;
    }
    *slot = next;
    // The slot was overwritten in place, null included, so the other missions keep their positions
    // on the list.
    saveCollected();
    return next;
}

// Writes the ids in the comma-separated form that loadProgress() splits; the two must change
// together.
void MissionManager::saveCollected() const {
    std::string list;
    for (const MissionModel& m : missions_) {
        if (m.state != MissionModel::State::Collected) continue;
        if (!list.empty()) list += ",";
        list += m.missionId;
    }
    Prefs::saveCollectedMissions(list);
}

int32_t MissionManager::missionToClaimCount() {
    ensureLoaded();
    return static_cast<int32_t>(std::count_if(activeMissions_.begin(), activeMissions_.end(), [](const MissionModel* m) {
        return m && m->state == MissionModel::State::Completed;
    }));
}

// Null for an index past the end as well as for a slot that has run empty.
MissionModel* MissionManager::activeMission(size_t k) {
    const std::vector<MissionModel*>& active = activeMissions();
    return k < active.size() ? active[k] : nullptr;
}

// Drops only the id index. loaded_ stays true, so findMission() finds nothing until loadProgress()
// builds the index again.
void MissionManager::clean() { missionById_.clear(); }

// A type without an entry gives an empty name, which playMissionSound() takes as silence.
std::string MissionManager::soundFor(MissionType type) const {
    auto it = soundByMissionType_.find(type);
    return it == soundByMissionType_.end() ? std::string() : it->second;
}

void MissionManager::playMissionSound(MissionType type) const {
    // The audio manager keeps the sound setting; without one (tests, tools) nothing plays.
    if (std::string sound = soundFor(type); !sound.empty()) AudioManager::oneShot(sound);
}

}  // namespace zv
