// The jump sound in a real run: hop after hop as fast as the square can go, its pitch climbs notes that
// belong to the key of every music track and never passes the cap.

#include "support/GameSceneFixture.h"

#include "audio/SoundObserver.h"
#include "platform/services/App.h"
#include "run/DevSwitches.h"
#include "square/SquareSprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace zv {
namespace {

struct JumpPitches : SoundObserver {
    std::vector<float> heard;
    void soundPlayed(const std::string& name, float pitch, float) override {
        if (name == "character_jump") heard.push_back(pitch);
    }
};

class JumpPitchTest : public test::GameSceneFixture {
public:
    void SetUp() override {
        GameSceneFixture::SetUp();
        App::services().add<SoundObserver>(pitches, {}, Services::Lifetime::Session);
        DevSwitches::god = true;  // a long climb, whatever the track holds
    }
    void TearDown() override {
        App::services().remove<SoundObserver>(pitches);
        GameSceneFixture::TearDown();
    }
    JumpPitches pitches;
};

TEST_F(JumpPitchTest, AFastClimbPlaysScaleNotesUpToTheCap) {
    startRun();
    ASSERT_NE(gc->parts.square.get(), nullptr);
    SquareSprite* sprite = gc->parts.square->sprite();
    ASSERT_NE(sprite, nullptr);
    const float cap = sprite->jumpPitchClimb.maxPitch;
    climb(150);
    ASSERT_GE(pitches.heard.size(), 150u);
    // The clip ends on C5; C D E F G A are the notes that F major, A minor and C major share.
    const std::set<int> inEveryKey = {0, 2, 4, 5, 7, 9};
    std::set<int> notes;
    for (size_t i = 0; i < pitches.heard.size(); ++i) {
        const float p = pitches.heard[i];
        const float semitones = 12 * std::log2(p);
        const int note = static_cast<int>(std::lround(semitones));
        EXPECT_NEAR(semitones, note, 0.01) << "jump " << i << " is off the scale: pitch " << p;
        EXPECT_TRUE(inEveryKey.count(((note % 12) + 12) % 12)) << "jump " << i << ": " << note << " semitones";
        EXPECT_LE(p, cap * 1.0001f) << "jump " << i;
        if (i > 0) {
            EXPECT_GE(p, pitches.heard[i - 1]) << "a quick run never falls back, jump " << i;
        }
        notes.insert(note);
    }
    EXPECT_GE(notes.size(), 5u) << "it climbs through the scale";
    EXPECT_NEAR(pitches.heard.back(), cap, 1e-3) << "and settles on the cap";
    EXPECT_LT(pitches.heard[9], pitches.heard[60]) << "still rising well into a long run";
}

}  // namespace
}  // namespace zv
