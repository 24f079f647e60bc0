/*
 * Renders a recipe in two stages: renderEffect or renderMusic adds layers into one float buffer,
 * then render centres it, fades it unless it loops, and levels it. Both renderers go through
 * addLayer, which runs oscillator, filters and envelope sample by sample; music also takes its
 * drum hits from renderEffect. The buffer may grow past its nominal length while layers ring, and
 * each renderer folds or cuts that tail before returning. Noise state lives inside one addLayer
 * call, so the order of layers does not change their noise.
 */
#include "Synth.h"

#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <optional>

namespace zv::sfxgen {

namespace {

constexpr double TAU = 2 * std::numbers::pi;
constexpr double DT = 1.0 / SAMPLE_RATE;
// How long a loop's end is crossfaded into its start.
constexpr double LOOP_CROSSFADE = 0.05;
// How far ahead the limiter starts easing its gain down.
constexpr double LIMIT_LOOKAHEAD = 0.002;
// Rounding to 16 bits may add half a step; staying this far under the ceiling keeps it a true ceiling.
constexpr double CEILING_MARGIN = 0.995;

size_t samplesFor(double seconds) { return static_cast<size_t>(std::lround(std::max(0.0, seconds) * SAMPLE_RATE)); }

double dbToGain(double db) { return std::pow(10.0, db / 20); }

double noteHz(int note) { return 440.0 * std::exp2((note - 69) / 12.0); }

// Smooths the jumps of square and saw waves over one sample so that high notes do not alias.
double polyBlep(double phase, double step) {
    // Just after the jump the correction climbs from -1 to 0 over one step: with step 0.1 and
    // phase 0.05, t is 0.5 and the result -0.25. The branch below mirrors it before the jump, 0.25
    // at phase 0.95. It is added to a rising jump and subtracted from a falling one.
    if (phase < step) {
        double t = phase / step;
        return t + t - t * t - 1;
    }
    if (phase > 1 - step) {
        double t = (phase - 1) / step;
        return t * t + t + t + 1;
    }
    return 0;
}

// xorshift32: fixed arithmetic, so the noise is the same on every machine and every run.
double noise(uint32_t& state) {
    // Zero maps to itself here and would stay silent for good, so addLayer swaps a zero seed for
    // 1.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<int32_t>(state) / 2147483648.0;
}

double oscillator(const Layer& l, double phase, double step, uint32_t& rng) {
    switch (l.wave) {
        case Wave::Sine: return std::sin(TAU * phase);
        case Wave::Triangle: return phase < 0.25 ? 4 * phase : phase < 0.75 ? 2 - 4 * phase : 4 * phase - 4;
        case Wave::Saw: {
            // Half a cycle on, so that the wave starts at zero.
            double p = phase < 0.5 ? phase + 0.5 : phase - 0.5;
            return 2 * p - 1 - polyBlep(p, step);
        }
        case Wave::Square: {
            // The falling edge's own phase, zero where phase equals duty, so that polyBlep sees
            // the fall as a wrap: duty 0.25 and phase 0.3 give 0.05.
            double fall = phase + 1 - l.duty;
            if (fall >= 1) fall -= 1;
            return (phase < l.duty ? 1.0 : -1.0) + polyBlep(phase, step) - polyBlep(fall, step);
        }
        case Wave::Noise: return noise(rng);
    }
    return 0;
}

// The envelope's level t seconds in, while the note is held.
double held(const Envelope& e, double t) {
    // A zero attack or decay fails its comparison, so neither division is ever by zero.
    if (t < e.attack) return t / e.attack;
    t -= e.attack;
    if (t < e.decay) {
        // Squaring makes the decay fast at first and flat as it nears sustain: with sustain 0.5,
        // half-way through gives 0.5 + 0.5 * 0.25 = 0.625.
        double u = 1 - t / e.decay;
        return e.sustain + (1 - e.sustain) * u * u;
    }
    return e.sustain;
}

// The share of the gap to its input that a one-pole low-pass closes each sample: about 0.133 for a
// 1000 Hz cutoff.
double onePole(double cutoff) { return 1 - std::exp(-TAU * cutoff * DT); }

void mixInto(std::vector<float>& out, std::span<const float> sound, size_t offset, double gain) {
    if (out.size() < offset + sound.size()) out.resize(offset + sound.size(), 0.0f);
    for (size_t i = 0; i < sound.size(); ++i) out[offset + i] += static_cast<float>(sound[i] * gain);
}

double rms(std::span<const float> x) {
    double sum = 0;
    for (float v : x) sum += static_cast<double>(v) * v;
    return x.empty() ? 0 : std::sqrt(sum / static_cast<double>(x.size()));
}

double peak(std::span<const float> x) {
    float p = 0;
    for (float v : x) p = std::max(p, std::fabs(v));
    return p;
}

}  // namespace

void addLayer(const Layer& l, double seconds, double gain, std::vector<float>& out, size_t offset) {
    const size_t n = samplesFor(seconds);
    if (n == 0 || gain <= 0) return;
    if (out.size() < offset + n) out.resize(offset + n, 0.0f);
    const Envelope& e = l.env;
    // The release is taken out of seconds: 0.5 s with a release of 0.1 is held for 0.4. A caller
    // that wants the full length held adds the release itself, as renderMusic does.
    const double gate = std::max(0.0, seconds - e.release);
    const double gateLevel = held(e, gate);
    // Sweeps that do not move are worked out once: most layers and every note are steady.
    const bool freqMoves = l.freq.start != l.freq.end;
    const bool lowMoves = l.lowpass && l.lowpass->start != l.lowpass->end;
    const bool highMoves = l.highpass && l.highpass->start != l.highpass->end;
    double low = l.lowpass ? onePole(l.lowpass->start) : 1;
    double high = l.highpass ? onePole(l.highpass->start) : 0;
    double phase = 0, lowState = 0, highState = 0;
    uint32_t rng = l.seed ? l.seed : 1;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * DT;
        // Sweeps span the whole layer, release included; a single sample has no span to divide by.
        const double u = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0;
        double f = freqMoves ? l.freq.at(u) : l.freq.start;
        if (l.vibratoDepth > 0) f *= std::exp2(l.vibratoDepth / 12 * std::sin(TAU * l.vibratoRate * t));
        // Half a cycle a sample is the highest pitch the sample rate can carry. The cap also means
        // that one subtraction is enough to bring phase back under 1.
        const double step = std::min(f * DT, 0.5);
        double x = oscillator(l, phase, step, rng);
        phase += step;
        if (phase >= 1) phase -= 1;
        if (l.lowpass) {
            if (lowMoves) low = onePole(l.lowpass->at(u));
            lowState += low * (x - lowState);
            x = lowState;
        }
        if (l.highpass) {
            if (highMoves) high = onePole(l.highpass->at(u));
            highState += high * (x - highState);
            x -= highState;
        }
        double level;
        if (t < gate) {
            level = held(e, t);
        } else {
            // Half-way through the release a quarter of gateLevel is left; without a release the
            // layer stops at once.
            double v = e.release > 0 ? 1 - std::min(1.0, (t - gate) / e.release) : 0;
            level = gateLevel * v * v;
        }
        out[offset + i] += static_cast<float>(x * level * gain);
    }
}

