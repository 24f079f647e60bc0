#pragma once
// The second show-case scene: every frame plays a sound and tweens something; bursts of particles, a
// trail on a circling light, pooled boxes falling under physics onto a floor and returning to their pool.
// It doubles as the soak of those facilities: the number of live objects must stay flat.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zv {

class AudioSource;
class ObjectPool;
class ParticleSystem;
class Template;

class EffectsDemoController : public Component {
    ZV_COMPONENT(EffectsDemoController)
public:
    void load(FieldReader& r) override;
    void start() override;
    void update() override;
    void onGUI() override;

private:
    const Template* boxTemplate_ = nullptr;
    ObjectHandle orbiter_;
    ObjectHandle pulse_;
    Ref<ParticleSystem> sparks_;
    Ref<AudioSource> speaker_;
    Ref<ObjectPool> pool_;
    float clock_ = 0;
    float spawnTimer_ = 0;
    int frames_ = 0;
};

}  // namespace zv
