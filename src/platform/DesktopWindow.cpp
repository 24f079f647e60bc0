#include "platform/DesktopWindow.h"

#include "platform/core/Log.h"
#include "platform/services/App.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace zv {

DesktopWindow::DesktopWindow(SDL_Window* window, int openW, int openH, std::function<void()> resized)
    : window_(window), openW_(std::max(1, openW)), openH_(std::max(1, openH)), resized_(std::move(resized)) {
    App::services().add<WindowControl>(*this);
}

DesktopWindow::~DesktopWindow() { App::services().remove<WindowControl>(*this); }

bool DesktopWindow::isFullScreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void DesktopWindow::setFullScreen(bool fullScreen) {
    const bool full = isFullScreen();
    if (full == fullScreen) return;
    if (!full) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::warn("window: cannot turn full screen {}: {}", fullScreen ? "on" : "off", SDL_GetError());
        return;
    }
    // Without a window manager nobody puts the window back: SDL would keep the full screen's size
    // for a window that X has left at its old one, and the frame would overflow it.
    if (!fullScreen && windowedW_ > 0 && windowedH_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
    Log::info("window: full screen {}", fullScreen ? "on" : "off");
    if (resized_) resized_();
}

void DesktopWindow::setWindowScale(int percent) {
    percent = std::clamp(percent, 10, 400);
    int w = openW_ * percent / 100, h = openH_ * percent / 100;
    // A window taller than the display would hide its bottom under the panel: shrink it, keeping its shape.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable) == 0 && usable.h > 0 &&
        usable.w > 0) {
        const float fit = std::min({1.0f, static_cast<float>(usable.w) / static_cast<float>(w),
                                    static_cast<float>(usable.h) / static_cast<float>(h)});
        w = static_cast<int>(std::lround(static_cast<float>(w) * fit));
        h = static_cast<int>(std::lround(static_cast<float>(h) * fit));
    }
    w = std::max(w, 180);
    h = std::max(h, 320);
    if (isFullScreen()) {
        // Taken when the window leaves full screen.
        windowedW_ = w;
        windowedH_ = h;
        return;
    }
    SDL_SetWindowSize(window_, w, h);
    Log::info("window: {} % ({}x{})", percent, w, h);
    if (resized_) resized_();
}

}  // namespace zv
