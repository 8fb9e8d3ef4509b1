// Every protocol object that reads its link once per frame takes at most a burst of
// datagrams a step. A link may never run dry: a star hub forwards a match's traffic to a
// machine still in its configuration exchange, and where every socket call waits on another
// process (Wine on a crowded machine) datagrams come faster than they are read. A step that
// read until none waited would never return to its frame, and never reach the time-out it
// checks after reading.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "net/direct_hello.h"
#include "net/link_check.h"
#include "net/match_config_sync.h"
#include "net/peer_codec.h"
#include "net/rematch_vote.h"
#include "tests/net_support/sample_match.h"
#include "tests/net_support/scripted_transport.h"

namespace zephon::net {
namespace {

using testing::ScriptedTransport;

// Far more than one step may take: input batches, as a hub passes on a match that has
// begun on the other machines.
constexpr int kFlood = 3 * kReceiveBurst + 5;
constexpr std::int64_t kTimeoutMs = 1000;

// One step of the object at a time; whether it has given up, or nothing for an object
// without a time-out of its own.
using Step = std::function<std::optional<bool>(std::int64_t now_ms)>;

struct BurstCase {
    const char* name;
    std::function<Step(Transport*)> make;
};

template <typename T>
Step stepper(std::shared_ptr<T> object, std::function<std::optional<bool>(T&, std::int64_t)> f) {
    return [object, f](std::int64_t now_ms) { return f(*object, now_ms); };
}

TEST(ReceiveBurst, AStepTakesABurstAndStillReachesItsTimeOut) {
    const std::vector<BurstCase> cases = {
        {"link check",
         [](Transport* link) {
             return stepper<LinkCheck>(std::make_shared<LinkCheck>(link, 7, kTimeoutMs),
                                       [](LinkCheck& check, std::int64_t now) {
                                           check.step(now);
                                           return std::optional<bool>(check.failed);
                                       });
         }},
        {"configuration, host",
         [](Transport* link) {
             auto host = std::make_shared<MatchConfigSync>(link, true, 0x001, 0x003, kTimeoutMs);
             host->set_config(testing::sample_match_config(2, 11));
             return stepper<MatchConfigSync>(host, [](MatchConfigSync& sync, std::int64_t now) {
                 sync.step(now);
                 return std::optional<bool>(sync.state == SyncState::TimedOut);
             });
         }},
        {"configuration, guest",
         [](Transport* link) {
             return stepper<MatchConfigSync>(
                 std::make_shared<MatchConfigSync>(link, false, 0x002, 0x003, kTimeoutMs),
                 [](MatchConfigSync& sync, std::int64_t now) {
                     sync.step(now);
                     return std::optional<bool>(sync.state == SyncState::TimedOut);
                 });
         }},
        {"LAN hello",
         [](Transport* link) {
             return stepper<DirectHello>(std::make_shared<DirectHello>(link, false, 0),
                                         [](DirectHello& hello, std::int64_t) {
                                             hello.poll();  // its screen keeps the time-out
                                             return std::optional<bool>();
                                         });
         }},
        {"rematch vote",
         [](Transport* link) {
             return stepper<RematchVote>(std::make_shared<RematchVote>(link, false, kTimeoutMs),
                                         [](RematchVote& vote, std::int64_t now) {
                                             vote.step(now);
                                             // Any peer datagram is word from the host.
                                             return std::optional<bool>();
                                         });
         }},
    };
    for (const BurstCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedTransport link;
        const Step step = c.make(&link);
        step(0);
        for (int i = 0; i < kFlood; ++i) {
            link.inbox.push_back(
                encode_input_batch(static_cast<std::uint32_t>(i), 0x004, {sim::InputFrame{}}));
        }
        const std::optional<bool> gave_up = step(kTimeoutMs);
        EXPECT_EQ(link.inbox.size(), static_cast<std::size_t>(kFlood - kReceiveBurst));
        // Given up for good, a step reads nothing more; otherwise the next step takes the
        // next burst: the flood is read, not dropped.
        if (gave_up) {
            EXPECT_TRUE(*gave_up);
        }
        step(kTimeoutMs + 1);
        EXPECT_EQ(link.inbox.size(),
                  static_cast<std::size_t>(kFlood - (gave_up ? 1 : 2) * kReceiveBurst));
    }
}

}  // namespace
}  // namespace zephon::net
