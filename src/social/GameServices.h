#pragma once
// What the game asks of a game-services platform for sign-in and achievements. Every request answers
// through its callback on the main thread, perhaps in a later frame; a platform that cannot be reached
// answers false. SocialManager is the only caller.

#include <cstdint>
#include <functional>
#include <string>

namespace zv {

class GameServices {
public:
    using Done = std::function<void(bool success)>;

    virtual ~GameServices() = default;

    virtual bool isSignedIn() const = 0;
    virtual void signIn(Done done) = 0;
    virtual void signOut() = 0;
    // The achievement's progress in percent, 0 to 100 (100 unlocks it).
    virtual void reportProgress(const std::string& achievementId, double percent, Done done) = 0;
    // Adds steps (1 or more) to an incremental achievement; the platform unlocks it at its target.
    virtual void incrementAchievement(const std::string& achievementId, int32_t steps, Done done) = 0;
};

}  // namespace zv
