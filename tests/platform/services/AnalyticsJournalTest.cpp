// The analytics journal as a reader of its file sees it: one JSON line per event, there as soon as the
// event is sent, rotated at its size limit, silent while switched off, and a write that fails costs the
// event, one log line, and nothing else.

#include "support/HeadlessGame.h"
#include "support/LogCapture.h"

#include "platform/core/DateTime.h"
#include "platform/core/Json.h"
#include "platform/services/AnalyticsJournal.h"
#include "platform/store/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zv {
namespace {

namespace fs = std::filesystem;

// Every line of the file, read by a reader of its own.
std::vector<std::string> linesOf(const std::string& path) {
    // Opens the file anew on each call, so it sees only what has reached the file and nothing
    // still buffered in the journal. A missing file gives an empty list.
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Exceptions are switched off: a broken line comes back as a discarded value, which fails the
// checks instead of ending the test.
Json parsed(const std::string& line) { return Json::parse(line, nullptr, false); }

class AnalyticsJournalTest : public ::testing::Test {
protected:
    // Freezes the clock, so the time in each line is known and the lines of similar events have
    // equal length.
    void SetUp() override { DateTime::setNowOverride(DateTime::fromCivil(2026, 12, 24, 14, 5, 3)); }
    void TearDown() override {
        DateTime::setNowOverride(std::nullopt);
        // Clock and settings are shared by the whole process. Deleting the key, rather than
        // setting it to true, brings back the state in which the default applies.
        Settings::store().deleteKey(AnalyticsJournal::ENABLED_KEY);
    }
    std::string file() const { return dir.file(AnalyticsJournal::FILE_NAME); }

    test::TempDir dir;
};

TEST_F(AnalyticsJournalTest, EachEventIsOneJsonLineThatAReaderSeesAtOnce) {
    AnalyticsJournal journal(dir.path());
    journal.sendEvent("share_score");
    std::vector<std::string> lines = linesOf(file());
    ASSERT_EQ(lines.size(), 1u) << "flushed with the event, not at the journal's end";
    const std::string time = DateTime::toIsoUtc(DateTime::nowUtc());
    // Compared as text, which pins the order of the keys, the compact form and the empty params
    // object for an event sent without any.
    EXPECT_EQ(lines[0], R"({"time":")" + time + R"(","name":"share_score","params":{}})");

    const Json params = {{"sink", "BuyBoost"}, {"amount", 150}, {"first", true}};
    journal.sendEvent("diamond_sink", params);
    lines = linesOf(file());
    ASSERT_EQ(lines.size(), 2u);
    Json second = parsed(lines[1]);
    ASSERT_TRUE(second.is_object()) << lines[1];
    EXPECT_EQ(second["time"], time);
    EXPECT_EQ(second["name"], "diamond_sink");
    EXPECT_EQ(second["params"], params);
}

TEST_F(AnalyticsJournalTest, ParametersThatAreNotTextsIntegersOrBoolsAreLeftOutAndSaidSo) {
    AnalyticsJournal journal(dir.path());
    test::LogCapture log;
    journal.sendEvent("a", Json{{"kept", "x"}, {"seconds", 1.5}, {"list", Json::array({1})}});
    // Parameters that are not an object at all cost only themselves: the event is still written,
    // with empty params.
    journal.sendEvent("b", Json::array({1, 2}));
    std::vector<std::string> lines = linesOf(file());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(parsed(lines[0])["params"], (Json{{"kept", "x"}}));
    EXPECT_EQ(parsed(lines[1])["params"], Json::object());
    EXPECT_TRUE(log.has(Log::Level::Warn, {"event a", "seconds"}));
    EXPECT_TRUE(log.has(Log::Level::Warn, {"event a", "list"}));
    EXPECT_TRUE(log.has(Log::Level::Warn, {"event b", "not an object"}));
}

TEST_F(AnalyticsJournalTest, AFullFileBecomesTheOldOneAndANewOneStarts) {
    // Measures the length of one line instead of assuming it. The newline that getline strips is
    // added back, and the probe journal is gone before its file is removed.
    const std::string line = [&] {
        AnalyticsJournal probe(dir.path());
        probe.sendEvent("e", {{"n", 0}});
        return linesOf(file()).at(0) + "\n";
    }();
    // Leaves nothing of the probe's line behind, which would count towards the first file's size.
    fs::remove(file());
    // Room for two lines a file: events 0-1, then 2-3 and 4 rotate the file twice.
    const std::size_t limit = 2 * line.size() + line.size() / 2;
    AnalyticsJournal journal(dir.path(), limit);
    // With room for 2.5 lines, event 2 would be the third line, so 0 and 1 become the old file.
    // Event 4 does the same to 2 and 3, which replace 0 and 1. One-digit numbers keep the lines
    // equally long.
    for (int n = 0; n < 5; n++) journal.sendEvent("e", {{"n", n}});

    auto numbers = [](const std::string& path) {
        std::vector<int> out;
        for (const std::string& l : linesOf(path)) out.push_back(parsed(l)["params"]["n"].get<int>());
        return out;
    };
    const std::string old = dir.file(AnalyticsJournal::OLD_FILE_NAME);
    EXPECT_EQ(numbers(old), (std::vector<int>{2, 3})) << "the second rotation replaced the first old file";
    EXPECT_EQ(numbers(file()), (std::vector<int>{4}));
    // The limit is checked before a line is written, not after, so even a file that was rotated
    // away stays within it.
    EXPECT_LE(fs::file_size(old), limit);
}

TEST_F(AnalyticsJournalTest, SwitchedOffNothingIsWritten) {
    AnalyticsJournal journal(dir.path());
    EXPECT_TRUE(AnalyticsJournal::enabled()) << "on when the setting is missing";
    // Switched off after the journal was made, so the setting must be looked up when an event is
    // sent.
    AnalyticsJournal::setEnabled(false);
    journal.sendEvent("open_rate_us");
    journal.sendEvent("upgrade_skill", {{"level", 2}});
    // Not even an empty file appears, neither from creating the journal nor from the events.
    EXPECT_FALSE(fs::exists(file()));
    AnalyticsJournal::setEnabled(true);
    journal.sendEvent("open_rate_us");
    // Only the last event is there; those sent while switched off are not kept for later.
    EXPECT_EQ(linesOf(file()).size(), 1u);
}

TEST_F(AnalyticsJournalTest, AWriteThatFailsIsSaidOncePerCauseAndTheJournalGoesOnWhenItWorksAgain) {
    struct Case {
        const char* what;
        std::string folder;
        // Plain function pointers, so the lambdas cannot capture and get the folder as an
        // argument.
        void (*breakIt)(const std::string& folder);
        void (*mend)(const std::string& folder);
        const char* cause;
    } cases[] = {
        {"missing folder", dir.file("gone"), [](const std::string&) {},
         [](const std::string& f) { fs::create_directories(f); }, "No such file or directory"},
        {"full disk", dir.file("full"),
         [](const std::string& f) {
             fs::create_directories(f);
             // On Linux /dev/full can be opened but fails each write for lack of space, so this
             // case reaches the write or flush, while the missing folder already fails at opening.
             fs::create_symlink("/dev/full", f + "/" + AnalyticsJournal::FILE_NAME);
         },
         [](const std::string& f) { fs::remove(f + "/" + AnalyticsJournal::FILE_NAME); }, "No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Broken before the journal is created, so creating one in a folder that does not exist
        // must not fail either.
        c.breakIt(c.folder);
        AnalyticsJournal journal(c.folder);
        test::LogCapture log;
        journal.sendEvent("first");
        journal.sendEvent("second", {{"n", 2}});
        // Two events were sent and both failed for the same reason, yet there is a single error
        // line.
        EXPECT_EQ(log.texts(Log::Level::Error).size(), 1u) << "the same cause is said once";
        EXPECT_TRUE(log.has(Log::Level::Error, {c.folder, c.cause}));

        c.mend(c.folder);
        // Goes through the same journal object, which has to try the file again by itself after
        // the earlier failures.
        journal.sendEvent("third");
        std::vector<std::string> lines = linesOf(c.folder + "/" + AnalyticsJournal::FILE_NAME);
        // The two failed events are lost and not written afterwards, so the third is alone in the
        // file.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(parsed(lines[0])["name"], "third");
        EXPECT_TRUE(log.has(Log::Level::Info, {"works again"}));
    }
}

}  // namespace
}  // namespace zv
