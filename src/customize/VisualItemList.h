#pragma once
// A strip of the customise screen: one tile per item of a catalogue (after the authored random tile),
// in two rows that scroll sideways. The strip builds its tiles on its first frame, re-sorts them each
// time its tab opens (the unlocked ones first, by id, then the locked ones as they were), highlights
// one tile at a time and centres on it.
//
// The kind of item is its subclass's business (CharacterList, ShieldList, TrailList): it names the
// catalogue, the analytics event and the wallet's sink. Tile positions are the reference layout's, scaled
// to the canvas (layoutScale).

#include "customize/VisualItemListInterface.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "progress/DiamondsModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

class CustomizeCharacterController;
class Template;
class VisualCustomizationModelInterface;
class VisualItemSelector;
struct VisualCustomizationItemData;

class VisualItemList : public Component, public VisualItemListInterface {
public:
    // Fields: randomItemSelector (the authored random tile), selectorPrefab (the tile's template),
    // container (the strip's scrolling content; the strip's own object when not given), uiPrefix (the
    // tiles' interface names: uiPrefix + "_" + id, uiPrefix + "_random"), tileOrigin, tileSpacing (the
    // reference layout: the first tile's centre, the step between columns and between the two rows),
    // layoutScale (reference units to canvas units).
    void load(FieldReader& r) override;
    void start() override;

    // The strip's catalogue (the scene's), or nullptr.
    virtual VisualCustomizationModelInterface* catalogue() = 0;
    // --- what the catalogue answers (the item pointers are valid during the call only) ---
    int32_t getSelectedItemId();
    std::vector<const VisualCustomizationItemData*> getAllItems();
    const VisualCustomizationItemData* getItem(int32_t id);
    bool isItemLocked(int32_t id);
    // The kind's analytics unlock event, and what the wallet's spending on it is called.
    virtual void sendUnlockEvent() = 0;
    virtual DiamondsModel::Sink sink() const = 0;

    // --- VisualItemListInterface ---
    void centerOnCurrentItem() override;
    VisualItemSelector* getSelectedItem() override { return selectedItem.get(); }
    void selectItem(VisualItemSelector& selector) override;
    void unlockItem() override;
    VisualItemSelector* getSelectorById(int id) override;
    void updateSelectors() override;

    // A tile for the catalogue item itemId at position index of the strip (nullptr when the item or the
    // template is missing: logged).
    VisualItemSelector* createSelector(int32_t itemId, int index);
    // Builds the tiles once (a strip that opens before its first frame builds then).
    void build();
    bool isBuilt() const { return built_; }
    // Unlocked tiles first, by id (the random tile among them), then the locked ones in their order; laid
    // out anew.
    void sortSelectors();
    // The tiles in display order.
    std::vector<VisualItemSelector*> selectors();
    void setController(CustomizeCharacterController& controller);

    Ref<VisualItemSelector> randomItemSelector;
    const Template* selectorPrefab = nullptr;
    ObjectHandle container;
    std::string uiPrefix = "item";
    Vec2 tileOrigin{110, 50};
    Vec2 tileSpacing{130, 140};
    float layoutScale = 1.5f;
    Ref<VisualItemSelector> selectedItem;

protected:
    Ref<CustomizeCharacterController> controller_;

private:
    // Places the tile at position index: two rows, filled column by column.
    void place(VisualItemSelector& tile, int index) const;
    GameObject* content();

    std::vector<Ref<VisualItemSelector>> selectorList;
    bool built_ = false;
};

}  // namespace zv
