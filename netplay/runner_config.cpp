/*
 * Builds the lobby settings for a netplay run. Each setting takes a non-empty test seam first,
 * then an environment variable, then a built-in default. The probe host falls back to the host
 * part of the matchmaker URL.
 */
#include <cstdlib>

#include "data/game_settings.h"
#include "data/settings/node_name.h"
#include "net/build_fingerprint.h"
#include "netplay/netplay_runner.h"

namespace zephon::game {

std::string env_string(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string url_host(const std::string& url) {
    std::size_t start = 0;
    if (url.size() >= 3) {
        const std::size_t scheme_end = url.find("://");
        if (scheme_end != std::string::npos) start = scheme_end + 3;
    }
    const std::size_t end = url.find_first_of(":/", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::uint16_t parse_probe_port(const std::string& text) {
    // Text longer than five characters is rejected before the loop, so the value cannot overflow.
    // Both 0 and values above 65535, such as "70000", yield 0, which callers treat as unset.
    if (text.empty() || text.size() > 5) return 0;
    std::uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value >= 1 && value <= 65535 ? static_cast<std::uint16_t>(value) : 0;
}

std::string lobby_player_name(const std::string& node_name) {
    std::string name = sanitize_node_name(node_name);
    // A name that sanitizes to nothing becomes PLAYER.
    return name.empty() ? std::string("PLAYER") : name;
}

net::LobbyConfig with_build_fingerprint(const net::LobbyConfig& config) {
    net::LobbyConfig copy = config;
    copy.build_hash = net::build_fingerprint();
    return copy;
}

std::string NetplayRunner::matchmaker_url() const {
    if (seams.matchmaker_url && !seams.matchmaker_url->empty()) return *seams.matchmaker_url;
    std::string url = env_string(kMatchmakerUrlVariable);
    return url.empty() ? std::string(kDefaultMatchmakerUrl) : url;
}

std::string NetplayRunner::stun_host() const {
    if (seams.stun_host && !seams.stun_host->empty()) return *seams.stun_host;
    std::string host = env_string(kProbeHostVariable);
    return host.empty() ? url_host(matchmaker_url()) : host;
}

std::uint16_t NetplayRunner::stun_port() const {
    if (seams.stun_port && *seams.stun_port != 0) return *seams.stun_port;
    const std::uint16_t port = parse_probe_port(env_string(kProbePortVariable));
    return port != 0 ? port : kDefaultProbePort;
}

// Only a role value of 1 makes this machine the host; a missing role counts as a guest.
bool NetplayRunner::is_host() const { return seams.net_role && *seams.net_role == 1; }

net::LobbyConfig NetplayRunner::lobby_config() const {
    net::LobbyConfig config;
    config.matchmaker_url = matchmaker_url();
    config.probe_host = stun_host();
    config.probe_port = stun_port();
    config.player_name = lobby_player_name(seams.settings ? seams.settings->node_name : "");
    // The fingerprint is left at 0 here; with_build_fingerprint fills it in on a copy.
    config.build_hash = 0;
    return config;
}

}  // namespace zephon::game
