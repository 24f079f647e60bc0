#pragma once
// The bytes of a mono 16-bit PCM WAV file, the format the game's AudioClip reads.

#include <cstdint>
#include <span>
#include <vector>

namespace zv::sfxgen {

// A whole file: RIFF header, "fmt " chunk and "data" chunk, little-endian.
std::vector<uint8_t> encodeWav(std::span<const int16_t> samples, int sampleRate);

}  // namespace zv::sfxgen
