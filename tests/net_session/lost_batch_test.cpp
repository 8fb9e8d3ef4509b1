// Two sessions on a fast link that loses exactly one input batch: a machine confirms a
// tick once it has the other side's input for it, so the lost inputs are never in a
// regular batch again; the repair batch must bring them.

#include <gtest/gtest.h>

#include "tests/net_session/session_fixture.h"

namespace zephon::net::testing {
namespace {

struct FastPair {
    FastPair() : host(true), guest(false) {}

    // One pump each, every datagram delivered before the other pumps, except the host's
    // batch of the pump numbered `lose`.
    void run(int pumps, int lose) {
        for (int i = 0; i < pumps; ++i) {
            const sim::SeatInput in = (i / 3) % 2 == 0 ? kUp : kDown;  // changes every 3 pumps
            host.pump(1, in);
            for (auto& d : host.link.sent) {
                PeerMessage m;
                if (i == lose && decode_peer_message(d.data(), d.size(), m) &&
                    m.kind == PeerMessageKind::InputBatch) {
                    continue;
                }
                guest.link.inbox.push_back(d);
            }
            host_batches.push_back(host.link.sent_of(PeerMessageKind::InputBatch).size());
            host.link.sent.clear();
            guest.pump(1, in);
            for (auto& d : guest.link.sent) host.link.inbox.push_back(d);
            guest.link.sent.clear();
        }
    }

    SessionUnderTest host;
    SessionUnderTest guest;
    std::vector<std::size_t> host_batches;  // batches the host sent per pump
};

TEST(LostBatch, ASingleLostBatchIsRepairedAndBothMachinesGoOn) {
    FastPair pair;
    pair.run(30, -1);
    // Loss-free: one batch per pump.
    EXPECT_EQ(*std::max_element(pair.host_batches.begin(), pair.host_batches.end()), 1u);
    const Tick before = pair.guest.session->confirmed_tick;

    FastPair lossy;
    lossy.run(30, 10);
    lossy.run(40, -1);
    EXPECT_GE(lossy.guest.session->confirmed_tick, before + 30);
    EXPECT_GE(lossy.host.session->confirmed_tick, before + 30);
    EXPECT_FALSE(lossy.guest.session->desync);
    EXPECT_FALSE(lossy.host.session->desync);
    // The repair went out as a second batch in a pump.
    EXPECT_EQ(*std::max_element(lossy.host_batches.begin(), lossy.host_batches.end()), 2u);
}

}  // namespace
}  // namespace zephon::net::testing
