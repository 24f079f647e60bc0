#pragma once
// One lesson of the tutorial, as the scene authors it (TutorialManager's "steps"): what it says, the
// picture beside the text, the elements lifted above the darkening (by their uiName, found when the step
// shows), extra objects shown only while it shows, and the window cut into the darkening.
//
// Its stored state is the step's own key (tutorialId): true, the default, while it is still to show.

#include "platform/core/Json.h"
#include "platform/core/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace zv {

struct TutorialStep {
    std::string tutorialId;
    std::string descriptionKey;
    std::string mainAvatarSprite;
    // Scene paths of objects active only while the step shows (a pointing hand).
    std::vector<std::string> tutorialElementToShow;
    // The uiNames of the elements lifted above the darkening; the first is the one the window surrounds.
    std::vector<std::string> elementToShow;
    // The window's centre, from the first element's centre, and its least size (canvas units); the window
    // always takes the element with a margin, whatever the screen makes of its size.
    Vec2 fadePosition{};
    Vec2 fadeSize{160, 160};

    // The step authored at j; nullopt after a content error (file, where) for a step without an id, or
    // a field of the wrong kind.
    static std::optional<TutorialStep> fromJson(const Json& j, const std::string& file, const std::string& where);

    // Whether the step is still to show (the store, by its id).
    bool isActive() const;
    void setActive(bool active) const;
};

}  // namespace zv
