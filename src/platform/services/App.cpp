/*
 * Keeps a few process-wide settings in plain variables and hands other requests on to the active
 * scene, to SDL or to a service looked up in services(). When no such service is registered, the
 * call falls back to a log line, a default or an already finished result, so callers need no check
 * of their own. Nothing here takes a lock. setHeadless(true) must come before the calls it is to
 * keep away from SDL.
 */
#include "platform/services/App.h"

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/services/WindowControl.h"

#include <SDL2/SDL.h>

namespace zv::App {
namespace {
int fps = 60;
bool quitting = false;
bool headless = false;
std::string data;
std::function<void()> closeHandler;
}  // namespace

// Zero and negative rates fall back to 60, so targetFrameRate() can be used as a divisor.
void setTargetFrameRate(int f) { fps = f > 0 ? f : 60; }
int targetFrameRate() { return fps; }
void keepScreenOn(bool on) {
    if (headless) return;
    if (on) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}
void quit() { quitting = true; }
bool quitRequested() { return quitting; }
void resetQuit() {
    quitting = false;
    closeHandler = nullptr;
}
// A handler replaces the quit: the flag stays false unless the handler calls quit() itself.
void requestClose() {
    if (closeHandler) closeHandler();
    else quit();
}
void setCloseHandler(std::function<void()> handler) { closeHandler = std::move(handler); }
void loadScene(const std::string& name) {
    if (Scene* s = Scene::active()) s->requestLoad(name);
}
std::shared_ptr<const SceneLoad> loadSceneAsync(const std::string& name) {
    if (SceneLoading* loader = services().find<SceneLoading>()) return loader->loadAsync(name);
    loadScene(name);
    // Already finished when returned, so a caller waiting on it does not wait forever.
    auto done = std::make_shared<SceneLoad>(name);
    done->finish();
    return done;
}
Services& services() {
    static Services registry;
    return registry;
}
bool isHeadless() { return headless; }
bool openUrl(const std::string& url) {
    // Reports success, so callers take the same path as with a window.
    if (headless) {
        Log::info("app: open {} (headless: not opened)", url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::warn("app: cannot open {}: {}", url, SDL_GetError());
        return false;
    }
    Log::info("app: opened {}", url);
    return true;
}
bool isFullScreen() {
    const WindowControl* window = services().find<WindowControl>();
    return window && window->isFullScreen();
}
void setFullScreen(bool fullScreen) {
    if (WindowControl* window = services().find<WindowControl>()) window->setFullScreen(fullScreen);
    else Log::info("app: full screen {} asked for (no window: not applied)", fullScreen ? "on" : "off");
}
void setWindowScale(int percent) {
    if (WindowControl* window = services().find<WindowControl>()) window->setWindowScale(percent);
    else Log::info("app: window scale {} % asked for (no window: not applied)", percent);
}
bool setClipboardText(const std::string& text) {
    if (headless) {
        Log::info("app: clipboard: {} (headless: not set)", text);
        return true;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::warn("app: cannot set the clipboard: {}", SDL_GetError());
        return false;
    }
    return true;
}
std::shared_ptr<const FrameCapture> captureFrame(CaptureContent content) {
    if (FrameCapturing* capturing = services().find<FrameCapturing>()) return capturing->capture(content);
    Log::warn("app: a picture of the frame was asked for, with no engine to draw it");
    auto failed = std::make_shared<FrameCapture>(content);
    failed->finish({});
    return failed;
}
const std::string& dataDir() { return data; }
void setHeadless(bool h) { headless = h; }
void setDataDir(std::string dir) {
    // Lets a file name be appended directly: "save" becomes "save/". Empty stays empty, since "/"
    // would mean the root folder.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    data = std::move(dir);
}

}  // namespace zv::App
