#include "looks/CharacterData.h"

#include "platform/scene/FieldReader.h"

namespace zv {

void CharacterData::readKindFields(FieldReader& r) {
    // A colour that does not read stays unset: the square keeps its own.
    for (auto [key, out] : {std::pair{"mainColor", &mainColor}, std::pair{"outline", &outline}}) {
        if (!r.has(key)) continue;
        auto c = r.raw(key)->is_string() ? Color::fromHex(r.raw(key)->get<std::string>()) : std::nullopt;
        if (c) *out = *c;
        else r.error(key, "a colour \"#RRGGBB\"");
    }
}

}  // namespace zv
