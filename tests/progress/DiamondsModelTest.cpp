// The wallet: balance, saturation at 0, the counting display, halves to even.

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Settings.h"
#include "platform/core/Time.h"
#include "progress/DiamondsModel.h"
#include "progress/Prefs.h"
#include "support/SceneStepper.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Runs the wallet component over an in-memory store with the clock reset, so a balance or a
// display text depends only on what the test itself saved and stepped. Each test stores its
// balance through Prefs before it creates the wallet, which then has to start from that balance.
// Where a change must persist, the stored value is read back as well.
class DiamondsModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::store().openInMemory();
        Time::reset();
    }
    DiamondsModel* wallet(Scene& scene) { return scene.createObject("Wallet")->addComponent<DiamondsModel>(); }
};

TEST_F(DiamondsModelTest, AffordAddAndRemoveNeverBelowZero) {
    Prefs::saveDiamonds(30);
    Scene scene;
    DiamondsModel* w = wallet(scene);
    EXPECT_TRUE(w->haveDiamonds(30));
    EXPECT_FALSE(w->haveDiamonds(31));
    // Taking 50 from 30 must leave 0, not -20. The later add of 500 then gives exactly 500, so no
    // hidden debt of 20 is carried.
    w->removeDiamonds(50);
    EXPECT_EQ(w->diamonds(), 0);
    EXPECT_EQ(Prefs::loadDiamonds(), 0);
    w->addDiamonds(500);
    EXPECT_EQ(Prefs::loadDiamonds(), 500) << "stored at once";
}

TEST_F(DiamondsModelTest, DisplayCountsAtAThousandASecondAndStartsAtTheStoredBalance) {
    Prefs::saveDiamonds(120);
    Scene scene;
    test::SceneStepper stepper{scene};
    DiamondsModel* w = wallet(scene);
    EXPECT_EQ(w->getDisplayDiamonds(), "120") << "no counting up from 0 after a load";
    w->addDiamonds(500);
    // The 500 added need half a second at the named rate. After 15 steps the text must be strictly
    // between the two balances, and after 45 it must have arrived.
    stepper.step(15);
    int shown = std::stoi(w->getDisplayDiamonds());
    EXPECT_GT(shown, 120);
    EXPECT_LT(shown, 620);
    stepper.step(30);
    EXPECT_EQ(w->getDisplayDiamonds(), "620");
    struct Case {
        float shown;
        const char* text;
    } cases[] = {{2.5f, "2"}, {3.5f, "4"}, {2.4f, "2"}, {7.6f, "8"}};
    // No step runs between the write and the read, so only the rounding is seen. 2.5 giving 2
    // rules out rounding halves up, and 3.5 giving 4 rules out cutting off the fraction.
    for (auto& c : cases) {
        w->displayDiamonds = c.shown;
        EXPECT_EQ(w->getDisplayDiamonds(), c.text);
    }
}

TEST_F(DiamondsModelTest, ADamagedNegativeBalanceReadsAsZero) {
    Prefs::saveDiamonds(-40);
    Scene scene;
    EXPECT_EQ(wallet(scene)->diamonds(), 0);
}

}  // namespace
}  // namespace zv
