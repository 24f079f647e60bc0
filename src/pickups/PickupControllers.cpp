/*
 * Drives the pickups and texts that act on their own. The magnet and diamond-rush triggers check
 * the contact, latch taken_, count the pickup and remove it through collectPickup, which switches
 * off the colliders and destroys the object. The diamond has no trigger here: it refreshes a
 * target above the square and moves towards it frame by frame. Floating texts rise and fade by age
 * until they destroy themselves.
 */
#include "pickups/PickupControllers.h"

#include "audio/AudioManager.h"
#include "scoring/GameStats.h"
#include "hud/Hand.h"
#include "pickups/TimedEffects.h"
#include "platform/animation/Animation.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/physics/Contact.h"
#include "platform/graphics/Drawable.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/core/Time.h"
#include "run/GameController.h"
#include "square/SquareController.h"
#include "square/SquareSprite.h"

namespace zv {

ZV_REGISTER_COMPONENT(DiamondPickupController)
ZV_REGISTER_COMPONENT(MagnetController)
ZV_REGISTER_COMPONENT(DiamondRushController)
ZV_REGISTER_COMPONENT(FloatingText)

void collectPickup(GameObject& pickup) {
    // Off first, because the object may live on for the 0.4 seconds of its animation and must not
    // be touched again.
    Collider2D::setAllEnabled(pickup, false);
    Animation* a = pickup.getComponentInChildren<Animation>();
    if (a && a->hasClip("collect")) {
        a->play("collect");
        pickup.scene().destroy(&pickup, 0.4f);
    } else {
        pickup.scene().destroy(&pickup);
    }
}

void DiamondPickupController::load(FieldReader& r) {
    r.read("velocity", velocity);
    r.read("acceleration", acceleration);
}

void DiamondPickupController::update() {
    MagnetModel* magnet = findService<MagnetModel>();
    GameController* game = findService<GameController>();
    Camera* cam = Camera::main();
    // A target once set keeps this true, so the diamond goes on following the square after the
    // magnet's timer ends.
    if (((magnet && magnet->timer > 0) || attractorVector) && cam && game) {
        // Five units below the top of the view, as orthographicSize is half its height: a camera
        // at y 10 with size 8 gives 13.
        float line = cam->transform().position().y + cam->orthographicSize - 5.0f;
        if (transform().position().y < line)
            if (SquareController* sq = game->square.get())
                if (auto* sprite = sq->sprite()) attractorVector = sprite->transform().position() + Vec3{0, 1.9f, 0};
    }
    if (!attractorVector) return;
    GameObject* pickup = gameObject().parent() ? gameObject().parent() : &gameObject();
    Vec3 p = pickup->transform().position();
    // The target takes the pickup's own z, so the pull stays in the plane.
    Vec3 to{attractorVector->x, attractorVector->y, p.z};
    Vec3 d = to - p;
    float dist = d.length();
    float step = velocity * Time::deltaTime();
    // Lands exactly instead of overshooting, which also avoids dividing by a zero distance: at 8
    // units per second a 0.05-second frame covers 0.4, so a diamond 0.3 away arrives.
    pickup->transform().setPosition(dist <= step ? to : p + d * (step / dist));
    velocity += acceleration * Time::deltaTime();
}

void MagnetController::onTriggerEnter(const Contact& c) {
    GameController* game = findService<GameController>();
    if (taken_ || !c.other || !c.other->compareTag("Player") || !game || game->isGameOver()) return;
    taken_ = true;
    if (SquareController* sq = game->square.get()) sq->playPickupSound();
    if (auto* gameStats = findService<GameStats>()) gameStats->runPickupMagnet += 1;
    if (auto* hand = findService<Hand>()) hand->takeItem(Hand::Items::Magnet);
    AudioManager::oneShot("magnet_pickup");
    collectPickup(gameObject().parent() ? *gameObject().parent() : gameObject());
}

void DiamondRushController::onTriggerEnter(const Contact& c) {
    GameController* game = findService<GameController>();
    if (taken_ || !c.other || !c.other->compareTag("Player") || !game || game->isGameOver()) return;
    taken_ = true;
    if (auto* gameStats = findService<GameStats>()) gameStats->runPickupDiamondRush += 1;
    collectPickup(gameObject().parent() ? *gameObject().parent() : gameObject());
    game->diamondRushPickedUp();
}

void FloatingText::load(FieldReader& r) {
    r.read("rise", rise);
    r.read("lifetime", lifetime);
}

void FloatingText::update() {
    age_ += Time::deltaTime();
    transform().translate({0, rise * Time::deltaTime(), 0});
    // Alpha falls in a straight line: age 0.6 of a 0.8 lifetime leaves 0.25.
    float a = std::max(0.0f, 1.0f - age_ / std::max(0.01f, lifetime));
    if (!drawablesFound_) {
        std::vector<Drawable*> found;
        gameObject().getComponentsInChildren(found);
        drawables_.assign(found.begin(), found.end());
        drawablesFound_ = true;
    }
    for (Ref<Drawable>& r : drawables_)
        if (Drawable* d = r.get()) d->setColor(d->color().withAlpha(a));
    if (age_ >= lifetime) gameObject().scene().destroy(&gameObject());
}

}  // namespace zv
