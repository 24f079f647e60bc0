// The loudness meter the mix is matched with: the K-weighting filter is BS.1770's, and tones of known
// level read what the recommendation says they read.

#include "sfxgen/Loudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace zv::sfxgen {
namespace {

std::vector<float> tone(double hz, double amplitude, double seconds, double rate) {
    std::vector<float> x(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    return x;
}

TEST(LoudnessTest, KWeightingAt48kHzIsTheRecommendationsFilter) {
    const auto k = kWeighting(48000);
    const double shelf[] = {1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585};
    const double high[] = {1, -2, 1, -1.99004745483398, 0.99007225036621};
    const Biquad* stages[] = {&k[0], &k[1]};
    const double* expected[] = {shelf, high};
    for (int s = 0; s < 2; ++s) {
        const double got[] = {stages[s]->b0, stages[s]->b1, stages[s]->b2, stages[s]->a1, stages[s]->a2};
        for (int c = 0; c < 5; ++c) EXPECT_NEAR(got[c], expected[s][c], 1e-6) << "stage " << s << " coefficient " << c;
    }
}

TEST(LoudnessTest, TonesOfKnownLevelReadTheirLoudness) {
    // A 1 kHz sine peaking at -20 dBFS in one channel reads -23.0 LUFS (the K-weighting gives +0.69 dB
    // there, which the -0.691 of the formula takes back); a sound has the loudness of the 400 ms it is
    // loudest in, so a 100 ms burst reads 6 dB (a quarter of the window) under the steady tone.
    struct Case {
        const char* what;
        double rate, hz, amplitude, seconds;
        double momentary, integrated;
    };
    const Case cases[] = {
        {"1 kHz at -20 dBFS, 48 kHz", 48000, 1000, 0.1, 5, -23.0, -23.0},
        {"1 kHz at -20 dBFS, 44.1 kHz", 44100, 1000, 0.1, 5, -23.0, -23.0},
        {"1 kHz at -6 dBFS", 44100, 1000, std::pow(10.0, -6.0 / 20), 3, -9.0, -9.0},
        {"a 100 ms burst", 44100, 1000, 0.1, 0.1, -29.0, -23.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<float> x = tone(c.hz, c.amplitude, c.seconds, c.rate);
        EXPECT_NEAR(maxMomentaryLufs(x, c.rate), c.momentary, 0.1);
        EXPECT_NEAR(integratedLufs(x, c.rate), c.integrated, 0.1);
    }
}

TEST(LoudnessTest, SilenceIsGatedOutOfTheIntegratedLoudness) {
    std::vector<float> x = tone(1000, 0.1, 2, 48000);
    x.resize(x.size() * 3, 0.0f);  // 2 s of tone, 4 s of silence
    // 17 blocks lie wholly in the tone; the three across its end (3/4, 1/2 and 1/4 of it) pass the gate,
    // the 37 silent ones do not.
    EXPECT_NEAR(integratedLufs(x, 48000), -23.0 + 10 * std::log10(18.5 / 20), 0.05);
    EXPECT_EQ(maxMomentaryLufs(std::vector<float>(1000, 0.0f), 48000), -200);
}

}  // namespace
}  // namespace zv::sfxgen
