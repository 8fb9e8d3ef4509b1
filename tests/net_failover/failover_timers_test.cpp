// The failover's timers and texts, driven by hand: the session's confirmed tick and the
// link's received count are set by the test.

#include <gtest/gtest.h>

#include <memory>

#include "net/path_failover.h"
#include "net/peer_codec.h"
#include "tests/net_failover/fake_allocator.h"
#include "tests/net_support/link_net.h"
#include "tests/net_support/scripted_transport.h"

namespace zephon::net {
namespace {

using testing::FakeAllocator;
using testing::ScriptedTransport;

// A single failover watches a session whose confirmed tick, and a link whose received count, the
// tests set by hand. The session talks through link, which starts out wrapping the scripted direct
// transport.
struct Rig {
    Rig() {
        world.init(sim::MatchConfig{});
        session =
            std::make_unique<RollbackSession>(&world, 0x001, 0x003, 8, &link, SessionOptions{}, 0);
        // Unless a test overrides it, a ready allocation hands out the scripted relay.
        allocator.relay = &relay;
    }
    // Steps every 50 ms from `from` up to and including `to`; `arrivals` datagrams per step
    // counted on the link.
    void run(std::int64_t from, std::int64_t to, int arrivals = 0, bool with_session = true) {
        // Steps are 50 ms apart. The arrivals are added to the link's count before each step, so
        // the failover sees them on that step.
        for (std::int64_t now = from; now <= to; now += 50) {
            link.received += static_cast<std::uint64_t>(arrivals);
            failover.step(now, with_session ? session.get() : nullptr);
        }
    }

