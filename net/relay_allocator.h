#pragma once
// Where the path failover gets a relay from. The front end implements it over the lobby
// flow; the tests over a stand-in relay.

#include <cstdint>

#include "net/transport.h"

namespace zephon::net {

enum class RelayStatus : std::uint8_t { Pending = 0, Ready = 1, Refused = 2 };

class RelayAllocator {
public:
    virtual ~RelayAllocator() = default;
    // Services the relay source; called at the start of every failover step.
    virtual void tick(std::int64_t now_ms) = 0;
    // Asks for a relay between the two players; called at most once.
    virtual void request() = 0;
    // 0 pending, 1 ready, 2 refused; any other non-zero value counts as ready.
    virtual std::uint8_t status() = 0;
    // The relayed link once ready, null before; the same object on every call.
    virtual Transport* transport() = 0;
    // The other player is still known to the source.
    virtual bool peer_present() = 0;
};

}  // namespace zephon::net
