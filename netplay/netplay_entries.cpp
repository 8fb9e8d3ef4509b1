/*
 * Hands out the three netplay entries as lambdas. Each call builds a fresh runner on the seams it
 * is given and runs a single entry, so no runner lives past one call.
 */
#include "netplay/netplay_entries.h"

#include "netplay/netplay_runner.h"

namespace zephon::game {

NetplayEntries netplay_entries() {
    NetplayEntries entries;
    entries.run_direct = [](NetplaySeams& seams) {
        NetplayRunner runner(seams);
        return runner.run_direct();
    };
    entries.run_network_menu = [](NetplaySeams& seams) {
        NetplayRunner runner(seams);
        return runner.run_network_menu();
    };
    entries.run_lan_join = [](NetplaySeams& seams) {
        NetplayRunner runner(seams);
        return runner.run_lan_join();
    };
    return entries;
}

}  // namespace zephon::game
