#pragma once
// A character the square can be: its picture, and the colours that stand for it where no picture is
// drawn (the square's body without a picture, the customise screen's tile).

#include "looks/VisualCustomizationItemData.h"
#include "platform/core/Math.h"

#include <optional>

namespace zv {

struct CharacterData : VisualCustomizationItemData {
    std::optional<Color> mainColor;  // "mainColor": "#RRGGBB"
    std::optional<Color> outline;    // "outline": "#RRGGBB"

    void readKindFields(FieldReader& r);
};

}  // namespace zv
