// The looks catalogues over the real settings store: what is unlocked and stored, what is chosen and
// worn, the random draws, and content or stored ids that do not fit.

#include "looks/CharactersModel.h"
#include "looks/ShieldVisualModel.h"
#include "looks/TrailsModel.h"
#include "platform/core/Assets.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Settings.h"
#include "progress/Prefs.h"
#include "support/HeadlessGame.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zv {
namespace {

// Items by id: cost 0 unless priced; normal items are those priced above 0 and not rewards.
Json item(int32_t id, const std::string& name, int32_t cost = 0, Json extra = Json::object()) {
    // The extra fields go in last, so a key they share with the three basic ones would win; the
    // default empty object adds nothing.
    Json j = {{"id", id}, {"name", name}, {"cost", cost}};
    j.update(extra);
    return j;
}

// 1 free, 2 3 4 for diamonds, 5 a reward, 6 free of charge too.
Json catalogue() {
    // Item 6 costs 0 but is not among the free items, so a fresh store does not unlock it. The
    // three normal items are 2, 3 and 4: 5 is a reward, 1 and 6 have no price.
    return {{"defaultItemId", 1},
            {"freeItems", Json::array({1})},
            {"items",
             {item(1, "Cube"), item(2, "Robot", 100), item(3, "Ghost", 200), item(4, "Cat", 300),
              item(5, "Crown", 0, {{"rewardItem", true}, {"lockView", "pictures/looks/crown_locked.svg"}}),
              item(6, "Box")}}};
}

// Each test fills the settings store first and builds a model second, since the model takes its
// unlocked list and choice from there. A test that needs to see what was stored builds another
// model over the same store.
class VisualCustomizationModelTest : public ::testing::Test {
protected:
    // Opening in memory starts with an empty store. Some tests open it again halfway to drop what
    // an earlier model stored.
    void SetUp() override { Settings::store().openInMemory(); }

    // Adding the component already loads the shipped catalogue, so the given section is loaded
    // afterwards to take its place. Each call adds one more object to the same scene, and the
    // models built before stay usable beside the new one.
    template <typename Model>
    Model* make(const Json& section) {
        Model* m = scene.createObject("Looks")->addComponent<Model>();
        m->loadCatalogue(section, "test-looks.json");
        m->setRandom(&random);
        return m;
    }
    CharactersModel* characters(const Json& section = catalogue()) { return make<CharactersModel>(section); }

