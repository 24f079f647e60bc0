#pragma once
// Application services the game asks of the platform: frame rate, screen sleep, quitting, loading a
// scene, the data folder, pictures of the frame, the clipboard, and whether this is a headless run.

#include "platform/scene/Services.h"
#include "platform/services/FrameCapture.h"
#include "platform/services/SceneLoad.h"

#include <functional>
#include <memory>
#include <string>

namespace zv::App {

void setTargetFrameRate(int fps);
int targetFrameRate();
void keepScreenOn(bool on);
// Ends the main loop after this frame (the application's quit moment runs first).
void quit();
bool quitRequested();
// The window's close request (the phone's back key at the top level): goes to the close handler when
// the game set one (it asks whether to quit), else quits.
void requestClose();
// The game's answer to a close request; an empty function removes it. The setter's owner removes it
// when it goes.
void setCloseHandler(std::function<void()> handler);
// Reloads (or loads) a scene at the end of this frame.
void loadScene(const std::string& name);
// Loads a scene in the background and switches to it once it is in (SceneLoad.h): read progress() and
// isDone() once a frame. Never null. Without a background loader (a bare scene in a test) it is a
// plain loadScene, done at once.
std::shared_ptr<const SceneLoad> loadSceneAsync(const std::string& name);
bool isHeadless();
// Opens a web address in the system's browser (headless: logs it). False, logged, when it cannot.
bool openUrl(const std::string& url);
// The window's full screen and its size in percent of the opening size (WindowControl.h); headless:
// a log line, and isFullScreen() is false.
bool isFullScreen();
void setFullScreen(bool fullScreen);
void setWindowScale(int percent);
// Puts text on the system's clipboard (headless: logs it and says yes). False, logged, when it cannot.
bool setClipboardText(const std::string& text);
// A picture of this frame as drawn at its end, in the playfield's pixels (FrameCapture.h): keep the
// handle and read it once isDone(), from the next frame on; drop it to cancel. Never null. Without an
// engine (a bare scene in a test) it is done at once and failed, logged. Main thread only.
std::shared_ptr<const FrameCapture> captureFrame(CaptureContent content = CaptureContent::World);
// The services that are not scene objects and live as long as the program (the cloud progress
// record, ...): registered without an owner, removed by their destructors.
Services& services();
// The persistent data folder, with a trailing '/'.
const std::string& dataDir();

// Engine side.
void setHeadless(bool headless);
void setDataDir(std::string dir);
void resetQuit();

}  // namespace zv::App
