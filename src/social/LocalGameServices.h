#pragma once
// The game services of the local profile: the player is always signed in (once signIn was asked),
// and the achievements' record is kept in this machine's store ("achievement_<id>_steps" and
// "achievement_<id>_unlocked", local keys). It answers at once.

#include "social/GameServices.h"

#include <functional>

namespace zv {

class LocalGameServices : public GameServices {
public:
    // targetOf: an incremental achievement's target by id (0 for an unknown one, which is refused).
    explicit LocalGameServices(std::function<int32_t(const std::string&)> targetOf) : targetOf_(std::move(targetOf)) {}

    bool isSignedIn() const override { return signedIn_; }
    void signIn(Done done) override;
    void signOut() override { signedIn_ = false; }
    void reportProgress(const std::string& achievementId, double percent, Done done) override;
    void incrementAchievement(const std::string& achievementId, int32_t steps, Done done) override;

private:
    std::function<int32_t(const std::string&)> targetOf_;
    bool signedIn_ = false;
};

}  // namespace zv
