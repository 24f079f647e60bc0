/*
 * Reads the two picture fields that a helmet adds to the common item.
 */
#include "looks/ShieldData.h"

#include "platform/scene/FieldReader.h"

namespace zv {

void ShieldData::readKindFields(FieldReader& r) {
    r.read("chunk1", spriteChunk1);
    r.read("chunk2", spriteChunk2);
}

}  // namespace zv
