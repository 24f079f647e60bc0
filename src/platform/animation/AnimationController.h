#pragma once
// The state machine an Animator runs, authored as JSON in assets/animations/controllers/<name>.json:
//
// {
//   "parameters": [ { "name": "jump", "type": "trigger" }, { "name": "speed", "type": "float", "default": 0 } ],
//   "states": [ { "name": "idle", "clip": "square_idle" }, { "name": "jump", "clip": "square_jump", "speed": 1.5 } ],
//   "defaultState": "idle",
//   "transitions": [
//     { "from": "any", "to": "jump", "conditions": [ { "param": "jump", "mode": "if" } ] },
//     { "from": "jump", "to": "idle", "hasExitTime": true, "exitTime": 1 }
//   ]
// }
//
// parameters: type "bool", "int", "float" or "trigger"; "default" is optional (false / 0).
// states: "clip" (optional: a state without one plays nothing and counts as played through), "speed"
// (default 1), "loop" (optional: overrides the clip's own flag).
// defaultState: optional, the first state when left out.
// transitions: "from" a state or "any" (checked first, in file order, then the current state's own).
// conditions, all of which must hold: "if" (bool or trigger set), "ifNot" (bool clear), "equals" and
// "notEquals" (int), "greater" and "less" (int or float), each with a "value" but "if"/"ifNot".
// "exitTime" (normalized: 1 is one full play of the clip) lets the transition happen only once the
// state has played that far; it applies when "hasExitTime" is true, which giving an exitTime implies.
// hasExitTime without an exitTime waits for 1. A transition needs conditions or an exit time.
// "canTransitionToSelf" (default true) lets an "any" transition restart the state it leads to.
// Any mistake is a content error naming the file and the field, and the controller is left empty.

#include "platform/core/Json.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class AnimationController {
public:
    enum class ParamType { Bool, Int, Float, Trigger };
    enum class Mode { If, IfNot, Equals, NotEquals, Greater, Less };

    struct Parameter {
        std::string name;
        ParamType type = ParamType::Bool;
        float defaultValue = 0;  // bools and triggers: 0 or 1; ints: a whole number
    };
    struct State {
        std::string name;
        std::string clip;  // empty: none
        float speed = 1;
        int loop = -1;  // -1: as the clip says, else 0 or 1
    };
    struct Condition {
        int param = 0;
        Mode mode = Mode::If;
        float value = 0;
    };
    struct Transition {
        int from = ANY;
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;
        bool canTransitionToSelf = true;
    };
    static constexpr int ANY = -1;

    explicit AnimationController(std::string name = "") : name_(std::move(name)) {}

    // Builds a controller from its JSON; file names the source in error lines. Never null: one with errors
    // comes back empty after the errors are logged.
    static std::shared_ptr<AnimationController> fromJson(const Json& j, const std::string& name,
                                                         const std::string& file);

    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<State>& states() const { return states_; }
    // Transitions from "any" first, then the rest, each group in file order.
    const std::vector<Transition>& transitions() const { return transitions_; }
    // The state entered at start, or -1 when there are no states.
    int defaultState() const { return defaultState_; }
    // Indices by name, or -1.
    int findState(std::string_view name) const;
    int findParameter(std::string_view name) const;

    // True the first time a name is reported, so that each unknown parameter is logged once.
    bool firstWarningFor(std::string_view name) const;

private:
    std::string name_;
    std::string file_;
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    int defaultState_ = -1;
    mutable std::vector<std::string> warned_;
};

}  // namespace zv
