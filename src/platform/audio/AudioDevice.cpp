#include "platform/audio/AudioDevice.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <array>
#include <cmath>
#include <vector>

namespace zv {

namespace {

// Whether a sound server or card is there to open. Asking OpenAL on a machine with neither makes the
// sound libraries print a screenful of errors; one line of ours says the same.
bool soundOutputPresent() {
    if (std::getenv("ALSOFT_DRIVERS")) return true;  // a backend chosen on purpose (the file writer)
    if (std::getenv("PULSE_SERVER")) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR")) {
        std::error_code ec;
        if (std::filesystem::exists(std::string(run) + "/pulse/native", ec)) return true;
        if (std::filesystem::exists(std::string(run) + "/pipewire-0", ec)) return true;
    }
    std::ifstream cards("/proc/asound/cards");
    std::string line;
    while (std::getline(cards, line))
        if (line.find(" [") != std::string::npos) return true;
    return false;
}

}  // namespace

namespace {

struct Voice {
    std::shared_ptr<const AudioClip> clip;
    uint32_t generation = 1;
    uint32_t owner = 0;
    uint64_t order = 0;  // when it started, to take over the oldest
    bool busy = false;
    bool loop = false;
    bool paused = false;
    bool sounding = false;  // the device's source was started for this play
    float volume = 1.0f;
    float scale = 1.0f;
    float pitch = 1.0f;
    AudioDevice::Bypass bypass;
    // The voice is anchorPos seconds into its clip at game time anchorTime, and runs on from there at
    // pitch; while it waits for its delay anchorTime lies ahead. delayLeft holds the wait while frozen.
    double anchorTime = 0.0;
    double anchorPos = 0.0;
    double delayLeft = 0.0;
    ALuint source = 0;
};

struct State {
    AudioDevice::Mode mode = AudioDevice::Mode::Silent;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    uint64_t session = 0;  // bumped at every open, so clip buffers of an earlier device read as absent
    std::array<Voice, AudioDevice::VOICES> voices;
    std::vector<ALuint> buffers;  // made for this session, deleted at shutdown
    float master = 1.0f;
    bool allPaused = false;
    uint64_t order = 0;
    uint32_t owners = 0;
    bool warnedFull = false;
    // What the device offers for AudioDevice::Bypass (read once per open).
    bool directChannels = false;
    bool spatializeSwitch = false;
    bool efx = false;
};

// Never destroyed: clips held in static caches reach it from their destructors at exit.
State& state() {
    static State* s = new State;
    return *s;
}

bool open() { return state().context != nullptr; }

float clampGain(float g) { return std::isfinite(g) ? std::clamp(g, 0.0f, 1.0f) : 1.0f; }
float clampPitch(float p) {
    return std::isfinite(p) ? std::clamp(p, AudioDevice::MIN_PITCH, AudioDevice::MAX_PITCH) : 1.0f;
}

bool running(const Voice& v) { return v.busy && !v.paused && !state().allPaused; }

// Seconds into the clip at game time now; a loop's count runs past the length.
double position(const Voice& v, double now) {
    if (!running(v) || now <= v.anchorTime) return v.anchorPos;
    return v.anchorPos + (now - v.anchorTime) * v.pitch;
}

bool finished(const Voice& v, double now) {
    return v.busy && !v.loop && position(v, now) >= v.clip->length() - 1e-9;
}

double wrapped(const Voice& v, double pos) {
    double len = v.clip->length();
    return v.loop && len > 0.0 ? std::fmod(pos, len) : std::min(pos, len);
}

// Holds the voice where it is (before a pause, a pitch or loop change, or the listener pausing).
void freeze(Voice& v, double now) {
    if (!running(v)) return;
    v.delayLeft = std::max(0.0, v.anchorTime - now);
    v.anchorPos = wrapped(v, position(v, now));
    v.anchorTime = now;
}
void thaw(Voice& v, double now) {
    v.anchorTime = now + v.delayLeft;
    v.delayLeft = 0.0;
}

// Voices are reused by every source: each play sets all three, on or off.
void applyBypass(const Voice& v) {
    const State& s = state();
    if (!v.source) return;
    if (s.directChannels) alSourcei(v.source, AL_DIRECT_CHANNELS_SOFT, v.bypass.effects ? AL_TRUE : AL_FALSE);
    if (s.efx) {
        alSourcei(v.source, AL_DIRECT_FILTER, AL_FILTER_NULL);
        // Send 0 feeds nothing today; a voice that bypasses reverb is kept off it for when it does.
        if (v.bypass.reverbZones) alSource3i(v.source, AL_AUXILIARY_SEND_FILTER, AL_EFFECTSLOT_NULL, 0, AL_FILTER_NULL);
    }
    if (s.spatializeSwitch)
        alSourcei(v.source, AL_SOURCE_SPATIALIZE_SOFT, v.bypass.listenerEffects ? AL_FALSE : AL_AUTO_SOFT);
}

void applyGain(const Voice& v) {
    if (v.source) alSourcef(v.source, AL_GAIN, clampGain(v.volume * v.scale));
}

// Starts the device's source where the voice's reckoning says it is, once its delay is over.
void sound(Voice& v, double now) {
    if (!v.source || v.sounding || !running(v) || now < v.anchorTime) return;
    alSourcef(v.source, AL_SEC_OFFSET, static_cast<float>(wrapped(v, position(v, now))));
    alSourcePlay(v.source);
    v.sounding = true;
}

void release(Voice& v) {
    if (v.source) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
    }
    v.clip.reset();
    v.busy = false;
    v.sounding = false;
    v.paused = false;
    v.generation++;
}

