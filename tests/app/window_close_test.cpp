// A window close, and the SIGTERM a system sends (SDL turns it into the same quit), end the
// whole program from every modal loop a player can reach: screens, pickers, prompts,
// questions, help, editor panels and network dialogs. Each case drives the program through
// its event script into one loop, waits for that loop's own report, closes the window there
// (or signals the process) and expects the program to end with exit code 0. The time from
// the close to the end is printed, not checked.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/netplay_support/game_process.h"
#include "tests/netplay_support/match_scripts.h"

namespace zephon::test {
namespace {

namespace fs = std::filesystem;

// The title pages skipped.
const std::string kTitlePages =
    "report slide VTLOGO => key Escape; report slide RZLOGO => key Escape; "
    "report slide TITLE => key Escape; ";
// The main menu reached; its own action follows.
const std::string kMainMenu = kTitlePages + "report screen MainMenu => ";

// `count` more presses of `key`, each its own step.
std::string more(const std::string& key, int count) {
    std::string steps;
    for (int i = 0; i < count; ++i) steps += "now => key " + key + "; ";
    return steps;
}

// The action of a step that moves a list's cursor down `rows` and presses Return there.
std::string return_on_row(int rows) {
    return rows == 0 ? "key Return; "
                     : "key Down; " + more("Down", rows - 1) + "now => key Return; ";
}

// The options screen with Return pressed on its row `row`.
std::string options_row(int row) {
    return kMainMenu + "key alt+O; report screen Options => " + return_on_row(row);
}

// The scheme editor's menu: six Ctrl+E in the main menu.
const std::string kEditor = kMainMenu + "key ctrl+E; " + more("ctrl+E", 5);
// A new scheme's editing session.
const std::string kSession = kEditor + "report editor menu => key 2; ";
// That session changed (a team toggled), left with Esc and the save question answered yes.
const std::string kNamePrompt =
    kSession + "report scheme editor session => key T; now => key Escape; now => key Y; ";

// The network game menu (the main menu's second row) and Return on its row `row`.
std::string network_row(int row) {
    return kMainMenu + return_on_row(1) + "report screen NetworkGameMenu => " + return_on_row(row);
}

// Player setup accepted once its first second is over: the level selection.
const std::string kLevelSelect = kMainMenu + "key Return; report player setup => key F24; " +
                                 kPastStartLock + " => key Return; ";
// The level selection accepted once its own first second is over: a local match starts.
const std::string kMatch =
    kLevelSelect + "report screen LevelSelect => mark; " + kPastStartLock + " => key Return; ";

struct Loop {
    const char* name;
    std::string steps;   // the way into the loop
    std::string inside;  // the wait that says the loop runs
};

const Loop kLoops[] = {
    {"TitlePage", "", "report slide VTLOGO"},
    {"MainMenu", kTitlePages, "report screen MainMenu"},
    {"ExitQuestion", kMainMenu + "key Escape; ", "report exit question"},
    {"OptionsScreen", kMainMenu + "key alt+O; ", "report screen Options"},
    {"OptionsNodeName", options_row(2), "report node name entry"},
    {"OptionsSchemePicker", options_row(8), "report file picker"},
    {"OptionsKeyDefinitions", options_row(15), "report key definitions"},
    {"OptionsHelp", kMainMenu + "key alt+O; report screen Options => key F1; ",
     "report help browser"},
    {"MainMenuHelp", kMainMenu + "key F1; ", "report help browser"},
    {"Credits", kMainMenu + return_on_row(4), "report screen Credits"},
    {"VideoSettings", kMainMenu + "key F10; ", "report video settings"},
    {"DebugInfo", kMainMenu + "key alt+D; ", "report debug info"},
    {"EditorMenu", kEditor, "report editor menu"},
    {"EditorHelp", kEditor + "report editor menu => key F1; ", "report help browser"},
    {"EditorSchemePicker", kEditor + "report editor menu => key 1; ", "report file picker"},
    {"EditorSession", kSession, "report scheme editor session"},
    {"EditorPowerupPanel", kSession + "report scheme editor session => key P; ",
     "report power-up rules panel"},
    {"EditorDensityPrompt", kSession + "report scheme editor session => key D; ",
     "report scheme density prompt"},
    {"EditorNamePrompt", kNamePrompt, "report scheme file name prompt"},
    {"EditorReplaceQuestion",
     kNamePrompt + "report scheme file name prompt => key Backspace; " + more("Backspace", 30) +
         "now => text BASIC; now => key Return; ",
     "report scheme replace question"},
    {"PlayerSetup", kMainMenu + "key Return; ", "report player setup"},
    {"CampaignPicker", kMainMenu + "key Return; report player setup => key C; " + more("C", 4),
     "report campaign picker"},
    {"LevelSelect", kLevelSelect, "report screen LevelSelect"},
    {"Match", kMatch, "report screen Match"},
    {"MatchHelp", kMatch + "report screen Match => key F1; ", "report help browser"},
    {"NetworkMenu", kMainMenu + return_on_row(1), "report screen NetworkGameMenu"},
    {"PlayerCountMenu", network_row(0), "report screen PlayerCountMenu"},
    {"JoinCode", network_row(2), "report screen JoinCode"},
    {"LanAddressEntry", network_row(5), "report screen AddressEntry"},
    {"LanJoinWait",
     network_row(5) + "report screen AddressEntry => key Backspace; " + more("Backspace", 3) +
         "now => text 9; now => key Return; ",
     "report screen LanJoinWait"},
};

// The loops that also get a SIGTERM: the first screen, one of each kind of dialog, and the
// prompt whose close saves.
std::vector<Loop> signalled_loops() {
    std::vector<Loop> loops;
    for (const Loop& loop : kLoops) {
        for (const char* name : {"TitlePage", "OptionsSchemePicker", "VideoSettings",
                                 "EditorNamePrompt", "LanAddressEntry"}) {
            if (std::string(loop.name) == name) loops.push_back(loop);
        }
    }
    return loops;
}

using Clock = std::chrono::steady_clock;

std::size_t scheme_files(const fs::path& install) {
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(install / "DATA" / "SCHEMES")) {
        count += entry.path().extension() == ".SCH" ? 1 : 0;
    }
    return count;
}

// Starts the program with `steps`, then `last` once the loop runs; the position in its log
// just after the line that says the last step fired, or npos when it never did.
std::size_t run_into(GameProcess& game, const Loop& loop, const std::string& last) {
    const std::string script = loop.steps + loop.inside + " => " + last;
    game.start({}, {{"ZEPHON_TEST_EVENTS", script}});
    std::size_t steps = 0;
    for (char c : script) steps += c == ';' ? 1 : 0;
    return game.wait_for("test events: step " + std::to_string(steps + 1) + " fired");
}

void report_time(const char* how, const Loop& loop, Clock::time_point from) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from).count();
    std::printf("%s in %s: the program ended %lld ms later\n", how, loop.name,
                static_cast<long long>(ms));
}

