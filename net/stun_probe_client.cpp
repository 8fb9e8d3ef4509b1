/*
 * Runs one address probe as a small state machine driven by step. Each step resends the probe when
 * the interval has passed and then reads waiting datagrams. It accepts only a reply from the
 * server's resolved address and port that carries this probe's nonce and a host and port that
 * split cleanly. After that, result_text reports the address.
 */
#include "net/stun_probe_client.h"

#include <utility>
#include <vector>

#include "net/host_port.h"
#include "net/lobby_messages.h"
#include "net/lobby_writers.h"
#include "net/path_prober.h"

namespace zephon::net {

StunProbeClient::StunProbeClient(UdpTransport* udp, std::string server_host,
                                 std::uint16_t server_port, std::string nonce,
                                 std::int32_t timeout_ms)
    : udp_(udp),
      server_host_(std::move(server_host)),
      server_port_(server_port),
      nonce_(std::move(nonce)),
      timeout_ms_(timeout_ms) {
    server_address_ = resolve_ipv4_text(server_host_, server_port_);
}

void StunProbeClient::step(std::int64_t now_ms) {
    if (state_ != kProbing) return;
    // The time-out is counted from the first step, not from construction.
    if (start_ms_ == -1) start_ms_ = now_ms;
    if (last_send_ms_ == -1 || now_ms - last_send_ms_ >= kProbeInterval) {
        const std::string probe = encode_stun_probe(nonce_);
        if (!server_address_.empty()) {
            udp_->send_to(server_address_, server_port_,
                          reinterpret_cast<const std::uint8_t*>(probe.data()), probe.size());
        }
        // The send time is updated even when nothing was sent. An unresolved server therefore only
        // paces the loop until the time-out ends it.
        last_send_ms_ = now_ms;
    }

    std::vector<std::uint8_t> datagram;
    std::string from_host;
    std::uint16_t from_port = 0;
    for (int taken = 0; taken < UdpTransport::kReceiveBurst &&
                        udp_->receive_from(datagram, &from_host, &from_port);
         ++taken) {
        // Datagrams from any other address or port are dropped unread.
        if (from_host != server_address_ || from_port != server_port_) continue;
        std::string nonce;
        std::string address;
        if (!parse_stun_reply(std::string(datagram.begin(), datagram.end()), &nonce, &address) ||
            nonce != nonce_) {
            continue;
        }
        std::string host;
        std::uint16_t port = 0;
        if (!split_host_port(address, &host, &port)) continue;
        result_host_ = std::move(host);
        result_port_ = port;
        state_ = kProbeDone;
        // This returns before the time-out check, so a reply that arrives in the last step still
        // counts.
        return;
    }
    if (now_ms - start_ms_ >= timeout_ms_) state_ = kProbeFailed;
}

std::string StunProbeClient::result_text() const {
    if (state_ != kProbeDone) return {};
    return result_host_ + ":" + std::to_string(result_port_);
}

}  // namespace zephon::net
