#pragma once
// Scripted input for headless runs: one event a line, "<frame> <event>", where event is
// left | right | back | down X Y | move X Y | up X Y (pointer positions in playfield pixels), or a verb
// another service registered (e.g. "answer yes|no" for dialogs). Blank lines and lines starting with
// '#' are skipped. A malformed line is an error naming the line.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zv {

struct ScriptEvent {
    long long frame = 0;
    std::string verb;
    std::vector<std::string> args;
    int line = 0;
};

class InputScript {
public:
    // Checks a registered verb's arguments; returns an error text, or empty when they are fine.
    using VerbCheck = std::function<std::string(const std::vector<std::string>& args)>;
    // Carries out a registered verb's event at its frame.
    using VerbAction = std::function<void(const std::vector<std::string>& args)>;
    static void registerVerb(const std::string& verb, VerbCheck check, VerbAction action);

    // Parses text; on error returns false and sets error() to "<source>:<line>: <reason>".
    bool parse(const std::string& text, const std::string& source);
    bool load(const std::string& path);
    const std::string& error() const { return error_; }
    const std::vector<ScriptEvent>& events() const { return events_; }

    // Feeds the events of this frame to Input (and registered verbs). Frames count from 0.
    void apply(long long frame);

private:
    std::vector<ScriptEvent> events_;
    size_t next_ = 0;
    std::string error_;
};

}  // namespace zv
