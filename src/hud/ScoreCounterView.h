#pragma once
// The run's score (or, in time attack, its timer) in large figures at the top of the screen: a UiText
// on the HUD canvas, in the palette's detail colour. Hidden on the title.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <string>

namespace zv {

class UiText;

class ScoreCounterView : public Component {
    ZV_COMPONENT(ScoreCounterView)
public:
    // Fields: label (the UiText that shows the figures; default: the one on this object).
    void load(FieldReader& r) override;
    void awake() override;
    void lateUpdate() override;

    void show();
    void hide();
    bool isShown() const { return shown_; }
    void setText(std::string text);
    const std::string& text() const { return text_; }

    Ref<UiText> label;

private:
    bool shown_ = false;
    std::string text_ = "0";
};

}  // namespace zv
