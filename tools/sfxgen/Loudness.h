#pragma once
// Perceived loudness after ITU-R BS.1770 / EBU R128: the signal is K-weighted (a high shelf for the
// head's effect above 1.5 kHz, then a high-pass that ignores the deepest bass) and its mean square read in
// LUFS. sfxgen mixes every sound to a loudness target with it, and tools/soundcheck measures with it.
// Written here rather than taken from libebur128: it is two biquads and a few sums, and the generator has
// no other dependency.

#include <array>
#include <span>
#include <vector>

namespace zv::sfxgen {

// y = b0 x + b1 x' + b2 x'' - a1 y' - a2 y'' (a0 = 1).
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};

// The two K-weighting stages for a sample rate (BS.1770's analog prototypes, so any rate works; at
// 48 kHz they match the recommendation's published coefficients).
std::array<Biquad, 2> kWeighting(double sampleRate);
// Second-order Butterworth high-pass and low-pass (12 dB an octave), for band measures.
Biquad highPass(double cutoff, double sampleRate);
Biquad lowPass(double cutoff, double sampleRate);
// x through the filters in turn.
std::vector<double> filtered(std::span<const float> x, std::span<const Biquad> stages);

// The loudest momentary loudness (400 ms window), LUFS, of a mono sound heard on its own: the window
// slides over the sound with silence before and after it (a loop wraps round instead). -200 for silence.
double maxMomentaryLufs(std::span<const float> x, double sampleRate, bool loop = false);
// The same over the 3 s short-term window.
double maxShortTermLufs(std::span<const float> x, double sampleRate, bool loop = false);
// Integrated loudness, LUFS: 400 ms blocks every 100 ms, gated at -70 LUFS and 10 LU under the
// ungated mean. A sound shorter than a block is one block of its own length.
double integratedLufs(std::span<const float> x, double sampleRate, bool loop = false);
// Several channels (interleaved, each weighted 1 as left and right are): the loudest momentary loudness.
double maxMomentaryLufsInterleaved(std::span<const float> interleaved, int channels, double sampleRate);

}  // namespace zv::sfxgen
