// oq-udpproxy: relays UDP between pairs of loopback ports, shaping each direction with a
// seeded LinkProfile. For pair i, what side X sends to port x_i leaves from port y_i to
// side Y, and back; each side's address is learned from the first datagram it sends, and
// each side always hears the other from the same proxy port.
//
// Prints "READY {"pairs":[[x,y],...]}" once bound. Commands, on standard input or
// scheduled with --at MS "COMMAND":
//   set DIR SETTING...   DIR: all, xy, yx, i (both ways of pair i), i:xy, i:yx
//   stats                one "STATS {json}" line
// Ends when standard input closes or after --duration-s seconds, with a last STATS line
// (datagrams, bytes, deliveries, drops, duplicates, truncated and injected datagrams per
// direction).
//
// Each turn of the loop takes the commands before the datagrams that wait: once a command
// is answered, every datagram sent before it was written is shaped before the next
// command takes effect.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <queue>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/udpproxy/link_profile.h"

using namespace zephon::udpproxy;

namespace {

// One direction's profile, changed by set commands, together with the shaper that applies it and
// keeps that direction's stats.
struct Direction {
    LinkProfile profile;
    LinkShaper shaper;
    explicit Direction(std::uint64_t seed) : shaper(seed) {}
};

struct Side {
    int socket = -1;
    std::uint16_t port = 0;
    // Once set it never changes, and datagrams from any other address are ignored.
    std::optional<sockaddr_in> peer;  // learned from its first datagram
};

struct Pair {
    Side x;
    Side y;
    Direction xy;
    Direction yx;
    // The seeds differ per direction: with --seed 1, pair 0 uses 3 and 4, and pair 1 (7920) uses
    // 15841 and 15842.
    Pair(std::uint64_t seed) : xy(seed * 2 + 1), yx(seed * 2 + 2) {}
};

struct Pending {
    std::int64_t at = 0;
    std::uint64_t order = 0;
    int socket = -1;
    const Side* to = nullptr;
    std::vector<std::uint8_t> data;
    // With std::greater this makes a queue ordered by earliest due time, with ties left in arrival
    // order through the running order number.
    bool operator>(const Pending& o) const { return at != o.at ? at > o.at : order > o.order; }
};

std::int64_t now_ms() {
    // Times are milliseconds since the first call, on the steady clock, so wall-clock changes do
    // not move deliveries.
    static const auto origin = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 origin)
        .count();
}

