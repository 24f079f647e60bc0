#pragma once
// A line number drawn beside the track every ten lines: faint until the score reaches it.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zv {

class TextRenderer;

class ScoreMark : public Component {
    ZV_COMPONENT(ScoreMark)
public:
    void awake() override;
    void update() override;

    Ref<TextRenderer> text;

private:
    int value_ = -1;
};

}  // namespace zv
