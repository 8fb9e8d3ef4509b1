#pragma once
// The hello of the LAN host and join screens: the host announces a 32-bit value, the guest
// answers, and each notices the other. The screens poll it once per frame and keep their
// own time-out.

#include <cstdint>
#include <vector>

#include "net/transport.h"

namespace zephon::net {

class DirectHello {
public:
    // The guest starts with value 0 and learns the host's.
    DirectHello(Transport* transport, bool is_host, std::uint32_t value)
        : transport(transport), is_host(is_host), value(value) {}

    // One hello sent, then the waiting datagrams read (net::kReceiveBurst at most).
    void poll();

    Transport* transport;
    bool is_host;
    std::uint32_t value;  // on the guest, the value of the newest host hello
    bool heard = false;   // a hello of the other role arrived

private:
    std::vector<std::uint8_t> receive_buffer_;
};

}  // namespace zephon::net
