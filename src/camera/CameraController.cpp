/*
 * Moves the camera in fixedUpdate (follow, tilt, shake) and changes its size in update. setSize
 * only sets the goal and the horizontal bounds; update eases the real size there, and after a zoom
 * has arrived it spends the rest of the zoom's time returning to normal. The zoom's start is read
 * from the run clock.
 */
#include "camera/CameraController.h"

#include "platform/graphics/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/Screen.h"
#include "platform/core/Time.h"
#include "skills/SkillsModel.h"
#include "run/RunContext.h"
#include "accessibility/AccessibilityOptions.h"

#include <cmath>

namespace zv {

ZV_REGISTER_COMPONENT(CameraController)

void CameraController::load(FieldReader& r) {
    r.readObject("target", target);
    r.readObject("backgroundCamera", backgroundCamera);
    r.read("dampTime", dampTime);
    r.read("worldSize", worldSize);
    r.read("cameraSize", cameraSize);
    r.read("zoomCameraSize", zoomCameraSize);
    r.read("zoomTime", zoomTime);
    r.read("shakeDuration", shakeDuration);
    r.read("shakeStrength", shakeStrength);
    r.read("lookAhead", lookAhead);
    r.read("zoomDuration", zoomDurationSeconds);
    r.readComponent("skillsModel", skillsModel);
}

float CameraController::zoomDuration() const {
    SkillsModel* skills = skillsModel.get();
    return skills ? skills->getZoomDuration() : zoomDurationSeconds;
}

// A rotation about z by an angle a has sin(a / 2) as its quaternion z, so 0.5 gives 2 * 30 = 60
// degrees. The clamp keeps asin from returning NaN for a value just past 1.
float CameraController::tiltDegrees(float z) { return 2.0f * std::asin(std::clamp(z, -1.0f, 1.0f)) * RAD2DEG; }

// Without a run in the scene, plain game time stands in.
double CameraController::runClock() const {
    RunContext* run = findService<RunContext>();
    return run ? run->getRunTimer() : Time::time();
}

void CameraController::start() {
    cam = gameObject().getComponent<Camera>();
    // Set directly, so the first frame doesn't ease in from another size.
    if (cam) cam->orthographicSize = cameraSize;
    setSize(cameraSize);
    zoomFinished = false;
}

void CameraController::applyBounds(float size) {
    // Half the view's width is its size times the aspect. On a 1080 by 1920 screen with worldSize
    // 10.5, size 12 gives 10.5 - 6.75 = 3.75, and size 17 leaves 0.9375.
    maxX = worldSize - size * static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    // A view wider than the world: centre the camera rather than let the bounds cross.
    if (maxX < 0) maxX = 0;
    minX = -maxX;
}

void CameraController::setSize(float size) {
    targetSize = size;
    // The bounds take the new size at once, while the visible size is still easing towards it.
    applyBounds(size);
    zoomStartedAt = runClock();
    zoomFinished = false;
    zoomVelocity = 0;
}

void CameraController::setZoomEnabled(bool enabled) {
    setSize(enabled ? zoomCameraSize : cameraSize);
    zoomEnabled = enabled;
}

void CameraController::setBackground(Color c) {
    if (GameObject* bg = backgroundCamera.get())
        if (auto* camera = bg->getComponent<Camera>()) camera->backgroundColor = c;
}

void CameraController::fixedUpdate() {
    Transform& t = transform();
    // Reduced motion: the view neither tilts nor shakes; it still follows and zooms.
    const bool still = AccessibilityOptions::current().reducedMotion();
    // Last step's shake offset is taken back first, so that offsets don't add up and the follow
    // below starts from the unshaken position.
    if (shakeBasePosition) {
        t.setPosition(*shakeBasePosition);
        shakeBasePosition.reset();
    }
    if (GameObject* tg = target.get()) {
        Vec3 tp = tg->transform().position();
        float x = clamp ? std::clamp(tp.x, minX, maxX) : tp.x;
        // An orthographic view centres what it looks at: the destination is that point at our depth.
        Vec3 pos = t.position();
        Vec3 dest{x, tp.y + lookAhead, pos.z};
        float step = Time::fixedDeltaTime();
        Vec3 next{smoothDamp(pos.x, dest.x, velocity.x, dampTime, step),
                  smoothDamp(pos.y, dest.y, velocity.y, dampTime, step), pos.z};
        t.setPosition(next);
        if (still) t.setRotation(0);
        else rotate();
    }
    if (shakeTimer > 0 && still) {
        // The shake's time still runs out (a boost's ends with it), without moving the view.
        shakeTimer -= Time::fixedDeltaTime();
    } else if (shakeTimer > 0) {
        shakeBasePosition = t.position();
        // At boostOn's 1.0e9 a fixed step is too small to change a float, so that shake lasts
        // until boostOff or another call sets the timer.
        shakeTimer -= Time::fixedDeltaTime();
        t.setPosition(t.position() + Vec3{EffectsRandom::range(-shakeStrength, shakeStrength),
                                          EffectsRandom::range(-shakeStrength, shakeStrength), 0});
    }
}

void CameraController::rotate() {
    Transform& t = transform();
    float minDeg = tiltDegrees(minRotation), maxDeg = tiltDegrees(maxRotation);
    float z = t.rotation();
    if (minRotation != maxRotation) {
        // The direction is set, not flipped, so a step that overshoots a limit still turns back.
        // Between the limits it stays as it was.
        if (z >= maxDeg) rotationDirection = -1;
        else if (z <= minDeg) rotationDirection = 1;
        t.setRotation(z + rotationSpeed * static_cast<float>(rotationDirection) * Time::fixedDeltaTime());
    } else if (z != minDeg) {
        // Equal limits hold a fixed tilt.
        t.setRotation(minDeg);
    }
}

void CameraController::update() {
    if (!cam) return;
    float size = cam->orthographicSize;
    // Easing towards targetSize, in or out; the other branch is the slow return at the end of a
    // zoom.
    if (!(zoomEnabled && zoomFinished)) {
        if (size == targetSize) return;
        size = smoothDamp(size, targetSize, zoomVelocity, zoomTime, Time::deltaTime());
        // The damped size only creeps up on its goal, so close enough counts as arrived.
        if (zoomEnabled && std::abs(size - targetSize) < 0.01f) {
            zoomFinished = true;
            // A 10 second zoom that took 3 seconds to open leaves 7 for the return.
            zoomRemainedDuration = zoomDuration() - static_cast<float>(runClock() - zoomStartedAt);
            zoomZoomTimer = 0;
        }
        cam->orthographicSize = size;
    } else {
        zoomZoomTimer += Time::deltaTime();
        // Nothing left of the zoom: back to normal at once.
        float t = zoomRemainedDuration > 0 ? std::clamp(zoomZoomTimer / zoomRemainedDuration, 0.0f, 1.0f) : 1.0f;
        // A straight ramp: from 17 to 12, halfway through the remaining time, the size is 14.5.
        cam->orthographicSize = zoomCameraSize + (cameraSize - zoomCameraSize) * t;
    }
}

}  // namespace zv
