#pragma once
// The boost offer at the start of a Normal run: a tap flies the square up to the line the Boost skill
// gives, paid with a free boost or, when none is left, with diamonds. Withdrawn at availableLine.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <cstdint>

namespace zv {

class UiText;

class BoostButton : public Component {
    ZV_COMPONENT(BoostButton)
public:
    static constexpr const char* ANIM_TRIGGER_HIDE = "hide";

    void load(FieldReader& r) override;
    void awake() override;
    void update() override;

    bool canShow() const;
    void show();
    void run() {
        if (canShow()) show();
    }
    void showCaption();
    void showFreeCaption();
    void showDiamondsCaption();
    void hide();
    void onHideEnd();
    void onClick();
    void onClickForFree();
    void onClickForDiamonds();
    bool isShown() const { return shown_; }

    ObjectHandle freeCaption;
    Ref<UiText> freeCaptionText;
    ObjectHandle diamondsCaption;
    Ref<UiText> diamondsCaptionText;
    int32_t availableLine = 10;
    bool inputReceiver = false;

private:
    bool shown_ = false;
};

}  // namespace zv
