#pragma once
// Keeps two machines in touch at the end of a match while the players decide on a
// rematch; the host's vote reaches the guest. The host learns nothing of the guest's wish.

#include <cstdint>
#include <vector>

#include "net/transport.h"

namespace zephon::net {

class RematchVote {
public:
    static constexpr std::int64_t kSendIntervalMs = 250;

    // The match loop passes 30000 ms.
    RematchVote(Transport* transport, bool is_host, std::int32_t timeout_ms)
        : is_host(is_host), transport_(transport), timeout_ms_(timeout_ms) {}

    // On the host: the vote is announced at the next step. Nothing on the guest.
    void vote();
    void step(std::int64_t now_ms);

    bool is_host;
    bool voted = false;
    // Guest: the host voted (or already started the next configuration exchange).
    // Host: set together with voted. Once set, the vote never times out.
    bool peer_ready = false;
    bool timed_out = false;  // nothing heard for longer than the time-out; final

private:
    Transport* transport_;
    std::vector<std::uint8_t> receive_buffer_;
    std::int64_t last_sent_ = -1;
    std::int64_t last_heard_ = -1;
    std::int32_t timeout_ms_;
};

}  // namespace zephon::net
