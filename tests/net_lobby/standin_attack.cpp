#include "tests/net_lobby/standin_attack.h"

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "tests/net_lobby/raw_ws_client.h"

namespace zephon::net::testing {

namespace {

using nlohmann::json;

constexpr const char* kBuildHash = "0x00C0FFEE";
// The client's limit on one message; every field sent here stays within it.
constexpr std::size_t kMessageLimit = 1024 * 1024;
constexpr std::size_t kFieldBytes = kMessageLimit / 16;
constexpr std::size_t kStalledBytes = kMessageLimit / 8;
// The flood stops here if the stand-in never closes it: far more answers than it may hold.
constexpr int kFloodRequests = 20000;
// The well-behaved client goes round after this many attack steps.
constexpr std::size_t kStepsPerRoundTrip = 30;
constexpr int kFloodPerRoundTrip = 1000;
// Where each member of the stalled crowd stops inside its message.
constexpr std::size_t kStoppedAfterBytes = 20 * 1024;
// Connections that stop inside their upgrade request, ahead of the stalled crowd.
constexpr std::size_t kStoppedHandshakes = 100;
// Files this process keeps open beside the sockets of both.
constexpr rlim_t kOtherFiles = 64;

json stats(StandinProcess& standin) {
    const std::string line = standin.control("stats");
    if (line.rfind("STATS ", 0) != 0) return json::object();
    return json::parse(line.substr(6), nullptr, false);
}

// Waits until its stats show what `holds` asks of them; false when the stand-in ended
// first (by itself or by its hard limit).
template <typename Holds>
bool wait_for_stats(StandinProcess& standin, Holds holds) {
    while (standin.running()) {
        if (holds(stats(standin))) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Waits until its stats show `lobbies` lobbies and `members` members.
bool wait_for_lobbies(StandinProcess& standin, std::size_t lobbies, std::size_t members) {
    return wait_for_stats(standin, [&](const json& now) {
        return now.value("lobbies", -1) == static_cast<long>(lobbies) &&
               now.value("members", -1) == static_cast<long>(members);
    });
}

// Whether the stand-in has ended this connection: the end of the stream or a reset
// waits to be read (nothing else is ever sent to a stopped message's connection but
// answers that came before, which are read and dropped here).
bool ended_by_server(int fd) {
    char buffer[16384];
    for (;;) {
        pollfd readable{fd, POLLIN, 0};
        if (poll(&readable, 1, 0) <= 0) return false;
        const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n <= 0) return true;
    }
}

// The oversized requests: each would store, forward or build a field of 64 KiB.
std::string oversized_request(std::size_t step) {
    const std::string field(kFieldBytes, 'F');
    switch (step % 4) {
    case 0:
        return json{{"type", "CreateLobby"}, {"visibility", "public"}, {"name", "x"},
                    {"build_hash", field},   {"player", "x"},          {"max_seats", 2}}
            .dump();
    case 1: return json{{"type", "ListPublic"}, {"build_hash", field}}.dump();
    case 2:
        return json{{"type", "Candidates"},
                    {"lobby_id", "x"},
                    {"seat", 0},
                    {"list", {{{"kind", "host"}, {"addr", field}}}}}
            .dump();
    default:
        return json{{"type", "StartMatch"},
                    {"host_token", "x"},
                    {"lobby_id", "x"},
                    {"input_delay", 2},
                    {"match_config_digest", field}}
            .dump();
    }
}

class WellBehavedClient {
public:
    WellBehavedClient(const std::string& url, StandinServiceReport& report)
        : client_(url), report_(report) {
        report_.served = client_.upgraded();
    }

    void round_trip() {
        if (!report_.served) return;
        const auto start = std::chrono::steady_clock::now();
        const bool answered =
            client_.send_text(R"({"type":"Heartbeat"})") && client_.read_type("HeartbeatAck") &&
            client_.send_text(json{{"type", "ListPublic"}, {"build_hash", kBuildHash}}.dump()) &&
            client_.read_type("PublicList");
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        if (!answered) report_.served = false;
        report_.round_trip_ms.push_back(took.count());
    }

private:
    RawWsClient client_;
    StandinServiceReport& report_;
};

// Raises this process's limit on open files to `count` where it is lower (its hard limit
// too, which root may); false when that is refused.
bool allow_open_files(rlim_t count) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur >= count) return true;
    limit.rlim_cur = count;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < count) limit.rlim_max = count;
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// Waits until the stand-in holds the stopped message of every connection it keeps but the
// well-behaved client's.
bool wait_for_stopped_messages(StandinProcess& standin, StalledCrowdReport& report) {
    std::size_t open = 0;
    const bool held_all = wait_for_stats(standin, [&](const json& now) {
        open = now.value("connections", 0u);
        return open > 0 && now.value("held_bytes", 0u) >= (open - 1) * kStoppedAfterBytes;
    });
    if (held_all) report.open_held = open;
    return held_all;
}

}  // namespace

