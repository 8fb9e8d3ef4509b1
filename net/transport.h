#pragma once
// The datagram link every protocol object talks to: the rollback session, the
// configuration transfer, the handshakes and the failover neither know nor care whether
// their datagrams go straight to the peer, through a relay or through a star hub.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zephon::net {

// What kind of link a Transport is; the diagnostics record it.
enum class TransportKind : std::uint8_t {
    None = 0,  // a MigratingTransport that has no inner link at the moment
    Direct = 1,
    Relayed = 2,
    StarHub = 3,
};

class Transport {
public:
    virtual ~Transport() = default;
    // One datagram to the link's peer or peers. Never waits; a failure loses the datagram.
    virtual void send(const std::uint8_t* data, std::size_t len) = 0;
    // Takes one waiting datagram into out (replacing its contents). False when none waits,
    // and then out is left as it was.
    virtual bool receive(std::vector<std::uint8_t>& out) = 0;
    virtual TransportKind kind() const = 0;
};

}  // namespace zephon::net
