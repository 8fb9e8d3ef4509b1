#pragma once
// A Transport whose inner link can be swapped while a match runs: the failover moves a
// stalled direct link onto a relay, and back, without the session noticing.

#include "net/transport.h"

namespace zephon::net {

class MigratingTransport final : public Transport {
public:
    explicit MigratingTransport(Transport* inner_link = nullptr) : inner(inner_link) {}

    void send(const std::uint8_t* data, std::size_t len) override;
    bool receive(std::vector<std::uint8_t>& out) override;
    // The inner link's kind; None while there is no inner link.
    TransportKind kind() const override;

    // Not owned; the owner and the failover write it directly (null while a relay is fetched).
    Transport* inner = nullptr;
    // Datagrams delivered through this wrapper since it was built; the failover watches it
    // to tell whether anything still arrives.
    std::uint64_t received = 0;
};

}  // namespace zephon::net
