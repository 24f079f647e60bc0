/*
 * Runs a looping show-case: a coroutine started in start places blocks one by one and finally
 * reloads the scene, while update drives the camera tilt and material colour from one shared
 * clock. The fields read in load have to be in place before start looks up the material and
 * launches the sequence.
 */
#include "demo/DemoController.h"

#include "platform/services/App.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/render/Gui.h"
#include "platform/scene/Material.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/core/Time.h"

#include <cmath>

namespace zv {

ZV_REGISTER_COMPONENT(DemoController)

void DemoController::load(FieldReader& r) {
    r.readTemplate("block", blockTemplate_);
    r.readObject("camera", camera_);
    r.readComponent("caption", caption_);
    r.read("material", materialName_);
    r.read("colorPeriod", colorPeriod_);
    r.read("tiltDegrees", tiltDegrees_);
    r.read("tiltPeriod", tiltPeriod_);
    r.read("spawnInterval", spawnInterval_);
    r.read("blocks", blocks_);
    r.read("reloadAfter", reloadAfter_);
    // The reader fetches values by key, so each array element is wrapped in a small object under
    // "c" and read from there as a colour. Anything but an array leaves the list empty.
    if (const Json* c = r.raw("colors"); c && c->is_array()) {
        for (size_t i = 0; i < c->size(); i++) {
            Color col;
            Json one = Json::object({{"c", (*c)[i]}});
            ContentContext ctx = r.context();
            FieldReader sub(one, ctx, "DemoController.colors");
            sub.read("c", col);
            colors_.push_back(col);
        }
    }
}

void DemoController::start() {
    material_ = Materials::get(materialName_);
    startCoroutine(buildSequence());
}

Task DemoController::buildSequence() {
    Scene& scene = gameObject().scene();
    // With no template or a count of zero the loop is skipped, yet the wait and reload below still
    // happen.
    for (int i = 0; i < blocks_ && blockTemplate_; i++) {
        // A staircase of blocks, alternating left and right like the track.
        float x = (i % 2 == 0 ? -3.0f : 3.0f);
        // Block 0 sits at x -3, y -8; block 1 at x 3, y -5.8.
        float y = -8.0f + 2.2f * static_cast<float>(i);
        scene.instantiate(*blockTemplate_, Vec3{x, y, 0});
        spawned_++;
        if (caption_) caption_->text = "blocks " + std::to_string(spawned_);
        co_await waitSeconds(spawnInterval_);
    }
    co_await waitSeconds(reloadAfter_);
    App::loadScene(scene.currentSceneName());
}

void DemoController::update() {
    clock_ += Time::deltaTime();
    if (GameObject* cam = camera_.get())
        cam->transform().setLocalRotation(tiltDegrees_ * std::sin(2.0f * PI * clock_ / std::max(0.1f, tiltPeriod_)));
    // A blend needs two colours; with fewer the material keeps its own.
    if (material_ && colors_.size() >= 2) {
        // The whole part of phase picks the colour and the fraction blends towards the next,
        // wrapping at the end. With three colours and a 2 s period, 5 s gives phase 2.5: halfway
        // from colour 2 back to colour 0. The 0.1 floor prevents division by zero.
        float phase = clock_ / std::max(0.1f, colorPeriod_);
        size_t a = static_cast<size_t>(phase) % colors_.size();
        size_t b = (a + 1) % colors_.size();
        material_->setColor(Color::lerp(colors_[a], colors_[b], phase - std::floor(phase)));
    }
}

void DemoController::onGUI() {
    Gui::text("ZORVANE", {Gui::CANVAS_WIDTH / 2, 140}, 110, Color::white(), Gui::Align::Center, true);
    Gui::text("platform demo · reload " + std::to_string(gameObject().scene().loadCount()),
              {Gui::CANVAS_WIDTH / 2, 250}, 44, Color{1, 1, 1, 0.8f}, Gui::Align::Center, true);
}

}  // namespace zv
