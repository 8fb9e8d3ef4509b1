/*
 * Runs several in-process machines on a virtual millisecond clock that only advance moves. Links
 * come from link_direct, link_star or use_links. check_links runs a LinkCheck per machine,
 * transfer_config sends the host's configuration through MatchConfigSync, and start_round builds a
 * RollbackSession per machine behind a SessionTap. play then pumps until every session has
 * confirmed the host's end tick. The calls must come in that order, because start_round reads each
 * machine's synced config and play dereferences every session. With a pacer set, each advance
 * waits until the relay has settled.
 */
#include "tests/net_loopback/loopback_match.h"

#include <gtest/gtest.h>

#include <sstream>

#include "net/link_check.h"
#include "net/star_hub_transport.h"

namespace zephon::net::testing {
namespace {

// Each pump_all step moves the clock by 50 virtual ms; kMaxDepth is passed to every
// RollbackSession.
constexpr std::int64_t kStepMs = 50;
constexpr std::int32_t kMaxDepth = 8;

}  // namespace

LoopbackMatch::LoopbackMatch(int machines) {
    for (int k = 0; k < machines; ++k) {
        machines_.push_back(std::make_unique<LoopbackMachine>());
        EXPECT_TRUE(machines_.back()->udp.open(0));
    }
}

void LoopbackMatch::link_direct() {
    for (int k = 0; k < 2; ++k) {
        // Meant for two machines only: machine 0 peers with machine 1 and machine 1 with machine
        // 0.
        EXPECT_TRUE(machine(k).udp.set_peer("127.0.0.1", machine(1 - k).udp.local_port()));
    }
    use_links([this](int k) { return &machine(k).udp; });
}

void LoopbackMatch::link_star() {
    std::vector<Spoke> spokes;
    for (int k = 1; k < size(); ++k) {
        // Spoke k carries seat mask 1 << k, e.g. machine 3 gets 0x0008, matching the masks
        // start_round gives the sessions.
        spokes.push_back(
            {"127.0.0.1", machine(k).udp.local_port(), k, static_cast<std::uint16_t>(1u << k)});
        EXPECT_TRUE(machine(k).udp.set_peer("127.0.0.1", machine(0).udp.local_port()));
    }
    // The hub is the host here, so no spoke speaks for the authority.
    machine(0).path = std::make_unique<StarHubTransport>(&machine(0).udp, std::move(spokes), 0);
    use_links([this](int k) { return k == 0 ? machine(0).path.get() : &machine(k).udp; });
}

void LoopbackMatch::use_links(const std::function<Transport*(int)>& link) {
    for (int k = 0; k < size(); ++k) machine(k).link = link(k);
}

void LoopbackMatch::advance(std::int64_t ms) {
    now_ms_ += ms;
    // A failed settle is reported once, and the pacer is dropped so later steps do not fail again.
    if (pacer != nullptr && !pacer->settle()) {
        ADD_FAILURE() << "the relay never handled every datagram sent to it";
        pacer = nullptr;
    }
}

bool LoopbackMatch::check_links(std::int64_t limit_ms) {
    std::vector<LinkCheck> checks;
    for (int k = 0; k < size(); ++k) {
        // The tokens differ per machine, 0x7000 + k.
        checks.emplace_back(machine(k).link, 0x7000u + static_cast<std::uint32_t>(k), 5000);
    }
    const std::int64_t until = now_ms_ + limit_ms;
    while (now_ms_ < until) {
        bool all = true;
        for (LinkCheck& c : checks) {
            c.step(now_ms_);
            if (c.failed) return false;
            all = all && c.succeeded;
        }
        if (all) return true;
        // Link checks step in 16 ms increments, finer than the 50 ms pump.
        advance(16);
    }
    return false;
}

bool LoopbackMatch::transfer_config(const sim::MatchConfig& config, std::int64_t limit_ms) {
    // One bit per seat: 3 machines give (1 << 3) - 1 = 0x0007, and 10 give 0x03FF, which still
    // fits in 16 bits.
    const auto all = static_cast<std::uint16_t>((1u << size()) - 1);
    for (int k = 0; k < size(); ++k) {
        machine(k).sync = std::make_unique<MatchConfigSync>(
            machine(k).link, k == 0, static_cast<std::uint16_t>(1u << k), all, 5000);
    }
    // Only the host is given the config; guests must receive it over their links.
    machine(0).sync->set_config(config);
    const std::int64_t until = now_ms_ + limit_ms;
    while (now_ms_ < until) {
        bool complete = true;
        for (int k = 0; k < size(); ++k) {
            MatchConfigSync& s = *machine(k).sync;
            s.step(now_ms_);
            // Any machine timing out ends the whole transfer at once.
            if (s.state == SyncState::TimedOut) return false;
            complete = complete && s.state == SyncState::Complete;
        }
        if (complete) return true;
        advance(kStepMs);
    }
    return false;
}

void LoopbackMatch::start_round() {
    const auto all = static_cast<std::uint16_t>((1u << size()) - 1);
    for (int k = 0; k < size(); ++k) {
        LoopbackMachine& m = machine(k);
        m.world.init(m.sync->config);
        m.tap = std::make_unique<SessionTap>(m.link);
        SessionOptions options;
        // Only machine 0 is the host.
        options.is_host = k == 0 ? 1 : 0;
        m.session = std::make_unique<RollbackSession>(&m.world, static_cast<std::uint16_t>(1u << k),
                                                      all, kMaxDepth, m.tap.get(), options, 0);
    }
}

void LoopbackMatch::pump_all(const std::function<void(int)>& after) {
    for (int k = 0; k < size(); ++k) {
        // A cheap seeded walk: every seat changes direction now and then and drops bombs.
        input_state_ ^= input_state_ << 13;
        input_state_ ^= input_state_ >> 7;
        input_state_ ^= input_state_ << 17;
        sim::InputFrame local{};
        sim::SeatInput& in = local[static_cast<std::size_t>(k)];
        const auto r = input_state_ >> 40;
        // The top 24 bits pick a direction. At now 600, k 1 and even r, (2 + 1 + 0) % 5 = 3 gives
        // left, while 4 means no direction. button1 is pressed when r % 16 == 0.
        switch ((now_ms_ / 300 + k + static_cast<std::int64_t>(r % 2)) % 5) {
        case 0: in.up = true; break;
        case 1: in.right = true; break;
        case 2: in.down = true; break;
        case 3: in.left = true; break;
        default: break;
        }
        in.button1 = r % 16 == 0;
        machine(k).session->pump(local, now_ms_);
        // after(k) runs right after machine k pumps, before the clock moves.
        if (after) after(k);
    }
    advance(kStepMs);
}

bool LoopbackMatch::play(int ticks, std::int64_t limit_ms, const std::function<void(int)>& after) {
    const std::int64_t until = now_ms_ + limit_ms;
    while (now_ms_ < until) {
        pump_all(after);
        RollbackSession& host = *machine(0).session;
        // Once the host reaches `ticks`, it requests the end on this and every later step.
        if (host.current_tick >= ticks) host.request_end();
        bool done = true;
        for (int k = 0; k < size(); ++k) {
            const RollbackSession& s = *machine(k).session;
            // A session counts as done only when it has an end tick and has both reached and
            // confirmed it.
            done = done && s.end_tick && s.confirmed_tick >= *s.end_tick &&
                   s.current_tick >= *s.end_tick;
        }
        if (done) {
            // Let the last hashes cross.
            for (int i = 0; i < 10; ++i) pump_all(after);
            return true;
        }
    }
    return false;
}

std::string LoopbackMatch::compare_hashes() const {
    std::ostringstream out;
    const auto& host = *machines_[0];
    // Without a host end tick there is no range of ticks to compare.
    if (!host.session->end_tick) return "no end tick";
    const auto end = static_cast<std::uint32_t>(*host.session->end_tick);
    for (std::size_t k = 0; k < machines_.size(); ++k) {
        const auto& m = *machines_[k];
        if (m.session->desync) out << "machine " << k << " saw a desync; ";
        // Ticks 0 to end - 1 are compared with the host's tap; the first missing or differing tick
        // ends the report, while desync notes accumulate across machines.
        for (std::uint32_t t = 0; t < end; ++t) {
            const auto mine = m.tap->hashes.find(t);
            const auto ref = host.tap->hashes.find(t);
            if (mine == m.tap->hashes.end() || ref == host.tap->hashes.end()) {
                out << "machine " << k << " or the host sent no hash for tick " << t;
                return out.str();
            }
            if (mine->second != ref->second) {
                out << "machine " << k << " differs at tick " << t;
                return out.str();
            }
        }
    }
    return out.str();
}

}  // namespace zephon::net::testing
