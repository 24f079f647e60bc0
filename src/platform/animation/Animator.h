#pragma once
// Plays an AnimationController: parameters set by game code choose, through the transitions, which state
// (and so which clip) plays on this object. Transitions cut, with no blending.
//
// Template fields: "controller" (a name for AnimationLibrary), "speed" (default 1).
//
// Each update checks the transitions once (those from "any" first, then the current state's own) and
// takes the first that holds, consuming the triggers its conditions name, then moves the clip on by
// Time::deltaTime() * speed * the state's speed. A trigger stays set until a transition consumes it or
// resetTrigger clears it. Unknown parameter and state names log a warning once and are ignored.
// Clearing enabled pauses the animator where it is; an object deactivated and activated again (a pooled
// one) starts over from the default state with the parameters' defaults.

#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationPlayback.h"
#include "platform/scene/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class Animator : public Component {
    ZV_COMPONENT(Animator)

public:
    // Multiplies every state's speed; negative counts as 0.
    float speed = 1.0f;

    void load(FieldReader& r) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Runs the named controller (AnimationLibrary) from its default state (entered now, or at awake when
    // called before), parameters at their defaults.
    void setController(const std::string& name);
    void setController(std::shared_ptr<const AnimationController> controller);
    const AnimationController* controller() const { return controller_.get(); }

    void setBool(std::string_view name, bool value);
    // Also answers whether a trigger is set. Unknown names give false.
    bool getBool(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);

    // Enters the state now, from its beginning. False, after a warning, for an unknown state.
    bool play(std::string_view stateName);
    // Empty without a state.
    const std::string& currentStateName() const;
    bool isInState(std::string_view stateName) const;
    // How far the current state has played, in plays of its clip (1.5: once and a half). A state without
    // a clip, or with an empty one, counts as played through (1).
    float normalizedTime() const;

private:
    // The parameter's index when it exists and has one of the types; else logs once and gives -1.
    int parameter(std::string_view name, AnimationController::ParamType a, AnimationController::ParamType b) const;
    // Parameters to their defaults and, once awake, the default state.
    void reset();
    void enterDefault();
    void enter(int state);
    bool holds(const AnimationController::Transition& t) const;

    std::shared_ptr<const AnimationController> controller_;
    std::vector<std::shared_ptr<const AnimationClip>> clips_;  // per state
    std::vector<float> values_;                                // per parameter
    int state_ = -1;
    AnimationPlayback playback_;
    bool resetOnEnable_ = false;
    bool awoken_ = false;
};

}  // namespace zv
