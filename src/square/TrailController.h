#pragma once
// The square's trail: a ribbon behind it and a puff on every jump; during a boost it streams.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zv {

class ParticleSystem;
class TrailRenderer;

class TrailController : public Component {
    ZV_COMPONENT(TrailController)
public:
    void awake() override;
    void onJump();
    void startEmiting();
    void endEmiting();

    Ref<ParticleSystem> particles;
    bool isOriginalLooping = false;
};

}  // namespace zv
