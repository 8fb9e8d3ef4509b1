#include "app/app_main.h"

#include <memory>
#include <utility>

#include "app/command_line.h"
#include "app/game_app.h"
#include "data/platform/os_layer.h"

namespace zephon::game {

int app_main(int argc, char** argv, NetplayEntries entries) {
    // SDL turns SIGINT and SIGTERM into a quit event, which every loop ends on cleanly (a
    // match as "window-closed"); a Windows console's Ctrl+C and closing come the same way.
    route_console_events_to_signals();
    // One heap allocation: the object is large (the whole simulation state and every asset
    // table inline) and the bundles handed out need its address fixed for the whole run.
    auto app = std::make_unique<GameApp>(parse_launch_options(argc, argv));
    app->netplay_entries = std::move(entries);
    const int code = app->run();
    app.reset();
    return code;
}

}  // namespace zephon::game
