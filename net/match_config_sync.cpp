/*
 * Sends the match configuration from host to guests and collects acknowledgements, all driven by
 * step(). Each step first drains incoming datagrams through receive(). Acknowledgements go to
 * on_ack on the host; headers and chunks go to on_header and on_chunk on a guest. The host then
 * sends a header or a burst of chunks when its interval has passed, and a guest checks its silence
 * timeout. generation_, blob_ and blob_hash_ are shared by both roles with different meanings. The
 * host's copies describe what it sends, and a guest's describe what it has accepted. The guest
 * assembles the chunks into blob_ until finish_assembly verifies the hash, decodes the blob and
 * acknowledges it.
 */
#include "net/match_config_sync.h"

#include <algorithm>
#include <cstdio>

#include "net/fnv1a32.h"
#include "net/match_config_codec.h"
#include "net/peer_codec.h"

namespace zephon::net {

// Bit i of local_seats stands for seat i: local_seats 0b101 sends one acknowledgement for seat 0
// and one for seat 2, and seats at kSeats or beyond are never sent.
void send_config_acks(Transport& transport, const ConfigReceipt& receipt,
                      std::uint16_t local_seats) {
    for (std::uint8_t seat = 0; seat < sim::kSeats; ++seat) {
        if ((local_seats & (1u << seat)) == 0) continue;
        const auto ack = encode_config_ack(receipt.generation, receipt.blob_hash, seat);
        transport.send(ack.data(), ack.size());
    }
}

// The host waits only for remote seats: seat_mask 0b1111 with local_seats 0b0001 gives
// expected_acks 0b1110. A guest expects none.
MatchConfigSync::MatchConfigSync(Transport* transport, bool is_host, std::uint16_t local_seats,
                                 std::uint16_t seat_mask, std::int32_t timeout_ms)
    : expected_acks(is_host ? static_cast<std::uint16_t>(seat_mask & ~local_seats) : 0),
      is_host(is_host),
      transport_(transport),
      timeout_ms_(timeout_ms),
      local_seats_(local_seats) {}

void MatchConfigSync::set_header(const RoundHeader& new_header) {
    // Once a configuration is set, headers are ignored; guests holding a configuration ignore them
    // as well.
    if (!is_host || config_valid) return;
    header = new_header;
    // Headers and configurations share one counter, so a configuration always outranks every
    // header sent before it.
    header.generation = ++generation_;
    header_datagram_ = encode_round_header(header);
    header_valid = true;
    state = SyncState::HeaderKnown;
    // -1 makes the next step send at once instead of waiting an interval.
    last_send_ = -1;
}

void MatchConfigSync::set_config(const sim::MatchConfig& new_config) {
    if (!is_host) return;
    config = new_config;
    // The blob and its hash are computed once here, and every resend reuses them.
    blob_ = encode_match_config(config);
    blob_hash_ = fnv1a32(blob_.data(), blob_.size());
    ++generation_;
    config_valid = true;
    // Acknowledgements of an older generation no longer count; on_ack also rejects them by
    // generation.
    ack_mask = 0;
    last_send_ = -1;
    // Restarts the time-out clock, which step() sets from its next now_ms.
    config_start_ = -1;
    // With no remote seats there is nothing to wait for, so the exchange completes at once.
    state = expected_acks == 0 ? SyncState::Complete : SyncState::ConfigSent;
}

void MatchConfigSync::step(std::int64_t now_ms) {
    if (state == SyncState::TimedOut) return;
    // A guest's silence is measured from its first step, not from construction.
    if (last_heard_ < 0) last_heard_ = now_ms;
    if (is_host && config_valid && config_start_ < 0) config_start_ = now_ms;

    // Receiving before sending lets an acknowledgement that arrived this frame stop the resend.
    receive(now_ms);
    if (state == SyncState::TimedOut) return;

    if (is_host && !config_valid) {
        // A host that only holds a header never times out: it is still choosing.
        if (!header_valid) return;
        if (last_send_ < 0 || now_ms - last_send_ >= kHeaderIntervalMs) {
            transport_->send(header_datagram_.data(), header_datagram_.size());
            last_send_ = now_ms;
        }
        return;
    }
    if (is_host) {
        if ((ack_mask & expected_acks) == expected_acks) return;
        if (last_send_ < 0 || now_ms - last_send_ >= kChunkIntervalMs) {
            send_chunks();
            last_send_ = now_ms;
        }
        // The host times out a fixed time after its first step with this configuration, and
        // resends until then.
        if (config_start_ >= 0 && now_ms - config_start_ >= timeout_ms_) {
            state = SyncState::TimedOut;
        }
        return;
    }
    // A guest times out only while Waiting or HeaderKnown. With timeout 5000 and last heard at
    // 1000, it times out at 6000.
    if (state > SyncState::HeaderKnown) return;
    if (now_ms - last_heard_ >= timeout_ms_) state = SyncState::TimedOut;
}

void MatchConfigSync::receive(std::int64_t now_ms) {
    // At most kReceiveBurst datagrams per step. Undecodable ones are skipped, and messages meant
    // for the other role are ignored.
    for (int taken = 0; taken < kReceiveBurst && transport_->receive(receive_buffer_); ++taken) {
        PeerMessage message;
        if (!decode_peer_message(receive_buffer_.data(), receive_buffer_.size(), message)) continue;
        switch (message.kind) {
        case PeerMessageKind::ConfigAck:
            if (is_host) on_ack(message.ack);
            break;
        case PeerMessageKind::RoundHeader:
            if (!is_host) on_header(message.header, now_ms);
            break;
        case PeerMessageKind::ConfigChunk:
            if (!is_host) on_chunk(message.chunk, now_ms);
            break;
        default: break;
        }
    }
}

void MatchConfigSync::on_ack(const ConfigAckMessage& ack) {
    // Acknowledgements of another generation or another blob are dropped.
    if (!config_valid || ack.generation != generation_ || ack.blob_hash != blob_hash_) return;
    const auto bit = static_cast<std::uint16_t>(1u << ack.seat);
    // Seats not awaited, such as the host's own, are ignored; a repeated acknowledgement only sets
    // its bit again.
    if ((expected_acks & bit) == 0) return;
    ack_mask |= bit;
    if ((ack_mask & expected_acks) == expected_acks) state = SyncState::Complete;
}

void MatchConfigSync::on_header(const RoundHeader& incoming, std::int64_t now_ms) {
    last_heard_ = now_ms;
    // Any header resets the silence clock, even one that is not taken.
    if (config_valid || (header_valid && incoming.generation <= generation_)) return;
    header = incoming;
    generation_ = incoming.generation;
    header_valid = true;
    state = SyncState::HeaderKnown;
}

void MatchConfigSync::on_chunk(const ConfigChunk& chunk, std::int64_t now_ms) {
    last_heard_ = now_ms;
    // Zero chunks, or more than the largest blob needs, means the datagram is dropped.
    if (chunk.chunk_count < 1 || chunk.chunk_count > kMaxConfigBlob / kConfigChunkBytes) return;
    if (config_valid && chunk.generation <= generation_) {
        // The host resends because an acknowledgement of this generation was lost.
        if (chunk.generation == generation_ && chunk.blob_hash == blob_hash_) {
            send_acks(generation_, blob_hash_);
        }
        return;
    }
    // Chunks older than the blob being assembled are dropped.
    if (chunk.generation < incoming_generation_) return;
    // Any mismatch with the assembly in progress starts it over. That includes the first chunk
    // ever, when blob_ is still empty.
    if (chunk.generation != incoming_generation_ || chunk.total_size != incoming_size_ ||
        chunk.blob_hash != incoming_hash_ || blob_.size() != chunk.total_size) {
        // The codec has checked the total size (1 to 8192) and that the chunk count fits it.
        incoming_generation_ = chunk.generation;
        incoming_size_ = chunk.total_size;
        incoming_hash_ = chunk.blob_hash;
        incoming_chunks_ = chunk.chunk_count;
        blob_.assign(chunk.total_size, 0);
        chunk_mask_ = 0;
    }
    // A chunk whose index and length would run past the announced size is dropped.
    const std::size_t offset = std::size_t{chunk.chunk_index} * kConfigChunkBytes;
    if (offset + chunk.bytes.size() > blob_.size()) return;
    std::copy(chunk.bytes.begin(), chunk.bytes.end(), blob_.begin() + static_cast<long>(offset));
    // A repeated chunk copies the same bytes and sets its bit again.
    chunk_mask_ |= static_cast<std::uint16_t>(1u << chunk.chunk_index);
    // With 3 chunks the blob is complete once the mask is 0b111.
    if (chunk_mask_ == (1u << incoming_chunks_) - 1) finish_assembly();
}

void MatchConfigSync::finish_assembly() {
    const std::uint32_t hash = fnv1a32(blob_.data(), blob_.size());
    // On a mismatch config_valid stays false, so the guest's time-out still runs while the host
    // resends.
    if (hash != incoming_hash_) {
        char text[96];
        std::snprintf(text, sizeof text, "hash mismatch: blob 0x%08X, announced 0x%08X",
                      static_cast<unsigned>(hash), static_cast<unsigned>(incoming_hash_));
        refusal = text;
        chunk_mask_ = 0;  // the next resend refills it
        return;
    }
    sim::MatchConfig decoded;
    std::string reason;
    if (!decode_match_config(blob_.data(), blob_.size(), &decoded, &reason)) {
        refusal = reason;
        chunk_mask_ = 0;
        return;
    }
    // generation_ changes only on success; from then on, chunks of this generation take the
    // re-acknowledge path in on_chunk.
    config = decoded;
    generation_ = incoming_generation_;
    blob_hash_ = incoming_hash_;
    config_valid = true;
    state = SyncState::Complete;
    // One acknowledgement per local seat, sent again each time the host resends this generation.
    send_acks(generation_, blob_hash_);
}

void MatchConfigSync::send_acks(std::uint32_t generation, std::uint32_t hash) {
    send_config_acks(*transport_, {generation, hash}, local_seats_);
}

std::optional<ConfigReceipt> MatchConfigSync::receipt() const {
    if (is_host || !config_valid) return std::nullopt;
    return ConfigReceipt{generation_, blob_hash_};
}

void MatchConfigSync::send_chunks() {
    const std::size_t total = blob_.size();
    // Rounds up: a blob one byte longer than two chunks makes three, the last holding one byte.
    const auto count =
        static_cast<std::uint8_t>((total + kConfigChunkBytes - 1) / kConfigChunkBytes);
    ConfigChunk chunk;
    chunk.generation = generation_;
    chunk.total_size = static_cast<std::uint32_t>(total);
    chunk.blob_hash = blob_hash_;
    chunk.chunk_count = count;
    // Every chunk goes out in each burst, because the host does not know which chunks each guest
    // lacks.
    for (std::uint8_t i = 0; i < count; ++i) {
        const std::size_t from = std::size_t{i} * kConfigChunkBytes;
        const std::size_t to = std::min(total, from + kConfigChunkBytes);
        chunk.chunk_index = i;
        chunk.bytes.assign(blob_.begin() + static_cast<long>(from),
                           blob_.begin() + static_cast<long>(to));
        const auto datagram = encode_config_chunk(chunk);
        transport_->send(datagram.data(), datagram.size());
    }
}

}  // namespace zephon::net
