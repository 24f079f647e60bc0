/*
 * Runs a state machine over the controller's tables: update tests the transitions in their stored
 * order, enters the target of the first that holds and then advances the playback, so a state
 * entered in a frame also gets that frame's time. Binding a controller fetches the clip of each
 * state and fills in the parameter values, so clips_ runs parallel to the states and values_ to
 * the parameters. Setters only write values, which the next update acts on, while play enters a
 * state at once.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/AnimationLibrary.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace zv {

ZV_REGISTER_COMPONENT(Animator)

namespace {
using PT = AnimationController::ParamType;

const std::shared_ptr<const AnimationController>& noController() {
    static const std::shared_ptr<const AnimationController> c = std::make_shared<const AnimationController>();
    return c;
}

const char* paramTypeName(PT t) {
    switch (t) {
        case PT::Bool: return "bool";
        case PT::Int: return "int";
        case PT::Float: return "float";
        case PT::Trigger: return "trigger";
    }
    return "?";
}
}  // namespace

// The controller is bound here so that components awoken before this one can set its parameters; its
// default state is entered in awake, once the whole instance (the curves' targets) exists.
void Animator::load(FieldReader& r) {
    std::string name;
    r.read("controller", name);
    r.read("speed", speed);
    if (!name.empty()) setController(name);
}

// awoken_ is set first because setController enters the default state only when it is set. A state
// already entered, as by an earlier play, is kept.
void Animator::awake() {
    awoken_ = true;
    if (!controller_) setController(noController());
    else if (state_ < 0) enterDefault();
}

void Animator::onEnable() {
    if (!resetOnEnable_) return;
    // Cleared before reset, whose first pose can run game code that deactivates this object and
    // sets the flag anew.
    resetOnEnable_ = false;
    reset();
}

// Still enabled here means the object was deactivated rather than the animator paused.
void Animator::onDisable() { resetOnEnable_ = enabled(); }

void Animator::setController(const std::string& name) { setController(AnimationLibrary::controller(name)); }

void Animator::setController(std::shared_ptr<const AnimationController> controller) {
    controller_ = controller ? std::move(controller) : noController();
    clips_.clear();
    // Clips are fetched for all states now, so entering one later reads no file; a state without a
    // clip gets a null entry to keep the indices aligned.
    for (auto& s : controller_->states())
        clips_.push_back(s.clip.empty() ? nullptr : AnimationLibrary::clip(s.clip));
    state_ = -1;
    playback_.stop();
    reset();
}

void Animator::reset() {
    if (!controller_) return;
    values_.clear();
    for (auto& p : controller_->parameters()) values_.push_back(p.defaultValue);
    if (awoken_) enterDefault();
}

void Animator::enterDefault() {
    int state = controller_->defaultState();
    if (state >= 0) {
        enter(state);
    } else {
        state_ = -1;
        playback_.stop();
    }
}

void Animator::enter(int state) {
    // Set before start, whose first pose can run game code: a play called from there sets its own
    // state, which must stand.
    state_ = state;
    const AnimationController::State& s = controller_->states()[state];
    const auto& clip = clips_[state];
    // A negative value defers to the clip's own flag, 1 forces looping and anything else plays it
    // once.
    bool loop = s.loop < 0 ? clip && clip->loop() : s.loop == 1;
    playback_.start(clip, gameObject(), loop);
}

bool Animator::holds(const AnimationController::Transition& t) const {
    using M = AnimationController::Mode;
    if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
    for (auto& c : t.conditions) {
        float v = values_[c.param];
        bool ok = false;
        switch (c.mode) {
            case M::If: ok = v != 0; break;
            case M::IfNot: ok = v == 0; break;
            case M::Equals: ok = v == c.value; break;
            case M::NotEquals: ok = v != c.value; break;
            case M::Greater: ok = v > c.value; break;
            case M::Less: ok = v < c.value; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::update() {
    if (!controller_ || state_ < 0) return;
    for (auto& t : controller_->transitions()) {
        if (t.from != AnimationController::ANY && t.from != state_) continue;
        // Without this, an ANY transition whose conditions stay true would restart its own state
        // on each update.
        if (t.from == AnimationController::ANY && t.to == state_ && !t.canTransitionToSelf) continue;
        if (!holds(t)) continue;
        // Consumed before enter, because game code reached from there may set the trigger again,
        // and clearing it later would lose that.
        for (auto& c : t.conditions)
            if (controller_->parameters()[c.param].type == PT::Trigger) values_[c.param] = 0;
        enter(t.to);
        // One transition per update; enter may also have led to another controller being set, so
        // the loop must not go on over this list.
        break;
    }
    if (state_ < 0) return;  // entering a state can reach game code (activation), which may reset us
    // A speed of 2 and a state speed of 1.5 give a rate of 3, so a 0.5 s frame moves the clip by
    // 1.5 s.
    float rate = std::max(0.0f, speed * controller_->states()[state_].speed);
    playback_.advance(static_cast<double>(Time::deltaTime()) * rate);
}

// Either a or b is accepted; callers with one type pass it twice, while setBool and getBool take
// triggers as well. The type warning names only a.
int Animator::parameter(std::string_view name, PT a, PT b) const {
    int i = controller_ ? controller_->findParameter(name) : -1;
    if (i < 0) {
        if (!controller_ || controller_->firstWarningFor(name))
            Log::warn("Animator on '{}': controller '{}' has no parameter '{}'; ignored", gameObject().name(),
                      controller_ ? controller_->name() : "", name);
        return -1;
    }
    PT type = controller_->parameters()[i].type;
    if (type != a && type != b) {
        if (controller_->firstWarningFor(name))
            Log::warn("Animator on '{}': parameter '{}' of controller '{}' is a {}, not a {}; ignored",
                      gameObject().name(), name, controller_->name(), paramTypeName(type), paramTypeName(a));
        return -1;
    }
    return i;
}

void Animator::setBool(std::string_view name, bool value) {
    if (int i = parameter(name, PT::Bool, PT::Trigger); i >= 0) values_[i] = value ? 1.0f : 0.0f;
}
bool Animator::getBool(std::string_view name) const {
    int i = parameter(name, PT::Bool, PT::Trigger);
    return i >= 0 && values_[i] != 0;
}
void Animator::setInteger(std::string_view name, int value) {
    if (int i = parameter(name, PT::Int, PT::Int); i >= 0) values_[i] = static_cast<float>(value);
}
int Animator::getInteger(std::string_view name) const {
    int i = parameter(name, PT::Int, PT::Int);
    return i >= 0 ? static_cast<int>(values_[i]) : 0;
}
void Animator::setFloat(std::string_view name, float value) {
    if (int i = parameter(name, PT::Float, PT::Float); i >= 0) values_[i] = value;
}
float Animator::getFloat(std::string_view name) const {
    int i = parameter(name, PT::Float, PT::Float);
    return i >= 0 ? values_[i] : 0.0f;
}
void Animator::setTrigger(std::string_view name) {
    if (int i = parameter(name, PT::Trigger, PT::Trigger); i >= 0) values_[i] = 1.0f;
}
void Animator::resetTrigger(std::string_view name) {
    if (int i = parameter(name, PT::Trigger, PT::Trigger); i >= 0) values_[i] = 0.0f;
}

bool Animator::play(std::string_view stateName) {
    int s = controller_ ? controller_->findState(stateName) : -1;
    if (s < 0) {
        // States and parameters share the warn-once list; a leading '>' keeps their names apart.
        std::string key = ">" + std::string(stateName);
        if (!controller_ || controller_->firstWarningFor(key))
            Log::warn("Animator on '{}': controller '{}' has no state '{}'; play ignored", gameObject().name(),
                      controller_ ? controller_->name() : "", stateName);
        return false;
    }
    enter(s);
    return true;
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    return state_ >= 0 ? controller_->states()[state_].name : none;
}

bool Animator::isInState(std::string_view stateName) const { return state_ >= 0 && currentStateName() == stateName; }

// The playback's time is not wrapped and runs on after a clip that does not loop has ended, so
// exit times above 1 can be reached: 3 s after entering a 2 s clip at normal speed gives 1.5,
// looping or not.
float Animator::normalizedTime() const {
    if (state_ < 0) return 0.0f;
    const AnimationClip* clip = playback_.clip();
    if (!clip || clip->duration() <= 0) return 1.0f;
    return static_cast<float>(playback_.time() / clip->duration());
}

}  // namespace zv
