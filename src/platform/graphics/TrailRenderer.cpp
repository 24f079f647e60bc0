/*
 * Records where an object has been and draws a ribbon through those places. lateUpdate() drops
 * points older than time from the front of a ring buffer and adds the object's position at the
 * back once it has moved far enough; draw() copies the ring into a straight array, oldest first,
 * and gives each point a left and a right vertex. Width and colour follow a point's age. The
 * buffers are sized together from maxPoints_, so a change of capacity has to go through
 * allocate().
 */
#include "platform/graphics/TrailRenderer.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace zv {

ZV_REGISTER_COMPONENT(TrailRenderer)

void TrailRenderer::load(FieldReader& r) {
    loadDrawable(r);
    r.readAtLeast("time", time, 0.001f);
    r.readAtLeast("minVertexDistance", minVertexDistance, 0.0f);
    r.readAtLeast("startWidth", startWidth, 0.0f);
    r.readAtLeast("endWidth", endWidth, 0.0f);
    r.read("startColor", startColor);
    r.read("endColor", endColor);
    r.read("emitting", emitting);
    r.readAtLeast("teleportDistance", teleportDistance, 0.0f);
    int n = maxPoints_;
    r.read("maxPoints", n);
    if (n < 2 || n > MAX_POINTS) r.error("maxPoints", fmt::format("a whole number from 2 to {}", MAX_POINTS));
    else maxPoints_ = n;
}

void TrailRenderer::awake() { allocate(); }

void TrailRenderer::allocate() {
    auto size = static_cast<size_t>(maxPoints_);
    points_.assign(size, Point{});
    points_.shrink_to_fit();
    // For 4 points this makes 5 strip entries, 10 vertices and 24 indices, enough for 4 segments
    // of two triangles.
    strip_.assign(size + 1, Point{});  // the points and the object's own position
    vertices_.assign((size + 1) * 2, DrawVertex{});
    indices_.assign(size * 6, 0);
    clear();
}

void TrailRenderer::setMaxPoints(int count) {
    int c = std::clamp(count, 2, MAX_POINTS);
    if (c != count) Log::warn("trail '{}': maxPoints {} out of range, using {}", gameObject().name(), count, c);
    maxPoints_ = c;
    allocate();
}

void TrailRenderer::clear() {
    first_ = 0;
    count_ = 0;
}

Vec2 TrailRenderer::point(int i) const { return i >= 0 && i < count_ ? at(i).position : Vec2{}; }

// An object enabled again elsewhere must not be joined to its old trail.
void TrailRenderer::onEnable() { clear(); }

void TrailRenderer::push(Vec2 p, double now) {
    if (points_.empty()) return;
    // A full ring gives up its oldest point: with 4 slots and first_ at 3, first_ becomes 0 and
    // the new point takes slot 3, the one just freed.
    if (count_ == maxPoints_) {
        first_ = (first_ + 1) % maxPoints_;
        count_--;
    }
    points_[static_cast<size_t>((first_ + count_) % maxPoints_)] = {p, now};
    count_++;
}

void TrailRenderer::lateUpdate() {
    // After the updates, so that the point is where the object ended up this frame.
    double now = Time::time();
    // Points are stored in order of birth, so the loop can stop at the first one young enough. It
    // runs before the emitting test, so a trail that no longer emits still fades away.
    while (count_ > 0 && now - at(0).born > time + 1e-9) {
        first_ = (first_ + 1) % maxPoints_;
        count_--;
    }
    if (!emitting) return;
    Vec2 here = transform().position().xy();
    if (count_ == 0) {
        push(here, now);
        return;
    }
    float moved = (here - at(count_ - 1).position).length();
    // A jump this long starts a new trail, as joining it would draw a streak across the gap.
    if (moved > teleportDistance) {
        clear();
        push(here, now);
    } else if (moved >= minVertexDistance && moved > 0.0f) {
        // The test against zero matters when minVertexDistance is 0: an object at rest would
        // otherwise fill the ring with copies of one point.
        push(here, now);
    }
}

void TrailRenderer::draw(DrawList& list) {
    if (count_ == 0) return;
    double now = Time::time();
    int n = 0;
    for (int i = 0; i < count_; i++) strip_[static_cast<size_t>(n++)] = at(i);
    // The ribbon reaches the object itself, not just its last point.
    Vec3 obj = transform().position();
    float gap = (obj.xy() - at(count_ - 1).position).length();
    // This extra point exists only in the strip, so the ring is unchanged. A tiny gap is left out
    // because it would add a segment with almost no length, and a trail that is not emitting stays
    // detached from the object.
    if (emitting && gap > 1e-4f && gap <= teleportDistance) strip_[static_cast<size_t>(n++)] = {obj.xy(), now};
    if (n < 2) return;

    Color tint = shownTint();
    float span = std::max(time, 1e-4f);
    Vec2 lastNormal{0, 1};
    for (int i = 0; i < n; i++) {
        // The direction at a point runs from its previous to its next neighbour, which smooths the
        // corners; the two ends stand in for the neighbour they lack.
        Vec2 a = strip_[static_cast<size_t>(std::max(i - 1, 0))].position;
        Vec2 b = strip_[static_cast<size_t>(std::min(i + 1, n - 1))].position;
        Vec2 dir = (b - a).normalized();
        // Direction (1, 0) gives normal (0, 1). Neighbours at the same place give no direction, so
        // the last normal is reused and the ribbon keeps its width.
        Vec2 normal = dir == Vec2{} ? lastNormal : Vec2{-dir.y, dir.x};
        lastNormal = normal;
        // 0 for a point born now and 1 at the end of its life, so the start width and colour are
        // at the object's end of the ribbon.
        float t = clamp01(static_cast<float>((now - strip_[static_cast<size_t>(i)].born) / span));
        float half = 0.5f * lerp(startWidth, endWidth, t);
        Color c = Color::lerp(startColor, endColor, t);
        c = c * tint;
        Vec2 p = strip_[static_cast<size_t>(i)].position;
        vertices_[static_cast<size_t>(i * 2)] = {p + normal * half, c, {0, 0}};
        vertices_[static_cast<size_t>(i * 2 + 1)] = {p - normal * half, c, {0, 1}};
    }
    for (int s = 0; s + 1 < n; s++) {
        int v = s * 2;
        int* k = &indices_[static_cast<size_t>(s * 6)];
        // Neighbouring segments share the vertices of the point between them: segment 1 uses 2, 3,
        // 4 and 3, 5, 4.
        k[0] = v, k[1] = v + 1, k[2] = v + 2, k[3] = v + 1, k[4] = v + 3, k[5] = v + 2;
    }
    list.triangles(nullptr, vertices_.data(), n * 2, indices_.data(), (n - 1) * 6, sortingOrder, obj.z);
}

}  // namespace zv
