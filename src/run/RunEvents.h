#pragma once
// What the run announces: missions, achievements, analytics, the HUD and the screens subscribe here
// instead of being called from inside hazards and pickups. Subscriptions end with their owner object.

#include "platform/scene/Signal.h"
#include "run/EndGameEvent.h"
#include "progress/DiamondsModel.h"
#include "run/GameModel.h"
#include "run/LineConfig.h"

#include <cstdint>
#include <string>

namespace zv {

struct RunEvents {
    // The play counts a run start adds to: Adventure (Normal; the platform achievement counts it too),
    // Hero (Hard), Race (TimeAttack).
    enum class PlayCount { Adventure, Hero, Race };

    // A run began in this mode (input is given a moment later).
    Signal<GameModel::GameMode> runStarted;
    // The square reached line n (a move or a boost; not a fall into it).
    Signal<int32_t> lineReached;
    // The run's score (Normal and Hard) is now this.
    Signal<int32_t> scoreChanged;
    // The square explodes in the next frame: this frame is the last that shows it whole.
    Signal<> exploding;
    // The square died; the cause is one of GameStats' DEATH_CAUSE_ texts.
    Signal<const std::string&> died;
    // The square lives again after a continue.
    Signal<> revived;
    Signal<> paused;
    Signal<> resumed;
    // The run is over for good (no continue taken).
    Signal<> runEnded;
    // A pickup was taken.
    Signal<Pickups> pickupTaken;
    // The square passed through a hazard's warning zone; the hazard's tag.
    Signal<const std::string&> nearMiss;
    // A taken diamond pickup paid this many diamonds into the wallet.
    Signal<int32_t> diamondsCollected;
    // A bomb went off (from the backpack, or at once with no room for it).
    Signal<> bombUsed;
    // The square's helmet took its last hit and broke.
    Signal<> helmetBroken;
    // The square jumped while the zoom pickup's effect was on.
    Signal<> zoomedJump;
    // A hit cost the square's helmet one point of its strength (the last one too).
    Signal<> helmetHit;
    // A boost was launched (free or bought).
    Signal<> boostUsed;
    // Diamonds left the wallet during the run: on what, and how many.
    Signal<DiamondsModel::Sink, int32_t> diamondsSpent;
    // A run started and counts once more towards the missions and achievements that count plays.
    Signal<PlayCount> playCounted;

    // --- the end of a run, once its results are final, in this order ---
    // The run's summary (the mode achievements and analytics read it).
    Signal<const EndGameEvent&> runReported;
    // What the run adds to an achievement: its type's name, whether value adds to the progress (else it
    // is the new standing), the value. Raised as things happen in the run (a diamond, a boost, a play)
    // and at its end.
    Signal<const std::string&, bool, int32_t> achievementProgress;
    // What the run adds to the missions of a type (by the type's name), with its value; likewise.
    Signal<const std::string&, int32_t> missionProgress;
    // A score for a game-services board ("Normal", "Hard", "TimeAttack50", "TimeAttack150"): points, or
    // milliseconds for the time boards.
    Signal<const std::string&, int64_t> leaderboardScore;
    // A score for the friends board of a mode: points, or hundredths of a second for TimeAttack.
    Signal<GameModel::GameMode, int64_t> friendsScore;
};

}  // namespace zv
