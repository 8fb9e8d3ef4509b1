#pragma once
// A bare WebSocket client on a blocking loopback socket, for driving a server the way no
// real client would: sending without ever reading, announcing a message and stopping
// inside it, or sending past any limit. Every wait is bounded by a guard against a server
// that hangs, never used as a measure.

#include <cstdint>
#include <optional>
#include <string>

namespace zephon::net::testing {

class RawWsClient {
public:
    // A guard against a hung stand-in only, as long as the stand-in's own hard limit: a
    // sanitized stand-in on two loaded cores may take seconds to answer.
    static constexpr int kGuardMs = 600000;

    // Connects to "ws://127.0.0.1:PORT/PATH" and upgrades; upgraded() tells whether it did.
    // Without `upgrade` it stops after the first line of its upgrade request.
    explicit RawWsClient(const std::string& url, bool upgrade = true);
    ~RawWsClient();
    RawWsClient(const RawWsClient&) = delete;
    RawWsClient& operator=(const RawWsClient&) = delete;

    bool upgraded() const { return upgraded_; }
    int fd() const { return fd_; }
    // One whole text message; false once the server has closed the connection.
    bool send_text(const std::string& text);
    // The header of a text frame announcing `length` bytes, then `part` of its payload.
    bool send_partial(std::uint64_t length, const std::string& part);
    // The next text message (continuations joined); nothing when the connection ends or the
    // guard passes first.
    std::optional<std::string> read_text();
    // The next text message whose "type" is `type`, the others skipped.
    std::optional<std::string> read_type(const std::string& type);
    // Reads and drops everything until the server ends the connection: false when it
    // has not within the guard.
    bool wait_closed();

private:
    bool send_all(const std::string& bytes);
    bool read_exactly(std::size_t count, std::string& out);

    int fd_ = -1;
    bool upgraded_ = false;
    std::string pending_;
};

}  // namespace zephon::net::testing
