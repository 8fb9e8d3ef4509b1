// oq-standin: the matchmaking services on one machine, for tests and development. Binds
// 127.0.0.1 only, prints one READY line naming its addresses, takes test controls on
// standard input (see lobby_controls.h) and ends when standard input closes.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "tools/standin/event_loop.h"
#include "tools/standin/lobby_controls.h"
#include "tools/standin/lobby_rooms.h"
#include "tools/standin/lobby_server.h"
#include "tools/standin/relay_service.h"

using namespace zephon::standin;

namespace {

// All diagnostics go to standard error, so standard output carries only the READY line and the
// answers to controls.
void log_line(const std::string& line) { std::fprintf(stderr, "oq-standin: %s\n", line.c_str()); }

struct Options {
    std::string cert;
    std::string key;
    std::uint16_t ws_port = 0;
    std::uint16_t probe_port = 0;
    std::uint16_t relay_port = 0;
};

// Accepts only a whole decimal number from 0 to 65535. Empty text, trailing characters as in
// "80x", and negatives fail. strtol clamps huge values, which the range check then rejects.
bool parse_port(const char* text, std::uint16_t& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || value < 0 || value > 65535) return false;
    out = static_cast<std::uint16_t>(value);
    return true;
}

// Any unknown argument, or a flag without enough values after it (two for --tls, one for the
// others), fails the whole parse, and main prints the usage and returns 2. A repeated flag
// overwrites the earlier value.
bool parse_options(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_one = i + 1 < argc;
        if (arg == "--tls" && i + 2 < argc) {
            options.cert = argv[++i];
            options.key = argv[++i];
        } else if (arg == "--ws-port" && has_one) {
            if (!parse_port(argv[++i], options.ws_port)) return false;
        } else if (arg == "--probe-port" && has_one) {
            if (!parse_port(argv[++i], options.probe_port)) return false;
        } else if (arg == "--relay-port" && has_one) {
            if (!parse_port(argv[++i], options.relay_port)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// The relay answers through a future (a delayed grant comes from a timer on this same
// loop), so it is polled instead of waited for.
void await_grant(EventLoop& loop,
                 std::shared_ptr<std::future<std::optional<RelayAllocation>>> pending,
                 std::function<void(std::optional<RelayGrant>)> done) {
    // wait_for(0) only checks readiness. Blocking here would stall the loop thread that runs the
    // relay's delay timer, so the future could never become ready.
    if (pending->wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        const std::optional<RelayAllocation> allocation = pending->get();
        if (!allocation) return done(std::nullopt);
        return done(RelayGrant{allocation->relay_addr, allocation->alloc_id});
    }
    // Polls again every 5 ms. Each rescheduled lambda copies the shared pointer, keeping the
    // future alive across polls.
    loop.after(std::chrono::milliseconds(5),
               [&loop, pending, done] { await_grant(loop, pending, done); });
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse_options(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: oq-standin [--tls CERT KEY] [--ws-port N] [--probe-port N] "
                     "[--relay-port N]\n");
        return 2;
    }
    EventLoop loop;
    RelayService relay(loop, log_line);
    LobbyServer server(loop, log_line);
    // A bound port that never answers: published in place of real candidates, it makes
    // every direct probe fail.
    const SilentPort silent(loop);
    const std::string silent_addr = "127.0.0.1:" + std::to_string(silent.port());

    LobbyCallbacks callbacks;
    callbacks.send = [&](ConnectionId id, const std::string& text) { server.send(id, text); };
    callbacks.disconnect = [&](ConnectionId id) { server.disconnect(id); };
    callbacks.log = log_line;
    callbacks.allocate_relay = [&](int seat_a, int seat_b,
                                   std::function<void(std::optional<RelayGrant>)> done) {
        // The future is move-only; wrapping it in a shared_ptr lets the copyable polling lambdas
        // share it.
        auto pending = std::make_shared<std::future<std::optional<RelayAllocation>>>(
            relay.request_allocation(seat_a, seat_b));
        await_grant(loop, pending, std::move(done));
    };
    LobbyRooms rooms(std::move(callbacks), silent_addr);
    // Set before open, so no connection can deliver text while rooms is still null.
    server.rooms = &rooms;

    // TLS is loaded before open, so the first accepted connection already uses it. A certificate
    // or key that does not load exits with 1.
    if (!options.cert.empty() && !server.use_tls(options.cert, options.key)) return 1;
    if (!server.open(options.ws_port, options.probe_port) ||
        !relay.open("127.0.0.1", options.relay_port)) {
        return 1;
    }
    const std::string ws_url = (options.cert.empty() ? "ws://127.0.0.1:" : "wss://localhost:") +
                               std::to_string(server.ws_port()) + "/ws";
    const nlohmann::json ready = {{"ws", ws_url},
                                  {"probe", "127.0.0.1:" + std::to_string(server.probe_port())},
                                  {"relay", "127.0.0.1:" + std::to_string(relay.port())},
                                  {"silent", silent_addr}};
    std::printf("READY %s\n", ready.dump().c_str());
    // Flushed at once so a process reading through a pipe sees READY immediately instead of when
    // the buffer fills.
    std::fflush(stdout);

    // Standard input closing (the test or the developer gone) ends the program.
    std::thread controls([&] {
        std::string line;
        while (std::getline(std::cin, line)) {
            // line is captured by value because getline overwrites it on the next read. The
            // control and its printed answer run on the loop thread, the same thread as rooms,
            // relay and server.
            loop.post([&rooms, &relay, &server, line] {
                const std::string answer = run_control(line, rooms, relay, server);
                std::printf("%s\n", answer.c_str());
                std::fflush(stdout);
            });
        }
        loop.post([&loop] { loop.stop(); });
    });
    // run blocks until the posted stop. The join then waits for the reader thread, which has
    // already left its loop by that point.
    loop.run();
    controls.join();
    log_line("stopped");
    return 0;
}
