// The customise screen in the real game scene, headless: bought through its input script from the
// title (the wallet, the store and the analytics journal afterwards), and its edge cases on a small
// catalogue of its own: the random choice, a price the wallet cannot pay, a free lock, the order after a
// purchase, a reward-only item, the helmet tab without a helmet, the way back, and the mode pop-up.

#include "support/GameSceneFixture.h"

#include "analytics/AnalyticsManager.h"
#include "audio/AudioManager.h"
#include "audio/SoundObserver.h"
#include "customize/CharacterList.h"
#include "customize/CustomizeCharacterButton.h"
#include "customize/CustomizeCharacterController.h"
#include "customize/ModeUnlockController.h"
#include "customize/VisualItemSelector.h"
#include "looks/CharactersModel.h"
#include "platform/core/Assets.h"
#include "platform/core/Json.h"
#include "platform/core/Localisation.h"
#include "platform/core/ScreenJournal.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Scene.h"
#include "platform/services/App.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScrollView.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "progress/DiamondsModel.h"
#include "progress/Prefs.h"
#include "menu/MainMenuController.h"
#include "skills/SkillsModel.h"
#include "support/HeardSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace zv {
namespace {

using Heard = test::HeardSounds;

// The first character of the shipped catalogue that is bought with diamonds: its id and price.
std::pair<int32_t, int32_t> firstCharacterForSale() {
    // A file that cannot be read is treated as an empty object, and parse errors do not throw.
    const Json looks = Json::parse(readTextFile(Assets::path("content/looks.json")).value_or("{}"), nullptr, false);
    // Takes the first match in catalogue order, passing over rewards and items without a price.
    for (const Json& item : looks["characters"]["items"])
        if (!item.value("rewardItem", false) && item.value("cost", 0) > 0)
            return {item.value("id", 0), item.value("cost", 0)};
    // A cost of 0 tells the caller that nothing is for sale, which its first assertion catches.
    return {0, 0};
}

// 1 free, 2 for 300 diamonds, 3 locked at no price, 4 a reward, 5 for 100.
Json smallCatalogue() {
    // The fields of extra are merged over the common ones; the default empty object changes
    // nothing.
    auto item = [](int32_t id, const char* name, int32_t cost, Json extra = Json::object()) {
        Json j = {{"id", id}, {"name", name}, {"cost", cost}, {"picture", "pictures/looks/characters/cube.svg"}};
        j.update(extra);
        return j;
    };
    // Item 3 costs 0 but is not in freeItems, and that is what leaves it locked. Prices 300 and
    // 100 let a wallet of 250 pay for one and not the other.
    return {{"defaultItemId", 1},
            {"freeItems", Json::array({1})},
            {"items",
             {item(1, "One", 0), item(2, "Two", 300), item(3, "Three", 0),
              item(4, "Four", 0, {{"rewardItem", true}, {"lockView", "pictures/looks/characters/star_locked.svg"}}),
              item(5, "Five", 100)}}};
}

// Runs the game scene with its own journal and sound listener. SetUp replaces the base version
// without calling it, while TearDown does call the base. Some tests call both again to start over
// with another script, so the pointers to screen, characters and wallet must be read afresh after
// each SetUp.
class CustomizeScreenTest : public test::GameSceneFixture {
protected:
    // As GameSceneFixture's, with the small catalogue in place before the scene's first frame when asked.
    void SetUp() override {
        // A new directory for each SetUp, so that events() counts only what the current game
        // wrote. The analytics manager exists before the game and can take events from its start.
        journal = std::make_unique<test::TempDir>();
        analytics = std::make_unique<AnalyticsManager>(journal->path());
        // SetUp may run more than once in a test, and sounds from the earlier game must not count.
        heard.names.clear();
        GameModel::gameMode = GameModel::GameMode::Undefined;
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before the game is built.
        std::ofstream(scriptDir.file("input.txt")) << inputScript;
        game = std::make_unique<test::HeadlessGame>(
            "game", seed, [&](EngineConfig& c) { c.inputFile = scriptDir.file("input.txt"); });
        ASSERT_TRUE(game->ok());
        Prefs::saveVisitedMainMenu(true);
        if (small)
            if (auto* m = findService<CharactersModel>()) m->loadCatalogue(smallCatalogue(), "test-looks.json");
        game->step(2);
        gc = findService<GameController>();
        ASSERT_NE(gc, nullptr);
        // Registered after the first two frames, so sounds played during them are not counted.
        // TearDown takes the listener out again.
        App::services().add<SoundObserver>(heard, {}, Services::Lifetime::Session);
        GameObject* o = game->scene().findRoot("CustomizeScreen");
        ASSERT_NE(o, nullptr);
        screen = o->getComponent<CustomizeCharacterController>();
        ASSERT_NE(screen, nullptr);
        characters = findService<CharactersModel>();
        ASSERT_NE(characters, nullptr);
        wallet = findService<DiamondsModel>();
        ASSERT_NE(wallet, nullptr);
    }
    void TearDown() override {
        // Removed first, while the services are still up. The analytics manager goes last, after
        // the base class has done its teardown.
        App::services().remove<SoundObserver>(heard);
        GameSceneFixture::TearDown();
        analytics.reset();
    }
    // The screen on the small catalogue, opened from the title.
    void openOnSmallCatalogue(int32_t diamonds) {
        // The wallet is filled before the screen opens, so the tiles and the button first appear
        // with this balance.
        wallet->setDiamonds(diamonds);
        gc->parts.menuController->show();
        screen->showCharacterSelection();
        game->step(1);
    }
    // Null when there is no list or no tile with this id, so tests check the result before they
    // use it.
    VisualItemSelector* tile(int32_t id) {
        VisualItemList* list = screen->characterList.get();
        return list ? list->getSelectorById(id) : nullptr;
    }
    // The ids in the order the tiles are listed, with -1 for the random tile.
    std::vector<int32_t> order() {
        std::vector<int32_t> ids;
        for (VisualItemSelector* s : screen->characterList->selectors()) ids.push_back(s->getId());
        return ids;
    }
    // Reads the journal from the start on each call, one JSON object per line, so events written
    // since the last call are included.
    std::vector<Json> events(const std::string& name) const {
        std::vector<Json> out;
        std::ifstream in(journal->file("analytics.jsonl"));
        for (std::string line; std::getline(in, line);) {
            Json j = Json::parse(line, nullptr, false);
            if (j.value("name", "") == name) out.push_back(j);
        }
        return out;
    }
    int buyState() { return screen->button->state(); }

