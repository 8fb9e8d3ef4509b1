// oq-netpeer: one player of an online match, headless (see CMakeLists.txt). Prints
// "CODE <code>" when it hosts a lobby (again after taking the lobby over), "CONNECTED
// <path>" once a link is verified, "ROUND <n>" once a round's configuration is agreed, and
// writes its JSON summary at the end. Exit codes are
// the PeerResult values; 2 for a bad command line.

#include <bit>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "net/build_fingerprint.h"
#include "net/lobby_client.h"
#include "net/lobby_flow.h"
#include "net/udp_transport.h"
#include "tools/netpeer/match_driver.h"
#include "tools/netpeer/peer_options.h"

using namespace zephon;
using namespace zephon::netpeer;

namespace {

// Minimum gap between start_match calls while the host still sees everyone ready in the lobby, so
// an unanswered start is re-sent once a second instead of on every 5 ms pass.
constexpr std::int64_t kStartRetryMs = 1000;

// Flushes after each line, so a process reading stdout through a pipe sees CODE, CONNECTED and
// RESULT as soon as they are printed.
void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// True once the roster has at least players entries and every other entry is ready; the caller's
// own ready flag is not checked.
bool everyone_ready(const net::LobbyFlow& flow, int players) {
    if (static_cast<int>(flow.roster.size()) < players) return false;
    for (const net::RosterEntry& entry : flow.roster) {
        if (!entry.ready && entry.seat != flow.my_seat) return false;
    }
    return true;
}

// Indents the JSON one space per level; an empty summary_path sends it to stdout instead of a
// file.
void write_summary(const PeerOptions& options, const nlohmann::json& summary) {
    const std::string text = summary.dump(1) + "\n";
    if (options.summary_path.empty()) {
        std::fputs(text.c_str(), stdout);
        return;
    }
    std::ofstream(options.summary_path) << text;
}

}  // namespace

int main(int argc, char** argv) {
    PeerOptions options;
    if (!parse_peer_options(argc, argv, options)) return 2;
    const auto origin = std::chrono::steady_clock::now();
    // Milliseconds since start, so the deadline (limit_s seconds) and every flow timestamp share
    // one origin.
    const Clock now = [origin] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - origin)
            .count();
    };
    const std::int64_t deadline = options.limit_s * 1000LL;

    nlohmann::json summary;
    summary["fingerprint"] = net::build_fingerprint();
    net::UdpTransport udp;
    if (!udp.open(0)) {
        std::fprintf(stderr, "oq-netpeer: cannot open a UDP socket\n");
        return 2;
    }
    net::LobbyClient client;
    net::LobbyConfig config;
    config.matchmaker_url = options.ws_url;
    config.probe_host = options.probe_host;
    config.probe_port = options.probe_port;
    config.player_name = options.name;
    // A negative build_hash option makes the peer announce its own build fingerprint.
    config.build_hash = options.build_hash >= 0 ? static_cast<std::uint32_t>(options.build_hash)
                                                : net::build_fingerprint();
    net::LobbyFlow flow(config, &udp, &client);
    // With no join code this peer creates a lobby and hosts it; otherwise it joins the lobby by
    // code.
    if (options.join_code.empty()) {
        flow.create(options.name, options.is_public, options.max_seats);
    } else {
        flow.join(options.join_code);
    }

    // Stays TimeLimit if the deadline passes before any other outcome.
    PeerResult result = PeerResult::TimeLimit;
    std::string shown_code;
    bool ready_sent = false;
    std::int64_t last_start = -1;
    while (now() < deadline) {
        flow.step(now());
        if (flow.state == net::kFlowFailed) {
            result = PeerResult::LobbyFailed;
            break;
        }
        if (flow.state == net::kFlowInLobby) {
            // Recomputed on every pass because the host seat can change, and a peer that becomes
            // host then prints its code and starts the match.
            const bool hosting = flow.my_seat >= 0 && flow.my_seat == flow.host_seat;
            if (!ready_sent) {
                flow.set_ready(true);
                ready_sent = true;
            }
            if (hosting && flow.lobby_code != shown_code) {
                shown_code = flow.lobby_code;
                say("CODE " + shown_code);
            }
            // A leave_in_lobby host quits as soon as a second player is listed, before any ready
            // check.
            if (hosting && options.leave_in_lobby && flow.roster.size() >= 2) {
                result = PeerResult::Left;
                break;
            }
            if (hosting && everyone_ready(flow, options.players) &&
                (last_start == -1 || now() - last_start >= kStartRetryMs)) {
                flow.start_match();
                last_start = now();
            }
        }
        // The link kind is printed once, and play_match runs under the same deadline; the loop
        // ends after it returns.
        if (flow.state == net::kFlowConnected) {
            say(std::string("CONNECTED ") +
                (flow.active_transport()->kind() == net::TransportKind::Relayed   ? "relayed"
                 : flow.active_transport()->kind() == net::TransportKind::StarHub ? "star-hub"
                                                                                  : "direct"));
            result = play_match(flow, options, now, deadline, summary);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    // Written for every outcome, including lobby failure and time limit, and RESULT is printed
    // only after the summary.
    summary["result"] = peer_result_name(result);
    summary["error"] = flow.error_text;
    summary["seat"] = flow.my_seat;
    summary["host"] = flow.my_seat >= 0 && flow.my_seat == flow.host_seat;
    summary["local_seats"] = flow.local_seats;
    summary["all_seats"] = flow.all_seats;
    summary["elapsed_ms"] = now();
    write_summary(options, summary);
    say(std::string("RESULT ") + peer_result_name(result));
    return static_cast<int>(result);
}
