#pragma once
// Development switches that the command line sets (dev/RunOptions) and the run reads. They live here,
// below everything that reads them, so that the run never depends on the development tools.

namespace zv {

struct DevSwitches {
    // Nothing kills the square (and the lava waits at its feet).
    static inline bool god = false;
    // The built-in player plays: a run that ends goes straight into the next one in the same mode.
    static inline bool autoplay = false;
    // A development build (as the scene's devBuild says too): analytics keeps the events with parameters.
    static inline bool devBuild = false;
    // The game was started straight into a run (--mode): a scripted or development start, whose runs
    // end on their results even in a new player's store (the first-runs rule is for players).
    static inline bool startedInMode = false;
};

}  // namespace zv
