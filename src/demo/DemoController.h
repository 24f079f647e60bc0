#pragma once
// The platform's show-case scene: blocks built from a template by a timed sequence, a tilting camera, a
// shared material changing colour, a world-space text, and a reload when the sequence ends.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace zv {

class Material;
class Template;
class TextRenderer;

class DemoController : public Component {
    ZV_COMPONENT(DemoController)
public:
    void load(FieldReader& r) override;
    void start() override;
    void update() override;
    void onGUI() override;

    int spawned() const { return spawned_; }

private:
    Task buildSequence();

    const Template* blockTemplate_ = nullptr;
    ObjectHandle camera_;
    Ref<TextRenderer> caption_;
    std::string materialName_ = "foreground";
    std::vector<Color> colors_;
    float colorPeriod_ = 2.0f;
    float tiltDegrees_ = 6.0f;
    float tiltPeriod_ = 4.0f;
    float spawnInterval_ = 0.25f;
    int blocks_ = 12;
    float reloadAfter_ = 3.0f;

    Material* material_ = nullptr;
    float clock_ = 0.0f;
    int spawned_ = 0;
};

}  // namespace zv
