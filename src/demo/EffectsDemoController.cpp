/*
 * Exercises sound, tweens, particles, physics and pooling together from a single update. The start
 * method makes the sound clip and the box pool that update then draws on; objects or components
 * that are not set are skipped, so a scene may leave some out. Boxes leave the pool on a timer and
 * go back by being deactivated.
 */
#include "demo/EffectsDemoController.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/render/Gui.h"
#include "platform/scene/ObjectPool.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/core/Time.h"
#include "platform/scene/Tween.h"

#include <cmath>

namespace zv {

ZV_REGISTER_COMPONENT(EffectsDemoController)

void EffectsDemoController::load(FieldReader& r) {
    r.readTemplate("box", boxTemplate_);
    r.readObject("orbiter", orbiter_);
    r.readObject("pulse", pulse_);
    r.readComponent("sparks", sparks_);
    r.readComponent("speaker", speaker_);
}

void EffectsDemoController::start() {
    // A short blip made here, so the demo needs no sound file.
    {
        // 2205 samples at 22050 Hz last 0.1 s. The envelope falls in a straight line from 1
        // towards 0, so the 880 Hz tone fades out instead of ending in a click, and a peak of 6000
        // stays well inside the int16_t range.
        std::vector<int16_t> samples(2205);
        for (size_t i = 0; i < samples.size(); i++) {
            float env = 1.0f - static_cast<float>(i) / static_cast<float>(samples.size());
            samples[i] = static_cast<int16_t>(6000.0f * env * std::sin(2.0f * 3.14159f * 880.0f * i / 22050.0f));
        }
        AudioClipLibrary::add(AudioClip::fromSamples("demo_blip", 22050, 1, std::move(samples)));
    }
    // The speaker takes the clip by name, so the clip is added to the library first.
    if (AudioSource* s = speaker_.get()) s->setClip("demo_blip");
    if (boxTemplate_) pool_ = ObjectPool::create("demo_boxes", *boxTemplate_, 8, &gameObject());
}

void EffectsDemoController::update() {
    float dt = Time::deltaTime();
    clock_ += dt;
    frames_++;
    // Circles the point (0, 4) at radius 6 and 2 radians a second, about 3.1 s a lap.
    if (GameObject* o = orbiter_.get())
        o->transform().setPosition(Vec2{6.0f * std::cos(clock_ * 2.0f), 4.0f + 6.0f * std::sin(clock_ * 2.0f)});
    if (AudioSource* s = speaker_.get()) s->playOneShot(s->clip(), 0.3f);
    if (GameObject* p = pulse_.get()) {
        // The target flips between 1.3 and 0.8 from frame to frame, so a new tween starts long
        // before the previous 0.25 s have passed.
        float target = (frames_ % 2 == 0) ? 1.3f : 0.8f;
        Tween::scale(p->handle(), Vec2{target, target}, 0.25f, Ease::outBack);
    }
    if (ParticleSystem* sp = sparks_.get()) {
        // The colour is set before emit so that the new burst is born with it.
        if (frames_ % 20 == 0) {
            sp->setStartColor(Color{Random::range(0.6f, 1.0f), Random::range(0.4f, 1.0f), Random::range(0.2f, 1.0f)});
            sp->emit(12);
        }
    }
    // The timer starts at 0, so the first update already spawns. It is set back to 0.15 rather
    // than added to, which means a long frame yields one box and not a burst.
    spawnTimer_ -= dt;
    if (ObjectPool* pool = pool_.get(); pool && spawnTimer_ <= 0) {
        spawnTimer_ = 0.15f;
        if (GameObject* box = pool->spawn(Vec3{Random::range(-7.0f, 7.0f), 18.0f, 0})) {
            if (auto* body = box->getComponent<Rigidbody2D>()) {
                body->setVelocity({Random::range(-2.0f, 2.0f), 0});
                body->setAngularVelocity(Random::range(-180.0f, 180.0f));
            }
            // Back to the pool after a while: deactivating returns it.
            ObjectHandle h = box->handle();
            // The box lives 2.5 s, so about 17 are out at once at this spawn rate. The lambda
            // holds a handle, not a pointer, because the box may be gone by the time it runs.
            invoke(2.5f, [h] {
                if (GameObject* b = h.get()) b->setActive(false);
            });
        }
    }
}

void EffectsDemoController::onGUI() {
    Gui::text("effects demo", {Gui::CANVAS_WIDTH / 2, 120}, 70, Color::white(), Gui::Align::Center, true);
    Gui::text("objects " + std::to_string(gameObject().scene().objectCount()), {Gui::CANVAS_WIDTH / 2, 210}, 44,
              Color{1, 1, 1, 0.8f}, Gui::Align::Center, true);
}

}  // namespace zv
