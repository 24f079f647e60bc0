#pragma once
// The game window's full screen and size (WindowControl), over SDL. Owned by the engine while it has a
// window, and registered with App::services() as the WindowControl until it goes. F11 and Alt+Enter go
// through toggleFullScreen(), so the keys and the settings agree on the window's state.

#include "platform/services/WindowControl.h"

#include <functional>

struct SDL_Window;

namespace zv {

class DesktopWindow : public WindowControl {
public:
    // window: not owned, outlives this. openW x openH: the size it opened at, in points (scale 100 %).
    // resized runs after every change, so the frame fits the new size at once.
    DesktopWindow(SDL_Window* window, int openW, int openH, std::function<void()> resized);
    ~DesktopWindow() override;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    bool isFullScreen() const override;
    void setFullScreen(bool fullScreen) override;
    void setWindowScale(int percent) override;
    void toggleFullScreen() { setFullScreen(!isFullScreen()); }

private:
    SDL_Window* window_;
    int openW_, openH_;
    std::function<void()> resized_;
    int windowedW_ = 0, windowedH_ = 0;  // the window's size before it went full screen, in points
};

}  // namespace zv