std::vector<float> renderEffect(const Effect& effect) {
    const size_t n = samplesFor(effect.duration);
    // A short loop blends at most a quarter of itself: 0.1 s is 4410 samples and fades over 1102,
    // not 2205.
    const size_t fade = effect.loop ? std::min(n / 4, samplesFor(LOOP_CROSSFADE)) : 0;
    std::vector<float> out(n + fade, 0.0f);
    for (const Layer& l : effect.layers) {
        double seconds = l.length > 0 ? l.length : effect.duration - l.delay;
        // A loop's full-length layers run on through the crossfade, their release beyond it.
        if (effect.loop && l.length <= 0) seconds += static_cast<double>(fade) * DT + l.env.release;
        addLayer(l, seconds, l.gain, out, samplesFor(l.delay));
    }
    out.resize(n + fade);
    for (size_t i = 0; i < fade; ++i) {
        // The first sample is wholly out[n], the one that would have followed out[n - 1], so the
        // wrap from end to start is continuous.
        const double w = static_cast<double>(i) / static_cast<double>(fade);
        out[i] = static_cast<float>(out[i] * w + out[n + i] * (1 - w));
    }
    out.resize(n);
    return out;
}

std::vector<float> renderMusic(const Music& m) {
    // Four beats to a bar: a tempo of 120 gives 2 s, and each of 16 steps 0.125 s.
    const double bar = 240.0 / m.tempo;
    const size_t loop = samplesFor(m.bars * bar);
    std::vector<float> out(loop, 0.0f);
    if (loop == 0) return out;
    for (const Part& part : m.parts) {
        if (part.bars.empty()) continue;
        struct Note {
            double start, end;
            std::vector<int> notes;
        };
        // A note is rendered only once its end is known: Hold moves the end on, and any other step
        // finishes it. It lives outside the bar loop, so it can be held across a bar line.
        std::optional<Note> sounding;
        auto finish = [&] {
            if (!sounding) return;
            Layer voice = part.voice;
            for (int note : sounding->notes) {
                voice.freq = {noteHz(note), noteHz(note), 1};
                // Adding the release puts the gate at the note's end, so the release rings into
                // the next step.
                addLayer(voice, sounding->end - sounding->start + voice.env.release, voice.gain, out,
                         samplesFor(sounding->start));
            }
            sounding.reset();
        };
        for (int b = 0; b < m.bars; ++b) {
            // Chords and patterns each repeat at their own length: with 4 chords and 2 pattern
            // bars, b = 5 takes chord 1 and pattern bar 1.
            const Chord& chord = m.chords[static_cast<size_t>(b) % m.chords.size()];
            const auto& steps = part.bars[static_cast<size_t>(b) % part.bars.size()];
            const double length = bar / static_cast<double>(steps.size());
            for (size_t k = 0; k < steps.size(); ++k) {
                const double t = b * bar + static_cast<double>(k) * length;
                const Step& s = steps[k];
                if (s.kind == Step::Hold) {
                    if (sounding) sounding->end = t + length;
                    continue;
                }
                finish();
                if (s.kind == Step::Tone) sounding = Note{t, t + length, {toneNote(chord, s.tone, part.octave)}};
                if (s.kind == Step::WholeChord) {
                    sounding = Note{t, t + length, {}};
                    for (size_t i = 0; i < chord.tones.size(); ++i)
                        sounding->notes.push_back(toneNote(chord, static_cast<int>(i), part.octave));
                }
            }
        }
        finish();
    }
    for (const DrumPart& drum : m.drums) {
        if (drum.bars.empty()) continue;
        const std::vector<float> hit = renderEffect(drum.sound);
        for (int b = 0; b < m.bars; ++b) {
            const auto& steps = drum.bars[static_cast<size_t>(b) % drum.bars.size()];
            const double length = bar / static_cast<double>(steps.size());
            for (size_t k = 0; k < steps.size(); ++k) {
                if (steps[k].kind == Step::Hit)
                    mixInto(out, hit, samplesFor(b * bar + static_cast<double>(k) * length), steps[k].velocity * drum.gain);
            }
        }
    }
    // Reads stay at or above loop and writes below it, so a tail longer than the loop wraps as
    // often as it needs.
    for (size_t i = loop; i < out.size(); ++i) out[i % loop] += out[i];
    out.resize(loop);
    return out;
}

