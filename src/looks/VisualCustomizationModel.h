#pragma once
// A catalogue of the square's looks of one kind (Item: CharacterData, TrailData or ShieldData), a scene
// component: the authored items, which of them the player has unlocked, and which one is chosen (or that
// the choice is random, -1). The unlocked ids and the choice are stored through Prefs by the kind's
// catalogue (CharactersModel, TrailsModel, ShieldVisualModel), each registered as a scene service.
//
// The catalogue file (the component's "catalogue", assets/content/looks.json) holds one section per kind:
//   {"defaultItemId": 1, "freeItems": [1], "unlockAll": false, "randomPicture": "pictures/looks/random.svg",
//    "items": [{"id": 1, "name": "Cube", "cost": 0, "picture": "...", "rewardItem": false,
//               "galaxyAppsExclusive": false, "lockView": "...", ...the kind's own fields}]}
// A malformed section or item is a content error (file, field) and is left out; nothing throws.
//
// Stored ids the catalogue does not hold (a newer version's cloud copy, a hand-edited store) stay stored
// but are never handed out: the choice falls back to defaultItemId, and the unlocked list that callers
// see holds only the catalogue's ids, each once.

#include "looks/LooksRandom.h"
#include "looks/VisualCustomizationModelInterface.h"
#include "platform/core/Json.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zv {

template <typename Item>
class VisualCustomizationModel : public Component, public VisualCustomizationModelInterface {
public:
    static constexpr int32_t RANDOM_ITEM_ID = -1;

    // Reads "catalogue" (an asset path; default content/looks.json).
    void load(FieldReader& r) override;
    // Reads the catalogue and registers the kind's catalogue with the scene.
    void awake() override;

    // Replaces the authored content with the kind's section of the file at path (a full path), or with
    // section (file names it in error lines). The stored lists and choice are read again on next use.
    bool loadCatalogueFile(const std::string& path);
    void loadCatalogue(const Json& section, const std::string& file);

    // The items listed in this edition (galaxyAppsExclusive ones left out), in catalogue order.
    const std::vector<const Item*>& getItems() const { return listed_; }
    int32_t countItems() const override { return static_cast<int32_t>(listed_.size()); }
    const VisualCustomizationItemData& getItemDataAt(int32_t index) const override;
    // The first item with that id, or nullptr (-1 and ids the catalogue does not hold).
    const Item* getItemById(int32_t id) const;

    // The unlocked ids: loaded on first use, then the free items added (and saved) on every call. Only
    // ids the catalogue holds, each once, in unlock order.
    std::vector<int32_t> getUnlockedItemsId();
    // With unlockAll every item, else every id of freeItems, that is not yet unlocked.
    void unlockFreeItems();
    void unlockItem(int32_t id) override;
    bool isItemUnlocked(int32_t id) override;

    int32_t getSelectedItemId() override;
    // The item worn now (for the random choice, the unlocked item drawn for it); nullptr only when the
    // catalogue holds no item at all. Valid until the catalogue is loaded again.
    const Item* getCurrentItem();
    // Makes id the choice for now (-1: draw one of the unlocked items); nothing is saved.
    void selectItem(int32_t id);
    void saveAndSelectItem(int32_t id) override;
    // At the start of each game scene: the choice again, with a new draw when it is random.
    void initSelectedItem();

    // A uniformly drawn unlocked id that may be worn (each id once); defaultItemId when none is.
    int32_t getRandomItemId();
    // A uniformly drawn normal item that is still locked; none when every normal item is unlocked.
    std::optional<int32_t> getRandomLockedItemId();
    // Every normal item unlocked (counted once each, whatever the stored list repeats).
    bool isAllNormalItemsUnlocked();
    // The listed items that are bought with diamonds (not reward items, cost above 0).
    int32_t getNormalItemsCount() const;
    // "Random" for the random choice, else the chosen item's name ("Unknown" if the catalogue has none).
    std::string getCurrentRawItemName();

    const std::string& getRandomPicture() const override { return randomPicture; }
    // Draws from random instead of the app's LooksRandom (tests); nullptr goes back to it.
    void setRandom(LooksRandom* random) { randomOverride_ = random; }

    // Authored.
    bool unlockAll = false;
    std::vector<Item> items;
    std::vector<int32_t> freeItems;
    int32_t defaultItemId = 0;
    std::string randomPicture;
    // The choice (-1: random) and the item worn; resolved on first use.
    int32_t selectedItemId = 0;
    const Item* currentItem = nullptr;

protected:
    // The kind's section of the catalogue file ("characters", "trails", "shields").
    virtual const char* catalogueSection() const = 0;
    // Registers the concrete catalogue with the scene as its own type.
    virtual void registerService() = 0;
    // The stored choice, through Prefs; defaultItemId when nothing is stored.
    virtual int32_t loadStoredItemId() = 0;
    // Whether a stored choice of item is honoured in this edition (characters refuse galaxyAppsExclusive).
    virtual bool honoursStoredChoice(const Item&) const { return true; }

    // Bound to Prefs by the kind.
    virtual void saveCurrentItemId(int32_t id) = 0;
    // The stored choice, checked against the catalogue: an id it does not hold (logged) or one the
    // edition does not honour gives defaultItemId.
    int32_t loadCurrentItemId();
    virtual std::vector<int32_t> loadUnlockedItemsId() = 0;
    virtual void saveUnlockedItemsId(const std::vector<int32_t>& ids) = 0;

private:
    void ensureUnlockedLoaded();
    bool storedContains(int32_t id) const;
    void appendAndSave(const std::vector<int32_t>& ids);
    bool wearable(const Item& item) const;
    LooksRandom& random();

    std::string catalogueFile_ = "content/looks.json";
    std::vector<const Item*> listed_;
    // The unlocked list as stored (repeats and unknown ids kept, so that a save writes them back).
    std::vector<int32_t> storedUnlocked_;
    bool unlockedLoaded_ = false;
    bool resolved_ = false;
    LooksRandom ownRandom_;
    LooksRandom* randomOverride_ = nullptr;
};

}  // namespace zv
