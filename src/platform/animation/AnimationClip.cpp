/*
 * Turns clip JSON into curves and events, and works out a curve's value at a given time. fromJson
 * gathers everything in local lists while one Problems object counts the mistakes, and moves the
 * lists into the clip only when that count is 0, so a clip is either whole or empty. sample
 * depends on this parsing, because it searches keys that parseCurve has sorted. The warn-once
 * flags are sized at the end of fromJson and change later through const methods.
 */
#include "platform/animation/AnimationClip.h"

#include "platform/scene/FieldReader.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace zv {

namespace {

// Read in both directions: parseCurve goes from the authored name to the enum value, propertyName
// from the enum value to the name. A property left out here is refused when a clip is parsed and
// prints as "?".
constexpr struct {
    AnimationClip::Property property;
    const char* name;
} PROPERTIES[] = {
    {AnimationClip::Property::Position, "position"}, {AnimationClip::Property::PositionX, "position.x"},
    {AnimationClip::Property::PositionY, "position.y"}, {AnimationClip::Property::Rotation, "rotation"},
    {AnimationClip::Property::Scale, "scale"},       {AnimationClip::Property::ScaleX, "scale.x"},
    {AnimationClip::Property::ScaleY, "scale.y"},    {AnimationClip::Property::Color, "color"},
    {AnimationClip::Property::Alpha, "alpha"},       {AnimationClip::Property::Active, "active"},
};

using Content::Problems;
using Content::member;

// Returns true only when out was written, so the caller's default stands otherwise. A missing key
// is an error only when required; a negative number or a value of another type is an error either
// way.
bool readNumber(const Json& j, const char* key, const std::string& where, Problems& p, float& out, bool required) {
    const Json* v = member(j, key);
    if (!v) {
        if (required) p.error(where + key, "a number", nullptr);
        return false;
    }
    if (!v->is_number() || v->get<float>() < 0) {
        p.error(where + key, "a number of seconds, 0 or more", v);
        return false;
    }
    out = v->get<float>();
    return true;
}

// The length must be exactly n. After false, out may hold the numbers that came before the bad
// element, so it must not be used.
bool readFloats(const Json& v, float* out, size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (size_t i = 0; i < n; i++) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

// Reads a key's value for the property; false when it has the wrong shape.
bool readValue(AnimationClip::Property prop, const Json& v, float out[4]) {
    using P = AnimationClip::Property;
    switch (prop) {
        case P::Position:
            return readFloats(v, out, 2);
        case P::Scale:
            if (v.is_number()) {
                out[0] = out[1] = v.get<float>();
                return true;
            }
            return readFloats(v, out, 2);
        case P::Color:
            // Alpha is filled in first because the three-number form leaves out[3] alone: [1, 0.5,
            // 0] reads as 1, 0.5, 0, 1. The four-number form overwrites it.
            out[3] = 1.0f;
            return readFloats(v, out, 3) || readFloats(v, out, 4);
        case P::Active:
            if (!v.is_boolean()) return false;
            out[0] = v.get<bool>() ? 1.0f : 0.0f;
            return true;
        default:
            if (!v.is_number()) return false;
            out[0] = v.get<float>();
            return true;
    }
}

// Has to describe the same shapes that readValue accepts, since this is the text shown when
// readValue refuses a value.
const char* valueShape(AnimationClip::Property prop) {
    using P = AnimationClip::Property;
    switch (prop) {
        case P::Position: return "[x, y]";
        case P::Scale: return "[x, y] or a number";
        case P::Color: return "[r, g, b] or [r, g, b, a]";
        case P::Active: return "true or false";
        default: return "a number";
    }
}

void parseCurve(const Json& c, const std::string& where, Problems& p, std::vector<AnimationClip::Curve>& out) {
    if (!c.is_object()) {
        p.error(where.substr(0, where.size() - 1), "an object ({\"path\", \"property\", \"keys\"})", &c);
        return;
    }
    AnimationClip::Curve curve;
    if (const Json* path = member(c, "path")) {
        if (path->is_string()) curve.path = path->get<std::string>();
        else p.error(where + "path", "a path of object names (text)", path);
    }
    const Json* prop = member(c, "property");
    bool known = false;
    if (prop && prop->is_string())
        for (auto& pn : PROPERTIES)
            if (*prop == pn.name) {
                curve.property = pn.property;
                known = true;
            }
    // Stops here because the property decides how readValue checks each key's value.
    if (!known) {
        p.error(where + "property",
                "one of \"position\" \"position.x\" \"position.y\" \"rotation\" \"scale\" \"scale.x\" \"scale.y\" "
                "\"color\" \"alpha\" \"active\"",
                prop);
        return;
    }
    const Json* keys = member(c, "keys");
    if (!keys || !keys->is_array() || keys->empty()) {
        p.error(where + "keys", "a list of keys [{\"t\", \"v\"}, ...]", keys);
        return;
    }
    for (size_t k = 0; k < keys->size(); k++) {
        const Json& kj = (*keys)[k];
        std::string at = where + "keys[" + std::to_string(k) + "].";
        if (!kj.is_object()) {
            p.error(at.substr(0, at.size() - 1), "an object ({\"t\", \"v\"})", &kj);
            continue;
        }
        AnimationClip::Key key;
        readNumber(kj, "t", at, p, key.t, true);
        const Json* v = member(kj, "v");
        if (!v || !readValue(curve.property, *v, key.v)) p.error(at + "v", valueShape(curve.property), v);
        if (const Json* e = member(kj, "ease")) {
            std::string name = e->is_string() ? e->get<std::string>() : "";
            // "step" sets a flag of its own, which sample tests before it evaluates an ease. The
            // short names "in", "out" and "inOut" mean the quadratic eases and are matched before
            // Easing::fromName is asked.
            if (name == "step") key.step = true;
            else if (name == "in") key.ease = Ease::inQuad;
            else if (name == "out") key.ease = Ease::outQuad;
            else if (name == "inOut") key.ease = Ease::inOutQuad;
            else if (!Easing::fromName(name, key.ease))
                p.error(at + "ease", "one of \"linear\" \"step\" \"in\" \"out\" \"inOut\" (or an easing name)", e);
        }
        // Overrides an authored ease: blending false (0) at t 0 into true (1) at t 1 would give
        // 0.5 half way, which is neither.
        if (curve.property == AnimationClip::Property::Active) key.step = true;
        curve.keys.push_back(key);
    }
    // Stable, so keys at the same time keep their authored order. Two keys at t 0.5 make a jump:
    // before 0.5 the curve heads for the first of them, and from 0.5 on sample starts from the
    // second.
    std::stable_sort(curve.keys.begin(), curve.keys.end(), [](auto& a, auto& b) { return a.t < b.t; });
    out.push_back(std::move(curve));
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::fromJson(const Json& j, const std::string& name, const std::string& file) {
    auto clip = std::make_shared<AnimationClip>(name);
    clip->file_ = file;
    Problems p{file, "animation clip"};
    if (!j.is_object()) {
        p.error("(top)", "an object ({\"duration\", \"loop\", \"curves\", \"events\"})", &j);
        return clip;
    }
    float duration = 0;
    bool hasDuration = readNumber(j, "duration", "", p, duration, false);
    bool loop = false;
    if (const Json* l = member(j, "loop")) {
        if (l->is_boolean()) loop = l->get<bool>();
        else p.error("loop", "true or false", l);
    }
    std::vector<Curve> curves;
    if (const Json* cs = member(j, "curves")) {
        if (!cs->is_array()) p.error("curves", "a list of curves", cs);
        else
            for (size_t i = 0; i < cs->size(); i++)
                parseCurve((*cs)[i], "curves[" + std::to_string(i) + "].", p, curves);
    }
    std::vector<Event> events;
    if (const Json* es = member(j, "events")) {
        if (!es->is_array()) p.error("events", "a list of events [{\"t\", \"call\"}, ...]", es);
        else
            for (size_t i = 0; i < es->size(); i++) {
                const Json& ej = (*es)[i];
                std::string at = "events[" + std::to_string(i) + "].";
                if (!ej.is_object()) {
                    p.error(at.substr(0, at.size() - 1), "an object ({\"t\", \"call\"})", &ej);
                    continue;
                }
                Event e;
                readNumber(ej, "t", at, p, e.t, true);
                const Json* call = member(ej, "call");
                if (call && call->is_string() && !call->get<std::string>().empty()) e.call = call->get<std::string>();
                else p.error(at + "call", "the name of an operation (text)", call);
                events.push_back(std::move(e));
            }
    }
    // Without an authored duration the clip lasts to its latest key or event: a last key at 0.3
    // and an event at 0.5 give 0.5.
    float latest = 0;
    for (auto& c : curves) latest = std::max(latest, c.keys.back().t);
    for (auto& e : events) latest = std::max(latest, e.t);
    if (!hasDuration) duration = latest;
    // Only an authored duration can be exceeded here, as a derived one already covers the latest
    // event. Keys beyond the duration are not refused.
    for (size_t i = 0; i < events.size(); i++)
        if (events[i].t > duration) {
            Json t = events[i].t;
            p.error("events[" + std::to_string(i) + "].t", "a time within the clip's duration", &t);
        }
    // The one gate for all the mistakes above: a clip returned here has only its name and file.
    if (p.count > 0) return clip;
    std::stable_sort(events.begin(), events.end(), [](auto& a, auto& b) { return a.t < b.t; });
    clip->duration_ = duration;
    clip->loop_ = loop;
    clip->curves_ = std::move(curves);
    clip->events_ = std::move(events);
    clip->warnedCurves_.assign(clip->curves_.size(), false);
    clip->warnedEvents_.assign(clip->events_.size(), false);
    return clip;
}

// The index must be valid and the curve must have a key; neither is checked here. Writes valueSize
// floats and leaves the rest of out untouched.
void AnimationClip::sample(size_t curve, float time, float out[4]) const {
    const Curve& c = curves_[curve];
    int n = valueSize(c.property);
    // The first key after time; the value lies between it and the one before.
    auto next = std::upper_bound(c.keys.begin(), c.keys.end(), time, [](float t, const Key& k) { return t < k.t; });
    // Covers a time before the first key, a time at or after the last, and a curve with a single
    // key.
    if (next == c.keys.begin() || next == c.keys.end()) {
        const Key& k = next == c.keys.end() ? c.keys.back() : c.keys.front();
        std::copy(k.v, k.v + n, out);
        return;
    }
    const Key& a = *(next - 1);
    const Key& b = *next;
    if (a.step) {
        std::copy(a.v, a.v + n, out);
        return;
    }
    // upper_bound gives a.t <= time < b.t, so the divisor is above 0. With keys at 0 and 0.3 and
    // time 0.15 the fraction is 0.5, which a's ease then shapes. u is not clamped, so an
    // overshooting ease carries the value past b's.
    float u = Easing::evaluate(a.ease, (time - a.t) / (b.t - a.t));
    for (int i = 0; i < n; i++) out[i] = a.v[i] + (b.v[i] - a.v[i]) * u;
}

int AnimationClip::valueSize(Property p) {
    switch (p) {
        case Property::Position:
        case Property::Scale: return 2;
        case Property::Color: return 4;
        default: return 1;
    }
}

const char* AnimationClip::propertyName(Property p) {
    for (auto& pn : PROPERTIES)
        if (pn.property == p) return pn.name;
    return "?";
}

// With calls "shoot", "land", "shoot", asking for event 2 finds event 0 as the first of that name,
// sets its flag and returns true; asking for event 0 afterwards returns false. The search ends at
// the event itself at the latest.
bool AnimationClip::firstMissingReceiver(size_t event) const {
    if (event >= warnedEvents_.size()) return false;
    // Kept under the first event of that name: several events calling the same operation warn once.
    size_t first = 0;
    while (events_[first].call != events_[event].call) first++;
    if (warnedEvents_[first]) return false;
    warnedEvents_[first] = true;
    return true;
}

// Counts per curve, not per path: two curves on one missing target each return true once.
bool AnimationClip::firstMissingTarget(size_t curve) const {
    if (curve >= warnedCurves_.size() || warnedCurves_[curve]) return false;
    warnedCurves_[curve] = true;
    return true;
}

}  // namespace zv
