#pragma once
// Every sound effect and the music go through the one AudioManager: named effects from the list set up
// in the scene, one music track per mode, with a small random variation of volume and pitch, and the
// player's two switches (SoundModel).

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "run/GameModel.h"

#include <map>
#include <string>
#include <vector>

namespace zv {

class AudioSource;
class SoundModel;

class AudioManager : public Component {
    ZV_COMPONENT(AudioManager)
public:
    // A sound with a clear pitch (a chime, a chord, a tune): its pitch varies by at most this spread
    // (±1 %, 17 cents), since the default ±5 % detunes a note by most of a semitone.
    static constexpr float TONAL_PITCH_SHAKING = 0.02f;

    struct Sound {
        std::string name;
        std::string clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        float volumeShaking = 0.1f;
        float pitchShaking = 0.1f;
        // Marked in the scene's list; caps pitchShaking at TONAL_PITCH_SHAKING.
        bool tonal = false;
        // A loud moment (a hazard, a blast): the music dips under it (musicDuckDb) while it plays.
        bool ducksMusic = false;
        // Passed to its source (AudioDevice::Bypass); every music track has all three on.
        bool bypassEffects = false, bypassListenerEffects = false, bypassReverbZones = false;
        Ref<AudioSource> source;
    };
    using Music = Sound;


    void load(FieldReader& r) override;
    void awake() override;
    // Brings the music back up after a loud effect.
    void update() override;
    void onApplicationPause(bool paused) override;

    void playSound(const std::string& name, bool loop = false);
    // Exactly this pitch; the volume is varied and the loop setting left as it was.
    void playSound(const std::string& name, float pitch);
    void playSoundWithDelay(const std::string& name, float delay, bool loop = false);
    void playOneShot(const std::string& name);
    // playOneShot on the scene's audio manager, if it has one (scenes and tests without stay silent).
    static void oneShot(const std::string& name) {
        if (AudioManager* audio = findService<AudioManager>()) audio->playOneShot(name);
    }
    void stopSound(const std::string& name);
    void stopAllSounds();
    AudioSource* getAudioSource(const std::string& name);

    void playMusic(GameModel::GameMode gameMode);
    void playMusicWithDelay(GameModel::GameMode gameMode, float delay);
    static std::string findCurrentMusicName(GameModel::GameMode gameMode);
    void pauseMusic();
    void unPauseMusic();
    void stopMusic();
    void muteMusic();
    void unmuteMusic();
    void muteSounds() { stopAllSounds(); }

    // The effects' and the music's volume settings (0..100), applied on top of every sound.
    void setEffectsVolume(int percent);
    void setMusicVolume(int percent);
    // The volume settings as applied, 0..1.
    float effectsVolume() const { return effectsVolume_; }
    float musicVolume() const { return musicVolume_; }

    Ref<SoundModel> soundModel;
    std::vector<Sound> sounds;
    std::vector<Music> musics;
    Music* currentMusic = nullptr;
    // How far the music dips under a sound that ducks it (dB, 0 to -40), and how long it takes to come
    // back once the sound is over (seconds).
    float musicDuckDb = -6.0f;
    float musicDuckRelease = 0.4f;

private:
    Sound* findSound(const std::string& name);
    bool soundsMuted();
    float variedVolume(const Sound& s) const;
    float variedPitch(const Sound& s) const;
    void startMusic(GameModel::GameMode gameMode, float delay);
    void startSound(const std::string& name, bool loop, float delay);
    void readList(FieldReader& r, const char* key, std::vector<Sound>& out);
    void duckMusicUnder(const Sound& s, float pitch);
    void applyMusicVolume();
    static void tellPlayed(const std::string& name, float pitch, float volume);

    std::map<std::string, size_t> soundsDict;
    std::map<std::string, size_t> musicsDict;
    float currentMusicVolume_ = 1.0f;  // the varied volume the current track started with
    float duck_ = 1.0f;                // the music's share of its volume under loud effects
    double duckUntil_ = -1.0;          // game time the loudest effect now playing ends
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
};

}  // namespace zv
