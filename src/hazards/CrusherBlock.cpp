/*
 * Runs a cycle of sleeping, closing, shut and drawing back, with one state and one timer shared by
 * two clocks. update() times the sleeping and shut phases, while fixedUpdate() moves the halves
 * and ends a phase as soon as either half reaches its stop. setBorders() has to supply those stops
 * before the halves move. safeOpen() cuts a slam short by jumping to the way back, and explode()
 * enters a state that neither clock leaves.
 */
#include "hazards/CrusherBlock.h"

#include "audio/AudioManager.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/physics/Contact.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Log.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/core/Time.h"
#include "camera/CameraController.h"
#include "effects/EffectsController.h"
#include "run/RunContext.h"

#include <vector>

namespace zv {

ZV_REGISTER_COMPONENT(CrusherBlock)

namespace {
// A speed that is not positive would leave the halves stuck part-way (a line shut for good).
void readSpeed(FieldReader& r, const char* key, float& out) {
    // Starts from the present value, so a rejected one is reported and the default stays in force.
    float v = out;
    r.read(key, v);
    if (v > 0) out = v;
    else r.error(key, "a speed above 0");
}
}  // namespace

void CrusherBlock::load(FieldReader& r) {
    r.readObject("leftBlock", leftBlock);
    r.readObject("rightBlock", rightBlock);
    r.readComponent("particles", particles);
    r.read("sleepTime", sleepTime);
    r.read("deepSleepTime", deepSleepTime);
    r.read("crushedTime", crushedTime);
    readSpeed(r, "crushSpeed", crushSpeed);
    readSpeed(r, "backSpeed", backSpeed);
    r.read("shakeStrength", shakeStrength);
    r.readComponent("destroyedSpikesLeftParticleSystem", destroyedSpikesLeftParticleSystem);
    r.readComponent("destroyedSpikesRightParticleSystem", destroyedSpikesRightParticleSystem);
    r.readObject("destroyedLeft", destroyedLeft);
    r.readObject("destroyedRight", destroyedRight);
    r.readObject("aliveLeft", aliveLeft);
    r.readObject("aliveRight", aliveRight);
}

void CrusherBlock::start() {
    RunContext* run = findService<RunContext>();
    // Climbs the parents until the run's object is met or the root is passed; without a run the
    // flag stays false.
    for (GameObject* p = gameObject().parent(); p && run && !inRun; p = p->parent()) inRun = p == &run->runObject();
    if (Camera* c = Camera::main()) cam = c->gameObject().getComponent<CameraController>();
    state = STATE_SLEEP;
    timer = 0;
}

void CrusherBlock::setBorders(float leftX, float rightX) {
    // The halves are children of the crusher: world x to the crusher's own x.
    float originX = transform().position().x;
    // With walls at -20 and 20 and the crusher at 0, the halves hide at -19 and 19 and stop at
    // -12.05 and 12.05, which leaves a gap of 0.1 between their inner edges. They have a way to
    // travel only when the walls are more than 26.1 apart.
    leftHideX = leftX + 1 - originX;
    rightHideX = rightX - 1 - originX;
    float half = (rightHideX - leftHideX) * 0.5f;
    // Each half's centre stops 12.05 short of the passage's middle: the blocks are 24 wide.
    leftCenterX = leftHideX + half - 12.05f;
    rightCenterX = rightHideX - half + 12.05f;
    // Must be read before openHalves(), which writes blockY to both halves; the right half takes
    // the left one's height.
    if (GameObject* l = leftBlock.get()) blockY = l->transform().localPosition().y;
    openHalves();
    if (ParticleSystem* p = particles.get()) {
        Vec3 at = p->transform().localPosition();
        at.x = leftCenterX + (rightCenterX - leftCenterX) * 0.5f;
        p->transform().setLocalPosition(at);
    }
}

void CrusherBlock::placeHalves(float leftX, float rightX) {
    if (GameObject* l = leftBlock.get()) {
        float z = l->transform().localPosition().z;
        l->transform().setLocalPosition({leftX, blockY, z});
    }
    if (GameObject* r = rightBlock.get()) {
        float z = r->transform().localPosition().z;
        r->transform().setLocalPosition({rightX, blockY, z});
    }
}

// Each offset is taken from the hidden position, not from the last shaken one, so the jitter never
// drifts further than shakeStrength on either axis.
void CrusherBlock::shake() {
    auto r = [this] { return Random::range(-shakeStrength, shakeStrength); };
    float lx = leftHideX + r(), ly = blockY + r();
    float rx = rightHideX + r(), ry = blockY + r();
    if (GameObject* l = leftBlock.get()) {
        float z = l->transform().localPosition().z;
        l->transform().setLocalPosition({lx, ly, z});
    }
    if (GameObject* o = rightBlock.get()) {
        float z = o->transform().localPosition().z;
        o->transform().setLocalPosition({rx, ry, z});
    }
}

void CrusherBlock::setState(int32_t newState) {
    state = newState;
    timer = 0;
}

void CrusherBlock::update() {
    if (state == STATE_DESTROYED) return;
    float dt = Time::deltaTime();
    // Counted ahead of the phases, so the colliders come back on time whichever phase the crusher
    // has reached by then.
    if (collidersOffTimer > 0) {
        collidersOffTimer -= dt;
        if (collidersOffTimer <= 0) {
            collidersOffTimer = 0;
            enableColliders();
        }
    }
    if (state == STATE_SLEEP) {
        timer += dt;
        // With the defaults the halves rest for 2 s, shake from 2 s to 3 s, then close.
        // openHalves() first clears the last shake offset, so that the slam starts from the exact
        // hidden position and height.
        if (timer >= sleepTime) {
            openHalves();
            setState(STATE_CRUSHING);
        } else if (timer >= deepSleepTime) {
            shake();
        }
    } else if (state == STATE_CRUSHED) {
        timer += dt;
        if (timer >= crushedTime) setState(STATE_BACK);
    }
}

void CrusherBlock::fixedUpdate() {
    GameObject* l = leftBlock.get();
    GameObject* r = rightBlock.get();
    if (!l || !r) return;
    float dt = Time::deltaTime();
    if (state == STATE_CRUSHING) {
        l->transform().translate({crushSpeed * dt, 0, 0});
        r->transform().translate({-crushSpeed * dt, 0, 0});
        // One half arriving ends the slam for both. A step of 0.02 s at speed 25 covers 0.5, so a
        // half can overshoot by nearly that much; closeHalves() then puts both exactly on their
        // stops.
        if (l->transform().localPosition().x >= leftCenterX || r->transform().localPosition().x <= rightCenterX) {
            setState(STATE_CRUSHED);
            closeHalves();
            if (ParticleSystem* p = particles.get()) p->play();
            RunContext* g = inRun ? findService<RunContext>() : nullptr;
            // Outside a run there is nobody to ask, so the crusher counts as muted.
            bool muted = g ? g->isInGameSoundMuted() : true;
            // A crusher nobody has seen slams in silence and leaves the camera alone.
            if (isVisible && !muted) {
                AudioManager::oneShot("crushing_block");
                if (CameraController* c = cam.get()) c->shake();
            }
        }
    } else if (state == STATE_BACK) {
        l->transform().translate({-backSpeed * dt, 0, 0});
        r->transform().translate({backSpeed * dt, 0, 0});
        // The same rule on the way out: the first half home ends the phase, and openHalves()
        // removes the overshoot before the next sleep.
        if (l->transform().localPosition().x <= leftHideX || r->transform().localPosition().x >= rightHideX) {
            setState(STATE_SLEEP);
            openHalves();
        }
    }
}

void CrusherBlock::setCollidersEnabled(bool enabled) {
    Collider2D::setAllEnabled(gameObject(), enabled);
}

void CrusherBlock::safeOpen() {
    // A sleeping or withdrawing crusher ignores the call, so a second hit on the way back does not
    // extend the time without colliders.
    if (state != STATE_CRUSHING && state != STATE_CRUSHED) return;
    setState(STATE_BACK);
    disableColliders();
    // From 12.05 back to 19 takes about 0.87 s at speed 8, so at the default speed the colliders
    // return shortly after the halves are home. A wider passage or a lower backSpeed would bring
    // them back while the halves still move.
    collidersOffTimer = 1.0f;
}

void CrusherBlock::onSpecialMissionColliderTrigger(const Contact& collider) {
    RunContext* g = findService<RunContext>();
    // A crusher held by the pause counts nothing; its zone's contacts reach it after the resume.
    if (!g || gameObject().isHeld() || !g->isGameStarted() || triggered || state != STATE_CRUSHING) return;
    // Set before the event goes out, so nothing that answers it can make this crusher count twice.
    triggered = true;
    // The collider entered may sit on a child; its body's object, where there is one, gives the
    // sparkle its place.
    GameObject* body = collider.otherRigidbody ? &collider.otherRigidbody->gameObject() : collider.other;
    EffectsController* effects = findService<EffectsController>();
    if (effects && body) effects->nearMissSparkle(body->transform().position());
    g->events().nearMiss.emit(gameObject().tag());
}

void CrusherBlock::explode() {
    // Keeps a second blast from scheduling another removal.
    if (state == STATE_DESTROYED) return;
    setState(STATE_DESTROYED);
    // A wreck never kills: its colliders go now, not when the object does.
    collidersOffTimer = 0;
    disableColliders();
    if (RunContext* g = findService<RunContext>()) {
        // The colour is set before the burst objects are switched on, so that particles emitted
        // from then on carry it.
        Color c = g->getCurrentPalette().foreground;
        if (ParticleSystem* p = destroyedSpikesLeftParticleSystem.get()) p->setStartColor(c);
        if (ParticleSystem* p = destroyedSpikesRightParticleSystem.get()) p->setStartColor(c);
    }
    if (GameObject* o = destroyedLeft.get()) o->setActive(true);
    if (GameObject* o = destroyedRight.get()) o->setActive(true);
    if (GameObject* o = aliveLeft.get()) o->setActive(false);
    if (GameObject* o = aliveRight.get()) o->setActive(false);
    gameObject().scene().destroy(&gameObject(), 1.5f);
}

}  // namespace zv
