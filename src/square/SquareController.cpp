/*
 * Keeps the square's exact place in the world and passes what is seen and heard to a SquareSprite
 * child. Moves, boosts and revivals change this object's transform, and the child built by
 * setSquareTemplate is carried along. Calls for the body go through squareSprite.get() and do
 * nothing while there is no body. isExploded is shared by update and playExplodeSound, so one life
 * is heard to explode once, and reanimate clears it. resetLastPosition has to run before
 * reanimate, which returns to the position it stored.
 */
#include "square/SquareController.h"

#include "audio/AudioManager.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/core/Time.h"
#include "run/RunContext.h"
#include "lava/Lava.h"
#include "looks/CharactersModel.h"
#include "looks/ShieldVisualModel.h"
#include "looks/TrailsModel.h"
#include "square/SquareSprite.h"

namespace zv {

ZV_REGISTER_COMPONENT(SquareController)

void SquareController::load(FieldReader& r) {
    r.readTemplate("squareSpriteTemplate", squareSpriteTemplate);
    r.readTemplate("trailTemplate", trailTemplate);
    r.read("boostSpeed", boostSpeed);
}

void SquareController::start() { startPosition = transform().position(); }

void SquareController::update() {
    SquareSprite* s = squareSprite.get();
    if (isExploded || !s) return;
    // A square that falls out of view is heard to explode.
    if (Camera* cam = Camera::main()) {
        float bottom = cam->transform().position().y - cam->orthographicSize;
        // Tests the body, not this object: fall() hands the body to physics, so it drops while the
        // controller stays where it was. With the camera at y 10 and an orthographicSize of 8, the
        // body counts as lost below y 2.
        if (s->transform().position().y < bottom) {
            isExploded = true;
            AudioManager::oneShot("explode");
        }
    }
}

void SquareController::fixedUpdate() { updateBoost(Time::fixedDeltaTime()); }

void SquareController::moveLeft() {
    transform().translate({-3.0f, 4.0f, 0.0f});
    if (SquareSprite* s = squareSprite.get()) s->jumpLeft();
}

void SquareController::moveRight() {
    transform().translate({3.0f, 4.0f, 0.0f});
    if (SquareSprite* s = squareSprite.get()) s->jumpRight();
}

bool SquareController::canMove() const {
    SquareSprite* s = squareSprite.get();
    return s && s->canMove();
}

void SquareController::setSquareTemplate(int id, bool playBornAnimation) {
    if (id == -2) return;
    CharactersModel* characters = findService<CharactersModel>();
    // Without a catalogue, -1 stays as it is and look is null, which leaves the body as drawn.
    if (id == -1 && characters) id = characters->getRandomItemId();
    const CharacterData* look = characters ? characters->getItemById(id) : nullptr;
    if (SquareSprite* old = squareSprite.get()) gameObject().scene().destroy(&old->gameObject());
    // Cleared at once, so that a missing template or a failed instantiate below leaves no body
    // rather than a reference to the destroyed one.
    squareSprite.reset();
    if (!squareSpriteTemplate) return;
    Vec3 p = transform().position();
    // Parented to this object, so later moves carry the body; it sits 0.1 below the logical
    // position.
    GameObject* o = gameObject().scene().instantiate(*squareSpriteTemplate, Vec3{p.x, p.y - 0.1f, p.z}, &gameObject());
    if (!o) return;
    squareSprite = o->getComponent<SquareSprite>();
    SquareSprite* s = squareSprite.get();
    if (!s) return;
    s->setSprite(look);
    if (const Template* trail = wornTrailTemplate()) s->setTrail(trail);
    if (playBornAnimation) s->playBornAnimation();
    if (auto* lava = findService<Lava>()) lava->follow(o->handle());
}

int SquareController::wornCharacterId() const {
    CharactersModel* characters = findService<CharactersModel>();
    const CharacterData* look = characters ? characters->getCurrentItem() : nullptr;
    return look ? look->id : 0;
}

const Template* SquareController::wornTrailTemplate() const {
    TrailsModel* trails = findService<TrailsModel>();
    const TrailData* look = trails ? trails->getCurrentItem() : nullptr;
    const Template* own = look ? look->getPrefab() : nullptr;
    return own ? own : trailTemplate;
}

void SquareController::setTrailTemplate(const Template* t) {
    trailTemplate = t;
    if (SquareSprite* s = squareSprite.get()) s->setTrail(t);
}

void SquareController::wearShield(const Template* shieldTemplate) {
    ShieldVisualModel* looks = findService<ShieldVisualModel>();
    if (SquareSprite* s = squareSprite.get()) s->wearShield(shieldTemplate, looks ? looks->getCurrentItem() : nullptr);
}

void SquareController::hideShield() {
    if (SquareSprite* s = squareSprite.get())
        if (s->isWearingHelmet()) s->hideShield();
}

bool SquareController::isWearingShield() const {
    SquareSprite* s = squareSprite.get();
    return s && s->isWearingHelmet();
}

void SquareController::resetLastPosition() { lastPosition = transform().position(); }

void SquareController::reanimate() {
    // Moved first, because setSquareTemplate spawns the new body at this object's current
    // position.
    transform().setPosition(lastPosition);
    // The same character comes back, even when the choice is random.
    setSquareTemplate(wornCharacterId(), false);
    if (auto* lava = findService<Lava>()) lava->resetPosition();
    isExploded = false;
}

void SquareController::playShieldShimmer() {
    if (SquareSprite* s = squareSprite.get()) s->playShieldShimmer();
}

void SquareController::startBoost(int lines, float xPos) {
    // Height is counted from the start position, not from where the square is now: with a start at
    // y 0, lines = 5 gives y 20. z is kept.
    boostTarget = Vec3{xPos, startPosition.y + 4.0f * static_cast<float>(lines), transform().position().z};
    if (SquareSprite* s = squareSprite.get()) s->startBoost();
}

void SquareController::updateBoost(float deltaTime) {
    if (!boostTarget) return;
    RunContext* game = findService<RunContext>();
    float step = boostSpeed * deltaTime;
    // Distance flown, its sideways part included, is turned into lines of 4 units. At speed 30 and
    // steps of 0.02 s it grows by 0.6 a call; from 0, the seventh call reaches 4.2, counts a line
    // and carries 0.2 over.
    boostLineProgress += step;
    Vec3 pos = transform().position();
    Vec3 delta = *boostTarget - pos;
    float dist = delta.length();
    // Landing on the target itself avoids an overshoot and lets the equality test below succeed.
    // It also takes care of dist 0, which the division could not.
    if (dist <= step) transform().setPosition(*boostTarget);
    else transform().setPosition(pos + delta * (step / dist));
    if (boostLineProgress >= 3.9f) {
        boostLineProgress -= 4.0f;
        if (game) game->nextLine();
    }
    // boostTarget is checked again because nextLine runs code outside this class, and an endBoost
    // from there would have emptied it.
    if (boostTarget && transform().position() == *boostTarget) {
        if (game) game->endBoost();
        else endBoost();
    }
}

void SquareController::endBoost() {
    boostTarget.reset();
    if (SquareSprite* s = squareSprite.get()) s->endBoost();
}

void SquareController::startMagnet() {
    if (SquareSprite* s = squareSprite.get()) s->startMagnet();
}
void SquareController::endMagnet() {
    if (SquareSprite* s = squareSprite.get()) s->endMagnet();
}
void SquareController::endCloud() {
    if (SquareSprite* s = squareSprite.get()) s->endCloud();
}
void SquareController::fall() {
    if (SquareSprite* s = squareSprite.get()) s->fall();
}

void SquareController::explode(const Template* particles) {
    if (SquareSprite* sprite = squareSprite.get()) {
        // The particles appear where the body is, which after a fall differs from this object's
        // position. vanish hides the body without destroying it, so the sound call below still
        // finds it.
        Vec3 at = sprite->transform().position();
        if (particles) gameObject().scene().instantiate(*particles, at);
        sprite->vanish();
    }
    playExplodeSound();
}

void SquareController::playExplodeSound() {
    if (isExploded) return;
    isExploded = true;
    if (SquareSprite* s = squareSprite.get()) s->playExplodeSound();
}
void SquareController::playZoomOutSound() {
    if (SquareSprite* s = squareSprite.get()) s->playZoomOutSound();
}
void SquareController::playScoreSound() {
    if (SquareSprite* s = squareSprite.get()) s->playScoreSound();
}
void SquareController::playBombSound() {
    if (SquareSprite* s = squareSprite.get()) s->playBombSound();
}
void SquareController::playMainCheckpointSound() {
    if (SquareSprite* s = squareSprite.get()) s->playMainCheckpointSound();
}
void SquareController::playPickupSound() {
    if (SquareSprite* s = squareSprite.get()) s->playPickupSound();
}

}  // namespace zv
