#pragma once
// A sound held in memory: 16-bit samples, mono or stereo, at the rate it was recorded at. Clips come
// from WAV files (PCM 8/16/24/32-bit or 32-bit float; converted to 16-bit on load) or from samples the
// game makes itself. Clips are shared (std::shared_ptr) so that a voice still playing one keeps it alive.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zv {

class AudioClip {
public:
    // Reads a WAV file. nullptr, after one log line naming the file and the reason, when it is missing
    // or malformed.
    static std::shared_ptr<AudioClip> loadWav(const std::string& path, std::string name);
    // Parses a WAV file's bytes. nullptr, with the reason in error, when they are not a usable WAV.
    static std::shared_ptr<AudioClip> fromWavBytes(std::span<const uint8_t> bytes, std::string name,
                                                   std::string& error);
    // A clip from interleaved samples (channels 1 or 2). nullptr, after a log line, when the data is empty
    // or does not fit the channel count.
    static std::shared_ptr<AudioClip> fromSamples(std::string name, int frequency, int channels,
                                                  std::vector<int16_t> samples);

    AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    // Seconds, at pitch 1.
    double length() const { return length_; }
    // Sample frames (one sample per channel each).
    int samples() const { return static_cast<int>(data_.size() / static_cast<size_t>(channels_)); }
    int channels() const { return channels_; }
    // Sample frames a second.
    int frequency() const { return frequency_; }
    // Interleaved 16-bit samples.
    std::span<const int16_t> data() const { return data_; }

private:
    friend class AudioDevice;
    std::string name_;
    int frequency_;
    int channels_;
    double length_;
    std::vector<int16_t> data_;
    // The device's copy of the samples, valid while the device that made it is open (see AudioDevice).
    mutable uint32_t buffer_ = 0;
    mutable uint64_t bufferSession_ = 0;
};

}  // namespace zv
