#include "net/direct_hello.h"

#include "net/peer_codec.h"

namespace zephon::net {

void DirectHello::poll() {
    const auto hello = is_host ? encode_direct_hello(value, 0) : encode_direct_hello(0, 1);
    transport->send(hello.data(), hello.size());

    for (int taken = 0; taken < kReceiveBurst && transport->receive(receive_buffer_); ++taken) {
        PeerMessage message;
        if (!decode_peer_message(receive_buffer_.data(), receive_buffer_.size(), message) ||
            message.kind != PeerMessageKind::DirectHello) {
            continue;
        }
        // Only the other role counts: a second guest's hello tells this guest nothing.
        if (message.direct_hello.from_guest != is_host) continue;
        if (!is_host) value = message.direct_hello.value;
        heard = true;
    }
}

}  // namespace zephon::net