// The voice an id names, while it is still in use; a finished one is freed on the way.
Voice* live(AudioDevice::VoiceId id) {
    if (id.index >= AudioDevice::VOICES) return nullptr;
    Voice& v = state().voices[id.index];
    if (v.generation != id.generation || !v.busy) return nullptr;
    if (finished(v, Time::time())) {
        release(v);
        return nullptr;
    }
    return &v;
}

// A free voice, else the oldest that does not loop; nullptr when every voice loops.
Voice* allocate() {
    State& s = state();
    double now = Time::time();
    Voice* oldest = nullptr;
    for (Voice& v : s.voices) {
        if (v.busy && finished(v, now)) release(v);
        if (!v.busy) return &v;
        if (!v.loop && (!oldest || v.order < oldest->order)) oldest = &v;
    }
    if (oldest) release(*oldest);
    return oldest;
}

void closeDevice() {
    State& s = state();
    for (Voice& v : s.voices)
        if (v.busy) release(v);
    if (s.context) {
        for (Voice& v : s.voices)
            if (v.source) alDeleteSources(1, &v.source);
        if (!s.buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(s.buffers.size()), s.buffers.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
    }
    for (Voice& v : s.voices) v.source = 0;
    s.buffers.clear();
    if (s.device) alcCloseDevice(s.device);
    s.context = nullptr;
    s.device = nullptr;
    s.renderSamples = nullptr;
    s.mode = AudioDevice::Mode::Silent;
}

// Opens the default output or the loopback mixer; false, with the reason, when it cannot.
bool openDevice(AudioDevice::Mode mode, const char*& why) {
    State& s = state();
    if (mode == AudioDevice::Mode::Loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            why = "no loopback device";
            return false;
        }
        auto openLoopback =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        s.renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        s.device = openLoopback && s.renderSamples ? openLoopback(nullptr) : nullptr;
        if (!s.device) {
            why = "no loopback device";
            return false;
        }
        const std::vector<int> attrs = AudioDevice::contextAttributes(mode);
        s.context = alcCreateContext(s.device, attrs.data());
    } else {
        if (!soundOutputPresent()) {
            why = "no device";
            return false;
        }
        s.device = alcOpenDevice(nullptr);
        if (!s.device) {
            why = "no device";
            return false;
        }
        const std::vector<int> attrs = AudioDevice::contextAttributes(mode);
        s.context = alcCreateContext(s.device, attrs.data());
    }
    if (!s.context || !alcMakeContextCurrent(s.context)) {
        why = "the device refused a context";
        return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- engine side

bool AudioDevice::init(Mode mode, std::string_view silentReason) {
    shutdown();
    State& s = state();
    s.allPaused = false;
    s.warnedFull = false;
    if (mode == Mode::Silent) {
        Log::info("audio: silent ({})", silentReason);
        return false;
    }
    const char* why = "";
    if (!openDevice(mode, why)) {
        closeDevice();
        Log::info("audio: silent ({})", why);
        return false;
    }
    s.mode = mode;
    s.session++;
    s.directChannels = alIsExtensionPresent("AL_SOFT_direct_channels");
    s.spatializeSwitch = alIsExtensionPresent("AL_SOFT_source_spatialize");
    s.efx = alcIsExtensionPresent(s.device, "ALC_EXT_EFX");
    // A flat 2D mix: no distance attenuation, every source at the listener.
    alDistanceModel(AL_NONE);
    alListenerf(AL_GAIN, s.master);
    int made = 0;
    alGetError();
    for (Voice& v : s.voices) {
        alGenSources(1, &v.source);
        if (alGetError() != AL_NO_ERROR) {
            v.source = 0;
            break;
        }
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        made++;
    }
    const ALCchar* name = alcGetString(s.device, ALC_DEVICE_SPECIFIER);
    const char* limited = isOutputLimited() ? "limited" : "not limited";
    if (mode == Mode::Loopback)
        Log::info("audio: loopback mixer at {} Hz, {} voices, output {}", LOOPBACK_FREQUENCY, made, limited);
    else
        Log::info("audio: playing on '{}', {} voices, output {}", name ? name : "?", made, limited);
    if (made < VOICES) Log::warn("audio: the device gave {} of {} voices; the rest play silently", made, VOICES);
    return true;
}

void AudioDevice::shutdown() {
    State& s = state();
    if (s.device || s.context) closeDevice();
    for (Voice& v : s.voices)
        if (v.busy) release(v);
}

void AudioDevice::update() {
    State& s = state();
    double now = Time::time();
    for (Voice& v : s.voices) {
        if (!v.busy) continue;
        if (finished(v, now)) release(v);
        else sound(v, now);
    }
}

AudioDevice::Mode AudioDevice::mode() { return state().mode; }
bool AudioDevice::isDeviceOpen() { return open(); }

bool AudioDevice::isOutputLimited() {
    State& s = state();
    if (!open() || !alcIsExtensionPresent(s.device, "ALC_SOFT_output_limiter")) return false;
    ALCint on = ALC_FALSE;
    alcGetIntegerv(s.device, ALC_OUTPUT_LIMITER_SOFT, 1, &on);
    return on == ALC_TRUE;
}

std::vector<int> AudioDevice::contextAttributes(Mode mode) {
    // Left to itself OpenAL Soft limits only integer output; a float output (the file writer's, some
    // sound servers') would let the sum run past full scale.
    std::vector<int> attrs = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE};
    if (mode == Mode::Loopback)
        attrs.insert(attrs.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                   ALC_FREQUENCY, LOOPBACK_FREQUENCY});
    attrs.push_back(0);
    return attrs;
}

