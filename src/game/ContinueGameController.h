#pragma once
// The offer after a death from line 10 on: continue the run once, for diamonds or for a rewarded video,
// before a five-second countdown runs out. Accepting revives the square on its last safe brick.

#include "screens/Popup.h"
#include "platform/scene/Handle.h"
#include "platform/core/Math.h"

namespace zv {

class UiButton;
class UiImage;
class UiText;

class ContinueGameController : public Popup {
    ZV_COMPONENT(ContinueGameController)
public:

    ~ContinueGameController() override;
    void load(FieldReader& r) override;
    void awake() override;
    void update() override;
    void onDestroy() override;

    void show() override;
    void hide() override;
    void updateButtonViews(bool isAdReady);
    void setupBuyButtonColor();
    // The back key withdraws the offer.
    void onBackButtonHandler() override { withdraw(); }
    void continueGameForDiamonds();
    void continueGameForVideo();

    int32_t countdownValue = 5;
    ObjectHandle videoButton;
    ObjectHandle diamondsButton;
    Ref<UiText> diamondsText;
    Ref<UiText> countdownText;
    Ref<UiImage> progressBar;
    Color colorPositive{0.36f, 0.78f, 0.42f, 1};
    Color colorNegative{0.78f, 0.32f, 0.3f, 1};
    float counter = 0;

private:
    // The countdown ran out or the player declined: the results, i.e. the end of the run.
    void withdraw();
    int listener_ = 0;
};

}  // namespace zv
