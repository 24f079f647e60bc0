// The "+n" over a taken diamond in the real game scene: it gets out of the way of the square, which
// climbs faster than it rises, and it keeps its template's depth, the diamond rush's too.

#include "support/GameSceneFixture.h"

#include "pickups/FloatingText.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"
#include "square/SquareSprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zv {
namespace {

// An axis-aligned box that starts inside out, so the first point added sets all four sides. A box
// with no points overlaps nothing, and boxes that only share an edge do not count as overlapping.
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void add(Vec2 p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Works for whatever renderer gives its four corners. A rotated shape gets the upright box around
// it, which is larger than the shape, so the overlap test errs towards reporting a cover.
template <typename R>
Box boxOf(const R& r) {
    Vec2 c[4];
    r.corners(c);
    Box b;
    for (const Vec2& p : c) b.add(p);
    return b;
}

class FloatingTextTest : public test::GameSceneFixture {
public:
    // Collects afresh on each call, because texts remove themselves when their time is up and a
    // kept list would go stale.
    std::vector<GameObject*> floatingTexts() {
        std::vector<GameObject*> out;
        for (GameObject* o : game->scene().liveObjects())
            if (o->getComponent<FloatingText>()) out.push_back(o);
        return out;
    }
    // A diamond on the square's brick, taken there.
    void takeADiamondWhereTheSquareStands() {
        GameObject* d = game->scene().instantiate("DiamondPickup", gc->parts.square->transform().position());
        ASSERT_NE(d, nullptr);
        // The pickup call takes the child named Item, not the root that instantiate() returns.
        gc->pickups().pickupDiamondAndDestroy(*d->find("Item"));
    }
};

TEST_F(FloatingTextTest, ADiamondsTextGetsOutOfTheClimbingSquaresWay) {
    startRun();
    climb(2);
    // Only the diamond below speaks: a text of one the climb took on its way goes first.
    for (GameObject* o : floatingTexts()) game->scene().destroy(o);
    game->scene().flush();
    takeADiamondWhereTheSquareStands();
    game->step(1);
    ASSERT_EQ(floatingTexts().size(), 1u);
    TextRenderer* text = floatingTexts()[0]->getComponentInChildren<TextRenderer>();
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->text, "+1");
    const SpriteRenderer* body = gc->parts.square->sprite()->spriteRenderer.get();
    ASSERT_NE(body, nullptr);
    // The square jumps on at once, up through the column the text rises in, for the text's whole life.
    int frames = 0, lines = gc->state().currentLine;
    ObjectHandle alive(floatingTexts()[0]);
    while (alive.isValid() && frames < 120) {
        Box t = boxOf(*text), s = boxOf(*body);
        EXPECT_FALSE(t.overlaps(s)) << "frame " << frames << ": the text at [" << t.x0 << ", " << t.y0 << "; " << t.x1
                                    << ", " << t.y1 << "] covers the square at [" << s.x0 << ", " << s.y0 << "; " << s.x1
                                    << ", " << s.y1 << "]";
        if (gc->parts.square->canMove()) moveAlongPath();
        game->step(1);
        frames++;
    }
    EXPECT_GE(frames, 40) << "it lived its lifetime";
    EXPECT_GE(gc->state().currentLine - lines, 3) << "while the square climbed past it";
}

TEST_F(FloatingTextTest, TextsKeepTheirTemplatesDepth) {
    startRun();
    const Template* t = Templates::find("DiamondFloatingText");
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->root().position.has_value());
    // Read from the template rather than written here, so a new depth in the data needs no change
    // in this test.
    const float z = t->root().position->z;
    ASSERT_NE(z, 0.0f) << "a depth of its own, not the default";
    struct Case {
        const char* what;
        std::function<void()> make;
    } cases[] = {{"a taken diamond", [&] { takeADiamondWhereTheSquareStands(); }},
                 {"the diamond rush", [&] { gc->pickups().diamondRushPickedUp(); }}};
    for (const Case& c : cases) {
        // Texts left by the case before would be counted as made by this one. The step after the
        // loop lets their destruction take effect.
        for (GameObject* o : floatingTexts()) game->scene().destroy(o);
        game->step(1);
        c.make();
        game->step(1);
        std::vector<GameObject*> made = floatingTexts();
        // Without this an empty list would pass the depth check below.
        ASSERT_FALSE(made.empty()) << c.what;
        // Compared exactly, since the depth should be carried over unchanged and not computed.
        for (GameObject* o : made) EXPECT_EQ(o->transform().position().z, z) << c.what;
    }
}

}  // namespace
}  // namespace zv
