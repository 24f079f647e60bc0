/*
 * Collects triangles in shared vertex and index arrays, with one item per shape marking its slice
 * of both. begin() opens an item at the current ends of the arrays; the calling method then
 * appends its data and fills in the counts. reset() empties everything for a new frame, and sort()
 * reorders only the items, so their offsets stay valid.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace zv {

void DrawList::reset(const CameraView& view, RenderTarget* target) {
    view_ = view;
    target_ = target;
    items_.clear();
    vertices_.clear();
    indices_.clear();
    sequence_ = 0;
}

DrawList::Item& DrawList::begin(const Texture* texture, int sortingOrder, float z) {
    // Order first; within an order, far (large z) before near. z is quantised to 1/1000 of a unit.
    int64_t zKey = static_cast<int64_t>(std::lround(std::clamp(-z, -1.0e6f, 1.0e6f) * 1000.0f));
    // The z part stays within 1,000,000,000 either way, under half of 2^32, so orders cannot mix:
    // order 1 at z 2.5 gives 4294967296 - 2500, above every key of order 0.
    int64_t key = (static_cast<int64_t>(sortingOrder) << 32) + zKey;
    items_.push_back(Item{key, sequence_++, texture, static_cast<uint32_t>(vertices_.size()), 0,
                          static_cast<uint32_t>(indices_.size()), 0, false});
    // The reference holds only until the next begin(), which may move the items.
    return items_.back();
}

void DrawList::quad(const Vec2 (&c)[4], Color color, int sortingOrder, float z) {
    static const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    texturedQuad(nullptr, c, uvs, color, sortingOrder, z);
}

void DrawList::texturedQuad(const Texture* texture, const Vec2 (&c)[4], const Vec2 (&uv)[4], Color color,
                            int sortingOrder, float z) {
    if (color.a <= 0.0f) return;
    Item& it = begin(texture, sortingOrder, z);
    for (int i = 0; i < 4; i++) vertices_.push_back({c[i], color, uv[i]});
    // Indices count from the item's own first vertex, not from the start of vertices_.
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(i);
    it.vertexCount = 4;
    it.indexCount = 6;
    it.convex = true;
}

void DrawList::triangle(Vec2 a, Vec2 b, Vec2 c, Color color, int sortingOrder, float z) {
    Vec2 pts[3] = {a, b, c};
    polygon(pts, 3, color, sortingOrder, z);
}

void DrawList::polygon(const Vec2* points, int count, Color color, int sortingOrder, float z) {
    if (count < 3 || color.a <= 0.0f) return;
    Item& it = begin(nullptr, sortingOrder, z);
    for (int i = 0; i < count; i++) vertices_.push_back({points[i], color, {0, 0}});
    // Five points give (0,1,2), (0,2,3) and (0,3,4): nine indices.
    for (int i = 1; i + 1 < count; i++) {
        indices_.push_back(0);
        indices_.push_back(i);
        indices_.push_back(i + 1);
    }
    it.vertexCount = static_cast<uint32_t>(count);
    it.indexCount = static_cast<uint32_t>((count - 2) * 3);
    it.convex = true;
}

void DrawList::triangles(const Texture* texture, const DrawVertex* vertices, int vertexCount, const int* indices,
                         int indexCount, int sortingOrder, float z) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    Item& it = begin(texture, sortingOrder, z);
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (int i = 0; i < indexCount; i++) {
        int idx = indices[i];
        // An index outside the given vertices becomes 0, so it cannot reach another item's.
        indices_.push_back(idx >= 0 && idx < vertexCount ? idx : 0);
    }
    it.vertexCount = static_cast<uint32_t>(vertexCount);
    it.indexCount = static_cast<uint32_t>(indexCount);
}

void DrawList::sort() {
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.sortKey != b.sortKey) return a.sortKey < b.sortKey;
        return a.sequence < b.sequence;
    });
}

}  // namespace zv