void AudioDevice::render(std::span<int16_t> out) {
    State& s = state();
    if (s.mode == Mode::Loopback && s.renderSamples && out.size() >= 2)
        s.renderSamples(s.device, out.data(), static_cast<ALCsizei>(out.size() / 2));
    else
        std::fill(out.begin(), out.end(), int16_t{0});
    if (out.size() % 2) out.back() = 0;
}

// ---------------------------------------------------------------- game-wide controls

void AudioDevice::setMasterVolume(float volume) {
    State& s = state();
    s.master = clampGain(volume);
    if (open()) alListenerf(AL_GAIN, s.master);
}
float AudioDevice::masterVolume() { return state().master; }

void AudioDevice::pauseAll() {
    State& s = state();
    if (s.allPaused) return;
    double now = Time::time();
    for (Voice& v : s.voices) {
        freeze(v, now);
        if (v.source && v.sounding && !v.paused) alSourcePause(v.source);
    }
    s.allPaused = true;
}

void AudioDevice::resumeAll() {
    State& s = state();
    if (!s.allPaused) return;
    s.allPaused = false;
    double now = Time::time();
    for (Voice& v : s.voices) {
        if (!v.busy || v.paused) continue;
        thaw(v, now);
        if (!v.source) continue;
        ALint st = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &st);
        // A source the device already played to its end stays stopped: replaying would start it over.
        if (st == AL_PAUSED) alSourcePlay(v.source);
        else sound(v, now);
    }
}

