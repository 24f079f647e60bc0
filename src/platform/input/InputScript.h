#pragma once
// Scripted input for headless runs: one event a line, "<frame> <event>", where event is
// left | right | back | down X Y | move X Y | up X Y (pointer positions in playfield pixels), a verb of the
// script's own (the engine's: key, pad, tap...), or a verb another service registered (e.g. "answer
// yes|no" for dialogs). Blank lines and lines starting with '#' are skipped. Lines go in frame order
// (events of one frame in the order they are written). A malformed line, or one whose frame comes
// before the line above it, is an error naming the line.
//
// The script is read as a stream: checked whole when it is loaded, then read again an event at a time
// as the frames reach it, so that its length costs no memory.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <streambuf>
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
    // A line longer than this is refused (a comment is only skipped).
    static constexpr size_t MAX_LINE_CHARS = 4096;

    // Checks a registered verb's arguments; returns an error text, or empty when they are fine.
    using VerbCheck = std::function<std::string(const std::vector<std::string>& args)>;
    // Carries out a registered verb's event at its frame.
    using VerbAction = std::function<void(const std::vector<std::string>& args)>;
    static void registerVerb(const std::string& verb, VerbCheck check, VerbAction action);
    // Carries out a verb of this script's own; the event says where it was written (for error texts).
    using EventAction = std::function<void(const ScriptEvent& event)>;
    // A verb of this script only, found before the registered ones; add it before parse() or load().
    void addVerb(const std::string& verb, VerbCheck check, EventAction action);

    InputScript();
    ~InputScript();
    InputScript(const InputScript&) = delete;
    InputScript& operator=(const InputScript&) = delete;

    // Takes a script held in memory; on error returns false and sets error() to "<source>:<line>: <reason>".
    bool parse(const std::string& text, const std::string& source);
    // Takes the script in the file at path, which must stay as it is while the run plays it; same errors.
    bool load(const std::string& path);
    const std::string& error() const { return error_; }
    // "<source>:<line>" of an event, as errors name lines.
    std::string where(const ScriptEvent& event) const;
    // How many events the script holds.
    size_t eventCount() const { return eventCount_; }
    // The frame of the next event still to play; nullopt once every event has played.
    std::optional<long long> nextFrame() const;

    // Feeds the events of this frame to Input (and registered verbs). Frames count from 0; events of
    // frames already past are skipped.
    void apply(long long frame);

private:
    enum class Read { Event, End, Error };
    bool start(std::unique_ptr<std::streambuf> in, const std::string& source);
    // The next event from the stream (blank lines and comments skipped); Error sets error_.
    Read readEvent(ScriptEvent& out);
    void advance();
    void play(const ScriptEvent& e);

    struct OwnVerb {
        VerbCheck check;
        EventAction action;
    };
    std::map<std::string, OwnVerb> ownVerbs_;
    std::unique_ptr<std::streambuf> in_;
    std::string source_;
    int lineNo_ = 0;
    long long lastFrame_ = 0;
    std::optional<ScriptEvent> pending_;
    size_t eventCount_ = 0;
    std::string error_;
};

}  // namespace zv
