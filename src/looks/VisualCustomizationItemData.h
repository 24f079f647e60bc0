#pragma once
// One authored look of the square (a character, a trail or a helmet look), as the catalogue file
// assets/content/looks.json gives it. The kinds add their own fields (CharacterData, TrailData,
// ShieldData).

#include <cstdint>
#include <string>

namespace zv {

class FieldReader;

struct VisualCustomizationItemData {
    int32_t id = 0;                    // unique in its catalogue; -1 is the random choice, never an item
    std::string name;                  // the display name, and the raw name analytics hears
    int32_t cost = 0;                  // diamonds on the customise screen
    std::string sprite;                // the picture's asset path; empty: the look the game draws itself
    bool rewardItem = false;           // only ever given as a reward, shown with lockView while locked
    bool galaxyAppsExclusive = false;  // another store edition's: never listed in ours
    std::string lockView;              // the locked reward item's picture

    int32_t getId() const { return id; }
    const std::string& getName() const { return name; }
    const std::string& getSprite() const { return sprite; }
    int32_t getCost() const { return cost; }
    // Bought with diamonds: not a reward item, and priced above 0.
    bool isNormalItem() const { return !rewardItem && cost > 0; }

    // Reads the fields every kind shares ("id" and "name" are required and read by the catalogue).
    void readCommonFields(FieldReader& r);
};

}  // namespace zv
