// Where shared pictures go: the user-dirs file as the freedesktop.org tools write it, and the order of
// the flag, the environment and the file.

#include "share/PicturesFolder.h"

#include "support/HeadlessGame.h"

#include "platform/services/App.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

namespace zv {
namespace {

// One user-dirs text and the folder expected from it; nullopt means the text gives no usable
// pictures folder.
struct UserDirsCase {
    const char* text;
    std::optional<std::string> folder;
};

class UserDirsTest : public ::testing::TestWithParam<UserDirsCase> {};

TEST_P(UserDirsTest, ThePicturesLineIsReadAsTheToolsWriteIt) {
    EXPECT_EQ(PicturesFolder::fromUserDirs(GetParam().text, "/home/ada"), GetParam().folder);
}

// The accepted values are quoted and either absolute or under $HOME, and a trailing slash is
// dropped: "/srv/photos/" gives /srv/photos. Refused are a commented line, an unquoted value, a
// relative path, and $HOMEWORK, which only begins like $HOME.
INSTANTIATE_TEST_SUITE_P(
    Lines, UserDirsTest,
    ::testing::Values(
        UserDirsCase{"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
                     "/home/ada/Bilder"},
        UserDirsCase{"XDG_PICTURES_DIR=\"/srv/photos/\"\n", "/srv/photos"},
        // "$HOME/" alone is the home folder itself, which the tools write for a folder switched off.
        UserDirsCase{"XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/ada"},
        UserDirsCase{"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", std::nullopt},
        UserDirsCase{"#XDG_PICTURES_DIR=\"$HOME/Old\"\n", std::nullopt},
        UserDirsCase{"XDG_PICTURES_DIR=$HOME/Bilder\n", std::nullopt},
        UserDirsCase{"XDG_PICTURES_DIR=\"relative/path\"\n", std::nullopt},
        UserDirsCase{"XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", std::nullopt}));

// Sets an environment variable (nullptr: unsets it) for the test and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied before the change, since setenv may invalidate the pointer getenv
    // gave. setenv copies the new value too, so callers may pass the c_str() of a temporary
    // string.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Kept as a pointer, not copied: the name must outlive this object, as a string literal does.
    const char* name_;
    // nullopt means the variable was not set, so the destructor unsets it again rather than
    // leaving it blank.
    std::optional<std::string> old_;
};

// The four flags say which sources exist for the case and whether the run is headless.
struct OrderCase {
    const char* what;
    bool flag, variable, userDirs, headless;
    const char* expected;  // under the test's folder
};

class PicturesFolderOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PicturesFolderOrderTest, TheFlagTheVariableTheFileThenTheHomeFolder) {
    const OrderCase& c = GetParam();
    test::TempDir dir;
    ScopedEnv home("HOME", (dir.path() + "/home").c_str());
    // Set even when the case has no user-dirs file, so the file of the machine running the test is
    // not picked up instead.
    ScopedEnv config("XDG_CONFIG_HOME", (dir.path() + "/config").c_str());
    ScopedEnv variable("XDG_PICTURES_DIR", c.variable ? (dir.path() + "/variable").c_str() : nullptr);
    if (c.userDirs) {
        std::filesystem::create_directories(dir.path() + "/config");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before resolve() reads it.
        std::ofstream(dir.path() + "/config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    }
    PicturesFolder::setOverride(c.flag ? dir.path() + "/flag/" : "");
    App::setHeadless(c.headless);
    App::setDataDir(dir.path() + "/data");
    // The result is kept in a local so that the process-wide settings can be put back before the
    // check.
    const std::string got = PicturesFolder::resolve();
    PicturesFolder::setOverride("");
    App::setHeadless(false);
    App::setDataDir("");
    EXPECT_EQ(got, dir.path() + c.expected) << c.what;
}

// Each of the first four rows takes away the source that won the row before, so the next in order
// must win. The last row has a user-dirs file and still expects the data folder: a headless run
// passes over the file and the home folder.
INSTANTIATE_TEST_SUITE_P(
    Order, PicturesFolderOrderTest,
    ::testing::Values(OrderCase{"the flag first", true, true, true, false, "/flag"},
                      OrderCase{"then the variable", false, true, true, false, "/variable"},
                      OrderCase{"then the user-dirs file", false, false, true, false, "/home/Bilder"},
                      OrderCase{"then ~/Pictures", false, false, false, false, "/home/Pictures"},
                      OrderCase{"headless: the variable", false, true, true, true, "/variable"},
                      OrderCase{"headless, neither: the data folder", false, false, true, true, "/data/pictures"}));

}  // namespace
}  // namespace zv
