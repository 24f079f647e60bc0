#pragma once
// A trail the square can leave: the template of its effect ("trail": "templates/trails/Sparks.json", or a
// template's name).

#include "looks/VisualCustomizationItemData.h"

namespace zv {

class Template;

struct TrailData : VisualCustomizationItemData {
    std::string prefab;  // as authored; empty: the square's own trail

    // The effect's template, found on first use; nullptr when the item names none or it cannot be
    // found (logged once), and then the square leaves its own trail.
    const Template* getPrefab() const;

    void readKindFields(FieldReader& r);

private:
    mutable const Template* resolved_ = nullptr;
    mutable bool looked_ = false;
};

}  // namespace zv
