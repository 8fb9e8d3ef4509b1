// The LAN waits over loopback sockets in process: the other machine is played from the
// frame hook, one step per presented frame, on the virtual clock. Covers who the host takes
// as its peer, the give-up, the linger after the hello and the port notice.
#include <gtest/gtest.h>

#include "net/peer_codec.h"
#include "net/udp_transport.h"
#include "netplay/dialog_skin.h"
#include "netplay/lan_screens.h"
#include "netplay/screen_frame.h"
#include "tests/netplay/page_bed.h"
#include "tests/support/eventually.h"

namespace zephon::game {
namespace {

using namespace netplay_test;

// Runs the LAN host and join waits in process against loopback UDP sockets, with the other machine
// played by a frame hook that runs once per presented frame on the virtual clock. Each test
// installs a hook, then calls a LanConnectScreens method that blocks until it connects, gives up,
// is cancelled or the window closes. It then checks the LanResult and the elapsed app_ticks_ms
// against kLanLingerMs, kLanGiveUpMs or kPortNoticeMs, each with under 100 ms of slack. The
// fixture clears the hook in TearDown so a hook capturing a test's locals by reference is not left
// installed after the test. free_port returns the number of a port the system picked for a probe
// socket that goes out of scope on return.
std::uint16_t free_port() {
    net::UdpTransport probe;
    EXPECT_TRUE(probe.open(0));
    return probe.local_port();
}

// Reads every waiting datagram; true when one of them is a host's hello with `value`.
bool heard_host_hello(net::UdpTransport& socket, std::uint32_t value) {
    // Drains the whole queue even after a match, so stale datagrams are not left for the host or
    // for later frames; undecodable datagrams and other message kinds are skipped.
    bool heard = false;
    std::vector<std::uint8_t> datagram;
    // The sender's address and port are not needed, so null is passed for both.
    while (socket.receive_from(datagram, nullptr, nullptr)) {
        net::PeerMessage message;
        if (net::decode_peer_message(datagram.data(), datagram.size(), message) &&
            message.kind == net::PeerMessageKind::DirectHello && !message.direct_hello.from_guest &&
            message.direct_hello.value == value)
            heard = true;
    }
    return heard;
}

void send_to(net::UdpTransport& from, std::uint16_t port, const std::vector<std::uint8_t>& data) {
    // The result of the send is not checked here.
    from.send_to("127.0.0.1", port, data.data(), data.size());
}

class LanWait : public ::testing::Test {
protected:
    void TearDown() override { set_frame_hook(nullptr); }
    PageBed bed;
    // Members are initialised in declaration order, so bed already exists when screens is built
    // from its context.
    LanConnectScreens screens{bed.context};
};

TEST_F(LanWait, StrangersDoNotCaptureTheHostAndTheJoinerConnects) {
    const std::uint16_t port = free_port();
    net::UdpTransport stranger, joiner;
    ASSERT_TRUE(stranger.open(0));
    ASSERT_TRUE(joiner.open(0));
    bool joiner_heard = false, stranger_heard = false;
    // The hook runs on every presented frame, so the stranger traffic and the joiner's guest hello
    // repeat until host returns; the two flags latch once a host hello carrying the seed 0x1234 is
    // heard.
    set_frame_hook([&](std::uint64_t) {
        // Before the joiner: garbage, a host's hello and an input batch.
        send_to(stranger, port, {0xFF, 0x00, 0x13});
        // A host-style hello from a stranger must not be taken as a guest; the joiner's hello
        // below passes 1 instead.
        send_to(stranger, port, net::encode_direct_hello(0x5555, 0));
        send_to(stranger, port, net::encode_input_batch(0, 0x002, {sim::InputFrame{}}));
        send_to(joiner, port, net::encode_direct_hello(0, 1));
        joiner_heard = joiner_heard || heard_host_hello(joiner, 0x1234);
        stranger_heard = stranger_heard || heard_host_hello(stranger, 0x1234);
    });
    net::UdpTransport host;
    const std::uint64_t start = app_ticks_ms();
    // host opens its socket on port and waits past the hello for the linger; the bounds below
    // check at least kLanLingerMs and under 100 ms more.
    const LanResult result = screens.host(host, port, 0x1234);
    EXPECT_TRUE(result.connected);
    EXPECT_FALSE(result.closed);
    EXPECT_EQ(result.seed, 0x1234u);
    EXPECT_GE(app_ticks_ms() - start, kLanLingerMs);
    EXPECT_LT(app_ticks_ms() - start, kLanLingerMs + 100);
    EXPECT_TRUE(joiner_heard);
    // The stranger never hears the host's hello, so the host did not take it as its peer.
    EXPECT_FALSE(stranger_heard);

    // Once connected the stranger's datagrams reach nothing; the joiner's still do.
    set_frame_hook(nullptr);
    std::vector<std::uint8_t> datagram;
    // Empties what the host socket still holds from the wait, so only the two datagrams sent next
    // are read.
    while (host.receive(datagram)) {}
    send_to(stranger, port, net::encode_direct_hello(0, 1));
    send_to(joiner, port, {1, 2, 3});
    // Loopback has queued both before the sends returned; the stranger's, sent first, would
    // come first.
    ASSERT_TRUE(test::eventually([&] { return host.receive(datagram); }));
    // Only the joiner's bytes arrive, so the stranger's earlier datagram was dropped.
    EXPECT_EQ(datagram, (std::vector<std::uint8_t>{1, 2, 3}));
    // Nothing else is waiting, which shows the stranger's datagram was dropped rather than
    // delayed.
    EXPECT_FALSE(host.receive(datagram));
}

TEST_F(LanWait, JoinerLearnsTheHostSeedAndEscapeInTheLingerKeepsIt) {
    const std::uint16_t port = free_port();
    net::UdpTransport fake_host;
    // The fake host binds the port first, so join's hello lands on it.
    ASSERT_TRUE(fake_host.open(port));
    std::uint64_t replied = 0;
    set_frame_hook([&](std::uint64_t frame) {
        // The joiner reads the reply in the next frame; Escape then lands in the linger.
        if (replied != 0 && frame == replied + 1) bed.push(test::key_down(SDLK_ESCAPE));
        std::vector<std::uint8_t> datagram;
        std::string from;
        std::uint16_t from_port = 0;
        bool hello = false;
        while (fake_host.receive_from(datagram, &from, &from_port)) hello = true;
        // Answers only when something arrived with a known sender port.
        if (!hello || from_port == 0) return;
        const auto reply = net::encode_direct_hello(0xBEEF, 0);
        fake_host.send_to(from, from_port, reply.data(), reply.size());
        // Only the first reply's frame is kept, so Escape is pushed once, in the frame right after
        // it.
        if (replied == 0) replied = frame;
    });
    bed.push(test::key_down(SDLK_RETURN));  // the box opens on 127.0.0.1 and the port
    net::UdpTransport socket;
    const LanResult result = screens.join(socket, port);
    EXPECT_TRUE(result.connected);
    // The seed is taken from the host's hello, 0xBEEF.
    EXPECT_EQ(result.seed, 0xBEEFu);
    // Escape during the linger plays 20 but does not undo the connection.
    EXPECT_EQ(bed.sink.played.back(), 20);
}

TEST_F(LanWait, NobodyAnswersForTenSeconds) {
    // Both sides in turn: a host nobody joins, and a joiner sending to a free port with no
    // listener.
    for (const bool hosting : {true, false}) {
        const std::uint16_t port = free_port();
        net::UdpTransport socket;
        const std::uint64_t start = app_ticks_ms();
        LanResult result;
        if (hosting) {
            result = screens.host(socket, port, 0x1234);
        } else {
            bed.push(test::key_down(SDLK_RETURN));
            result = screens.join(socket, port);
        }
        const std::uint64_t waited = app_ticks_ms() - start;
        EXPECT_FALSE(result.connected) << hosting;
        EXPECT_FALSE(result.closed) << hosting;
        EXPECT_EQ(result.seed, 0u);
        // On the virtual clock the wait lasts at least kLanGiveUpMs and under 100 ms more.
        EXPECT_GE(waited, kLanGiveUpMs) << hosting;
        EXPECT_LT(waited, kLanGiveUpMs + 100) << hosting;
    }
}

TEST_F(LanWait, WaysOutOfTheWait) {
    const LanWaitSpec spec{"HOSTING ON PORT 1", "WAITING FOR A PLAYER...", 7, true};
    net::UdpTransport socket;
    ASSERT_TRUE(socket.open(0));
    // A quit ends the wait with closed set, without any hello.
    bed.push(test::quit_event());
    EXPECT_TRUE(screens.wait_for_hello(socket, spec).closed);
    bed.sink.played.clear();
    bed.push(test::key_down(SDLK_ESCAPE, SDL_KMOD_NONE, true));  // a repeat is no press
    bed.push(test::key_down(SDLK_ESCAPE));
    // Only the non-repeat Escape ends the wait, and it plays a single 20.
    const LanResult result = screens.wait_for_hello(socket, spec);
    EXPECT_FALSE(result.connected);
    EXPECT_FALSE(result.closed);
    EXPECT_EQ(bed.sink.played, std::vector<int>{20});
}

TEST_F(LanWait, PortInUseShowsTheNoticeForUpToTenSeconds) {
    // holder keeps the port bound for the whole test, so host cannot open it and falls to the port
    // notice.
    net::UdpTransport holder;
    ASSERT_TRUE(holder.open(0));
    const std::uint16_t port = holder.local_port();
    net::UdpTransport socket;
    std::uint64_t start = app_ticks_ms();
    // With no key pushed, the notice ends by itself after kPortNoticeMs.
    LanResult result = screens.host(socket, port, 0x1234);
    EXPECT_FALSE(result.connected);
    EXPECT_FALSE(result.closed);
    EXPECT_GE(app_ticks_ms() - start, kPortNoticeMs);
    EXPECT_LT(app_ticks_ms() - start, kPortNoticeMs + 100);

    // Any key, here X, dismisses the notice at once.
    bed.push(test::key_down(SDLK_X));
    start = app_ticks_ms();
    result = screens.port_unavailable(port);
    EXPECT_LT(app_ticks_ms() - start, 100u);
    bed.push(test::quit_event());
    // A quit during the notice reports closed.
    EXPECT_TRUE(screens.port_unavailable(port).closed);
}

TEST(LanPictures, HostWaitAndPortNotice) {
    PageBed bed;
    // The skin is loaded once and used for both pictures.
    const DialogSkin skin = load_dialog_skin(bed.context);
    bed.target.clear();
    draw_mainmenu_backdrop(bed.context);
    LanConnectScreens::draw_wait(
        screen_ui(bed.context), skin,
        LanWaitSpec{"HOSTING ON PORT 8000", "WAITING FOR A PLAYER...", 0x1234, true});
    EXPECT_TRUE(test::matches_golden(bed.target.renderer(),
                                     std::string(kGoldenFolder) + "lan_host_wait.png"));
    bed.target.clear();
    draw_mainmenu_backdrop(bed.context);
    LanConnectScreens::draw_port_notice(screen_ui(bed.context), skin, 8000);
    EXPECT_TRUE(test::matches_golden(bed.target.renderer(),
                                     std::string(kGoldenFolder) + "port_unavailable.png"));
}

}  // namespace
}  // namespace zephon::game
