// A lesson as the scene authors it: a well-formed step is read whole, with the window's default size; a
// malformed one is one content error and left out, never a crash.

#include "platform/core/Json.h"
#include "platform/scene/FieldReader.h"
#include "tutorial/TutorialStep.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// The JSON gives every field checked below except fadeSize, so the 160 by 160 at the end can only
// come from the step's own default.
TEST(TutorialStepTest, AWellFormedStepIsReadWhole) {
    const Json j = Json::parse(R"({"tutorialId": "main_menu_skill", "descriptionKey": "TUTORIAL_SKILLS_TXT",
        "mainAvatarSprite": "pictures/looks/characters/cube.svg", "elementToShow": ["skills"],
        "tutorialElementToShow": ["/Tutorial/Hand"], "fadePosition": [0, -10]})");
    const auto step = TutorialStep::fromJson(j, "game.json", "Tutorial.steps[0]");
    // Fatal on purpose: the checks below dereference step, which must not happen when the read was
    // refused.
    ASSERT_TRUE(step);
    EXPECT_EQ(step->tutorialId, "main_menu_skill");
    EXPECT_EQ(step->descriptionKey, "TUTORIAL_SKILLS_TXT");
    EXPECT_EQ(step->elementToShow, std::vector<std::string>{"skills"});
    EXPECT_EQ(step->tutorialElementToShow, std::vector<std::string>{"/Tutorial/Hand"});
    EXPECT_EQ(step->fadePosition.y, -10);
    EXPECT_EQ(step->fadeSize.x, 160) << "the window's default size";
    EXPECT_EQ(step->fadeSize.y, 160);
}

TEST(TutorialStepTest, AMalformedStepIsOneContentErrorAndLeftOut) {
    // The first four fail on the step itself: not an object, then an id that is absent, empty or a
    // number. The other four have a good id and one bad optional field: a bare string for a list,
    // a number inside a list, a pair with one value, a pair with a non-number.
    const char* cases[] = {
        R"([1, 2])",
        R"({"descriptionKey": "TUTORIAL_SKILLS_TXT"})",
        R"({"tutorialId": ""})",
        R"({"tutorialId": 7})",
        R"({"tutorialId": "a", "elementToShow": "skills"})",
        R"({"tutorialId": "a", "elementToShow": [3]})",
        R"({"tutorialId": "a", "fadeSize": [1]})",
        R"({"tutorialId": "a", "fadePosition": ["x", 0]})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // The count runs on from case to case, so each case is measured against its own start;
        // exactly one more rules out both a silent refusal and a fault reported twice.
        const int before = Content::errorCount();
        EXPECT_FALSE(TutorialStep::fromJson(Json::parse(text), "game.json", "Tutorial.steps[0]"));
        EXPECT_EQ(Content::errorCount(), before + 1);
    }
}

}  // namespace
}  // namespace zv
