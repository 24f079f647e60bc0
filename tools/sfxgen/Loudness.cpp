/*
 * Measures how loud a mono or interleaved signal sounds, in LUFS, without keeping any state
 * between calls. Each measure filters the samples with the two kWeighting stages, squares the
 * result and averages it over windows. The momentary and short-term measures take the loudest
 * sliding window, while the integrated one averages gated blocks. Means stay in the energy domain
 * until lufs() turns the final one into a level, with -200 standing for silence.
 */
#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zv::sfxgen {

namespace {

constexpr double PI = std::numbers::pi;
constexpr double MOMENTARY = 0.4;
constexpr double SHORT_TERM = 3.0;
constexpr double ABSOLUTE_GATE = -70;
constexpr double RELATIVE_GATE = -10;

// A mean square of 1 reads -0.691 and one of 0.001 reads -30.691. Zero is caught first, since its
// logarithm would be minus infinity.
double lufs(double meanSquare) { return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : -200; }

// At least 1, because the result is used as a divisor and a window length. 0.4 s at 48 kHz gives
// 19200.
size_t samples(double seconds, double rate) { return std::max<size_t>(1, static_cast<size_t>(std::lround(seconds * rate))); }

// The squared K-weighted signal, as heard alone: with the filters' ring after it (tail samples of
// silence), or for a loop, as on its second time round (the filters settled on the first).
std::vector<double> weightedSquares(std::span<const float> x, double rate, bool loop, size_t tail) {
    const auto k = kWeighting(rate);
    std::vector<float> input(x.begin(), x.end());
    // A loop is filtered twice in a row and the first pass dropped below, so the kept half starts
    // with the filter state the loop's own end leaves. tail matters only for a sound that does not
    // loop.
    if (loop) input.insert(input.end(), x.begin(), x.end());
    else input.resize(x.size() + tail, 0.0f);
    std::vector<double> y = filtered(input, k);
    if (loop) y.erase(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(x.size()));
    for (double& v : y) v *= v;
    return y;
}

// The largest mean of window consecutive values of z; beyond its ends z is silence, or for a loop z again.
double loudestWindow(const std::vector<double>& z, size_t window, bool loop) {
    if (z.empty()) return 0;
    const size_t n = z.size();
    std::vector<double> padded;
    if (loop) {
        // n + window values let a window start at any sample and wrap, even when it is longer than
        // the loop: 3 values and a window of 2 give z0 z1 z2 z0 z1.
        padded.reserve(n + window);
        for (size_t i = 0; i < n + window; ++i) padded.push_back(z[i % n]);
    } else {
        // Only the silence before the sound is added here; the silence after it is already in z,
        // from the tail of weightedSquares.
        padded.assign(window, 0.0);
        padded.insert(padded.end(), z.begin(), z.end());
    }
    double sum = 0, best = 0;
    for (size_t i = 0; i < padded.size(); ++i) {
        sum += padded[i];
        // The running sum drops the value that has just left the window, so the cost does not grow
        // with the window's length.
        if (i >= window) sum -= padded[i - window];
        best = std::max(best, sum);
    }
    // Divided by the full window even when the sound is shorter: 0.1 s of steady signal in a 0.4 s
    // window reads about 6 dB lower than 0.4 s of it.
    return std::max(0.0, best) / static_cast<double>(window);
}

}  // namespace

