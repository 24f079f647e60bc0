#pragma once
// An animation clip: curves that set properties of an object and its descendants over time, and events
// that call named operations. Authored as JSON in assets/animations/<name>.json:
//
// {
//   "duration": 1.0, "loop": false,
//   "curves": [
//     { "path": "Sprite", "property": "alpha",
//       "keys": [ { "t": 0, "v": 0 }, { "t": 0.3, "v": 1, "ease": "out" } ] }
//   ],
//   "events": [ { "t": 0.5, "call": "shoot" } ]
// }
//
// path: the target, relative to the animated object ("" is the object itself, "Body/Arm" a grandchild).
// property and its "v": "position" [x, y], "position.x", "position.y", "rotation" (degrees), "scale"
// [x, y] or one number, "scale.x", "scale.y", "color" [r, g, b] or [r, g, b, a], "alpha", "active"
// (true/false, always steps). Values are local and absolute; position keeps the target's depth.
// A key's "ease" shapes the stretch from it to the next key: "linear" (default), "step" (hold this value),
// "in", "out", "inOut", or any easing name of Easing.h ("outBack"). Before the first key a curve holds
// the first value, after the last the last one.
// duration defaults to the latest key or event. Any mistake in the file is a content error naming the file
// and the field, and the clip is left empty (no curves, no events, no length).

#include "platform/core/Easing.h"
#include "platform/core/Json.h"

#include <memory>
#include <string>
#include <vector>

namespace zv {

class AnimationClip {
public:
    enum class Property { Position, PositionX, PositionY, Rotation, Scale, ScaleX, ScaleY, Color, Alpha, Active };

    struct Key {
        float t = 0;
        float v[4] = {0, 0, 0, 0};
        bool step = false;
        Ease ease = Ease::linear;
    };
    struct Curve {
        std::string path;
        Property property = Property::Position;
        std::vector<Key> keys;  // sorted by time, never empty
    };
    struct Event {
        float t = 0;
        std::string call;
    };

    // An empty clip (no curves, no events, no length) of that name.
    explicit AnimationClip(std::string name = "") : name_(std::move(name)) {}

    // Builds a clip from its JSON; file names the source in error lines. Never null: a clip with errors
    // comes back empty after the errors are logged.
    static std::shared_ptr<AnimationClip> fromJson(const Json& j, const std::string& name, const std::string& file);

    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    float duration() const { return duration_; }
    bool loop() const { return loop_; }
    const std::vector<Curve>& curves() const { return curves_; }
    // Sorted by time; events at the same time keep their authored order.
    const std::vector<Event>& events() const { return events_; }
    bool empty() const { return curves_.empty() && events_.empty(); }

    // The value of curve index at time seconds (not wrapped: callers wrap looping time). Writes as many
    // floats as the property has (1, 2 or 4; active gives 0 or 1).
    void sample(size_t curve, float time, float out[4]) const;
    // How many floats a property's value has.
    static int valueSize(Property p);
    static const char* propertyName(Property p);

    // Warn-once bookkeeping shared by everyone playing this clip: true the first time it is asked for
    // (a missing receiver: once per operation name).
    bool firstMissingReceiver(size_t event) const;
    bool firstMissingTarget(size_t curve) const;

private:
    std::string name_;
    std::string file_;
    float duration_ = 0;
    bool loop_ = false;
    std::vector<Curve> curves_;
    std::vector<Event> events_;
    mutable std::vector<bool> warnedEvents_;
    mutable std::vector<bool> warnedCurves_;
};

}  // namespace zv
