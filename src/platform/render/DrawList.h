#pragma once
// One camera's geometry for one frame, in world space: coloured and textured triangles, sorted and
// batched by the renderer. Drawables add to it in draw(); the data is rebuilt every frame.

#include "platform/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

class Texture;
class RenderTarget;

struct DrawVertex {
    Vec2 position;
    Color color;
    Vec2 uv;
};

// What the camera sees, for culling and for sizing text to the screen's pixels.
struct CameraView {
    Vec2 center;
    float rotation = 0;      // degrees about the view axis
    float halfHeight = 5;    // the orthographic size
    float aspect = 9.0f / 16.0f;
    int pixelWidth = 540;
    int pixelHeight = 960;
    float pixelsPerUnit() const { return pixelHeight / (2.0f * halfHeight); }
    // A circle's bound around the view (the view may be rotated).
    float radius() const { return halfHeight * std::sqrt(1.0f + aspect * aspect); }
    bool mayShow(Vec2 p, float extent) const { return (p - center).length() <= radius() + extent; }
};

class DrawList {
public:
    struct Item {
        int64_t sortKey;
        uint32_t sequence;
        const Texture* texture;
        uint32_t firstVertex, vertexCount, firstIndex, indexCount;
        bool convex = false;  // the vertices go round a convex polygon (quads, polygons)
    };

    void reset(const CameraView& view, RenderTarget* target);

    // A convex quad, corners in order around it.
    void quad(const Vec2 (&corners)[4], Color color, int sortingOrder, float z);
    void texturedQuad(const Texture* texture, const Vec2 (&corners)[4], const Vec2 (&uvs)[4], Color color,
                      int sortingOrder, float z);
    void triangle(Vec2 a, Vec2 b, Vec2 c, Color color, int sortingOrder, float z);
    // A convex polygon as a fan; points in order around it.
    void polygon(const Vec2* points, int count, Color color, int sortingOrder, float z);
    // Raw triangles with per-vertex colours (trails, particles). indices index into vertices.
    void triangles(const Texture* texture, const DrawVertex* vertices, int vertexCount, const int* indices,
                   int indexCount, int sortingOrder, float z);

    const CameraView& view() const { return view_; }
    // The target being drawn into (text and pictures make their textures there); may be null in tests.
    RenderTarget* target() const { return target_; }

    // Renderer side.
    void sort();
    const std::vector<Item>& items() const { return items_; }
    const std::vector<DrawVertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    size_t itemCount() const { return items_.size(); }

private:
    Item& begin(const Texture* texture, int sortingOrder, float z);

    CameraView view_;
    RenderTarget* target_ = nullptr;
    std::vector<Item> items_;
    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
    uint32_t sequence_ = 0;
};

}  // namespace zv
