#pragma once
// The desktop window as the game may change it: full screen, and the size as a share of the size it
// opened at. The engine registers one with App::services() while it has a window; a headless run has
// none, and App's functions then log what was asked for.

namespace zv {

class WindowControl {
public:
    virtual ~WindowControl() = default;
    virtual bool isFullScreen() const = 0;
    // Full screen on the desktop's own resolution, or back to the window it was.
    virtual void setFullScreen(bool fullScreen) = 0;
    // The windowed size in percent of the opening size (kept within the display); a window that is
    // full screen takes it when it leaves full screen.
    virtual void setWindowScale(int percent) = 0;
};

}  // namespace zv
