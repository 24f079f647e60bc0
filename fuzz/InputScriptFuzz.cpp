// Fuzzes the scripted-input parser (InputScript::parse): any text is parsed or refused with an error that
// names the line; a parsed script then plays its events without a crash.

#include "platform/services/Dialog.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/core/Log.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zv::Log::setConsoleLevel(zv::Log::Level::Off);
    zv::Dialog::registerScriptVerb();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    zv::InputScript script;
    if (!script.parse(text, "fuzz.txt")) {
        if (script.error().rfind("fuzz.txt:", 0) != 0) __builtin_trap();  // the error names where
        return 0;
    }
    zv::Input::reset();
    zv::Dialog::reset();
    // Each frame that has events, in order: apply() plays them all, so the loop always moves on.
    while (auto frame = script.nextFrame()) {
        zv::Input::beginFrame();
        script.apply(*frame);
    }
    return 0;
}
