// What is only seen or heard draws from a random stream of its own: the same seed and input give the same
// track and runs whether the camera shakes or keeps still, the sound plays or is muted, whatever the look.

#include "support/ChildProcess.h"
#include "support/HeadlessGame.h"
#include "support/RawDb.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zv {
namespace {

std::string presentationFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The track dump of an autoplayed Hard run (boosts, shakes, bombs), with the extra flags, wearing trail.
std::string presentationDump(const test::TempDir& dir, const std::string& name, const std::vector<std::string>& extra,
                             int trail = 1) {
    std::filesystem::create_directories(dir.file(name));
    {
        test::RawDb db(dir.file(name) + "/prefs.sqlite3");
        db.exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)");
        // Trails 1 and 3 owned (the store's list: a tag byte, then each id as 4 bytes), trail worn.
        db.exec("INSERT INTO prefs VALUES('unlocked_trails', 'text', 'AQEAAAADAAAA'), ('selected_trail', 'int', " +
                std::to_string(trail) + ")");
    }
    std::vector<std::string> args = {ZORVANE_BINARY, "--headless", "--autoplay", "--mode", "hard", "--seed", "4",
                                     "--frames", "6000", "--data-dir", dir.file(name), "--dump-track",
                                     dir.file(name + ".jsonl")};
    args.insert(args.end(), extra.begin(), extra.end());
    pid_t pid = test::spawnQuiet(args, dir.file(name + ".stderr"));
    EXPECT_GT(pid, 0);
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
    return presentationFile(dir.file(name + ".jsonl"));
}

TEST(PresentationLeavesTheTrack, ReducedMotionMutedSoundHighContrastAndATrailPlayTheSameTrack) {
    test::TempDir dir;
    const std::string plain = presentationDump(dir, "plain", {});
    ASSERT_GT(plain.size(), 1000u) << "a run of some length";
    EXPECT_EQ(presentationDump(dir, "still", {"--reduced-motion"}), plain) << "no shake, flash or speed lines";
    EXPECT_EQ(presentationDump(dir, "muted", {"--sound-volume", "0", "--music-volume", "0"}), plain);
    EXPECT_EQ(presentationDump(dir, "contrast", {"--high-contrast"}), plain);
    EXPECT_EQ(presentationDump(dir, "fire", {}, 3), plain) << "a trail of particles";
}

}  // namespace
}  // namespace zv
