#pragma once
// Statistics of the current run, filled during the run and read at its end. One instance lives across
// scene loads (a session service); each new game scene resets its run fields.

#include "platform/scene/Component.h"

#include <cstdint>
#include <string>

namespace zv {

class GameStats : public Component {
    ZV_COMPONENT(GameStats)
public:

    static constexpr const char* DEATH_CAUSE_FALL = "fall";
    static constexpr const char* DEATH_CAUSE_LAVA = "lava";
    static constexpr const char* DEATH_CAUSE_SPIKE = "spike";
    static constexpr const char* DEATH_CAUSE_FLOATER = "floater";
    static constexpr const char* DEATH_CAUSE_DRAGON = "dragon";
    static constexpr const char* DEATH_CAUSE_BAT = "bat";
    static constexpr const char* DEATH_CAUSE_CRUSHER = "crusher";
    static constexpr const char* DEATH_CAUSE_CANNON = "cannon";
    static constexpr const char* DEATH_CAUSE_VOLCANO = "volcano";
    static constexpr const char* CONTINUE_USED_DIAMONDS = "diamonds";
    static constexpr const char* CONTINUE_USED_ADS = "ads";

    void awake() override;

    void resetRun();

    int32_t runPickupDiamond = 0;
    int32_t runPickupZoom = 0;
    int32_t runPickupBomb = 0;
    int32_t runUseBomb = 0;
    int32_t runPickupMagnet = 0;
    int32_t runUseMagnet = 0;
    int32_t runPickupDiamondRush = 0;
    bool runUseBoost = false;
    std::string runDeathCause = "unknown";
    std::string runContinueGameUsed = "no";

    // Sets the death cause on the live instance, if there is one.
    static void setDeathCause(const char* cause);
};

}  // namespace zv
