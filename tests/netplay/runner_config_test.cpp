/*
 * Tests how NetplayRunner settles its matchmaker URL, probe host and port, player name and role.
 * RunnerBed's fields act as the command line and are read through NetplaySeams pointers. ScopedEnv
 * sets the environment for each case and restores it. The tests show values from the command line
 * winning over the environment, which wins over the built-in defaults; empty or unparsable values
 * fall through.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "data/game_settings.h"
#include "net/build_fingerprint.h"
#include "netplay/netplay_runner.h"
#include "tests/foundation/environment.h"

namespace zephon::game {
namespace {

// Sets or clears one environment variable and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied before it changes; a null value unsets the variable.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Nested guards on one name undo in reverse order, so the oldest value comes back last.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept; the names passed here are literals or constants.
    const char* name_;
    std::optional<std::string> old_;
};

struct RunnerBed {
    std::string url, host;
    std::uint16_t port = 0;
    std::int32_t role = 1;
    GameSettings settings;
    // A fresh runner each call, so it reads the bed's current fields and environment. It holds
    // pointers into the bed, so the bed must outlive it.
    NetplayRunner runner() {
        NetplaySeams seams;
        seams.matchmaker_url = &url;
        seams.stun_host = &host;
        seams.stun_port = &port;
        seams.net_role = &role;
        seams.settings = &settings;
        return NetplayRunner(seams);
    }
};

TEST(RunnerConfig, UrlHost) {
    const struct {
        const char* url;
        const char* host;
    } cases[] = {{"wss://mm.example.org:8443/ws", "mm.example.org"},
                 {"wss://h/ws", "h"},
                 {"mm.example.org:8443/ws", "mm.example.org"},
                 {"host/ws", "host"},
                 {"", ""},
                 {"ab", "ab"},
                 {"://", ""},
                 {"wss://matchmaker.invalid/ws", "matchmaker.invalid"}};
    // Any scheme up to "://" is dropped, and the host ends at ':' or '/'; "://" leaves nothing.
    for (const auto& c : cases) EXPECT_EQ(url_host(c.url), c.host) << c.url;
}

TEST(RunnerConfig, ProbePortFromTheEnvironment) {
    const struct {
        const char* value;  // nullptr: unset
        std::uint16_t port;
    } cases[] = {{nullptr, 8081}, {"", 8081},           {"0", 8081},      {"65536", 8081},
                 {"abc", 8081},   {"9000", 9000},       {"65535", 65535}, {"90a", 8081},
                 {"-1", 8081},    {"99999999999", 8081}};
    RunnerBed bed;
    for (const auto& c : cases) {
        ScopedEnv env(kProbePortVariable, c.value);
        EXPECT_EQ(bed.runner().stun_port(), c.port) << (c.value ? c.value : "(unset)");
    }
    ScopedEnv env(kProbePortVariable, "9000");
    // A nonzero command-line port wins over the environment's 9000.
    bed.port = 7000;  // the command line wins
    EXPECT_EQ(bed.runner().stun_port(), 7000);
}

TEST(RunnerConfig, UrlAndProbeHostPrecedence) {
    RunnerBed bed;
    {
        ScopedEnv url(kMatchmakerUrlVariable, nullptr);
        ScopedEnv host(kProbeHostVariable, nullptr);
        ScopedEnv port(kProbePortVariable, nullptr);
        // With everything unset, the probe host comes from the default URL. build_hash stays 0
        // until with_build_fingerprint fills it.
        const net::LobbyConfig config = bed.runner().lobby_config();
        EXPECT_EQ(config.matchmaker_url, "wss://matchmaker.invalid/ws");
        EXPECT_EQ(config.probe_host, "matchmaker.invalid");
        EXPECT_EQ(config.probe_port, 8081);
        EXPECT_EQ(config.build_hash, 0u);
    }
    {
        ScopedEnv url(kMatchmakerUrlVariable, "wss://env.example:1/ws");
        // An empty probe-host variable counts as unset, so the host is taken from the URL.
        ScopedEnv host(kProbeHostVariable, "");
        EXPECT_EQ(bed.runner().matchmaker_url(), "wss://env.example:1/ws");
        EXPECT_EQ(bed.runner().stun_host(), "env.example");
        ScopedEnv host2(kProbeHostVariable, "probe.env");
        EXPECT_EQ(bed.runner().stun_host(), "probe.env");
        // Command-line values beat both variables.
        bed.url = "wss://cli.example/ws";
        bed.host = "probe.cli";
        EXPECT_EQ(bed.runner().matchmaker_url(), "wss://cli.example/ws");
        EXPECT_EQ(bed.runner().stun_host(), "probe.cli");
    }
    {
        ScopedEnv url(kMatchmakerUrlVariable, "");
        ScopedEnv host(kProbeHostVariable, nullptr);
        bed.url.clear();
        bed.host.clear();
        // An empty URL variable falls back to the default; the probe host then follows the
        // command-line URL.
        EXPECT_EQ(bed.runner().matchmaker_url(), kDefaultMatchmakerUrl);
        bed.url = "wss://cli.example/ws";
        EXPECT_EQ(bed.runner().stun_host(), "cli.example");
    }
}

TEST(RunnerConfig, EnvString) {
    ScopedEnv set("ZEPHON_TEST_ENV_STRING", "value");
    EXPECT_EQ(env_string("ZEPHON_TEST_ENV_STRING"), "value");
    // This unsets the variable; the destructors restore "value" and then the original.
    ScopedEnv unset("ZEPHON_TEST_ENV_STRING", nullptr);
    EXPECT_EQ(env_string("ZEPHON_TEST_ENV_STRING"), "");
}

TEST(RunnerConfig, PlayerNameIsCleaned) {
    RunnerBed bed;
    const struct {
        std::string node;
        std::string name;
    } cases[] = {{"", "PLAYER"},
                 {"ALICE", "ALICE"},
                 {"  Bob the 2nd ", "Bob the 2nd"},
                 {std::string("Jos\xE9\x01\tX\x7F"), "JosX"},
                 {std::string("\xE9\xE8"), "PLAYER"},
                 {std::string(60, 'n'), std::string(39, 'n')}};
    for (const auto& c : cases) {
        bed.settings.node_name = c.node;
        EXPECT_EQ(bed.runner().lobby_config().player_name, c.name);
    }
}

TEST(RunnerConfig, RolesSeatsAndFingerprint) {
    RunnerBed bed;
    for (const std::int32_t role : {0, 1, 2, 7, -1}) {
        bed.role = role;
        // Only role 1 is the host; 0, 2, 7 and -1 are not.
        EXPECT_EQ(bed.runner().is_host(), role == 1) << role;
    }
    // Fields are the local seat mask, all seats and the host flag.
    EXPECT_EQ(kDirectHostSeats, (NetSeats{0x001, 0x003, true}));
    EXPECT_EQ(kDirectGuestSeats, (NetSeats{0x002, 0x003, false}));

    net::LobbyConfig config{"u", "h", 9, "N", 0};
    // Only build_hash changes: 0 becomes net::build_fingerprint().
    const net::LobbyConfig filled = with_build_fingerprint(config);
    EXPECT_EQ(filled.matchmaker_url, "u");
    EXPECT_EQ(filled.probe_host, "h");
    EXPECT_EQ(filled.probe_port, 9);
    EXPECT_EQ(filled.player_name, "N");
    EXPECT_EQ(filled.build_hash, net::build_fingerprint());
}

}  // namespace
}  // namespace zephon::game
