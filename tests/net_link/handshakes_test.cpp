// The link check, the LAN hello and the rematch vote.

#include <gtest/gtest.h>

#include "net/direct_hello.h"
#include "net/link_check.h"
#include "net/peer_codec.h"
#include "net/rematch_vote.h"
#include "tests/net_support/link_net.h"
#include "tests/net_support/scripted_transport.h"

namespace zephon::net {
namespace {

using testing::LinkNet;
using testing::ScriptedTransport;

// Two checks over a lossless pair stepped every 16 ms, the second starting later.
TEST(LinkCheck, PairSucceedsAbout200MsAfterTheSecondStarts) {
    // Each value delays the second check's first step; both must then finish within 200 ms plus
    // slack after that start. With steps every 16 ms and a 5 ms one-way delay, the upper bound is
    // 200 + 48 + 10 = 258 ms: up to three steps of lag and two trips across the wire.
    for (const std::int64_t second_start : {0, 48, 304}) {
        LinkNet net(2, 3);
        testing::Impairment wire;
        wire.delay_ms = 5;
        net.set_all(wire);
        // Distinct values let each check tell the other's hellos from its own, since a check never
        // counts a hello carrying its own value.
        LinkCheck a(&net.endpoint(0), 0x1111, 5000);
        LinkCheck b(&net.endpoint(1), 0x2222, 5000);
        std::int64_t a_done = -1, b_done = -1;
        // Stops as soon as both have succeeded, or after 2000 ms so that a broken pair still ends
        // the test.
        for (std::int64_t now = 0; now <= 2000 && (a_done < 0 || b_done < 0); now += 16) {
            net.set_now(now);
            a.step(now);
            // Before its start the second check neither sends nor reads, so it hears nothing of
            // the first check's earlier hellos.
            if (now >= second_start) b.step(now);
            // Records the first step at which success is seen, not the last.
            if (a.succeeded && a_done < 0) a_done = now;
            if (b.succeeded && b_done < 0) b_done = now;
        }
        SCOPED_TRACE(second_start);
        EXPECT_FALSE(a.failed || b.failed);
        ASSERT_GE(a_done, 0);
        ASSERT_GE(b_done, 0);
        for (const std::int64_t done : {a_done, b_done}) {
            EXPECT_GE(done - second_start, 200);
            EXPECT_LE(done - second_start, 200 + 3 * 16 + 2 * wire.delay_ms);
        }
    }
}

// The resend interval counts from the first send at 10: 109 is only 99 ms later and sends nothing,
// 110 is exactly 100 ms later and resends.
TEST(LinkCheck, FirstHelloAtFirstStepThenEvery100Ms) {
    ScriptedTransport link;
    LinkCheck check(&link, 7, 1000);
    check.step(10);
    ASSERT_EQ(link.sent_of(PeerMessageKind::LinkHello).size(), 1u);
    // The hello carries the check's own value and says the peer has not been heard yet.
    EXPECT_EQ(link.sent_of(PeerMessageKind::LinkHello)[0].link_hello, (LinkHelloMessage{7, false}));
    check.step(109);
    EXPECT_EQ(link.sent.size(), 1u);
    check.step(110);
    EXPECT_EQ(link.sent.size(), 2u);
}

TEST(LinkCheck, OwnEchoesNeverSucceedAndFailAtTheTimeout) {
    ScriptedTransport link;
    LinkCheck check(&link, 0xABCD, 1000);
    for (std::int64_t now = 0; now < 1000; now += 16) {
        // Everything it sent comes straight back.
        for (auto& d : link.sent) link.inbox.push_back(d);
        link.sent.clear();
        check.step(now);
        ASSERT_FALSE(check.failed) << now;
    }
    // The failure comes at exactly the timeout: the step at 992 was still unfailed, and 1000 is
    // the first step at or past 1000 ms.
    check.step(1000);
    EXPECT_FALSE(check.heard_peer);
    EXPECT_FALSE(check.succeeded);
    EXPECT_TRUE(check.failed);
}

TEST(LinkCheck, HearingWithoutBeingHeardFailsAtTheTimeout) {
    ScriptedTransport link;
    LinkCheck check(&link, 1, 500);
    for (std::int64_t now = 0; now <= 500; now += 50) {
        // The peer's hellos keep saying it has not heard this check, so the check can never
        // succeed, even though it hears the peer.
        link.inbox.push_back(encode_link_hello(2, 0));
        check.step(now);
    }
    EXPECT_TRUE(check.heard_peer);
    EXPECT_FALSE(check.peer_heard_us);
    EXPECT_TRUE(check.failed);
}

TEST(LinkCheck, AnswersProbesAndIgnoresAnswersAndGarbage) {
    ScriptedTransport link;
    LinkCheck check(&link, 1, 1000);
    check.step(0);
    link.sent.clear();
    // A probe with flag 0 is a question and is answered with the same value and flag 1; a probe
    // with flag 1 is an answer and gets no reply. The three bytes that follow decode as nothing
    // and are dropped.
    link.inbox.push_back(encode_probe(0xFEED, 0));
    link.inbox.push_back(encode_probe(0xBEEF, 1));
    link.inbox.push_back({4, 1, 2});
    check.step(1);
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(link.sent[0], encode_probe(0xFEED, 1));
    EXPECT_FALSE(check.heard_peer || check.peer_heard_us || check.succeeded || check.failed);
}

TEST(LinkCheck, HelloAtOnceWhenFirstHeardAndWhenHeard) {
    ScriptedTransport link;
    LinkCheck check(&link, 1, 5000);
    check.step(0);
    link.inbox.push_back(encode_link_hello(2, 0));
    // Hearing the peer for the first time sends a hello at once, 10 ms after the first send rather
    // than at the 100 ms mark.
    check.step(10);  // first heard: an answer at once, saying so
    ASSERT_EQ(link.sent.size(), 2u);
    EXPECT_EQ(link.sent[1], encode_link_hello(1, 1));
    link.inbox.push_back(encode_link_hello(2, 1));
    check.step(20);  // now heard as well
    ASSERT_EQ(link.sent.size(), 3u);
    // Success waits 200 ms from the moment both sides are heard, at 20: 219 is too early and 220
    // succeeds.
    check.step(219);
    EXPECT_FALSE(check.succeeded);
    check.step(220);
    EXPECT_TRUE(check.succeeded);
    EXPECT_FALSE(check.failed);
    const auto sent = link.sent.size();
    // Once it has succeeded, the check sends no more hellos and does not fail, even at a step past
    // its 5000 ms timeout.
    check.step(10000);  // final: nothing more
    EXPECT_EQ(link.sent.size(), sent);
    EXPECT_FALSE(check.failed);
}

TEST(DirectHello, GuestTakesTheHostValueAndIgnoresOtherGuests) {
    ScriptedTransport link;
    // A guest sends its hello with flag 1 on each poll and takes a value only from a hello with
    // flag 0. A later host hello replaces the value it took before.
    DirectHello guest(&link, false, 0);
    link.inbox.push_back(encode_direct_hello(99, 1));  // another guest
    guest.poll();
    EXPECT_FALSE(guest.heard);
    EXPECT_EQ(guest.value, 0u);
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(link.sent[0], encode_direct_hello(0, 1));
    link.inbox.push_back(encode_direct_hello(0x1234, 0));
    guest.poll();
    EXPECT_TRUE(guest.heard);
    EXPECT_EQ(guest.value, 0x1234u);
    link.inbox.push_back(encode_direct_hello(0x5678, 0));
    guest.poll();
    EXPECT_EQ(guest.value, 0x5678u);

    ScriptedTransport host_link;
    // A host ignores hellos with flag 0, its own echo among them, and counts itself as heard only
    // on a guest's flag 1 hello. Its replies carry its own value.
    DirectHello host(&host_link, true, 0xAB);
    host_link.inbox.push_back(encode_direct_hello(0xAB, 0));  // its own hello back
    host.poll();
    EXPECT_FALSE(host.heard);
    host_link.inbox.push_back(encode_direct_hello(0, 1));
    host.poll();
    EXPECT_TRUE(host.heard);
    EXPECT_EQ(host.value, 0xABu);
    EXPECT_EQ(host_link.sent.back(), encode_direct_hello(0xAB, 0));
}

// The control codes the link sent, in the order they were sent.
std::vector<std::uint8_t> control_codes(const ScriptedTransport& link) {
    std::vector<std::uint8_t> codes;
    for (const auto& m : link.sent_of(PeerMessageKind::Control)) codes.push_back(m.control.code);
    return codes;
}

TEST(RematchVote, HostSendsPresentEvery250MsThenVotedAtOnce) {
    ScriptedTransport link;
    RematchVote vote(&link, true, 30000);
    // Steps every 50 ms send the present message at 0, 250 and 500.
    for (std::int64_t now = 0; now <= 600; now += 50) vote.step(now);  // sends at 0, 250, 500
    EXPECT_EQ(control_codes(link), (std::vector<std::uint8_t>{2, 2, 2}));
    // A host's vote counts at once, for itself and as the peer being ready.
    vote.vote();
    EXPECT_TRUE(vote.voted && vote.peer_ready);
    // After the vote the next step sends the voted message at once, and then every 250 ms: at 610,
    // 860 and 1110.
    vote.step(610);
    for (std::int64_t now = 650; now <= 1200; now += 50) vote.step(now);  // 860, 1110
    EXPECT_EQ(control_codes(link), (std::vector<std::uint8_t>{2, 2, 2, 3, 3, 3}));
}

TEST(RematchVote, GuestTimesOutOnlyPastTheLimit) {
    ScriptedTransport link;
    RematchVote vote(&link, false, 30000);
    // Only a host votes, so a guest's call sets nothing.
    vote.vote();  // nothing on a guest
    EXPECT_FALSE(vote.voted);
    vote.step(0);
    // A datagram that does not decode leaves the clock running from the step at 0.
    link.inbox.push_back({0xFF, 1});  // undecodable: does not count as heard
    vote.step(1000);
    // The limit is strict: 30000 ms past the step at 0 is not a timeout, and 30001 is.
    vote.step(30000);
    EXPECT_FALSE(vote.timed_out);
    vote.step(30001);
    EXPECT_TRUE(vote.timed_out);
    EXPECT_FALSE(vote.peer_ready);
}

TEST(RematchVote, GuestLearnsTheHostVote) {
    RoundHeader header;
    header.generation = 5;
    ConfigChunk chunk;
    chunk.total_size = 1;
    chunk.chunk_count = 1;
    chunk.bytes = {7};
    // Each row pairs a datagram from the host with whether it shows the host has voted: the voted
    // control, a round header or a configuration chunk do, while the present and end tick controls
    // do not.
    const std::vector<std::pair<std::vector<std::uint8_t>, bool>> table = {
        {encode_control(kControlRematchPresent, 0), false},
        {encode_control(kControlEndTick, 0), false},
        {encode_control(kControlRematchVoted, 0), true},
        {encode_round_header(header), true},
        {encode_config_chunk(chunk), true},
    };
    for (const auto& [datagram, ready] : table) {
        ScriptedTransport link;
        RematchVote vote(&link, false, 30000);
        vote.step(0);
        link.inbox.push_back(datagram);
        // At 50000 no row has timed out, although that is more than 30000 past the step at 0, so
        // hearing any decodable datagram at 20000 restarts the limit.
        vote.step(20000);
        vote.step(50000);  // heard at 20000: not yet timed out either way
        // The first byte of each datagram names its kind and labels the failing row.
        EXPECT_EQ(vote.peer_ready, ready) << int(datagram[0]);
        EXPECT_FALSE(vote.timed_out);
        // A ready guest never times out, and one that is not ready does once the limit runs out
        // again.
        vote.step(80000);
        EXPECT_EQ(vote.timed_out, !ready);
    }
}

}  // namespace
}  // namespace zephon::net
