/*
 * Shows the square's helmet and plays its breaking. destruct sets the destroy flag, frees the
 * halves from the helmet and pushes them apart; from then on update fades them frame by frame and
 * at the end removes both the halves and the helmet's own object. Until destruct is called, update
 * does nothing.
 */
#include "square/HelmetController.h"

#include "audio/AudioManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/core/Time.h"
#include "square/LookPicture.h"

#include <algorithm>

namespace zv {

ZV_REGISTER_COMPONENT(HelmetController)

void HelmetController::load(FieldReader& r) {
    r.readObject("spriteContainer", spriteContainer);
    r.readObject("fragmentsContainer", fragmentsContainer);
    r.readComponent("fragmentLeft", fragmentLeft);
    r.readComponent("fragmentRight", fragmentRight);
    r.readComponent("shieldImage", shieldImage);
    r.readComponent("shieldChunk1Image", shieldChunk1Image);
    r.readComponent("shieldChunk2Image", shieldChunk2Image);
}

void HelmetController::setSprites(const std::string& shield, const std::string& shieldChunk1,
                                  const std::string& shieldChunk2) {
    if (SpriteRenderer* s = shieldImage.get()) LookPicture::show(*s, shield);
    if (SpriteRenderer* s = shieldChunk1Image.get()) LookPicture::show(*s, shieldChunk1);
    if (SpriteRenderer* s = shieldChunk2Image.get()) LookPicture::show(*s, shieldChunk2);
}

void HelmetController::hide() {
    if (GameObject* o = spriteContainer.get()) o->setActive(false);
}

void HelmetController::collideSound() {
    AudioManager::oneShot("collide_helmet_active");
}

void HelmetController::destruct() {
    destroy = true;
    // Without a parent the halves no longer move with the helmet, and fly on their own bodies.
    if (GameObject* f = fragmentsContainer.get()) {
        f->setParent(nullptr);
        f->setActive(true);
    }
    hide();
    // Opposite signs drive the halves apart and spin them in opposite ways; the right one gets the
    // stronger upward push.
    if (Rigidbody2D* l = fragmentLeft.get()) {
        l->addForce({EffectsRandom::range(-100.0f, -50.0f), EffectsRandom::range(50.0f, 100.0f)});
        l->addTorque(100.0f);
    }
    if (Rigidbody2D* r = fragmentRight.get()) {
        r->addForce({EffectsRandom::range(50.0f, 100.0f), EffectsRandom::range(100.0f, 500.0f)});
        r->addTorque(-100.0f);
    }
}

void HelmetController::update() {
    if (!destroy) return;
    // Alpha falls by the frame's seconds: a first frame of 0.25 s leaves it at 0.75.
    fragmentAlpha = std::clamp(fragmentAlpha - Time::deltaTime(), 0.0f, 1.0f);
    for (SpriteRenderer* s : {shieldChunk1Image.get(), shieldChunk2Image.get()})
        if (s) s->setColor(s->color().withAlpha(fragmentAlpha));
    if (fragmentAlpha <= 0) {
        // The halves were detached in destruct, so destroying the helmet's object alone would
        // leave them behind.
        if (GameObject* f = fragmentsContainer.get()) gameObject().scene().destroy(f);
        gameObject().scene().destroy(&gameObject());
    }
}

}  // namespace zv
