#pragma once
// The customise screen's buy button: hidden (an unlocked or reward-only item), on (the wallet can pay
// the cost shown) or off (greyed, still pressable, so a press can say no with a click and nothing else).

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <cstdint>

namespace zv {

class UiButton;
class UiImage;
class UiText;

class CustomizeCharacterButton : public Component {
    ZV_COMPONENT(CustomizeCharacterButton)
public:
    static constexpr int STATE_HIDDEN = 0;
    static constexpr int STATE_ON = 1;
    static constexpr int STATE_OFF = 2;

    // Fields: costText (the UiText of the price), button (its UiButton), background (the UiImage its
    // state colours), onColor, offColor.
    void load(FieldReader& r) override;

    // Not pressable, out of sight.
    void hide();
    // Pressable and lit, showing cost (a negative cost shows no price).
    void enable(int32_t cost);
    // Pressable but greyed, showing cost: the wallet cannot pay it.
    void disable(int32_t cost);
    // Only the price shown.
    void setCost(int32_t cost);
    int state() const { return state_; }

    Ref<UiText> costText;
    Ref<UiButton> button;
    Ref<UiImage> background;
    Color onColor{0.30f, 0.73f, 0.39f, 1};
    Color offColor{0.42f, 0.45f, 0.52f, 1};

private:
    void setState(int state);

    int state_ = STATE_HIDDEN;
};

}  // namespace zv
