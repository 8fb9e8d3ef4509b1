/*
 * Runs two game processes on loopback ports, each in its own folder, either pointed straight at
 * each other or through the lossy UDP proxy. start picks the ports, launches the proxy when the
 * setup asks for one, reads the proxy's port pair from its READY line and teaches it each side's
 * address. It then writes the options and starts the host and, unless held back, the guest.
 * start_guest reuses the setup that start stored, so it must follow start. The destructor prints
 * both logs when the test has failed, and proxy_stats ends the proxy and keeps its last STATS
 * line.
 */
#include "tests/netplay_support/direct_match.h"

#include <gtest/gtest.h>

#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "net/udp_transport.h"

namespace zephon::test {
namespace {

// The proxy learns each side's address from the first datagram it gets from it. A guest
// sends nothing before it hears the host, so each side's address is taught beforehand: one
// byte from the side's own (still free) port to its proxy port.
void teach_proxy(std::uint16_t from_port, std::uint16_t proxy_port) {
    net::UdpTransport socket;
    if (!socket.open(from_port)) throw std::runtime_error("cannot teach the proxy");
    const std::uint8_t byte = 0;
    socket.send_to("127.0.0.1", proxy_port, &byte, 1);
}

// The environment of both processes: the setup's own over the lengthened exchange.
std::map<std::string, std::string> both_env(const DirectMatchSetup& setup) {
    // The lengthened time-out goes in first so that setup.env can override it, for example with ""
    // for the real time-out; limit_s 240 gives "240000".
    std::map<std::string, std::string> env = {
        {kExchangeTimeoutVariable, std::to_string(setup.limit_s * 1000)}};
    for (const auto& [name, value] : setup.env) env[name] = value;
    return env;
}

#ifdef ZEPHON_UDPPROXY_PATH
constexpr const char* kUdpProxy = ZEPHON_UDPPROXY_PATH;
#else
constexpr const char* kUdpProxy = nullptr;
#endif

}  // namespace

DirectMatch::DirectMatch(const std::string& name) : folder_(name) {
    host_ = std::make_unique<GameProcess>(folder_.path() / "host");
    guest_ = std::make_unique<GameProcess>(folder_.path() / "guest");
}

// A failed case shows how each program ended and what it logged, whichever check failed
// (a wait that came to nothing says nothing of the other side).
DirectMatch::~DirectMatch() {
    // A passing case prints nothing.
    if (!::testing::Test::HasFailure()) return;
    for (GameProcess* side : {host_.get(), guest_.get()}) {
        const std::string end =
            side->running() ? "still running" : "ended with " + std::to_string(side->wait_exit());
        std::cerr << "--- " << side->folder().filename().string() << ", " << end << ":\n"
                  << side->log();
    }
}

bool udp_proxy_built() { return kUdpProxy != nullptr; }

void DirectMatch::start(const DirectMatchSetup& setup) {
    setup_ = setup;
    // Without the proxy, each side's peer is the other's own port.
    host_port_ = free_udp_port();
    guest_port_ = free_udp_port();
    host_peer_ = guest_port_;
    guest_peer_ = host_port_;
    // Either fixed "set" commands or scheduled ones need the proxy, and a build without it throws
    // here rather than running unproxied.
    if (!setup.proxy.empty() || !setup.proxy_at.empty()) {
        if (kUdpProxy == nullptr) throw std::runtime_error("no lossy UDP proxy in this build");
        std::vector<std::string> argv = {kUdpProxy, "--seed", std::to_string(setup.proxy_seed),
                                         "--duration-s", "300"};
        for (const std::string& set : setup.proxy) {
            argv.push_back("--set");
            argv.push_back(set);
        }
        for (const auto& [ms, command] : setup.proxy_at) {
            argv.push_back("--at");
            argv.push_back(std::to_string(ms));
            argv.push_back(command);
        }
        proxy_ = std::make_unique<ChildProcess>(argv);
        const std::string ready = proxy_->expect("READY ");
        if (ready.empty()) throw std::runtime_error("the proxy did not start");
        // Only the first pair is used: its first port is the host's peer (x), its second the
        // guest's (y).
        const auto ports = nlohmann::json::parse(ready)["pairs"][0];
        host_peer_ = ports[0].get<std::uint16_t>();
        guest_peer_ = ports[1].get<std::uint16_t>();
        // Both sides are taught before either game starts, while their ports are still free to
        // open.
        teach_proxy(host_port_, host_peer_);
        teach_proxy(guest_port_, guest_peer_);
    }
    // The per-side lines are written after the shared ones.
    host_->write_options(setup.options);
    host_->write_options(setup.host_options);
    guest_->write_options(setup.options);
    guest_->write_options(setup.guest_options);
    std::map<std::string, std::string> env = both_env(setup);
    // host_env entries replace same-named ones from both_env.
    for (const auto& [name, value] : setup.host_env) env[name] = value;
    std::vector<std::string> args = {"--host", std::to_string(host_port_), "127.0.0.1",
                                     std::to_string(host_peer_)};
    args.insert(args.end(), setup.args.begin(), setup.args.end());
    host_->start(args, env, setup.limit_s);
    // start_guest reads setup_, copied at the top of start.
    if (setup.start_guest) start_guest();
}

void DirectMatch::start_guest() {
    std::map<std::string, std::string> env = both_env(setup_);
    for (const auto& [name, value] : setup_.guest_env) env[name] = value;
    std::vector<std::string> args = {"--join", std::to_string(guest_port_), "127.0.0.1",
                                     std::to_string(guest_peer_)};
    args.insert(args.end(), setup_.args.begin(), setup_.args.end());
    guest_->start(args, env, setup_.limit_s);
}

std::string DirectMatch::proxy_command(const std::string& line) {
    if (!proxy_) return "";
    proxy_->write_line(line);
    return proxy_->expect("OK ");
}

std::string DirectMatch::proxy_stats() {
    // After the proxy has ended, each later call returns the saved line; it is "" if there never
    // was a proxy.
    if (!proxy_) return stats_;
    // Closing its input and waiting lets the proxy finish before its last STATS line is read.
    proxy_->close_input();
    proxy_->wait();
    stats_ = proxy_->expect("STATS ");
    proxy_.reset();
    return stats_;
}

}  // namespace zephon::test
