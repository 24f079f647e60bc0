/*
 * Turns WAV data, or samples made by the program, into clips of interleaved 16-bit mono or stereo
 * audio. loadWav reads the whole file into memory and hands it to fromWavBytes, which locates the
 * format and data chunks, checks the fields against one another and converts sample by sample.
 * Refused input yields a null pointer; fromWavBytes puts the reason in error for its caller, while
 * loadWav and fromSamples log it.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>

namespace zv {

namespace {

constexpr uint16_t WAVE_PCM = 1;
constexpr uint16_t WAVE_FLOAT = 3;
constexpr uint16_t WAVE_EXTENSIBLE = 0xFFFE;
// Sound effects and music loops are far smaller; this only keeps a wrong file from eating memory.
constexpr std::streamoff MAX_WAV_BYTES = 256ll << 20;
constexpr int MAX_FREQUENCY = 384000;

// WAV fields are little-endian; joining bytes by shifts works on any host byte order and at any
// alignment.
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// One sample of the file's encoding, as 16-bit.
int16_t toS16(const uint8_t* p, uint16_t format, int bits) {
    if (format == WAVE_FLOAT) {
        float f = std::bit_cast<float>(u32(p));
        // clamp lets NaN through and lround gives no defined result for it. Otherwise -1 and 1
        // become -32767 and 32767, and 0.5 becomes 16384.
        if (std::isnan(f)) f = 0.0f;
        return static_cast<int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
    }
    switch (bits) {
        // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        case 8: return static_cast<int16_t>((p[0] - 128) * 256);
        case 16: return static_cast<int16_t>(u16(p));
        // The two high bytes come last, so the low one is dropped: 56 34 12 in hex becomes 0x1234.
        case 24: return static_cast<int16_t>(u16(p + 1));
        default: return static_cast<int16_t>(u16(p + 2));
    }
}

}  // namespace

// The clamps keep the divisions below defined for direct callers. Length counts frames: 88200
// stereo samples at 44100 Hz are 44100 frames, or 1 s.
AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)), frequency_(std::max(1, frequency)), channels_(std::clamp(channels, 1, 2)),
      data_(std::move(samples)) {
    length_ = static_cast<double>(data_.size() / static_cast<size_t>(channels_)) / frequency_;
}

// The members are still alive while this body runs, so the device hears of the clip's end before
// its samples are freed.
AudioClip::~AudioClip() { AudioDevice::dropBuffer(*this); }

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int frequency, int channels,
                                                  std::vector<int16_t> samples) {
    const char* why = nullptr;
    if (channels != 1 && channels != 2) why = "only mono or stereo";
    else if (frequency <= 0 || frequency > MAX_FREQUENCY) why = "a sample rate out of range";
    else if (samples.empty()) why = "no samples";
    else if (samples.size() % static_cast<size_t>(channels) != 0) why = "a sample count that does not fit the channels";
    if (why) {
        Log::warn("audio: clip '{}' has {}; not made", name, why);
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), frequency, channels, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::loadWav(const std::string& path, std::string name) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        Log::warn("audio: cannot load '{}': no such file", path);
        return nullptr;
    }
    std::streamoff size = in.tellg();
    if (size < 0 || size > MAX_WAV_BYTES) {
        Log::warn("audio: cannot load '{}': {}", path, size < 0 ? "unreadable" : "larger than 256 MB");
        return nullptr;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    if (!in) {
        Log::warn("audio: cannot load '{}': read error", path);
        return nullptr;
    }
    std::string error;
    auto clip = fromWavBytes(bytes, std::move(name), error);
    if (!clip) Log::warn("audio: cannot load '{}': {}", path, error);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromWavBytes(std::span<const uint8_t> b, std::string name, std::string& error) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAV file (no RIFF/WAVE header)";
        return nullptr;
    }
    const uint8_t* fmt = nullptr;
    uint32_t fmtSize = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    // The loop needs a whole 8-byte chunk header, so avail cannot wrap below zero. The first chunk
    // of each kind counts, in either order, and unknown ones are stepped over.
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint8_t* id = b.data() + at;
        uint32_t size = u32(id + 4);
        size_t avail = b.size() - at - 8;
        if (std::memcmp(id, "fmt ", 4) == 0 && !fmt) {
            fmt = id + 8;
            fmtSize = static_cast<uint32_t>(std::min<size_t>(size, avail));
        } else if (std::memcmp(id, "data", 4) == 0 && !data) {
            // A writer that was cut off leaves a data size larger than the file: keep what is there.
            data = id + 8;
            dataSize = std::min<size_t>(size, avail);
        }
        // A chunk running past the end must be the last, and stopping here also keeps the sum
        // below from wrapping.
        if (size > avail) break;
        at += 8 + size + (size & 1u);  // chunks are padded to even sizes
    }
    if (!fmt || fmtSize < 16) {
        error = "no format chunk";
        return nullptr;
    }
    if (!data) {
        error = "no data chunk";
        return nullptr;
    }
    uint16_t format = u16(fmt);
    int channels = u16(fmt + 2);
    uint32_t frequency = u32(fmt + 4);
    int blockAlign = u16(fmt + 12);
    int bits = u16(fmt + 14);
    // The sub-format's first field ends at byte 26; a shorter chunk keeps the extensible code and
    // is refused below.
    if (format == WAVE_EXTENSIBLE && fmtSize >= 26) format = u16(fmt + 24);  // the sub-format's first field
    bool pcm = format == WAVE_PCM && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool flt = format == WAVE_FLOAT && bits == 32;
    if (!pcm && !flt) {
        error = fmt::format("unsupported encoding {} at {} bits (PCM 8/16/24/32 or float 32 only)", format, bits);
        return nullptr;
    }
    if (channels != 1 && channels != 2) {
        error = fmt::format("{} channels (mono or stereo only)", channels);
        return nullptr;
    }
    if (frequency == 0 || frequency > MAX_FREQUENCY) {
        error = fmt::format("sample rate {} out of range", frequency);
        return nullptr;
    }
    // Stereo at 16 bits must give 4. Passing this also means blockAlign is at least 1, so the
    // division below is defined.
    if (blockAlign != channels * bits / 8) {
        error = fmt::format("block size {} does not match {} channels of {} bits", blockAlign, channels, bits);
        return nullptr;
    }
    // A trailing partial frame is dropped: 1003 bytes in blocks of 4 give 250 frames.
    size_t frames = dataSize / static_cast<size_t>(blockAlign);
    if (frames == 0) {
        error = "no samples";
        return nullptr;
    }
    std::vector<int16_t> samples(frames * static_cast<size_t>(channels));
    int step = bits / 8;
    for (size_t i = 0; i < samples.size(); i++) samples[i] = toS16(data + i * static_cast<size_t>(step), format, bits);
    return std::make_shared<AudioClip>(std::move(name), static_cast<int>(frequency), channels, std::move(samples));
}

}  // namespace zv
