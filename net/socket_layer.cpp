// The platform's datagram sockets: Windows Sockets 2 on Windows, POSIX sockets elsewhere.
// The one file of the network core that includes platform socket headers.

#include "net/socket_layer.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
// clang-format off: mstcpip.h needs the two above first.
#include <mstcpip.h>
// clang-format on
#else
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cstring>
#include <mutex>

namespace zephon::net {

namespace {

#ifdef _WIN32
using NativeSocket = SOCKET;
using AddressLength = int;
constexpr NativeSocket kBadNative = INVALID_SOCKET;
constexpr int kSendFlags = 0;
#ifndef SIO_UDP_CONNRESET
#define SIO_UDP_CONNRESET _WSAIOW(IOC_VENDOR, 12)
#endif

// A datagram socket that does not block, and that does not fail its next receive when an
// earlier datagram drew an ICMP "port unreachable" (Windows reports that as WSAECONNRESET on
// UDP, so a peer that restarts its program would otherwise break the link).
NativeSocket new_datagram_socket(bool non_blocking) {
    const NativeSocket s = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET) return s;
    u_long on = non_blocking ? 1 : 0;
    BOOL report = FALSE;
    DWORD returned = 0;
    if (::ioctlsocket(s, FIONBIO, &on) != 0 ||
        ::WSAIoctl(s, SIO_UDP_CONNRESET, &report, sizeof report, nullptr, 0, &returned, nullptr,
                   nullptr) != 0) {
        ::closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

void close_native(NativeSocket s) { ::closesocket(s); }
#else
using NativeSocket = int;
using AddressLength = socklen_t;
constexpr NativeSocket kBadNative = -1;
constexpr int kSendFlags = MSG_NOSIGNAL;

NativeSocket new_datagram_socket(bool non_blocking) {
    return ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | (non_blocking ? SOCK_NONBLOCK : 0),
                    IPPROTO_UDP);
}

void close_native(NativeSocket s) { ::close(s); }
#endif

NativeSocket native(SocketHandle socket) { return static_cast<NativeSocket>(socket); }

sockaddr_in any_ipv4(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    return address;
}

}  // namespace

void ensure_winsock() {
#ifdef _WIN32
    // Started once and left running: the process's end releases it.
    static std::once_flag started;
    std::call_once(started, [] {
        WSADATA data;
        ::WSAStartup(MAKEWORD(2, 2), &data);
    });
#endif
}

SocketHandle open_udp_socket(std::uint16_t port) {
    ensure_winsock();
    const NativeSocket s = new_datagram_socket(true);
    if (s == kBadNative) return kNoSocket;
    sockaddr_in address = any_ipv4(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close_native(s);
        return kNoSocket;
    }
    return static_cast<SocketHandle>(s);
}

void close_socket(SocketHandle socket) {
    if (socket != kNoSocket) close_native(native(socket));
}

std::int64_t receive_datagram(SocketHandle socket, std::uint8_t* buffer, std::size_t capacity,
                              SocketAddress& from) {
    from.storage.fill(0);
    AddressLength from_len = sizeof from.storage;
    auto* from_address = reinterpret_cast<sockaddr*>(from.storage.data());
#ifdef _WIN32
    const int n = ::recvfrom(native(socket), reinterpret_cast<char*>(buffer),
                             static_cast<int>(capacity), 0, from_address, &from_len);
    if (n == SOCKET_ERROR) {
        // A datagram longer than the buffer arrives cut, with this error; its real length is
        // not told, so it is reported as one byte more than fitted.
        if (::WSAGetLastError() == WSAEMSGSIZE) {
            from.length = static_cast<std::int32_t>(from_len);
            return static_cast<std::int64_t>(capacity) + 1;
        }
        from.length = 0;
        return -1;
    }
#else
    // MSG_TRUNC makes the call report the datagram's real length, so a datagram longer than
    // the buffer can be told from one that fits exactly.
    const ssize_t n =
        ::recvfrom(native(socket), buffer, capacity, MSG_TRUNC, from_address, &from_len);
    if (n < 0) {
        from.length = 0;
        return -1;
    }
#endif
    from.length = static_cast<std::int32_t>(from_len);
    return n;
}

void send_datagram(SocketHandle socket, const std::uint8_t* data, std::size_t len,
                   const SocketAddress& to) {
    ::sendto(native(socket), reinterpret_cast<const char*>(data), static_cast<int>(len), kSendFlags,
             reinterpret_cast<const sockaddr*>(to.storage.data()),
             static_cast<AddressLength>(to.length));
}

std::uint16_t bound_port(SocketHandle socket) {
    sockaddr_in address{};
    AddressLength len = sizeof address;
    if (::getsockname(native(socket), reinterpret_cast<sockaddr*>(&address), &len) != 0) return 0;
    if (address.sin_family != AF_INET) return 0;
    return ntohs(address.sin_port);
}

SocketAddress address_of(const sockaddr_in& ipv4) {
    SocketAddress address;
    std::memcpy(address.storage.data(), &ipv4, sizeof ipv4);
    address.length = sizeof ipv4;
    return address;
}

bool socket_address_for(const std::string& host, std::uint16_t port, bool look_up_names,
                        SocketAddress& out) {
    sockaddr_in ipv4{};
    const bool ok =
        look_up_names ? ipv4_resolve(host, port, ipv4) : ipv4_from_text(host, port, ipv4);
    if (ok) out = address_of(ipv4);
    return ok;
}

bool same_endpoint(const SocketAddress& a, const SocketAddress& b) {
    sockaddr_in x{};
    sockaddr_in y{};
    const auto ipv4_size = static_cast<std::int32_t>(sizeof x);
    if (a.length >= ipv4_size && b.length >= ipv4_size) {
        std::memcpy(&x, a.storage.data(), sizeof x);
        std::memcpy(&y, b.storage.data(), sizeof y);
        if (x.sin_family == AF_INET || y.sin_family == AF_INET) {
            return x.sin_family == y.sin_family && x.sin_port == y.sin_port &&
                   x.sin_addr.s_addr == y.sin_addr.s_addr;
        }
    }
    return a.length == b.length &&
           std::memcmp(a.storage.data(), b.storage.data(), static_cast<std::size_t>(a.length)) == 0;
}

bool ipv4_parts(const SocketAddress& address, std::string& host, std::uint16_t& port) {
    sockaddr_in ipv4{};
    if (address.length < static_cast<std::int32_t>(sizeof ipv4)) return false;
    std::memcpy(&ipv4, address.storage.data(), sizeof ipv4);
    if (ipv4.sin_family != AF_INET) return false;
    host = ipv4_text(ipv4);
    port = ntohs(ipv4.sin_port);
    return true;
}

bool ipv4_from_text(const std::string& host, std::uint16_t port, sockaddr_in& out) {
    sockaddr_in address = any_ipv4(port);
    if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) return false;
    out = address;
    return true;
}

