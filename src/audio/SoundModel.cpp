/*
 * Turns the two stored switches into sound or silence: init reads both from Prefs and passes them
 * through the setters, which keep the value, act on the scene's AudioManager if there is one, and
 * write the value back. The getters run init first while either switch is still empty, so they can
 * be called before start.
 */
#include "audio/SoundModel.h"

#include "audio/AudioManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "progress/Prefs.h"

namespace zv {

ZV_REGISTER_COMPONENT(SoundModel)

namespace {
// Zero is mute and every other stored number counts as on, so a stored 5 becomes On and is saved
// back as 1.
SoundModel::SoundState fromStored(int v) { return v == 0 ? SoundModel::SoundState::Mute : SoundModel::SoundState::On; }
}  // namespace

void SoundModel::start() { init(); }

void SoundModel::init() {
    setSoundState(fromStored(Prefs::loadSoundState()));
    setMusicState(fromStored(Prefs::loadMusicState()));
}

SoundModel::SoundState SoundModel::getSoundState() {
    if (!soundState || !musicState) init();
    return *soundState;
}

SoundModel::SoundState SoundModel::getMusicState() {
    if (!soundState || !musicState) init();
    return *musicState;
}

void SoundModel::setSoundState(SoundState s) {
    soundState = s;
    AudioManager* audio = findService<AudioManager>();
    if (s == SoundState::Mute && audio) audio->stopAllSounds();
    Prefs::saveSoundState(static_cast<int>(s));
}

void SoundModel::setMusicState(SoundState m) {
    musicState = m;
    updateMusicState();
    Prefs::saveMusicState(static_cast<int>(m));
}

void SoundModel::updateSoundState() {
    AudioManager* audio = findService<AudioManager>();
    if (getSoundState() == SoundState::Mute && audio) audio->stopAllSounds();
}

void SoundModel::updateMusicState() {
    AudioManager* audio = findService<AudioManager>();
    // An unset switch is left alone rather than loaded through getMusicState, whose init would
    // come back here through setMusicState.
    if (!audio || !musicState) return;
    if (*musicState == SoundState::On) audio->unmuteMusic();
    else audio->muteMusic();
}

}  // namespace zv
