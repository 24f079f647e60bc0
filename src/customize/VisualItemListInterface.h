#pragma once
// What the customise screen asks of a strip, whatever kind of item it shows.

namespace zv {

class VisualItemSelector;

class VisualItemListInterface {
public:
    virtual ~VisualItemListInterface() = default;
    // Scrolls the strip so that its selected tile sits at the middle of the screen's width.
    virtual void centerOnCurrentItem() = 0;
    // The highlighted tile, or nullptr.
    virtual VisualItemSelector* getSelectedItem() = 0;
    // Highlights selector (and no other tile).
    virtual void selectItem(VisualItemSelector& selector) = 0;
    // Plays the unlock on the selected tile and tells analytics of the kind's unlock.
    virtual void unlockItem() = 0;
    // The first tile with that id (-1: the random tile), or nullptr.
    virtual VisualItemSelector* getSelectorById(int id) = 0;
    // Every tile but the random one takes its lock from the catalogue again.
    virtual void updateSelectors() = 0;
};

}  // namespace zv
