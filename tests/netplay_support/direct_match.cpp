#include "tests/netplay_support/direct_match.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace zephon::test {
namespace {

// The proxy learns each side's address from the first datagram it gets from it. A guest
// sends nothing before it hears the host, so each side's address is taught beforehand: one
// byte from the side's own (still free) port to its proxy port.
void teach_proxy(std::uint16_t from_port, std::uint16_t proxy_port) {
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(from_port);
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot teach the proxy");
    address.sin_port = htons(proxy_port);
    const std::uint8_t byte = 0;
    ::sendto(s, &byte, 1, 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::close(s);
}

}  // namespace

DirectMatch::DirectMatch(const std::string& name) : folder_(name) {
    host_ = std::make_unique<GameProcess>(folder_.path() / "host");
    guest_ = std::make_unique<GameProcess>(folder_.path() / "guest");
}

DirectMatch::~DirectMatch() = default;

bool udp_proxy_built() {
#ifdef ZEPHON_UDPPROXY_PATH
    return true;
#else
    return false;
#endif
}

void DirectMatch::start(const DirectMatchSetup& setup) {
    setup_ = setup;
    host_port_ = free_udp_port();
    guest_port_ = free_udp_port();
    host_peer_ = guest_port_;
    guest_peer_ = host_port_;
    if (!setup.proxy.empty() || !setup.proxy_at.empty()) {
#ifndef ZEPHON_UDPPROXY_PATH
        throw std::runtime_error("no lossy UDP proxy in this build");
#else
        std::vector<std::string> argv = {ZEPHON_UDPPROXY_PATH, "--seed",
                                         std::to_string(setup.proxy_seed), "--duration-s", "300"};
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
        const auto ports = nlohmann::json::parse(ready)["pairs"][0];
        host_peer_ = ports[0].get<std::uint16_t>();
        guest_peer_ = ports[1].get<std::uint16_t>();
        teach_proxy(host_port_, host_peer_);
        teach_proxy(guest_port_, guest_peer_);
#endif
    }
    host_->write_options(setup.options);
    host_->write_options(setup.host_options);
    guest_->write_options(setup.options);
    guest_->write_options(setup.guest_options);
    std::map<std::string, std::string> env = setup.env;
    for (const auto& [name, value] : setup.host_env) env[name] = value;
    std::vector<std::string> args = {"--host", std::to_string(host_port_), "127.0.0.1",
                                     std::to_string(host_peer_)};
    args.insert(args.end(), setup.args.begin(), setup.args.end());
    host_->start(args, env, setup.limit_s);
    if (setup.start_guest) start_guest();
}

void DirectMatch::start_guest() {
    std::map<std::string, std::string> env = setup_.env;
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
    if (!proxy_) return stats_;
    proxy_->close_input();
    proxy_->wait();
    stats_ = proxy_->expect("STATS ");
    proxy_.reset();
    return stats_;
}

}  // namespace zephon::test
