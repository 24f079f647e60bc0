/*
 * Turns the mode of play, times, colours and the clock into plain text or numbers. Both timer
 * formats cut a time up with the same helper, so they agree on rounding. The current mode is the
 * only changing state kept here.
 */
#include "run/GameModel.h"

#include "platform/core/DateTime.h"

#include <spdlog/fmt/fmt.h>

#include <chrono>
#include <cmath>

namespace zv {

GameModel::GameMode GameModel::gameMode = GameModel::GameMode::Undefined;

std::string GameModel::getGameModeName() { return getGameModeName(gameMode); }

std::string GameModel::getGameModeName(GameMode mode) {
    switch (mode) {
        case GameMode::Normal: return "normal";
        case GameMode::TimeAttack: return "time_attack";
        case GameMode::Hard: return "hard";
        default: return "undefined";
    }
}

// Matching is exact and case-sensitive, so "Normal" gives Undefined.
GameModel::GameMode GameModel::modeFromName(const std::string& name) {
    if (name == "normal") return GameMode::Normal;
    if (name == "hard") return GameMode::Hard;
    if (name == "time_attack") return GameMode::TimeAttack;
    return GameMode::Undefined;
}

namespace {
struct Parts {
    long long minutes;
    int seconds;
    int hundredths;
};
// Rounds to whole milliseconds before splitting, so carries come out right: 59.9996 becomes 60000
// ms, 1 minute and 0 seconds. Hundredths are then cut, not rounded: 1.239 gives 23. Negative times
// count as 0.
Parts split(double seconds) {
    long long ms = std::llround(seconds * 1000.0);
    if (ms < 0) ms = 0;
    return {ms / 60000, static_cast<int>((ms / 1000) % 60), static_cast<int>((ms % 1000) / 10)};
}
}  // namespace

std::string GameModel::formatTimer(double seconds) {
    // Only an exact zero gives the dash; 0.001 prints "00:00.00".
    if (seconds == 0.0) return "-";
    Parts p = split(seconds);
    return fmt::format("{:02}:{:02}.{:02}", p.minutes, p.seconds, p.hundredths);
}

std::string GameModel::formatTimerShort(double seconds) {
    if (seconds == 0.0) return "-";
    Parts p = split(seconds);
    // The whole count of minutes decides: an hour or more is never written as seconds alone.
    if (p.minutes == 0) return fmt::format("{:02}.{:02}", p.seconds, p.hundredths);
    return formatTimer(seconds);
}

std::string GameModel::colorToHex(Color c) {
    return fmt::format("#{:02X}{:02X}{:02X}", Color::toByte(c.r), Color::toByte(c.g), Color::toByte(c.b));
}

int64_t GameModel::getCurrentTimestamp() {
    // The game's one clock (repeatable in a headless run, moved by a script's clock jumps), not the device's.
    static const int64_t unixEpoch = DateTime::fromCivil(1970, 1, 1);
    // Integer division drops the part of a second left over.
    return (DateTime::nowUtc() - unixEpoch) / DateTime::TICKS_PER_SECOND;
}

}  // namespace zv
