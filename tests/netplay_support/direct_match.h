#pragma once
// A command-line match of two openquillfire processes on loopback, straight or through the
// lossy UDP proxy (tools/udpproxy), each process in a folder of its own (GameProcess).
//
//   DirectMatch match("clean");
//   DirectMatchSetup setup;
//   setup.options = {"num_to_win_match=2"};                  // both options.ini files
//   setup.env = {{"ZEPHON_TEST_SEAT_INPUT", "walk:7"}};      // both processes
//   setup.host_env = {{"ZEPHON_TEST_EVENTS", "tick 100 => key Escape"}};
//   setup.proxy = {"all loss=0.05 delay=20 jitter=10"};     // empty: no proxy
//   match.start(setup);
//   match.host().wait_exit(); match.guest().wait_exit();
//   match.proxy_stats();                                      // the proxy's last STATS json
//
// Ports are free loopback ports picked at start; with the proxy, the host's peer is the
// proxy's "x" port and the guest's its "y" port (direction "xy" is host to guest).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/netplay_support/game_process.h"

namespace zephon::test {

// Whether the build has the lossy UDP proxy: a program of poll and POSIX sockets that
// Windows builds leave out. The cases that need it skip themselves there.
bool udp_proxy_built();
#define ZEPHON_SKIP_WITHOUT_UDP_PROXY()                                                     \
    if (!::zephon::test::udp_proxy_built())                                                 \
    GTEST_SKIP() << "the lossy UDP proxy (tools/udpproxy) is a POSIX program, left out of " \
                    "this build"

// Both sides start at once, and on a crowded machine their loading can put them further
// apart than the exchange's own 15 s allow: a match waits for its peer as long as the
// processes' hard limit, unless a case sets this variable to "" for the real time-out.
inline constexpr const char* kExchangeTimeoutVariable = "ZEPHON_TEST_EXCHANGE_MS";

struct DirectMatchSetup {
    std::vector<std::string> options;       // options.ini lines for both
    std::vector<std::string> host_options;  // added after them
    std::vector<std::string> guest_options;
    // Both processes; unless set here, the exchange's time-out is lengthened (see below).
    std::map<std::string, std::string> env;
    std::map<std::string, std::string> host_env;  // added over env
    std::map<std::string, std::string> guest_env;
    std::vector<std::string> args;   // after "--host/--join PORT HOST PORT"
    std::vector<std::string> proxy;  // oq-udpproxy "set" commands, "DIR SETTING..."
    std::vector<std::pair<int, std::string>> proxy_at;  // scheduled proxy commands (ms)
    std::uint64_t proxy_seed = 1;
    bool start_guest = true;  // false: only the host runs (a guest may be started later)
    int limit_s = 240;        // a guard against a hung program only
};

class DirectMatch {
public:
    explicit DirectMatch(const std::string& name);
    ~DirectMatch();

    void start(const DirectMatchSetup& setup);
    // Starts the guest of a match started with start_guest = false.
    void start_guest();
    GameProcess& host() { return *host_; }
    GameProcess& guest() { return *guest_; }
    std::uint16_t host_port() const { return host_port_; }
    std::uint16_t guest_port() const { return guest_port_; }
    const std::filesystem::path& folder() const { return folder_.path(); }
    // One command to the running proxy ("set all blackout=0:3000"); its answer line.
    std::string proxy_command(const std::string& line);
    // Ends the proxy and returns its last STATS line's JSON ("" without a proxy).
    std::string proxy_stats();

private:
    TestFolder folder_;
    std::unique_ptr<GameProcess> host_;
    std::unique_ptr<GameProcess> guest_;
    std::unique_ptr<ChildProcess> proxy_;
    DirectMatchSetup setup_;
    std::uint16_t host_port_ = 0;
    std::uint16_t guest_port_ = 0;
    std::uint16_t host_peer_ = 0;
    std::uint16_t guest_peer_ = 0;
    std::string stats_;
};

}  // namespace zephon::test
