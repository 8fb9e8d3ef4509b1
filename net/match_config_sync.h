#pragma once
// Carries the round's MatchConfig from the host to every guest machine. The host cuts the
// binary configuration into chunks and resends them every 200 ms until every guest seat
// has acknowledged the generation; a guest reassembles them, checks the FNV-1a-32 hash of
// the whole blob, decodes it and acknowledges it once per local seat. While the host is
// still choosing, a small RoundHeader goes out every 250 ms instead, and keeps waiting
// guests from timing out.
//
// Generations order everything: the host counts every header and configuration it sets; a
// guest takes only newer headers, and only while it has no configuration; it takes a
// configuration of a newer generation even after completing one, and answers chunks of
// the generation it holds by acknowledging again (a lost acknowledgement is repaired by
// the host's next resend).
//
// One object serves one exchange; its owner steps it every frame and reads the public
// members. Main thread only; never blocks, never logs.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/peer_message.h"
#include "net/transport.h"
#include "sim/match_config.h"

namespace zephon::net {

// What a guest acknowledged: the generation and the FNV-1a-32 hash of its blob.
struct ConfigReceipt {
    std::uint32_t generation = 0;
    std::uint32_t blob_hash = 0;
    bool operator==(const ConfigReceipt&) const = default;
};

// One acknowledgement of the receipt per seat of local_seats, in seat order.
void send_config_acks(Transport& transport, const ConfigReceipt& receipt,
                      std::uint16_t local_seats);

enum class SyncState : std::uint8_t {
    Waiting = 0,
    HeaderKnown = 1,
    ConfigSent = 2,
    Complete = 3,
    TimedOut = 4,  // final
};

class MatchConfigSync {
public:
    static constexpr std::int64_t kHeaderIntervalMs = 250;
    static constexpr std::int64_t kChunkIntervalMs = 200;

    // seat_mask holds every seat of the match; the host waits for the acknowledgements of
    // every seat not in local_seats.
    MatchConfigSync(Transport* transport, bool is_host, std::uint16_t local_seats,
                    std::uint16_t seat_mask, std::int32_t timeout_ms);

    // Host only, and only until a configuration is set: a new header generation, sent at
    // the next step and every 250 ms after.
    void set_header(const RoundHeader& header);
    // Host only: a new configuration generation; fresh acknowledgements are awaited.
    void set_config(const sim::MatchConfig& config);
    void step(std::int64_t now_ms);

    sim::MatchConfig config;  // host: the one sent; guest: the one received
    RoundHeader header;       // host: the last one set; guest: the last one accepted
    std::uint16_t expected_acks = 0;
    std::uint16_t ack_mask = 0;  // seats that acknowledged the current generation
    SyncState state = SyncState::Waiting;
    bool is_host;
    bool header_valid = false;
    bool config_valid = false;
    // Guest: why the last complete blob was refused (a hash mismatch with both values, or
    // the decoder's reason), for the owner to log with a time-out. Empty while none was.
    std::string refusal;

    // Guest: what it acknowledged, once it holds a configuration; nothing before that and
    // nothing on the host.
    std::optional<ConfigReceipt> receipt() const;

    // For tests and diagnostics.
    std::uint32_t generation() const { return generation_; }
    const std::vector<std::uint8_t>& blob() const { return blob_; }

private:
    void receive(std::int64_t now_ms);
    void on_ack(const ConfigAckMessage& ack);
    void on_header(const RoundHeader& incoming, std::int64_t now_ms);
    void on_chunk(const ConfigChunk& chunk, std::int64_t now_ms);
    void finish_assembly();
    void send_acks(std::uint32_t generation, std::uint32_t hash);
    void send_chunks();

    Transport* transport_;
    // Host: the encoded configuration being sent; guest: the assembly buffer.
    std::vector<std::uint8_t> blob_;
    std::vector<std::uint8_t> header_datagram_;
    std::vector<std::uint8_t> receive_buffer_;
    std::int64_t last_send_ = -1;
    std::int64_t last_heard_ = -1;
    std::int64_t config_start_ = -1;
    std::int32_t timeout_ms_;
    std::uint32_t generation_ = 0;
    std::uint32_t blob_hash_ = 0;
    std::uint32_t incoming_generation_ = 0;
    std::uint32_t incoming_size_ = 0;
    std::uint32_t incoming_hash_ = 0;
    std::uint16_t chunk_mask_ = 0;
    std::uint16_t local_seats_;
    std::uint8_t incoming_chunks_ = 0;
};

}  // namespace zephon::net