void limit(std::vector<float>& x, double ceiling, bool loop) {
    const size_t n = x.size();
    if (n == 0 || peak(x) <= ceiling) return;
    const size_t r = samplesFor(LIMIT_LOOKAHEAD);
    // The average reaches r samples to each side and every minimum in it r further, hence 2r: r is
    // 88 here and pad 176.
    const size_t pad = 2 * r;
    // The gain each sample needs, with pad samples of context each side: the other end for a loop.
    std::vector<double> need(n + 2 * pad, 1.0);
    for (size_t j = 0; j < need.size(); ++j) {
        const long long at = static_cast<long long>(j) - static_cast<long long>(pad);
        const long long size = static_cast<long long>(n);
        if (!loop && (at < 0 || at >= size)) continue;
        // C++ gives -1 % 100 as -1; adding size and taking the remainder again makes it 99. This
        // also serves loops shorter than pad.
        const double a = std::fabs(x[static_cast<size_t>(((at % size) + size) % size)]);
        if (a > ceiling) need[j] = ceiling / a;
    }
    // A sliding minimum over 2r+1 samples, then a moving average as wide: every value averaged for a sample
    // is a minimum over a window holding that sample, so the gain never exceeds what the sample needs.
    std::vector<double> low(need.size(), 1.0);
    // Indices whose needs rise from front to back, so the front holds the window's minimum. A need
    // no smaller than a newer one can never be the minimum again, so it is dropped.
    std::deque<size_t> window;
    for (size_t j = 0; j < need.size(); ++j) {
        while (!window.empty() && need[window.back()] >= need[j]) window.pop_back();
        window.push_back(j);
        if (window.front() + 2 * r < j) window.pop_front();
        // The window runs from j - 2r to j, so its centre is j - r.
        if (j >= 2 * r) low[j - r] = need[window.front()];
    }
    std::vector<double> sum(low.size() + 1, 0.0);
    for (size_t j = 0; j < low.size(); ++j) sum[j + 1] = sum[j] + low[j];
    for (size_t i = 0; i < n; ++i) {
        const size_t centre = i + pad;
        // A lone peak of 1.0 under a ceiling of 0.5 gets a gain of 0.5; a sample 88 away gets
        // about 0.75, as 89 of the 177 minima averaged there are 0.5 and the rest 1.
        const double gain = (sum[centre + r + 1] - sum[centre - r]) / static_cast<double>(2 * r + 1);
        x[i] = static_cast<float>(x[i] * std::min(1.0, gain));
    }
}

