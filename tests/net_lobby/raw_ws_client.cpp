/*
 * Speaks the client side of WebSocket over a plain TCP socket to a loopback port. The constructor
 * connects and, when asked to, sends the upgrade request and reads the response header. Sends go
 * out whole through send_all, framed by a local helper. Every read draws on one buffer, pending_,
 * which read_exactly fills by poll and recv, so bytes past one frame are kept for the next call.
 * read_text joins frames into messages, read_type filters those messages by their JSON "type", and
 * wait_closed drains the socket until the peer ends it.
 */
#include "tests/net_lobby/raw_ws_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>

namespace zephon::net::testing {

namespace {

// Masked with a zero key: the payload goes as it stands, and the server cannot tell.
std::string text_frame_header(std::uint64_t length) {
    // 0x81 sets the final-fragment bit and the text opcode, so each header starts one whole text
    // message.
    std::string header = "\x81";
    if (length < 126) {
        // Lengths up to 125 sit in the second byte beside the mask bit: a length of 20 gives 0x94.
        header.push_back(static_cast<char>(0x80 | length));
    } else if (length < 65536) {
        // 126 announces a 16-bit big-endian length in the next two bytes: a length of 300 gives
        // 0x01 0x2C.
        header.push_back(static_cast<char>(0x80 | 126));
        header.push_back(static_cast<char>(length >> 8));
        header.push_back(static_cast<char>(length & 0xFF));
    } else {
        header.push_back(static_cast<char>(0x80 | 127));
        // Longer lengths take eight bytes, most significant first.
        for (int shift = 56; shift >= 0; shift -= 8) {
            header.push_back(static_cast<char>((length >> shift) & 0xFF));
        }
    }
    return header + std::string(4, '\0');
}

}  // namespace

RawWsClient::RawWsClient(const std::string& url, bool upgrade) {
    const std::string prefix = "ws://127.0.0.1:";
    // Any other URL leaves fd_ at -1 and upgraded_ false, so later sends and reads fail.
    if (url.rfind(prefix, 0) != 0) return;
    const std::size_t slash = url.find('/', prefix.size());
    // With no slash, slash is npos and substr takes the rest of the URL as the port.
    const std::string port = url.substr(prefix.size(), slash - prefix.size());
    const std::string path = slash == std::string::npos ? "/" : url.substr(slash);
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) return;
    // Bounds each blocking send, so a server that stops reading makes send_all return false
    // instead of hanging.
    const timeval guard{kGuardMs / 1000, 0};
    setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &guard, sizeof guard);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(port)));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return;
    const std::string first_line = "GET " + path + " HTTP/1.1\r\n";
    // Only the request line goes out, which leaves the server waiting for headers; upgraded_ stays
    // false.
    if (!upgrade) {
        send_all(first_line);
        return;
    }
    const std::string request = first_line + "Host: 127.0.0.1:" + port +
                                "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                                "Sec-WebSocket-Version: 13\r\n\r\n";
    if (!send_all(request)) return;
    std::string answer;
    // Each one-byte read still receives up to 16384 bytes into pending_, so frames that follow the
    // response are kept for read_text.
    while (answer.find("\r\n\r\n") == std::string::npos) {
        std::string byte;
        if (!read_exactly(1, byte)) return;
        answer += byte;
    }
    // Only a 101 status line counts; the rest of the response is not checked.
    upgraded_ = answer.rfind("HTTP/1.1 101", 0) == 0;
}

RawWsClient::~RawWsClient() {
    if (fd_ >= 0) close(fd_);
}

bool RawWsClient::send_all(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

bool RawWsClient::send_text(const std::string& text) {
    return send_all(text_frame_header(text.size()) + text);
}

bool RawWsClient::send_partial(std::uint64_t length, const std::string& part) {
    return send_all(text_frame_header(length) + part);
}

bool RawWsClient::read_exactly(std::size_t count, std::string& out) {
    // One deadline covers the whole call, so partial arrivals do not extend it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGuardMs);
    char buffer[16384];
    while (pending_.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0 || fd_ < 0) return false;
        pollfd readable{fd_, POLLIN, 0};
        // A poll that times out or fails goes back to the deadline check.
        if (poll(&readable, 1, static_cast<int>(left)) <= 0) continue;
        const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
        // Zero means the peer closed; bytes already in pending_ stay there.
        if (n <= 0) return false;
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
    out = pending_.substr(0, count);
    pending_.erase(0, count);
    return true;
}

std::optional<std::string> RawWsClient::read_text() {
    std::string message;
    for (;;) {
        std::string head;
        if (!read_exactly(2, head)) return std::nullopt;
        const auto first = static_cast<unsigned char>(head[0]);
        // The low seven bits give the length, or 126 or 127 as escapes to a longer field.
        std::uint64_t length = static_cast<unsigned char>(head[1]) & 0x7F;
        const int extra = length == 126 ? 2 : length == 127 ? 8 : 0;
        if (extra > 0) {
            std::string bytes;
            if (!read_exactly(static_cast<std::size_t>(extra), bytes)) return std::nullopt;
            length = 0;
            // Big-endian: the bytes 0x01 0x2C give 300.
            for (const char byte : bytes) length = length << 8 | static_cast<unsigned char>(byte);
        }
        std::string payload;
        if (!read_exactly(static_cast<std::size_t>(length), payload)) return std::nullopt;
        const int opcode = first & 0x0F;
        // The close frame's payload has been consumed; no close reply is sent.
        if (opcode == 8) return std::nullopt;      // the server closes
        // Control frames can arrive between fragments, and skipping them keeps the partial message
        // intact.
        if (opcode != 0 && opcode != 1) continue;  // pings and pongs
        message += payload;
        // Without the final bit, later continuation frames keep appending to message.
        if ((first & 0x80) != 0) return message;
    }
}

std::optional<std::string> RawWsClient::read_type(const std::string& type) {
    for (;;) {
        std::optional<std::string> text = read_text();
        if (!text) return std::nullopt;
        // Parsing without exceptions turns bad JSON into a discarded value, which is_object
        // rejects.
        const auto message = nlohmann::json::parse(*text, nullptr, false);
        if (!message.is_object()) continue;
        const auto found = message.find("type");
        if (found != message.end() && *found == type) return text;
    }
}

bool RawWsClient::wait_closed() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGuardMs);
    char buffer[16384];
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd readable{fd_, POLLIN, 0};
        // The short poll only lets the loop recheck the deadline.
        if (poll(&readable, 1, 100) <= 0) continue;
        // Both zero and an error such as a reset count as closed; any data read is dropped.
        if (recv(fd_, buffer, sizeof buffer, 0) <= 0) return true;
    }
    return false;
}

}  // namespace zephon::net::testing
