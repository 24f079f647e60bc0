#pragma once
// The cloud copy of the player's progress: every mirrored Prefs value by its key, as the typed value
// (lists and texts as their stored text). This is the in-memory record only; uploading and restoring
// it come with the game-services side.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace zv {

class GameProgressManager {
public:
    using Value = std::variant<bool, int32_t, int64_t, float, std::string>;

    // The name of the saved game that holds the record at the saved-games service.
    static constexpr const char* SAVE_NAME = "zv_save";

    // The first manager constructed is the app's (App::services(), a session service) until it is destroyed.
    GameProgressManager();
    ~GameProgressManager();
    GameProgressManager(const GameProgressManager&) = delete;
    GameProgressManager& operator=(const GameProgressManager&) = delete;

    // Adds prefsName to the record or replaces its value.
    void saveValue(const std::string& prefsName, bool value);
    void saveValue(const std::string& prefsName, int32_t value);
    void saveValue(const std::string& prefsName, int64_t value);
    void saveValue(const std::string& prefsName, float value);
    void saveValue(const std::string& prefsName, const std::string& value);
    // Without this a string literal would pick the bool overload.
    void saveValue(const std::string& prefsName, const char* value) { saveValue(prefsName, std::string(value)); }

    // The record, key by key.
    const std::map<std::string, Value>& storage() const { return storage_; }
    // The value under prefsName, or nullopt when it was never mirrored.
    std::optional<Value> value(const std::string& prefsName) const;

private:
    std::map<std::string, Value> storage_;
};

}  // namespace zv
