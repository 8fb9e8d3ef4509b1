// The settings in force: loading from the installation's files, the automated overrides,
// the scheme named in the options, the node name, and the rewrite of "options.ini".
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/game_app.h"
#include "data/settings/settings_location.h"
#include "presentation/input/legacy_scancodes.h"
#include "tests/app_support/app_fixture.h"
#include "tests/foundation/environment.h"
#include "tests/foundation/file_replacement.h"
#include "tests/foundation/file_system.h"
#include "tests/foundation/temp_folder.h"
#include "tests/foundation/user_settings_folder.h"
#include "tests/presentation_support/log_capture.h"

namespace zephon::game {
namespace {
namespace fs = std::filesystem;
using test::InstallCopy;

// Binary mode keeps "\r\n" as written; a file that cannot be opened gives an empty string.
std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Binary mode writes each "\n" unchanged on every platform; the file is truncated first.
void write_all(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Value lines of "VALUELST.RES" without the given id.
void drop_value(const InstallCopy& install, int id) {
    // The whole file is rewritten with the kept lines, each ended by "\n".
    const fs::path file = install / "DATA/RES/VALUELST.RES";
    std::istringstream in(read_all(file));
    std::string kept;
    std::string line;
    // The comma in the prefix keeps id 4 from matching the lines of 40 or 400.
    const std::string prefix = std::to_string(id) + ",";
    while (std::getline(in, line)) {
        if (line.compare(0, prefix.size(), prefix) != 0) kept += line + "\n";
    }
    write_all(file, kept);
}

// Dropping first leaves exactly one line for the id, appended at the end as "id, value".
void set_value(const InstallCopy& install, int id, int value) {
    drop_value(install, id);
    std::ofstream(install / "DATA/RES/VALUELST.RES", std::ios::app) << id << ", " << value << "\n";
}

// Holding the app here means its destructor, which the tests below rely on to save settings, runs
// when a Loaded leaves scope.
struct Loaded {
    std::unique_ptr<GameApp> app;
    bool ok = false;
};

// The scheme path goes into the options before settings_context is taken; an empty path loads
// BASIC.SCH from the installation instead.
Loaded load(const fs::path& install, bool automated = false, fs::path scheme_path = {}) {
    Loaded loaded{test::make_app(install, automated)};
    loaded.app->options.scheme_path = scheme_path;
    SettingsContext context = loaded.app->settings_context();
    const fs::path scheme =
        scheme_path.empty() ? install / "DATA" / "SCHEMES" / "BASIC.SCH" : scheme_path;
    loaded.ok = load_settings(context, scheme);
    return loaded;
}

// Sets or unsets one variable for a scope; the destructor always unsets it and does not restore an
// earlier value. Only the pointer is kept, so the name must outlive the guard, as string literals
// do.
class EnvGuard {
public:
    EnvGuard(const char* name, const char* value) : name_(name) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvGuard() { unsetenv(name_); }

private:
    const char* name_;
};

TEST(SettingsInForce, RandomStartFallsBackOnValueForty) {
    // -1 stands for removing id 40; the expectation value != 0 means an absent entry counts as on,
    // like 1.
    for (const int value : {0, 1, -1}) {
        InstallCopy install(false);
        // An empty options.ini leaves random_start to the value table alone.
        write_all(install / "options.ini", "");
        if (value >= 0)
            set_value(install, 40, value);
        else
            drop_value(install, 40);
        const Loaded loaded = load(install.path());
        ASSERT_TRUE(loaded.ok);
        EXPECT_EQ(loaded.app->settings.random_start, value != 0) << value;
    }
}

TEST(SettingsInForce, GameSecondsFromTheEnvironment) {
    InstallCopy install(false);
    // The variable gives 90 both for value 100 and for game_seconds, whether the file holds id 100
    // or not; each guard unsets it at the end of its iteration.
    for (const bool file_has_it : {true, false}) {
        if (!file_has_it) drop_value(install, 100);
        EnvGuard seconds("ZEPHON_GAME_SECONDS", "90");
        const Loaded loaded = load(install.path());
        ASSERT_TRUE(loaded.ok);
        EXPECT_EQ(loaded.app->values.values.at(100), 90);
        EXPECT_EQ(loaded.app->game_seconds, 90);
    }
    set_value(install, 100, 150);
    // An empty variable counts as unset: the file's 150 stays, and game_seconds is empty.
    EnvGuard empty("ZEPHON_GAME_SECONDS", "");
    const Loaded loaded = load(install.path());
    EXPECT_EQ(loaded.app->values.values.at(100), 150);
    EXPECT_FALSE(loaded.app->game_seconds.has_value());
}

TEST(SettingsInForce, AutomatedRunsIgnoreTheOptionsThatWouldChangeARound) {
    InstallCopy install(false);
    // In the ordinary run below, vsync=0 is read as uncapped; the automated run ignores every
    // option in this line except fullscreen.
    write_all(install / "options.ini",
              "playtime=60\nteam_play=1\nvsync=0\nshow_fps=1\nfullscreen=1\nsoft_scaling=1\n");
    {
        const Loaded automated = load(install.path(), true);
        ASSERT_TRUE(automated.ok);
        const GameApp& app = *automated.app;
        // The automated run holds 150 and conveyor speed 2 in place of the file's playtime=60, and
        // only it sets conveyor_option to 2.
        EXPECT_EQ(app.settings.play_time, 150);
        EXPECT_FALSE(app.settings.team_play);
        EXPECT_FALSE(app.team_play);
        EXPECT_EQ(app.conveyor_option, 2);
        EXPECT_EQ(app.settings.conveyor_speed, 2);
        EXPECT_FALSE(app.uncapped);
        EXPECT_FALSE(app.show_fps);
        EXPECT_FALSE(app.soft_scaling);
        EXPECT_TRUE(app.fullscreen);  // read, and ignored by the window step
        // Changing the name in an automated run writes no nodename.ini when the app is destroyed.
        automated.app->settings.node_name = "Changed";
    }
    EXPECT_FALSE(fs::exists(install / "nodename.ini"));

    const Loaded ordinary = load(install.path());
    const GameApp& app = *ordinary.app;
    EXPECT_EQ(app.settings.play_time, 60);
    EXPECT_TRUE(app.settings.team_play);
    EXPECT_TRUE(app.team_play);
    EXPECT_FALSE(app.conveyor_option.has_value());
    EXPECT_EQ(app.settings.conveyor_speed, 1);
    EXPECT_TRUE(app.uncapped);
    EXPECT_TRUE(app.show_fps);
    EXPECT_TRUE(app.soft_scaling);
}

TEST(SettingsInForce, SchemeNamedInTheOptions) {
    InstallCopy install(false);
    // The file is renamed to mixed case, and the option names it in lower case without an
    // extension; the load still finds it.
    test::respell(install / "DATA/SCHEMES/OPEN.SCH", install / "DATA/SCHEMES/Open.sch");
    write_all(install / "options.ini", "schemefilename=open\n");
    const Scheme open = read_scheme(install / "DATA/SCHEMES/Open.sch");
    const Scheme basic = read_scheme(install / "DATA/SCHEMES/BASIC.SCH");
    // The two schemes must differ, or the checks below could not tell which one was loaded.
    ASSERT_NE(open, basic);

    const Loaded by_option = load(install.path());
    EXPECT_EQ(by_option.app->scheme, open);
    EXPECT_EQ(by_option.app->settings.scheme_file, "open");

    // A scheme on the command line wins; the option's name still stays in force.
    const Loaded by_argument = load(install.path(), false, install / "DATA/SCHEMES/BASIC.SCH");
    EXPECT_EQ(by_argument.app->scheme, basic);
    // settings.scheme_file keeps the option's name even though the argument's scheme is the one in
    // force.
    EXPECT_EQ(by_argument.app->settings.scheme_file, "open");

    write_all(install / "options.ini", "schemefilename=missing.sch\n");
    test::LogCapture log;
    const Loaded missing = load(install.path());
    // A missing named scheme does not fail the load: BASIC.SCH stays, the name is kept as written,
    // and one log line reports it.
    EXPECT_TRUE(missing.ok);
    EXPECT_EQ(missing.app->scheme, basic);
    EXPECT_EQ(missing.app->settings.scheme_file, "missing.sch");
    EXPECT_EQ(log.count("schemefilename 'missing.sch' not found; keeping BASIC.SCH"), 1);

    // A named scheme that cannot be read is treated like a missing one.
    write_all(install / "DATA/SCHEMES/BROKEN.SCH", "not a scheme\n");
    write_all(install / "options.ini", "schemefilename=BROKEN.SCH\n");
    log.clear();
    const Loaded broken = load(install.path());
    EXPECT_TRUE(broken.ok);
    EXPECT_EQ(broken.app->scheme, basic);
    EXPECT_EQ(log.count("schemefilename 'BROKEN.SCH' cannot be read"), 1);

    // With no schemefilename line, scheme_file is "BASIC.SCH".
    write_all(install / "options.ini", "");
    EXPECT_EQ(load(install.path()).app->settings.scheme_file, "BASIC.SCH");
}

TEST(SettingsInForce, AFailingStepEndsTheLoadWithItsText) {
    InstallCopy install(false);
    test::LogCapture log;
    // A scheme passed as an argument that cannot be opened fails the load and logs once; a missing
    // value table fails the load too.
    const Loaded no_scheme = load(install.path(), false, install / "DATA/SCHEMES/NONE.SCH");
    EXPECT_FALSE(no_scheme.ok);
    EXPECT_EQ(log.count("cannot open scheme: "), 1);
    install.remove("DATA/RES/VALUELST.RES");
    EXPECT_FALSE(load(install.path()).ok);
}

TEST(SettingsInForce, DefaultNodeName) {
    InstallCopy install(false);
    // Id 47 is removed from the value table before each load.
    drop_value(install, 47);
    for (const bool with_messages : {true, false}) {
        fs::remove(install / "nodename.ini");  // the last round wrote the name it picked
        Loaded loaded = load(install.path());
        ASSERT_TRUE(loaded.ok);
        GameApp& app = *loaded.app;
        if (with_messages) app.assets.load_messages(install.path());
        // A fixed seed makes the pick predictable: one step of seed * 1664525 + 1013904223, modulo
        // 2^32, then k = (x >> 16) % 49.
        app.app_seed[0] = 12345;
        SettingsContext context = app.settings_context();
        pick_default_node_name(context);
        const std::uint32_t advanced = 12345u * 1664525u + 1013904223u;
        EXPECT_EQ(app.app_seed[0], advanced);
        const int k = static_cast<int>((advanced >> 16) % 49);
        // With the messages loaded the name is message 500 + k; without them it is "Quillfire".
        EXPECT_EQ(app.settings.node_name,
                  with_messages ? app.assets.text(500 + k, "?") : "Quillfire");
        EXPECT_NE(app.settings.node_name, "?");
    }
    // A name read from "nodename.ini" stays, and the seed with it.
    write_all(install / "nodename.ini", "Mine");
    Loaded named = load(install.path());
    named.app->app_seed[0] = 7;
    SettingsContext context = named.app->settings_context();
    pick_default_node_name(context);
    // A name already read is kept, and the seed is not advanced.
    EXPECT_EQ(named.app->settings.node_name, "Mine");
    EXPECT_EQ(named.app->app_seed[0], 7u);
}

TEST(SettingsInForce, NodeNameIsWrittenWhenChangedOnly) {
    InstallCopy install(false);
    write_all(install / "nodename.ini", "Same");
    // A time long past, in whole seconds, that every system keeps exactly: a rewrite would
    // stamp the present.
    const fs::file_time_type long_ago =
        std::chrono::floor<std::chrono::seconds>(fs::last_write_time(install / "nodename.ini")) -
        std::chrono::hours(24 * 365 * 10);
    {
        Loaded loaded = load(install.path());
        ASSERT_TRUE(loaded.ok);
        // The same text is written and the old time stamped before the app is destroyed, so if the
        // destructor rewrote the file, the check below would see a newer time.
        write_all(install / "nodename.ini", "Same");
        fs::last_write_time(install / "nodename.ini", long_ago);
    }
    EXPECT_EQ(fs::last_write_time(install / "nodename.ini"), long_ago);
    {
        Loaded loaded = load(install.path());
        loaded.app->settings.node_name = "Other";
    }
    // Only the changed name is written by the destructor; options.ini, never marked dirty, is not
    // created.
    EXPECT_EQ(read_all(install / "nodename.ini"), "Other");
    EXPECT_FALSE(fs::exists(install / "options.ini"));  // nothing else was dirty
}

TEST(SettingsInForce, SaveAndRestartKeepsTheUsersLines) {
    InstallCopy install(false);
    const std::vector<std::string> foreign = {
        "; my comment",
        "",
        "unknown_key=whatever",
        "[section]",
        "levelno=3",
        "modemdial=0",
        "netprotocol=2",
        "# another comment",
    };
    std::string text;
    // Each line ends in "\r\n", which the save rewrites as "\n".
    for (const std::string& line : foreign) text += line + "\r\n";
    // playtime appears twice and the later 90 wins; each keydef gives a first index, a second
    // index and a legacy scancode, bound as keys[first][second].
    text += "playtime=60\r\nplaytime=90\r\nkeydef=0,0,17\r\nkeydef=1,4,29\r\nkeydef=0,8,5\r\n";
    write_all(install / "options.ini", text);
    {
        Loaded loaded = load(install.path());
        ASSERT_TRUE(loaded.ok);
        GameApp& app = *loaded.app;
        EXPECT_EQ(app.settings.play_time, 90);
        EXPECT_EQ(app.input.key_bindings.keys[0][0], from_legacy_scancode(17));
        EXPECT_EQ(app.input.key_bindings.keys[1][4], from_legacy_scancode(29));
        app.settings.play_time = 120;
        app.settings.goldfire = true;
        app.fullscreen = true;
        app.uncapped = true;
        app.input.key_bindings.keys[0][5] = SDL_SCANCODE_Z;
        app.settings.node_name = "Renamed";
        // Marking the settings dirty makes save_settings write options.ini; a successful save
        // clears the flag.
        app.settings_dirty = true;
        SettingsContext context = app.settings_context();
        save_settings(context);
        EXPECT_FALSE(app.settings_dirty);
    }
    std::vector<std::string> lines;
    std::istringstream in(read_all(install / "options.ini"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The user's lines come back first, in order and unchanged: comments, blank line, unknown key,
    // section header and the listed keys.
    for (std::size_t i = 0; i < foreign.size(); ++i) {
        ASSERT_LT(i, lines.size());
        EXPECT_EQ(lines[i], foreign[i]);  // the line end becomes a line feed
    }
    int keydefs = 0;
    for (const std::string& line : lines) keydefs += line.rfind("keydef=", 0) == 0;
    EXPECT_EQ(keydefs, 13);  // the twelve slots, and slot 8 as it was
    EXPECT_NE(std::find(lines.begin(), lines.end(), "keydef=0,8,5"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "playtime=120"), lines.end());
    EXPECT_EQ(read_all(install / "nodename.ini"), "Renamed");

    // Reloading reads back every changed value, including both the binding that was changed and
    // one that was left alone.
    Loaded again = load(install.path());
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.app->settings.play_time, 120);
    EXPECT_TRUE(again.app->settings.goldfire);
    EXPECT_TRUE(again.app->fullscreen);
    EXPECT_TRUE(again.app->uncapped);
    EXPECT_EQ(again.app->input.key_bindings.keys[0][5], SDL_SCANCODE_Z);
    EXPECT_EQ(again.app->input.key_bindings.keys[1][4], from_legacy_scancode(29));
    EXPECT_EQ(again.app->settings.node_name, "Renamed");
}

TEST(SettingsInForce, AnOptionsFileThatCannotBeReplacedIsKept) {
    InstallCopy install(false);
    // Both branches make replacing options.ini fail while reading it still works.
    if (test::kTestsCanMakeLinks) {
        // The file lives under a name with no room for a temporary file's suffix: the
        // rewrite stops before it starts, for root too.
        const fs::path real = install / name_without_room_for_a_suffix(".INI");
        write_all(real, "goldfire=0\n");
        fs::create_symlink(real, install / "options.ini");
    } else {
        // A read-only file, which Windows refuses to replace.
        write_all(install / "options.ini", "goldfire=0\n");
        // Removes the owner's write bit.
        fs::permissions(install / "options.ini", fs::perms::owner_write, fs::perm_options::remove);
    }
    test::LogCapture log;
    {
        Loaded loaded = load(install.path());
        // A failed save logs once and leaves settings_dirty set, so the destructor tries again and
        // logs a second time.
        loaded.app->settings.goldfire = true;
        loaded.app->settings_dirty = true;
        SettingsContext context = loaded.app->settings_context();
        save_settings(context);
        EXPECT_TRUE(loaded.app->settings_dirty);
        EXPECT_EQ(log.count("options.ini save failed: "), 1);
    }
    EXPECT_EQ(log.count("options.ini save failed: "), 2);  // again in the destructor
    // The file keeps its old text after both attempts.
    EXPECT_EQ(read_all(install / "options.ini"), "goldfire=0\n");
}

// A settings file that exists but cannot be read (a folder in its place here, which holds
// for root too; on Windows also a file another program keeps to itself) still holds the
// player's settings: the run goes on with the defaults, and its saves leave the files alone
// even when they can be read again by then.
TEST(SettingsInForce, FilesThatCannotBeReadAreNotSavedOver) {
    InstallCopy install(false);
    const TempFolder user;
    const test::UserSettingsFolder own_folder(user.path());
    // With folders in place of both files the load still succeeds, with play_time 150 and an empty
    // name, and logs the message once per file.
    fs::create_directory(install / "options.ini");
    fs::create_directory(install / "nodename.ini");
    test::LogCapture log;
    {
        Loaded loaded = load(install.path());
        ASSERT_TRUE(loaded.ok);
        EXPECT_EQ(loaded.app->settings.play_time, 150);
        EXPECT_EQ(loaded.app->settings.node_name, "");
        EXPECT_EQ(log.count("cannot be read; the defaults are in force and it will not be saved "
                            "over"),
                  2);
        // Real files appear before the saves, yet the explicit save and the destructor's save both
        // leave them untouched.
        fs::remove(install / "options.ini");
        fs::remove(install / "nodename.ini");
        write_all(install / "options.ini", "playtime=90\n");
        write_all(install / "nodename.ini", "Mine");
        GameApp& app = *loaded.app;
        app.settings.goldfire = true;
        app.settings_dirty = true;
        app.settings.node_name = "Picked";
        SettingsContext context = app.settings_context();
        save_settings(context);
    }  // and the destructor's save
    EXPECT_EQ(read_all(install / "options.ini"), "playtime=90\n");
    EXPECT_EQ(read_all(install / "nodename.ini"), "Mine");
    // Nothing was written to the player's folder either.
    EXPECT_TRUE(fs::is_empty(user.path()));
}

// Once the player has copies of their own (the installation's folder took no new files),
// they are read instead of the installation's files and saved to; the installation's stay.
TEST(SettingsInForce, ThePlayersOwnCopiesAreReadFirstAndSavedTo) {
    InstallCopy install(false);
    const TempFolder user;
    const test::UserSettingsFolder own_folder(user.path());
    write_all(install / "options.ini", "playtime=60\n");
    write_all(install / "nodename.ini", "Installed");
    // own_settings_copy gives the path of the player's copy for each installed file; the folder is
    // made here by hand.
    const fs::path own_options = own_settings_copy(install / "options.ini", user.path());
    const fs::path own_name = own_settings_copy(install / "nodename.ini", user.path());
    fs::create_directories(own_options.parent_path());
    write_all(own_options, "; mine\nplaytime=120\n");
    write_all(own_name, "Own");
    {
        Loaded loaded = load(install.path());
        ASSERT_TRUE(loaded.ok);
        GameApp& app = *loaded.app;
        // The player's own copies are read in place of the installation's files.
        EXPECT_EQ(app.settings.play_time, 120);
        EXPECT_EQ(app.settings.node_name, "Own");
        app.settings.goldfire = true;
        app.settings_dirty = true;
        app.settings.node_name = "Renamed";
    }  // saved by the destructor
    // The destructor's save writes to the copies only: the installation keeps its text, the name
    // copy holds the new name, and the options copy keeps the player's lines first and gains
    // goldfire=1.
    EXPECT_EQ(read_all(install / "options.ini"), "playtime=60\n");
    EXPECT_EQ(read_all(install / "nodename.ini"), "Installed");
    EXPECT_EQ(read_all(own_name), "Renamed");
    const std::string own_text = read_all(own_options);
    EXPECT_EQ(own_text.rfind("; mine\nplaytime=120\n", 0), 0u) << own_text;
    EXPECT_NE(own_text.find("\ngoldfire=1\n"), std::string::npos) << own_text;
}

}  // namespace
}  // namespace zephon::game
