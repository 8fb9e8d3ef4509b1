// The configuration transfer between a host and its guests, datagrams moved by hand.

#include <gtest/gtest.h>

#include <functional>

#include "net/config_ack_echo.h"
#include "net/fnv1a32.h"
#include "net/match_config_codec.h"
#include "net/match_config_sync.h"
#include "net/peer_codec.h"
#include "tests/net_support/sample_match.h"
#include "tests/net_support/scripted_transport.h"

namespace zephon::net {
namespace {

using testing::ScriptedTransport;

// Builds each configuration once per player count and seed and returns a copy. The static map
// keeps it across tests, so a later call with the same arguments gives an equal configuration.
sim::MatchConfig sample(int players = 2, std::uint32_t seed = 11) {
    static std::map<std::pair<int, std::uint32_t>, sim::MatchConfig> cache;
    auto [it, fresh] = cache.try_emplace({players, seed});
    if (fresh) it->second = testing::sample_match_config(players, seed);
    return it->second;
}

// Moves what `from` sent into `to`'s inbox; keep decides per datagram (index, bytes).
void deliver(
    ScriptedTransport& from, ScriptedTransport& to,
    const std::function<bool(std::size_t, const std::vector<std::uint8_t>&)>& keep = nullptr) {
    // Datagrams are delivered in the order they were sent.
    for (std::size_t i = 0; i < from.sent.size(); ++i) {
        if (!keep || keep(i, from.sent[i])) to.inbox.push_back(from.sent[i]);
    }
    // Clears even the datagrams that keep turned away, so those are lost, not held back.
    from.sent.clear();
}

// The chunk datagrams of a blob as a host would send them.
std::vector<std::vector<std::uint8_t>> chunks_of(const std::vector<std::uint8_t>& blob,
                                                 std::uint32_t generation, std::uint32_t hash) {
    std::vector<std::vector<std::uint8_t>> out;
    // Rounds up to whole 1024-byte chunks: a 1500-byte blob gives two chunks, of 1024 and 476
    // bytes.
    const auto count = static_cast<std::uint8_t>((blob.size() + 1023) / 1024);
    for (std::uint8_t i = 0; i < count; ++i) {
        ConfigChunk c;
        c.generation = generation;
        c.total_size = static_cast<std::uint32_t>(blob.size());
        c.blob_hash = hash;
        c.chunk_count = count;
        c.chunk_index = i;
        const std::size_t from = i * 1024u;
        // The last chunk stops at the blob's end, so it may be shorter than 1024 bytes.
        c.bytes.assign(blob.begin() + static_cast<long>(from),
                       blob.begin() + static_cast<long>(std::min(blob.size(), from + 1024)));
        out.push_back(encode_config_chunk(c));
    }
    return out;
}

TEST(MatchConfigSync, HostAloneCompletesAtOnceAndSendsNothing) {
    ScriptedTransport link;
    // The arguments after the host flag are this side's seat mask, the match's seat mask and the
    // timeout. When the host holds every seat of the match, no acknowledgement is awaited and
    // set_config completes the exchange at once.
    MatchConfigSync host(&link, true, 0x003, 0x003, 5000);
    EXPECT_EQ(host.expected_acks, 0);
    host.set_config(sample());
    EXPECT_EQ(host.state, SyncState::Complete);
    for (std::int64_t now = 0; now < 10000; now += 100) host.step(now);
    EXPECT_TRUE(link.sent.empty());
    EXPECT_EQ(host.state, SyncState::Complete);
}

// The 1000 ms timeout never fires while only the header is known.
TEST(MatchConfigSync, HostHeaderEvery250MsNeverTimesOut) {
    ScriptedTransport link;
    MatchConfigSync host(&link, true, 0x001, 0x003, 1000);
    for (std::int64_t now = 0; now < 500; now += 50) host.step(now);
    // Stepping before any header or configuration sends nothing.
    EXPECT_TRUE(link.sent.empty());  // nothing to send before a header
    RoundHeader h;
    h.name = "ARENA";
    h.level = 3;
    host.set_header(h);
    EXPECT_EQ(host.state, SyncState::HeaderKnown);
    // The first header opens generation 1.
    EXPECT_EQ(host.header.generation, 1u);
    std::vector<std::int64_t> sent_at;
    for (std::int64_t now = 500; now <= 5000; now += 50) {
        const auto before = link.sent.size();
        host.step(now);
        if (link.sent.size() > before) sent_at.push_back(now);
    }
    ASSERT_GE(sent_at.size(), 2u);
    EXPECT_EQ(sent_at[0], 500);
    EXPECT_EQ(sent_at[1], 750);
    // One header at 500 and then every 250 ms up to 5000 gives (5000 - 500) / 250 + 1 = 19 sends.
    EXPECT_EQ(sent_at.size(), 19u);
    EXPECT_EQ(host.state, SyncState::HeaderKnown);
    const auto headers = link.sent_of(PeerMessageKind::RoundHeader);
    EXPECT_EQ(headers[0].header.name, "ARENA");
    EXPECT_EQ(headers[0].header.generation, 1u);

    // A configuration takes over; a header after it changes nothing.
    host.set_config(sample());
    // The configuration opens a new generation, 2, and once a configuration is set a later header
    // is ignored and opens none.
    EXPECT_EQ(host.generation(), 2u);
    h.name = "LATER";
    host.set_header(h);
    EXPECT_EQ(host.header.name, "ARENA");
    EXPECT_EQ(host.generation(), 2u);
    EXPECT_EQ(host.state, SyncState::ConfigSent);
}

TEST(MatchConfigSync, GuestHeaderGenerations) {
    ScriptedTransport link;
    MatchConfigSync guest(&link, false, 0x002, 0x003, 5000);
    RoundHeader h;
    h.generation = 1;
    h.name = "FIRST";
    link.inbox.push_back(encode_round_header(h));
    h.name = "SAME GENERATION";
    link.inbox.push_back(encode_round_header(h));
    // A header of the generation already held is ignored, so the first one stays.
    guest.step(0);
    EXPECT_EQ(guest.state, SyncState::HeaderKnown);
    EXPECT_EQ(guest.header.name, "FIRST");
    h.generation = 2;
    h.name = "SECOND";
    link.inbox.push_back(encode_round_header(h));
    guest.step(10);
    EXPECT_EQ(guest.header.name, "SECOND");

    const auto blob = encode_match_config(sample());
    // Both chunks arrive before the step, so the guest completes in one step.
    for (auto& c : chunks_of(blob, 3, fnv1a32(blob.data(), blob.size()))) link.inbox.push_back(c);
    guest.step(20);
    EXPECT_EQ(guest.state, SyncState::Complete);
    h.generation = 9;
    h.name = "AFTER";
    link.inbox.push_back(encode_round_header(h));
    // Once complete, the guest ignores headers, even one of a much newer generation.
    guest.step(30);
    EXPECT_EQ(guest.header.name, "SECOND");
    EXPECT_EQ(guest.state, SyncState::Complete);
}

TEST(MatchConfigSync, LostChunkAndLostAcknowledgementAreRepaired) {
    ScriptedTransport host_link, guest_link;
    MatchConfigSync host(&host_link, true, 0x001, 0x00D, 10000);
    // The match has seats 0, 2 and 3: the host holds seat 0 and this guest holds seats 2 and 3, so
    // the host awaits two acknowledgements.
    MatchConfigSync guest(&guest_link, false, 0x00C, 0x00D, 10000);  // two seats on the guest
    host.set_config(sample(3));
    host.step(0);
    ASSERT_EQ(host_link.sent.size(), 2u);  // two chunks
    // Only the second chunk gets through.
    deliver(host_link, guest_link, [](std::size_t i, const auto&) { return i == 1; });
    guest.step(0);
    // A guest missing a chunk stays waiting and acknowledges nothing.
    EXPECT_EQ(guest.state, SyncState::Waiting);
    EXPECT_TRUE(guest_link.sent.empty());

    host.step(199);
    EXPECT_TRUE(host_link.sent.empty());
    // The host resends every chunk 200 ms after its first send; 199 is too early.
    host.step(200);  // the resend brings the missing chunk
    deliver(host_link, guest_link);
    guest.step(200);
    EXPECT_EQ(guest.state, SyncState::Complete);
    EXPECT_EQ(guest.config, host.config);
    EXPECT_EQ(guest.blob(), host.blob());
    // One acknowledgement per local seat at completion, and again for the resent chunk
    // that arrived after it.
    const auto acks = guest_link.sent_of(PeerMessageKind::ConfigAck);
    // The resend brings both chunks: the first one completes the blob and gives an acknowledgement
    // for seats 2 and 3, and the second, a chunk of the generation now held, gives another pair.
    ASSERT_EQ(acks.size(), 4u);
    for (std::size_t i = 0; i < acks.size(); ++i) {
        EXPECT_EQ(acks[i].ack.seat, 2 + i % 2);
        EXPECT_EQ(acks[i].ack.generation, host.generation());
    }

    // Every acknowledgement of seat 3 is lost; the next resend makes the guest answer again.
    deliver(guest_link, host_link, [](std::size_t, const auto& d) { return d.back() == 2; });
    host.step(300);
    EXPECT_EQ(host.ack_mask, 0x004);
    // At 300 no resend is due yet, since the next one comes 200 ms after the one at 200.
    EXPECT_EQ(host.state, SyncState::ConfigSent);
    host.step(400);
    deliver(host_link, guest_link);
    // The resend at 400 brings chunks the guest already holds, and it acknowledges them again for
    // both seats.
    guest.step(400);
    deliver(guest_link, host_link);
    host.step(450);
    EXPECT_EQ(host.ack_mask, 0x00C);
    EXPECT_EQ(host.state, SyncState::Complete);
    host.step(1000);
    // A complete host stops resending.
    EXPECT_TRUE(host_link.sent.empty());  // nothing more once everyone has it
}

TEST(MatchConfigSync, HostWaitsForEverySeatOfEveryGuest) {
    ScriptedTransport link;
    // The match's four seats minus the host's own seat 0 leave three acknowledgements to await:
    // seats 1, 2 and 3.
    MatchConfigSync host(&link, true, 0x001, 0x00F, 5000);
    host.set_config(sample(4));
    host.step(0);
    const std::uint32_t g = host.generation();
    const auto hash = fnv1a32(host.blob().data(), host.blob().size());
    link.inbox.push_back(encode_config_ack(g, hash, 1));
    link.inbox.push_back(encode_config_ack(g, hash, 5));      // not expected
    link.inbox.push_back(encode_config_ack(g, hash, 0));      // the host's own seat
    link.inbox.push_back(encode_config_ack(g - 1, hash, 2));  // old generation
    link.inbox.push_back(encode_config_ack(g, hash + 1, 2));  // other blob
    link.inbox.push_back(encode_config_ack(g, hash, 2));
    // Only seats 1 and 2 count. An acknowledgement is dropped if its seat is outside the match,
    // belongs to the host, or if its generation or hash differs from the current blob.
    host.step(10);
    EXPECT_EQ(host.ack_mask, 0x006);
    EXPECT_EQ(host.state, SyncState::ConfigSent);
    link.inbox.push_back(encode_config_ack(g, hash, 3));
    host.step(20);
    EXPECT_EQ(host.state, SyncState::Complete);
}

TEST(MatchConfigSync, HostTimesOutAfterItsFirstStepWithTheConfiguration) {
    ScriptedTransport link;
    MatchConfigSync host(&link, true, 0x001, 0x003, 1000);
    host.set_config(sample());
    // The timeout counts from this first step after set_config, at 500, so it comes at 1500 and
    // not at 1000.
    host.step(500);
    host.step(1499);
    EXPECT_EQ(host.state, SyncState::ConfigSent);
    host.step(1500);
    EXPECT_EQ(host.state, SyncState::TimedOut);
    const auto sent = link.sent.size();
    // A timed-out host sends nothing more.
    host.step(1700);
    EXPECT_EQ(link.sent.size(), sent);
}

TEST(MatchConfigSync, GenerationsOfChunks) {
    ScriptedTransport link;
    MatchConfigSync guest(&link, false, 0x002, 0x003, 5000);
    const auto a = encode_match_config(sample(2, 1));
    const auto b = encode_match_config(sample(2, 2));
    const auto ha = fnv1a32(a.data(), a.size());
    const auto hb = fnv1a32(b.data(), b.size());
    const auto ga = chunks_of(a, 5, ha);
    const auto gb_old = chunks_of(b, 4, hb);
    const auto gb_new = chunks_of(b, 6, hb);
    // Generation 5 in progress; a chunk of generation 4 is ignored, so 5 completes.
    link.inbox = {ga[0], gb_old[1], ga[1]};
    guest.step(0);
    EXPECT_EQ(guest.state, SyncState::Complete);
    EXPECT_EQ(guest.generation(), 5u);
    EXPECT_EQ(guest.config, sample(2, 1));

    // A newer generation restarts the assembly and replaces the configuration.
    link.sent.clear();
    // A first chunk of generation 6 starts a new assembly. The stray chunk of the held generation
    // 5 is acknowledged again, and generation 6 completes with its own second chunk.
    link.inbox = {gb_new[0], ga[1], gb_new[1]};
    guest.step(10);
    EXPECT_EQ(guest.generation(), 6u);
    EXPECT_EQ(guest.config, sample(2, 2));
    // The stray chunk of the held generation 5 was acknowledged again, then 6 once.
    const auto acks = link.sent_of(PeerMessageKind::ConfigAck);
    // The guest holds one seat, so each event gives one acknowledgement.
    ASSERT_EQ(acks.size(), 2u);
    EXPECT_EQ(acks[0].ack.generation, 5u);
    EXPECT_EQ(acks[1].ack.generation, 6u);

    // A newer generation whose second half is missing keeps the held one.
    const auto gc = chunks_of(a, 7, ha);
    // While generation 7 is assembling, generation 6 stays held and its chunk is still handled as
    // a chunk of the held blob. Generation 7 replaces it only when its last chunk comes.
    link.inbox = {gc[0], gb_new[1]};
    guest.step(20);
    EXPECT_EQ(guest.generation(), 6u);
    link.inbox = {gc[1]};
    guest.step(30);
    EXPECT_EQ(guest.generation(), 7u);
    EXPECT_EQ(guest.config, sample(2, 1));
}

// One spoiled blob for the refusal table.
struct HostileBlob {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
    bool honest_hash;  // the announced hash matches the spoiled blob
    // A piece of text that the guest's refusal must contain.
    const char* reason;
};

TEST(MatchConfigSync, HostileBlobsAreRefusedWithTheirReason) {
    // The version is a little-endian 16-bit value in bytes 0 and 1, and the tile layer starts at
    // byte 2. With the board's 15 by 11 = 165 cells, the tiles fill bytes 2 to 166, so byte 167 is
    // special cell 0. Except for the first row, each row announces the spoiled blob's own hash, so
    // the check that fails is the decoder's, not the hash check.
    const std::vector<HostileBlob> table = {
        {"wrong hash", [](auto& b) { b[500] ^= 1; }, false, "hash mismatch: blob 0x"},
        {"one byte too many", [](auto& b) { b.push_back(0); }, true, "1 byte left over"},
        {"cut short", [](auto& b) { b.resize(b.size() - 40); }, true, "ends inside the"},
        {"tile byte out of range", [](auto& b) { b[2 + 17] = 3; }, true,
         "tile layer: byte 3 at cell 17"},
        {"special byte out of range", [](auto& b) { b[167] = 4; }, true,
         "special layer: byte 4 at cell 0"},
        {"other version", [](auto& b) { b[0] = 0, b[1] = 2; }, true, "version 512, expected 2"},
    };
    for (const HostileBlob& row : table) {
        SCOPED_TRACE(row.name);
        ScriptedTransport link;
        MatchConfigSync guest(&link, false, 0x002, 0x003, 2000);
        auto blob = encode_match_config(sample());
        const auto good_hash = fnv1a32(blob.data(), blob.size());
        row.spoil(blob);
        const auto hash = row.honest_hash ? fnv1a32(blob.data(), blob.size()) : good_hash;
        std::int64_t now = 0;
        // Resending every 200 ms up to 1800 keeps the guest waiting. It does not refuse for good,
        // does not acknowledge, and keeps the same refusal text.
        for (; now < 1900; now += 200) {  // the host keeps resending the bad blob
            for (auto& c : chunks_of(blob, 1, hash)) link.inbox.push_back(c);
            guest.step(now);
            ASSERT_EQ(guest.state, SyncState::Waiting);
        }
        EXPECT_FALSE(guest.config_valid);
        EXPECT_EQ(guest.config, sim::MatchConfig{});
        EXPECT_TRUE(link.sent.empty());
        EXPECT_NE(guest.refusal.find(row.reason), std::string::npos) << guest.refusal;
        // The loop ends with now at 2000, and the 2000 ms timeout counts from the first step at 0,
        // so a step at 4000 times out; the refusal text survives the timeout.
        guest.step(now + 2000);
        EXPECT_EQ(guest.state, SyncState::TimedOut);
        EXPECT_NE(guest.refusal.find(row.reason), std::string::npos);

        // A guest still waiting takes the good blob when it comes.
        MatchConfigSync patient(&link, false, 0x002, 0x003, 2000);
        for (auto& c : chunks_of(blob, 1, hash)) link.inbox.push_back(c);
        patient.step(0);
        EXPECT_EQ(patient.state, SyncState::Waiting);
        const auto good = encode_match_config(sample());
        for (auto& c : chunks_of(good, 1, good_hash)) link.inbox.push_back(c);
        patient.step(100);
        EXPECT_EQ(patient.state, SyncState::Complete);
        EXPECT_EQ(patient.config, sample());
    }
}

TEST(MatchConfigSync, GuestTimeOutCountsFromItsFirstStepAndHeadersKeepItWaiting) {
    ScriptedTransport link;
    MatchConfigSync guest(&link, false, 0x002, 0x003, 1000);
    // The timeout counts from the first step at 100, so 1099 is still waiting and 1100 times out.
    guest.step(100);
    guest.step(1099);
    EXPECT_EQ(guest.state, SyncState::Waiting);
    guest.step(1100);
    EXPECT_EQ(guest.state, SyncState::TimedOut);

    MatchConfigSync waiting(&link, false, 0x002, 0x003, 1000);
    RoundHeader h;
    h.generation = 1;
    // Headers arriving every 250 ms keep the guest in HeaderKnown up to 19750, far past its 1000
    // ms limit.
    for (std::int64_t now = 0; now < 20000; now += 250) {
        link.inbox.push_back(encode_round_header(h));
        waiting.step(now);
    }
    EXPECT_EQ(waiting.state, SyncState::HeaderKnown);
}

// A guest that has left its exchange for the round: every acknowledgement it sent was
// lost, and the round's link answers the host's resends in its place.
TEST(MatchConfigSync, RoundLinkAcknowledgesResendsAfterTheGuestLeftItsExchange) {
    ScriptedTransport host_link, guest_link;
    MatchConfigSync host(&host_link, true, 0x001, 0x00D, 10000);
    std::optional<ConfigReceipt> receipt;
    {
        // The guest lives only in this block, so the resends below reach a link that nobody's
        // exchange reads.
        MatchConfigSync guest(&guest_link, false, 0x00C, 0x00D, 10000);
        // A guest has no receipt before it completes.
        EXPECT_EQ(guest.receipt(), std::nullopt);
        host.set_config(sample(3));
        host.step(0);
        deliver(host_link, guest_link);
        guest.step(0);
        ASSERT_EQ(guest.state, SyncState::Complete);
        receipt = guest.receipt();
        guest_link.sent.clear();
    }
    ASSERT_EQ(receipt,
              (ConfigReceipt{host.generation(), fnv1a32(host.blob().data(), host.blob().size())}));
    // A host never has a receipt, since it receives no configuration.
    EXPECT_EQ(host.receipt(), std::nullopt);

    // The round link stands over the guest's transport with the guest's receipt and its seats 2
    // and 3.
    ConfigAckEcho round_link(&guest_link, receipt, 0x00C);
    const auto input = encode_input_batch(0, 0x001, {sim::InputFrame{}});
    const auto stale = chunks_of(host.blob(), host.generation() - 1, receipt->blob_hash);
    const auto other = chunks_of(host.blob(), host.generation(), receipt->blob_hash ^ 1);
    // An input batch, a chunk of the previous generation and a chunk with the right generation but
    // another hash, queued ahead of the host's resend.
    for (const auto& d : {input, stale[0], other[0]}) guest_link.inbox.push_back(d);
    host.step(200);
    deliver(host_link, guest_link);
    // Everything still reaches the reader; only the resend of what the guest holds (two
    // chunks) is answered, once per local seat.
    std::vector<std::uint8_t> datagram;
    int passed = 0;
    while (round_link.receive(datagram)) ++passed;
    // All five datagrams pass through: the three queued ones and the two resent chunks.
    EXPECT_EQ(passed, 5);
    const auto acks = guest_link.sent_of(PeerMessageKind::ConfigAck);
    // Only the two resent chunks match the receipt, and each is answered for both local seats.
    ASSERT_EQ(acks.size(), 4u);
    for (std::size_t i = 0; i < acks.size(); ++i) {
        EXPECT_EQ(acks[i].ack.seat, 2 + i % 2);
        EXPECT_EQ((ConfigReceipt{acks[i].ack.generation, acks[i].ack.blob_hash}), *receipt);
    }
    deliver(guest_link, host_link);
    host.step(250);
    // The acknowledgements the round link sent are enough for the host to complete.
    EXPECT_EQ(host.state, SyncState::Complete);

    // A host's round link has nothing to answer: it only passes through.
    ScriptedTransport plain;
    // Without a receipt the round link acknowledges nothing.
    ConfigAckEcho host_round(&plain, std::nullopt, 0x001);
    for (const auto& d : chunks_of(host.blob(), host.generation(), receipt->blob_hash))
        plain.inbox.push_back(d);
    passed = 0;
    while (host_round.receive(datagram)) ++passed;
    EXPECT_EQ(passed, 2);
    EXPECT_TRUE(plain.sent.empty());
    // Sending through the round link hands the bytes to the transport unchanged.
    host_round.send(input.data(), input.size());
    EXPECT_EQ(plain.sent, std::vector<std::vector<std::uint8_t>>{input});
}

}  // namespace
}  // namespace zephon::net
