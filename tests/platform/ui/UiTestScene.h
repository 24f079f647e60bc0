#pragma once
// A scene for interface tests: a 1080x1920 playfield (pointer pixels are canvas units), whole frames
// run as the engine runs them without a render target, and helpers to build widgets and read what the
// frame drew.

#include "platform/render/DrawList.h"
#include "platform/scene/GameObject.h"
#include "platform/render/Gui.h"
#include "platform/input/Input.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/render/Screen.h"
#include "platform/core/Time.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

#include <gtest/gtest.h>

#include <functional>

namespace zv::test {

class UiTestScene : public ::testing::Test {
public:  // the helpers are used from tables of lambdas too
    void SetUp() override {
        Time::reset();
        Input::reset();
        savedWidth_ = Screen::width();
        savedHeight_ = Screen::height();
        Screen::setSize(1080, 1920);
        Log::setConsoleLevel(Log::Level::Off);
    }
    void TearDown() override {
        // The playfield's size is the process's: the next test finds it as it was.
        Screen::setSize(savedWidth_, savedHeight_);
        Input::reset();
        Log::setConsoleLevel(Log::Level::Warn);
    }

    // One frame: input fed by feed, the scene's passes, then the interface pass.
    void frame(const std::function<void()>& feed = {}) {
        Input::beginFrame();
        if (feed) feed();
        Time::beginFrame(1.0f / 60.0f);
        scene.frame();
        Gui::beginFrame(nullptr);
        scene.guiPass();
    }
    void frames(int n) {
        for (int i = 0; i < n; i++) frame();
    }
    void press(Vec2 p) { frame([p] { Input::pointerPress(p); }); }
    void move(Vec2 p) { frame([p] { Input::pointerMove(p); }); }
    void release(Vec2 p) { frame([p] { Input::pointerRelease(p); }); }
    void tap(Vec2 p) {
        press(p);
        release(p);
    }
    void key(Key k) {
        frame([k] { Input::keyPress(k); });
        frame([k] { Input::keyRelease(k); });
    }

    GameObject* canvas(int sortingOrder = 0) {
        GameObject* o = scene.createObject("Canvas");
        o->addComponent<UiCanvas>()->sortingOrder = sortingOrder;
        return o;
    }
    // An object whose rect is r in its parent's rect (anchored top-left).
    GameObject* box(GameObject* parent, Gui::Rect r, const char* name = "Box") {
        GameObject* o = scene.createObject(name, parent);
        auto* rt = o->addComponent<UiRect>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.w, r.h};
        return o;
    }
    // A button with an image, counting its clicks in *clicks.
    UiButton* button(GameObject* parent, Gui::Rect r, int* clicks, const char* name = "Button") {
        GameObject* o = box(parent, r, name);
        o->addComponent<UiImage>();
        auto* b = o->addComponent<UiButton>();
        b->onClick = [clicks] { ++*clicks; };
        return b;
    }

    // The area and the colours of what the last frame drew.
    static float drawnArea() {
        const DrawList& l = Gui::list();
        float area = 0;
        for (const auto& it : l.items())
            for (uint32_t i = 0; i + 2 < it.indexCount; i += 3) {
                Vec2 a = l.vertices()[it.firstVertex + l.indices()[it.firstIndex + i]].position;
                Vec2 b = l.vertices()[it.firstVertex + l.indices()[it.firstIndex + i + 1]].position;
                Vec2 c = l.vertices()[it.firstVertex + l.indices()[it.firstIndex + i + 2]].position;
                area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
            }
        return area;
    }
    static Gui::Rect drawnBounds() {
        const auto& v = Gui::list().vertices();
        if (v.empty()) return {};
        float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
        for (const auto& d : v) {
            x0 = std::min(x0, d.position.x), x1 = std::max(x1, d.position.x);
            y0 = std::min(y0, d.position.y), y1 = std::max(y1, d.position.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    Scene scene;

private:
    int savedWidth_ = 0, savedHeight_ = 0;
};

}  // namespace zv::test
