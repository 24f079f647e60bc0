#pragma once
// A pair of heavy blocks across one line, hidden against the passage's walls. On a timer it shakes (the
// warning), slams both halves together in the middle, stays shut, draws back and sleeps again, for as long
// as it exists. Its halves' colliders (tag "crusher") kill in every state; the square decides.
//
// The sleeping and shut timers and the shaking run on frames and stop while the run is paused; the halves
// close and open on physics steps, which the pause does not stop.

#include "hazards/Explodable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <cstdint>

namespace zv {

class CameraController;
class ParticleSystem;
struct Contact;

class CrusherBlock : public Component, public Explodable {
    ZV_COMPONENT(CrusherBlock)
public:
    static constexpr int32_t STATE_SLEEP = 0;
    static constexpr int32_t STATE_CRUSHING = 1;
    static constexpr int32_t STATE_CRUSHED = 2;
    static constexpr int32_t STATE_BACK = 3;
    static constexpr int32_t STATE_DESTROYED = 4;

    void load(FieldReader& r) override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

    // Fits the halves to the passage between the walls at world x leftX and rightX; the generator calls
    // it once, right after creating the crusher.
    void setBorders(float leftX, float rightX);
    // Blows the crusher up: its colliders go off at once and the object is removed 1.5 s later.
    void explode() override;
    // A helmet hit: a closing or shut crusher draws back with its colliders off for 1 s of run time.
    void safeOpen();
    // A body entered the near-miss zone; counts once per crusher, only while the halves close.
    void onSpecialMissionColliderTrigger(const Contact& collider);
    void setVisible(bool visible) { isVisible = visible; }
    // Enters newState with its timer at 0.
    void setState(int32_t newState);
    void disableColliders() { setCollidersEnabled(false); }
    void enableColliders() { setCollidersEnabled(true); }
    // Every collider among the crusher's descendants, both halves and the near-miss zone included.
    void setCollidersEnabled(bool enabled);

    ObjectHandle leftBlock, rightBlock;
    Ref<ParticleSystem> particles;
    float sleepTime = 3.0f;
    float deepSleepTime = 2.0f;
    float crushedTime = 0.5f;
    float crushSpeed = 25.0f;
    float backSpeed = 8.0f;
    float shakeStrength = 0.2f;
    // Spawned under the run's object (not on its own, as in a test): the run's sound rules apply.
    bool inRun = false;
    Ref<CameraController> cam;
    int32_t state = STATE_SLEEP;
    float timer = 0;
    bool isVisible = false;
    float leftHideX = -1, rightHideX = 1;
    float leftCenterX = 0, rightCenterX = 0;
    float blockY = 0;
    Ref<ParticleSystem> destroyedSpikesLeftParticleSystem, destroyedSpikesRightParticleSystem;
    ObjectHandle destroyedLeft, destroyedRight;
    ObjectHandle aliveLeft, aliveRight;
    bool triggered = false;
    // Run time left before a safe opening switches the colliders back on; 0 when none is pending.
    float collidersOffTimer = 0;

private:
    void placeHalves(float leftX, float rightX);
    void openHalves() { placeHalves(leftHideX, rightHideX); }
    void closeHalves() { placeHalves(leftCenterX, rightCenterX); }
    void shake();
};

}  // namespace zv
