#pragma once
// The parsed command line. It becomes the first member of the application object: the
// start-up fills in the installation it located, and everything that decides between an
// interactive and a scripted run asks `automated_run`.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zephon::game {

// One scripted screenshot of a demo run: its name and the simulation tick it is taken at.
struct DemoShot {
    std::string name;
    std::int32_t tick = 0;
};

struct LaunchOptions {
    std::filesystem::path install_path;
    std::filesystem::path scheme_path;
    bool automated = false;
    std::int32_t demo_ticks = 0;
    std::filesystem::path demo_screenshot;
    std::vector<DemoShot> demo_shots;
    std::filesystem::path demo_shots_folder;
    // "--demo-shots" was given, whether or not its list kept a shot.
    bool demo_shots_requested = false;
    std::int32_t demo_players = 0;
    std::uint32_t demo_seed = 0x0B0BB1E5;
    std::string page_name;
    std::filesystem::path page_shot;
    std::int32_t page_scroll = 0;
    std::filesystem::path menu_shot;
    bool start_in_match = false;
    std::int32_t net_role = 0;  // 0 none, 1 "--host", 2 "--join"
    std::uint16_t local_port = 0;
    std::string peer_host;
    std::uint16_t peer_port = 0;
    std::uint32_t net_seed = 0x1234;
    std::string matchmaker_url;
    std::string stun_host;
    std::uint16_t stun_port = 0;
    // "--help" or "-h": the usage is printed and nothing else runs.
    bool show_usage = false;
    // The first thing of the command line the program cannot take, as a sentence naming it
    // (an unknown option, an option short of its values, a number it cannot use, an argument
    // too many); empty when every argument was understood. The program then prints it with
    // the usage and ends.
    std::string command_line_error;

    // Nothing in such a run may wait for a user. Every option that fills one of the
    // automation fields also sets `automated`, so the flag alone agrees with this test for
    // any parsed command line; records filled by hand may differ.
    bool automated_run() const;

    // "host[:port]", split at the last colon; without a colon the port keeps its value.
    // False, and nothing changed, when what follows the colon is no port (1 to 65535).
    bool set_stun_address(const std::string& text);
};

// The parse position: `next` is the index of the first argument not yet consumed.
struct ArgCursor {
    std::int32_t argc = 0;
    char** argv = nullptr;
    std::int32_t next = 0;
};

}  // namespace zephon::game
