/*
 * Holds the latest value saved under each key in one map, and is registered with the app's
 * services from construction to destruction.
 */
#include "progress/GameProgressManager.h"

#include "platform/services/App.h"

namespace zv {

GameProgressManager::GameProgressManager() {
    // A second manager never takes over the record of the first.
    App::services().add(*this, {}, Services::Lifetime::Session);
}

GameProgressManager::~GameProgressManager() {
    App::services().remove(*this);
}

void GameProgressManager::saveValue(const std::string& prefsName, bool value) { storage_[prefsName] = value; }
void GameProgressManager::saveValue(const std::string& prefsName, int32_t value) { storage_[prefsName] = value; }
// The overload chosen fixes the variant's type, so a 64-bit value stays int64_t even when small,
// and a later save may change the type under a key.
void GameProgressManager::saveValue(const std::string& prefsName, int64_t value) { storage_[prefsName] = value; }
void GameProgressManager::saveValue(const std::string& prefsName, float value) { storage_[prefsName] = value; }
void GameProgressManager::saveValue(const std::string& prefsName, const std::string& value) { storage_[prefsName] = value; }

std::optional<GameProgressManager::Value> GameProgressManager::value(const std::string& prefsName) const {
    // Looks up with find, so asking for an unknown key adds no entry.
    const auto it = storage_.find(prefsName);
    if (it == storage_.end()) return std::nullopt;
    return it->second;
}

}  // namespace zv
