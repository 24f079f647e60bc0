/*
 * Builds the description of a state machine from JSON and finds its parts by name; it does not run
 * the machine. fromJson parses parameters, then states, then transitions, because a transition
 * stores indices into the first two lists and its conditions are checked against the parameter
 * types. Mistakes add to one shared Problems count, and the lists are moved into the controller
 * only when it is 0. Parameters and states with mistakes stay in the local lists meanwhile, so
 * that transitions can still find them by name.
 */
#include "platform/animation/AnimationController.h"

#include "platform/scene/FieldReader.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

using Controller = AnimationController;

using Content::Problems;
using Content::member;

// A list of objects under key; reports anything else. Missing gives an empty list.
const Json* objectList(const Json& j, const char* key, const char* shape, Problems& p) {
    // Null means missing or malformed, and only the latter is counted in p. One element that is
    // not an object refuses the whole list, so callers use the elements as objects without
    // checking.
    const Json* v = member(j, key);
    if (!v) return nullptr;
    bool ok = v->is_array();
    if (ok)
        for (auto& e : *v) ok = ok && e.is_object();
    if (!ok) {
        p.error(key, std::string("a list of objects ") + shape, v);
        return nullptr;
    }
    return v;
}

// Optional covers only a missing key: an empty text or a value of another type is an error either
// way. out changes only on success.
bool readText(const Json& j, const char* key, const std::string& where, Problems& p, std::string& out,
              bool required) {
    const Json* v = member(j, key);
    if (!v && !required) return false;
    if (!v || !v->is_string() || v->get<std::string>().empty()) {
        p.error(where + key, "a name (text)", v);
        return false;
    }
    out = v->get<std::string>();
    return true;
}

void parseParameters(const Json& j, Problems& p, std::vector<Controller::Parameter>& out) {
    const Json* list = objectList(j, "parameters", "[{\"name\", \"type\"}, ...]", p);
    if (!list) return;
    for (size_t i = 0; i < list->size(); i++) {
        const Json& pj = (*list)[i];
        std::string at = "parameters[" + std::to_string(i) + "].";
        Controller::Parameter param;
        readText(pj, "name", at, p, param.name, true);
        const Json* type = member(pj, "type");
        // Settled before the default, which is checked against it. An unknown type leaves Bool in
        // place, so a "default" of 0.5 is then reported as well.
        if (type && *type == "bool") param.type = Controller::ParamType::Bool;
        else if (type && *type == "int") param.type = Controller::ParamType::Int;
        else if (type && *type == "float") param.type = Controller::ParamType::Float;
        else if (type && *type == "trigger") param.type = Controller::ParamType::Trigger;
        else p.error(at + "type", "one of \"bool\" \"int\" \"float\" \"trigger\"", type);
        if (const Json* d = member(pj, "default")) {
            bool isBool = param.type == Controller::ParamType::Bool || param.type == Controller::ParamType::Trigger;
            if (isBool && d->is_boolean()) param.defaultValue = d->get<bool>() ? 1.0f : 0.0f;
            else if (param.type == Controller::ParamType::Int && d->is_number_integer()) param.defaultValue = d->get<float>();
            else if (param.type == Controller::ParamType::Float && d->is_number()) param.defaultValue = d->get<float>();
            else p.error(at + "default", isBool ? "true or false" : param.type == Controller::ParamType::Int ? "a whole number" : "a number", d);
        }
        // Looks only at earlier entries, so the second of two equal names is the one reported. An
        // empty name is skipped because readText has already reported it.
        for (auto& other : out)
            if (!param.name.empty() && other.name == param.name) {
                const Json name = param.name;
                p.error(at + "name", "a name not used by another parameter", &name);
            }
        out.push_back(std::move(param));
    }
}

void parseStates(const Json& j, Problems& p, std::vector<Controller::State>& out) {
    const Json* list = objectList(j, "states", "[{\"name\", \"clip\"}, ...]", p);
    if (!list) return;
    for (size_t i = 0; i < list->size(); i++) {
        const Json& sj = (*list)[i];
        std::string at = "states[" + std::to_string(i) + "].";
        Controller::State state;
        readText(sj, "name", at, p, state.name, true);
        // A state that plays nothing has to leave the key out, since readText refuses an empty
        // name.
        readText(sj, "clip", at, p, state.clip, false);
        if (const Json* s = member(sj, "speed")) {
            if (s->is_number() && s->get<float>() >= 0) state.speed = s->get<float>();
            else p.error(at + "speed", "a number, 0 or more", s);
        }
        if (const Json* l = member(sj, "loop")) {
            // Stays -1 when the key is missing, which keeps "loop": false (0) apart from leaving
            // the choice to the clip.
            if (l->is_boolean()) state.loop = l->get<bool>() ? 1 : 0;
            else p.error(at + "loop", "true or false", l);
        }
        // indexOf returns the first match, so a second state of the same name could not be reached
        // by a transition.
        for (auto& other : out)
            if (!state.name.empty() && other.name == state.name) {
                const Json name = state.name;
                p.error(at + "name", "a name not used by another state", &name);
            }
        out.push_back(std::move(state));
    }
}

