// Clips: WAV files written by the test in every encoding the game accepts, malformed ones, the library's
// loading by name and caching, and a template's AudioSource playing a clip from disk.

#include "platform/core/Assets.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/core/Time.h"
#include "support/HeadlessGame.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace zv {
namespace {

// Builds WAV files byte by byte and checks what the audio code makes of them. wav() assembles a
// file image from float samples with the small byte writers, and the fixture's sound() stores it
// under a temporary asset root, where AudioClipLibrary::get finds it by name. Malformed images
// mostly go straight to AudioClip::fromWavBytes, so that the reason for a refusal can be read.
// Asset root, clip library, audio device and clock are reached through static calls and outlive a
// test, so SetUp puts them in a known state before each one.
void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// Writes the low half first, so the value comes out little-endian as WAV requires: 0x01020304
// becomes 04 03 02 01.
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// Chunk names are exactly four bytes with no terminator, so t must have at least four characters;
// "fmt " needs its trailing space.
void tag(std::vector<uint8_t>& b, const char* t) {
    for (int i = 0; i < 4; i++) b.push_back(static_cast<uint8_t>(t[i]));
}

// The defaults describe 16-bit mono PCM at 8000 Hz, and the tests also fill this as an aggregate,
// so the order of the fields matters.
struct WavFormat {
    uint16_t format = 1;  // 1 PCM, 3 float
    int channels = 1;
    int rate = 8000;
    int bits = 16;
    bool extensible = false;
};

// A WAV file of interleaved samples in -1..1 in the format s describes (integer PCM of s.bits, or 32-bit float).
std::vector<uint8_t> wav(const WavFormat& s, const std::vector<float>& samples) {
    // The samples are encoded first because the data chunk's size has to be written ahead of them.
    std::vector<uint8_t> data;
    for (float x : samples) {
        if (s.format == 3) {
            put32(data, std::bit_cast<uint32_t>(x));
            continue;
        }
        // Scales by the largest positive value of the width, so 1.0 gives 127 at 8 bits and 32767
        // at 16, and -1.0 gives -127 and -32767.
        long v = std::lround(static_cast<double>(x) * static_cast<double>((1l << (s.bits - 1)) - 1));
        // WAV stores 8-bit samples unsigned around 128, so -127..127 becomes 1..255, while wider
        // samples are signed.
        if (s.bits == 8) data.push_back(static_cast<uint8_t>(v + 128));
        // Emits the low byte first, two to four bytes per sample. The test for more than 8 bits
        // keeps an 8-bit sample from being written twice.
        for (int i = 0; s.bits > 8 && i < s.bits / 8; i++) data.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t> b;
    tag(b, "RIFF");
    put32(b, 0);  // patched below
    tag(b, "WAVE");
    tag(b, "LIST");  // a chunk the reader must skip (odd size, padded)
    // The size says 3 but four bytes follow, because chunks start on even offsets and the pad byte
    // is not counted. A reader that forgets the pad looks for "fmt " one byte too early.
    put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
    tag(b, "fmt ");
    // The extensible form adds 24 bytes to the plain 16: a 2-byte extension size, 2 bytes of valid
    // bits, a 4-byte speaker mask and a 16-byte GUID.
    put32(b, s.extensible ? 40 : 16);
    // 0xFFFE marks the extensible form; the real encoding then stands in the first two bytes of
    // the sub-format GUID.
    put16(b, s.extensible ? 0xFFFE : s.format);
    put16(b, static_cast<uint32_t>(s.channels));
    put32(b, static_cast<uint32_t>(s.rate));
    put32(b, static_cast<uint32_t>(s.rate * s.channels * s.bits / 8));
    // The block size is the bytes of one frame over all channels, such as 2 * 24 / 8 = 6 for
    // 24-bit stereo.
    put16(b, static_cast<uint32_t>(s.channels * s.bits / 8));
    put16(b, static_cast<uint32_t>(s.bits));
    if (s.extensible) {
        put16(b, 22);
        put16(b, static_cast<uint32_t>(s.bits));
        put32(b, 0);
        put16(b, s.format);
        b.insert(b.end(), 14, 0);  // the rest of the sub-format GUID
    }
    tag(b, "data");
    put32(b, static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    // The RIFF size leaves out the tag and the size field itself, hence the 8, and can only be
    // filled in once everything else has been appended.
    uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    std::memcpy(b.data() + 4, &riff, 4);
    return b;
}

std::vector<float> sine(int frames, int channels, int rate, float amplitude = 0.5f, float hz = 440.0f) {
    // Samples are interleaved, with the same value on every channel of a frame, so the result
    // holds frames * channels entries.
    std::vector<float> s;
    for (int i = 0; i < frames; i++)
        for (int c = 0; c < channels; c++)
            s.push_back(amplitude * std::sin(2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(i) / rate));
    return s;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The stream closes when the function returns, so the whole file is on disk before a test asks
    // for it.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Gives each test its own asset root with a sounds folder and an empty clip library, and captures
// the log lines the code writes.
class AudioClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setConsoleLevel(Log::Level::Off);
        // Has to be read before setRoot replaces it, or TearDown would have nothing to go back to.
        previousRoot = Assets::root();
        Assets::setRoot(dir.path());
        std::filesystem::create_directories(dir.file("sounds"));
        // Clips are kept by name, so one left by an earlier test would be returned in place of the
        // file written here.
        AudioClipLibrary::clear();
        AudioDevice::init(AudioDevice::Mode::Silent);
        Time::reset();
        // Comes last because starting the device logs a line of its own, which would upset the
        // tests that count lines.
        logged.clear();
    }
    void TearDown() override {
        AudioClipLibrary::clear();
        Assets::setRoot(previousRoot);
        Log::setConsoleLevel(Log::Level::Warn);
    }
    // Puts the file where a lookup of the bare name reads it: "tone" becomes sounds/tone.wav under
    // the root. The folder must exist already, which SetUp sees to.
    void sound(const std::string& name, const std::vector<uint8_t>& bytes) {
        writeFile(dir.file("sounds/" + name + ".wav"), bytes);
    }

    test::TempDir dir;
    std::string previousRoot;
    test::LogCapture logged;
};

TEST_F(AudioClipTest, ReadsEveryEncodingTheGameAccepts) {
    struct Case {
        const char* name;
        WavFormat desc;
    };
    // Each name doubles as the file name, so no case can be answered by a clip kept from another.
    const Case cases[] = {
        {"pcm8_mono", {1, 1, 11025, 8, false}},      {"pcm16_mono", {1, 1, 22050, 16, false}},
        {"pcm16_stereo", {1, 2, 44100, 16, false}},  {"pcm24_stereo", {1, 2, 48000, 24, false}},
        {"pcm32_mono", {1, 1, 8000, 32, false}},     {"float32_mono", {3, 1, 44100, 32, false}},
        {"float32_stereo_ext", {3, 2, 44100, 32, true}}, {"pcm16_ext", {1, 1, 16000, 16, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int frames = c.desc.rate / 4;  // a quarter of a second
        std::vector<float> samples = sine(frames, c.desc.channels, c.desc.rate);
        samples[0] = 1.0f;  // full scale must map to full scale
        sound(c.name, wav(c.desc, samples));
        auto clip = AudioClipLibrary::get(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_EQ(clip->channels(), c.desc.channels);
        EXPECT_EQ(clip->frequency(), c.desc.rate);
        EXPECT_EQ(clip->samples(), frames);
        EXPECT_NEAR(clip->length(), static_cast<double>(frames) / c.desc.rate, 1e-12);
        auto data = clip->data();
        // 8 bits set the limit: full scale is 127, and 127 * 256 = 32512 just passes 32511.
        EXPECT_GE(data[0], 32767 - 256) << "full scale";
        // Every sample within 8-bit rounding of the sine that was written.
        int worst = 0;
        for (size_t i = 1; i < data.size(); i++)
            worst = std::max(worst, std::abs(data[i] - static_cast<int>(std::lround(samples[i] * 32767.0f))));
        // At 8 bits, rounding costs up to half a step of 256, and 127 * 256 falling short of 32767
        // costs about as much again at amplitude 0.5, so errors reach about 256.
        EXPECT_LE(worst, 260);
    }
    EXPECT_TRUE(logged.empty());
}

TEST_F(AudioClipTest, MalformedWavsAreRefusedWithTheReason) {
    WavFormat mono;
    auto good = wav(mono, sine(100, 1, 8000));
    // Overwrites bytes in a copy of the good file without changing its length, so each case
    // differs from a valid file in one field only.
    auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
        auto b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<long>(at));
        return b;
    };
    // Offsets in wav(): "LIST" chunk at 12 (12 bytes), "fmt " at 24, its fields from 32, "data" at 48.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // Each reason must appear in the error text. Six channels also contradict the block size of 2,
    // yet the channel count has to be named. A block size of 3 is wrong because 16-bit mono needs
    // 2, and the 40-byte cut leaves 8 of the 16 format bytes.
    const Case cases[] = {
        {"empty", {}, "RIFF"},
        {"text", std::vector<uint8_t>(64, 'x'), "RIFF"},
        {"no fmt", patched(24, {'j', 'u', 'n', 'k'}), "format"},
        {"no data", patched(48, {'j', 'u', 'n', 'k'}), "data"},
        {"adpcm", patched(32, {2, 0}), "encoding"},
        {"12 bits", patched(46, {12, 0}), "encoding"},
        {"six channels", patched(34, {6, 0}), "channels"},
        {"no rate", patched(36, {0, 0, 0, 0}), "rate"},
        {"bad block size", patched(44, {3, 0}), "block"},
        {"no samples", wav(mono, {}), "no samples"},
        {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 40), "format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(AudioClip::fromWavBytes(c.bytes, "x", error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // A data chunk cut short (a writer that stopped) keeps the samples that are there.
    std::string error;
    // The good file has 56 bytes of headers and 200 of samples. Without the last 50 bytes, 150
    // remain, which is 75 samples of two bytes, although the chunk still claims 200.
    auto cut = AudioClip::fromWavBytes(std::span(good).first(good.size() - 50), "cut", error);
    ASSERT_NE(cut, nullptr) << error;
    EXPECT_EQ(cut->samples(), 75);
}

TEST_F(AudioClipTest, MissingOrMalformedFilesLogOnceAndGiveNoClip) {
    sound("broken", {'R', 'I', 'F', 'F', 1, 2, 3});
    // Repeated lookups show that a failure is remembered: six calls leave two log lines, one for
    // each name.
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(AudioClipLibrary::get("missing"), nullptr);
        EXPECT_EQ(AudioClipLibrary::get("broken"), nullptr);
    }
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged.count(dir.file("sounds/missing.wav")), 1);
    EXPECT_EQ(logged.count(dir.file("sounds/broken.wav")), 1);
    // Failed names are not counted as clips.
    EXPECT_EQ(AudioClipLibrary::size(), 0u);
}

TEST_F(AudioClipTest, LibraryKeepsClipsAndTakesGeneratedOnes) {
    sound("tone", wav({}, sine(800, 1, 8000)));
    auto first = AudioClipLibrary::get("tone");
    ASSERT_NE(first, nullptr);
    // With the file gone, the second lookup can only succeed from memory, and comparing the
    // pointers shows it is the same clip.
    std::filesystem::remove(dir.file("sounds/tone.wav"));
    EXPECT_EQ(AudioClipLibrary::get("tone"), first) << "read once, then kept";

    // 200 interleaved samples in two channels are 100 frames, which at 100 Hz last one second.
    AudioClipLibrary::add(AudioClip::fromSamples("made", 100, 2, std::vector<int16_t>(200, 0)));
    auto made = AudioClipLibrary::get("made");
    ASSERT_NE(made, nullptr);
    EXPECT_DOUBLE_EQ(made->length(), 1.0);
    EXPECT_EQ(AudioClipLibrary::size(), 2u);
    EXPECT_TRUE(logged.empty());

    // Samples that cannot make a clip are refused with a line.
    EXPECT_EQ(AudioClip::fromSamples("odd", 100, 2, std::vector<int16_t>(3, 0)), nullptr);
    // Eight samples divide evenly among four channels, so it is the channel count that is refused;
    // the three samples above fail because they do not fill whole stereo frames.
    EXPECT_EQ(AudioClip::fromSamples("quad", 100, 4, std::vector<int16_t>(8, 0)), nullptr);
    EXPECT_EQ(AudioClip::fromSamples("empty", 100, 1, {}), nullptr);
    EXPECT_EQ(logged.size(), 3u);
}

TEST_F(AudioClipTest, TemplateSourcePlaysAClipFromDisk) {
    sound("chime", wav({1, 1, 8000, 16, false}, sine(4000, 1, 8000)));  // half a second
    Templates::add(Json::parse(R"({"name": "Chime", "components": [
        {"type": "AudioSource", "clip": "chime", "volume": 1.5, "pitch": 2}]})"), "test");
    Templates::add(Json::parse(R"({"name": "Mute", "components": [
        {"type": "AudioSource", "clip": "absent", "playOnAwake": true}]})"), "test");
    Scene scene;
    GameObject* o = scene.instantiate("Chime", {});
    ASSERT_NE(o, nullptr);
    auto* src = o->getComponent<AudioSource>();
    ASSERT_NE(src, nullptr);
    ASSERT_NE(src->clip(), nullptr);
    EXPECT_EQ(src->clip()->name(), "chime");
    EXPECT_FLOAT_EQ(src->volume(), 1.0f) << "clamped";
    EXPECT_TRUE(src->isPlaying()) << "playOnAwake is on unless the template says otherwise";

    GameObject* mute = scene.instantiate("Mute", {});
    ASSERT_NE(mute, nullptr);
    // A missing clip does not stop the object from being created; the source just stays silent,
    // and the log names the file.
    EXPECT_FALSE(mute->getComponent<AudioSource>()->isPlaying());
    EXPECT_EQ(logged.count("absent.wav"), 1);

    // At pitch 2 the half-second clip lasts a quarter of a second.
    for (int i = 0; i < 12; i++) {
        // Twelve frames are 0.2 s, or 0.4 s into the clip at pitch 2. The six after them bring the
        // total to 0.3 s, past the end at 0.25 s.
        Time::beginFrame(1.0f / 60.0f);
        scene.frame();
        AudioDevice::update();
    }
    EXPECT_TRUE(src->isPlaying());
    for (int i = 0; i < 6; i++) {
        Time::beginFrame(1.0f / 60.0f);
        scene.frame();
        AudioDevice::update();
    }
    EXPECT_FALSE(src->isPlaying());
}

}  // namespace
}  // namespace zv