long process_status_kib(long pid, const char* field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const std::string wanted = std::string(field) + ":";
    std::string key;
    while (status >> key) {
        if (key == wanted) {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

StandinAttackReport attack_standin(StandinProcess& standin) {
    StandinAttackReport report;
    WellBehavedClient good(standin.ws_url, report);
    good.round_trip();
    report.rss_before_kib = process_status_kib(standin.pid(), "VmRSS");

    // The crowd: every member holds a public lobby, so that every public list is long.
    std::vector<std::unique_ptr<RawWsClient>> crowd;
    report.crowd_seated = true;
    for (std::size_t i = 0; i < kAttackCrowd; ++i) {
        auto member = std::make_unique<RawWsClient>(standin.ws_url);
        const std::string create = json{
            {"type", "CreateLobby"},
            {"visibility", "public"},
            {"name", "crowd " + std::to_string(i)},
            {"build_hash", kBuildHash},
            {"player", "p"},
            {"max_seats", 2}}.dump();
        if (!member->upgraded() || !member->send_text(create)) report.crowd_seated = false;
        crowd.push_back(std::move(member));
        if (i % kStepsPerRoundTrip == 0) good.round_trip();
    }
    report.crowd_seated =
        report.crowd_seated && wait_for_lobbies(standin, kAttackCrowd, kAttackCrowd);
    good.round_trip();

    // The flooder asks for the long list again and again and reads none of it.
    {
        RawWsClient flooder(standin.ws_url);
        const std::string ask = json{{"type", "ListPublic"}, {"build_hash", kBuildHash}}.dump();
        for (int i = 0; i < kFloodRequests && !report.flooder_closed; ++i) {
            report.flooder_closed = !flooder.send_text(ask);
            if (i % kFloodPerRoundTrip == 0) good.round_trip();
        }
    }
    good.round_trip();

    // Oversized fields from every member of the crowd.
    for (std::size_t i = 0; i < crowd.size(); ++i) {
        crowd[i]->send_text(oversized_request(i));
        if (i % kStepsPerRoundTrip == 0) good.round_trip();
    }
    good.round_trip();

    // Every member stops inside a message of nearly the client's limit. The stand-in
    // cannot hold them all: it closes some, which shows that it has read up to its bound.
    const std::string part(kStalledBytes, 'S');
    for (std::size_t i = 0; i < crowd.size(); ++i) {
        crowd[i]->send_partial(kMessageLimit - 16, part);
        if (i % kStepsPerRoundTrip == 0) good.round_trip();
    }
    while (!report.stalled_closed && standin.running()) {
        for (const auto& member : crowd) {
            if (ended_by_server(member->fd())) report.stalled_closed = true;
        }
        if (!report.stalled_closed) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    good.round_trip();

    crowd.clear();
    report.all_gone = wait_for_lobbies(standin, 0, 0);
    good.round_trip();
    report.rss_peak_kib = process_status_kib(standin.pid(), "VmHWM");
    report.rss_after_kib = process_status_kib(standin.pid(), "VmRSS");
    return report;
}

StalledCrowdReport stall_standin(StandinProcess& standin) {
    StalledCrowdReport report;
    report.sockets_allowed = allow_open_files(kStoppedHandshakes + kStalledCrowd + kOtherFiles);
    if (!report.sockets_allowed) return report;
    WellBehavedClient good(standin.ws_url, report);
    good.round_trip();
    report.rss_before_kib = process_status_kib(standin.pid(), "VmRSS");

    // Silent longest when the stand-in is full, these go first. Each closing is under way
    // before the stand-in answers the next upgrade, so each has ended by the crowd's end.
    std::vector<std::unique_ptr<RawWsClient>> handshakes;
    for (std::size_t i = 0; i < kStoppedHandshakes; ++i) {
        handshakes.push_back(std::make_unique<RawWsClient>(standin.ws_url, false));
    }
    const std::string part(kStoppedAfterBytes, 'S');
    std::vector<std::unique_ptr<RawWsClient>> crowd;
    for (std::size_t i = 0; i < kStalledCrowd; ++i) {
        auto member = std::make_unique<RawWsClient>(standin.ws_url);
        if (member->upgraded() && member->send_partial(kMessageLimit, part)) ++report.upgraded;
        crowd.push_back(std::move(member));
        if (i % kStepsPerRoundTrip == 0) good.round_trip();
    }
    report.handshakes_closed =
        std::all_of(handshakes.begin(), handshakes.end(),
                    [](const auto& stopped) { return ended_by_server(stopped->fd()); });
    good.round_trip();
    if (wait_for_stopped_messages(standin, report)) {
        report.rss_held_kib = process_status_kib(standin.pid(), "VmRSS");
    }
    good.round_trip();

    {
        RawWsClient newcomer(standin.ws_url);
        report.newcomer_served = newcomer.upgraded() &&
                                 newcomer.send_text(R"({"type":"Heartbeat"})") &&
                                 newcomer.read_type("HeartbeatAck");
    }
    handshakes.clear();
    crowd.clear();
    report.all_gone =
        wait_for_stats(standin, [](const json& now) { return now.value("connections", 0u) <= 1u; });
    good.round_trip();
    // The system updates the high-water mark lazily: the sample taken while the crowd was
    // held may stand above it.
    report.rss_peak_kib = std::max(process_status_kib(standin.pid(), "VmHWM"), report.rss_held_kib);
    report.rss_after_kib = process_status_kib(standin.pid(), "VmRSS");
    return report;
}

}  // namespace zephon::net::testing
