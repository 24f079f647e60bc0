#pragma once
// Rewarded and between-run videos. There is no advertising network on the desktop: a local stand-in
// shows a full-screen "video" panel with a countdown that the player can watch to the end or close
// (closing gives no reward). It becomes ready a moment after start-up and again after each video, can
// be switched off in the settings, and in headless runs is answered by the input script
// ("<frame> video watch|close").

#include <functional>

namespace zv::RewardedVideo {

bool isReady();
// Runs fn(ready) whenever readiness changes; returns an id for removeListener.
int addListener(std::function<void(bool ready)> fn);
void removeListener(int id);
// Shows a rewarded video: onWatched runs only when it was watched to the end, onNotWatched when it was
// closed early. False (and neither runs) when no video can be shown.
bool show(std::function<void()> onWatched, std::function<void()> onNotWatched = {});
// A video between runs, with no result.
void showInterstitial();
bool isShowing();

// The stand-in's switch ("Videos" in the settings), stored locally.
bool enabled();
void setEnabled(bool on);

// Engine side. Runs before the scene: while the video covers the screen it takes the frame's presses,
// so the tap or back key that closes it never reaches the game underneath. True when it took them.
bool update();
void drawOverlay();
void registerScriptVerb();
void reset();

// Seconds after start-up (and after a video) until the next one is ready; seconds a video lasts.
constexpr float READY_DELAY = 2.0f;
constexpr float VIDEO_SECONDS = 5.0f;

}  // namespace zv::RewardedVideo
