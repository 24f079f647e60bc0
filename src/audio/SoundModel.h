#pragma once
// The player's two switches, sound on or off and music on or off, kept in the settings store.

#include "platform/scene/Component.h"

#include <optional>

namespace zv {

class SoundModel : public Component {
    ZV_COMPONENT(SoundModel)
public:
    enum class SoundState : int { Mute = 0, On = 1 };

    void start() override;

    SoundState getSoundState();
    SoundState getMusicState();
    void setSoundState(SoundState s);
    void setMusicState(SoundState m);
    void init();
    void updateMusicState();

    std::optional<SoundState> soundState;
    std::optional<SoundState> musicState;
};

}  // namespace zv
