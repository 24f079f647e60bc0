#pragma once
// Clips by name: "explosion" is assets/sounds/explosion.wav, read the first time it is asked for and
// kept. A name that cannot be loaded is logged once and answers nullptr from then on.

#include "platform/audio/AudioClip.h"

#include <memory>
#include <string>

namespace zv {

class AudioClipLibrary {
public:
    // The clip of that name, loading it on first use; nullptr when the file is missing or malformed.
    static std::shared_ptr<const AudioClip> get(const std::string& name);
    // Makes a clip the game built itself available by its name (replacing any of that name).
    static void add(std::shared_ptr<const AudioClip> clip);
    // Forgets every clip and every failed name (voices still playing keep their clips alive).
    static void clear();
    // Clips held, loaded or added.
    static size_t size();
};

}  // namespace zv