    bool small = false;  // the small catalogue instead of the shipped one
    test::TempDir scriptDir;
    std::unique_ptr<test::TempDir> journal;
    std::unique_ptr<AnalyticsManager> analytics;
    Heard heard;
    CustomizeCharacterController* screen = nullptr;
    CharactersModel* characters = nullptr;
    DiamondsModel* wallet = nullptr;
};

class CustomizeSmallCatalogueTest : public CustomizeScreenTest {
protected:
    // Set in the constructor because GoogleTest runs it before SetUp, which reads the flag to
    // choose the catalogue.
    CustomizeSmallCatalogueTest() { small = true; }
};

TEST_F(CustomizeScreenTest, ATapOnTheTitleATileAndBuyPaysForTheCharacterOnlyWhenTheWalletHoldsItsPrice) {
    const auto [id, cost] = firstCharacterForSale();
    ASSERT_GT(cost, 0) << "the shipped catalogue sells a character";
    const std::string name = "character_" + std::to_string(id);
    struct Case {
        const char* what;
        int32_t diamonds;
        bool bought;
    };
    // The two sides of the limit: with exactly the price the wallet ends at 0, with one diamond
    // less it keeps all it had.
    const Case cases[] = {{"the price exactly", cost, true}, {"one diamond short", cost - 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture has already started a game without this script; it is dropped so that the
        // next SetUp starts one that reads it.
        TearDown();
        inputScript = "20 tap customise\n30 tap " + name + "\n40 tap buy\n";
        SetUp();
        ASSERT_TRUE(game && game->ok());
        const int32_t before = Prefs::loadSelectedCharacterId(characters->defaultItemId);
        // Set before the first tap at frame 20, so the whole visit to the screen sees this
        // balance.
        wallet->setDiamonds(c.diamonds);
        // SetUp has run two frames already, so these 50 carry the game past the last tap at frame
        // 40.
        game->step(50);
        EXPECT_TRUE(ScreenJournal::isShown("customize"));
        EXPECT_EQ(Prefs::loadDiamonds(), c.bought ? 0 : c.diamonds);
        const std::vector<int32_t> unlocked = Prefs::loadUnlockedCharacters();
        EXPECT_EQ(std::count(unlocked.begin(), unlocked.end(), id), c.bought ? 1 : 0);
        EXPECT_EQ(Prefs::loadSelectedCharacterId(characters->defaultItemId), c.bought ? id : before);
        EXPECT_EQ(events("unlock_character").size(), c.bought ? 1u : 0u);
        const std::vector<Json> sinks = events("diamond_sink");
        // Must hold before the first element is read below.
        ASSERT_EQ(sinks.size(), c.bought ? 1u : 0u);
        if (c.bought) {
            EXPECT_EQ(sinks[0]["params"], Json({{"amount", cost}, {"sink", "UnlockCharacter"}}));
        }
        EXPECT_EQ(heard.count("cash_register"), c.bought ? 1 : 0);
    }
}

TEST_F(CustomizeSmallCatalogueTest, TheRandomChoiceFocusesTheRandomTileWithTheCharacterItDrewAndNoPrice) {
    // Saved before the screen opens, because the tab opens on the stored choice.
    characters->saveAndSelectItem(CharactersModel::RANDOM_ITEM_ID);
    screen->showCharacterSelection();
    game->step(1);
    ASSERT_NE(screen->characterList->getSelectedItem(), nullptr);
    EXPECT_EQ(screen->characterList->getSelectedItem()->getId(), -1);
    EXPECT_EQ(buyState(), CustomizeCharacterButton::STATE_HIDDEN);
    // The selected tile is the random one, yet the preview shows the character that was drawn:
    // getCurrentItem gives the draw, not the tile.
    EXPECT_EQ(screen->previewCharacterImage->image, characters->getCurrentItem()->getSprite());
    EXPECT_EQ(screen->characterNameText->text(), Localisation::get(screen->randomKey));
}

TEST_F(CustomizeSmallCatalogueTest, APriceTheWalletCannotPayIsGreyAndOffAndBuyingItChangesNothing) {
    openOnSmallCatalogue(250);
    VisualItemSelector* two = tile(2);
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(two->isGreyed());
    EXPECT_FALSE(tile(5)->isGreyed()) << "100 is within the wallet";
    screen->focusOnItem(*two);
    EXPECT_EQ(buyState(), CustomizeCharacterButton::STATE_OFF);
    EXPECT_EQ(screen->button->costText->text(), "300");
    // Clicks while the button is off: the wallet, the lock and the choice must all stay as they
    // were.
    screen->buttonClick();
    EXPECT_EQ(wallet->diamonds(), 250);
    EXPECT_FALSE(characters->isItemUnlocked(2));
    EXPECT_EQ(characters->getSelectedItemId(), 1);
    EXPECT_EQ(buyState(), CustomizeCharacterButton::STATE_OFF);
    EXPECT_TRUE(events("diamond_sink").empty());

    // With the exact price in the wallet, the tile is focused again before the button is read, so
    // its state is worked out from the new balance.
    wallet->setDiamonds(300);
    screen->focusOnItem(*two);
    EXPECT_EQ(buyState(), CustomizeCharacterButton::STATE_ON);
    screen->buttonClick();
    EXPECT_EQ(wallet->diamonds(), 0);
    EXPECT_TRUE(characters->isItemUnlocked(2));
    // The fallback passed here is 1, so a 2 can only come from the saved choice.
    EXPECT_EQ(Prefs::loadSelectedCharacterId(1), 2);
    EXPECT_EQ(buyState(), CustomizeCharacterButton::STATE_HIDDEN);
    EXPECT_FALSE(two->isLocked());
}

TEST_F(CustomizeSmallCatalogueTest, ALockAtNoPriceIsOfferedForNothingAndLeavesTheWalletAsItWas) {
    openOnSmallCatalogue(40);
    ASSERT_NE(tile(3), nullptr);
    screen->focusOnItem(*tile(3));
    EXPECT_EQ(buyState(), CustomizeCharacterButton::STATE_ON);
    EXPECT_EQ(screen->button->costText->text(), "0");
    screen->buttonClick();
    EXPECT_EQ(wallet->diamonds(), 40);
    EXPECT_TRUE(characters->isItemUnlocked(3));
    // A purchase for nothing is still journalled as one diamond sink, with amount 0.
    ASSERT_EQ(events("diamond_sink").size(), 1u);
    EXPECT_EQ(events("diamond_sink")[0]["params"]["amount"], 0);
}

TEST_F(CustomizeSmallCatalogueTest, ABoughtTileJoinsTheUnlockedOnesTheNextTimeTheTabOpens) {
    openOnSmallCatalogue(100);
    // The random tile comes first, then the unlocked item 1, then the locked ones in catalogue
    // order.
    EXPECT_EQ(order(), (std::vector<int32_t>{-1, 1, 2, 3, 4, 5}));
    screen->focusOnItem(*tile(5));
    screen->buttonClick();
    EXPECT_EQ(order(), (std::vector<int32_t>{-1, 1, 2, 3, 4, 5})) << "it stays where it was while the tab is open";
    // Leaving the tab and coming back is what sorts the list again: 5 moves up behind 1, and 2, 3
    // and 4 keep their order.
    screen->showTrailSelection();
    screen->showCharacterSelection();
    EXPECT_EQ(order(), (std::vector<int32_t>{-1, 1, 5, 2, 3, 4}));
    EXPECT_EQ(screen->characterList->getSelectedItem(), tile(5)) << "the tab opens on the choice";
}

TEST_F(CustomizeSmallCatalogueTest, ALockedRewardShowsItsLockAndTheMysteryInsteadOfThePreviewWithoutAPrice) {
    // A wallet that could pay any price in the catalogue, so the hidden button cannot be put down
    // to a lack of diamonds.
    openOnSmallCatalogue(1000);
    VisualItemSelector* four = tile(4);
    ASSERT_NE(four, nullptr);
    EXPECT_FALSE(four->lockGameObject->activeSelf()) << "no padlock";
    EXPECT_TRUE(four->lockViewImage->gameObject().activeSelf());
    EXPECT_EQ(four->lockViewImage->image, "pictures/looks/characters/star_locked.svg");
    EXPECT_TRUE(tile(2)->lockGameObject->activeSelf()) << "a priced one has the padlock";
    screen->focusOnItem(*four);
    EXPECT_EQ(buyState(), CustomizeCharacterButton::STATE_HIDDEN);
    EXPECT_TRUE(screen->ufoSpecialReward->activeSelf());
    EXPECT_FALSE(screen->previewCharacter->activeSelf());
    // Focusing an unlocked tile must undo the swap, or the mystery picture would stay over the
    // next preview.
    screen->focusOnItem(*tile(1));
    EXPECT_FALSE(screen->ufoSpecialReward->activeSelf());
    EXPECT_TRUE(screen->previewCharacter->activeSelf());
}

TEST_F(CustomizeScreenTest, TheHelmetTabAnswersOnlyWhileTheHelmetSkillGivesAHelmet) {
    SkillsModel* skills = gc->parts.skillsModel.get();
    ASSERT_NE(skills, nullptr);
    ASSERT_EQ(skills->getShieldDurability(), 0) << "a new player has no helmet";
    screen->showCharacterSelection();
    game->step(1);
    EXPECT_FALSE(screen->shieldButton->getComponent<UiButton>()->interactable);
    // With no helmet this call must have no effect, even though it does not go through the
    // disabled button.
    screen->showShieldSelection();
    EXPECT_EQ(screen->state(), CustomizeCharacterController::STATE_CHARACTER_SELECTION);
    EXPECT_FALSE(screen->previewShieldImage->gameObject().activeSelf()) << "no helmet on the preview";

    // Raises the skill directly in the model. The screen is shown again afterwards so that the tab
    // button takes up the change.
    skills->getSkillDef(SkillsModel::Skills::Shield).level = 1;
    ASSERT_GT(skills->getShieldDurability(), 0);
    screen->showCharacterSelection();
    EXPECT_TRUE(screen->shieldButton->getComponent<UiButton>()->interactable);
    screen->showShieldSelection();
    EXPECT_EQ(screen->state(), CustomizeCharacterController::STATE_SHIELD_SELECTION);
    EXPECT_TRUE(screen->previewShieldImage->gameObject().activeSelf());
}

TEST_F(CustomizeScreenTest, TheTabOpensWithItsChoiceAtTheMiddleOfTheScreen) {
    // The last character listed, unlocked and chosen: the last of the unlocked group, in the third column.
    const int32_t last = characters->getItems().back()->getId();
    characters->unlockItem(last);
    characters->saveAndSelectItem(last);
    screen->showCharacterSelection();
    // Gives the list frames to lay out and scroll before its rectangles are read.
    game->step(2);
    VisualItemSelector* tile = screen->characterList->getSelectorById(last);
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(screen->characterList->getSelectedItem(), tile);
    const Gui::Rect r = tile->gameObject().getComponent<UiRect>()->rect();
    // Compares the middle of the tile with the middle of the canvas, to within half a unit.
    EXPECT_NEAR(r.x + r.w * 0.5f, Gui::CANVAS_WIDTH * 0.5f, 0.5f);
    // An offset above 0 proves the strip really scrolled, and that the tile was not in the middle
    // by chance.
    EXPECT_GT(screen->characterList->gameObject().getComponent<UiScrollView>()->scrollOffset(), 0);
}

TEST_F(CustomizeScreenTest, TheKeyboardAndTheGamepadOpenItPickATileAndGoBackToTheTitle) {
    struct Case {
        const char* what;
        const char* script;
    };
    // The character tab opens on the choice (1), the random tile is above it; Right goes to the tile
    // beside it (3), Enter or A equips it (a free one), back returns.
    const Case cases[] = {
        {"the keyboard", "20 key c\n22 key Right\n40 key Return\n50 key Escape\n"},
        {"a gamepad", "20 pad y\n22 pad right\n40 pad a\n50 pad b\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        inputScript = c.script;
        SetUp();
        ASSERT_TRUE(game && game->ok());
        // With the two frames of SetUp this reaches frame 27, past the opening at 20 and the move
        // at 22. The next 20 pass the choice at 40, and the last 10 pass the way back at 50.
        game->step(25);
        ASSERT_TRUE(screen->isShown());
        EXPECT_FALSE(gc->parts.menuController->isShown());
        game->step(20);
        EXPECT_EQ(characters->getSelectedItemId(), 3);
        game->step(10);
        EXPECT_FALSE(screen->isShown());
        EXPECT_TRUE(gc->parts.menuController->isShown());
        EXPECT_FALSE(ScreenJournal::isShown("customize"));
        EXPECT_TRUE(ScreenJournal::isShown("main_menu"));
    }
}

TEST_F(CustomizeScreenTest, TheArrowsReachTheTabsAboveTheStrip) {
    // From the choice (Cube, lower row) up to the random tile, up to the characters tab, right past the
    // helmet tab (no helmet yet: not pressable) to the trails tab, and Enter opens it.
    TearDown();
    inputScript = "20 key c\n22 key Up\n24 key Up\n26 key Right\n28 key Return\n";
    SetUp();
    ASSERT_TRUE(game && game->ok());
    // Together with the two frames of SetUp this passes the last key, at frame 28.
    game->step(30);
    EXPECT_EQ(screen->state(), CustomizeCharacterController::STATE_TRAIL_SELECTION);
    // Opening the tab leaves the focus on its button, so the arrows can go on from there.
    EXPECT_EQ(UiSystem::focused(), screen->trailsTab->getComponent<UiButton>());
}

TEST_F(CustomizeScreenTest, TheModePopUpNamesTheModeUnlockedAndGoesWithOkOrBack) {
    GameObject* o = game->scene().findRoot("ModeUnlockPopup");
    ASSERT_NE(o, nullptr);
    auto* popup = o->getComponent<ModeUnlockController>();
    ASSERT_NE(popup, nullptr);
    game->step(10);  // the menu's music has started
    auto* audio = findService<AudioManager>();
    // Checked from left to right, so each pointer is known to be set before the next one is
    // followed.
    ASSERT_TRUE(audio && audio->currentMusic && audio->currentMusic->source.get());
    AudioSource* music = audio->currentMusic->source.get();
    ASSERT_TRUE(music->isPlaying());
    struct Case {
        GameModel::GameMode mode;
        const char* key;
    };
    for (const Case& c : {Case{GameModel::GameMode::Hard, "UNLOCKED_HERO_MODE"},
                          Case{GameModel::GameMode::TimeAttack, "UNLOCKED_RACE_MODE"}}) {
        SCOPED_TRACE(c.key);
        // Counted anew in each round, since the sound from the first pop-up is still in the list
        // during the second.
        const int wooshes = heard.count("woosh");
        popup->show(c.mode);
        EXPECT_TRUE(popup->isShown());
        EXPECT_TRUE(popup->unlockModeShow());
        EXPECT_TRUE(ScreenJournal::isShown("mode_unlock"));
        EXPECT_EQ(popup->text->text(), Localisation::get(c.key));
        // A lookup that gave back the key itself for a missing text would satisfy the line above,
        // so the text must also differ from the key.
        EXPECT_NE(popup->text->text(), c.key) << "the text is in the table";
        EXPECT_EQ(heard.count("woosh"), wooshes + 1);
        EXPECT_FALSE(music->isPlaying()) << "the music waits";
        EXPECT_EQ(gc->popups().currentPopup(), popup) << "it answers the back key";
        // Closing must also let the music go on, because the second round starts from the state
        // the first one leaves.
        popup->onBackButtonHandler();
        EXPECT_FALSE(popup->isShown());
        EXPECT_FALSE(popup->unlockModeShow());
        EXPECT_FALSE(ScreenJournal::isShown("mode_unlock"));
        EXPECT_TRUE(music->isPlaying()) << "and goes on";
    }
    // Asking for the normal mode must leave the pop-up closed, although show was called.
    popup->show(GameModel::GameMode::Normal);
    EXPECT_FALSE(popup->isShown()) << "no news for a mode that is always open";
}

}  // namespace
}  // namespace zv
