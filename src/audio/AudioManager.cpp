/*
 * Plays effects and music by name. load() reads both lists from content, then awake() gives each
 * entry a child object with its own AudioSource and fills the name indexes, so nothing can be
 * played before it. An effect passes the mute test, the lookup and the random variation, starts,
 * and may then dip the music and tell the SoundObserver. The music's volume is a product of the
 * track's drawn volume, the player's setting and duck_, which update() brings back to 1 once the
 * effects are over.
 */
#include "audio/AudioManager.h"

#include "audio/SoundModel.h"
#include "audio/SoundObserver.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "progress/Prefs.h"
#include "run/AttractMode.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/services/App.h"

#include <algorithm>
#include <cmath>

namespace zv {

ZV_REGISTER_COMPONENT(AudioManager)



void AudioManager::readList(FieldReader& r, const char* key, std::vector<Sound>& out) {
    const Json* list = r.raw(key);
    // A missing list is no error and leaves out as it was; only a value of another type is
    // reported.
    if (!list) return;
    if (!list->is_array()) {
        r.error(key, "a list of sounds");
        return;
    }
    for (size_t k = 0; k < list->size(); k++) {
        // Each entry gets its own path, such as ".sounds[3]", so an error in a field names the
        // entry it came from.
        ContentContext ctx = r.context();
        ctx.objectPath += std::string(".") + key + "[" + std::to_string(k) + "]";
        FieldReader s((*list)[k], ctx, "Sound");
        Sound snd;
        s.read("name", snd.name);
        s.read("clip", snd.clip);
        if (snd.clip.empty()) snd.clip = snd.name;
        s.read("volume", snd.volume);
        s.read("pitch", snd.pitch);
        s.read("volumeShaking", snd.volumeShaking);
        s.read("pitchShaking", snd.pitchShaking);
        s.read("bypassEffects", snd.bypassEffects);
        s.read("bypassListenerEffects", snd.bypassListenerEffects);
        s.read("bypassReverbZones", snd.bypassReverbZones);
        s.read("tonal", snd.tonal);
        s.read("ducksMusic", snd.ducksMusic);
        // A cap, not a replacement: a tonal sound authored with a smaller spread keeps it.
        if (snd.tonal) snd.pitchShaking = std::min(snd.pitchShaking, TONAL_PITCH_SHAKING);
        if (snd.name.empty()) {
            s.error("name", "the sound's name");
            continue;
        }
        out.push_back(std::move(snd));
    }
}

void AudioManager::load(FieldReader& r) {
    r.readComponent("soundModel", soundModel);
    r.read("musicDuckDb", musicDuckDb);
    r.read("musicDuckRelease", musicDuckRelease);
    // Authored values outside the range are pulled in silently: -60 dB becomes -40, a factor of
    // 0.01, and +6 becomes 0, a factor of 1, which means no dip.
    musicDuckDb = std::clamp(musicDuckDb, -40.0f, 0.0f);
    musicDuckRelease = std::clamp(musicDuckRelease, 0.0f, 5.0f);
    readList(r, "sounds", sounds);
    readList(r, "musics", musics);
}

void AudioManager::awake() {
    gameObject().scene().addService(*this);
    Scene& scene = gameObject().scene();
    for (size_t k = 0; k < sounds.size(); k++) {
        Sound& s = sounds[k];
        if (soundsDict.count(s.name)) Log::warn("AudioManager: sound '{}' is listed twice", s.name);
        GameObject* o = scene.createObject("Sound " + s.name, &gameObject());
        AudioSource* src = o->addComponent<AudioSource>();
        src->setClip(s.clip);
        src->setBypass({s.bypassEffects, s.bypassListenerEffects, s.bypassReverbZones});
        s.source = src;
        // The index is stored, not a pointer. When a name is listed twice both entries get a
        // source, but the later one takes the name.
        soundsDict[s.name] = k;
    }
    for (size_t k = 0; k < musics.size(); k++) {
        Music& m = musics[k];
        // Music bypasses all three kinds of effects whatever the content says.
        m.bypassEffects = m.bypassListenerEffects = m.bypassReverbZones = true;
        GameObject* o = scene.createObject("Music " + m.name, &gameObject());
        AudioSource* src = o->addComponent<AudioSource>();
        src->setClip(m.clip);
        src->setBypass({true, true, true});
        m.source = src;
        musicsDict[m.name] = k;
    }
    setEffectsVolume(Prefs::loadSoundVolume());
    setMusicVolume(Prefs::loadMusicVolume());
}

void AudioManager::update() {
    // duck_ is 1 when the music is not dipped. Until duckUntil_ the dip is held; only then does
    // the rise begin.
    if (duck_ >= 1.0f || Time::time() < duckUntil_) return;
    // Rises in a straight line from the dipped level to 1 over musicDuckRelease seconds. At -6 dB
    // the floor is about 0.5, so with a release of 0.5 s a frame of 0.1 s adds about 0.1 and five
    // such frames restore the music. A release of 0 restores it at once and avoids the division by
    // zero.
    duck_ = musicDuckRelease > 0 ? std::min(1.0f, duck_ + (1.0f - std::pow(10.0f, musicDuckDb / 20)) *
                                                            Time::deltaTime() / musicDuckRelease)
                                 : 1.0f;
    applyMusicVolume();
}

// Loud effects together with the music would run past full scale (the output limiter would then squeeze
// them); dipping the music under them keeps the headroom and lets the effect through.
void AudioManager::duckMusicUnder(const Sound& s, float pitch) {
    if (!s.ducksMusic) return;
    AudioSource* src = s.source.get();
    // Pitch changes the playing time: a 2 s clip at pitch 2 lasts 1 s. The floor of 0.1 keeps a
    // pitch of 0 from dividing by zero.
    const double length = src && src->clip() ? src->clip()->length() / std::max(0.1f, pitch) : 0.0;
    // Overlapping effects can lengthen the dip but never shorten it, and dips do not add up: two
    // effects at -6 dB leave the music at about 0.5, not 0.25. An effect that starts during the
    // rise pulls the music back down.
    duckUntil_ = std::max(duckUntil_, Time::time() + length);
    duck_ = std::min(duck_, std::pow(10.0f, musicDuckDb / 20));
    applyMusicVolume();
}

void AudioManager::applyMusicVolume() {
    SoundModel* model = soundModel.get();
    // Without this test a dip, or the rise after it, would make muted music audible. No model
    // counts as not muted.
    if (!model || model->getMusicState() == SoundModel::SoundState::On) unmuteMusic();
}

void AudioManager::onApplicationPause(bool paused) {
    // Silence while the window is away, if the player wants it; the music keeps its place.
    if (!Prefs::loadMuteWhenUnfocused()) return;
    AudioDevice::setMasterVolume(paused ? 0.0f : 1.0f);
}


AudioManager::Sound* AudioManager::findSound(const std::string& name) {
    auto it = soundsDict.find(name);
    if (it == soundsDict.end()) {
        Log::warn("AudioManager: Sound not found, {}", name);
        return nullptr;
    }
    // Points into the sounds vector, so it holds only while that vector is not changed.
    return &sounds[it->second];
}

bool AudioManager::soundsMuted() {
    // The demonstration run behind the menu plays to the music alone.
    if (AttractMode::active) return true;
    SoundModel* m = soundModel.get();
    return m && m->getSoundState() == SoundModel::SoundState::Mute;
}

// The variation draws from the game's one random source, so each draw moves every later one of the run.
// A spread of 0 takes no draw: a steady effect (the countdown's tick) leaves seeded runs as they were.
float AudioManager::variedVolume(const Sound& s) const {
    if (s.volumeShaking == 0) return s.volume;
    // The spread is the full width around the authored value: volume 0.8 with a spread of 0.2
    // gives a factor of 0.9 to 1.1, so 0.72 to 0.88.
    return s.volume * (1.0f + EffectsRandom::range(-s.volumeShaking / 2, s.volumeShaking / 2));
}

float AudioManager::variedPitch(const Sound& s) const {
    if (s.pitchShaking == 0) return s.pitch;
    return s.pitch * (1.0f + EffectsRandom::range(-s.pitchShaking / 2, s.pitchShaking / 2));
}

void AudioManager::tellPlayed(const std::string& name, float pitch, float volume) {
    if (SoundObserver* o = App::services().find<SoundObserver>()) o->soundPlayed(name, pitch, volume);
}

void AudioManager::startSound(const std::string& name, bool loop, float delay) {
    if (soundsMuted()) return;
    Sound* s = findSound(name);
    AudioSource* src = s ? s->source.get() : nullptr;
    if (!src) return;
    src->setLoop(loop);
    // Volume is drawn before pitch. Swapping these two calls would change what seeded runs draw.
    src->setVolume(variedVolume(*s) * effectsVolume_);
    src->setPitch(variedPitch(*s));
    if (delay > 0) src->playDelayed(delay);
    else src->play();
    duckMusicUnder(*s, src->pitch());
    tellPlayed(name, src->pitch(), src->volume());
}

void AudioManager::playSound(const std::string& name, bool loop) { startSound(name, loop, 0); }

void AudioManager::playSound(const std::string& name, float pitch) {
    if (soundsMuted()) return;
    Sound* s = findSound(name);
    AudioSource* src = s ? s->source.get() : nullptr;
    if (!src) return;
    src->setVolume(variedVolume(*s) * effectsVolume_);
    // The caller's pitch is used as given, so this overload takes no pitch draw.
    src->setPitch(pitch);
    src->play();
    duckMusicUnder(*s, src->pitch());
    tellPlayed(name, src->pitch(), src->volume());
}

void AudioManager::playSoundWithDelay(const std::string& name, float delay, bool loop) {
    startSound(name, loop, delay);
}

void AudioManager::playOneShot(const std::string& name) {
    if (soundsMuted()) return;
    Sound* s = findSound(name);
    AudioSource* src = s ? s->source.get() : nullptr;
    if (!src) return;
    // Pitch is drawn before volume here, the reverse of startSound(); keep the order for seeded
    // runs.
    src->setPitch(variedPitch(*s));
    const float volume = variedVolume(*s) * effectsVolume_;
    // Passes the wanted volume relative to the source's own: 0.4 wanted on a source at 0.8 gives
    // 0.5, and the two multiply back to 0.4. The floor keeps a source at volume 0 from dividing by
    // zero.
    src->playOneShot(src->clip(), volume / std::max(0.001f, src->volume()));
    duckMusicUnder(*s, src->pitch());
    tellPlayed(name, src->pitch(), volume);
}

void AudioManager::stopSound(const std::string& name) {
    // Looked up directly, not through findSound(), so stopping an unknown sound logs no warning.
    auto it = soundsDict.find(name);
    if (it == soundsDict.end()) return;
    if (AudioSource* src = sounds[it->second].source.get()) src->stop();
}

void AudioManager::stopAllSounds() {
    for (auto& s : sounds)
        if (AudioSource* src = s.source.get()) src->stop();
}

AudioSource* AudioManager::getAudioSource(const std::string& name) {
    Sound* s = findSound(name);
    return s ? s->source.get() : nullptr;
}

// These names must match entries of the "musics" list; startMusic() only warns when one does not.
std::string AudioManager::findCurrentMusicName(GameModel::GameMode gameMode) {
    switch (gameMode) {
        case GameModel::GameMode::Hard: return "Zorv_music_menu";
        case GameModel::GameMode::TimeAttack: return "Ducky Duck";
        default: return "Zorvane_music_01";
    }
}

void AudioManager::startMusic(GameModel::GameMode gameMode, float delay) {
    std::string name = findCurrentMusicName(gameMode);
    auto it = musicsDict.find(name);
    // Returns before the current track is stopped, so an unknown name leaves the old music
    // playing.
    if (it == musicsDict.end()) {
        Log::warn("AudioManager: Sound not found, {}", name);
        return;
    }
    if (currentMusic)
        if (AudioSource* src = currentMusic->source.get()) src->stop();
    Music& m = musics[it->second];
    // Points into the musics vector, which must not grow or shrink while a track is current.
    currentMusic = &m;
    AudioSource* src = m.source.get();
    if (!src) return;
    // A track takes its two draws even with no spread (the shipped ones have none): seeded runs have
    // always counted them.
    currentMusicVolume_ = m.volume * (1.0f + EffectsRandom::range(-m.volumeShaking / 2, m.volumeShaking / 2));
    const float pitch = m.pitch * (1.0f + EffectsRandom::range(-m.pitchShaking / 2, m.pitchShaking / 2));
    SoundModel* model = soundModel.get();
    bool muted = model && model->getMusicState() == SoundModel::SoundState::Mute;
    src->setLoop(true);
    // A muted track still starts, at volume 0, so unmuting joins it where it has got to. The drawn
    // volume stays in currentMusicVolume_ for unmuteMusic() to use.
    src->setVolume(muted ? 0.0f : currentMusicVolume_ * musicVolume_ * duck_);
    src->setPitch(pitch);
    if (delay > 0) src->playDelayed(delay);
    else src->play();
    tellPlayed(name, src->pitch(), src->volume());
}

void AudioManager::playMusic(GameModel::GameMode gameMode) { startMusic(gameMode, 0); }
void AudioManager::playMusicWithDelay(GameModel::GameMode gameMode, float delay) { startMusic(gameMode, delay); }

void AudioManager::pauseMusic() {
    if (currentMusic)
        if (AudioSource* src = currentMusic->source.get()) src->pause();
}

void AudioManager::unPauseMusic() {
    if (currentMusic)
        if (AudioSource* src = currentMusic->source.get()) src->unPause();
}

// currentMusic stays set after the stop, so later volume changes still go to this track's source.
void AudioManager::stopMusic() {
    if (currentMusic)
        if (AudioSource* src = currentMusic->source.get()) src->stop();
}

void AudioManager::muteMusic() {
    if (currentMusic)
        if (AudioSource* src = currentMusic->source.get()) src->setVolume(0);
}

// Does not look at the SoundModel: a caller that must respect the player's mute tests it first, as
// applyMusicVolume() and setMusicVolume() do.
void AudioManager::unmuteMusic() {
    if (currentMusic)
        if (AudioSource* src = currentMusic->source.get()) src->setVolume(currentMusicVolume_ * musicVolume_ * duck_);
}

// Takes effect when the next sound starts; one already playing keeps its volume. 50 gives 0.5, and
// 130 is clamped to 1.
void AudioManager::setEffectsVolume(int percent) { effectsVolume_ = std::clamp(percent, 0, 100) / 100.0f; }

void AudioManager::setMusicVolume(int percent) {
    musicVolume_ = std::clamp(percent, 0, 100) / 100.0f;
    SoundModel* model = soundModel.get();
    // Unlike the effects' setting, this reaches the playing track at once, unless the music is
    // muted.
    if (!model || model->getMusicState() == SoundModel::SoundState::On) unmuteMusic();
}

}  // namespace zv
