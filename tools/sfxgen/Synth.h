#pragma once
// Turns recipes into samples. Index: layers (oscillator, filters, envelope) · effects · music loops ·
// the master stage (centring, fades, loudness, peak limit) · measures and 16-bit conversion.

#include "Recipe.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zv::sfxgen {

constexpr int SAMPLE_RATE = 44100;

// Adds one layer lasting seconds (release included), scaled by gain, into out from sample offset on;
// out grows when the layer runs past its end.
void addLayer(const Layer& layer, double seconds, double gain, std::vector<float>& out, size_t offset);
// An effect's raw samples, duration long. A loop's end is already crossfaded into its start.
std::vector<float> renderEffect(const Effect& effect);
// A music loop's raw samples, bars long. Notes that ring past the end are folded back onto the start,
// so the loop sounds as if it had always been playing.
std::vector<float> renderMusic(const Music& music);
// The finished sound, samples in -1..1: rendered, centred, faded in and out (effects that do not loop),
// brought to the mix's loudness and limited to its peak.
std::vector<float> render(const Recipe& recipe, const Mix& mix);

// Limits peaks to ceiling (linear) in place, easing the gain down over a couple of milliseconds before
// each peak rather than clipping it. A loop is limited across its join, so the join stays smooth.
void limit(std::vector<float>& samples, double ceiling, bool loop);

// The loudness the mix matches, LUFS: an effect's loudest momentary loudness, a music loop's integrated one.
double loudness(const Recipe& recipe, std::span<const float> samples);

// RMS and peak in dB against full scale (1.0); -200 for silence.
double rmsDb(std::span<const float> samples);
double peakDb(std::span<const float> samples);
// Rounded 16-bit samples.
std::vector<int16_t> toPcm16(std::span<const float> samples);

}  // namespace zv::sfxgen
