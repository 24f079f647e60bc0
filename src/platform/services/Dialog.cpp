/*
 * Keeps at most one yes/no question open and hands its answer to a callback. ask() only records
 * the question; showPendingNative() or the script verb later brings the answer, and both go
 * through answer().
 */
#include "platform/services/Dialog.h"

#include "platform/services/App.h"
#include "platform/input/InputScript.h"
#include "platform/core/Log.h"

#include <SDL2/SDL.h>

namespace zv::Dialog {
namespace {
bool open = false;
bool shownNative = false;
std::string title, message;
std::function<void(bool)> callback;
}  // namespace

bool ask(const std::string& t, const std::string& m, std::function<void(bool)> onAnswer) {
    if (open) return false;
    open = true;
    shownNative = false;
    title = t;
    message = m;
    callback = std::move(onAnswer);
    Log::info("dialog: {}: {}", t, m);
    return true;
}

bool isOpen() { return open; }

void answer(bool yes) {
    if (!open) return;
    // The state is cleared and the callback moved out before it runs, so the callback can itself
    // ask the next question.
    open = false;
    auto cb = std::move(callback);
    callback = nullptr;
    if (cb) cb(yes);
}

void showPendingNative() {
    // A headless run leaves the question open for the script; shownNative keeps the box from being
    // shown twice.
    if (!open || shownNative || App::isHeadless()) return;
    shownNative = true;
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
    };
    SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION, nullptr, title.c_str(), message.c_str(), 2, buttons, nullptr};
    int pressed = 0;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        Log::warn("dialog: cannot show a message box: {}", SDL_GetError());
        // A box that cannot be shown counts as No, so the question does not stay open for ever.
        pressed = 0;
    }
    answer(pressed == 1);
}

void registerScriptVerb() {
    // The first function returns an empty text for valid arguments, else the error. The second
    // reads a[0] unchecked and so depends on that check.
    InputScript::registerVerb(
        "answer",
        [](const std::vector<std::string>& a) -> std::string {
            if (a.size() == 1 && (a[0] == "yes" || a[0] == "no")) return "";
            return "'answer' expects yes or no";
        },
        [](const std::vector<std::string>& a) { answer(a[0] == "yes"); });
}

// Drops an open question without calling its callback.
void reset() {
    open = false;
    shownNative = false;
    callback = nullptr;
}

}  // namespace zv::Dialog
