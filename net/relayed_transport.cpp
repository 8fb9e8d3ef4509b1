/*
 * Carries peer datagrams through a relay over the shared UDP socket: each payload goes out
 * prefixed with the relay token and a seat byte, and incoming datagrams are accepted only from the
 * relay's address with a matching token, header stripped.
 */
#include "net/relayed_transport.h"

#include <algorithm>

#include "net/socket_layer.h"

namespace zephon::net {
namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Needs exactly two hex digits per token byte; "3F" gives 3 * 16 + 15 = 63. A null out only
// validates; bytes before a bad digit may already be written.
bool decode_relay_token(const std::string& text, std::uint8_t* out) {
    if (text.size() != 2 * kRelayTokenBytes) return false;
    for (std::size_t i = 0; i < kRelayTokenBytes; ++i) {
        const int high = hex_digit(text[2 * i]);
        const int low = hex_digit(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        if (out != nullptr) out[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return true;
}

RelayedTransport::RelayedTransport(UdpTransport* udp, std::string relay_host,
                                   std::uint16_t relay_port,
                                   const std::uint8_t token[kRelayTokenBytes], int seat)
    : udp_(udp), relay_host_(std::move(relay_host)), relay_port_(relay_port), seat_(seat) {
    std::copy(token, token + kRelayTokenBytes, token_.begin());
    SocketAddress address;
    std::string host;
    std::uint16_t port = 0;
    // The relay host is resolved once, here; relay_address_ is set only when that yields an IPv4
    // host.
    if (socket_address_for(relay_host_, relay_port_, false, address) &&
        ipv4_parts(address, host, port)) {
        relay_address_ = host;
    }
}

void RelayedTransport::send(const std::uint8_t* data, std::size_t len) {
    if (!resolved()) return;
    send_buffer_.clear();
    send_buffer_.insert(send_buffer_.end(), token_.begin(), token_.end());
    // Only the low 8 bits of the seat travel.
    send_buffer_.push_back(static_cast<std::uint8_t>(seat_ & 0xFF));
    send_buffer_.insert(send_buffer_.end(), data, data + len);
    udp_->send_to(relay_address_, relay_port_, send_buffer_.data(), send_buffer_.size());
}

bool RelayedTransport::receive(std::vector<std::uint8_t>& out) {
    std::uint16_t sender_port = 0;
    // At most kReceiveBurst datagrams are consumed per call; rejected ones are dropped, and false
    // returns once the socket is empty or the burst is used up.
    for (int taken = 0; taken < UdpTransport::kReceiveBurst; ++taken) {
        if (!udp_->receive_from(receive_buffer_, &sender_host_, &sender_port)) return false;
        // The token travels in the clear: only the relay itself may hand over frames.
        if (!resolved() || sender_port != relay_port_ || sender_host_ != relay_address_) continue;
        if (receive_buffer_.size() <= kRelayHeaderBytes) continue;
        if (!std::equal(token_.begin(), token_.end(), receive_buffer_.begin())) continue;
        out.assign(receive_buffer_.begin() + kRelayHeaderBytes, receive_buffer_.end());
        return true;
    }
    return false;
}

}  // namespace zephon::net
