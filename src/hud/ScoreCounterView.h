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
    // Fields: label (the UiText that shows the figures; default: the one on this object), timerSize (the
    // text size of the time-attack timer, which is wider than a score and must leave the diamond counter
    // room; 0: the label's own size).
    void load(FieldReader& r) override;
    void awake() override;
    void lateUpdate() override;

    void show();
    void hide();
    bool isShown() const { return shown_; }
    void setText(std::string text);
    const std::string& text() const { return text_; }

    Ref<UiText> label;
    float timerSize = 0;

private:
    bool shown_ = false;
    float scoreSize_ = 0;  // the label's size as the scene gave it
    std::string text_ = "0";
};

}  // namespace zv
