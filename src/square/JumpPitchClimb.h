#pragma once
// The jump sound's pitch over a run of quick jumps: it climbs the notes of a scale, so that every hop
// sounds in the music's key, quickly at first and then more and more slowly, so that a long run still
// rises; it stops at a cap and falls back to the start after a pause.

#include <vector>

namespace zv {

class JumpPitchClimb {
public:
    // The pitch of the next jump of the run (a ratio to the clip's own note).
    float next();
    // A pause: the next jump starts the climb again.
    void reset() { step_ = 0; }

    // The clip's note times this is the lowest note; the climb never goes above maxPitch, and stops
    // on the highest scale note at or under it.
    float minPitch = 1.0f;
    float maxPitch = 2.0f;
    // Scale steps the first jump climbs; each step climbed makes the next come slower (gain / (1 + steps)).
    float gain = 0.2f;
    // The scale, in semitones above minPitch's note within one octave, from 0 up (repeats every octave).
    std::vector<int> scale = {0, 2, 4, 7, 9};

private:
    float step_ = 0;
};

}  // namespace zv
