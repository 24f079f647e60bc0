// The share's notice in the real game scene (on the title): how long it is seen, what replaces it, and
// that the journal and the report follow it.

#include "support/GameSceneFixture.h"

#include "platform/core/ScreenJournal.h"
#include "platform/scene/Scene.h"
#include "share/Screenshot.h"
#include "share/ShareNotice.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using ShareNoticeTest = test::GameSceneFixture;

int framesOf(float seconds) { return static_cast<int>(seconds * 60.0f); }

// Listed in the report while seen (the fade in starts from transparent, so from the next frame on).
bool listed(test::HeadlessGame& game, const std::string& text) {
    const Json report = game.engine().buildReport();
    for (const Json& e : report["ui"])
        if (e["name"] == "share_notice" && e["screen"] == "notice" && e["text"] == text) return true;
    return false;
}

TEST_F(ShareNoticeTest, ANoticeFadesInStaysAndGoesAndANewOneStartsItsTimeAgain) {
    Screenshot* shot = findService<Screenshot>();
    ASSERT_NE(shot, nullptr);
    ShareNotice* notice = shot->notice.get();
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isShown());
    EXPECT_FALSE(ScreenJournal::isShown("notice"));

    notice->show("first");
    EXPECT_TRUE(ScreenJournal::isShown("notice"));
    game->step(framesOf(notice->totalSeconds() / 2));
    EXPECT_TRUE(listed(*game, "first"));
    notice->show("second");
    // The second one carries on fully shown, and has its whole time but the fade in from here, not what
    // was left of the first's.
    game->step(framesOf(notice->totalSeconds() - notice->fadeSeconds) - 2);
    EXPECT_TRUE(listed(*game, "second"));
    game->step(3);
    EXPECT_FALSE(notice->isShown());
    EXPECT_FALSE(ScreenJournal::isShown("notice"));
    EXPECT_FALSE(listed(*game, "second"));
    int shows = 0;
    for (const auto& e : ScreenJournal::entries()) shows += e.name == "notice" && e.shown;
    EXPECT_EQ(shows, 1) << "a notice replaced on screen is one show";
}

TEST_F(ShareNoticeTest, ANoticeCutShortByAReloadIsJournaledAsGone) {
    findService<Screenshot>()->notice->show("going");
    game->step(1);
    gc->restartGame(GameModel::GameMode::Undefined);
    game->step(30);
    ASSERT_NE(findService<Screenshot>(), nullptr);
    EXPECT_FALSE(findService<Screenshot>()->notice->isShown());
    EXPECT_FALSE(ScreenJournal::isShown("notice"));
}

}  // namespace
}  // namespace zv
