#pragma once
// What the customise screen asks of a catalogue without knowing its kind.

#include "looks/VisualCustomizationItemData.h"

#include <cstdint>
#include <string>

namespace zv {

class VisualCustomizationModelInterface {
public:
    virtual ~VisualCustomizationModelInterface() = default;

    // True for -1 (the random choice); otherwise whether id is unlocked.
    virtual bool isItemUnlocked(int32_t id) = 0;
    // Stores id as the player's choice (-1: random) and wears it from now on. An id the catalogue does
    // not hold is refused (logged).
    virtual void saveAndSelectItem(int32_t id) = 0;
    // Unlocks id and saves the list; an id already unlocked, or not in the catalogue, changes nothing.
    virtual void unlockItem(int32_t id) = 0;
    // The player's choice: an item's id, or -1 for random.
    virtual int32_t getSelectedItemId() = 0;

    // The items listed in this edition, in catalogue order, as the shared fields; index < countItems().
    virtual int32_t countItems() const = 0;
    virtual const VisualCustomizationItemData& getItemDataAt(int32_t index) const = 0;
    // The random tile's picture (may be empty).
    virtual const std::string& getRandomPicture() const = 0;
};

}  // namespace zv
