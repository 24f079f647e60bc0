/*
 * Turns one authored JSON record into a TutorialStep and keeps its still-to-show flag in Prefs.
 * fromJson passes each field to a small typed reader that reports a wrong kind through
 * Content::error and returns false. A field that is absent keeps the struct's default and is no
 * error, except for the id, which is checked at the end.
 */
#include "tutorial/TutorialStep.h"

#include "platform/scene/FieldReader.h"
#include "progress/Prefs.h"

namespace zv {

namespace {

// Entries read before a bad one stay in out; that does no harm because fromJson discards the whole
// step on failure.
bool tutorialReadStrings(const Json& j, const char* key, std::vector<std::string>& out, const std::string& file,
                         const std::string& where) {
    const Json* v = Content::member(j, key);
    if (!v) return true;
    if (!v->is_array()) {
        Content::error(file, where + "." + key, "expected a list of names, found " + Content::describe(v));
        return false;
    }
    for (const Json& e : *v) {
        if (!e.is_string()) {
            Content::error(file, where + "." + key, "expected a name, found " + Content::describe(&e));
            return false;
        }
        out.push_back(e.get<std::string>());
    }
    return true;
}

bool tutorialReadVec2(const Json& j, const char* key, Vec2& out, const std::string& file, const std::string& where) {
    const Json* v = Content::member(j, key);
    if (!v) return true;
    // Exactly two numbers are accepted: [200, 90] is read, while [200] or [200, "90"] is an error
    // and leaves out unchanged.
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) {
        Content::error(file, where + "." + key, "expected [x, y], found " + Content::describe(v));
        return false;
    }
    out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
    return true;
}

bool tutorialReadString(const Json& j, const char* key, std::string& out, const std::string& file,
                        const std::string& where) {
    const Json* v = Content::member(j, key);
    if (!v) return true;
    if (!v->is_string()) {
        Content::error(file, where + "." + key, "expected a text, found " + Content::describe(v));
        return false;
    }
    out = v->get<std::string>();
    return true;
}

}  // namespace

std::optional<TutorialStep> TutorialStep::fromJson(const Json& j, const std::string& file, const std::string& where) {
    if (!j.is_object()) {
        Content::error(file, where, "expected a tutorial step {\"tutorialId\", ...}, found " + Content::describe(&j));
        return std::nullopt;
    }
    TutorialStep s;
    // The && chain stops at the first bad field, so a step with several mistakes reports them one
    // at a time, in this order.
    bool ok = tutorialReadString(j, "tutorialId", s.tutorialId, file, where) &&
              tutorialReadString(j, "descriptionKey", s.descriptionKey, file, where) &&
              tutorialReadString(j, "mainAvatarSprite", s.mainAvatarSprite, file, where) &&
              tutorialReadStrings(j, "tutorialElementToShow", s.tutorialElementToShow, file, where) &&
              tutorialReadStrings(j, "elementToShow", s.elementToShow, file, where) &&
              tutorialReadVec2(j, "fadePosition", s.fadePosition, file, where) &&
              tutorialReadVec2(j, "fadeSize", s.fadeSize, file, where);
    // Tested only when the fields were read well, so a tutorialId of the wrong kind is not
    // reported a second time as missing. An absent id and an empty text both end here.
    if (ok && s.tutorialId.empty()) {
        Content::error(file, where + ".tutorialId", "expected the step's id, found nothing");
        ok = false;
    }
    if (!ok) return std::nullopt;
    return s;
}

// The state belongs to the id and not to this object, so steps sharing an id share it.
bool TutorialStep::isActive() const { return Prefs::loadTutorialStepState(tutorialId); }

void TutorialStep::setActive(bool active) const { Prefs::saveTutorialStepState(tutorialId, active); }

}  // namespace zv