std::string loop_name(const ::testing::TestParamInfo<Loop>& info) { return info.param.name; }

class WindowClose : public ::testing::TestWithParam<Loop> {};
class Sigterm : public ::testing::TestWithParam<Loop> {};

TEST_P(WindowClose, EndsTheProgram) {
    const Loop& loop = GetParam();
    TestFolder folder(std::string("close-") + loop.name);
    GameProcess game(folder.path());
    const std::size_t schemes = scheme_files(game.install());
    ASSERT_NE(run_into(game, loop, "quit"), std::string::npos) << game.log();
    const Clock::time_point closed = Clock::now();
    EXPECT_EQ(game.wait_exit(), 0) << game.log();
    report_time("window closed", loop, closed);
    // The file name prompt takes a close as its default name: the edits are saved.
    if (std::string(loop.name) == "EditorNamePrompt") {
        EXPECT_EQ(scheme_files(game.install()), schemes + 1);
    }
}

TEST_P(Sigterm, EndsTheProgram) {
    if (!GameProcess::can_close_window()) {
        GTEST_SKIP() << GameProcess::kCannotCloseWindow;
    }
    const Loop& loop = GetParam();
    TestFolder folder(std::string("term-") + loop.name);
    GameProcess game(folder.path());
    // A frame saved from inside the loop: the loop has drawn, so the signal reaches it there.
    const fs::path shot = folder.path() / "inside.bmp";
    ASSERT_NE(run_into(game, loop, "shot " + shot.string()), std::string::npos) << game.log();
    ASSERT_NE(game.wait_for("test events: saved"), std::string::npos) << game.log();
    const Clock::time_point signalled = Clock::now();
    game.close_window();
    EXPECT_EQ(game.wait_exit(), 0) << game.log();
    report_time("SIGTERM", loop, signalled);
}

INSTANTIATE_TEST_SUITE_P(EveryModalLoop, WindowClose, ::testing::ValuesIn(kLoops), loop_name);
INSTANTIATE_TEST_SUITE_P(ModalLoops, Sigterm, ::testing::ValuesIn(signalled_loops()), loop_name);

}  // namespace
}  // namespace zephon::test
