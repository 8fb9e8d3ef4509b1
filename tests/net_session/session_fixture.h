#pragma once
// A two-seat round without the start freeze, a session over a scripted transport, and a
// straight replay to compare the session's World with.

#include <cstdint>
#include <memory>
#include <vector>

#include "net/peer_codec.h"
#include "net/rollback_session.h"
#include "tests/net_support/sample_match.h"
#include "tests/net_support/scripted_transport.h"

namespace zephon::net::testing {

inline sim::SeatInput seat_input(bool up, bool down, bool left, bool right, bool bomb) {
    sim::SeatInput in;
    in.up = up;
    in.down = down;
    in.left = left;
    in.right = right;
    in.button1 = bomb;
    return in;
}
inline const sim::SeatInput kClear{};
inline const sim::SeatInput kUp = seat_input(true, false, false, false, false);
inline const sim::SeatInput kDown = seat_input(false, true, false, false, false);
inline const sim::SeatInput kRight = seat_input(false, false, false, true, false);
inline const sim::SeatInput kLeft = seat_input(false, false, true, false, false);
inline const sim::SeatInput kBomb = seat_input(false, false, false, false, true);

inline sim::MatchConfig open_two_seat_config() {
    sim::MatchConfig config = sample_match_config(2, 0xC0FFEE, 1);
    config.tuning.start_freeze_ticks = 0;
    return config;
}

// One seat's inputs as a batch from the machine that owns it.
inline std::vector<std::uint8_t> batch_of(int seat, std::uint32_t first,
                                          const std::vector<sim::SeatInput>& inputs) {
    std::vector<sim::InputFrame> frames;
    for (const sim::SeatInput& in : inputs) {
        sim::InputFrame f{};
        f[static_cast<std::size_t>(seat)] = in;
        frames.push_back(f);
    }
    return encode_input_batch(first, static_cast<std::uint16_t>(1u << seat), frames);
}

// A session of the given role in a two-seat match: the host owns seat 0, the guest seat 1.
struct SessionUnderTest {
    SessionUnderTest(bool host, SessionOptions options = {}, std::uint32_t first_tick = 0)
        : config(open_two_seat_config()), seat(host ? 0 : 1) {
        world.init(config);
        options.is_host = host ? 1 : 0;
        const auto local = static_cast<std::uint16_t>(host ? 0x001 : 0x002);
        session =
            std::make_unique<RollbackSession>(&world, local, 0x003, 8, &link, options, first_tick);
    }

    void pump(int times = 1, sim::SeatInput local = {}) {
        for (int i = 0; i < times; ++i) {
            sim::InputFrame frame{};
            frame[static_cast<std::size_t>(seat)] = local;
            session->pump(frame, now_ms);
            now_ms += 50;
        }
    }
    void deliver(std::vector<std::uint8_t> datagram) { link.inbox.push_back(std::move(datagram)); }
    const NetStats& stats() const { return session->diagnostics.stats; }

    sim::MatchConfig config;
    int seat;
    sim::World world;
    ScriptedTransport link;
    std::unique_ptr<RollbackSession> session;
    std::int64_t now_ms = 0;
};

// The World after the given ticks, each a frame of seat 0's and seat 1's inputs.
inline sim::World replay(const sim::MatchConfig& config,
                         const std::vector<std::pair<sim::SeatInput, sim::SeatInput>>& ticks) {
    sim::World w;
    w.init(config);
    for (const auto& [a, b] : ticks) {
        sim::InputFrame f{};
        f[0] = a;
        f[1] = b;
        w.fixed_tick(f);
    }
    return w;
}

}  // namespace zephon::net::testing
