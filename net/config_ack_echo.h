#pragma once
// A guest's round link that goes on acknowledging the configuration the round was built
// from. The host learns that a guest holds the configuration only from the guest's
// acknowledgement. When that is lost, or read by a host that was busy too long, the host
// resends the chunks until an acknowledgement comes or it gives up, while the guest has
// left its exchange and plays the round. So the round's link answers those resends: each
// chunk of the acknowledged generation and hash is acknowledged again, once per local
// seat, for as long as the round runs. Nothing is held back: every datagram still reaches
// the reader (a rollback session ignores chunks) and sends go straight through.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "net/match_config_sync.h"
#include "net/transport.h"

namespace zephon::net {

class ConfigAckEcho final : public Transport {
public:
    // Without a receipt (the host, or nothing acknowledged) the link only passes through.
    // inner must outlive the object.
    ConfigAckEcho(Transport* inner, std::optional<ConfigReceipt> receipt,
                  std::uint16_t local_seats);

    void send(const std::uint8_t* data, std::size_t len) override { inner_->send(data, len); }
    bool receive(std::vector<std::uint8_t>& out) override;
    TransportKind kind() const override { return inner_->kind(); }

private:
    Transport* inner_;
    std::optional<ConfigReceipt> receipt_;
    std::uint16_t local_seats_;
};

}  // namespace zephon::net
