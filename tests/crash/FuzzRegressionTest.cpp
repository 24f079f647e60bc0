// Inputs that the fuzz targets (fuzz/) found crashing or undefined, kept as cases: each must now end in
// a clear error, or play safely. The same inputs are seeds of the fuzz corpus, where the sanitizers
// also check them.

#include "scoring/TimeModel.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"

#include <gtest/gtest.h>

#include <string>

namespace zv {
namespace {

struct ScriptCase {
    const char* text;
    bool parses;
    const char* error;  // a part of the error when it does not
};

TEST(FuzzRegression, InputScriptNumbersOutOfRangeAreRefusedOrPlaySafely) {
    const ScriptCase cases[] = {
        // A frame beyond long long was cast before it was range-checked.
        {"6981e96 answer no", false, "fuzz.txt:1: expected a frame number first"},
        {"nan left", false, "fuzz.txt:1: expected a frame number first"},
        {"1e12 left", true, ""},
        // A position beyond a float's range was accepted, then converted while playing.
        {"0 down 1e300 5", false, "fuzz.txt:1: 'down' expects finite numbers"},
        // Accepted, and then stof threw out_of_range while playing: too small for a float.
        {"0 move 1e-50 2\n1 up 3 -1e-45", true, ""},
    };
    for (const ScriptCase& c : cases) {
        InputScript s;
        bool ok = s.parse(c.text, "fuzz.txt");
        EXPECT_EQ(ok, c.parses) << c.text;
        if (!ok) {
            EXPECT_NE(s.error().find(c.error), std::string::npos) << c.text << " gave: " << s.error();
            continue;
        }
        Input::reset();
        for (long long f = 0; f <= 2; f++) {
            Input::beginFrame();
            EXPECT_NO_THROW(s.apply(f)) << c.text;
        }
    }
    Input::reset();
}

TEST(FuzzRegression, TimeRecordsBeyondTheirTypesAreSkippedAndTheRestRoundTrips) {
    // A time beyond a float read as infinity, wrote back as null, and the record vanished on the next load.
    const char* text =
        R"({"records": [{"line": 10, "time": 1e39}, {"line": 20, "time": 30.25}, {"line": 4294967306, "time": 1},)"
        R"( {"line": -2147483649, "time": 2}, {"line": 30, "time": -1e300}]})";
    TimeModel::TimeRecordWrapper w, again;
    ASSERT_TRUE(TimeModel::TimeRecordWrapper::fromText(text, w));
    ASSERT_EQ(w.records.size(), 1u);
    EXPECT_EQ(w.records[0].line, 20);
    EXPECT_EQ(w.records[0].time, 30.25f);
    ASSERT_TRUE(TimeModel::TimeRecordWrapper::fromText(w.toJson().dump(), again));
    ASSERT_EQ(again.records.size(), 1u);
    EXPECT_EQ(again.records[0].line, 20);
}

}  // namespace
}  // namespace zv
