#pragma once
// Learns the address and port under which the address-probe server sees this machine's
// UDP socket: a "StunProbe" every 250 ms until the matching "StunReply" arrives.

#include <cstdint>
#include <string>

#include "net/udp_transport.h"

namespace zephon::net {

class StunProbeClient {
public:
    static constexpr std::int64_t kProbeInterval = 250;

    // The server is resolved once, here: replies are taken only from that address and
    // port, so nobody who guesses the nonce can plant a false address. A server that does
    // not resolve is never sent to, and the probe ends by its time-out.
    StunProbeClient(UdpTransport* udp, std::string server_host, std::uint16_t server_port,
                    std::string nonce, std::int32_t timeout_ms);

    // Sends, takes what waits on the socket (at most UdpTransport::kReceiveBurst
    // datagrams; every one that is not the awaited reply is dropped) and decides; nothing
    // once done or failed.
    void step(std::int64_t now_ms);

    std::uint8_t state() const { return state_; }  // ProbeState values
    // "host:port" once done, else "".
    std::string result_text() const;

private:
    UdpTransport* udp_;
    std::string server_host_;
    std::uint16_t server_port_;
    std::string server_address_;  // the resolved dotted quad, "" when it did not resolve
    std::string nonce_;
    std::int32_t timeout_ms_;
    std::uint8_t state_ = 0;
    std::int64_t start_ms_ = -1;
    std::int64_t last_send_ms_ = -1;
    std::string result_host_;
    std::uint16_t result_port_ = 0;
};

}  // namespace zephon::net
