#pragma once
// The run's score (or, in time attack, its timer) in large figures at the top of the screen.

#include "platform/scene/Component.h"

#include <string>

namespace zv {

class ScoreCounterView : public Component {
    ZV_COMPONENT(ScoreCounterView)
public:
    void load(FieldReader& r) override;
    void onGUI() override;

    void show() { shown_ = true; }
    void hide() { shown_ = false; }
    bool isShown() const { return shown_; }
    void setText(std::string text) { text_ = std::move(text); }
    const std::string& text() const { return text_; }

    float size = 150;
    float y = 170;

private:
    bool shown_ = false;
    std::string text_ = "0";
};

}  // namespace zv
