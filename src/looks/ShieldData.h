#pragma once
// A helmet look: the intact helmet's picture (sprite) and the two pieces it breaks into.

#include "looks/VisualCustomizationItemData.h"

namespace zv {

struct ShieldData : VisualCustomizationItemData {
    std::string spriteChunk1;  // "chunk1": the left piece's picture
    std::string spriteChunk2;  // "chunk2": the right piece's picture

    const std::string& getSpriteChunk1() const { return spriteChunk1; }
    const std::string& getSpriteChunk2() const { return spriteChunk2; }

    void readKindFields(FieldReader& r);
};

}  // namespace zv