bool ipv4_resolve(const std::string& host, std::uint16_t port, sockaddr_in& out) {
    if (ipv4_from_text(host, port, out)) return true;
    // An empty name is no host. Windows' resolver answers it with this machine's own
    // address, where the POSIX one finds nothing: it is refused here, the same everywhere.
    if (host.empty()) return false;
    ensure_winsock();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* list = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0 || list == nullptr) {
        if (list != nullptr) ::freeaddrinfo(list);
        return false;
    }
    sockaddr_in address = any_ipv4(port);
    bool found = false;
    if (list->ai_addr != nullptr && list->ai_addrlen >= sizeof(sockaddr_in)) {
        address.sin_addr = reinterpret_cast<const sockaddr_in*>(list->ai_addr)->sin_addr;
        found = true;
    }
    ::freeaddrinfo(list);
    if (found) out = address;
    return found;
}

std::string ipv4_text(const sockaddr_in& address) {
    char text[INET_ADDRSTRLEN] = {};
    if (::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text) == nullptr) return "";
    return text;
}

std::string local_ipv4_toward(const std::string& host, std::uint16_t port) {
    sockaddr_in destination{};
    if (!ipv4_resolve(host, port, destination)) return "";
    const NativeSocket s = new_datagram_socket(false);
    if (s == kBadNative) return "";
    std::string text;
    sockaddr_in local{};
    AddressLength len = sizeof local;
    if (::connect(s, reinterpret_cast<const sockaddr*>(&destination), sizeof destination) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&local), &len) == 0 &&
        local.sin_family == AF_INET) {
        text = ipv4_text(local);
    }
    close_native(s);
    return text;
}

}  // namespace zephon::net
