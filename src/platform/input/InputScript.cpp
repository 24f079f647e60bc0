#include "platform/input/InputScript.h"

#include "platform/input/Input.h"
#include "platform/core/Json.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <sstream>

namespace zv {

namespace {
struct Verb {
    InputScript::VerbCheck check;
    InputScript::VerbAction action;
};
std::map<std::string, Verb>& verbs() {
    static std::map<std::string, Verb> v;
    return v;
}

bool parseNumber(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}
}  // namespace

void InputScript::registerVerb(const std::string& verb, VerbCheck check, VerbAction action) {
    verbs()[verb] = Verb{std::move(check), std::move(action)};
}

bool InputScript::parse(const std::string& text, const std::string& source) {
    events_.clear();
    next_ = 0;
    error_.clear();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error_ = source + ":" + std::to_string(lineNo) + ": " + why + " (in \"" + line.substr(0, 80) + "\")";
        events_.clear();
        return false;
    };
    while (std::getline(in, line)) {
        lineNo++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty() || w[0][0] == '#') continue;
        ScriptEvent e;
        e.line = lineNo;
        double frame = 0;
        // The range test comes first (and refuses NaN): casting a number beyond long long is undefined.
        if (!parseNumber(w[0], frame) || !(frame >= 0 && frame <= 1e12) || frame != static_cast<long long>(frame))
            return fail("expected a frame number first");
        e.frame = static_cast<long long>(frame);
        if (w.size() < 2) return fail("expected an event after the frame number");
        e.verb = w[1];
        e.args.assign(w.begin() + 2, w.end());
        if (e.verb == "left" || e.verb == "right" || e.verb == "back") {
            if (!e.args.empty()) return fail("'" + e.verb + "' takes no arguments");
        } else if (e.verb == "down" || e.verb == "move" || e.verb == "up") {
            double x, y;
            if (e.args.size() != 2 || !parseNumber(e.args[0], x) || !parseNumber(e.args[1], y))
                return fail("'" + e.verb + "' expects two numbers: X Y");
            // apply() makes them floats: beyond a float's range the conversion is undefined.
            if (!(std::abs(x) <= FLT_MAX) || !(std::abs(y) <= FLT_MAX))
                return fail("'" + e.verb + "' expects finite numbers");
        } else if (auto it = verbs().find(e.verb); it != verbs().end()) {
            std::string why = it->second.check ? it->second.check(e.args) : "";
            if (!why.empty()) return fail(why);
        } else {
            return fail("unknown event '" + e.verb + "'");
        }
        events_.push_back(std::move(e));
    }
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return true;
}

bool InputScript::load(const std::string& path) {
    std::optional<std::string> text = readTextFile(path);
    if (!text) {
        error_ = path + ": cannot be read";
        return false;
    }
    return parse(*text, path);
}

void InputScript::apply(long long frame) {
    while (next_ < events_.size() && events_[next_].frame < frame) next_++;  // frames already past
    while (next_ < events_.size() && events_[next_].frame == frame) {
        const ScriptEvent& e = events_[next_++];
        // parse() read these with stod; stof would throw out_of_range for one too small for a float (1e-50).
        auto num = [&](size_t i) { return static_cast<float>(std::stod(e.args[i])); };
        if (e.verb == "left" || e.verb == "right") {
            Key k = e.verb == "left" ? Key::Left : Key::Right;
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
        } else if (auto it = verbs().find(e.verb); it != verbs().end() && it->second.action) {
            it->second.action(e.args);
        }
    }
}

}  // namespace zv