int indexOf(const auto& items, std::string_view name) {
    for (size_t i = 0; i < items.size(); i++)
        if (items[i].name == name) return static_cast<int>(i);
    return -1;
}

// Adds the condition to t only when parameter, mode and value all fit; otherwise it reports the
// first mistake found and adds nothing.
void parseCondition(const Json& cj, const std::string& at, const std::vector<Controller::Parameter>& params,
                    Problems& p, Controller::Transition& t) {
    using PT = Controller::ParamType;
    using M = Controller::Mode;
    Controller::Condition c;
    std::string paramName;
    if (!readText(cj, "param", at, p, paramName, true)) return;
    c.param = indexOf(params, paramName);
    if (c.param < 0) {
        p.error(at + "param", "the name of a parameter", member(cj, "param"));
        return;
    }
    PT type = params[c.param].type;
    const Json* mode = member(cj, "mode");
    constexpr struct {
        const char* name;
        M mode;
    } MODES[] = {{"if", M::If},           {"ifNot", M::IfNot},     {"equals", M::Equals},
                 {"notEquals", M::NotEquals}, {"greater", M::Greater}, {"less", M::Less}};
    bool known = false;
    for (auto& m : MODES)
        if (mode && *mode == m.name) {
            c.mode = m.mode;
            known = true;
        }
    bool fits = false;
    // Decides which modes a parameter type takes: "greater" on a bool fails, and so does "equals"
    // on a float. A trigger takes only "if".
    switch (c.mode) {
        case M::If: fits = type == PT::Bool || type == PT::Trigger; break;
        case M::IfNot: fits = type == PT::Bool; break;
        case M::Equals:
        case M::NotEquals: fits = type == PT::Int; break;
        case M::Greater:
        case M::Less: fits = type == PT::Int || type == PT::Float; break;
    }
    // Both tests are needed: c.mode starts as If, so a misspelt mode on a bool would pass the fit
    // test alone.
    if (!known || !fits) {
        const char* expected = type == PT::Trigger ? "\"if\" (the parameter is a trigger)"
                               : type == PT::Bool  ? "\"if\" or \"ifNot\" (the parameter is a bool)"
                               : type == PT::Int   ? "\"equals\" \"notEquals\" \"greater\" or \"less\" (the parameter is an int)"
                                                   : "\"greater\" or \"less\" (the parameter is a float)";
        p.error(at + "mode", expected, mode);
        return;
    }
    // "if" and "ifNot" read no value. For an int, 2.5 is refused rather than cut to 2.
    if (c.mode != M::If && c.mode != M::IfNot) {
        const Json* v = member(cj, "value");
        bool ok = v && (type == PT::Int ? v->is_number_integer() : v->is_number());
        if (!ok) {
            p.error(at + "value", type == PT::Int ? "a whole number" : "a number", v);
            return;
        }
        c.value = v->get<float>();
    }
    t.conditions.push_back(c);
}

