#include "netplay/netplay_entries.h"

#include "netplay/netplay_runner.h"

namespace zephon::game {

NetplayEntries netplay_entries() {
    NetplayEntries entries;
    entries.run_direct = [](NetplaySeams& seams) {
        NetplayRunner runner(seams);
        return runner.run_direct();
    };
    return entries;
}

}  // namespace zephon::game
