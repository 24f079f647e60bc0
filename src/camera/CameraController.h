#pragma once
// The main camera: follows its target upward with a critically damped lag, stays within the world's
// width, tilts slowly between the level's limits, shakes on demand, and changes its size for the zoom.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/core/Math.h"

#include <optional>

namespace zv {

class Camera;
class SkillsModel;

class CameraController : public Component {
    ZV_COMPONENT(CameraController)
public:
    void load(FieldReader& r) override;
    void start() override;
    void fixedUpdate() override;
    void update() override;

    // Zoom on: the size heads to zoomCameraSize; off: back to cameraSize. Resets the zoom timers.
    void setZoomEnabled(bool enabled);
    bool zoomEnabledState() const { return zoomEnabled; }
    void setSize(float size);
    void setTarget(ObjectHandle t, bool clampX) {
        target = t;
        clamp = clampX;
    }
    void setAutoRoatate(float min, float max, float speed) {
        minRotation = min;
        maxRotation = max;
        rotationSpeed = speed;
    }
    void shake() { shakeTimer = shakeDuration; }
    void boostOn() {
        dampTime = 0.05f;
        shakeTimer = 1.0e9f;
    }
    void boostOff() {
        dampTime = 0.15f;
        shakeTimer = 0;
    }
    // The background camera's clear colour follows the palette.
    void setBackground(Color c);
    // The zoom's length in seconds of run time: the Zoom skill's (zoomDurationSeconds in a scene
    // without a skills model).
    float zoomDuration() const;

    ObjectHandle target;
    ObjectHandle backgroundCamera;
    float dampTime = 0.15f;
    float worldSize = 10.5f;
    float cameraSize = 12.0f;
    float zoomCameraSize = 17.0f;
    float zoomTime = 0.6f;
    float shakeDuration = 0.3f;
    float shakeStrength = 0.25f;
    float shakeTimer = 0;
    std::optional<Vec3> shakeBasePosition;
    Camera* cam = nullptr;
    Vec3 velocity;
    bool zoomEnabled = false;
    float zoomVelocity = 0;
    float minX = 0, maxX = 0;
    float targetSize = 12.0f;
    int rotationDirection = 1;
    float minRotation = 0, maxRotation = 0, rotationSpeed = 1;
    bool clamp = true;
    bool zoomFinished = true;
    double zoomStartedAt = 0;
    float zoomRemainedDuration = 0;
    float zoomZoomTimer = 0;
    float zoomDurationSeconds = 10.0f;
    Ref<SkillsModel> skillsModel;
    // The camera looks this far above its target.
    float lookAhead = 5.0f;

    // Tilt limits are given as the z component of a rotation quaternion; this is the angle in degrees.
    static float tiltDegrees(float quaternionZ);

private:
    void applyBounds(float size);
    void rotate();
    // Run time, which stops while the run is paused (the zoom is timed on it).
    double runClock() const;
};

}  // namespace zv
