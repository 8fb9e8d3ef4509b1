// oq-netpeer against matchmakers that take the WebSocket upgrade and then send only what
// cannot be used: it reports the failure with the reason a player would see, well before
// its own time limit, instead of waiting for an answer that never comes.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "tests/net_lobby/broken_ws_server.h"
#include "tests/support/child_process.h"
#include "tests/support/sample_install.h"

namespace zephon::net::testing {
namespace {

// `count` text frames of `payload` each.
std::string frames(const std::string& payload, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += frame_with_first_byte(0x81, payload);
    return out;
}

TEST(BadServer, NetpeerReportsTheServersBadData) {
    const struct {
        const char* what;
        std::string breach;
    } cases[] = {
        {"text that is not JSON", frames("not json at all", 1)},
        // 64 KiB of well-formed messages of a type nobody knows.
        {"unknown types", frames(R"({"type":"Welcome","n":123456})", 2048)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BrokenWsServer server(c.breach);
        ASSERT_NE(server.port, 0);
        // The limit only guards a hang: the answer is late after ten seconds.
        test::ChildProcess peer({ZEPHON_NETPEER_PATH, "--ws", server.url(), "--probe",
                                 "127.0.0.1:9", "--install", test::sample_install(false).string(),
                                 "--limit-s", "300"});
        ASSERT_NE(peer.expect("RESULT "), "") << peer.transcript();
        EXPECT_EQ(peer.wait(), 3) << peer.transcript();
        const std::string& out = peer.transcript();
        const std::size_t open = out.find('{');
        const std::size_t close = out.rfind('}');
        ASSERT_TRUE(open != std::string::npos && close != std::string::npos) << out;
        const auto summary =
            nlohmann::json::parse(out.substr(open, close + 1 - open), nullptr, false);
        ASSERT_TRUE(summary.is_object()) << out;
        EXPECT_EQ(summary.value("result", ""), "lobby-failed");
        EXPECT_EQ(summary.value("error", ""), "BAD DATA FROM THE SERVER");
    }
}

}  // namespace
}  // namespace zephon::net::testing
