// Where the drawing time of a game frame goes: the frame drawn as the engine draws it, camera by camera
// and then the interface, each pass timed on its own, with the pixels its triangles cover (the fill
// work of software drawing, which visits only those) and how many of them carry a colour gradient, a
// texture or translucency.

#include "BenchGame.h"

#include "platform/graphics/Camera.h"
#include "platform/graphics/Drawable.h"
#include "platform/render/Gui.h"
#include "platform/render/RenderTarget.h"
#include "platform/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace zv::bench {
namespace {

// Areas in pixels. The last three are overlapping parts of the first: a textured, translucent
// triangle counts in both, so they need not add up to it.
struct Fill {
    double pixels = 0, gradient = 0, textured = 0, translucent = 0;
    int triangles = 0;
};

// The area of triangle abc inside the rectangle [x0, x1] x [y0, y1] (Sutherland-Hodgman clipping).
double clippedArea(Vec2 a, Vec2 b, Vec2 c, float x0, float y0, float x1, float y1) {
    std::vector<Vec2> poly{a, b, c}, next;
    // Cuts the polygon by one side of the rectangle: corners inside are kept, and an edge that
    // changes side adds its crossing point, in order. A polygon wholly outside becomes empty, and
    // later cuts leave it so.
    auto clip = [&](auto inside, auto cross) {
        next.clear();
        for (size_t i = 0; i < poly.size(); i++) {
            Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
            bool pin = inside(p), qin = inside(q);
            if (pin) next.push_back(p);
            if (pin != qin) next.push_back(cross(p, q));
        }
        poly.swap(next);
    };
    // The division is by a non-zero width, because a crossing is asked for only when one end is
    // inside and the other is not.
    auto atX = [](float x) {
        return [x](Vec2 p, Vec2 q) { return Vec2{x, p.y + (x - p.x) / (q.x - p.x) * (q.y - p.y)}; };
    };
    auto atY = [](float y) {
        return [y](Vec2 p, Vec2 q) { return Vec2{p.x + (y - p.y) / (q.y - p.y) * (q.x - p.x), y}; };
    };
    clip([&](Vec2 p) { return p.x >= x0; }, atX(x0));
    clip([&](Vec2 p) { return p.x <= x1; }, atX(x1));
    clip([&](Vec2 p) { return p.y >= y0; }, atY(y0));
    clip([&](Vec2 p) { return p.y <= y1; }, atY(y1));
    // Shoelace sum over the edges, with the sign dropped as triangles may wind either way. Corners
    // (0,0), (10,0), (0,10) cut at x = 5 become (0,0), (5,0), (5,5), (0,10): the sum is 75, the
    // area 37.5. An empty polygon gives 0.
    double area = 0;
    for (size_t i = 0; i < poly.size(); i++) {
        Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        area += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return std::abs(area) / 2.0;
}

// Playfield pixels covered by a list's triangles, as the renderer maps them for 540x960.
Fill measure(const DrawList& list, bool screenSpace, float canvasScale) {
    Fill f;
    const CameraView& v = list.view();
    // Pixels per world unit: a half height of 5 gives 960 / 10 = 96.
    float ppu = 960.0f / (2.0f * v.halfHeight);
    const auto& verts = list.vertices();
    const auto& idx = list.indices();
    // Interface vertices are scaled from the canvas with the origin at a corner; world vertices
    // are taken from the camera's centre, which is why the two clip rectangles below differ.
    auto px = [&](const DrawVertex& d) {
        return screenSpace ? d.position * canvasScale : (d.position - v.center) * ppu;
    };
    for (const DrawList::Item& it : list.items()) {
        for (uint32_t i = 0; i + 2 < it.indexCount; i += 3) {
            // Indices count from the item's own first vertex, not from the start of the list.
            const DrawVertex& a = verts[it.firstVertex + static_cast<uint32_t>(idx[it.firstIndex + i])];
            const DrawVertex& b = verts[it.firstVertex + static_cast<uint32_t>(idx[it.firstIndex + i + 1])];
            const DrawVertex& c = verts[it.firstVertex + static_cast<uint32_t>(idx[it.firstIndex + i + 2])];
            Vec2 pa = px(a), pb = px(b), pc = px(c);
            double area = screenSpace ? clippedArea(pa, pb, pc, 0, 0, 540, 960)
                                      : clippedArea(pa, pb, pc, -270, -480, 270, 480);
            // Overlapping triangles each add their area, so a pass can cover more pixels than the
            // playfield has.
            f.pixels += area;
            f.triangles++;
            auto same = [](const Color& x, const Color& y) {
                return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
            };
            if (!same(a.color, b.color) || !same(a.color, c.color)) f.gradient += area;
            if (it.texture) f.textured += area;
            // Only vertex alpha is looked at; transparency inside a texture is not counted here.
            if (a.color.a < 1 || b.color.a < 1 || c.color.a < 1) f.translucent += area;
        }
    }
    return f;
}

// Plays a run up to one moment, then draws that moment over and over without stepping the game, so
// the passes get the same scene in each iteration.
void drawnFrameByPass(benchmark::State& state) {
    BenchGame game({.render = true, .autoplayRun = true});
    if (!game.ok()) {
        state.SkipWithError("the game scene did not start");
        return;
    }
    game.step(600);
    auto target = RenderTarget::offscreen(540, 960);
    PixelRect pf = target->playfield();
    DrawList list;
    using Clock = std::chrono::steady_clock;
    auto us = [](Clock::time_point t0) { return std::chrono::duration<double, std::micro>(Clock::now() - t0).count(); };
    std::vector<double> camUs;
    std::vector<Fill> camFill;
    double guiUs = 0, clearUs = 0;
    Fill guiFill;
    int64_t frames = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        target->clear(Color::black());
        clearUs += us(t0);
        auto cams = Camera::allByDepth();
        // Times add up over the frames, so resize keeps them; the fill figures start from zero and
        // end as those of the last frame.
        camUs.resize(cams.size());
        camFill.assign(cams.size(), {});
        for (size_t k = 0; k < cams.size(); k++) {
            Camera* cam = cams[k];
            auto t1 = Clock::now();
            // A camera without the Color flag draws over what the earlier cameras left.
            if (cam->clearFlags == Camera::ClearFlags::Color) target->fillRect(pf, cam->backgroundColor.withAlpha(1));
            list.reset(cam->view(pf.w, pf.h), target.get());
            // The layer is tested as a bit mask against the camera's, and disabled drawables are
            // passed over.
            for (Drawable* d : game.engine().drawables())
                if ((d->layer & cam->cullingMask) && d->isActiveAndEnabled()) d->draw(list);
            list.sort();
            target->draw(list, pf);
            camUs[k] += us(t1);
            // Measured after the pass's clock is read, so its cost stays out of the cam counters,
            // though it is part of the benchmark's own iteration time.
            camFill[k] = measure(list, false, 1);
        }
        // The interface pass also takes in present() and endFrame(), so gui_us holds the cost of
        // finishing the frame.
        auto t2 = Clock::now();
        Gui::beginFrame(target.get());
        game.scene().guiPass();
        Gui::list().sort();
        target->drawScreen(Gui::list(), pf, pf.h / Gui::CANVAS_HEIGHT);
        target->present();
        target->endFrame();
        guiUs += us(t2);
        guiFill = measure(Gui::list(), true, pf.h / Gui::CANVAS_HEIGHT);
        frames++;
    }
    // Keeps the averages below from dividing by zero.
    if (frames == 0) return;
    auto cams = Camera::allByDepth();
    state.counters["clear_us"] = clearUs / static_cast<double>(frames);
    // Times are averages per frame, while triangle and pixel counts describe one frame.
    for (size_t k = 0; k < camUs.size() && k < cams.size(); k++) {
        std::string n = "cam" + std::to_string(k) + "_";
        state.counters[n + "us"] = camUs[k] / static_cast<double>(frames);
        state.counters[n + "tris"] = camFill[k].triangles;
        state.counters[n + "px"] = camFill[k].pixels;
        state.counters[n + "grad_px"] = camFill[k].gradient;
        state.counters[n + "tex_px"] = camFill[k].textured;
        state.counters[n + "alpha_px"] = camFill[k].translucent;
    }
    state.counters["gui_us"] = guiUs / static_cast<double>(frames);
    state.counters["gui_tris"] = guiFill.triangles;
    state.counters["gui_px"] = guiFill.pixels;
    state.counters["gui_tex_px"] = guiFill.textured;
    state.SetLabel("the same frame drawn again; a playfield is 518,400 px");
}
BENCHMARK(drawnFrameByPass)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zv::bench
