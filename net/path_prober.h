#pragma once
// Punches a direct UDP path to the other machines of a match: probes every candidate
// address of the other side every 200 ms, answers the other side's probes, and is done
// when its own probes come back answered. Guest mode probes one peer and fixes the
// answering address as the socket's peer; host mode (the hub of a star) probes every
// other machine and learns each one's address from the probes it sends.

#include <cstdint>
#include <string>
#include <vector>

#include "net/udp_transport.h"

namespace zephon::net {

struct HostPort {
    std::string host;  // dotted quad, or a name (which is never sent to)
    std::uint16_t port = 0;
    bool operator==(const HostPort&) const = default;
};

struct ProbePeer {
    std::int32_t seat = -1;
    std::uint32_t token = 0;  // that seat's link token
    std::vector<HostPort> candidates;
};

struct ProbeResult {
    std::int32_t seat = -1;  // -1 in guest mode
    std::string host;
    std::uint16_t port = 0;
    std::int32_t rtt_ms = 0;
    bool operator==(const ProbeResult&) const = default;
};

enum ProbeState : std::uint8_t { kProbing = 0, kProbeDone = 1, kProbeFailed = 2 };

class PathProber {
public:
    static constexpr std::int64_t kProbeInterval = 200;

    // Guest mode.
    PathProber(UdpTransport* udp, std::vector<HostPort> candidates, std::uint32_t token,
               std::int32_t timeout_ms);
    // Host mode.
    PathProber(UdpTransport* udp, std::vector<ProbePeer> peers, std::uint32_t token,
               std::int32_t timeout_ms);

    // Probes (one datagram per distinct address and batch), takes what waits on the socket
    // (at most UdpTransport::kReceiveBurst datagrams; every one that is not a probe is
    // dropped) and decides; nothing once done or failed. The time-out is only checked
    // after that, so an answer already waiting is never lost to it.
    void step(std::int64_t now_ms);

    std::uint8_t state() const { return state_; }
    const std::vector<ProbeResult>& results() const { return results_; }
    // Guest: the reached address's round trip; host: the largest over all peers.
    std::int32_t rtt_ms() const { return rtt_ms_; }
    const HostPort& reached() const { return reached_; }

    void on_probe(std::uint32_t token, const std::string& host, std::uint16_t port);
    void on_reply(std::uint32_t token, const std::string& host, std::uint16_t port,
                  std::int64_t now_ms);
    void finish_if_all();

private:
    struct PeerState {
        std::int32_t seat = -1;
        std::uint32_t token = 0;
        std::vector<HostPort> candidates;
        HostPort heard;
        bool is_heard = false;
        bool reached = false;
        std::int32_t rtt_ms = 0;
    };

    void send_probes(std::int64_t now_ms);

    UdpTransport* udp_;
    std::vector<HostPort> candidates_;
    std::uint32_t token_;
    std::int32_t timeout_ms_;
    bool host_mode_;
    std::vector<PeerState> peers_;
    std::uint8_t state_ = kProbing;
    std::int64_t start_ms_ = -1;
    std::int64_t last_probe_ms_ = -1;
    std::int32_t rtt_ms_ = 0;
    HostPort reached_;
    std::vector<ProbeResult> results_;
};

}  // namespace zephon::net
