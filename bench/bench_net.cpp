// The rollback session's costs. Targets: one rollback of 8 ticks in a ten-seat session at
// most 0.5 ms and at most 1.5 times the same work done on bare Worlds (compare
// BM_SessionRollbackPump with BM_BareRollbackWork); on the typical link, 2 KB/s each way
// for two players, and for ten players through the hub 2 KB/s spoke to hub and 20 KB/s hub
// to spoke, counting 28 bytes of IPv4 and UDP header per datagram; a pump during a flood
// from the peer (a full budget of datagrams read) at most 0.5 ms (BM_FloodedPump).

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "net/peer_codec.h"
#include "net/rollback_session.h"
#include "tests/net_support/sample_match.h"
#include "tests/net_support/scripted_transport.h"
#include "tests/net_support/session_bed.h"

namespace {

using namespace zephon;
using namespace zephon::net;

constexpr int kDepth = 8;
constexpr int kRestartTicks = 2500;  // a new round before this one's clock runs out

sim::MatchConfig ten_seat_round() {
    sim::MatchConfig c = testing::sample_match_config(10, 0xBE7C4, 0);
    for (int s = 5; s < 10; ++s) c.computer[static_cast<std::size_t>(s)] = true;
    return c;
}

// Seats 1 to 9 walk up or down, turning every tick, so every input arrives differing from
// its prediction.
sim::InputFrame walking(Tick tick) {
    sim::InputFrame f{};
    for (std::size_t s = 1; s < f.size(); ++s) (tick % 2 == 0 ? f[s].up : f[s].down) = true;
    return f;
}

// One tick's inputs of seats 1 to 9 as a kind 0 datagram: it carries no batch size, so the
// pacing stays off and never holds a pump.
std::vector<std::uint8_t> tick_inputs(Tick tick) {
    std::vector<std::uint8_t> d{0};
    append_u32_le(d, wire_tick(tick));
    d.push_back(0xFE);
    d.push_back(0x03);
    const sim::InputFrame f = walking(tick);
    for (std::size_t s = 1; s < f.size(); ++s) d.push_back(pack_buttons(f[s]));
    return d;
}

// Seat 0 plays here; seats 1 to 9 are remote. Each pump takes the other seats' inputs of
// the oldest unconfirmed tick, 8 ticks back, and so rolls back 8 ticks, confirms one and
// simulates one new tick.
struct TenSeatSession {
    explicit TenSeatSession(const sim::MatchConfig& config) {
        world.init(config);
        session = std::make_unique<RollbackSession>(&world, 0x001, 0x3FF, kDepth, &link,
                                                    SessionOptions{}, 0);
        for (int i = 0; i < kDepth; ++i) session->pump(sim::InputFrame{}, i * 50);
        link.sent.clear();
    }
    void pump() {
        const Tick t = session->confirmed_tick;
        link.inbox.push_back(tick_inputs(t));
        session->pump(sim::InputFrame{}, t * 50);
        link.sent.clear();
    }
    sim::World world;
    testing::ScriptedTransport link;
    std::unique_ptr<RollbackSession> session;
};

void BM_SessionRollbackPump(benchmark::State& state) {
    const sim::MatchConfig config = ten_seat_round();
    auto s = std::make_unique<TenSeatSession>(config);
    const std::uint32_t before = s->session->diagnostics.stats.resim_ticks;
    std::uint32_t resim = 0;
    for (auto _ : state) {
        if (s->session->current_tick > kRestartTicks) {
            state.PauseTiming();
            resim += s->session->diagnostics.stats.resim_ticks;
            s = std::make_unique<TenSeatSession>(config);
            state.ResumeTiming();
        }
        s->pump();
    }
    resim += s->session->diagnostics.stats.resim_ticks - before;
    state.counters["resim_ticks_per_pump"] =
        static_cast<double>(resim) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SessionRollbackPump)->Unit(benchmark::kMicrosecond);

// A pump while the peer floods: its own inputs for a tick already confirmed, far more of
// them than one pump reads. The pump reads its budget and leaves the rest for the next.
void BM_FloodedPump(benchmark::State& state) {
    const sim::MatchConfig config = ten_seat_round();
    auto s = std::make_unique<TenSeatSession>(config);
    const std::vector<std::uint8_t> stale = tick_inputs(0);
    for (auto _ : state) {
        state.PauseTiming();
        if (s->session->current_tick > kRestartTicks) s = std::make_unique<TenSeatSession>(config);
        s->link.inbox.assign(2 * RollbackSession::kReceivePerPump, stale);
        state.ResumeTiming();
        s->pump();
    }
    state.counters["datagrams_per_pump"] = RollbackSession::kReceivePerPump;
}
BENCHMARK(BM_FloodedPump)->Unit(benchmark::kMicrosecond);

// The same work on bare Worlds: restore a state, keep 8 copies, simulate 9 ticks with the
// same inputs, hash once.
void BM_BareRollbackWork(benchmark::State& state) {
    const sim::MatchConfig config = ten_seat_round();
    std::array<sim::World, kDepth + 1> ring;
    sim::World live;
    live.init(config);
    ring[0] = live;
    Tick tick = 0;
    for (auto _ : state) {
        if (tick > kRestartTicks) {
            state.PauseTiming();
            live.init(config);
            ring[0] = live;
            tick = 0;
            state.ResumeTiming();
        }
        live = ring[0];
        for (int i = 0; i <= kDepth; ++i) {
            if (i > 0) ring[static_cast<std::size_t>(i)] = live;
            live.fixed_tick(walking(tick + i));
        }
        benchmark::DoNotOptimize(live.hash());
        std::swap(ring[0], ring[1]);
        ++tick;
    }
}
BENCHMARK(BM_BareRollbackWork)->Unit(benchmark::kMicrosecond);

// Bytes and datagrams per second each way on the typical link, from one seeded round.
void BM_TypicalLinkTraffic(benchmark::State& state) {
    const int machines = static_cast<int>(state.range(0));
    testing::BedOptions o;
    o.machines = machines;
    o.impairment = testing::bed_profile("typical").impairment;
    o.seed = 42;
    o.round_ticks = 600;
    testing::BedRun run;
    for (auto _ : state) run = testing::run_bed(o);
    std::int64_t last_ms = 0;
    for (const auto& r : run.records) last_ms = std::max(last_ms, r.sent_ms);
    const double seconds = static_cast<double>(last_ms) / 1000.0;
    // Two players: machine 0 to 1 and back. A star: spoke 1 to the hub and the hub to spoke 1.
    double up_bytes = 0, down_bytes = 0, up_count = 0, down_count = 0;
    for (const auto& r : run.records) {
        const double bytes = static_cast<double>(r.bytes.size() + 28);
        if (r.from == 1 && r.to == 0) {
            up_bytes += bytes;
            ++up_count;
        } else if (r.from == 0 && r.to == 1) {
            down_bytes += bytes;
            ++down_count;
        }
    }
    state.counters["to_host_B_per_s"] = up_bytes / seconds;
    state.counters["from_host_B_per_s"] = down_bytes / seconds;
    state.counters["to_host_dgrams_per_s"] = up_count / seconds;
    state.counters["from_host_dgrams_per_s"] = down_count / seconds;
}
BENCHMARK(BM_TypicalLinkTraffic)->Arg(2)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
