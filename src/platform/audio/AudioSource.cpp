/*
 * Turns one component's settings into calls on AudioDevice, where the voices live. Sounds are
 * started under owner_, so volume, pitch, bypass, pause and stop reach the clip and its one-shots
 * together, while main_ picks out the clip's own voice for looping, restarting and reading the
 * time. The setters store a value and then push it, so the same fields also supply the next play.
 * Clip and one-shots alike pass canPlay, which refuses until awake has run.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClipLibrary.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace zv {

ZV_REGISTER_COMPONENT(AudioSource)

AudioSource::AudioSource() : owner_(AudioDevice::newOwner()) {}

// Components normally go through onDestroy first; this covers one that never woke.
AudioSource::~AudioSource() { AudioDevice::stopAll(owner_); }

void AudioSource::load(FieldReader& r) {
    std::string name;
    r.read("clip", name);
    if (!name.empty()) clip_ = AudioClipLibrary::get(name);
    // The locals start from the current values, and the setters clamp what was read: a volume of 3
    // is stored as 1.
    float v = volume_, p = pitch_;
    r.read("volume", v);
    r.read("pitch", p);
    setVolume(v);
    setPitch(p);
    r.read("loop", loop_);
    r.read("playOnAwake", playOnAwake);
    r.read("bypassEffects", bypass_.effects);
    r.read("bypassListenerEffects", bypass_.listenerEffects);
    r.read("bypassReverbZones", bypass_.reverbZones);
}

void AudioSource::awake() { awoken_ = true; }

void AudioSource::onEnable() {
    if (playOnAwake) play();
}
void AudioSource::onDisable() { stop(); }
void AudioSource::onDestroy() { stop(); }

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the clip already held leaves it playing.
    if (clip == clip_) return;
    AudioDevice::stop(main_);
    clip_ = std::move(clip);
}

void AudioSource::setClip(const std::string& name) { setClip(AudioClipLibrary::get(name)); }

void AudioSource::setVolume(float volume) {
    // std::clamp hands NaN back unchanged, so non-finite input is caught first and becomes 1.
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    AudioDevice::setVolume(owner_, volume_);
}

void AudioSource::setPitch(float pitch) {
    pitch_ = std::isfinite(pitch) ? std::clamp(pitch, AudioDevice::MIN_PITCH, AudioDevice::MAX_PITCH) : 1.0f;
    AudioDevice::setPitch(owner_, pitch_);
}

void AudioSource::setBypass(const AudioDevice::Bypass& bypass) {
    bypass_ = bypass;
    AudioDevice::setBypass(owner_, bypass_);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    AudioDevice::setLoop(main_, loop);
}

bool AudioSource::canPlay() {
    if (!awoken_) return false;  // not on an object yet
    if (isActiveAndEnabled()) return true;
    // Logged once per component: nothing clears warnedDisabled_, even after a re-enable.
    if (!warnedDisabled_) Log::warn("audio: '{}' cannot play while its AudioSource is disabled", gameObject().name());
    warnedDisabled_ = true;
    return false;
}

void AudioSource::play() { playDelayed(0.0f); }

void AudioSource::playDelayed(float seconds) {
    if (!clip_ || !canPlay()) return;
    // Stopped before main_ is overwritten, or the old voice would play on with no handle of its
    // own.
    AudioDevice::stop(main_);
    main_ = AudioDevice::play(clip_, {volume_, 1.0f, pitch_, loop_, bypass_}, seconds, owner_);
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip || !canPlay()) return;
    float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f;
    // The returned id is dropped, so later changes reach a one-shot through owner_ alone.
    AudioDevice::play(std::move(clip), {volume_, scale, pitch_, false, bypass_}, 0.0, owner_);
}

void AudioSource::playOneShot(const std::string& clipName, float volumeScale) {
    playOneShot(AudioClipLibrary::get(clipName), volumeScale);
}

void AudioSource::stop() { AudioDevice::stopAll(owner_); }
void AudioSource::pause() { AudioDevice::setPaused(owner_, true); }
void AudioSource::unPause() { AudioDevice::setPaused(owner_, false); }
bool AudioSource::isPlaying() const { return AudioDevice::isPlayingAny(owner_); }
float AudioSource::time() const { return static_cast<float>(AudioDevice::time(main_)); }

}  // namespace zv