void parseTransitions(const Json& j, const std::vector<Controller::State>& states,
                      const std::vector<Controller::Parameter>& params, Problems& p,
                      std::vector<Controller::Transition>& out) {
    const Json* list = objectList(j, "transitions", "[{\"from\", \"to\", \"conditions\"}, ...]", p);
    if (!list) return;
    for (size_t i = 0; i < list->size(); i++) {
        const Json& tj = (*list)[i];
        std::string at = "transitions[" + std::to_string(i) + "].";
        Controller::Transition t;
        std::string from, to;
        // "any" is tested before the state names and leaves from at its default, ANY. A state
        // called "any" therefore can't be named as a source.
        if (readText(tj, "from", at, p, from, true) && from != "any") {
            t.from = indexOf(states, from);
            // indexOf's -1 has the same value as ANY, so an unknown name has to be an error;
            // otherwise the transition would count as one from any state.
            if (t.from < 0) p.error(at + "from", "\"any\" or the name of a state", member(tj, "from"));
        }
        if (readText(tj, "to", at, p, to, true)) {
            t.to = indexOf(states, to);
            if (t.to < 0) p.error(at + "to", "the name of a state", member(tj, "to"));
        }
        const Json* cs = member(tj, "conditions");
        if (cs) {
            if (!cs->is_array()) p.error(at + "conditions", "a list of conditions [{\"param\", \"mode\"}, ...]", cs);
            else
                for (size_t k = 0; k < cs->size(); k++) {
                    std::string cat = at + "conditions[" + std::to_string(k) + "].";
                    if ((*cs)[k].is_object()) parseCondition((*cs)[k], cat, params, p, t);
                    else p.error(cat.substr(0, cat.size() - 1), "an object ({\"param\", \"mode\"})", &(*cs)[k]);
                }
        }
        // Read before "hasExitTime", so an explicit flag wins: "exitTime": 0.8 with "hasExitTime":
        // false stores 0.8 but leaves the flag off. With only "hasExitTime": true the time stays
        // 1.
        const Json* exitTime = member(tj, "exitTime");
        if (exitTime) {
            if (exitTime->is_number() && exitTime->get<float>() >= 0) {
                t.exitTime = exitTime->get<float>();
                t.hasExitTime = true;
            } else {
                p.error(at + "exitTime", "a normalized time, 0 or more (1: the end of the clip)", exitTime);
            }
        }
        if (const Json* h = member(tj, "hasExitTime")) {
            if (h->is_boolean()) t.hasExitTime = h->get<bool>();
            else p.error(at + "hasExitTime", "true or false", h);
        }
        if (const Json* self = member(tj, "canTransitionToSelf")) {
            if (self->is_boolean()) t.canTransitionToSelf = self->get<bool>();
            else p.error(at + "canTransitionToSelf", "true or false", self);
        }
        bool conditionsGiven = cs && cs->is_array() && !cs->empty();  // when they failed, that was reported
        // An empty conditions list counts as none, so it needs an exit time too.
        if (!t.hasExitTime && !conditionsGiven)
            p.error(at + "conditions", "conditions or an exit time (else it would fire every frame)", nullptr);
        out.push_back(std::move(t));
    }
    // Stable, so file order survives within both groups: sources idle, any, jump, any become any,
    // any, idle, jump. It runs after the loop because positions no longer match the file from here
    // on.
    std::stable_partition(out.begin(), out.end(), [](auto& t) { return t.from == Controller::ANY; });
}

}  // namespace

std::shared_ptr<AnimationController> AnimationController::fromJson(const Json& j, const std::string& name,
                                                                   const std::string& file) {
    auto c = std::make_shared<AnimationController>(name);
    c->file_ = file;
    Problems p{file, "animator controller"};
    if (!j.is_object()) {
        p.error("(top)", "an object ({\"parameters\", \"states\", \"transitions\"})", &j);
        return c;
    }
    std::vector<Parameter> params;
    std::vector<State> states;
    std::vector<Transition> transitions;
    parseParameters(j, p, params);
    parseStates(j, p, states);
    parseTransitions(j, states, params, p, transitions);
    // The first state unless "defaultState" names another; with no states it is -1. Naming one
    // while the list is empty is an error, since indexOf finds nothing.
    int defaultState = states.empty() ? -1 : 0;
    std::string def;
    if (readText(j, "defaultState", "", p, def, false)) {
        defaultState = indexOf(states, def);
        if (defaultState < 0) p.error("defaultState", "the name of a state", member(j, "defaultState"));
    }
    // Returning here leaves the name and file set, the lists empty and defaultState_ at -1.
    if (p.count > 0) return c;
    c->parameters_ = std::move(params);
    c->states_ = std::move(states);
    c->transitions_ = std::move(transitions);
    c->defaultState_ = defaultState;
    return c;
}

// Scans for the exact name. The index fits states(), whose order is fixed once fromJson has filled
// it.
int AnimationController::findState(std::string_view name) const { return indexOf(states_, name); }
int AnimationController::findParameter(std::string_view name) const { return indexOf(parameters_, name); }

// One list serves every user of this controller, so a name reported for one is not reported again
// for another. It grows by one entry per distinct name, and being mutable it can do so from this
// const method.
bool AnimationController::firstWarningFor(std::string_view name) const {
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return false;
    warned_.emplace_back(name);
    return true;
}

}  // namespace zv