    Scene scene;
    // Models built by make share this one source by pointer, so a later model carries on with the
    // draws where an earlier one stopped.
    LooksRandom random{7};
};

TEST_F(VisualCustomizationModelTest, AFreshStoreUnlocksTheFreeItemsOnFirstUseAndStoresThem) {
    CharactersModel* m = characters();
    // Loading the catalogue alone must not write. The first question about unlocked items is what
    // adds the free ones and stores the list.
    EXPECT_FALSE(Settings::store().hasKey(Prefs::UNLOCKED_CHARACTERS)) << "nothing is stored before first use";
    EXPECT_EQ(m->getUnlockedItemsId(), std::vector<int32_t>{1});
    EXPECT_EQ(Prefs::loadUnlockedCharactersAsString(), "AQEAAAA=");
    EXPECT_EQ(m->getUnlockedItemsId(), std::vector<int32_t>{1}) << "the free item is listed once";
    EXPECT_TRUE(m->isItemUnlocked(1));
    // The random entry counts as unlocked although it is neither a catalogue item nor part of the
    // stored list.
    EXPECT_TRUE(m->isItemUnlocked(CharactersModel::RANDOM_ITEM_ID));
    EXPECT_FALSE(m->isItemUnlocked(2));
    EXPECT_EQ(m->getSelectedItemId(), 1) << "the default choice";
    EXPECT_EQ(m->getCurrentRawItemName(), "Cube");

    // Everything counts as free in a catalogue that unlocks all.
    Json all = catalogue();
    all["unlockAll"] = true;
    // The first model has stored the list with item 1 by now, so the store is emptied to make this
    // a first use again. With unlockAll even the priced items and the reward 5 are listed, in
    // catalogue order.
    Settings::store().openInMemory();
    EXPECT_EQ(characters(all)->getUnlockedItemsId(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
}

TEST_F(VisualCustomizationModelTest, ARandomChoiceWearsOneOfTheUnlockedItemsAndIsNamedRandom) {
    Prefs::saveUnlockedCharacters({1, 4, 6});
    Prefs::saveSelectedCharacterId(CharactersModel::RANDOM_ITEM_ID);
    CharactersModel* m = characters();
    std::set<int32_t> worn;
    for (int run = 0; run < 30; run++) {
        // This call makes the draw. The selected id goes on saying random while the current item
        // is the concrete one drawn, which is why both are checked on each pass.
        m->initSelectedItem();
        ASSERT_NE(m->getCurrentItem(), nullptr);
        worn.insert(m->getCurrentItem()->id);
        EXPECT_EQ(m->getSelectedItemId(), CharactersModel::RANDOM_ITEM_ID);
        EXPECT_EQ(m->getCurrentRawItemName(), "Random");
    }
    // Comparing whole sets checks two things: no locked item was drawn, and none of the three was
    // missed. With even draws, 30 passes would miss one of three about once in 60,000 times.
    EXPECT_EQ(worn, (std::set<int32_t>{1, 4, 6})) << "each run draws again, among the unlocked only";

    // Saved as the choice, it stays random in the next scene.
    m->saveAndSelectItem(4);
    EXPECT_EQ(Prefs::loadSelectedCharacterId(0), 4);
    // Saving 4 in between replaces the random id planted at the start, so the id the next model
    // reads can only come from this save.
    m->saveAndSelectItem(CharactersModel::RANDOM_ITEM_ID);
    EXPECT_EQ(characters()->getSelectedItemId(), CharactersModel::RANDOM_ITEM_ID);
}

TEST_F(VisualCustomizationModelTest, EachNewSceneDrawsARandomChoiceAfreshFromTheProgramsOwnSource) {
    // Every run reloads the scene and so builds the catalogue again: the draws must not start over.
    LooksRandom program(3);
    // No setRandom is called in this test, so the models find their source through this
    // registration. It lives outside the loop and outlasts the scenes.
    program.registerWithApp();
    Prefs::saveUnlockedCharacters({1, 4, 6});
    Prefs::saveSelectedCharacterId(CharactersModel::RANDOM_ITEM_ID);
    std::set<int32_t> worn;
    for (int run = 0; run < 20; run++) {
        // The scene and its model end with each pass. If the draws started over with each scene,
        // the same item would come up 20 times and the set would hold one id instead of three.
        Scene next;
        CharactersModel* m = next.createObject("Looks")->addComponent<CharactersModel>();
        m->loadCatalogue(catalogue(), "test-looks.json");
        m->initSelectedItem();
        ASSERT_NE(m->getCurrentItem(), nullptr);
        worn.insert(m->getCurrentItem()->id);
    }
    EXPECT_EQ(worn, (std::set<int32_t>{1, 4, 6}));
}

TEST_F(VisualCustomizationModelTest, TheRandomLockedItemIsANormalItemNotYetUnlockedAndNoneWhenAllAre) {
    struct Case {
        std::vector<int32_t> unlocked;
        std::optional<int32_t> drawn;  // every draw gives this; none: nothing is left to draw
        bool allNormalUnlocked;
    };
    // In the first row 2 and 4 are unlocked, which leaves 3 as the one normal item to draw. Items
    // 5 and 6 are locked as well but must not come up, being a reward and an item without a price.
    const Case cases[] = {
        {{1, 2, 4}, 3, false},
        {{1, 2, 3, 4}, std::nullopt, true},
        {{4, 3, 2}, std::nullopt, true},  // the free item 1 joins, the order does not matter
    };
    for (const Case& c : cases) {
        Settings::store().openInMemory();
        Prefs::saveUnlockedCharacters(c.unlocked);
        CharactersModel* m = characters();
        // The count covers locked and unlocked normal items alike, so it is 3 in each row.
        EXPECT_EQ(m->getNormalItemsCount(), 3);
        EXPECT_EQ(m->isAllNormalItemsUnlocked(), c.allNormalUnlocked) << ::testing::PrintToString(c.unlocked);
        // A wrong candidate could stay hidden in a single draw, so the draw is repeated. Drawing
        // unlocks nothing, and the answer must therefore stay the same.
        for (int draw = 0; draw < 10; draw++)
            EXPECT_EQ(m->getRandomLockedItemId(), c.drawn) << ::testing::PrintToString(c.unlocked);
    }
}

TEST_F(VisualCustomizationModelTest, RepeatedUnlockedIdsCountOnceAndAreNotStoredAgain) {
    // A list stored with a repeat (by an earlier version) still reads.
    Prefs::saveUnlockedCharacters({1, 2, 2});
    // Kept as text so that the exact stored form, repeat included, can be put back after the key
    // is deleted below.
    const std::string stored = Prefs::loadUnlockedCharactersAsString();
    CharactersModel* m = characters();
    EXPECT_EQ(m->getUnlockedItemsId(), (std::vector<int32_t>{1, 2}));
    EXPECT_FALSE(m->isAllNormalItemsUnlocked()) << "three entries are not three normal items: 3 and 4 are locked";

    // Unlocking what is unlocked writes nothing: the key deleted behind the model's back stays deleted.
    Settings::store().deleteKey(Prefs::UNLOCKED_CHARACTERS);
    // The model works from the list it has already read, where 2 and 1 are present. Any write here
    // would bring the deleted key back, and the check below would see it.
    m->unlockItem(2);
    m->unlockItem(1);
    EXPECT_FALSE(Settings::store().hasKey(Prefs::UNLOCKED_CHARACTERS));

    Prefs::saveUnlockedCharactersAsString(stored);
    // A new model is needed to read the restored list, as the first one keeps its own copy in
    // memory.
    CharactersModel* again = characters();
    again->unlockItem(5);
    again->unlockItem(5);
    // The first unlock of 5 appends it to the stored list and the second finds it there. The
    // repeated 2 is dropped when reading but not when writing.
    EXPECT_EQ(Prefs::loadUnlockedCharacters(), (std::vector<int32_t>{1, 2, 2, 5})) << "the stored form is kept";
    again->unlockItem(3);
    again->unlockItem(4);
    EXPECT_TRUE(again->isAllNormalItemsUnlocked());
}

TEST_F(VisualCustomizationModelTest, AStoredIdTheCatalogueDoesNotHoldStaysStoredAndIsNeverWorn) {
    // The capture starts before any model is built, so that it sees the warnings given while the
    // choice and the list are read.
    test::LogCapture log;
    Prefs::saveUnlockedCharacters({1, 99, 4});
    Prefs::saveSelectedCharacterId(42);
    CharactersModel* m = characters();
    EXPECT_EQ(m->getSelectedItemId(), 1) << "the default is worn";
    ASSERT_NE(m->getCurrentItem(), nullptr);
    EXPECT_EQ(m->getCurrentItem()->id, 1);
    EXPECT_EQ(m->getCurrentRawItemName(), "Cube");
    EXPECT_EQ(m->getUnlockedItemsId(), (std::vector<int32_t>{1, 4}));
    EXPECT_FALSE(m->isItemUnlocked(99));
    EXPECT_EQ(m->getItemById(99), nullptr);
    m->unlockItem(2);
    // Unlocking appends to the stored list, not to the filtered one: {1, 99, 4} becomes {1, 99, 4,
    // 2}, although the model itself lists only items it knows.
    EXPECT_EQ(Prefs::loadUnlockedCharacters(), (std::vector<int32_t>{1, 99, 4, 2})) << "the newer version's id stays";
    EXPECT_EQ(Prefs::loadSelectedCharacterId(0), 42) << "the stored choice is left for the version that knows it";
    const auto warnings = log.texts(Log::Level::Warn);
    // The count is exact: the list was asked for several times above, yet its unknown id is
    // reported once. It is taken before the next model is built, which reads the same list.
    EXPECT_EQ(warnings.size(), 2u) << ::testing::PrintToString(warnings);  // one for the choice, one for the list

    // A random choice never draws the unknown id.
    Prefs::saveSelectedCharacterId(CharactersModel::RANDOM_ITEM_ID);
    CharactersModel* random = characters();
    for (int run = 0; run < 20; run++) {
        random->initSelectedItem();
        ASSERT_NE(random->getCurrentItem(), nullptr);
        EXPECT_NE(random->getCurrentItem()->id, 99);
    }
}

TEST_F(VisualCustomizationModelTest, AnotherEditionsCharacterIsNeitherListedNorWornFromTheStore) {
    Json section = catalogue();
    // At a price of 500 and without a reward mark this would count as a fourth normal item if it
    // were not left out.
    section["items"].push_back(item(7, "Galaxy", 500, {{"galaxyAppsExclusive", true}}));
    Prefs::saveUnlockedCharacters({1, 7});
    Prefs::saveSelectedCharacterId(7);
    CharactersModel* m = characters(section);
    EXPECT_EQ(m->getSelectedItemId(), 1) << "a stored choice of it loads as the default";
    EXPECT_EQ(m->countItems(), 6);
    EXPECT_TRUE(std::none_of(m->getItems().begin(), m->getItems().end(), [](auto* i) { return i->id == 7; }));
    EXPECT_EQ(m->getNormalItemsCount(), 3) << "not for sale here";
    Prefs::saveSelectedCharacterId(CharactersModel::RANDOM_ITEM_ID);
    CharactersModel* random = characters(section);
    // Only 1 and 7 are stored as unlocked, so with 7 left out there is one item to draw and each
    // pass must give it.
    for (int run = 0; run < 20; run++) {
        random->initSelectedItem();
        EXPECT_EQ(random->getCurrentItem()->id, 1) << "nor drawn";
    }

    // The rule is the characters': a trail of that edition is worn as stored.
    Prefs::saveSelectedTrailId(7);
    // The same section is used, mark included, so the model's type is what makes the difference.
    EXPECT_EQ(make<TrailsModel>(section)->getSelectedItemId(), 7);
}

TEST_F(VisualCustomizationModelTest, EachKindReadsItsOwnFieldsAndMalformedContentIsLeftOutWithAContentError) {
    Json trails = {{"defaultItemId", 2},
                   {"randomPicture", "pictures/looks/random.svg"},
                   {"items", {item(2, "Sparks", 50, {{"trail", "templates/trails/Sparks.json"}, {"picture", "p.svg"}})}}};
    const TrailData* sparks = make<TrailsModel>(trails)->getItemById(2);
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->prefab, "templates/trails/Sparks.json");
    EXPECT_EQ(sparks->getSprite(), "p.svg");
    EXPECT_EQ(sparks->getCost(), 50);

    // No default is named here, so the first item is worn, and its id 0 must work like any other
    // id.
    Json shields = {{"items", {item(0, "Knight", 0, {{"chunk1", "l.svg"}, {"chunk2", "r.svg"}})}}};
    const ShieldData* knight = make<ShieldVisualModel>(shields)->getCurrentItem();
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight->getSpriteChunk1(), "l.svg");
    EXPECT_EQ(knight->getSpriteChunk2(), "r.svg");

    Json characters = {{"items", {item(0, "Cube", 0, {{"mainColor", "#FF8000"}})}}};
    const CharacterData* cube = make<CharactersModel>(characters)->getItemById(0);
    ASSERT_NE(cube, nullptr);
    ASSERT_TRUE(cube->mainColor.has_value());
    // The red part FF is 255, and 255 / 255 gives 1.0.
    EXPECT_FLOAT_EQ(cube->mainColor->r, 1.0f);
    EXPECT_FALSE(cube->outline.has_value()) << "optional";
    EXPECT_TRUE(cube->sprite.empty()) << "no picture: the drawn look";

    struct Bad {
        const char* what;
        Json section;
        std::vector<int32_t> ids;  // what is left
        int32_t defaultId;
    };
    // A bad entry costs only itself: the rest of the section still loads. When the named default
    // is unknown the first item left takes over, so 9 with items 3 and 4 gives 3. A repeated id
    // keeps one item, and a bad price or colour is dropped without losing its item.
    const Bad bad[] = {
        {"items not a list", {{"items", 3}}, {}, 0},
        {"an item without a name", {{"items", {item(1, "A"), {{"id", 2}}}}}, {1}, 1},
        {"the random id", {{"defaultItemId", 1}, {"items", {item(-1, "R"), item(1, "A")}}}, {1}, 1},
        {"a repeated id", {{"defaultItemId", 1}, {"items", {item(1, "A"), item(1, "B")}}}, {1}, 1},
        {"an unknown default", {{"defaultItemId", 9}, {"items", {item(3, "A"), item(4, "B")}}}, {3, 4}, 3},
        {"a bad colour and price", {{"items", {item(0, "A", -5, {{"mainColor", "orange"}})}}}, {0}, 0},
        {"an unknown free item", {{"freeItems", Json::array({8})}, {"items", {item(0, "A")}}}, {0}, 0},
    };
    for (const Bad& b : bad) {
        // The error count is a running total, so each row compares it with the value from just
        // before.
        const int errorsBefore = Content::errorCount();
        CharactersModel* m = make<CharactersModel>(b.section);
        EXPECT_GT(Content::errorCount(), errorsBefore) << b.what;
        std::vector<int32_t> ids;
        for (const CharacterData* i : m->getItems()) ids.push_back(i->id);
        EXPECT_EQ(ids, b.ids) << b.what;
        EXPECT_EQ(m->defaultItemId, b.defaultId) << b.what;
        if (!ids.empty()) EXPECT_NE(m->getCurrentItem(), nullptr) << b.what;
        else EXPECT_EQ(m->getCurrentItem(), nullptr) << b.what;
        // Only the last two rows keep an item 0. For the price of -5 this checks that the cost
        // reads as 0; rows without that item pass through the fallback.
        EXPECT_EQ(m->getItemById(0) ? m->getItemById(0)->cost : 0, 0) << b.what;
    }
}

TEST_F(VisualCustomizationModelTest, AnUnreadableCatalogueFileLeavesAnEmptyCatalogueThatStillAnswers) {
    test::TempDir dir;
    const struct {
        const char* what;
        const char* text;  // nullptr: no file
    } files[] = {{"no file", nullptr}, {"not JSON", "{\"characters\": "}, {"no section", "{\"trails\": {}}"},
                 {"a section that is no object", "{\"characters\": [1, 2]}"}};
    for (const auto& f : files) {
        const std::string path = dir.file(std::string(f.what) + ".json");
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the model reads it. Without a text the path names no file.
        if (f.text) std::ofstream(path) << f.text;
        const int errorsBefore = Content::errorCount();
        // The model starts with the six test items, so a count of 0 afterwards shows that a failed
        // load empties the catalogue and does not keep the old content.
        CharactersModel* m = characters();
        EXPECT_FALSE(m->loadCatalogueFile(path)) << f.what;
        EXPECT_GT(Content::errorCount(), errorsBefore) << f.what;
        EXPECT_EQ(m->countItems(), 0) << f.what;
        EXPECT_EQ(m->getCurrentItem(), nullptr) << f.what;
        // With nothing to draw from, the random draw falls back to the default id instead of
        // failing.
        EXPECT_EQ(m->getRandomItemId(), m->defaultItemId) << f.what;
        EXPECT_EQ(m->getRandomLockedItemId(), std::nullopt) << f.what;
        EXPECT_EQ(m->getCurrentRawItemName(), "Unknown") << f.what;
    }
}

TEST_F(VisualCustomizationModelTest, TheShippedCatalogueLoadsWithoutAContentError) {
    const int errorsBefore = Content::errorCount();
    // Adding the component is enough to load the shipped file; no catalogue is handed over in this
    // test.
    CharactersModel* c = scene.createObject("Looks")->addComponent<CharactersModel>();
    TrailsModel* t = scene.createObject("Looks")->addComponent<TrailsModel>();
    ShieldVisualModel* s = scene.createObject("Looks")->addComponent<ShieldVisualModel>();
    EXPECT_EQ(Content::errorCount(), errorsBefore);
    // The three pointers have different types, and a braced list in a loop needs one common type,
    // hence the casts to the shared interface.
    for (VisualCustomizationModelInterface* m : {static_cast<VisualCustomizationModelInterface*>(c),
                                                 static_cast<VisualCustomizationModelInterface*>(t),
                                                 static_cast<VisualCustomizationModelInterface*>(s)})
        EXPECT_GT(m->countItems(), 0);
    ASSERT_NE(c->getCurrentItem(), nullptr);
    ASSERT_NE(t->getCurrentItem(), nullptr);
    ASSERT_NE(s->getCurrentItem(), nullptr);
    EXPECT_EQ(scene.services().find<CharactersModel>(), c) << "registered with its scene";
}

}  // namespace
}  // namespace zv
