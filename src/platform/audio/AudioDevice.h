#pragma once
// The sound output and its pool of voices, on OpenAL Soft.
//
// Sections: engine side · game-wide controls · voices (for AudioSource).
//
// Every voice keeps its place in its clip on the game clock (Time), in every mode: it plays from the
// moment it starts until the clip's length / pitch has passed (a loop until stopped), pausing freezes it,
// a delay counts game seconds. The device only follows that reckoning. So the game's logic is the same
// with sound, without sound (Silent), and when the device cannot be opened.
//
// The summed output goes through OpenAL Soft's output limiter (ALC_SOFT_output_limiter), asked for on
// every device: many loud sounds at once are eased under full scale rather than clipped.
//
// The pool holds VOICES voices, made once; a finished voice is reused, and when all are busy the oldest
// that does not loop is taken over. Nothing here allocates from frame to frame.
// Main thread only.

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace zv {

class AudioDevice {
public:
    // Device: the default output (falls back to Silent when there is none). Silent: no output at all.
    // Loopback: OpenAL Soft mixing into samples the caller asks for with render(), at LOOPBACK_FREQUENCY,
    // stereo (tests and recordings).
    enum class Mode { Silent, Device, Loopback };

    static constexpr int VOICES = 32;
    static constexpr float MIN_PITCH = 0.1f;
    static constexpr float MAX_PITCH = 4.0f;
    static constexpr int LOOPBACK_FREQUENCY = 44100;

    // --- engine side ---
    // Starts (or restarts) audio; stops every voice. Logs one line: the device, or "audio: silent (why)".
    // Returns isDeviceOpen().
    static bool init(Mode mode, std::string_view silentReason = "headless");
    // Stops every voice and closes the device; audio is Silent afterwards. Safe to call twice.
    static void shutdown();
    // Once a frame, after the scene's update passes: starts the voices whose delay is over and frees the
    // finished ones. Queries stay right without it; only delayed starts on the device wait for it.
    static void update();
    static Mode mode();
    // True in Device and Loopback modes once a device is open.
    static bool isDeviceOpen();
    // Whether the open device limits its summed output (false when none is open or it refused).
    static bool isOutputLimited();
    // The context attributes asked of a device in mode (0-terminated ALC key/value pairs).
    static std::vector<int> contextAttributes(Mode mode);
    // Loopback: mixes the next out.size() / 2 stereo frames into out. Other modes fill out with silence.
    static void render(std::span<int16_t> out);

    // --- game-wide controls ---
    // The listener's gain, 0..1 (clamped).
    static void setMasterVolume(float volume);
    static float masterVolume();
    // Freezes every voice (the window lost focus); resumeAll lets them go on. Sources still answer
    // isPlaying() true meanwhile; voices paused one by one stay paused.
    static void pauseAll();
    static void resumeAll();
    static bool isPausedAll();
    // Voices playing, paused or waiting for their delay.
    static int voicesInUse();

    // --- voices (AudioSource's side) ---
    // A voice as issued; it goes stale once the voice finishes, is stopped or is taken over.
    struct VoiceId {
        uint32_t index = UINT32_MAX;
        uint32_t generation = 0;
    };
    // Processing a voice skips. effects: its own filter and channel remix (its channels go straight to
    // the outputs); listenerEffects: the listener's spatial processing (panning, HRTF on headphones);
    // reverbZones: the sends to reverb and other auxiliary effects.
    struct Bypass {
        bool effects = false;
        bool listenerEffects = false;
        bool reverbZones = false;
        bool operator==(const Bypass&) const = default;
    };
    struct VoiceSettings {
        float volume = 1.0f;  // the source's volume
        float scale = 1.0f;   // this voice's share of it (one-shots)
        float pitch = 1.0f;
        bool loop = false;
        Bypass bypass;
    };
    // A number identifying the voices of one source, for the owner-wide calls below.
    static uint32_t newOwner();
    // Starts clip after delay seconds of game time. A stale id when clip is null or every voice loops.
    static VoiceId play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings, double delay,
                        uint32_t owner);
    // Started (or waiting for its delay) and not paused.
    static bool isPlaying(VoiceId voice);
    // Seconds into the clip (within it for a loop); 0 for a stale id.
    static double time(VoiceId voice);
    static void stop(VoiceId voice);
    static void setLoop(VoiceId voice, bool loop);
    // Owner-wide: whether any of its voices plays; stop, pause, volume and pitch for all of them.
    static bool isPlayingAny(uint32_t owner);
    static void stopAll(uint32_t owner);
    static void setPaused(uint32_t owner, bool paused);
    static void setVolume(uint32_t owner, float volume);
    static void setPitch(uint32_t owner, float pitch);
    static void setBypass(uint32_t owner, const Bypass& bypass);
    // What the device applies to a voice's source, read back from it (all false without a device).
    static Bypass appliedBypass(VoiceId voice);

private:
    friend class AudioClip;
    // The device's copy of a clip's samples, made on first use (0 when the device refused it).
    static uint32_t bufferFor(const AudioClip& clip);
    // A clip is going away: frees the device's copy of its samples.
    static void dropBuffer(const AudioClip& clip);
};

}  // namespace zv