bool AudioDevice::isPausedAll() { return state().allPaused; }

int AudioDevice::voicesInUse() {
    double now = Time::time();
    int n = 0;
    for (const Voice& v : state().voices) n += v.busy && !finished(v, now);
    return n;
}

// ---------------------------------------------------------------- voices

uint32_t AudioDevice::newOwner() { return ++state().owners; }

AudioDevice::VoiceId AudioDevice::play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings,
                                       double delay, uint32_t owner) {
    State& s = state();
    if (!clip) return {};
    Voice* v = allocate();
    if (!v) {
        if (!s.warnedFull)
            Log::warn("audio: all {} voices are looping; '{}' and any further sounds are dropped", VOICES,
                      clip->name());
        s.warnedFull = true;
        return {};
    }
    double now = Time::time();
    v->busy = true;
    v->owner = owner;
    v->order = ++s.order;
    v->loop = settings.loop;
    v->paused = false;
    v->sounding = false;
    v->volume = settings.volume;
    v->scale = settings.scale;
    v->pitch = clampPitch(settings.pitch);
    v->bypass = settings.bypass;
    v->anchorPos = 0.0;
    v->anchorTime = now + (std::isfinite(delay) ? std::max(0.0, delay) : 0.0);
    v->delayLeft = 0.0;
    v->clip = std::move(clip);
    if (s.allPaused) {
        // Born frozen: it starts counting when the listener resumes.
        v->delayLeft = v->anchorTime - now;
        v->anchorTime = now;
    }
    if (v->source) {
        alSourcei(v->source, AL_BUFFER, static_cast<ALint>(bufferFor(*v->clip)));
        applyGain(*v);
        applyBypass(*v);
        alSourcef(v->source, AL_PITCH, v->pitch);
        alSourcei(v->source, AL_LOOPING, v->loop ? AL_TRUE : AL_FALSE);
        sound(*v, now);
    }
    return {static_cast<uint32_t>(v - s.voices.data()), v->generation};
}

bool AudioDevice::isPlaying(VoiceId id) {
    Voice* v = live(id);
    return v && !v->paused;
}

double AudioDevice::time(VoiceId id) {
    Voice* v = live(id);
    return v ? wrapped(*v, position(*v, Time::time())) : 0.0;
}

void AudioDevice::stop(VoiceId id) {
    if (Voice* v = live(id)) release(*v);
}

void AudioDevice::setLoop(VoiceId id, bool loop) {
    Voice* v = live(id);
    if (!v || v->loop == loop) return;
    double now = Time::time();
    bool wasRunning = running(*v);
    freeze(*v, now);
    v->loop = loop;
    if (wasRunning) thaw(*v, now);
    if (!v->source) return;
    alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    ALint st = 0;
    alGetSourcei(v->source, AL_SOURCE_STATE, &st);
    // The device may have reached the end a moment before the game clock did: start the loop over.
    if (loop && v->sounding && st == AL_STOPPED) {
        v->sounding = false;
        sound(*v, now);
    }
}

bool AudioDevice::isPlayingAny(uint32_t owner) {
    State& s = state();
    for (uint32_t i = 0; i < VOICES; i++)
        if (s.voices[i].owner == owner && isPlaying({i, s.voices[i].generation})) return true;
    return false;
}