    sim::World world;
    ScriptedTransport direct, relay;
    MigratingTransport link{&direct};
    std::unique_ptr<RollbackSession> session;
    FakeAllocator allocator;
    // The tests below bear out these timings: a 3000 ms stall with traffic starts widening; fewer
    // than 30 datagrams count as silence; 10000 ms of silence asks for a relay; 1500 ms of
    // widening without progress also asks; an allocation times out after 5000 ms; a link check
    // times out after 20000 ms; and a gap over 1000 ms between steps restarts the watch.
    FailoverConfig config{3000, 30, 10000, 1500, 5000, 20000, 1000, 0xC0FFEE};
    PathFailover failover{&link, &direct, &allocator, config};
};

TEST(PathFailover, StallWithTrafficWidensAndHealsInPlace) {
    Rig rig;
    rig.run(0, 2950, 1);  // 60 datagrams, but not yet 3000 ms
    EXPECT_EQ(rig.failover.state(), FailoverState::Monitoring);
    // A widened_until of 0 means the session was never widened.
    EXPECT_EQ(rig.session->widened_until(), 0);
    rig.run(3000, 3000, 1);
    EXPECT_EQ(rig.failover.state(), FailoverState::Widening);
    EXPECT_GT(rig.session->widened_until(), 0);
    // The trigger time shows in whole seconds, so 3000 ms reads as 3s.
    EXPECT_EQ(rig.failover.describe(), "pending(widening@3s)");
    rig.run(3050, 4000, 1);
    // Moving the confirmed tick is the progress the next step looks for.
    rig.session->confirmed_tick = 5;  // the gaps were filled
    rig.run(4050, 4050, 1);
    EXPECT_EQ(rig.failover.state(), FailoverState::Monitoring);
    EXPECT_EQ(rig.failover.heal_count(), 1);
    EXPECT_EQ(rig.failover.describe(), "healed-in-place(x1@4s)");
    // Healing in place neither detached the direct link nor asked the allocator for a relay.
    EXPECT_EQ(rig.link.inner, &rig.direct);
    EXPECT_EQ(rig.allocator.requests, 0);
}

TEST(PathFailover, WideningWithoutProgressAsksForARelay) {
    Rig rig;
    rig.run(0, 3000, 1);
    ASSERT_EQ(rig.failover.state(), FailoverState::Widening);
    // Widening began at 3000, so up to 4450 less than 1500 ms have passed.
    rig.run(3050, 4450, 1);
    EXPECT_EQ(rig.failover.state(), FailoverState::Widening);
    // The allocator never gets ready, so the request stays pending.
    rig.allocator.ready_after_ms = -1;
    // At 4500, 1500 ms of widening have brought no progress. Datagrams kept arriving, hence
    // StarvedWithDups.
    rig.run(4500, 4500, 1);
    EXPECT_EQ(rig.failover.state(), FailoverState::Allocating);
    EXPECT_EQ(rig.failover.trigger(), FailoverTrigger::StarvedWithDups);
    // While allocating, the wrapper has no inner link.
    EXPECT_EQ(rig.link.inner, nullptr);
    EXPECT_EQ(rig.failover.describe(), "pending(allocating,starved-with-dups@4s)");
    // Failing after this trigger puts the direct link back as well.
    rig.run(4550, 9500);
    // The allocation timed out by 9500, 5000 ms after the request made at 4500.
    EXPECT_EQ(rig.failover.failure(), FailoverFailure::AllocTimeout);
    EXPECT_EQ(rig.link.inner, &rig.direct);
    EXPECT_EQ(rig.failover.describe(), "failed(alloc-timeout,starved-with-dups@4s)");
}

TEST(PathFailover, SilentStallAsksForARelayAfter10Seconds) {
    Rig rig;
    rig.allocator.ready_after_ms = -1;
    rig.run(0, 9950, 0);
    // 29 datagrams over 10000 ms stay under the 30 needed, so the stall counts as silent.
    rig.link.received += 29;  // fewer than 30 in all
    rig.run(10000, 10000, 0);
    EXPECT_EQ(rig.failover.state(), FailoverState::Allocating);
    EXPECT_EQ(rig.failover.trigger(), FailoverTrigger::StarvedSilent);
    EXPECT_EQ(rig.allocator.requests, 1);
    EXPECT_EQ(rig.failover.describe(), "pending(allocating,starved-silent@10s)");
    rig.run(10050, 14950);
    EXPECT_EQ(rig.failover.state(), FailoverState::Allocating);
    // 15000 is 5000 ms after the request at 10000, so the allocation times out on this step.
    rig.run(15000, 15000);
    EXPECT_EQ(rig.failover.failure(), FailoverFailure::AllocTimeout);
    EXPECT_EQ(rig.link.inner, &rig.direct);
    EXPECT_EQ(rig.failover.describe(), "failed(alloc-timeout,starved-silent@10s)");
    rig.run(15050, 40000);  // final
    // A failed failover does not ask again, even through another 25 s of stall.
    EXPECT_EQ(rig.allocator.requests, 1);
}

TEST(PathFailover, APauseStartsANewWatch) {
    Rig rig;
    rig.allocator.ready_after_ms = -1;
    rig.run(0, 8000);
    rig.run(9001, 9001);  // 1001 ms since the last step
    // That gap restarted the watch at 9001, so ten seconds of silence end only at 19001.
    rig.run(9051, 18951);
    EXPECT_EQ(rig.failover.state(), FailoverState::Monitoring);
    rig.run(19001, 19001);
    EXPECT_EQ(rig.failover.state(), FailoverState::Allocating);
    // A gap of exactly 1000 ms does not restart it.
    Rig exact;
    exact.allocator.ready_after_ms = -1;
    exact.run(0, 8000);
    // The 8000 to 9000 gap does not restart the watch, so the silent stall counted from 0 reaches
    // 10000 ms at 10000.
    exact.run(9000, 10000);
    EXPECT_EQ(exact.failover.state(), FailoverState::Allocating);
}

TEST(PathFailover, SessionInTroubleOrNoSessionWatchesNothing) {
    Rig rig;
    rig.run(0, 20000, 0, false);  // between rounds
    EXPECT_EQ(rig.failover.state(), FailoverState::Monitoring);
    // A session with an end tick set also leaves the failover in Monitoring through 20 s of
    // silence.
    rig.session->end_tick = 100;
    rig.run(20050, 40000);
    EXPECT_EQ(rig.failover.state(), FailoverState::Monitoring);
    EXPECT_EQ(rig.failover.describe(), "");
}

TEST(PathFailover, RelayVerifiedThenSwitchedAndWidenedOnTheNextStep) {
    // The relay is one side of an in-memory pair; the other side runs the peer's check.
    testing::LinkNet relay_net(2, 9);
    Rig rig;
    rig.allocator.relay = &relay_net.endpoint(0);
    rig.allocator.ready_after_ms = 700;
    LinkCheck peer(&relay_net.endpoint(1), 0xBEEF, 20000);
    std::int64_t now = 0;
    // The loop steps until the switch, and the 20000 bound stops it if the switch never comes.
    for (; rig.failover.state() != FailoverState::Switched && now < 20000; now += 50) {
        relay_net.set_now(now);
        rig.failover.step(now, rig.session.get());
        // The peer's check is only stepped once the failover has at least begun allocating.
        if (rig.failover.state() >= FailoverState::Allocating) peer.step(now);
    }
    ASSERT_EQ(rig.failover.state(), FailoverState::Switched);
    EXPECT_EQ(rig.link.inner, &relay_net.endpoint(0));
    // The step that switches does not widen; the one after it does.
    EXPECT_EQ(rig.session->widened_until(), 0);
    rig.failover.step(now, rig.session.get());
    EXPECT_GT(rig.session->widened_until(), 0);
    EXPECT_EQ(rig.failover.trigger(), FailoverTrigger::StarvedSilent);
    // Requested at 10000, ready at 10700; the check's first step at 10750 hears the peer,
    // the next one learns it was heard, and 200 ms later it has succeeded.
    EXPECT_EQ(rig.failover.describe(), "switched(starved-silent@10s,alloc=700ms,probe=300ms)");
}

TEST(PathFailover, FailuresLeaveTheDirectLinkInPlace) {
    struct Row {
        const char* name;
        void (*steer)(FakeAllocator&);
        FailoverFailure failure;
        std::int64_t by_ms;
        const char* text;
    };
    const std::vector<Row> table = {
        {"peer gone", [](FakeAllocator& a) { a.peer_known = false; }, FailoverFailure::PeerGone,
         10000, "failed(peer-gone,starved-silent@10s)"},
        {"refused", [](FakeAllocator& a) { a.refuse = true; }, FailoverFailure::RelayRefused, 10050,
         "failed(relay-refused,starved-silent@10s)"},
        {"ready without a link", [](FakeAllocator& a) { a.relay = nullptr; },
         FailoverFailure::RelayRefused, 10050, "failed(relay-refused,starved-silent@10s)"},
        // Ready at 10050, the check's first step at 10100, its time-out 20000 ms later.
        {"nobody at the other end", [](FakeAllocator&) {}, FailoverFailure::PeerNeverJoined, 30100,
         "failed(peer-never-joined,starved-silent@10s)"},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        Rig rig;
        row.steer(rig.allocator);
        // One step before by_ms the failover must not have failed, and on by_ms it must have, so
        // each row pins the exact step. A missing peer fails at the trigger itself, while a
        // refusal or a ready answer without a link fails one step later.
        rig.run(0, row.by_ms - 50);
        EXPECT_NE(rig.failover.state(), FailoverState::Failed);
        rig.run(row.by_ms, row.by_ms);
        EXPECT_EQ(rig.failover.state(), FailoverState::Failed);
        EXPECT_EQ(rig.failover.failure(), row.failure);
        EXPECT_EQ(rig.link.inner, &rig.direct);
        EXPECT_EQ(rig.failover.describe(), row.text);
    }
}

TEST(PathFailover, BetweenRoundsAPendingAllocationGoesOn) {
    testing::LinkNet relay_net(2, 4);
    Rig rig;
    rig.allocator.relay = &relay_net.endpoint(0);
    rig.allocator.ready_after_ms = 2000;
    rig.run(0, 10000);
    ASSERT_EQ(rig.failover.state(), FailoverState::Allocating);
    LinkCheck peer(&relay_net.endpoint(1), 0xBEEF, 20000);
    std::int64_t now = 10050;
    for (; rig.failover.state() != FailoverState::Switched && now < 20000; now += 50) {
        relay_net.set_now(now);
        rig.failover.step(now, nullptr);  // the round is over
        peer.step(now);
    }
    EXPECT_EQ(rig.failover.state(), FailoverState::Switched);
    // ticks counts the allocator's updates, which go on while no session is passed.
    EXPECT_GT(rig.allocator.ticks, 0);
    EXPECT_EQ(rig.session->widened_until(), 0);  // widened once a session is there again
    rig.failover.step(now, nullptr);
    // Without a session there is nothing to widen, even after the switch. The first step that has
    // one widens it.
    EXPECT_EQ(rig.session->widened_until(), 0);
    rig.failover.step(now + 50, rig.session.get());
    EXPECT_GT(rig.session->widened_until(), 0);
}

}  // namespace
}  // namespace zephon::net
