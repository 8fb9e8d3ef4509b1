// The stand-in matchmaker against clients that send what no client should or never read:
// what it refuses, what it closes, and that its memory stays bounded while a well-behaved
// client is served. Raw WebSocket clients on loopback.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/net_lobby/raw_ws_client.h"
#include "tests/net_lobby/standin_attack.h"
#include "tests/net_lobby/standin_process.h"

namespace zephon::net {
namespace {

using nlohmann::json;
using testing::RawWsClient;
using testing::StandinProcess;

constexpr std::size_t kMessageLimit = 1024 * 1024;
constexpr const char* kBuildHash = "0x00C0FFEE";

std::string error_code_of(RawWsClient& client) {
    const auto text = client.read_type("Error");
    if (!text) return "no answer";
    return json::parse(*text).value("code", "");
}

bool heartbeat_answered(RawWsClient& client) {
    return client.send_text(R"({"type":"Heartbeat"})") && client.read_type("HeartbeatAck");
}

json candidates(std::size_t count, std::size_t addr_bytes) {
    json list = json::array();
    for (std::size_t i = 0; i < count; ++i) {
        list.push_back({{"kind", "host"}, {"addr", std::string(addr_bytes, '1')}});
    }
    return list;
}

TEST(StandinLimits, RequestsPastWhatAClientSendsAreRefusedAndTheLinkStays) {
    StandinProcess standin;
    ASSERT_TRUE(standin.ready());
    RawWsClient host(standin.ws_url);
    ASSERT_TRUE(host.upgraded());
    ASSERT_TRUE(host.send_text(json{
        {"type", "CreateLobby"},
        {"visibility", "public"},
        {"name", "room"},
        {"build_hash", kBuildHash},
        {"player", "P0"},
        {"max_seats", 2}}.dump()));
    const auto created = host.read_type("LobbyCreated");
    ASSERT_TRUE(created);
    const json lobby = json::parse(*created);
    const std::string id = lobby.value("lobby_id", "");
    const std::string token = lobby.value("host_token", "");
    const std::string fingerprint_and_one = std::string(kBuildHash) + "0";
    const json deep = json::array({json::array({json::array()})});

    struct Case {
        const char* what;
        json request;
    };
    const Case cases[] = {
        {"a build hash past a fingerprint",
         {{"type", "ListPublic"}, {"build_hash", fingerprint_and_one}}},
        {"a creation with one",
         {{"type", "CreateLobby"},
          {"visibility", "public"},
          {"name", "r"},
          {"build_hash", std::string(8 * 1024, 'B')},
          {"player", "p"},
          {"max_seats", 2}}},
        {"a join with one",
         {{"type", "JoinByCode"},
          {"code", "ABCDEF"},
          {"build_hash", fingerprint_and_one},
          {"player", "p"}}},
        {"a digest past a fingerprint",
         {{"type", "StartMatch"},
          {"host_token", token},
          {"lobby_id", id},
          {"input_delay", 2},
          {"match_config_digest", fingerprint_and_one}}},
        {"five candidates",
         {{"type", "Candidates"}, {"lobby_id", id}, {"seat", 0}, {"list", candidates(5, 14)}}},
        {"a candidate address of 65 bytes",
         {{"type", "Candidates"}, {"lobby_id", id}, {"seat", 0}, {"list", candidates(1, 65)}}},
        {"thirty thousand candidates",
         {{"type", "Candidates"}, {"lobby_id", id}, {"seat", 0}, {"list", candidates(30000, 1)}}},
        {"a request nested four deep", {{"type", "Heartbeat"}, {"x", deep}}},
        {"a request of 33 values", {{"type", "Heartbeat"}, {"x", json(std::vector<int>(30, 1))}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = c.request.dump();
        ASSERT_LE(text.size(), kMessageLimit);
        ASSERT_TRUE(host.send_text(text));
        EXPECT_EQ(error_code_of(host), "bad_request");
        EXPECT_TRUE(heartbeat_answered(host));
    }

    // What a client does send is taken: four candidates, each text of 64 bytes, reach a
    // member who joins later.
    ASSERT_TRUE(host.send_text(
        json{{"type", "Candidates"}, {"lobby_id", id}, {"seat", 0}, {"list", candidates(4, 64)}}
            .dump()));
    RawWsClient guest(standin.ws_url);
    ASSERT_TRUE(guest.send_text(json{
        {"type", "JoinByCode"},
        {"code", lobby.value("code", "")},
        {"build_hash", kBuildHash},
        {"player", "P1"}}.dump()));
    const auto replay = guest.read_type("PeerCandidates");
    ASSERT_TRUE(replay);
    EXPECT_EQ(json::parse(*replay)["list"], candidates(4, 64));
}

// A message of exactly the client's limit is read; one byte more, or the eight megabytes
// that used to be stored as a build hash, close that connection and no other.
TEST(StandinLimits, AMessagePastTheClientLimitClosesItsConnectionOnly) {
    StandinProcess standin;
    ASSERT_TRUE(standin.ready());
    RawWsClient bystander(standin.ws_url);
    ASSERT_TRUE(heartbeat_answered(bystander));

    const std::string head = R"({"type":"Heartbeat","pad":")";
    const std::string at_limit = head + std::string(kMessageLimit - head.size() - 2, 'p') + "\"}";
    ASSERT_EQ(at_limit.size(), kMessageLimit);
    RawWsClient within(standin.ws_url);
    ASSERT_TRUE(within.send_text(at_limit));
    EXPECT_TRUE(within.read_type("HeartbeatAck"));

    for (const std::size_t size : {kMessageLimit + 1, 8 * kMessageLimit}) {
        SCOPED_TRACE(size);
        RawWsClient over(standin.ws_url);
        ASSERT_TRUE(over.upgraded());
        over.send_text(head + std::string(size - head.size() - 2, 'p') + "\"}");
        EXPECT_TRUE(over.wait_closed());
    }
    EXPECT_TRUE(heartbeat_answered(bystander));
    EXPECT_TRUE(heartbeat_answered(within));
}

// The record of secrets handed out keeps the latest thousand, each a text of its own.
TEST(StandinLimits, TheSecretsRecordKeepsTheLatest) {
    StandinProcess standin;
    ASSERT_TRUE(standin.ready());
    RawWsClient host(standin.ws_url);
    const std::string create =
        json{{"type", "CreateLobby"},    {"visibility", "private"}, {"name", "room"},
             {"build_hash", kBuildHash}, {"player", "P0"},          {"max_seats", 2}}
            .dump();
    json last;
    for (int i = 0; i < 400; ++i) {  // three secrets each
        ASSERT_TRUE(host.send_text(create));
        const auto created = host.read_type("LobbyCreated");
        ASSERT_TRUE(created);
        last = json::parse(*created);
    }
    const std::string line = standin.control("issued");
    ASSERT_EQ(line.rfind("ISSUED ", 0), 0u);
    const json secrets = json::parse(line.substr(7));
    ASSERT_EQ(secrets.size(), 1000u);
    EXPECT_EQ(secrets[997], last["code"]);
    EXPECT_EQ(secrets[998], last["lobby_id"]);
    EXPECT_EQ(secrets[999], last["host_token"]);
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEPHON_LIMITS_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZEPHON_LIMITS_SANITIZED 1
#endif

// The bound is the release program's: 64 MB resident at its peak and after the attack. A
// sanitized stand-in (the test's own build, when the test is sanitized) starts at three times
// the release program's size (measured: 22 MB against 7 MB), the instrumented program and the
// sanitizer's runtime, keeps redzones and shadow memory beside every allocation and holds freed
// memory for reuse; there the growth over its start is bounded instead, at one and a half times
// the target (measured: 45 to 62 MB at the peak, where the release program peaks near 41 MB in
// all; with the stalled crowd, 34 MB and 23 MB). Its quarantine of freed memory is kept small,
// or freed memory held back would count as resident.
constexpr long kTargetKib = 64'000'000 / 1024;
#if defined(ZEPHON_LIMITS_SANITIZED)
constexpr bool kSanitized = true;
constexpr long kBoundKib = kTargetKib * 3 / 2;
#else
constexpr bool kSanitized = false;
constexpr long kBoundKib = kTargetKib;
#endif

void keep_the_quarantine_small() {
    if (!kSanitized) return;
    const char* given = std::getenv("ASAN_OPTIONS");
    const std::string options = (given != nullptr ? std::string(given) + ":" : "");
    setenv("ASAN_OPTIONS", (options + "quarantine_size_mb=8").c_str(), 1);
}

// The stand-in's resident memory within the bound at its peak and at the end, and the
// well-behaved client's round trips, printed.
void expect_bounded_and_served(const testing::StandinServiceReport& report) {
    EXPECT_TRUE(report.served) << "the well-behaved client got every answer";
    const long base = kSanitized ? report.rss_before_kib : 0;
    EXPECT_LT(report.rss_peak_kib - base, kBoundKib);
    EXPECT_LT(report.rss_after_kib - base, kBoundKib);

    std::vector<double> trips = report.round_trip_ms;
    std::sort(trips.begin(), trips.end());
    std::printf(
        "stand-in resident memory: before %ld KiB, peak %ld KiB, after %ld KiB; "
        "%zu round trips: median %.1f ms, slowest %.1f ms\n",
        report.rss_before_kib, report.rss_peak_kib, report.rss_after_kib, trips.size(),
        trips.empty() ? 0.0 : trips[trips.size() / 2], trips.empty() ? 0.0 : trips.back());
}

TEST(StandinAttack, MemoryStaysBoundedWhileAWellBehavedClientIsServed) {
    keep_the_quarantine_small();
    StandinProcess standin;
    ASSERT_TRUE(standin.ready());
    const testing::StandinAttackReport report = testing::attack_standin(standin);

    EXPECT_TRUE(report.crowd_seated);
    EXPECT_TRUE(report.flooder_closed) << "a client that reads nothing is closed";
    EXPECT_TRUE(report.stalled_closed) << "stopped messages beyond the budget are closed";
    EXPECT_TRUE(report.all_gone);
    expect_bounded_and_served(report);
}

// Thousands of connections stopped inside their messages: the stand-in keeps a bounded
// number open, closing the longest silent, so a client that talks, and one that arrives
// while they are held, are answered. Once they have gone it gives their memory back where
// its allocator can (glibc's; a sanitizer's allocator keeps its own).
TEST(StandinAttack, ThousandsOfStalledConnectionsStayBoundedAndTalkersAreServed) {
    keep_the_quarantine_small();
    StandinProcess standin;
    ASSERT_TRUE(standin.ready());
    const testing::StalledCrowdReport report = testing::stall_standin(standin);
    ASSERT_TRUE(report.sockets_allowed)
        << "this test opens " << testing::kStalledCrowd << " sockets";

    EXPECT_TRUE(report.handshakes_closed) << "unfinished handshakes are silent too";
    EXPECT_EQ(report.upgraded, testing::kStalledCrowd) << "every member was taken in";
    ASSERT_GT(report.rss_held_kib, 0) << "the stand-in held the stopped messages";
    EXPECT_LT(report.rss_held_kib - (kSanitized ? report.rss_before_kib : 0), kBoundKib);
    EXPECT_TRUE(report.newcomer_served) << "a client arriving at a full stand-in is answered";
    EXPECT_TRUE(report.all_gone);
    expect_bounded_and_served(report);
#if defined(__GLIBC__)
    if (!kSanitized) {
        EXPECT_LT(report.rss_after_kib - report.rss_before_kib,
                  (report.rss_held_kib - report.rss_before_kib) / 2)
            << "most of what the crowd took is given back";
    }
#endif
    std::printf("with the crowd held: %zu connections open, %ld KiB resident\n", report.open_held,
                report.rss_held_kib);
}

}  // namespace
}  // namespace zephon::net
