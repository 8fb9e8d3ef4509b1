/*
 * Drives one RollbackSession through the SessionUnderTest fixture. Peer datagrams go into its link
 * inbox, and what it sends is read back. The tests check rollback, prediction, stalling,
 * duplicates, far-future refusal, state-hash comparison, events, silent seats, seat drops, agreed
 * end ticks and the end rule decided on confirmed states. The expected World is rebuilt with
 * replay from the inputs each tick should have had, so a match with the session's world shows that
 * prediction and rollback left it where the real inputs would. Seat 0 is the host and seat 1 the
 * guest, and most tests run as the guest with the host's inputs arriving late.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/net_session/session_fixture.h"

namespace zephon::net::testing {
namespace {

using Ticks = std::vector<std::pair<sim::SeatInput, sim::SeatInput>>;

// Seat 0's inputs with the guest's own seat 1 clear.
Ticks host_inputs(const std::vector<sim::SeatInput>& seat0) {
    Ticks t;
    for (const auto& in : seat0) t.emplace_back(in, kClear);
    return t;
}

TEST(RollbackSession, ConstructionSendsNothing) {
    // A first tick of 4096 shows that the session counts ticks from the given first tick, not from
    // 0.
    SessionUnderTest guest(false, {}, 4096);
    EXPECT_TRUE(guest.link.sent.empty());
    EXPECT_EQ(guest.session->current_tick, 4096);
    EXPECT_EQ(guest.session->confirmed_tick, 4096);
    EXPECT_FALSE(guest.session->end_tick);
    EXPECT_EQ(guest.stats().tick, 4096u);
}

TEST(RollbackSession, LateInputsRollBackOnceFromTheEarliestDifferingTick) {
    struct Case {
        const char* name;
        std::vector<sim::SeatInput> real;  // seat 0's inputs of ticks 0 to 4
        std::uint32_t rollbacks;
        std::uint32_t resim;
    };
    // Before the batch, ticks 0 to 4 were predicted clear. One rollback restarts at the first
    // differing tick and resimulates through tick 4. A change from tick 2 therefore costs 3 ticks,
    // one at tick 3 costs 2, and a right prediction costs none.
    const Case cases[] = {
        {"prediction right", {kClear, kClear, kClear, kClear, kClear}, 0, 0},
        {"from tick 2", {kClear, kClear, kUp, kUp, kRight}, 1, 3},
        {"one bomb at tick 3", {kClear, kClear, kClear, kBomb, kClear}, 1, 2},
    };
    for (const Case& c : cases) {
        SessionUnderTest guest(false);
        // Five pumps simulate ticks 0 to 4 with no host input.
        guest.pump(5);
        guest.deliver(batch_of(0, 0, c.real));
        // This pump confirms ticks 0 to 4 and simulates tick 5 as a prediction.
        guest.pump();
        EXPECT_EQ(guest.stats().rollbacks, c.rollbacks) << c.name;
        EXPECT_EQ(guest.stats().resim_ticks, c.resim) << c.name;
        EXPECT_EQ(guest.session->confirmed_tick, 5) << c.name;
        EXPECT_EQ(guest.session->current_tick, 6) << c.name;
        // Tick 5 is predicted with the newest input of seat 0.
        std::vector<sim::SeatInput> seat0 = c.real;
        seat0.push_back(c.real.back());
        EXPECT_TRUE(guest.world == replay(guest.config, host_inputs(seat0))) << c.name;
    }
}

TEST(RollbackSession, WithoutRemoteInputItStallsEightTicksAhead) {
    SessionUnderTest guest(false);
    // Twelve pumps advance only eight ticks past the unconfirmed tick 0; the last four pumps
    // stall.
    guest.pump(12);
    EXPECT_EQ(guest.session->current_tick, 8);
    EXPECT_EQ(guest.session->confirmed_tick, 0);
    EXPECT_EQ(guest.stats().stalls, 4u);
    EXPECT_EQ(guest.stats().depth, 8);
    // Every pump still resends the eight scheduled inputs.
    const auto batches = guest.link.sent_of(PeerMessageKind::InputBatch);
    EXPECT_EQ(batches.size(), 12u);
    EXPECT_EQ(batches.back().batch.frames.size(), 8u);
}

TEST(RollbackSession, AFirstInputAtTheSixthTickKeepsTheFirstFivePredictedClear) {
    SessionUnderTest guest(false);
    guest.pump(8);
    // Only tick 5 arrives. Ticks 0 to 4 stay predicted clear, and ticks 5 to 7 are now predicted
    // kUp.
    guest.deliver(batch_of(0, 5, {kUp}));
    guest.pump();
    EXPECT_EQ(guest.stats().rollbacks, 1u);
    // The rollback starts at tick 5, where kUp first differs from the clear prediction, and
    // resimulates ticks 5 to 7: three ticks.
    EXPECT_EQ(guest.stats().resim_ticks, 3u);
    EXPECT_EQ(guest.session->current_tick, 8);
    // Tick 0 is still unknown, so nothing is confirmed.
    EXPECT_EQ(guest.session->confirmed_tick, 0);
    EXPECT_TRUE(guest.world == replay(guest.config, host_inputs({kClear, kClear, kClear, kClear,
                                                                 kClear, kUp, kUp, kUp})));
    EXPECT_EQ(guest.session->last_known()[0], kUp);

    // The first five arrive clear: no rollback; ticks 0 to 5 are confirmed.
    guest.deliver(batch_of(0, 0, {kClear, kClear, kClear, kClear, kClear}));
    guest.pump();
    EXPECT_EQ(guest.stats().rollbacks, 1u);
    // Ticks 0 to 5 are known; confirmed_tick is the first tick not yet confirmed.
    EXPECT_EQ(guest.session->confirmed_tick, 6);
    EXPECT_EQ(guest.session->last_known()[0], kUp);
}

TEST(RollbackSession, ABatchBelowTheConfirmedTickOnlyCountsDuplicates) {
    SessionUnderTest guest(false);
    guest.pump(5);
    guest.deliver(batch_of(0, 0, {kClear, kClear, kClear, kClear, kClear}));
    guest.pump();
    ASSERT_EQ(guest.session->confirmed_tick, 5);
    const std::uint32_t rx = guest.stats().seats[0].rx;
    // Ticks 1 and 2 are already confirmed. The datagram counts once in rx and its two frames as
    // duplicates, with no rollback although kDown differs from the confirmed inputs.
    guest.deliver(batch_of(0, 1, {kDown, kDown}));
    guest.pump(1);
    EXPECT_EQ(guest.stats().seats[0].dup, 2u);
    EXPECT_EQ(guest.stats().seats[0].rx, rx + 1);
    EXPECT_EQ(guest.stats().rollbacks, 0u);
    EXPECT_EQ(guest.session->last_known()[0], kClear);
    // A batch reaching over the confirmed tick: its old part counts, its new part is taken.
    guest.deliver(batch_of(0, 4, {kDown, kClear}));
    guest.pump(1);
    EXPECT_EQ(guest.stats().seats[0].dup, 3u);
    EXPECT_EQ(guest.session->confirmed_tick, 6);
}

TEST(RollbackSession, FarFutureInputsAndHashesAreBad) {
    SessionUnderTest guest(false);
    guest.pump(3);
    guest.deliver(batch_of(0, 0, {kClear, kClear, kClear}));
    guest.pump();
    const Tick c = guest.session->confirmed_tick;
    ASSERT_EQ(c, 3);
    // Past the window (a machine in the next round, a hostile peer): refused.
    guest.deliver(batch_of(0, static_cast<std::uint32_t>(c + 256), {kLeft}));
    guest.deliver(
        batch_of(0, static_cast<std::uint32_t>(c + 251), std::vector<sim::SeatInput>(6, kLeft)));
    guest.deliver(batch_of(0, static_cast<std::uint32_t>(c + (1u << 22)), {kLeft}));
    guest.deliver(encode_state_hash(static_cast<std::uint32_t>(c + 256), 1));
    guest.pump();
    EXPECT_EQ(guest.stats().bad, 4u);
    EXPECT_EQ(guest.session->last_known()[0], kClear);
    // Refused datagrams don't add to the seat's rx, which still counts only the earlier batch.
    EXPECT_EQ(guest.stats().seats[0].rx, 1u);
    // Inside it, a future input is stored and becomes the prediction.
    guest.deliver(batch_of(0, static_cast<std::uint32_t>(c + 255), {kRight}));
    guest.pump();
    EXPECT_EQ(guest.stats().bad, 4u);
    EXPECT_EQ(guest.session->last_known()[0], kRight);
}

TEST(RollbackSession, RemoteHashesAreComparedWhicheverComesFirst) {
    const std::uint64_t own = replay(open_two_seat_config(), host_inputs({kClear})).hash();
    struct Case {
        const char* name;
        std::vector<std::uint64_t> before;  // hashes of tick 0 arriving before it is confirmed
        std::vector<std::uint64_t> after;
        bool desync;
    };
    // A differing hash marks a desync whether it comes before or after tick 0 is confirmed, and a
    // later equal hash does not clear it.
    const Case cases[] = {
        {"equal first", {own}, {}, false},
        {"differing first", {own ^ 1}, {}, true},
        {"equal then differing", {own, own ^ 1}, {}, true},
        {"differing then equal", {own ^ 1, own}, {}, true},
        {"differing after", {}, {own ^ 1}, true},
        {"equal after", {}, {own}, false},
    };
    for (const Case& c : cases) {
        SessionUnderTest guest(false);
        guest.pump(1);
        // These hashes wait until tick 0 is confirmed and are compared then.
        for (std::uint64_t h : c.before) guest.deliver(encode_state_hash(0, h));
        guest.deliver(batch_of(0, 0, {kClear}));
        guest.pump(1);
        ASSERT_GE(guest.session->confirmed_tick, 1) << c.name;
        for (std::uint64_t h : c.after) guest.deliver(encode_state_hash(0, h));
        guest.pump(1);
        EXPECT_EQ(guest.session->desync, c.desync) << c.name;
        if (c.desync) {
            EXPECT_EQ(guest.session->desync_tick, 0) << c.name;
        }
        const auto hashes = guest.link.sent_of(PeerMessageKind::StateHash);
        ASSERT_FALSE(hashes.empty());
        // The session sends its own hash of tick 0, equal to a replay of one clear tick.
        EXPECT_EQ(hashes[0].state_hash.tick, 0u);
        EXPECT_EQ(hashes[0].state_hash.hash, own);
    }
}

TEST(RollbackSession, PredictedEventsChangeAfterARollbackAndConfirmedOnesComeOnce) {
    const auto events_of = [](const sim::MatchConfig& config,
                              const std::vector<sim::SeatInput>& seat0, std::size_t from) {
        sim::World w;
        w.init(config);
        std::vector<sim::SimEvent> out;
        for (std::size_t t = 0; t < seat0.size(); ++t) {
            sim::InputFrame f{};
            f[0] = seat0[t];
            w.fixed_tick(f);
            if (t >= from) out.insert(out.end(), w.events.begin(), w.events.end());
        }
        return out;
    };
    const auto footsteps_of_seat0 = [](const std::vector<sim::SimEvent>& events) {
        return std::count_if(events.begin(), events.end(), [](const sim::SimEvent& e) {
            return e.kind == sim::SimEventKind::Footstep && e.player == 0;
        });
    };
    SessionUnderTest guest(false);
    guest.pump(4);
    guest.deliver(batch_of(0, 0, {kClear, kClear, kRight}));
    guest.pump();  // ticks 0 to 2 confirmed, 3 and 4 predicted walking right
    std::vector<sim::SimEvent> first;
    guest.session->take_events(first);
    const auto walking = events_of(guest.config, {kClear, kClear, kRight, kRight, kRight}, 0);
    // The first take holds the events of ticks 0 to 4 as simulated, the predicted walking
    // included.
    EXPECT_EQ(first, walking);
    EXPECT_GE(footsteps_of_seat0(first), 3);

    // Tick 3 is really clear, so the session rolls back from tick 3.
    guest.deliver(batch_of(0, 3, {kClear}));
    guest.pump();  // tick 3 confirmed standing still, 4 and 5 predicted standing
    std::vector<sim::SimEvent> second;
    guest.session->take_events(second);
    // After the rollback, take_events gives the events of tick 3 on as resimulated, and not the
    // walking ones it gave before.
    EXPECT_EQ(second, events_of(guest.config, {kClear, kClear, kRight, kClear, kClear, kClear}, 3));
    EXPECT_NE(second, events_of(guest.config, {kClear, kClear, kRight, kRight, kRight}, 3));

    std::vector<sim::SimEvent> again;
    guest.session->take_confirmed_events(again);
    EXPECT_TRUE(again.empty());
}

TEST(RollbackSession, ASilentSeatEndsTheSessionOrIsDroppedByTheHost) {
    struct Case {
        const char* name;
        bool host;
        bool lost_to_ai;
        bool ended;
        bool dropped;
        bool waits;  // the seat stays silent, waiting for the authority's word
    };
    // Without lost_to_ai, both sides end the session. With it, the host drops the silent seat and
    // goes on, while the guest only marks the seat as silent and waits for the host's drop.
    const Case cases[] = {
        {"host without the option", true, false, true, true, false},
        {"guest without the option", false, false, true, true, false},
        {"host with the option", true, true, false, true, false},
        {"guest with the option", false, true, false, false, true},
    };
    for (const Case& c : cases) {
        SessionOptions options;
        options.lost_to_ai = c.lost_to_ai ? 1 : 0;
        // With silence_limit 5, the fifth pump without a datagram from the other seat decides.
        options.silence_limit = 5;
        SessionUnderTest s(c.host, options);
        const int other = c.host ? 1 : 0;
        // Inputs for ticks 0 to 2 arrive once, then the other seat stays silent.
        s.deliver(batch_of(other, 0, {kClear, kClear, kClear}));
        s.pump(4);
        EXPECT_FALSE(s.session->ended) << c.name;
        EXPECT_EQ(s.session->dropped_seats, 0) << c.name;
        EXPECT_EQ(s.session->silent_seats(), 0) << c.name;
        s.pump(1);  // the fifth pump since the datagram
        EXPECT_EQ(s.session->ended, c.ended) << c.name;
        EXPECT_EQ(s.session->dropped_seats != 0, c.dropped) << c.name;
        EXPECT_EQ(s.session->silent_seats(), c.waits ? 1u << other : 0u) << c.name;
        const std::size_t sent = s.link.sent.size();
        s.pump(3);
        if (c.ended) {
            EXPECT_EQ(s.link.sent.size(), sent) << c.name << ": an ended session sends nothing";
            continue;
        }
        const auto drops = s.link.sent_of(PeerMessageKind::SeatDropped);
        if (!c.dropped) {
            EXPECT_TRUE(drops.empty()) << c.name;
            continue;
        }
        // Dropped at the tick after its newest input, announced and repeated every pump.
        EXPECT_EQ(s.session->dropped_at(other), 3) << c.name;
        ASSERT_EQ(drops.size(), 1u + 1u + 3u) << c.name;  // the drop, its repeat, three pumps
        EXPECT_EQ(drops.back().seat_dropped.seat, other);
        EXPECT_EQ(drops.back().seat_dropped.tick, 3u);
        // The dropped seat is handed to the computer in the World.
        EXPECT_EQ(s.world.players[static_cast<std::size_t>(other)].computer, 1) << c.name;
        EXPECT_GT(s.session->confirmed_tick, 3) << c.name << ": a dropped seat is not waited for";
    }
}

TEST(RollbackSession, TheHostsSeatDropsMoveOnlyEarlier) {
    SessionUnderTest guest(false);
    guest.pump(6);
    guest.deliver(encode_seat_dropped(0, 4));
    guest.pump();
    EXPECT_EQ(guest.session->dropped_at(0), 4);
    EXPECT_EQ(guest.stats().rollbacks, 1u) << "ticks 4 and 5 are simulated again";
    // A drop at a later tick than the current one is ignored; an earlier one replaces it and rolls
    // back again.
    guest.deliver(encode_seat_dropped(0, 5));
    guest.pump();
    EXPECT_EQ(guest.session->dropped_at(0), 4);
    guest.deliver(encode_seat_dropped(0, 2));
    guest.pump();
    EXPECT_EQ(guest.session->dropped_at(0), 2);
    EXPECT_EQ(guest.stats().rollbacks, 2u);
    // Seat 0 is no longer waited for from tick 2; ticks 0 and 1 still are.
    EXPECT_EQ(guest.session->confirmed_tick, 0);
    guest.deliver(batch_of(0, 0, {kClear, kClear}));
    guest.pump();
    // With ticks 0 and 1 known, the ticks held back by seat 0 are released, since seat 0 is not
    // waited for from tick 2.
    EXPECT_EQ(guest.session->confirmed_tick, guest.session->current_tick - 1);
    EXPECT_FALSE(guest.session->desync);
    // A drop inside the confirmed ticks cannot be agreed any more.
    guest.deliver(encode_seat_dropped(0, 1));
    guest.pump();
    EXPECT_TRUE(guest.session->desync);
    EXPECT_EQ(guest.session->desync_tick, 1);
    // A seat outside the match is ignored.
    guest.deliver(encode_seat_dropped(5, 1));
    guest.pump();
    EXPECT_FALSE(guest.session->dropped_at(5));
}

TEST(RollbackSession, TheHostTakesNoSeatDropAndNoEndTick) {
    SessionUnderTest host(true);
    host.pump(3);
    // Seat drops and end ticks reaching the host are ignored without counting as bad.
    host.deliver(encode_seat_dropped(0, 1));
    host.deliver(encode_seat_dropped(1, 1));
    host.deliver(encode_control(kControlEndTick, 2));
    host.pump();
    EXPECT_EQ(host.session->dropped_seats, 0);
    EXPECT_FALSE(host.session->end_tick);
    EXPECT_EQ(host.stats().bad, 0u);
}

TEST(RollbackSession, RequestEndOnHostAndGuest) {
    SessionUnderTest host(true, {}, 1000);
    SessionUnderTest guest(false, {}, 1000);
    // A guest's request sets nothing and sends nothing; only the host sets the end tick.
    guest.session->request_end();
    EXPECT_FALSE(guest.session->end_tick);
    EXPECT_TRUE(guest.link.sent.empty());

    host.session->request_end();
    ASSERT_TRUE(host.session->end_tick);
    // The host sets the end 20 ticks past its current tick: 1000 + 20 = 1020.
    EXPECT_EQ(*host.session->end_tick, 1020);
    host.session->request_end();  // once only
    host.pump(2);
    const auto ends = host.link.sent_of(PeerMessageKind::Control);
    ASSERT_EQ(ends.size(), 3u);  // at the request and repeated every pump
    EXPECT_EQ(ends.back().control.code, kControlEndTick);
    EXPECT_EQ(ends.back().control.tick, 1020u);

    struct Step {
        std::uint8_t code;
        std::uint32_t tick;
        Tick expected;
    };
    // The guest takes the host's end tick and ignores a later one and other control codes. It
    // moves to an earlier one, 1002.
    const Step steps[] = {{kControlEndTick, 1020, 1020},
                          {kControlEndTick, 1030, 1020},
                          {kControlRematchVoted, 1001, 1020},
                          {kControlEndTick, 1002, 1002}};
    for (const Step& s : steps) {
        guest.deliver(encode_control(s.code, s.tick));
        guest.pump();
        ASSERT_TRUE(guest.session->end_tick);
        EXPECT_EQ(*guest.session->end_tick, s.expected) << s.tick;
    }
    // Already past the end tick, it stops advancing at once but keeps sending.
    guest.pump(4);
    EXPECT_EQ(guest.session->current_tick, 1003);
    EXPECT_TRUE(guest.session->end_reached());
    const std::size_t sent = guest.link.sent.size();
    guest.pump();
    EXPECT_GT(guest.link.sent.size(), sent);
}

// A rule met from the state after tick 4 on: the session may show it earlier or later as a
// prediction, but only a confirmed state decides, and the end comes 60 ticks on.
bool after_tick_four(const sim::World& state) { return state.tick_count >= 5; }

TEST(RollbackSession, TheEndRuleDecidesOnConfirmedStatesOnly) {
    SessionUnderTest guest(false, {}, 1000);
    // The end is set 60 ticks after the first confirmed tick whose state meets the rule.
    guest.session->set_end_rule(&after_tick_four, 60);
    guest.pump(8);  // nothing from the host: ticks 1000 to 1007 are predicted
    EXPECT_GE(guest.world.tick_count, 5u);
    EXPECT_FALSE(guest.session->decided_end);

    guest.deliver(batch_of(0, 1000, std::vector<sim::SeatInput>(4, kClear)));
    guest.pump();
    EXPECT_EQ(guest.session->confirmed_tick, 1004);
    EXPECT_FALSE(guest.session->decided_end) << "the state after tick 1003 does not meet it";

    guest.deliver(batch_of(0, 1004, std::vector<sim::SeatInput>(100, kClear)));
    guest.pump();
    ASSERT_TRUE(guest.session->decided_end);
    // The state after tick 1004 has a tick_count of 5 and meets the rule, so 1004 + 60 = 1064.
    EXPECT_EQ(*guest.session->decided_end, 1064);
    EXPECT_FALSE(guest.session->end_tick) << "nothing is agreed or sent: each machine decides";
    EXPECT_TRUE(guest.link.sent_of(PeerMessageKind::Control).empty());

    // The session stops at the decided end; the round is over once that is confirmed too.
    guest.pump(54);
    EXPECT_EQ(guest.session->current_tick, 1064);
    EXPECT_EQ(guest.session->confirmed_tick, 1063);
    EXPECT_FALSE(guest.session->decided_end_confirmed());
    // Five more pumps confirm up to 1064.
    guest.pump(5);
    EXPECT_EQ(guest.session->current_tick, 1064);
    EXPECT_EQ(guest.session->confirmed_tick, 1064);
    EXPECT_TRUE(guest.session->decided_end_confirmed());
    EXPECT_TRUE(guest.session->stopped());
    EXPECT_FALSE(guest.session->end_reached()) << "not the agreed abandon";
    // A tick_count of 64 shows that ticks 1000 to 1063 were simulated and none past the end.
    EXPECT_EQ(guest.world.tick_count, 64u);

    // Nor can the host's Esc turn a decided round into a draw.
    SessionUnderTest host(true, {}, 1000);
    host.session->set_end_rule(&after_tick_four, 60);
    // The guest's 100 inputs let the host confirm up to its decided end without waiting.
    host.deliver(batch_of(1, 1000, std::vector<sim::SeatInput>(100, kClear)));
    host.pump(7);
    ASSERT_EQ(host.session->decided_end, Tick{1064});
    // Once an end is decided, the host's request sets no end tick.
    host.session->request_end();
    EXPECT_FALSE(host.session->end_tick);
}

}  // namespace
}  // namespace zephon::net::testing
