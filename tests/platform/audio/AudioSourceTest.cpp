// AudioSource and the voice pool on the game clock: silent mode through a real scene and Time steps,
// and OpenAL Soft's loopback mixer rendered on demand to hear that the same calls really sound.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/core/Time.h"
#include "support/LogCapture.h"

#include <AL/alc.h>
#include <AL/alext.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace zv {
namespace {

// Drives AudioSource through a real scene in fixed frames and checks what it reports and how many
// voices it holds. In AudioSourceTest the device is silent, and run() moves the clock, the scene
// and the audio update together, so times follow from frame counts. AudioLoopbackTest repeats that
// setup on a loopback mixer, where peak() renders output and measures it. Rendering and game time
// advance separately, which lets the tests tell what the mixer did from what the clock decided.
// The last tests look at the device's own start, fallback and shutdown.
constexpr float FRAME = 1.0f / 60.0f;

// A tone of seconds at rate, mono, amplitude 0.5 (half of full scale).
std::shared_ptr<const AudioClip> tone(const std::string& name, double seconds, int rate = 8000, float hz = 440.0f) {
    // Rounds the frame count, so that a product landing just under a whole number does not lose a
    // frame; 0.5 s at 8000 Hz gives 4000.
    std::vector<int16_t> s(static_cast<size_t>(std::lround(seconds * rate)));
    for (size_t i = 0; i < s.size(); i++)
        s[i] = static_cast<int16_t>(16384.0 * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    return AudioClip::fromSamples(name, rate, 1, std::move(s));
}

// Gives each test a silent device, a half-second clip and one source that has it set. Most
// expected times below are worked out from that half second.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setConsoleLevel(Log::Level::Off);
        Time::reset();
        AudioClipLibrary::clear();
        AudioDevice::init(AudioDevice::Mode::Silent);
        // The master volume belongs to the device and not to a source, so it is set here rather
        // than left to whatever ran before.
        AudioDevice::setMasterVolume(1.0f);
        beep = tone("beep", 0.5);  // half a second
        source = makeSource("Speaker");
        // Drops the lines logged during setup, so that counts in the tests start from zero.
        logged.clear();
    }
    void TearDown() override {
        // Runs before the fixture's members are destroyed, so the scene and its sources outlive
        // the device and are torn down after the shutdown.
        AudioDevice::shutdown();
        Log::setConsoleLevel(Log::Level::Warn);
    }
    AudioSource* makeSource(const std::string& name) {
        // The scene owns the object and its component. The returned pointer is only borrowed and
        // must not be used once the object is destroyed.
        auto* s = scene.createObject(name)->addComponent<AudioSource>();
        s->setClip(beep);
        return s;
    }
    // Runs the frames of seconds of game time, as the engine does: scene work, then the audio update.
    void run(double seconds) {
        // The small allowance keeps rounding in the summed frame times from adding a frame: 0.25 s
        // is meant to be 15 frames, not 16. A time that is not a whole number of frames runs on to
        // the next one.
        double until = Time::time() + seconds - 1e-6;
        while (Time::time() < until) {
            Time::beginFrame(FRAME);
            scene.frame();
            AudioDevice::update();
        }
    }

    test::LogCapture logged;
    Scene scene;
    std::shared_ptr<const AudioClip> beep;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthOverPitch) {
    struct Case {
        float pitch;
        double lasts;
    };
    // Half a second divided by the pitch: pitch 2 lasts 0.25 s, and 10 is held at 4, which gives
    // 0.125 s.
    const Case cases[] = {{1.0f, 0.5}, {2.0f, 0.25}, {0.5f, 1.0}, {10.0f, 0.125} /* clamped to 4 */};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        source->setPitch(c.pitch);
        source->play();
        EXPECT_TRUE(source->isPlaying());
        // 80% of the duration is 0.4 s into the clip at any pitch, for example 0.1 s of game time
        // at pitch 4. The later 30% goes past the end.
        run(c.lasts * 0.8);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_NEAR(source->time(), 0.4, 0.02) << "time() is seconds into the clip";
        run(c.lasts * 0.3);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(source->time(), 0.0f);
        // A sound that ends by itself has to give its voice back, or the pool would slowly fill
        // up.
        EXPECT_EQ(AudioDevice::voicesInUse(), 0);
    }
}

