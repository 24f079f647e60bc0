/*
 * Moves one shared State from waiting to ready to showing and back. update drives it each frame:
 * once readyAt has passed it raises ready and tells the listeners, and show or showInterstitial
 * then uses up that readiness. finish ends a video, called by update or by the script verb, and
 * sets the next readyAt. drawOverlay only reads the state.
 */
#include "platform/services/RewardedVideo.h"

#include "platform/services/App.h"
#include "platform/render/Gui.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/core/Log.h"
#include "platform/store/Settings.h"
#include "platform/core/Time.h"

#include <cmath>
#include <map>

namespace zv::RewardedVideo {
namespace {

constexpr const char* ENABLED_KEY = "video_stand_in_enabled";

struct State {
    bool ready = false;
    double readyAt = READY_DELAY;
    bool showing = false;
    bool rewarded = false;  // the showing video pays a reward
    double shownFor = 0;
    std::function<void()> onWatched, onNotWatched;
    std::map<int, std::function<void(bool)>> listeners;
    int nextId = 1;
};
State s;

void setReady(bool ready) {
    // Listeners hear changes only, and s.ready is set before they run, so one that asks isReady()
    // sees the new state.
    if (ready == s.ready) return;
    s.ready = ready;
    auto copy = s.listeners;  // a listener may remove itself
    for (auto& [id, fn] : copy)
        if (fn) fn(ready);
}

void finish(bool watched) {
    // A script verb can arrive with no video on screen; it then does nothing.
    if (!s.showing) return;
    s.showing = false;
    s.readyAt = Time::time() + READY_DELAY;
    // The callbacks leave the state before either runs, so the state is already settled if one
    // calls back into this module. A moved-from std::function has no specified content, hence the
    // explicit nullptr.
    auto ok = std::move(s.onWatched);
    auto no = std::move(s.onNotWatched);
    s.onWatched = nullptr;
    s.onNotWatched = nullptr;
    Log::info("video: {}", watched ? "watched to the end" : "closed");
    // An interstitial stops here, having no result to report.
    if (!s.rewarded) return;
    if (watched && ok) ok();
    if (!watched && no) no();
}

Gui::Rect closeButton() { return {Gui::CANVAS_WIDTH - 200, 60, 140, 140}; }

}  // namespace

bool enabled() { return Settings::store().getInt(ENABLED_KEY, 1) == 1; }
void setEnabled(bool on) {
    Settings::store().setInt(ENABLED_KEY, on ? 1 : 0);
    Settings::store().flush();
    // Switching on raises nothing here; the next update() does so once readyAt has passed. A video
    // already showing plays on.
    if (!on) setReady(false);
}

bool isReady() { return s.ready && enabled() && !s.showing; }

int addListener(std::function<void(bool)> fn) {
    int id = s.nextId++;
    s.listeners[id] = std::move(fn);
    return id;
}
void removeListener(int id) { s.listeners.erase(id); }

bool show(std::function<void()> onWatched, std::function<void()> onNotWatched) {
    if (!isReady()) return false;
    s.showing = true;
    s.rewarded = true;
    s.shownFor = 0;
    s.onWatched = std::move(onWatched);
    s.onNotWatched = std::move(onNotWatched);
    // Called after showing is set, so listeners told of the change already see isShowing() as
    // true.
    setReady(false);
    Log::info("video: showing a rewarded video");
    return true;
}

void showInterstitial() {
    if (!isReady()) return;
    s.showing = true;
    s.rewarded = false;
    s.shownFor = 0;
    setReady(false);
}

bool isShowing() { return s.showing; }

bool update() {
    if (s.showing) {
        s.shownFor += Time::deltaTime();
        // Headless videos wait for the script; a player watches or closes.
        if (!App::isHeadless()) {
            // Checked before the close button, so a tap in the very frame the countdown ends still
            // counts as watched.
            if (s.shownFor >= VIDEO_SECONDS) finish(true);
            else if (Input::pointerUp() && closeButton().contains(Gui::screenToCanvas(Input::pointerPosition())))
                finish(false);
            else if (Input::backReleased()) finish(false);
        }
        // Also true in the frame finish() ran, which keeps the closing tap from the scene below.
        return true;
    }
    if (!s.ready && enabled() && Time::time() >= s.readyAt) setReady(true);
    return false;
}

void drawOverlay() {
    if (!s.showing) return;
    Gui::fillScreen(Color{0.05f, 0.05f, 0.08f, 0.97f}, 2000);
    float left = std::max(0.0, VIDEO_SECONDS - s.shownFor);
    Gui::text("VIDEO", {Gui::CANVAS_WIDTH / 2, 820}, 130, Color::white(), Gui::Align::Center, true, 2001);
    // Rounded up, so the count opens at 5 and, after 1.2 seconds with 3.8 left, shows 4; 0 appears
    // only when the time is up.
    Gui::text(std::to_string(static_cast<int>(std::ceil(left))), {Gui::CANVAS_WIDTH / 2, 1000}, 110,
              Color{1, 0.85f, 0.3f, 1}, Gui::Align::Center, true, 2001);
    Gui::Rect c = closeButton();
    Gui::fillRect(c, Color{1, 1, 1, 0.15f}, 2001);
    Gui::text("X", {c.x + c.w / 2, c.y + c.h / 2}, 80, Color::white(), Gui::Align::Center, false, 2002);
}

void registerScriptVerb() {
    InputScript::registerVerb(
        "video",
        [](const std::vector<std::string>& a) -> std::string {
            if (a.size() == 1 && (a[0] == "watch" || a[0] == "close")) return "";
            return "'video' expects watch or close";
        },
        [](const std::vector<std::string>& a) { finish(a[0] == "watch"); });
}

// Drops the listeners and any waiting callbacks without calling them, and listener ids start at 1
// again.
void reset() { s = State{}; }

}  // namespace zv::RewardedVideo
