/*
 * Builds the shared codec fixtures. filled_message sets every group to values the samples avoid.
 * sample_datagrams pairs each kind's valid datagram with its expected message: filled_message with
 * only the kind and that kind's group replaced. Tests decode into a filled_message and compare
 * whole messages, so a decode that touches another group fails.
 */
#include "tests/net_core/peer_messages.h"

#include "net/peer_codec.h"

namespace zephon::net::testing {

namespace {

// A frame with one seat set from a packed button byte; every other seat stays at no buttons
// because f is value-initialised.
sim::InputFrame frame_with(std::size_t seat, std::uint8_t byte) {
    sim::InputFrame f{};
    f[seat] = unpack_buttons(byte);
    return f;
}

}  // namespace

PeerMessage filled_message() {
    PeerMessage m;
    m.kind = PeerMessageKind::HubLost;
    // Mask 0x3FF names all ten seats.
    m.tick_inputs = {111, 0x3FF, frame_with(3, 0x3F)};
    m.batch = {222, 0x001, {frame_with(0, 0x15), frame_with(0, 0x2A)}};
    m.state_hash = {333, 0xFEEDFACECAFEBEEFull};
    m.direct_hello = {444, true};
    m.probe = {555, true};
    m.link_hello = {666, true};
    m.seat_dropped = {7, 777};
    m.header.name = "FILLED";
    m.header.generation = 888;
    m.header.seat_kind.fill(2);
    m.header.seat_team.fill(9);
    m.header.level = 99;
    m.header.wins = 98;
    m.chunk = {{1, 2, 3}, 999, 3, 0xABCDEF01, 1, 0};
    m.ack = {1111, 2222, 8};
    m.control = {3333, 2};
    m.hub_lost = {6, 4444};
    return m;
}

std::vector<PeerSample> sample_datagrams() {
    std::vector<PeerSample> samples;
    // Each sample starts from filled_message, swaps in the kind, and lets set_group overwrite only
    // that kind's group. The generic lambda accepts a setter of any lambda type.
    auto add = [&](std::string what, Bytes datagram, PeerMessageKind kind, auto set_group) {
        PeerMessage expected = filled_message();
        expected.kind = kind;
        set_group(expected);
        samples.push_back({std::move(what), std::move(datagram), std::move(expected)});
    };

    // Kind 0 is laid out by hand here because it has no writer.
    sim::InputFrame inputs{};
    inputs[1] = unpack_buttons(0x21);
    inputs[8] = unpack_buttons(0x1E);
    // Mask 0x102 selects seats 1 and 8, whose bytes follow in seat order: 0x21 for seat 1, then
    // 0x1E for seat 8.
    add("tick inputs", wire().u8(0).u32(0x01020304).u16(0x102).u8(0x21).u8(0x1E),
        PeerMessageKind::TickInputs, [&](PeerMessage& m) {
            m.tick_inputs = {0x01020304, 0x102, inputs};
        });

    // Values with the top bits set catch sign or width mistakes in the decoder.
    add("state hash", encode_state_hash(0xFFFFFFFE, 0x8000000000000001ull),
        PeerMessageKind::StateHash, [](PeerMessage& m) {
            m.state_hash = {0xFFFFFFFE, 0x8000000000000001ull};
        });

    // Mask 0x221 selects seats 0, 5 and 9, and each frame presses buttons for a different one of
    // them.
    std::vector<sim::InputFrame> frames(3);
    frames[0][0] = unpack_buttons(0x3F);
    frames[1][9] = unpack_buttons(0x01);
    frames[2][5] = unpack_buttons(0x30);
    add("input batch", encode_input_batch(1000, 0x221, frames), PeerMessageKind::InputBatch,
        [&](PeerMessage& m) {
            m.batch = {1000, 0x221, frames};
        });

    add("direct hello", encode_direct_hello(0xCAFE, 1), PeerMessageKind::DirectHello,
        [](PeerMessage& m) {
            m.direct_hello = {0xCAFE, true};
        });
    // A zero flag byte decodes as false.
    add("probe", encode_probe(0x7FFFFFFF, 0), PeerMessageKind::Probe, [](PeerMessage& m) {
        m.probe = {0x7FFFFFFF, false};
    });
    add("seat dropped", encode_seat_dropped(9, 123456), PeerMessageKind::SeatDropped,
        [](PeerMessage& m) {
            m.seat_dropped = {9, 123456};
        });

    RoundHeader header;
    // The name is exactly 32 bytes, the longest accepted, and includes '~' (126), the highest
    // printable byte.
    header.name = "Level: ~ Open Quillfire arena 32";
    header.generation = 17;
    header.seat_kind = {1, 3, 2, 0, 3, 3, 1, 2, 0, 3};
    // Team 200 checks that team flags keep any byte value.
    header.seat_team = {0, 1, 0, 1, 0, 1, 0, 1, 0, 200};
    header.level = 255;
    header.wins = 3;
    add("round header", encode_round_header(header), PeerMessageKind::RoundHeader,
        [&](PeerMessage& m) { m.header = header; });

    ConfigChunk chunk;
    chunk.generation = 4;
    // 2049 bytes split into three chunks; index 1 is a full middle chunk of 1024 bytes.
    chunk.total_size = 2049;
    chunk.blob_hash = 0x811C9DC5;
    chunk.chunk_count = 3;
    chunk.chunk_index = 1;
    // i * 7 truncated to a byte gives a varied payload, so misplaced bytes show.
    for (int i = 0; i < 1024; ++i) chunk.bytes.push_back(static_cast<std::uint8_t>(i * 7));
    add("config chunk", encode_config_chunk(chunk), PeerMessageKind::ConfigChunk,
        [&](PeerMessage& m) { m.chunk = chunk; });

    add("config ack", encode_config_ack(5, 0x12345678, 4), PeerMessageKind::ConfigAck,
        [](PeerMessage& m) {
            m.ack = {5, 0x12345678, 4};
        });
    add("link hello", encode_link_hello(0xA5A5A5A5, 1), PeerMessageKind::LinkHello,
        [](PeerMessage& m) {
            m.link_hello = {0xA5A5A5A5, true};
        });
    add("control", encode_control(kControlEndTick, 9000), PeerMessageKind::Control,
        [](PeerMessage& m) {
            // The writer takes the code then the tick, matching the wire order, while the group
            // lists the tick first.
            m.control = {9000, kControlEndTick};
        });
    add("hub lost", encode_hub_lost(0, 1), PeerMessageKind::HubLost, [](PeerMessage& m) {
        m.hub_lost = {0, 1};
    });
    return samples;
}

}  // namespace zephon::net::testing
