/*
 * Runs a loopback WebSocket server for breach tests on a background thread that accepts one
 * connection at a time. It reads until the request's blank line, answers with a 101 upgrade and a
 * computed accept key, and sends the breach bytes in the same write. After that it reads only to
 * notice the client's end of stream, which it counts in closed_. The stop_ flag set by the
 * destructor is checked by both loops at every poll, so the thread ends within about one period.
 */
#include "tests/net_lobby/broken_ws_server.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <cstring>

#include "tests/net_lobby/loopback_tcp.h"

namespace zephon::net::testing {

namespace {

// How long each accept or read waits before the loops recheck stop_.
constexpr int kPollMs = 50;

// Builds the Sec-WebSocket-Accept value: the client's key, up to its line end and with leading
// spaces skipped, plus the handshake's fixed GUID, SHA-1 hashed and base64-encoded. Only the exact
// and the all-lowercase spelling are searched; both have the same length, so one skip serves both.
// With no key field the value is empty.
std::string accept_key(const std::string& request) {
    const std::string field = "Sec-WebSocket-Key:";
    auto at = request.find(field);
    if (at == std::string::npos) at = request.find("sec-websocket-key:");
    if (at == std::string::npos) return {};
    at += field.size();
    while (at < request.size() && request[at] == ' ') ++at;
    const std::string key =
        request.substr(at, request.find("\r\n", at) - at) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(key.data()), key.size(), digest);
    unsigned char encoded[64] = {};
    const int size = EVP_EncodeBlock(encoded, digest, SHA_DIGEST_LENGTH);
    return std::string(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(size));
}

}  // namespace

std::string frame_header(std::uint64_t length) {
    std::string header = "\x81\x7F";
    // The length byte 127 selects a 64-bit length written big-endian: 0x0102 gives six zero bytes,
    // then 0x01 and 0x02.
    for (int shift = 56; shift >= 0; shift -= 8) {
        header.push_back(static_cast<char>((length >> shift) & 0xFF));
    }
    return header;
}

std::string frame_with_first_byte(std::uint8_t first, const std::string& payload) {
    std::string frame(1, static_cast<char>(first));
    frame.push_back(static_cast<char>(payload.size()));  // short payloads only
    return frame + payload;
}

// If the bind fails, no thread starts and port stays 0, which the tests check before connecting.
BrokenWsServer::BrokenWsServer(std::string breach) : breach_(std::move(breach)) {
    listener_ = bind_loopback_tcp(true, port);
    if (listener_ == kNoTcpSocket) return;
    thread_ = std::thread([this] { serve(); });
}

BrokenWsServer::~BrokenWsServer() {
    stop_ = true;
    // Joined before the listener is closed, so the thread never waits on a closed socket.
    if (thread_.joinable()) thread_.join();
    close_tcp(listener_);
}

void BrokenWsServer::serve() {
    while (!stop_) {
        const TcpSocket connection = accept_within(listener_, kPollMs);
        if (connection == kNoTcpSocket) continue;
        serve_one(connection);
        close_tcp(connection);
    }
}

void BrokenWsServer::serve_one(TcpSocket connection) {
    std::string request;
    bool upgraded = false;
    char buffer[4096];
    while (!stop_) {
        const long n = receive_within(connection, buffer, sizeof buffer, kPollMs);
        // Zero means nothing arrived within the poll; looping rechecks stop_.
        if (n == 0) continue;
        // A negative result counts as a client close, whether or not the upgrade was reached.
        if (n < 0) {
            ++closed_;
            return;
        }
        if (upgraded) continue;  // silent: everything the client says is dropped
        request.append(buffer, static_cast<std::size_t>(n));
        if (request.find("\r\n\r\n") == std::string::npos) continue;
        upgraded = true;
        const std::string answer =
            "HTTP/1.1 101 Switching Protocols\r\n"
            "Upgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Accept: " +
            accept_key(request) + "\r\n\r\n";
        // If the single send of answer and breach fails, the connection is dropped without being
        // counted.
        if (!send_all(connection, answer + breach_)) return;
    }
}

}  // namespace zephon::net::testing
