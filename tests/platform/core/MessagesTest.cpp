// What the game says about things that go wrong: a repeating failure said once per cause, and text from
// outside (a script line) shown quoted and escaped.

#include "support/LogCapture.h"

#include "platform/core/DisplayText.h"
#include "platform/input/InputScript.h"

#include <gtest/gtest.h>

#include <string>

namespace zv {
namespace {

TEST(LogFailure, ARepeatingFailureIsSaidOncePerCauseAndWhenItClears) {
    test::LogCapture log;
    Log::setConsoleLevel(Log::Level::Off);
    int errorsBefore = Log::errorCount();
    // Saves every few frames: the disk is full, then refuses otherwise, then works, then fills again.
    const char* causes[] = {"disk full", "disk full", "disk full", "read-only", "read-only", "", "", "disk full"};
    for (const char* cause : causes) {
        if (*cause) Log::failure("test-save", cause, std::string("test: could not save: ") + cause);
        else Log::recovered("test-save", "test: saving again");
    }
    Log::setConsoleLevel(Log::Level::Error);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"test: could not save: disk full", "test: could not save: read-only",
                                                     "test: saving again", "test: could not save: disk full"}));
    EXPECT_EQ(Log::errorCount() - errorsBefore, 3);
    Log::recovered("test-save", "test: saving again");
    Log::recovered("other", "never failed: nothing to say");
    EXPECT_EQ(log.count("saving again"), 2);
    EXPECT_FALSE(log.has("nothing to say"));
}

TEST(DisplayTextTest, QuotesEscapesAndCuts) {
    struct Case {
        std::string raw;
        size_t max;
        std::string shown;
    } cases[] = {
        {"0 left", 80, "\"0 left\""},
        {"a\x1b[31mb\x07", 80, "\"a\\x1b[31mb\\x07\""},
        {"say \"hi\" \\ ok", 80, "\"say \\\"hi\\\" \\\\ ok\""},
        {"caf\xc3\xa9\x9b", 80, "\"caf\\xc3\\xa9\\x9b\""},
        {std::string(100, 'a'), 80, "\"" + std::string(77, 'a') + "...\""},
        {std::string(80, 'a'), 80, "\"" + std::string(80, 'a') + "\""},
        // An escape is never split by the cut.
        {"abcd\x1b\x1b", 8, "\"abcd...\""},
        {"ab\x1b" "cdefgh", 10, "\"ab\\x1bc...\""},
    };
    for (const Case& c : cases) EXPECT_EQ(DisplayText::quoted(c.raw, c.max), c.shown) << c.raw;
}

TEST(InputScriptTest, AMalformedLineIsShownQuotedEscapedAndCut) {
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"1 left \x1b]0;owned\x07", "t:1: 'left' takes no arguments (in \"1 left \\x1b]0;owned\\x07\")"},
        {"2 \x1b[2Jboom", "t:1: unknown event '\\x1b[2Jboom' (in \"2 \\x1b[2Jboom\")"},
        {"3 up " + std::string(200, '9'), "t:1: 'up' expects two numbers: X Y (in \"3 up " + std::string(72, '9') + "...\")"},
    };
    for (const Case& c : cases) {
        InputScript s;
        EXPECT_FALSE(s.parse(c.text, "t"));
        EXPECT_EQ(s.error(), c.error);
        for (char ch : s.error()) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << "a raw byte in: " << s.error();
    }
}

}  // namespace
}  // namespace zv
