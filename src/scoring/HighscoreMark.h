#pragma once
// The best-score line across the track, with its label: bright once the run's score has reached it.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <string>

namespace zv {

class SpriteRenderer;
class TextRenderer;

class HighscoreMark : public Component {
    ZV_COMPONENT(HighscoreMark)
public:
    void load(FieldReader& r) override;
    void awake() override;
    void update() override;

    // Writes the label (a friend's name on a friend's line).
    void setTest(const std::string& newText);

    ObjectHandle textGameObject;
    ObjectHandle lineGameObject;
    Ref<TextRenderer> textMesh;
    Ref<TextRenderer> text;
    Ref<SpriteRenderer> line;
};

}  // namespace zv
