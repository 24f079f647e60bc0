/*
 * Reads the fields that the kinds of look share, keeping the earlier cost when the authored price
 * is negative: with cost 0, a price of -5 is reported and cost stays 0.
 */
#include "looks/VisualCustomizationItemData.h"

#include "platform/scene/FieldReader.h"

namespace zv {

void VisualCustomizationItemData::readCommonFields(FieldReader& r) {
    int price = cost;
    r.read("cost", price);
    if (price < 0) r.error("cost", "a price of 0 or more diamonds");
    else cost = price;
    r.read("picture", sprite);
    r.read("rewardItem", rewardItem);
    r.read("galaxyAppsExclusive", galaxyAppsExclusive);
    r.read("lockView", lockView);
}

}  // namespace zv
