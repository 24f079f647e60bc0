#pragma once
// A sound emitter on an object: one clip it plays (and may loop), plus any number of overlapping
// one-shots, all on voices of the AudioDevice. Playing, pausing and the clip's time all run on the game
// clock, with or without a device (see AudioDevice.h).
//
// Template fields: "clip" (a name under assets/sounds/, no extension), "volume" (0..1), "pitch"
// (0.1..4), "loop", "playOnAwake" (true unless given), "bypassEffects", "bypassListenerEffects",
// "bypassReverbZones" (false unless given; see AudioDevice::Bypass).
//
// A source stops every sound it started when it is disabled, its object deactivated or removed.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/scene/Component.h"

#include <memory>
#include <string>

namespace zv {

class AudioSource : public Component {
    ZV_COMPONENT(AudioSource)
public:
    AudioSource();
    ~AudioSource() override;

    void load(FieldReader& r) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Plays the clip from its start when the source is enabled (on creation and on every re-enable).
    bool playOnAwake = true;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // Changing the clip stops the one playing. By name: from AudioClipLibrary (nullptr when missing).
    void setClip(std::shared_ptr<const AudioClip> clip);
    void setClip(const std::string& name);
    float volume() const { return volume_; }
    // 0..1 (clamped); applies at once to everything the source is playing, one-shots included.
    void setVolume(float volume);
    float pitch() const { return pitch_; }
    // MIN_PITCH..MAX_PITCH (clamped); 2 plays twice as fast, so a clip lasts half its length.
    void setPitch(float pitch);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    const AudioDevice::Bypass& bypass() const { return bypass_; }
    // Applies at once to everything the source is playing.
    void setBypass(const AudioDevice::Bypass& bypass);
    // The device's own reading of the clip's voice (all false when it is not playing or there is no device).
    AudioDevice::Bypass appliedBypass() const { return AudioDevice::appliedBypass(main_); }

    // Plays the clip from its start, replacing what the clip was playing. Does nothing without a clip,
    // and (after a warning) on a source that is disabled.
    void play();
    // Plays the clip after seconds of game time; isPlaying() is already true while it waits.
    void playDelayed(float seconds);
    // Plays clip once at volume x volumeScale on a voice of its own, overlapping whatever else plays.
    void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    void playOneShot(const std::string& clipName, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void stop();
    // Freezes the clip and the one-shots where they are; unPause (or resume) goes on from there.
    void pause();
    void unPause();
    void resume() { unPause(); }
    // The clip or a one-shot is playing (or waiting for its delay); false while paused.
    bool isPlaying() const;
    // Seconds into the clip (0 when it is not playing).
    float time() const;

private:
    bool canPlay();

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    AudioDevice::Bypass bypass_;
    bool awoken_ = false;
    bool warnedDisabled_ = false;
    uint32_t owner_;
    AudioDevice::VoiceId main_;
};

}  // namespace zv
