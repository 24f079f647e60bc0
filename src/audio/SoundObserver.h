#pragma once
// What the development tools hear of the sounds the game plays (--sound-log). The audio manager tells the
// app's SoundObserver (App::services()), so that it never depends on the tools; without one, nothing is
// told.

#include <string>

namespace zv {

class SoundObserver {
public:
    virtual ~SoundObserver() = default;
    // A sound or a music track started: its name, the pitch and the volume (0..1) it plays at.
    virtual void soundPlayed(const std::string& name, float pitch, float volume) = 0;
};

}  // namespace zv
