/*
 * Reads an input script twice from one stream buffer and turns its events into Input calls or verb
 * actions. start() runs readEvent() over the whole text to check and count it, then rewinds, and
 * advance() keeps one parsed event at a time in pending_. apply() plays that event when its frame
 * comes and fetches the next. Verbs have to be known before parse() or load(), since the check
 * refuses unknown ones.
 */
#include "platform/input/InputScript.h"

#include "platform/core/DisplayText.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace zv {

namespace {
struct Verb {
    InputScript::VerbCheck check;
    InputScript::VerbAction action;
};
// Made on first use, so a verb can be registered from another file's static initialiser, whatever
// order those run in.
std::map<std::string, Verb>& verbs() {
    static std::map<std::string, Verb> v;
    return v;
}

bool parseNumber(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        // The whole word has to be a number: "12x" stops after 2 of its 3 characters and is
        // refused. Words that stod throws on, such as "abc" or "1e999", end in the catch.
        return used == s.size();
    } catch (...) {
        return false;
    }
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// One line without its '\n', at most MAX_LINE_CHARS of it kept; false at the end of the input.
bool readLine(std::streambuf& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    int c = in.sbumpc();
    // Only an end before any character counts as the end of the input, so a last line without a
    // newline is still returned.
    if (c == std::char_traits<char>::eof()) return false;
    for (; c != std::char_traits<char>::eof() && c != '\n'; c = in.sbumpc()) {
        // Characters past the limit are read but dropped, so the next call starts at the next line
        // and the kept text stays bounded.
        if (line.size() < InputScript::MAX_LINE_CHARS) line.push_back(static_cast<char>(c));
        else tooLong = true;
    }
    return true;
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> w;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) i++;
        size_t j = i;
        while (j < line.size() && !isSpace(line[j])) j++;
        // Trailing blanks leave j equal to i, and no empty word is added; readEvent() relies on
        // this when it looks at w[0][0].
        if (j > i) w.emplace_back(line, i, j - i);
        i = j;
    }
    return w;
}
}  // namespace

void InputScript::registerVerb(const std::string& verb, VerbCheck check, VerbAction action) {
    verbs()[verb] = Verb{std::move(check), std::move(action)};
}

void InputScript::addVerb(const std::string& verb, VerbCheck check, EventAction action) {
    ownVerbs_[verb] = OwnVerb{std::move(check), std::move(action)};
}

std::string InputScript::where(const ScriptEvent& e) const { return source_ + ":" + std::to_string(e.line); }

InputScript::InputScript() = default;
InputScript::~InputScript() = default;

bool InputScript::parse(const std::string& text, const std::string& source) {
    return start(std::make_unique<std::stringbuf>(text, std::ios::in), source);
}

bool InputScript::load(const std::string& path) {
    error_.clear();
    std::error_code ec;
    // Opening a folder can succeed on some platforms and fail only at the first read, so it is
    // ruled out beforehand.
    if (std::filesystem::is_directory(path, ec)) {
        error_ = path + ": is a folder, not a script";
        return false;
    }
    auto file = std::make_unique<std::filebuf>();
    if (!file->open(path, std::ios::in | std::ios::binary)) {
        error_ = path + ": cannot be read: " + std::strerror(errno);
        return false;
    }
    if (std::filesystem::is_regular_file(path, ec)) return start(std::move(file), path);
    // A pipe (--input <(make-script)) cannot be read twice: it is held in memory instead.
    std::ostringstream text;
    text << file.get();
    return parse(text.str(), path);
}

bool InputScript::start(std::unique_ptr<std::streambuf> in, const std::string& source) {
    in_ = std::move(in);
    source_ = source;
    error_.clear();
    pending_.reset();
    eventCount_ = 0;
    // Checked whole first, so that a bad line fails the run before it starts.
    lineNo_ = 0;
    lastFrame_ = 0;
    ScriptEvent e;
    Read r;
    while ((r = readEvent(e)) == Read::Event) eventCount_++;
    if (r == Read::Error) {
        in_.reset();
        eventCount_ = 0;
        return false;
    }
    // Playing reads the same buffer again, so a source that cannot go back to its start is refused
    // here, not halfway through the run.
    if (in_->pubseekpos(0, std::ios::in) != std::streampos(0)) {
        error_ = source + ": cannot be read again from its start";
        in_.reset();
        eventCount_ = 0;
        return false;
    }
    // Both go back with the stream. If the check ended at frame 90 and lastFrame_ kept that, the
    // second pass would refuse a first line at frame 0.
    lineNo_ = 0;
    lastFrame_ = 0;
    // Fetches the first event now, so that nextFrame() has an answer before the first apply().
    advance();
    return true;
}

