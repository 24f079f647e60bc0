// The sound generator: the shipped recipes cover every sound the game plays and mix to the same perceived
// loudness without clipping, rendering is repeatable, loops join without a click, bad entries are reported and
// skipped, and the WAV bytes are what the game's AudioClip reads.

#include "platform/audio/AudioClip.h"
#include "sfxgen/Recipe.h"
#include "sfxgen/Synth.h"
#include "sfxgen/Wav.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace zv::sfxgen {
namespace {

using nlohmann::json;

const std::string SHIPPED = std::string(ZORVANE_ASSETS_DIR) + "/sounds/recipes.json";

// The file is loaded on the first call and shared by the tests after it. If loading fails, the
// failure is recorded against the test that called first, and an empty book is returned so that
// callers have something valid to search.
const RecipeBook& shipped() {
    static const RecipeBook book = [] {
        std::string error;
        std::optional<RecipeBook> b = loadRecipes(SHIPPED, error);
        EXPECT_TRUE(b) << error;
        return b ? *b : RecipeBook{};
    }();
    return book;
}

// The result points into book, so the book must outlive it; null means that no recipe has the
// name.
const Recipe* find(const RecipeBook& book, const std::string& name) {
    for (const Recipe& r : book.recipes)
        if (r.name == name) return &r;
    return nullptr;
}

// Wraps the entries as a whole recipe document. The name "test.json" is what problem messages
// carry as their source.
RecipeBook read(const json& sounds) { return readRecipes(json{{"sounds", sounds}}, "test.json"); }

// The largest step between neighbouring samples inside the sound, and the step across its loop join.
float largestStep(const std::vector<float>& x) {
    float most = 0;
    // Starts at 1 because each sample is compared with the one before it; an empty or one-sample
    // sound gives 0.
    for (size_t i = 1; i < x.size(); ++i) most = std::max(most, std::fabs(x[i] - x[i - 1]));
    return most;
}
// Needs at least one sample, as front() and back() are undefined on an empty vector.
float joinStep(const std::vector<float>& x) { return std::fabs(x.front() - x.back()); }

TEST(SfxgenTest, ShippedRecipesHaveEverySoundTheGamePlays) {
    const RecipeBook& book = shipped();
    // Problems are added as non-fatal failures, so one run lists them all before the names are
    // checked.
    for (const Problem& p : book.problems) ADD_FAILURE() << p.message;
    const std::vector<std::string> effects = {
        "bomb_active", "bomb_pickup", "boost", "boost_start", "cannonball_hit", "cannonball_shot", "cash_register",
        "continue_end", "countdown_tick",
        "character_jump", "click", "collide_helmet_active", "crushing_block", "explode", "fall_game_over",
        "fanfare", "hooray", "jump", "magic_dust", "magnet", "magnet_pickup", "main_checkpoint",
        "mission_claim_start", "mission_claim_center", "mission_claim_end", "mission_exp_counter",
        "mission_level_up", "open_gift", "pickup_diamond", "score", "unlock", "vulcano_erupt", "woosh", "zoom_in",
        "zoom_out"};
    for (const std::string& name : effects) {
        const Recipe* r = find(book, name);
        ASSERT_TRUE(r) << name;
        EXPECT_FALSE(r->music) << name;
    }
    EXPECT_TRUE(find(book, "boost")->effect.loop);
    EXPECT_TRUE(find(book, "magic_dust")->effect.loop);
    for (const std::string name : {"Zorvane_music_01", "Zorv_music_menu", "Ducky Duck"}) {
        const Recipe* r = find(book, name);
        ASSERT_TRUE(r) << name;
        ASSERT_TRUE(r->music) << name;
        // A bar is four beats of 60 / tempo seconds. At tempo 120 that is 2 s, so 15 to 30 bars
        // would fit the bounds below.
        const double seconds = r->song.bars * 240.0 / r->song.tempo;
        EXPECT_GE(seconds, 30) << name;
        EXPECT_LE(seconds, 60) << name;
    }
}

TEST(SfxgenTest, EveryShippedEffectIsAtTheMixLoudnessWithoutClipping) {
    const RecipeBook& book = shipped();
    // The mix's peak is in decibels below full scale, converted here to 16-bit sample units: a
    // peak of -1 would give about 29204.
    const double ceiling = 32767 * std::pow(10.0, book.mix.peak / 20);
    for (const Recipe& r : book.recipes) {
        if (r.music) continue;  // the music is checked on a short loop below: the shipped tracks are long
        SCOPED_TRACE(r.name);
        const std::vector<float> x = render(r, book.mix);
        // Fatal because front() and back() below need samples.
        ASSERT_EQ(x.size(), static_cast<size_t>(std::lround(r.effect.duration * SAMPLE_RATE)));
        // A recipe's level is an offset in decibels from the common target: with a level of -3,
        // the effect should measure 3 below effectLufs, give or take 1.
        EXPECT_NEAR(loudness(r, x), book.mix.effectLufs + r.level, 1.0);
        const std::vector<int16_t> pcm = toPcm16(x);
        int loudest = 0;
        for (int16_t v : pcm) loudest = std::max(loudest, std::abs(static_cast<int>(v)));
        EXPECT_LT(loudest, ceiling);
        // Loops are exempt: fading both ends to zero would leave a dip each time the sound
        // repeats.
        if (!r.effect.loop) {
            EXPECT_EQ(pcm.front(), 0);  // faded in and out, so starting or stopping never clicks
            EXPECT_EQ(pcm.back(), 0);
        }
    }
}

TEST(SfxgenTest, RenderingIsRepeatableAndTheSeedPicksTheNoise) {
    const json sound = {{"duration", 0.1},
                        {"layers", {{{"wave", "noise"}, {"lowpass", json::array({8000, 500})}},
                                    {{"wave", "square"}, {"freq", json::array({200, 800, 2})}, {"vibrato", {6, 0.5}}}}}};
    RecipeBook book = read({{"a", sound}});
    ASSERT_EQ(book.recipes.size(), 1u);
    const Recipe& r = book.recipes[0];
    // Compares the floats exactly, so any state carried over from one render to the next would
    // show.
    EXPECT_EQ(render(r, book.mix), render(r, book.mix));
    Recipe reseeded = r;
    // Layer 0 is the noise layer. The seed is changed in a copy so that r still renders with the
    // original one.
    reseeded.effect.layers[0].seed += 1;
    EXPECT_NE(render(reseeded, book.mix), render(r, book.mix));
}

TEST(SfxgenTest, LoopsJoinTheirEndToTheirStart) {
    const RecipeBook& book = shipped();
    // A lone sine whose cycles do not fit the loop: only the crossfade can hide the join.
    RecipeBook sine = read({{"hum", {{"duration", 0.5}, {"loop", true},
                                     {"layers", {{{"wave", "sine"}, {"freq", 441.7}, {"env", {0, 0, 1, 0}}}}}}}});
    // Music whose held chord rings past the end of the loop and whose bass line is cut at it.
    RecipeBook song = readRecipes(
        json{{"drumKit", {{"kick", {{"duration", 0.2}, {"layers", {{{"wave", "sine"}, {"freq", json::array({150, 50})}}}}}}}},
             {"sounds", {{"tune", {{"kind", "music"}, {"tempo", 120}, {"bars", 2}, {"chords", {"C", "G7"}},
                                   {"parts", {{"pad", {{"wave", "triangle"}, {"env", {0.1, 0.2, 0.7, 0.6}}, {"pattern", "*"}}},
                                              {"bass", {{"wave", "saw"}, {"octave", 2}, {"pattern", "0 - - 2"}}}}},
                                   {"drums", {{"kick", {{"pattern", "x . x ."}}}}}}}}}},
        "test.json");
    // The message checks for an empty problem list first, because it is built only on failure and
    // problems[0] may not exist then.
    ASSERT_EQ(song.recipes.size(), 1u) << (song.problems.empty() ? "" : song.problems[0].message);
    // The pointers refer into the three books, which must stay alive and unchanged while the list
    // is used. A name that is not found gives null, caught in the loop; at(0) throws if the hum
    // was rejected.
    const std::vector<const Recipe*> loops = {find(book, "boost"), find(book, "magic_dust"), &sine.recipes.at(0),
                                              &song.recipes.at(0)};
    for (const Recipe* r : loops) {
        ASSERT_TRUE(r);
        SCOPED_TRACE(r->name);
        const std::vector<float> x = render(*r, book.mix);
        // The seam is judged against the sound itself: a jump no larger than one already inside it
        // does not stand out as a click.
        EXPECT_LE(joinStep(x), largestStep(x));
        // Without this, a silent render would pass, since both of its steps are 0.
        EXPECT_GT(rmsDb(x), -40);
    }
    // The hum runs for 441.7 * 0.5 = 220.85 cycles, so a plain cut would join two different
    // phases. The amplitude comes from the RMS level, which for a sine is the peak divided by the
    // square root of 2: -20 dB is an RMS of 0.1 and a peak of about 0.141.
    const std::vector<float> hum = render(sine.recipes[0], book.mix);
    const double amplitude = std::sqrt(2.0) * std::pow(10.0, rmsDb(hum) / 20);
    // A sine is steepest at its zero crossing, where it moves by amplitude * 2 * pi * frequency /
    // rate per sample. The factor 1.1 allows 10% over that.
    EXPECT_LT(joinStep(hum), 1.1 * amplitude * 2 * std::numbers::pi * 441.7 / SAMPLE_RATE);  // one step of the sine
}

TEST(SfxgenTest, MalformedEntriesAreReportedAndSkipped) {
    const json good = {{"duration", 0.1}, {"layers", {{{"wave", "sine"}, {"freq", 440}}}}};
    struct Case {
        json entry;
        std::string says;
    };
    // Each case pairs an entry with a fragment its message must contain, mostly the path to the
    // offending value, such as layers[0].env for an envelope of two numbers where the valid ones
    // here have four.
    const std::vector<Case> cases = {
        {"not an object", "expected an object"},
        {{{"duration", 0.1}}, "layers: missing"},
        {{{"duration", -1}, {"layers", good["layers"]}}, "duration: -1 is outside"},
        {{{"duration", 0.1}, {"layers", {{{"wave", "sawtooth"}, {"freq", 440}}}}}, "layers[0].wave"},
        {{{"duration", 0.1}, {"layers", {{{"wave", "sine"}}}}}, "layers[0].freq: missing"},
        {{{"duration", 0.1}, {"layers", {{{"wave", "sine"}, {"freq", 440}, {"atack", 0.1}}}}}, "unknown key \"layers[0].atack\""},
        {{{"duration", 0.1}, {"layers", {{{"wave", "sine"}, {"freq", 440}, {"env", {0.1, 0.1}}}}}}, "layers[0].env"},
        {{{"kind", "music"}, {"chords", {"C", "Hm"}}, {"parts", {{"bass", {{"pattern", "0 0"}}}}}}, "chords[1]"},
        {{{"kind", "music"}, {"chords", {"C"}}, {"parts", {{"bass", {{"pattern", "0 q"}}}}}}, "\"q\" is not a step"},
        {{{"kind", "music"}, {"chords", {"C"}}, {"drums", {{"cowbell", {{"pattern", "x"}}}}}}, "no drum \"cowbell\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        // The good entry beside the bad one shows that a rejected entry does not take its
        // neighbours with it, and exactly one problem is expected per bad entry.
        RecipeBook book = read({{"bad", c.entry}, {"good", good}});
        ASSERT_EQ(book.recipes.size(), 1u);
        EXPECT_EQ(book.recipes[0].name, "good");
        ASSERT_EQ(book.problems.size(), 1u);
        EXPECT_EQ(book.problems[0].entry, "bad");
        EXPECT_NE(book.problems[0].message.find("test.json: entry \"bad\""), std::string::npos) << book.problems[0].message;
        EXPECT_NE(book.problems[0].message.find(c.says), std::string::npos) << book.problems[0].message;
    }
}

TEST(SfxgenTest, AnUnreadableRecipeFileIsAnError) {
    const test::TempDir dir;
    const std::filesystem::path folder = dir.path();
    const std::string broken = (folder / "broken.json").string();
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // loadRecipes opens the file.
    std::ofstream(broken) << "{ \"sounds\": { \"a\": ";
    const std::string noSounds = (folder / "empty.json").string();
    std::ofstream(noSounds) << "{ \"mix\": {} }";
    // Covers JSON cut off midway, valid JSON without "sounds", and a path that does not exist.
    // Unlike a bad entry, each fails the whole load, and the error must name the path.
    for (const std::string& path : {broken, noSounds, (folder / "missing.json").string()}) {
        std::string error;
        EXPECT_FALSE(loadRecipes(path, error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

TEST(SfxgenTest, ChordTonesClimbThroughOctaves) {
    struct Case {
        std::string chord;
        int tone, octave, note;
    };
    // Tones count up through the chord and carry on in the next octave: C has three, so tone 3 is
    // the root again at 72, and tone -1 is the G below at 55. The roots G, A and Bb lie under the
    // C that starts the octave: Am7 in octave 3 has its root at 45, so tone 1, three semitones up,
    // is 48. G7 has four tones, so its octave comes at tone 4.
    const std::vector<Case> cases = {
        {"C", 0, 4, 60}, {"C", 2, 4, 67}, {"C", 3, 4, 72}, {"C", -1, 4, 55}, {"Am7", 1, 3, 48},
        {"F#m", 0, 4, 66}, {"Bb", 0, 2, 34}, {"G7", 3, 4, 65}, {"G7", 4, 4, 67}};
    for (const Case& c : cases) {
        std::optional<Chord> chord = parseChord(c.chord);
        ASSERT_TRUE(chord) << c.chord;
        EXPECT_EQ(toneNote(*chord, c.tone, c.octave), c.note) << c.chord << " tone " << c.tone;
    }
    // The whole name has to parse: "Cmaj9" is refused although it begins with a valid chord, and a
    // lower-case root is not accepted.
    for (const std::string bad : {"", "H", "Cmaj9", "c"}) EXPECT_FALSE(parseChord(bad)) << bad;
}

TEST(SfxgenTest, TheLimiterHoldsPeaksUnderTheCeilingAndLeavesTheRestAlone) {
    for (bool loop : {false, true}) {
        std::vector<float> x(4000);
        // The sine peaks at 0.3, far below the 0.9 ceiling, so only the two spikes planted next
        // call for any gain reduction.
        for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(0.3 * std::sin(0.05 * static_cast<double>(i)));
        x[2000] = 3.0f;
        x[3999] = -2.0f;  // at the join of a loop
        // limit works in place, so the input is kept for comparison.
        const std::vector<float> before = x;
        limit(x, 0.9, loop);
        for (float v : x) ASSERT_LE(std::fabs(v), 0.9f);
        // Exact equality: 1000 samples from the nearest spike the gain must be exactly 1, not
        // merely close to it.
        EXPECT_EQ(x[1000], before[1000]);
        EXPECT_EQ(x[20] == before[20], !loop);  // a loop eases the gain down before the join's peak at its start too
    }
}

TEST(SfxgenTest, TheGameReadsTheWavItWrites) {
    // Holds both 16-bit extremes and small values of either sign, so a mistake in sign or byte
    // order would show: 1 with its bytes swapped reads as 256.
    const std::vector<int16_t> samples = {0, 1, -1, 32767, -32768, 1234, -4321};
    const std::vector<uint8_t> bytes = encodeWav(samples, SAMPLE_RATE);
    std::string error;
    std::shared_ptr<AudioClip> clip = AudioClip::fromWavBytes(bytes, "test", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->frequency(), SAMPLE_RATE);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(std::vector<int16_t>(clip->data().begin(), clip->data().end()), samples);
}

}  // namespace
}  // namespace zv::sfxgen