TEST_F(AudioSourceTest, LoopPlaysUntilStopped) {
    source->setLoop(true);
    source->play();
    // 1.6 s is three passes of 0.5 s with 0.1 s left over, so time() has to wrap and not keep
    // counting.
    run(1.6);  // three clip lengths and a bit
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.1, 0.02) << "within the clip";
    // Ending the loop lets the current pass finish.
    source->setLoop(false);
    // Moves from 0.1 to 0.4 s into the pass, still short of its end.
    run(0.3);
    EXPECT_TRUE(source->isPlaying());
    // Looping is turned on again so that stop() is shown to end a sound that would otherwise go
    // on.
    source->setLoop(true);
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    run(1.0);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayDelayedStartsAfterTheDelay) {
    source->playDelayed(0.3f);
    run(0.25);
    EXPECT_TRUE(source->isPlaying()) << "waiting counts as playing";
    EXPECT_EQ(source->time(), 0.0f);
    // 0.4 s since the call, less the 0.3 s delay, puts the clip at 0.1 s.
    run(0.15);
    EXPECT_NEAR(source->time(), 0.1, 0.02);
    run(0.35);  // 0.75 s: the delay and 0.45 s of the clip
    EXPECT_TRUE(source->isPlaying());
    // Reaches 0.85 s, past the 0.8 s that delay and clip take together.
    run(0.1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseFreezesAndUnPauseGoesOn) {
    source->play();
    run(0.2);
    source->pause();
    EXPECT_FALSE(source->isPlaying());
    run(2.0);
    EXPECT_NEAR(source->time(), 0.2, 0.02);
    EXPECT_EQ(AudioDevice::voicesInUse(), 1) << "a paused voice keeps its place";
    source->unPause();
    EXPECT_TRUE(source->isPlaying());
    // Only unpaused time counts, so the clip is now at 0.45 s despite the two seconds in between.
    run(0.25);
    EXPECT_TRUE(source->isPlaying());
    source->resume();  // resuming what is not paused changes nothing
    run(0.1);
    EXPECT_FALSE(source->isPlaying());

    // A pause during the delay keeps the rest of the delay.
    source->playDelayed(0.2f);
    run(0.1);
    source->pause();
    run(1.0);
    source->unPause();
    // Brings the time waited to 0.15 s of 0.2 s. Had the paused second counted, the clip would be
    // playing by now; the next 0.1 s starts it.
    run(0.05);
    EXPECT_EQ(source->time(), 0.0f);
    run(0.1);
    EXPECT_GT(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsOverlapOnTheirOwnVoices) {
    auto chirp = tone("chirp", 0.2);
    source->play();
    run(0.1);
    source->playOneShot(chirp, 0.5f);
    source->playOneShot(chirp);
    source->playOneShot(beep);
    // The clip, two chirps and a beep each hold a voice; a second one-shot of the same clip does
    // not replace the first.
    EXPECT_EQ(AudioDevice::voicesInUse(), 4);
    EXPECT_NEAR(source->time(), 0.1, 0.02) << "one-shots leave the clip where it is";
    // At 0.35 s the chirps, started at 0.1 s and 0.2 s long, are over. At 0.55 s the clip is over
    // too, while the beep started at 0.1 s lasts until 0.6 s.
    run(0.25);
    EXPECT_EQ(AudioDevice::voicesInUse(), 2) << "the chirps ended";
    run(0.2);
    EXPECT_EQ(AudioDevice::voicesInUse(), 1) << "the clip ended";
    EXPECT_TRUE(source->isPlaying()) << "the one-shot beep still plays";
    source->stop();
    EXPECT_EQ(AudioDevice::voicesInUse(), 0) << "stop ends the one-shots too";
}

TEST_F(AudioSourceTest, NoClipIsHarmless) {
    auto* empty = scene.createObject("Empty")->addComponent<AudioSource>();
    empty->play();
    empty->playDelayed(0.5f);
    // The type is spelled out to pick the overload that takes a clip; the next call picks the one
    // that looks a clip up by name.
    empty->playOneShot(std::shared_ptr<const AudioClip>());
    empty->playOneShot("nothing-by-this-name");
    empty->pause();
    empty->unPause();
    empty->setPitch(2.0f);
    empty->setLoop(true);
    run(0.1);
    EXPECT_FALSE(empty->isPlaying());
    EXPECT_EQ(empty->time(), 0.0f);
    empty->stop();
    EXPECT_EQ(AudioDevice::voicesInUse(), 0);
    // Playing without a clip logs nothing; the single line comes from the name that could not be
    // found.
    EXPECT_EQ(logged.size(), 1u) << "the missing file, once";
}

TEST_F(AudioSourceTest, DisablingOrRemovingStopsEverything) {
    source->playOnAwake = true;
    source->play();
    source->playOneShot(beep);
    source->gameObject().setActive(false);
    EXPECT_FALSE(source->isPlaying());
    // Disabling ends the one-shot as well as the clip, so no voice is left without an active
    // source.
    EXPECT_EQ(AudioDevice::voicesInUse(), 0);
    source->play();
    EXPECT_FALSE(source->isPlaying()) << "a disabled source does not play";
    source->play();
    EXPECT_EQ(logged.size(), 1u) << "and says so once";

    source->gameObject().setActive(true);
    EXPECT_TRUE(source->isPlaying()) << "playOnAwake plays again on enable";
    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->setEnabled(true);
    source->playOneShot(beep);
    // One voice is the clip restarted by playOnAwake when the source was enabled, the other is the
    // one-shot.
    EXPECT_EQ(AudioDevice::voicesInUse(), 2);
    scene.destroy(&source->gameObject());
    // Checked before another frame runs, so the voices have to be released by destroy itself. The
    // source pointer must not be used from here on.
    EXPECT_EQ(AudioDevice::voicesInUse(), 0);
    run(0.1);
}

TEST_F(AudioSourceTest, FullPoolTakesOverTheOldestSoundThatDoesNotLoop) {
    AudioSource* music = makeSource("Music");
    music->setLoop(true);
    music->play();
    run(0.1);
    source->play();  // the oldest one that does not loop
    run(0.1);
    // The music and the clip hold two voices, so this fills the pool exactly without taking any
    // over.
    for (int i = 0; i < AudioDevice::VOICES - 2; i++) source->playOneShot(beep);
    EXPECT_EQ(AudioDevice::voicesInUse(), AudioDevice::VOICES);
    EXPECT_NEAR(source->time(), 0.1, 0.02) << "the clip kept its voice until now";
    // One sound too many. The music is older than the clip but loops, so the clip, older than all
    // the one-shots, gives way.
    source->playOneShot(beep);
    EXPECT_EQ(AudioDevice::voicesInUse(), AudioDevice::VOICES);
    // time() reports only the clip's own voice, so it falls to zero even though the source's
    // one-shots are still sounding.
    EXPECT_EQ(source->time(), 0.0f) << "the clip's voice was taken";
    EXPECT_TRUE(music->isPlaying()) << "a loop is never taken";
    EXPECT_TRUE(logged.empty());

    // When every voice loops, new sounds are dropped, with one line.
    source->stop();
    std::vector<AudioSource*> loops;
    // The music still holds a voice, so only VOICES - 1 of these get one and the last is refused.
    for (int i = 0; i < AudioDevice::VOICES; i++) {
        loops.push_back(makeSource("Loop" + std::to_string(i)));
        loops.back()->setLoop(true);
        loops.back()->play();
    }
    EXPECT_FALSE(loops.back()->isPlaying());
    source->playOneShot(beep);
    source->play();
    EXPECT_FALSE(source->isPlaying());
    // Three sounds were dropped, the last loop, the one-shot and the clip, yet only one line is
    // logged.
    EXPECT_EQ(logged.size(), 1u);
    run(1.0);
}

TEST_F(AudioSourceTest, PauseAllFreezesEveryVoiceAndKeepsSinglePauses) {
    AudioSource* other = makeSource("Other");
    source->play();
    other->play();
    run(0.1);
    other->pause();
    AudioDevice::pauseAll();
    source->playOneShot(beep);  // started under the pause: it waits too
    run(2.0);
    // pauseAll leaves isPlaying() true, unlike pause() on the source, so code waiting for a sound
    // to end does not take the global pause for its end.
    EXPECT_TRUE(source->isPlaying()) << "a listener pause is not a stop";
    EXPECT_NEAR(source->time(), 0.1, 0.02);
    AudioDevice::resumeAll();
    EXPECT_FALSE(other->isPlaying()) << "paused by itself, so still paused";
    // The clip has 0.4 s left and the one-shot its full 0.5 s, since neither moved while
    // everything was paused.
    run(0.55);
    EXPECT_FALSE(source->isPlaying()) << "the clip and the one-shot both ended";
    other->unPause();
    EXPECT_NEAR(other->time(), 0.1, 0.02);
}

TEST_F(AudioSourceTest, VolumeAndMasterVolumeClamp) {
    // The same limits apply to both volumes: values are held to 0..1, and NaN, which an ordinary
    // comparison would not catch, becomes full volume.
    const std::pair<float, float> cases[] = {{-1.0f, 0.0f}, {0.25f, 0.25f}, {3.0f, 1.0f}, {NAN, 1.0f}};
    for (auto [given, kept] : cases) {
        source->setVolume(given);
        EXPECT_FLOAT_EQ(source->volume(), kept);
        AudioDevice::setMasterVolume(given);
        EXPECT_FLOAT_EQ(AudioDevice::masterVolume(), kept);
    }
    // Duration is length over pitch, so a pitch of zero would never let a clip end; the lowest
    // allowed pitch is used instead.
    source->setPitch(0.0f);
    EXPECT_FLOAT_EQ(source->pitch(), AudioDevice::MIN_PITCH);
}

// ---------------------------------------------------------------- with a mixer

class AudioLoopbackTest : public AudioSourceTest {
protected:
    void SetUp() override {
        AudioSourceTest::SetUp();
        // The base setup has already started the silent device, and this switches to the mixer.
        // Skipping here also skips the test body, while TearDown still runs.
        if (!AudioDevice::init(AudioDevice::Mode::Loopback)) GTEST_SKIP() << "no OpenAL Soft loopback device";
        loud = tone("loud", 1.0, 44100);
        source->setClip(loud);
        logged.clear();
    }
    // The peak of the next tenth of a second the mixer renders, as a share of full scale. The first half
    // is left out: the mixer ramps gain changes over a few milliseconds.
    float peak() {
        // A tenth of a second of interleaved stereo, hence two values per frame.
        std::vector<int16_t> out(2 * AudioDevice::LOOPBACK_FREQUENCY / 10);
        // Rendering moves the mixer forward but not Time, so a peak() between two run() calls uses
        // up no game time.
        AudioDevice::render(out);
        int p = 0;
        // Widened to int before abs, because the magnitude of -32768 does not fit in 16 bits.
        for (size_t i = out.size() / 2; i < out.size(); i++) p = std::max(p, std::abs(static_cast<int>(out[i])));
        return static_cast<float>(p) / 32768.0f;
    }
    std::shared_ptr<const AudioClip> loud;
};

TEST_F(AudioLoopbackTest, PlayingSoundsAndSilenceIsSilent) {
    EXPECT_TRUE(AudioDevice::isDeviceOpen());
    EXPECT_LT(peak(), 0.001f) << "nothing plays yet";
    source->play();
    float p = peak();
    EXPECT_GT(p, 0.2f);
    EXPECT_LT(p, 0.9f) << "half-scale tone stays clear of full scale";

    source->setVolume(0.25f);
    // Compared with the measured p and not a fixed level, so the check does not depend on how the
    // mixer spreads a mono sound over two channels.
    EXPECT_NEAR(peak() / p, 0.25f, 0.05f);
    source->setVolume(1.0f);
    AudioDevice::setMasterVolume(0.0f);
    EXPECT_LT(peak(), 0.001f);
    AudioDevice::setMasterVolume(1.0f);

    source->pause();
    EXPECT_LT(peak(), 0.001f);
    source->unPause();
    EXPECT_GT(peak(), 0.2f);
    source->stop();
    EXPECT_LT(peak(), 0.001f);
}

TEST_F(AudioLoopbackTest, DelaysAndEndsFollowTheGameClock) {
    source->playDelayed(0.2f);
    EXPECT_LT(peak(), 0.001f);
    run(0.1);
    EXPECT_LT(peak(), 0.001f) << "still waiting";
    // 0.25 s of game time have now passed, which is beyond the 0.2 s delay.
    run(0.15);
    EXPECT_GT(peak(), 0.2f) << "started by the update after the delay";
    run(1.0);
    EXPECT_FALSE(source->isPlaying());
    // The mixer has rendered only a tenth of a second of this one-second clip, so the silence must
    // come from the game clock ending the sound.
    EXPECT_LT(peak(), 0.001f) << "the game clock ended it";

    // Two one-shots of the same clip at once are both heard: twice as loud.
    source->playOneShot(loud, 0.3f);
    float one = peak();
    source->stop();
    source->playOneShot(loud, 0.3f);
    source->playOneShot(loud, 0.3f);
    EXPECT_NEAR(peak() / one, 2.0f, 0.1f);
}

TEST_F(AudioLoopbackTest, SilentAndMixedRunsAnswerTheSame) {
    // The same calls, once with the mixer and once silent, give the same trace.
    auto trace = [&] {
        std::vector<float> t;
        source->setClip(beep);
        source->play();
        source->playOneShot(beep);
        // Long enough to cover the end: 15 unpaused frames at pitch 1 play 0.25 s, and ten at 1.5
        // play the other 0.25 s, so the clip ends around frame 35.
        for (int i = 0; i < 50; i++) {
            if (i == 10) source->pause();
            if (i == 20) source->unPause();
            if (i == 25) source->setPitch(1.5f);
            run(FRAME);
            t.push_back(source->isPlaying() ? source->time() : -1.0f);
        }
        // Restores the pitch so that the second trace starts out like the first.
        source->setPitch(1.0f);
        return t;
    };
    std::vector<float> mixed = trace();
    AudioDevice::init(AudioDevice::Mode::Silent);
    // The times are compared exactly, so both runs must add up the same frame steps from zero to
    // round alike.
    Time::reset();
    EXPECT_EQ(trace(), mixed);
}

TEST_F(AudioLoopbackTest, LoudSoundsTogetherAreLimitedNotClipped) {
    // Without the limiter the counts below would say nothing, so the test stops here if it is off.
    ASSERT_TRUE(AudioDevice::isOutputLimited());
    // Four full-scale tones at once sum to nearly three times full scale: clipped, a third of the samples
    // would sit flat at the ceiling; limited, the gain comes down and only the odd peak touches it.
    for (int i = 0; i < 4; i++) source->playOneShot(loud);
    // Half a second of stereo.
    std::vector<int16_t> out(2 * AudioDevice::LOOPBACK_FREQUENCY / 2);
    AudioDevice::render(out);
    size_t atCeiling = 0;
    int p = 0;
    for (int16_t v : out) {
        atCeiling += std::abs(static_cast<int>(v)) >= 32767;
        p = std::max(p, std::abs(static_cast<int>(v)));
    }
    // Allows fewer than one sample in a hundred at the ceiling, which leaves room for brief peaks
    // before the gain settles.
    EXPECT_LT(atCeiling, out.size() / 100);
    EXPECT_GT(p, 16384) << "eased under full scale, not silenced";
}

TEST_F(AudioLoopbackTest, BypassFlagsReachTheDevice) {
    const AudioDevice::Bypass all{true, true, true};
    source->setBypass(all);
    source->play();
    EXPECT_EQ(source->appliedBypass(), all);
    source->setBypass({});
    EXPECT_EQ(source->appliedBypass(), AudioDevice::Bypass{}) << "changed while playing";
    source->stop();
    // Set while nothing plays, so the flags have to be kept and applied at the next play(), over
    // whatever the voice carried before.
    source->setBypass({true, false, false});
    source->play();
    EXPECT_EQ(source->appliedBypass(), (AudioDevice::Bypass{true, false, false})) << "a reused voice takes the new flags";
}

TEST(AudioDeviceTest, EveryDeviceIsAskedToLimitItsOutput) {
    // Checked without a device: what a machine with a sound card would be asked for.
    for (auto mode : {AudioDevice::Mode::Device, AudioDevice::Mode::Loopback}) {
        const std::vector<int> attrs = AudioDevice::contextAttributes(mode);
        ASSERT_FALSE(attrs.empty());
        // OpenAL reads the attribute list up to a zero, so one that lacks it would be read past
        // its end.
        EXPECT_EQ(attrs.back(), 0);
        bool asked = false;
        // Steps in pairs of key and value, so a value that happens to equal the limiter's key is
        // not mistaken for it.
        for (size_t i = 0; i + 1 < attrs.size(); i += 2) asked = asked || (attrs[i] == ALC_OUTPUT_LIMITER_SOFT && attrs[i + 1] == ALC_TRUE);
        EXPECT_TRUE(asked);
    }
}

TEST(AudioDeviceTest, DeviceModeOpensOrFallsBackToSilenceWithOneLine) {
    Log::setConsoleLevel(Log::Level::Off);
    test::LogCapture logged;
    Time::reset();
    bool open = AudioDevice::init(AudioDevice::Mode::Device);
    // Whether a sound device exists depends on the machine, so both outcomes are accepted as long
    // as the result, the mode and the log line agree.
    EXPECT_EQ(open, AudioDevice::isDeviceOpen());
    EXPECT_EQ(AudioDevice::mode(), open ? AudioDevice::Mode::Device : AudioDevice::Mode::Silent);
    ASSERT_EQ(logged.size(), 1u);
    // rfind with position 0 matches only at the start, which makes this a prefix test; the rest of
    // the line varies by machine.
    EXPECT_EQ(logged[0].text.rfind(open ? "audio: playing on" : "audio: silent (", 0), 0u) << logged[0].text;

    AudioDevice::shutdown();
    // A second shutdown must do no harm, since a caller may not know whether the device is still
    // running.
    AudioDevice::shutdown();
    EXPECT_FALSE(AudioDevice::isDeviceOpen());
    logged.clear();
    AudioDevice::init(AudioDevice::Mode::Silent);
    EXPECT_EQ(logged.texts(), std::vector<std::string>{"audio: silent (headless)"});
    // The console level is global and these tests have no fixture to restore it.
    Log::setConsoleLevel(Log::Level::Warn);
}

}  // namespace
}  // namespace zv
