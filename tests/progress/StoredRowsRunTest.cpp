// Progress rows another writer left in a form of its own survive a run of the real game: a value that
// can be read is shown and kept, and a row that cannot be read is still in the file, byte for byte, with
// the log saying why.

#include "support/RawDb.h"
#include "support/HeadlessGame.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Settings.h"
#include "progress/DiamondsModel.h"

#include <gtest/gtest.h>
#include <spdlog/fmt/fmt.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zv {
namespace {

// Runs sql on the file; every row's columns joined by '|'.
std::vector<std::string> query(const std::string& path, const std::string& sql) {
    test::RawDb db(path);
    std::vector<std::string> rows = db.rows(sql);
    if (!db.error().empty()) ADD_FAILURE() << sql << ": " << db.error();
    return rows;
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(StoredRowsRun, ARunKeepsWhatItReadsAndLeavesWhatItCannotRead) {
    struct Case {
        const char* name;
        const char* rows;          // SQL values for prefs(key, type, value)
        int32_t wallet;            // the balance the wallet shows before the run
        const char* unreadableKey; // "" when every row reads
        const char* why;           // what the log says about it
    };
    const Case cases[] = {
        {"type in capitals", "('diamonds', 'INT', 1077)", 1077, "", ""},
        {"int as text", "('diamonds', 'int', '1077')", 1077, "", ""},
        {"int past 32 bits", "('diamonds', 'int', 1099511627776)", 0, "diamonds", "out of the 32-bit range"},
        {"unknown type", "('highscore_1', 'bogus', 153)", 0, "highscore_1", "unknown type 'bogus'"},
        // An earlier session wrote first_run: the first launch time it saved must stay.
        {"first run unreadable",
         "('first_run', 'int', 'no'), ('first_game_launch_time_lowBits', 'int', 12345), "
         "('first_game_launch_time_highBits', 'int', 140000000)",
         0, "first_run", "the text 'no'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string data = dir.file("data");
        const std::string path = data + "/prefs.sqlite3";
        std::filesystem::create_directories(data);
        query(path, "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)");
        query(path, std::string("INSERT INTO prefs VALUES ") + c.rows);
        const std::string everyRow = "SELECT key, type, typeof(value), quote(value) FROM prefs ORDER BY key";
        const std::vector<std::string> before = query(path, everyRow);

        ASSERT_TRUE(Settings::store().open(path));
        {
            Scene scene;
            EXPECT_EQ(scene.createObject("Wallet")->addComponent<DiamondsModel>()->diamonds(), c.wallet);
        }
        Settings::store().openInMemory();

        const std::string game = fmt::format("{} --headless --autoplay --frames 3000 --data-dir {}", ZORVANE_BINARY, data);
        ASSERT_EQ(std::system((game + " >/dev/null 2>&1").c_str()), 0);

        if (*c.unreadableKey == 0) {
            const auto after = query(path, "SELECT type, typeof(value), value FROM prefs WHERE key = 'diamonds'");
            ASSERT_EQ(after.size(), 1u);
            EXPECT_EQ(after[0].substr(0, 12), "int|integer|") << after[0];
            EXPECT_GE(std::stoll(after[0].substr(12)), 1077) << "the run only adds to the wallet";
            continue;
        }
        std::vector<std::string> kept = query(path, everyRow);
        std::erase_if(kept, [&](const std::string& row) {
            for (const std::string& b : before)
                if (b == row) return false;
            return true;
        });
        EXPECT_EQ(kept, before) << "every row that was there is there unchanged";
        const std::string log = readText(data + "/zorvane.log");
        EXPECT_NE(log.find(std::string("key '") + c.unreadableKey + "' cannot be read"), std::string::npos) << log;
        EXPECT_NE(log.find(c.why), std::string::npos) << log;
    }
}

}  // namespace
}  // namespace zv
