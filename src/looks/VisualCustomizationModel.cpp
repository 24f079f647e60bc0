/*
 * Loads one kind's catalogue from JSON and answers what is unlocked, chosen and worn. Loading
 * fills the items, then the pointers and checks that depend on them, and resets the player's
 * state. The unlocked list and the choice are fetched later, on first use, through the kind's
 * hooks. Unlocks are appended to the raw stored list, and callers get a filtered copy of it. The
 * choice and the item worn are kept apart, so a random choice stays random while one drawn item is
 * worn.
 */
#include "looks/VisualCustomizationModel.h"

#include "looks/CharacterData.h"
#include "looks/ShieldData.h"
#include "looks/TrailData.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/scene/FieldReader.h"
#include "platform/services/App.h"

#include <algorithm>
#include <climits>

namespace zv {

namespace {

// Counts the error as well as logging it, so each rejected entry adds to the content error total.
void contentError(const std::string& file, const std::string& where, const std::string& what) {
    Content::countError();
    Log::error("{}: {}: {}", file, where, what);
}

// Ids 3 and 7 give "3, 7"; an empty list gives an empty text.
std::string joined(const std::vector<int32_t>& ids) {
    std::string s;
    for (int32_t id : ids) s += (s.empty() ? "" : ", ") + std::to_string(id);
    return s;
}

}  // namespace

template <typename Item>
void VisualCustomizationModel<Item>::load(FieldReader& r) {
    r.read("catalogue", catalogueFile_);
}

template <typename Item>
void VisualCustomizationModel<Item>::awake() {
    // Registration comes before the file is read, so the scene has the service even when the
    // catalogue cannot be loaded.
    registerService();
    loadCatalogueFile(Assets::path(catalogueFile_));
}

// Both failures still go through loadCatalogue with an empty object, so a failed reload leaves no
// items from the previous catalogue behind.
template <typename Item>
bool VisualCustomizationModel<Item>::loadCatalogueFile(const std::string& path) {
    auto j = loadJsonFile(path);
    if (!j) {
        Content::countError();
        loadCatalogue(Json::object(), path);
        return false;
    }
    const char* section = catalogueSection();
    if (!j->is_object() || !j->contains(section) || !(*j)[section].is_object()) {
        contentError(path, section, "expected an object with \"defaultItemId\" and \"items\"");
        loadCatalogue(Json::object(), path);
        return false;
    }
    loadCatalogue((*j)[section], path);
    return true;
}

template <typename Item>
void VisualCustomizationModel<Item>::loadCatalogue(const Json& section, const std::string& file) {
    const std::string kind = catalogueSection();
    // Everything derived from the old content goes together: listed_ and currentItem point into
    // items and would dangle if they outlived it. Clearing the two flags makes the next use read
    // the stored list and choice against the new ids.
    items.clear();
    listed_.clear();
    freeItems.clear();
    unlockAll = false;
    defaultItemId = 0;
    randomPicture.clear();
    storedUnlocked_.clear();
    unlockedLoaded_ = false;
    resolved_ = false;
    currentItem = nullptr;
    if (!section.is_object()) return;

    ContentContext ctx{file, kind, nullptr, nullptr};
    FieldReader r(section, ctx, "looks");
    int id = defaultItemId;
    r.read("defaultItemId", id);
    defaultItemId = id;
    r.read("unlockAll", unlockAll);
    r.read("randomPicture", randomPicture);
    std::vector<int> free;
    r.read("freeItems", free);

    const Json* list = r.raw("items");
    if (!list || !list->is_array()) {
        r.error("items", "a list of {\"id\": int, \"name\": text, ...}");
    } else {
        for (size_t i = 0; i < list->size(); i++) {
            const Json& j = (*list)[i];
            // The third trail is reported as "trails.items[2]".
            const std::string where = kind + ".items[" + std::to_string(i) + "]";
            if (!j.is_object() || !j.contains("id") || !j["id"].is_number_integer() || !j.contains("name") ||
                !j["name"].is_string()) {
                contentError(file, where, "expected {\"id\": int, \"name\": text, ...}");
                continue;
            }
            // Read as 64 bits so the range is checked before narrowing; 4294967297 would otherwise
            // turn into id 1.
            const int64_t itemId = j["id"].get<int64_t>();
            if (itemId < 0 || itemId > INT32_MAX) {
                contentError(file, where + ".id", "an id of 0 or more (-1 is the random choice)");
                continue;
            }
            // The first item with an id keeps it; later ones are dropped, so a lookup by id has
            // one possible answer.
            if (getItemById(static_cast<int32_t>(itemId))) {
                contentError(file, where + ".id", "an id no other item has (" + std::to_string(itemId) + " is taken)");
                continue;
            }
            Item item;
            item.id = static_cast<int32_t>(itemId);
            item.name = j["name"].get<std::string>();
            ContentContext itemCtx{file, where, nullptr, nullptr};
            FieldReader ir(j, itemCtx, "looks");
            item.readCommonFields(ir);
            item.readKindFields(ir);
            items.push_back(std::move(item));
        }
    }
    // Pointers are taken only once items is complete, because push_back can move its elements.
    // Code that adds to items later must rebuild listed_.
    for (const Item& item : items)
        if (!item.galaxyAppsExclusive) listed_.push_back(&item);
    // Checked after the items are in, as an id is accepted only if an item has it. Repeats may
    // stay here; unlockFreeItems drops them.
    for (int f : free) {
        if (getItemById(f)) freeItems.push_back(f);
        else contentError(file, kind + ".freeItems", "ids of the catalogue's items (" + std::to_string(f) + " is none)");
    }
    // Guarantees that defaultItemId names a real item whenever there is one, which the fallbacks
    // below rely on. A listed item is preferred; the first of all items serves when none is
    // listed.
    if (!items.empty() && !getItemById(defaultItemId)) {
        const Item& first = listed_.empty() ? items.front() : *listed_.front();
        contentError(file, kind + ".defaultItemId",
                     "the id of one of its items (" + std::to_string(defaultItemId) + " is none; " +
                         std::to_string(first.id) + " is worn instead)");
        defaultItemId = first.id;
    }
}

// An index out of range throws std::out_of_range through at(); a negative one becomes a huge
// size_t and throws too.
template <typename Item>
const VisualCustomizationItemData& VisualCustomizationModel<Item>::getItemDataAt(int32_t index) const {
    return *listed_.at(static_cast<size_t>(index));
}

template <typename Item>
const Item* VisualCustomizationModel<Item>::getItemById(int32_t id) const {
    for (const Item& item : items)
        if (item.id == id) return &item;
    return nullptr;
}

// Reads the store once per loaded catalogue. Unknown ids are gathered without repeats for a single
// warning: stored 1, 9, 9, 12 with only 1 in the catalogue names "9, 12".
template <typename Item>
void VisualCustomizationModel<Item>::ensureUnlockedLoaded() {
    if (unlockedLoaded_) return;
    unlockedLoaded_ = true;
    storedUnlocked_ = loadUnlockedItemsId();
    std::vector<int32_t> unknown;
    for (int32_t id : storedUnlocked_)
        if (!getItemById(id) && std::find(unknown.begin(), unknown.end(), id) == unknown.end()) unknown.push_back(id);
    if (!unknown.empty())
        Log::warn("looks: {}: unlocked ids {} are not in the catalogue; they stay stored and are not used",
                  catalogueSection(), joined(unknown));
}

// Searches the raw list, so the caller must have loaded it first, and must check the catalogue
// itself where unknown ids matter.
template <typename Item>
bool VisualCustomizationModel<Item>::storedContains(int32_t id) const {
    return std::find(storedUnlocked_.begin(), storedUnlocked_.end(), id) != storedUnlocked_.end();
}

// Writes the whole list back, old entries included. An empty addition costs no save, which lets
// unlockFreeItems run on every query.
template <typename Item>
void VisualCustomizationModel<Item>::appendAndSave(const std::vector<int32_t>& ids) {
    if (ids.empty()) return;
    storedUnlocked_.insert(storedUnlocked_.end(), ids.begin(), ids.end());
    saveUnlockedItemsId(storedUnlocked_);
}

// Filters a copy and leaves the stored list alone: stored 1, 9, 1, 2 without a catalogue item 9
// gives 1, 2.
template <typename Item>
std::vector<int32_t> VisualCustomizationModel<Item>::getUnlockedItemsId() {
    unlockFreeItems();
    std::vector<int32_t> out;
    for (int32_t id : storedUnlocked_)
        if (getItemById(id) && std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
    return out;
}

template <typename Item>
void VisualCustomizationModel<Item>::unlockFreeItems() {
    ensureUnlockedLoaded();
    std::vector<int32_t> add;
    // Skips ids already stored or already taken in this pass, so a repeated free id is added once.
    auto take = [&](int32_t id) {
        if (!storedContains(id) && std::find(add.begin(), add.end(), id) == add.end()) add.push_back(id);
    };
    // Goes through items rather than listed_, so unlockAll covers the items that this edition does
    // not list as well.
    if (unlockAll)
        for (const Item& item : items) take(item.id);
    else
        for (int32_t id : freeItems) take(id);
    // One save for all of them: each list save flushes the store.
    appendAndSave(add);
}

template <typename Item>
void VisualCustomizationModel<Item>::unlockItem(int32_t id) {
    if (!getItemById(id)) {
        Log::warn("looks: {}: cannot unlock {}: not in the catalogue", catalogueSection(), id);
        return;
    }
    ensureUnlockedLoaded();
    // The list records each id once: a second unlock (a reward for what the player bought) is no news.
    if (storedContains(id)) return;
    appendAndSave({id});
}

// Not a pure query: it can add free items to the stored list and save them. The catalogue test
// comes first because storedContains would also accept unknown ids.
template <typename Item>
bool VisualCustomizationModel<Item>::isItemUnlocked(int32_t id) {
    if (id == RANDOM_ITEM_ID) return true;
    if (!getItemById(id)) return false;
    unlockFreeItems();
    return storedContains(id);
}

template <typename Item>
int32_t VisualCustomizationModel<Item>::loadCurrentItemId() {
    const int32_t id = loadStoredItemId();
    if (id == RANDOM_ITEM_ID) return id;
    const Item* item = getItemById(id);
    if (!item) {
        Log::warn("looks: {}: the stored choice {} is not in the catalogue; {} is worn", catalogueSection(), id,
                  defaultItemId);
        return defaultItemId;
    }
    // A choice the edition refuses is replaced for this session only; the stored id is left as it
    // was.
    if (id != defaultItemId && !honoursStoredChoice(*item)) return defaultItemId;
    return id;
}

template <typename Item>
int32_t VisualCustomizationModel<Item>::getSelectedItemId() {
    if (!resolved_) selectItem(loadCurrentItemId());
    return selectedItemId;
}

template <typename Item>
const Item* VisualCustomizationModel<Item>::getCurrentItem() {
    if (!resolved_) selectItem(loadCurrentItemId());
    return currentItem;
}

// Unlike saveAndSelectItem, an unknown id is replaced by the default instead of being refused.
template <typename Item>
void VisualCustomizationModel<Item>::selectItem(int32_t id) {
    if (id != RANDOM_ITEM_ID && !getItemById(id)) {
        Log::warn("looks: {}: cannot choose {}: not in the catalogue; {} is worn", catalogueSection(), id,
                  defaultItemId);
        id = defaultItemId;
    }
    resolved_ = true;
    // For a random choice this keeps -1 while currentItem holds the drawn item, so the next
    // initSelectedItem knows to draw again.
    selectedItemId = id;
    currentItem = getItemById(id == RANDOM_ITEM_ID ? getRandomItemId() : id);
    if (!currentItem) currentItem = getItemById(defaultItemId);
}

template <typename Item>
void VisualCustomizationModel<Item>::saveAndSelectItem(int32_t id) {
    // Refused before saving, so an unknown id changes neither the store nor the item worn.
    if (id != RANDOM_ITEM_ID && !getItemById(id)) {
        Log::warn("looks: {}: cannot choose {}: not in the catalogue", catalogueSection(), id);
        return;
    }
    saveCurrentItemId(id);
    selectItem(id);
}

template <typename Item>
void VisualCustomizationModel<Item>::initSelectedItem() {
    // A run start is a first use: a new player's free items are stored from the first run on.
    getUnlockedItemsId();
    // Choosing the same id again matters for -1, where it makes a new draw; a fixed id gives the
    // same item.
    selectItem(getSelectedItemId());
}

template <typename Item>
bool VisualCustomizationModel<Item>::wearable(const Item& item) const {
    return honoursStoredChoice(item);
}

// An override set by setRandom wins, then the app's shared source, then this catalogue's own, so a
// draw works without an app service.
template <typename Item>
LooksRandom& VisualCustomizationModel<Item>::random() {
    if (randomOverride_) return *randomOverride_;
    if (LooksRandom* app = App::services().find<LooksRandom>()) return *app;
    return ownRandom_;
}

template <typename Item>
int32_t VisualCustomizationModel<Item>::getRandomItemId() {
    std::vector<int32_t> ids;
    // The lookup can be dereferenced because getUnlockedItemsId returns only ids the catalogue
    // holds.
    for (int32_t id : getUnlockedItemsId())
        if (wearable(*getItemById(id))) ids.push_back(id);
    if (ids.empty()) return defaultItemId;
    return ids[static_cast<size_t>(random().index(static_cast<int32_t>(ids.size())))];
}

// Draws from the listed items priced above 0 that are not rewards, so it never returns a reward, a
// free item or an unlisted one.
template <typename Item>
std::optional<int32_t> VisualCustomizationModel<Item>::getRandomLockedItemId() {
    const std::vector<int32_t> unlocked = getUnlockedItemsId();
    std::vector<int32_t> locked;
    for (const Item* item : listed_)
        if (item->isNormalItem() && std::find(unlocked.begin(), unlocked.end(), item->id) == unlocked.end())
            locked.push_back(item->id);
    if (locked.empty()) return std::nullopt;
    return locked[static_cast<size_t>(random().index(static_cast<int32_t>(locked.size())))];
}

// A catalogue without normal items counts as fully unlocked, since all_of is true for an empty
// set.
template <typename Item>
bool VisualCustomizationModel<Item>::isAllNormalItemsUnlocked() {
    const std::vector<int32_t> unlocked = getUnlockedItemsId();
    return std::all_of(listed_.begin(), listed_.end(), [&](const Item* item) {
        return !item->isNormalItem() || std::find(unlocked.begin(), unlocked.end(), item->id) != unlocked.end();
    });
}

template <typename Item>
int32_t VisualCustomizationModel<Item>::getNormalItemsCount() const {
    return static_cast<int32_t>(
        std::count_if(listed_.begin(), listed_.end(), [](const Item* item) { return item->isNormalItem(); }));
}

// Names the choice rather than the item worn: a random choice gives "Random" whatever was drawn.
template <typename Item>
std::string VisualCustomizationModel<Item>::getCurrentRawItemName() {
    const int32_t id = getSelectedItemId();
    if (id == RANDOM_ITEM_ID) return "Random";
    const Item* item = getItemById(id);
    return item ? item->name : std::string("Unknown");
}

// The member bodies live in this source file, so each kind needs its instantiation here, with its
// complete type included above; a new kind without one fails to link.
template class VisualCustomizationModel<CharacterData>;
template class VisualCustomizationModel<TrailData>;
template class VisualCustomizationModel<ShieldData>;

}  // namespace zv
