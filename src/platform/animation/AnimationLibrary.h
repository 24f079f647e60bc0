#pragma once
// Clips and animator controllers by name: "square_born" is assets/animations/square_born.json and the
// controller "square" is assets/animations/controllers/square.json. Each is read the first time it is
// asked for and kept. A file that is missing or malformed is reported once (a content error naming the
// file and the field) and answers an empty clip or controller from then on.

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Json.h"

#include <memory>
#include <string>

namespace zv {

class AnimationLibrary {
public:
    // The clip of that name, loading it on first use. Never null (empty when it cannot be loaded).
    static std::shared_ptr<const AnimationClip> clip(const std::string& name);
    // Builds a clip from JSON under that name, replacing any (those playing keep the old one).
    static std::shared_ptr<const AnimationClip> addClip(const std::string& name, const Json& json);

    // The controller of that name, loading it on first use. Never null (empty when it cannot be loaded).
    static std::shared_ptr<const AnimationController> controller(const std::string& name);
    static std::shared_ptr<const AnimationController> addController(const std::string& name, const Json& json);

    // Forgets everything loaded or added (tests; a content reload).
    static void clear();
};

}  // namespace zv
