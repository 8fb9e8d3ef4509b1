/*
 * Tests UdpTransport over loopback sockets. Plain receive latches the first acceptable sender as
 * the peer and drops everyone else. receive_from takes any sender without latching. send reaches
 * only a peer, which set_peer keeps across failed lookups and reopening. The file also checks the
 * host_port helpers and MigratingTransport's forwarding. Absence is shown by sending a marker from
 * another endpoint and seeing it arrive first.
 */
#include "net/udp_transport.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <winsock2.h>
#else
#include <netinet/in.h>
#endif

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "net/host_port.h"
#include "net/migrating_transport.h"
#include "tests/support/eventually.h"

namespace zephon::net {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the characters without a terminator, so sizes match the text length.
Bytes bytes_of(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A loopback endpoint on a port the system chooses.
struct Endpoint {
    // Port 0 lets the system choose; non-fatal EXPECTs are used because fatal assertions cannot be
    // used in a constructor.
    Endpoint() {
        EXPECT_TRUE(udp.open(0));
        port = udp.local_port();
        EXPECT_NE(port, 0);
    }
    void send_to(const Endpoint& to, const Bytes& data) {
        // Sends to an explicit address, so the sending endpoint latches no peer of its own.
        udp.send_to("127.0.0.1", to.port, data.data(), data.size());
    }
    void send_to(const Endpoint& to, const std::string& text) { send_to(to, bytes_of(text)); }

    UdpTransport udp;
    std::uint16_t port = 0;
};

// A datagram sent on loopback is in the receiver's queue when its send returns: the waits
// below are on its arrival alone.
std::string next(UdpTransport& udp) {
    Bytes out;
    // "<nothing>" is never sent by any test, so a missing datagram fails the comparison with a
    // readable value.
    if (!test::eventually([&] { return udp.receive(out); })) return "<nothing>";
    return std::string(out.begin(), out.end());
}

std::string next_from_anyone(UdpTransport& udp) {
    Bytes out;
    if (!test::eventually([&] { return udp.receive_from(out, nullptr, nullptr); }))
        return "<nothing>";
    return std::string(out.begin(), out.end());
}

// Whether anything was sent to `to` before this point: a marker sent now from `from`
// arrives after any earlier datagram, so seeing the marker first proves nothing came.
std::string first_arrival_after_marker(Endpoint& from, Endpoint& to) {
    // receive_from accepts any sender, so the marker shows even when `to` has latched someone
    // else.
    from.send_to(to, "marker");
    return next_from_anyone(to.udp);
}

TEST(UdpTransport, NeverOpenedDoesNothing) {
    UdpTransport udp;
    Bytes out{9};
    EXPECT_FALSE(udp.receive(out));
    EXPECT_FALSE(udp.receive_from(out, nullptr, nullptr));
    // Refused receives leave the output buffer as it was.
    EXPECT_EQ(out, Bytes{9});
    EXPECT_EQ(udp.local_port(), 0);
    EXPECT_EQ(udp.kind(), TransportKind::Direct);
    // The peer is stored without a socket, as the reopening test also relies on.
    EXPECT_TRUE(udp.set_peer("127.0.0.1", 9));
    udp.send(out.data(), out.size());  // closed: nothing, no crash
}

TEST(UdpTransport, DeliversUpTo2048BytesAndDropsEmptyAndLongerOnesWithoutLatching) {
    Endpoint host, stranger, guest;
    // Both the oversized and the empty datagram are dropped without making the stranger the peer.
    stranger.send_to(host, Bytes(2049, 0xAB));
    stranger.send_to(host, Bytes{});
    guest.send_to(host, Bytes(2048, 0xCD));

    Bytes out;
    ASSERT_TRUE(test::eventually([&] { return host.udp.receive(out); }));
    EXPECT_EQ(out, Bytes(2048, 0xCD));  // the two refused datagrams went before it

    // The guest, not the stranger, became the peer.
    host.udp.send(bytes_of("to peer").data(), 7);
    EXPECT_EQ(next_from_anyone(guest.udp), "to peer");
    // The marker arriving first shows that host's send did not go to the stranger.
    EXPECT_EQ(first_arrival_after_marker(host, stranger), "marker");
}

TEST(UdpTransport, LatchesTheFirstSenderAndDropsEveryoneElse) {
    Endpoint host, first, second;
    first.send_to(host, "a1");
    EXPECT_EQ(next(host.udp), "a1");

    // The latched host drops b1, so a2 is the next datagram delivered.
    second.send_to(host, "b1");
    first.send_to(host, "a2");
    EXPECT_EQ(next(host.udp), "a2");
    Bytes out;
    // Nothing from second is left in the queue.
    EXPECT_FALSE(host.udp.receive(out));

    host.udp.send(bytes_of("x").data(), 1);
    EXPECT_EQ(next_from_anyone(first.udp), "x");
    EXPECT_EQ(first_arrival_after_marker(host, second), "marker");

    // A stranger on the peer's address but another port is a stranger too.
    Endpoint same_host_other_port;
    same_host_other_port.send_to(host, "c1");
    first.send_to(host, "a3");
    EXPECT_EQ(next(host.udp), "a3");
}

TEST(UdpTransport, ReceiveFromTakesEverySenderAndLeavesThePeerAlone) {
    Endpoint host, a, b;
    // The peer is fixed to a in advance, without any receive.
    ASSERT_TRUE(host.udp.set_peer("127.0.0.1", a.port));
    b.send_to(host, "from b");
    EXPECT_EQ(next_from_anyone(host.udp), "from b");  // both out pointers null

    a.send_to(host, "from a");
    Bytes out;
    std::string sender = "unchanged";
    std::uint16_t sender_port = 0;
    // With non-null pointers, receive_from also reports the sender's dotted-quad address and port.
    ASSERT_TRUE(
        test::eventually([&] { return host.udp.receive_from(out, &sender, &sender_port); }));
    EXPECT_EQ(out, bytes_of("from a"));
    EXPECT_EQ(sender, "127.0.0.1");
    EXPECT_EQ(sender_port, a.port);

    // An unlatched transport learns no peer through receive_from.
    Endpoint fresh;
    a.send_to(fresh, "hello");
    EXPECT_EQ(next_from_anyone(fresh.udp), "hello");
    // fresh never latched a through receive_from, so this send has no peer and goes nowhere.
    fresh.udp.send(bytes_of("y").data(), 1);
    EXPECT_EQ(first_arrival_after_marker(fresh, a), "marker");
}

TEST(UdpTransport, SendNeedsAPeer) {
    Endpoint host, guest;
    // With no peer set and nothing received, send is a no-op.
    host.udp.send(bytes_of("early").data(), 5);
    EXPECT_EQ(first_arrival_after_marker(host, guest), "marker");
}

TEST(UdpTransport, SetPeerKeepsTheOldPeerWhenTheNewOneDoesNotResolve) {
    // An empty name too: some system resolvers answer it with the machine's own address.
    for (const char* name : {"no-such-host.invalid", ""}) {
        SCOPED_TRACE(name);
        Endpoint host, guest;
        ASSERT_TRUE(host.udp.set_peer("127.0.0.1", guest.port));
        // A failed lookup returns false and leaves the previous peer in place, as the send below
        // shows.
        EXPECT_FALSE(host.udp.set_peer(name, 8000));
        host.udp.send(bytes_of("still").data(), 5);
        EXPECT_EQ(next_from_anyone(guest.udp), "still");
    }
}

TEST(UdpTransport, SendToTakesDottedQuadsOrResolvedAddressesButNeverNames) {
    Endpoint host, guest;
    // The text overload takes only dotted quads, so "localhost" sends nothing.
    host.udp.send_to("localhost", guest.port, bytes_of("named").data(), 5);
    EXPECT_EQ(first_arrival_after_marker(host, guest), "marker");

    sockaddr_in resolved{};
    // Resolving first and using the sockaddr overload is the way to reach a named host.
    ASSERT_TRUE(resolve_ipv4("localhost", guest.port, resolved));
    EXPECT_EQ(sockaddr_to_text(resolved), "127.0.0.1");
    host.udp.send_to(resolved, bytes_of("resolved").data(), 8);
    EXPECT_EQ(next_from_anyone(guest.udp), "resolved");
}

TEST(UdpTransport, ReopeningBindsAFreshSocketAndKeepsThePeer) {
    Endpoint host, guest;
    ASSERT_TRUE(host.udp.set_peer("127.0.0.1", guest.port));
    // Reopening on an already open transport binds a new socket and keeps the stored peer.
    ASSERT_TRUE(host.udp.open(0));
    EXPECT_NE(host.udp.local_port(), 0);
    host.udp.send(bytes_of("again").data(), 5);
    EXPECT_EQ(next_from_anyone(guest.udp), "again");
}

TEST(HostPort, LocalAddressFor) {
    EXPECT_EQ(local_address_for("127.0.0.1", 9), "127.0.0.1");
    // An unresolvable host yields an empty string.
    EXPECT_EQ(local_address_for("no-such-host.invalid", 9), "");
}

TEST(HostPort, SplitHostPort) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        std::uint16_t port;
    };
    // The split is at the last colon ("a:b:1" gives host "a:b"), and brackets around the host are
    // stripped. The port must be plain digits in 1..65535, with leading zeros allowed. An empty
    // host, an empty port, a sign or a trailing character is refused.
    const Case cases[] = {
        {"10.0.0.5:8000", true, "10.0.0.5", 8000},
        {"[::1]:8000", true, "::1", 8000},
        {"host:65535", true, "host", 65535},
        {"host:08000", true, "host", 8000},
        {"a:b:1", true, "a:b", 1},
        {"host:65536", false, "", 0},
        {"host:99999999999999999999", false, "", 0},
        {"host:0", false, "", 0},
        {"host:", false, "", 0},
        {":8000", false, "", 0},
        {"[]:8000", false, "", 0},
        {"host:80a", false, "", 0},
        {"host:80 ", false, "", 0},
        {"host:+80", false, "", 0},
        {"host", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Sentinel values show whether a failed split wrote its outputs.
        std::string host = "before";
        std::uint16_t port = 1234;
        ASSERT_EQ(split_host_port(c.text, &host, &port), c.ok);
        EXPECT_EQ(host, c.ok ? c.host : "before");
        EXPECT_EQ(port, c.ok ? c.port : 1234);
        // Null outputs are allowed; the return value alone reports validity.
        EXPECT_EQ(split_host_port(c.text, nullptr, nullptr), c.ok);
    }
}

TEST(MigratingTransport, ForwardsToItsInnerLinkAndCountsWhatItDelivers) {
    Endpoint guest;
    UdpTransport direct;
    ASSERT_TRUE(direct.open(0));
    const std::uint16_t direct_port = direct.local_port();

    // With no inner link the kind is None, receive fails and send does nothing.
    MigratingTransport link;
    EXPECT_EQ(link.kind(), TransportKind::None);
    Bytes out;
    EXPECT_FALSE(link.receive(out));
    link.send(bytes_of("void").data(), 4);
    EXPECT_EQ(link.received, 0u);

    // While detached, a datagram waits in the direct socket and is not counted.
    guest.udp.send_to("127.0.0.1", direct_port, bytes_of("one").data(), 3);
    guest.udp.send_to("127.0.0.1", direct_port, bytes_of("two").data(), 3);
    EXPECT_FALSE(link.receive(out));

    // Attaching the inner link makes the waiting datagrams readable, in send order.
    link.inner = &direct;
    EXPECT_EQ(link.kind(), TransportKind::Direct);
    ASSERT_TRUE(test::eventually([&] { return link.receive(out); }));
    EXPECT_EQ(out, bytes_of("one"));
    ASSERT_TRUE(test::eventually([&] { return link.receive(out); }));
    EXPECT_EQ(out, bytes_of("two"));
    EXPECT_FALSE(link.receive(out));
    // Only the datagrams delivered through link.receive are counted.
    EXPECT_EQ(link.received, 2u);

    // The direct socket latched guest on its first receive, so the send reaches guest.
    link.send(bytes_of("back").data(), 4);  // to the peer the direct link latched
    EXPECT_EQ(next_from_anyone(guest.udp), "back");

    link.inner = nullptr;
    EXPECT_EQ(link.kind(), TransportKind::None);
}

}  // namespace
}  // namespace zephon::net
