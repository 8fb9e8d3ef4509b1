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

// The most datagrams one step of a protocol object (or one receive call of a link) takes.
// Datagrams may keep coming as fast as they are read, or faster where each costs more than
// its sender spends on it: a hub forwards every one to every other spoke, and a system whose
// every socket call waits on another process (Wine) reads a few dozen a second. A step that
// read until none waited would then never return to its frame, nor reach its own time-out;
// what is left waits for the next step.
inline constexpr int kReceiveBurst = 64;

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
