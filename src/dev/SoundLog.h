#pragma once
// --sound-log: every sound the game plays, one line each: "<frame> <game seconds> <name> <pitch>
// <volume>" (names may hold spaces: the last two fields are numbers). For measuring the mix from outside
// the game (scripts/sound-figures).

#include "audio/SoundObserver.h"

#include <cstdio>
#include <string>

namespace zv {

class SoundLog : public SoundObserver {
public:
    static SoundLog& instance();
    // Opens the file (replacing it) and becomes the app's SoundObserver; false, after a log line, when it
    // cannot be written.
    bool open(const std::string& path);
    // Closes the file; false, after a log line naming it and the reason, when a write or the close failed.
    bool close();
    bool isOpen() const { return file_ != nullptr; }
    void soundPlayed(const std::string& name, float pitch, float volume) override;

private:
    ~SoundLog() override;
    std::FILE* file_ = nullptr;
    std::string path_;
    bool failed_ = false;
};

}  // namespace zv
