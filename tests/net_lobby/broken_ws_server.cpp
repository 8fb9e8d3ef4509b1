#include "tests/net_lobby/broken_ws_server.h"

#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace zephon::net::testing {

namespace {

constexpr int kPollMs = 50;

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

bool send_all(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string frame_header(std::uint64_t length) {
    std::string header = "\x81\x7F";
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

BrokenWsServer::BrokenWsServer(std::string breach) : breach_(std::move(breach)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 8) != 0) {
        return;
    }
    socklen_t size = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

BrokenWsServer::~BrokenWsServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    close(listener_);
}

void BrokenWsServer::serve() {
    while (!stop_) {
        pollfd waiting{listener_, POLLIN, 0};
        if (poll(&waiting, 1, kPollMs) <= 0) continue;
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        serve_one(connection);
        close(connection);
    }
}

void BrokenWsServer::serve_one(int connection) {
    std::string request;
    bool upgraded = false;
    char buffer[4096];
    while (!stop_) {
        pollfd readable{connection, POLLIN, 0};
        if (poll(&readable, 1, kPollMs) <= 0) continue;
        const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) {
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
        if (!send_all(connection, answer + breach_)) return;
    }
}

}  // namespace zephon::net::testing
