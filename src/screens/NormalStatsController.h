#pragma once
// The results of a Normal or Hard run: the score, the mode's best, the diamonds collected and the
// wallet, "new best" in large type (with confetti and, maybe, the rating prompt), and the way on:
// Retry (the default: Enter, Space, gamepad A) for another run of the mode, Menu (also the back key).
// A finished rewarded video doubles the run's diamonds once.

#include "platform/scene/Handle.h"
#include "screens/Popup.h"

#include <cstdint>

namespace zv {

class RateUsPopup;
class SharePicturePopup;
class UiText;

class NormalStatsController : public Popup {
    ZV_COMPONENT(NormalStatsController)
public:
    // Fields: defaultButton, scoreText, bestScoreText, shareCaptionText, diamondsText, collectedText (UiTexts),
    // doubleDiamondsButton, retryButton, menuButton, shareButton (objects with a UiButton), rateUsPopup,
    // sharePopup (the picture, opened by shareButton).
    void load(FieldReader& r) override;
    void awake() override;
    void update() override;

    // Shows the results of the run that just ended (its score, diamonds and the wallet as they stand).
    void show() override;
    void onBackButtonHandler() override { backToMenu(); }
    void backToMenu();
    void restartGame();
    void onClickDoubleDiamonds();
    void handleDoubleRewardVideoResult();
    void onClickShare();

    // The width of the row that holds the share and the doubled-diamonds offers, canvas units.
    static constexpr float OFFER_ROW_WIDTH = 620;

    Ref<UiText> scoreText;
    Ref<UiText> bestScoreText;
    Ref<UiText> shareCaptionText;
    Ref<UiText> diamondsText;
    Ref<UiText> collectedText;
    ObjectHandle doubleDiamondsButton;
    ObjectHandle retryButton;
    ObjectHandle menuButton;
    // Shares the picture of the moment of death (prepared once per game over, when the results show).
    ObjectHandle shareButton;
    Ref<RateUsPopup> rateUsPopup;
    Ref<SharePicturePopup> sharePopup;
    // Seconds the wallet takes to count up to what it holds.
    float walletCountSeconds = 0.6f;

private:
    void layOutOffers(bool share, bool doubled);

    int32_t collected_ = 0;
    float shownWallet_ = 0;
    int32_t wallet_ = 0;
};

}  // namespace zv