std::array<Biquad, 2> kWeighting(double rate) {
    // Stage 1: a high shelf of about +4 dB above 1.5 kHz.
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    // The tangent maps the analog corner frequency onto the digital one, which needs a rate above
    // twice f0.
    double k = std::tan(PI * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    Biquad shelf{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    // Stage 2: a high-pass at 38 Hz.
    const double f1 = 38.13547087602444, q1 = 0.5003270373238773;
    k = std::tan(PI * f1 / rate);
    a0 = 1 + k / q1 + k * k;
    // The numerator is not divided by a0. Its sum, 1 - 2 + 1 = 0, removes any constant offset.
    Biquad high{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q1 + k * k) / a0};
    return {shelf, high};
}

Biquad highPass(double cutoff, double rate) {
    // w is the cutoff in radians a sample, and dividing by the root of 2 gives the Butterworth Q
    // of 0.707. The cutoff must lie between 0 and half the rate.
    const double w = 2 * PI * cutoff / rate, alpha = std::sin(w) / std::sqrt(2.0), c = std::cos(w);
    const double a0 = 1 + alpha;
    return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

Biquad lowPass(double cutoff, double rate) {
    const double w = 2 * PI * cutoff / rate, alpha = std::sin(w) / std::sqrt(2.0), c = std::cos(w);
    const double a0 = 1 + alpha;
    // The b terms add up to the same value as 1 + a1 + a2, so a constant signal passes at gain 1.
    return {(1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

std::vector<double> filtered(std::span<const float> x, std::span<const Biquad> stages) {
    std::vector<double> y(x.begin(), x.end());
    for (const Biquad& f : stages) {
        // Each stage starts from silence and rewrites y in place, so the next one reads its
        // output. x1 must take v before v is overwritten.
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : y) {
            const double out = f.b0 * v + f.b1 * x1 + f.b2 * x2 - f.a1 * y1 - f.a2 * y2;
            x2 = x1;
            x1 = v;
            y2 = y1;
            y1 = out;
            v = out;
        }
    }
    return y;
}

double maxMomentaryLufs(std::span<const float> x, double rate, bool loop) {
    // The window length doubles as the tail, so the last windows can slide out over the filters'
    // ring.
    const size_t window = samples(MOMENTARY, rate);
    return lufs(loudestWindow(weightedSquares(x, rate, loop, window), window, loop));
}

double maxShortTermLufs(std::span<const float> x, double rate, bool loop) {
    const size_t window = samples(SHORT_TERM, rate);
    return lufs(loudestWindow(weightedSquares(x, rate, loop, window), window, loop));
}

double integratedLufs(std::span<const float> x, double rate, bool loop) {
    const std::vector<double> z = weightedSquares(x, rate, loop, 0);
    if (z.empty()) return -200;
    // A sound shorter than 400 ms shrinks the block to its own length, which makes end 1 and
    // leaves a single block.
    const size_t block = std::min(z.size(), samples(MOMENTARY, rate));
    const size_t hop = std::max<size_t>(1, block / 4);
    // A loop may start a block anywhere, as the index below wraps; otherwise only whole blocks
    // count. One second at 48 kHz has starts 0, 4800 and so on to 28800: 7 blocks.
    const size_t end = loop ? z.size() : z.size() - block + 1;
    std::vector<double> blocks;
    for (size_t start = 0; start < end; start += hop) {
        double sum = 0;
        for (size_t i = 0; i < block; ++i) sum += z[(start + i) % z.size()];
        blocks.push_back(sum / static_cast<double>(block));
    }
    // Averages the mean squares of the blocks above the gate, not their LUFS values, and gives 0
    // when none passes.
    auto gatedMean = [&](double gate) {
        double sum = 0;
        size_t n = 0;
        for (double b : blocks)
            if (lufs(b) > gate) sum += b, ++n;
        return n ? sum / static_cast<double>(n) : 0.0;
    };
    const double ungated = gatedMean(ABSOLUTE_GATE);
    if (ungated <= 0) return -200;
    // An ungated level of -20 puts the gate at -30; one of -65 would put it at -75, so -70 holds.
    return lufs(gatedMean(std::max(ABSOLUTE_GATE, lufs(ungated) + RELATIVE_GATE)));
}

double maxMomentaryLufsInterleaved(std::span<const float> interleaved, int channels, double rate) {
    if (channels < 1) return -200;
    // Integer division drops an incomplete last frame.
    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    const size_t window = samples(MOMENTARY, rate);
    std::vector<double> sum;
    for (int c = 0; c < channels; ++c) {
        std::vector<float> one(frames);
        for (size_t i = 0; i < frames; ++i) one[i] = interleaved[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
        std::vector<double> z = weightedSquares(one, rate, false, window);
        // The first channel sizes the sum. Energies are added after filtering, so channels in
        // opposite phase do not cancel, and the same signal in two channels reads about 3 dB above
        // one.
        if (sum.empty()) sum.assign(z.size(), 0.0);
        for (size_t i = 0; i < z.size(); ++i) sum[i] += z[i];
    }
    return lufs(loudestWindow(sum, window, false));
}

}  // namespace zv::sfxgen