bool bind_loopback(Side& side) {
    side.socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (side.socket < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays zero, so the system chooses one, and getsockname reads it back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(side.socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return false;
    socklen_t length = sizeof address;
    ::getsockname(side.socket, reinterpret_cast<sockaddr*>(&address), &length);
    side.port = ntohs(address.sin_port);
    return true;
}

nlohmann::json stats_json(const std::vector<std::unique_ptr<Pair>>& pairs) {
    nlohmann::json out = nlohmann::json::object();
    const auto one = [](const DirectionStats& s) {
        // bytes_per_s spans the first to the last arrival: 50000 bytes over 2000 ms gives 25000.
        // It is 0 until two arrivals fall in different milliseconds.
        const std::int64_t span = s.last_ms - s.first_ms;
        return nlohmann::json{
            {"datagrams", s.datagrams},
            {"bytes_per_s", span > 0 ? s.bytes * 1000 / static_cast<std::uint64_t>(span) : 0},
            {"bytes", s.bytes},
            {"delivered", s.delivered},
            {"dropped", s.dropped},
            {"duplicated", s.duplicated},
            {"truncated", s.truncated},
            {"injected", s.injected}};
    };
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        // Keys name pair and direction, such as "0:xy", matching the DIR forms of set.
        out[std::to_string(i) + ":xy"] = one(pairs[i]->xy.shaper.stats);
        out[std::to_string(i) + ":yx"] = one(pairs[i]->yx.shaper.stats);
    }
    return out;
}

// "set DIR SETTING..." or "stats"; the answer line.
std::string run_command(const std::string& line, std::vector<std::unique_ptr<Pair>>& pairs) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "stats") return "STATS " + stats_json(pairs).dump();
    // Any other verb is answered with ERR and the line echoed back.
    if (verb != "set") return "ERR " + line;
    std::string dir;
    words >> dir;
    std::vector<Direction*> targets;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const std::string n = std::to_string(i);
        // "xy" selects that direction in every pair, a bare index selects both of its directions,
        // and "all" selects everything.
        if (dir == "all" || dir == "xy" || dir == n || dir == n + ":xy") {
            targets.push_back(&pairs[i]->xy);
        }
        if (dir == "all" || dir == "yx" || dir == n || dir == n + ":yx") {
            targets.push_back(&pairs[i]->yx);
        }
    }
    if (targets.empty()) return "ERR " + line;
    std::string setting;
    // One time for all targets, so a blackout set on several directions covers the same span in
    // each.
    const std::int64_t now = now_ms();
    while (words >> setting) {
        for (Direction* d : targets) {
            // The first refused setting stops the command. Settings and targets handled before it
            // stay applied, though the answer is ERR.
            if (!apply_setting(d->profile, setting, now)) return "ERR " + line;
        }
    }
    return "OK " + line;
}

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Each answer is flushed at once, so a process reading the pipe sees it without waiting for
    // the buffer.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    int pair_count = 1;
    std::uint64_t seed = 1;
    std::int64_t duration_ms = 600000;
    std::vector<std::string> initial;
    std::multimap<std::int64_t, std::string> scheduled;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--pairs" && i + 1 < argc) {
            pair_count = std::atoi(argv[++i]);
        } else if (arg == "--seed" && i + 1 < argc) {
            // Base 0 also accepts hexadecimal ("0x10") and octal seeds.
            seed = std::strtoull(argv[++i], nullptr, 0);
        } else if (arg == "--duration-s" && i + 1 < argc) {
            duration_ms = std::atoll(argv[++i]) * 1000;
        } else if (arg == "--set" && i + 1 < argc) {
            initial.push_back(std::string("set ") + argv[++i]);
        } else if (arg == "--at" && i + 2 < argc) {
            const std::int64_t at = std::atoll(argv[++i]);
            // --at times are measured from the start of the loop. Commands due at the same time
            // run in the order given.
            scheduled.emplace(at, argv[++i]);
        } else {
            std::fprintf(stderr,
                         "usage: oq-udpproxy [--pairs N] [--seed S] [--duration-s S] "
                         "[--set \"DIR SETTING...\"]... [--at MS \"COMMAND\"]...\n");
            return 2;
        }
    }
    // A pair count outside 1 to 64 exits with code 2 and no message.
    if (pair_count < 1 || pair_count > 64) return 2;

    std::vector<std::unique_ptr<Pair>> pairs;
    nlohmann::json ports = nlohmann::json::array();
    for (int i = 0; i < pair_count; ++i) {
        pairs.push_back(std::make_unique<Pair>(seed + static_cast<std::uint64_t>(i) * 7919));
        if (!bind_loopback(pairs.back()->x) || !bind_loopback(pairs.back()->y)) return 1;
        ports.push_back({pairs.back()->x.port, pairs.back()->y.port});
    }
    for (const std::string& command : initial) {
        const std::string answer = run_command(command, pairs);
        // Any initial --set that is not answered OK ends the program before READY is printed.
        if (answer.rfind("OK", 0) != 0) {
            std::fprintf(stderr, "oq-udpproxy: %s\n", answer.c_str());
            return 2;
        }
    }
    say("READY " + nlohmann::json{{"pairs", ports}}.dump());

    std::priority_queue<Pending, std::vector<Pending>, std::greater<>> queue;
    std::uint64_t order = 0;
    std::string input;
    bool input_open = true;
    std::vector<pollfd> fds;
    // 65536 bytes holds any IPv4 UDP datagram, so recvfrom never cuts one short.
    std::vector<std::uint8_t> buffer(65536);
    const std::int64_t started = now_ms();
    // The loop ends when standard input closes or the duration has passed. Datagrams still queued
    // at that point are never sent.
    while (input_open && now_ms() - started < duration_ms) {
        const std::int64_t now = now_ms();
        // Scheduled commands run first in each turn, before due deliveries and before new
        // datagrams are read.
        while (!scheduled.empty() && scheduled.begin()->first <= now - started) {
            say(run_command(scheduled.begin()->second, pairs));
            scheduled.erase(scheduled.begin());
        }
        while (!queue.empty() && queue.top().at <= now) {
            const Pending& p = queue.top();
            // A datagram for a side not yet heard from is discarded, because there is no address
            // to send it to.
            if (p.to->peer) {
                ::sendto(p.socket, p.data.data(), p.data.size(), 0,
                         reinterpret_cast<const sockaddr*>(&*p.to->peer), sizeof(sockaddr_in));
            }
            queue.pop();
        }
        fds.clear();
        fds.push_back({STDIN_FILENO, POLLIN, 0});
        for (const auto& pair : pairs) {
            fds.push_back({pair->x.socket, POLLIN, 0});
            fds.push_back({pair->y.socket, POLLIN, 0});
        }
        // The wait is no more than 20 ms, and shorter when the next delivery is due sooner. This
        // keeps deliveries and --at commands close to their times.
        int wait = 20;
        if (!queue.empty())
            wait = static_cast<int>(std::max<std::int64_t>(0, queue.top().at - now));
        wait = std::min(wait, 20);
        // If poll fails, for example when interrupted by a signal, the turn starts again.
        if (::poll(fds.data(), fds.size(), wait) < 0) continue;
        if (fds[0].revents != 0) {
            char chunk[4096];
            const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
            // End of input or a read error stops the loop after this turn's datagrams are taken.
            if (got <= 0) {
                input_open = false;
            } else {
                input.append(chunk, static_cast<std::size_t>(got));
                // Only complete lines run. A partial line waits in input for the next read, and
                // empty lines are skipped.
                for (auto nl = input.find('\n'); nl != std::string::npos; nl = input.find('\n')) {
                    const std::string line = input.substr(0, nl);
                    input.erase(0, nl + 1);
                    if (!line.empty()) say(run_command(line, pairs));
                }
            }
        }
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            Pair& pair = *pairs[i];
            const struct {
                Side& from;
                Side& to;
                Direction& direction;
            } ways[] = {{pair.x, pair.y, pair.xy}, {pair.y, pair.x, pair.yx}};
            for (const auto& way : ways) {
                // Each non-blocking socket is drained until recvfrom fails, so a turn takes every
                // datagram already waiting.
                while (true) {
                    sockaddr_in sender{};
                    socklen_t length = sizeof sender;
                    const ssize_t got = ::recvfrom(way.from.socket, buffer.data(), buffer.size(), 0,
                                                   reinterpret_cast<sockaddr*>(&sender), &length);
                    if (got < 0) break;
                    // The first sender on a port becomes that side for good.
                    if (!way.from.peer) way.from.peer = sender;
                    // One side per port: a stranger's datagram is not carried.
                    if (way.from.peer->sin_port != sender.sin_port ||
                        way.from.peer->sin_addr.s_addr != sender.sin_addr.s_addr) {
                        continue;
                    }
                    // Each datagram's arrival time is read as it is taken, and this time feeds the
                    // stats and the blackout check.
                    const std::int64_t at = now_ms();
                    LinkShaper& shaper = way.direction.shaper;
                    const LinkProfile& profile = way.direction.profile;
                    for (const std::int64_t when :
                         shaper.schedule(profile, at, static_cast<std::size_t>(got))) {
                        // Each copy takes its own truncation draw, so a duplicate may be cut while
                        // the original is not.
                        std::vector<std::uint8_t> copy(buffer.begin(), buffer.begin() + got);
                        shaper.maybe_truncate(profile, copy);
                        // The Side pointer stays valid because every Pair lives behind its own
                        // unique_ptr and is never moved.
                        queue.push({when, order++, way.to.socket, &way.to, std::move(copy)});
                    }
                    // Junk is due at arrival, so under any delay it leaves before the datagram's
                    // copies. With no delay the copies' lower order numbers send them first.
                    if (auto junk = shaper.maybe_junk(profile); !junk.empty())
                        queue.push({at, order++, way.to.socket, &way.to, std::move(junk)});
                }
            }
        }
    }
    // A final STATS line is printed whichever way the loop ended.
    say("STATS " + stats_json(pairs).dump());
    for (const auto& pair : pairs) {
        ::close(pair->x.socket);
        ::close(pair->y.socket);
    }
    return 0;
}
