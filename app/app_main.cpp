#include "app/app_main.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "app/command_line.h"
#include "app/command_line_usage.h"
#include "app/game_app.h"
#include "data/platform/os_layer.h"

namespace zephon::game {

int app_main(int argc, char** argv, NetplayEntries entries) {
    // First, so that everything the program prints reaches the console it was started from.
    attach_to_parent_console();
    // SDL turns SIGINT and SIGTERM into a quit event, which every loop ends on cleanly (a
    // match as "window-closed"); a Windows console's Ctrl+C and closing come the same way.
    route_console_events_to_signals();
    LaunchOptions options = parse_launch_options(argc, argv);
    if (options.show_usage) {
        std::fputs(usage_text().c_str(), stdout);
        return 0;
    }
    if (!options.command_line_error.empty()) {
        // Guessing what was meant could start a long load on a folder nobody named.
        std::fprintf(stderr, "openquillfire: %s\n\n%s", options.command_line_error.c_str(),
                     usage_text().c_str());
        return kBadCommandLineExit;
    }
    // One heap allocation: the object is large (the whole simulation state and every asset
    // table inline) and the bundles handed out need its address fixed for the whole run.
    auto app = std::make_unique<GameApp>(std::move(options));
    app->netplay_entries = std::move(entries);
    const int code = app->run();
    app.reset();
    return code;
}

}  // namespace zephon::game
