#pragma once
// A ribbon behind a moving object, fading out over `time` seconds.
//
// Template fields (all optional): time, minVertexDistance, startWidth, endWidth, startColor, endColor,
// emitting, teleportDistance, maxPoints, and the Drawable fields. "start" is the object's end of the
// ribbon, "end" its oldest point.
//
// Points sit in a ring buffer of maxPoints made once; when it is full the oldest point gives way.
// Nothing is allocated per frame.

#include "platform/render/DrawList.h"
#include "platform/graphics/Drawable.h"
#include "platform/core/Math.h"

#include <vector>

namespace zv {

class TrailRenderer : public Drawable {
    ZV_COMPONENT(TrailRenderer)

public:
    float time = 0.5f;                // seconds a point lives
    float minVertexDistance = 0.1f;   // world units the object moves before a new point
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    Color startColor = Color::white();
    Color endColor = Color::white().withAlpha(0.0f);
    // Off: no new points; the ribbon left behind fades as usual.
    bool emitting = true;
    // A jump longer than this (world units) in one frame is a teleport: the ribbon restarts there.
    float teleportDistance = 5.0f;

    // Drops every point (also done whenever the component is enabled, e.g. on a pool spawn).
    void clear();
    int pointCount() const { return count_; }
    // A kept point, 0 the oldest.
    Vec2 point(int i) const;
    int maxPoints() const { return maxPoints_; }
    // Resizes the buffer (2..MAX_POINTS) and clears it. Not for every frame.
    void setMaxPoints(int count);
    // The point storage reserved, to check that following never grows it.
    size_t capacity() const { return points_.capacity(); }

    static constexpr int MAX_POINTS = 4096;

    void load(FieldReader& r) override;
    void awake() override;
    void onEnable() override;
    void lateUpdate() override;
    void draw(DrawList& list) override;

private:
    struct Point {
        Vec2 position;
        double born;
    };

    void allocate();
    const Point& at(int i) const { return points_[static_cast<size_t>((first_ + i) % maxPoints_)]; }
    void push(Vec2 p, double now);

    int maxPoints_ = 64;
    std::vector<Point> points_;  // ring of maxPoints_
    int first_ = 0;
    int count_ = 0;
    // Scratch for drawing, sized with the ring.
    std::vector<Point> strip_;
    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace zv
