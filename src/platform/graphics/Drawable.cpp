/*
 * Turns layer names into mask bits and reads the fields that drawables share. Fields absent from
 * the data keep the values they had.
 */
#include "platform/graphics/Drawable.h"

#include "platform/scene/FieldReader.h"
#include "platform/core/Log.h"

namespace zv {

uint32_t Layers::fromName(const std::string& name) {
    if (name == "default") return DEFAULT;
    if (name == "background") return BACKGROUND;
    Log::warn("unknown drawing layer '{}', using \"default\"", name);
    return DEFAULT;
}

void Drawable::loadDrawable(FieldReader& r) {
    r.read("sortingOrder", sortingOrder);
    r.read("color", tint_);
    std::string layerName;
    r.read("layer", layerName);
    if (!layerName.empty()) {
        // Checked here first so that a bad name is reported through the reader and the layer stays
        // unchanged, without reaching the fallback in fromName.
        if (layerName != "default" && layerName != "background") r.error("layer", "\"default\" or \"background\"");
        else layer = Layers::fromName(layerName);
    }
}

}  // namespace zv
