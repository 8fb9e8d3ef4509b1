// Whole command-line matches that complete: straight, through a clean and a lossy proxy,
// through a blackout, with an agreed abandon, with the help key pressed on the host, and
// with a stranger sending well-formed datagrams to both machines.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>

#include "net/peer_codec.h"
#include "net/peer_message.h"
#include "net/udp_transport.h"
#include "tests/netplay_match/match_scenarios.h"

namespace zephon::test {
namespace {

constexpr std::uint64_t kHeaderBytes = 28;  // IPv4 and UDP

struct Traffic {
    double bytes_per_s = 0;
    double datagrams_per_s = 0;
};

// One direction of the proxy's last STATS line, with the IP and UDP headers counted.
Traffic traffic_of(const nlohmann::json& stats, const std::string& direction) {
    const auto& d = stats.at(direction);
    const double bytes = d.at("bytes").get<double>();
    const double datagrams = d.at("datagrams").get<double>();
    const double per_s = d.at("bytes_per_s").get<double>();
    if (bytes <= 0 || per_s <= 0) return {};
    const double seconds = bytes / per_s;
    return {(bytes + datagrams * kHeaderBytes) / seconds, datagrams / seconds};
}

// Prints the traffic of a run for the record and returns the proxy's statistics.
nlohmann::json report_traffic(DirectMatch& match, const std::string& run) {
    const std::string stats_text = match.proxy_stats();
    EXPECT_NE(stats_text, "");
    if (stats_text.empty()) return {};
    const auto stats = nlohmann::json::parse(stats_text);
    for (const auto& [direction, name] :
         {std::pair{"0:xy", "host to guest"}, std::pair{"0:yx", "guest to host"}}) {
        const Traffic t = traffic_of(stats, direction);
        std::cout << "traffic " << run << " " << name << ": " << static_cast<int>(t.bytes_per_s)
                  << " bytes/s, " << static_cast<int>(t.datagrams_per_s) << " datagrams/s "
                  << stats.at(direction).dump() << "\n";
    }
    return stats;
}

std::int64_t field_number(const std::map<std::string, std::string>& fields,
                          const std::string& name) {
    const auto found = fields.find(name);
    return found == fields.end() ? -1 : std::stoll(found->second);
}

TEST(CliMatch, CleanMatchAgreesEverywhere) {
    DirectMatch match("clean");
    match.start(two_round_setup());
    EXPECT_EQ(finish_both(match), std::make_pair(0, 0));
    expect_completed_match(match);
    EXPECT_EQ(only_netdiag(match.host()).at("bad"), "0");
    EXPECT_EQ(only_netdiag(match.guest()).at("bad"), "0");
}

TEST(CliMatch, CleanLinkStaysWithinItsTraffic) {
    ZEPHON_SKIP_WITHOUT_UDP_PROXY();
    DirectMatch match("clean-proxy");
    DirectMatchSetup setup = two_round_setup();
    setup.proxy = {"all delay=0"};
    match.start(setup);
    EXPECT_EQ(finish_both(match), std::make_pair(0, 0));
    expect_completed_match(match);
    const auto stats = report_traffic(match, "clean");
    if (stats.is_null()) return;
    // Each tick takes an input batch and a state hash each way, now and then a repair batch,
    // 28 bytes of headers apiece. The case prints what each run sent, pages between rounds
    // included: measured runs of the release and the sanitized programs sent 2340 to 3220
    // bytes a second each way, alone on a quiet machine and three at once on two busy
    // processors. A loaded machine confirms later, so its batches are longer; 250 bytes a
    // tick at 20 ticks a second leaves room for that and still catches a resend that grows
    // with the match.
    EXPECT_LE(traffic_of(stats, "0:xy").bytes_per_s, 5000);
    EXPECT_LE(traffic_of(stats, "0:yx").bytes_per_s, 5000);
}

TEST(CliMatch, LossyLinkCompletesWithoutDesync) {
    ZEPHON_SKIP_WITHOUT_UDP_PROXY();
    DirectMatch match("lossy");
    DirectMatchSetup setup = two_round_setup();
    setup.proxy = {
        "all loss=0.05 delay=25 jitter=15 reorder=0.05 dup=0.03 truncate=0.02 "
        "junk=0.03"};
    setup.proxy_seed = 11;
    match.start(setup);
    EXPECT_EQ(finish_both(match), std::make_pair(0, 0));
    expect_completed_match(match);
    const auto stats = report_traffic(match, "lossy");
    const auto host = only_netdiag(match.host());
    const auto guest = only_netdiag(match.guest());
    EXPECT_GT(field_number(host, "bad") + field_number(guest, "bad"), 0);
    EXPECT_GT(field_number(host, "rollbacks") + field_number(guest, "rollbacks"), 0);
}

TEST(CliMatch, BlackoutInMidRoundIsRidden) {
    ZEPHON_SKIP_WITHOUT_UDP_PROXY();
    DirectMatch match("blackout");
    DirectMatchSetup setup = two_round_setup(200);
    setup.proxy = {"all delay=5"};
    // Once the guest has played 40 ticks of round 0 the link goes dark both ways for 3 s.
    setup.guest_env["ZEPHON_TEST_EVENTS"] = "round 0 tick 40 => mark;" + results_keys(4);
    match.start(setup);
    ASSERT_NE(match.guest().wait_for("netplay: match config agreed"), std::string::npos)
        << match.guest().log() << match.host().log();
    ASSERT_NE(match.guest().wait_for("test events: step 1 fired"), std::string::npos)
        << match.guest().log();
    EXPECT_NE(match.proxy_command("set all blackout=0:3000"), "");
    EXPECT_EQ(finish_both(match), std::make_pair(0, 0));
    expect_completed_match(match);
    const auto stats = report_traffic(match, "blackout");
    if (stats.is_null()) return;
    EXPECT_GT(stats.at("0:xy").at("dropped").get<int>(), 30);
    EXPECT_GT(stats.at("0:yx").at("dropped").get<int>(), 30);
}

TEST(CliMatch, HostEscapeAbandonsTheRoundAsADraw) {
    DirectMatch match("abandon");
    DirectMatchSetup setup = two_round_setup(150);
    // No key on the guest's draw page: it closes by itself. Round 0 is a draw, so the guest
    // wins the match in rounds 1 and 2.
    setup.host_env["ZEPHON_TEST_EVENTS"] =
        "round 0 tick 100 => key Escape; report slide DRAW => key Return;" + results_keys(4);
    match.start(setup);
    EXPECT_EQ(finish_both(match), std::make_pair(0, 0));
    const auto host_lines = match.host().lines_with("netplay: round 0 abandoned at tick ");
    const auto guest_lines = match.guest().lines_with("netplay: round 0 abandoned at tick ");
    ASSERT_EQ(host_lines.size(), 1u) << match.host().log();
    ASSERT_EQ(guest_lines.size(), 1u) << match.guest().log();
    EXPECT_NE(host_lines[0].find(" — draw"), std::string::npos);
    const auto tick_of = [](const std::string& line) {
        return line.substr(line.find("at tick ") + 8);
    };
    EXPECT_EQ(tick_of(host_lines[0]), tick_of(guest_lines[0]));
    const MatchTrace host = read_trace(match.host().log());
    EXPECT_EQ(host.results.at(0), "winner=-1 wins=0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(compare_traces(host, read_trace(match.guest().log())), "");
    EXPECT_EQ(only_netdiag(match.host()).at("end"), "match-completed");
    EXPECT_EQ(only_netdiag(match.guest()).at("end"), "match-completed");
}

// Help would freeze the round, and a frozen machine is dropped by the other after 600
// silent pumps: in a networked round F1 only plays the refusal sound.
TEST(CliMatch, HelpKeyOnTheHostLeavesTheMatchRunning) {
    DirectMatch match("help-key");
    DirectMatchSetup setup = two_round_setup(150);
    setup.host_env["ZEPHON_TEST_EVENTS"] = "round 0 tick 60 => key F1;" + results_keys(4);
    match.start(setup);
    EXPECT_EQ(finish_both(match), std::make_pair(0, 0));
    EXPECT_EQ(match.host().lines_with("test events: step 1 fired").size(), 1u)
        << match.host().log();
    expect_completed_match(match);
    for (GameProcess* process : {&match.host(), &match.guest()})
        EXPECT_TRUE(process->lines_with("dropped").empty()) << process->log();
}

// Sends well-formed datagrams of every kind that could steer a match to both ports until
// stopped.
class Stranger {
public:
    Stranger(std::uint16_t a, std::uint16_t b) : ports_{a, b} {
        socket_.open(0);
        thread_ = std::thread([this] { run(); });
    }
    ~Stranger() {
        stop_ = true;
        thread_.join();
    }

private:
    void run() {
        std::uint32_t tick = 0;
        while (!stop_) {
            sim::InputFrame bombs{};
            for (auto& seat : bombs) seat = {true, false, true, false, true, true};
            const std::vector<std::vector<std::uint8_t>> forged = {
                net::encode_input_batch(tick, 0x003, {bombs, bombs, bombs}),
                net::encode_seat_dropped(0, tick),
                net::encode_seat_dropped(1, tick),
                net::encode_control(net::kControlEndTick, tick + 5),
                net::encode_control(net::kControlRematchVoted, tick),
                net::encode_state_hash(tick, 0xDEADBEEF),
            };
            for (const std::uint16_t port : ports_) {
                for (const auto& datagram : forged) {
                    socket_.send_to("127.0.0.1", port, datagram.data(), datagram.size());
                }
            }
            tick += 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    std::array<std::uint16_t, 2> ports_;
    net::UdpTransport socket_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(CliMatch, StrangersChangeNothing) {
    DirectMatch match("strangers");
    DirectMatchSetup setup = two_round_setup(100);
    // The stranger sends through round 0 and into round 1 (step 2 marks it).
    setup.host_env["ZEPHON_TEST_EVENTS"] =
        results_keys(1) + "round 1 tick 20 => mark;" + results_keys(3);
    match.start(setup);
    {
        ASSERT_NE(match.host().wait_for("netplay: match config agreed"), std::string::npos);
        const Stranger stranger(match.host_port(), match.guest_port());
        ASSERT_NE(match.host().wait_for("test events: step 2 fired"), std::string::npos)
            << match.host().log();
    }
    EXPECT_EQ(finish_both(match), std::make_pair(0, 0));
    expect_completed_match(match);
    EXPECT_TRUE(match.host().lines_with("abandoned").empty());
}

}  // namespace
}  // namespace zephon::test