InputScript::Read InputScript::readEvent(ScriptEvent& e) {
    std::string line;
    bool tooLong = false;
    auto fail = [&](const std::string& why) {
        error_ = source_ + ":" + std::to_string(lineNo_) + ": " + why + " (in " + DisplayText::quoted(line) + ")";
        return Read::Error;
    };
    while (readLine(*in_, line, tooLong)) {
        lineNo_++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> w = words(line);
        if (w.empty() || w[0][0] == '#') continue;
        if (tooLong) return fail("a line is at most " + std::to_string(MAX_LINE_CHARS) + " characters");
        e = ScriptEvent{};
        e.line = lineNo_;
        // Read as a double, so "1e3" is frame 1000, while 2.5 differs from its cast, 2, and is
        // refused.
        double frame = 0;
        // The range test comes first (and refuses NaN): casting a number beyond long long is undefined.
        if (!parseNumber(w[0], frame) || !(frame >= 0 && frame <= 1e12) || frame != static_cast<long long>(frame))
            return fail("expected a frame number first");
        e.frame = static_cast<long long>(frame);
        if (e.frame < lastFrame_)
            return fail("frame " + std::to_string(e.frame) + " comes after frame " + std::to_string(lastFrame_) +
                        "; lines go in frame order");
        if (w.size() < 2) return fail("expected an event after the frame number");
        e.verb = w[1];
        e.args.assign(w.begin() + 2, w.end());
        // play() tests names in this same order: built-in events, own verbs, registered verbs. A
        // verb added as "back" is therefore never reached.
        if (e.verb == "left" || e.verb == "right" || e.verb == "back") {
            if (!e.args.empty()) return fail("'" + e.verb + "' takes no arguments");
        } else if (e.verb == "down" || e.verb == "move" || e.verb == "up") {
            double x, y;
            if (e.args.size() != 2 || !parseNumber(e.args[0], x) || !parseNumber(e.args[1], y))
                return fail("'" + e.verb + "' expects two numbers: X Y");
            // play() makes them floats: beyond a float's range the conversion is undefined.
            if (!(std::abs(x) <= FLT_MAX) || !(std::abs(y) <= FLT_MAX))
                return fail("'" + e.verb + "' expects finite numbers");
        } else if (auto own = ownVerbs_.find(e.verb); own != ownVerbs_.end()) {
            // A verb without a check takes any arguments.
            std::string why = own->second.check ? own->second.check(e.args) : "";
            if (!why.empty()) return fail(why);
        } else if (auto it = verbs().find(e.verb); it != verbs().end()) {
            std::string why = it->second.check ? it->second.check(e.args) : "";
            if (!why.empty()) return fail(why);
        } else {
            return fail("unknown event '" + DisplayText::escaped(e.verb, 40) + "'");
        }
        lastFrame_ = e.frame;
        return Read::Event;
    }
    return Read::End;
}

void InputScript::advance() {
    pending_.reset();
    if (!in_) return;
    ScriptEvent e;
    Read r = readEvent(e);
    if (r == Read::Event) {
        pending_ = std::move(e);
        return;
    }
    // The file changed under the run: what is left of it is not played.
    if (r == Read::Error) Log::error("input script: {}; the rest is not played", error_);
    in_.reset();
}

std::optional<long long> InputScript::nextFrame() const {
    if (!pending_) return std::nullopt;
    return pending_->frame;
}

void InputScript::apply(long long frame) {
    while (pending_ && pending_->frame < frame) advance();  // frames already past
    // With events at frames 3, 5, 5 and 8, apply(5) drops the first, plays the two at 5 and leaves
    // the one at 8 pending.
    while (pending_ && pending_->frame == frame) {
        play(*pending_);
        advance();
    }
}

void InputScript::play(const ScriptEvent& e) {
    // readEvent() checked these with stod; stof would throw out_of_range for one too small for a float (1e-50).
    auto num = [&](size_t i) { return static_cast<float>(std::stod(e.args[i])); };
    if (e.verb == "left" || e.verb == "right") {
        Key k = e.verb == "left" ? Key::Left : Key::Right;
        // For a key not already held, press and release together set both edges for this frame and
        // leave it up, so nothing has to release it later.
        Input::keyPress(k);
        Input::keyRelease(k);
    } else if (e.verb == "back") {
        Input::keyPress(Key::AcBack);
        Input::keyRelease(Key::AcBack);
    } else if (e.verb == "down") {
        Input::pointerPress({num(0), num(1)});
    } else if (e.verb == "move") {
        Input::pointerMove({num(0), num(1)});
    } else if (e.verb == "up") {
        Input::pointerRelease({num(0), num(1)});
    } else if (auto own = ownVerbs_.find(e.verb); own != ownVerbs_.end()) {
        if (own->second.action) own->second.action(e);
    } else if (auto it = verbs().find(e.verb); it != verbs().end() && it->second.action) {
        it->second.action(e.args);
    }
}

}  // namespace zv