void AudioDevice::stopAll(uint32_t owner) {
    for (Voice& v : state().voices)
        if (v.busy && v.owner == owner) release(v);
}

void AudioDevice::setPaused(uint32_t owner, bool paused) {
    State& s = state();
    double now = Time::time();
    for (uint32_t i = 0; i < VOICES; i++) {
        Voice& v = s.voices[i];
        if (v.owner != owner || v.paused == paused || !live({i, v.generation})) continue;
        if (paused) {
            freeze(v, now);
            v.paused = true;
            if (v.source && v.sounding) alSourcePause(v.source);
        } else {
            v.paused = false;
            if (s.allPaused) continue;  // stays frozen until the listener resumes
            thaw(v, now);
            if (!v.source) continue;
            ALint st = 0;
            alGetSourcei(v.source, AL_SOURCE_STATE, &st);
            if (st == AL_PAUSED) alSourcePlay(v.source);
            else sound(v, now);
        }
    }
}

void AudioDevice::setVolume(uint32_t owner, float volume) {
    for (Voice& v : state().voices)
        if (v.busy && v.owner == owner) {
            v.volume = volume;
            applyGain(v);
        }
}

void AudioDevice::setPitch(uint32_t owner, float pitch) {
    State& s = state();
    double now = Time::time();
    pitch = clampPitch(pitch);
    for (uint32_t i = 0; i < VOICES; i++) {
        Voice& v = s.voices[i];
        if (v.owner != owner || v.pitch == pitch || !live({i, v.generation})) continue;
        // Re-anchor first, so the part already played keeps the old rate.
        bool wasRunning = running(v);
        freeze(v, now);
        v.pitch = pitch;
        if (wasRunning) thaw(v, now);
        if (v.source) alSourcef(v.source, AL_PITCH, pitch);
    }
}

void AudioDevice::setBypass(uint32_t owner, const Bypass& bypass) {
    for (Voice& v : state().voices)
        if (v.busy && v.owner == owner && !(v.bypass == bypass)) {
            v.bypass = bypass;
            applyBypass(v);
        }
}

AudioDevice::Bypass AudioDevice::appliedBypass(VoiceId id) {
    const State& s = state();
    Voice* v = live(id);
    Bypass b;
    if (!v || !v->source) return b;
    ALint value = 0;
    if (s.directChannels) {
        alGetSourcei(v->source, AL_DIRECT_CHANNELS_SOFT, &value);
        b.effects = value == AL_TRUE;
    }
    if (s.spatializeSwitch) {
        alGetSourcei(v->source, AL_SOURCE_SPATIALIZE_SOFT, &value);
        b.listenerEffects = value == AL_FALSE;
    }
    // Without sends in use there is nothing to read back: the voice's own record says it.
    b.reverbZones = v->bypass.reverbZones;
    return b;
}

uint32_t AudioDevice::bufferFor(const AudioClip& clip) {
    State& s = state();
    if (clip.bufferSession_ == s.session) return clip.buffer_;
    clip.bufferSession_ = s.session;
    clip.buffer_ = 0;
    alGetError();
    ALuint b = 0;
    alGenBuffers(1, &b);
    if (alGetError() != AL_NO_ERROR) {
        Log::warn("audio: no room on the device for clip '{}'; it plays silently", clip.name());
        return 0;
    }
    auto data = clip.data();
    alBufferData(b, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data.data(),
                 static_cast<ALsizei>(data.size_bytes()), clip.frequency());
    if (alGetError() != AL_NO_ERROR) {
        Log::warn("audio: the device refused clip '{}'; it plays silently", clip.name());
        alDeleteBuffers(1, &b);
        return 0;
    }
    clip.buffer_ = b;
    s.buffers.push_back(b);
    return b;
}

void AudioDevice::dropBuffer(const AudioClip& clip) {
    State& s = state();
    if (!clip.buffer_ || clip.bufferSession_ != s.session || !open()) return;
    alDeleteBuffers(1, &clip.buffer_);
    std::erase(s.buffers, clip.buffer_);
    clip.buffer_ = 0;
}

}  // namespace zv