double loudness(const Recipe& recipe, std::span<const float> x) {
    if (recipe.music) return integratedLufs(x, SAMPLE_RATE, true);
    return maxMomentaryLufs(x, SAMPLE_RATE, recipe.effect.loop);
}

std::vector<float> render(const Recipe& recipe, const Mix& mix) {
    std::vector<float> x = recipe.music ? renderMusic(recipe.song) : renderEffect(recipe.effect);
    if (x.empty()) return x;
    const bool loop = recipe.music || recipe.effect.loop;
    double mean = 0;
    for (float v : x) mean += v;
    mean /= static_cast<double>(x.size());
    // This must come before the fades: taking the mean off afterwards would lift the faded ends
    // away from zero.
    for (float& v : x) v = static_cast<float>(v - mean);
    if (!loop) {
        // Half the length at most, so that the two fades never overlap. A loop gets none, as it
        // would dip at the join.
        const size_t fade = std::min(x.size() / 2, samplesFor(mix.fadeMs / 1000));
        for (size_t i = 0; i < fade; ++i) {
            const float w = static_cast<float>(i) / static_cast<float>(fade);
            x[i] *= w;
            x[x.size() - 1 - i] *= w;
        }
    }
    const double target = (recipe.music ? mix.musicLufs : mix.effectLufs) + recipe.level;
    const double ceiling = dbToGain(mix.peak) * CEILING_MARGIN;
    // Limiting takes a little loudness away; a few rounds of gain and limit settle on the target.
    for (int round = 0; round < 4; ++round) {
        const double level = loudness(recipe, x);
        // Silence cannot be raised to a target: going from -200 to -20 would ask for 180 dB of
        // gain.
        if (level <= -200) break;
        const double gain = dbToGain(target - level);
        for (float& v : x) v = static_cast<float>(v * gain);
        limit(x, ceiling, loop);
    }
    // Rounding to float in limit can leave a sample a hair over the ceiling.
    for (float& v : x) v = static_cast<float>(std::clamp<double>(v, -ceiling, ceiling));
    return x;
}

double rmsDb(std::span<const float> x) {
    const double level = rms(x);
    return level > 0 ? 20 * std::log10(level) : -200;
}

double peakDb(std::span<const float> x) {
    const double p = peak(x);
    return p > 0 ? 20 * std::log10(p) : -200;
}

// Scaling by 32767 gives 32767 for 1.0 and -32767 for -1.0, so -32768 never appears. The clamp
// comes first because a larger value would not fit the cast.
std::vector<int16_t> toPcm16(std::span<const float> x) {
    std::vector<int16_t> pcm(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(static_cast<double>(x[i]), -1.0, 1.0) * 32767));
    return pcm;
}

}  // namespace zv::sfxgen
