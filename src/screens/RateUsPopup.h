#pragma once
// The rating prompt: after a new high score of at least MIN_RATE_US_SCORE, once the player has played
// more than firstRateUsDelayGameCount games and first launched the game at least
// firstRateUsDelayInMinutes ago, it asks for a rating. Rate opens the store page and never asks again;
// never only stops asking; later (and the back key) just closes it, and it may come again after a later
// high score.

#include "platform/scene/Handle.h"
#include "screens/Popup.h"

#include <cstdint>

namespace zv {

class GameMenuController;

class RateUsPopup : public Popup {
    ZV_COMPONENT(RateUsPopup)
public:
    static constexpr int32_t MIN_RATE_US_SCORE = 20;

    // Fields: defaultButton, menuController (an object with the GameMenuController), rateButton,
    // laterButton, neverButton, firstRateUsDelayInMinutes, firstRateUsDelayGameCount.
    void load(FieldReader& r) override;
    void awake() override;

    // The player has not rated and has not said never.
    bool isRateUsAvaliable() const;
    // Opens the prompt when score and the stored counts allow it; true when it opened.
    bool tryOpenRateUsPopup(int32_t score);
    // One more Normal or Hard game seen through to its results.
    void updateRateUsGameCounter();

    void rateUsButtonClick();
    void laterButtonClick();
    void neverButtonClick();

    Ref<GameMenuController> menuController;
    ObjectHandle rateButton;
    ObjectHandle laterButton;
    ObjectHandle neverButton;
    int32_t firstRateUsDelayInMinutes = 5;
    int32_t firstRateUsDelayGameCount = 5;
};

}  // namespace zv
