#pragma once
// The diamond wallet: the player's balance, stored under "diamonds", and the balance as shown, which
// counts towards the true one at 1,000 diamonds a second instead of jumping.

#include "platform/scene/Component.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zv {

class DiamondsModel : public Component {
    ZV_COMPONENT(DiamondsModel)
public:
    enum class Sink : int32_t {
        Unknown = 0,
        UnlockCharacter = 1,
        UnlockTrail = 2,
        UnlockShield = 3,
        BuyBoost = 4,
        UnlockHardMode = 5,
        UnlockTimeAttackMode = 6,
        UpgradeSkill = 7,
        PowerUpSkill = 8,
        BuyContinueGame = 9,
    };


    void awake() override;
    void update() override;

    // The balance; the first read loads it and sets the display to it without counting.
    int32_t diamonds();
    void setDiamonds(int32_t value);
    bool haveDiamonds(int32_t amount) { return diamonds() - amount >= 0; }
    void addDiamonds(int32_t amount);
    // Never below 0: callers test haveDiamonds first and leave an action undone when it is false.
    void removeDiamonds(int32_t amount);
    // The shown balance, halves rounded to even.
    std::string getDisplayDiamonds();
    float displayDiamonds = 0;

private:
    std::optional<int32_t> diamonds_;
};

}  // namespace zv
