#pragma once
// What the player sees as a mode unlocks on the main menu: the locked face of its button shakes, then,
// with a flash, its padlock drops away, the unlocked face pops in (the faces switch at that moment, the
// menu's hardModeButtonSwitch or timeAttackButtonSwitch), and confetti bursts over the button. It draws
// over the unlock news' dimming (drawOrder): the button is drawn there too, so it stays the centre of
// the moment; the news sits above the mode buttons. The menu
// plays one per news as it opens and waits for its end before it answers again; two can overlap.

#include "effects/ConfettiBurst.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <functional>
#include <string>
#include <vector>

namespace zv {

class ModeUnlockCelebration : public Component {
    ZV_COMPONENT(ModeUnlockCelebration)
public:
    // Fields: shakeSeconds (the locked face's shake before the switch), popSeconds (the unlocked face
    // growing back to its size), totalSeconds (to the end, at least the two), shakeAmplitude (canvas
    // units), popScale (the unlocked face's size at the switch), confettiCount, confettiSpeed,
    // drawOrder, flashColor, lockColor, cardColor, labelColor, confettiColors (a list of "#RRGGBB" texts).
    void load(FieldReader& r) override;
    void awake() override;
    void update() override;
    void onGUI() override;
    void onDestroy() override;

    // Plays over lockedFace; onSwitch runs at the switch (it changes the faces), onEnd at the end.
    void play(ObjectHandle lockedFace, ObjectHandle unlockedFace, std::function<void()> onSwitch,
              std::function<void()> onEnd);
    bool isPlaying() const { return !plays_.empty(); }
    const ConfettiBurst& confetti() const { return confetti_; }

    float shakeSeconds = 0.4f;
    float popSeconds = 0.35f;
    float totalSeconds = 1.0f;
    float shakeAmplitude = 14.0f;
    float popScale = 1.3f;
    int confettiCount = 48;
    float confettiSpeed = 1300.0f;
    int drawOrder = 145;
    Color flashColor{1, 1, 1, 0.9f};
    Color lockColor{0.96f, 0.84f, 0.36f, 1};
    // The drawn button: its face and its label (the unlocked face's text).
    Color cardColor{0.07f, 0.08f, 0.11f, 1};
    Color labelColor{0.97f, 0.96f, 0.9f, 1};
    std::vector<Color> confettiColors{{0.96f, 0.84f, 0.36f, 1}, {0.55f, 0.9f, 0.45f, 1}, {1, 0.42f, 0.38f, 1},
                                      {0.45f, 0.7f, 1, 1}, {0.97f, 0.96f, 0.9f, 1}};

private:
    // The rattle stands still with reduced motion; the pop and the confetti still show.
    float rattleAmplitude() const;
    struct Play {
        ObjectHandle locked;
        ObjectHandle unlocked;
        std::function<void()> onSwitch;
        std::function<void()> onEnd;
        float time = 0;
        bool switched = false;
        // The locked face's own place, put back at the switch.
        Vec2 lockedPosition{};
        bool hasLockedPosition = false;
        // Where the button stood at the switch (canvas units): the flash and the falling padlock.
        float flashX = 0, flashY = 0, flashW = 0, flashH = 0;
        Vec2 lockPosition{};
        Vec2 lockVelocity{};
        std::string label;
        float labelSize = 64;
    };
    void drawCard(const Play& p) const;
    void drawLock(Vec2 at, float alpha, int order) const;
    void switchFaces(Play& p);
    void putBack(Play& p);

    std::vector<Play> plays_;
    ConfettiBurst confetti_;
};

}  // namespace zv
