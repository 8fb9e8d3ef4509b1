// Where the settings files are read and saved: the installation's own files, or the
// player's own copies once there are any.
#include "data/settings/settings_location.h"

#include <gtest/gtest.h>

#include "settings_files.h"
#include "tests/foundation/user_settings_folder.h"

namespace zephon::game {
namespace {
namespace fs = std::filesystem;

// Each installation's copies lie in a folder named after its full path, whatever way the
// path was given; the path's root becomes a plain folder name ("D:" a folder "D").
TEST(OwnSettingsCopy, OneFolderPerInstallationNamedAfterItsPath) {
    EXPECT_EQ(own_settings_copy("/opt/QUILFIRE/options.ini", {}), fs::path());
#ifdef _WIN32
    const fs::path user = "C:/users/player/AppData/Local";
    EXPECT_EQ(own_settings_copy("D:/Program Files (x86)/VENTARIS/QUILFIRE/options.ini", user),
              user / "OpenQuillfire/D/Program Files (x86)/VENTARIS/QUILFIRE/options.ini");
#else
    const fs::path user = "/home/player/.config";
    EXPECT_EQ(own_settings_copy("/opt/games/QUILFIRE/options.ini", user),
              user / "OpenQuillfire/opt/games/QUILFIRE/options.ini");
#endif
    TempFolder tmp;
    fs::create_directories(tmp.path() / "one" / "QUILFIRE");
    fs::create_directories(tmp.path() / "two" / "QUILFIRE");
    const fs::path one = own_settings_copy(tmp.path() / "one/QUILFIRE/options.ini", user);
    EXPECT_NE(one, own_settings_copy(tmp.path() / "two/QUILFIRE/options.ini", user));
    EXPECT_EQ(one, own_settings_copy(tmp.path() / "two/../one/./QUILFIRE/options.ini", user));
    const fs::path work = fs::current_path();
    fs::current_path(tmp.path());
    EXPECT_EQ(one, own_settings_copy("one/QUILFIRE/options.ini", user));
    fs::current_path(work);
    if (test::kTestsCanMakeLinks) {
        fs::create_directory_symlink(tmp.path() / "one/QUILFIRE", tmp.path() / "link");
        EXPECT_EQ(one, own_settings_copy(tmp.path() / "link/options.ini", user));
    }
}

// Without an own copy both read and save use the installation's file, and a save into an
// installation that takes new files makes no copy; once a copy exists, it is read and saved.
TEST(SettingsFiles, TheInstallationsUntilThePlayerHasAnOwnCopy) {
    TempFolder tmp;
    const test::UserSettingsFolder user(tmp.path() / "user");
    const fs::path installed = tmp.write("QUILFIRE/options.ini", "playtime=90\n");
    EXPECT_EQ(settings_file_to_read(installed), installed);
    EXPECT_EQ(settings_file_to_write(installed), installed);
    EXPECT_FALSE(fs::exists(tmp.path() / "user"));
    EXPECT_FALSE(has_temp_files(tmp.path() / "QUILFIRE"));

    const fs::path own = own_settings_copy(installed, tmp.path() / "user");
    tmp.write(fs::relative(own, tmp.path()), "playtime=120\n");
    EXPECT_EQ(settings_file_to_read(installed), own);
    EXPECT_EQ(settings_file_to_write(installed), own);
}

}  // namespace
}  // namespace zephon::game
