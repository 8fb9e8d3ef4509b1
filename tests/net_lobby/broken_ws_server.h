#pragma once
// A WebSocket server on loopback that takes the upgrade at any path the proper way, then
// breaks the protocol with the bytes it is given and says nothing more: it reads and
// drops whatever the client sends (its close frame too) and never closes a connection
// itself. It serves one connection at a time, as many as come, until it is destroyed.

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "tests/net_lobby/loopback_tcp.h"

namespace zephon::net::testing {

class BrokenWsServer {
public:
    explicit BrokenWsServer(std::string breach);
    ~BrokenWsServer();
    BrokenWsServer(const BrokenWsServer&) = delete;
    BrokenWsServer& operator=(const BrokenWsServer&) = delete;

    std::string url() const { return "ws://127.0.0.1:" + std::to_string(port) + "/ws"; }
    // Connections the client closed (end of stream seen here).
    int closed_by_client() const { return closed_.load(); }

    std::uint16_t port = 0;

private:
    void serve();
    void serve_one(TcpSocket connection);

    std::string breach_;
    TcpSocket listener_ = kNoTcpSocket;
    std::atomic<bool> stop_{false};
    std::atomic<int> closed_{0};
    std::thread thread_;
};

// Frames of server breaches: the header of a text frame announcing `length` bytes, and a
// frame of a short payload whose first header byte is `first` (FIN, reserved bits and
// opcode).
std::string frame_header(std::uint64_t length);
std::string frame_with_first_byte(std::uint8_t first, const std::string& payload);

}  // namespace zephon::net::testing
