// The stand-in relay on loopback, run in-process on its own thread.

#include "tools/standin/relay_service.h"

#include <gtest/gtest.h>

#include <chrono>

#include "net/socket_layer.h"
#include "tests/support/eventually.h"

namespace zephon::standin {
namespace {

// A player's socket, through the game's own socket layer (non-blocking).
struct Player {
    Player() : socket(net::open_udp_socket(0)) {}
    ~Player() { net::close_socket(socket); }
    void send(std::uint16_t relay_port, const std::vector<std::uint8_t>& bytes) {
        net::SocketAddress to;
        ASSERT_TRUE(net::socket_address_for("127.0.0.1", relay_port, false, to));
        net::send_datagram(socket, bytes.data(), bytes.size(), to);
    }
    // The next datagram (the relay forwards on a thread of its own); empty when none came
    // before the hang guard.
    std::vector<std::uint8_t> next() {
        std::vector<std::uint8_t> buffer(4096);
        std::int64_t n = -1;
        test::eventually([&] {
            net::SocketAddress from;
            n = net::receive_datagram(socket, buffer.data(), buffer.size(), from);
            return n >= 0;
        });
        buffer.resize(n >= 0 ? static_cast<std::size_t>(n) : 0);
        return buffer;
    }
    net::SocketHandle socket;
};

std::vector<std::uint8_t> frame(const RelayAllocation& a, std::uint8_t seat,
                                std::vector<std::uint8_t> payload) {
    std::vector<std::uint8_t> f(a.token.begin(), a.token.end());
    f.push_back(seat);
    f.insert(f.end(), payload.begin(), payload.end());
    return f;
}

TEST(RelayService, AllocatesAndPassesFramesBothWays) {
    InProcessRelay relay;
    RelayService& service = relay.service();
    ASSERT_NE(service.port(), 0);
    const RelayAllocation a = service.allocate(0, 1);
    EXPECT_EQ(a.relay_addr, "127.0.0.1:" + std::to_string(service.port()));
    ASSERT_EQ(a.alloc_id.size(), 32u);
    EXPECT_EQ(a.alloc_id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(service.allocate(0, 1).alloc_id, a.alloc_id);

    Player p0, p1;
    ASSERT_NE(p0.socket, net::kNoSocket);
    ASSERT_NE(p1.socket, net::kNoSocket);
    p0.send(service.port(), frame(a, 1, {1}));  // makes p0 known; p1 is not yet
    p1.send(service.port(), frame(a, 0, {2, 2}));
    EXPECT_EQ(p0.next(), frame(a, 0, {2, 2}));  // unchanged, prefix and all
    p0.send(service.port(), frame(a, 1, {3, 3, 3}));
    EXPECT_EQ(p1.next(), frame(a, 1, {3, 3, 3}));
    p0.send(service.port(), std::vector<std::uint8_t>(a.token.begin(), a.token.end()));
    p0.send(service.port(), frame(a, 1, {4}));
    EXPECT_EQ(p1.next(), frame(a, 1, {4}));  // the 16-byte datagram was dropped

    const RelayCounters c = *service.counters(a.alloc_id);
    EXPECT_EQ(c.frames[0], 1u);
    EXPECT_EQ(c.bytes[0], 19u);
    EXPECT_EQ(c.frames[1], 2u);
    EXPECT_EQ(c.bytes[1], 20u + 18u);
}

TEST(RelayService, RefuseAndDelaySwitches) {
    InProcessRelay relay;
    RelayService& service = relay.service();
    service.set_refuse(true);
    auto refused = service.request_allocation(0, 1);
    ASSERT_EQ(refused.wait_for(test::kHangGuard), std::future_status::ready);
    EXPECT_FALSE(refused.get().has_value());
    EXPECT_EQ(service.allocation_count(), 0u);

    service.set_refuse(false);
    service.set_delay_ms(150);
    const auto asked = std::chrono::steady_clock::now();
    auto delayed = service.request_allocation(0, 1);
    // Not before its delay, however slow the machine; after it, whenever the thread runs.
    EXPECT_EQ(delayed.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    ASSERT_EQ(delayed.wait_for(test::kHangGuard), std::future_status::ready);
    EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(150));
    EXPECT_TRUE(delayed.get().has_value());
    EXPECT_EQ(service.allocation_count(), 1u);
}

}  // namespace
}  // namespace zephon::standin
