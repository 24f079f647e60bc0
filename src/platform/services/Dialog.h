#pragma once
// The native yes/no dialog. In a window it is the system's message box; in a headless run it stays open
// until the input script answers it ("<frame> answer yes|no"). The answer reaches the callback on the
// main thread, at the start of a frame.

#include <functional>
#include <string>

namespace zv::Dialog {

// Opens the dialog; a second one while one is open is refused (returns false).
bool ask(const std::string& title, const std::string& message, std::function<void(bool yes)> onAnswer);
bool isOpen();

// Engine side: shows a pending dialog (window) or delivers a scripted answer.
void answer(bool yes);
void showPendingNative();
void registerScriptVerb();
void reset();

}  // namespace zv::Dialog
