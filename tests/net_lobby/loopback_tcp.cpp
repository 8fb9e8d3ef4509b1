/*
 * Wraps the few raw socket calls the lobby tests need on loopback, so POSIX and Winsock are driven
 * the same way. A socket from `bind_loopback_tcp` feeds `accept_within`, `receive_within` and
 * `send_all`, and every socket made here ends with `close_tcp`. Each wait polls one socket for
 * readability with a timeout before the blocking call, so none of these calls blocks longer than
 * its limit.
 */
#include "tests/net_lobby/loopback_tcp.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include "net/socket_layer.h"

namespace zephon::net::testing {

namespace {

#ifdef _WIN32
using Native = SOCKET;
using Length = int;
int poll_one(Native socket, int timeout_ms) {
    WSAPOLLFD wanted{socket, POLLRDNORM, 0};
    return WSAPoll(&wanted, 1, timeout_ms);
}
constexpr int kSendFlags = 0;
#else
using Native = int;
using Length = socklen_t;
int poll_one(Native socket, int timeout_ms) {
    pollfd wanted{socket, POLLIN, 0};
    return ::poll(&wanted, 1, timeout_ms);
}
// MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising SIGPIPE.
constexpr int kSendFlags = MSG_NOSIGNAL;
#endif

Native native(TcpSocket socket) { return static_cast<Native>(socket); }

}  // namespace

// The zeroed address leaves port 0, so the system picks a free port. getsockname then reads back
// the port it chose.
TcpSocket bind_loopback_tcp(bool listen, std::uint16_t& port) {
    ensure_winsock();
    const Native made = ::socket(AF_INET, SOCK_STREAM, 0);
    const TcpSocket result = static_cast<TcpSocket>(made);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    Length size = sizeof address;
    if (::bind(made, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        (listen && ::listen(made, 8) != 0) ||
        ::getsockname(made, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        // A socket that fails any step is closed so that it does not leak.
        close_tcp(result);
        return kNoTcpSocket;
    }
    port = ntohs(address.sin_port);
    return result;
}

TcpSocket accept_within(TcpSocket listener, int timeout_ms) {
    // A timeout (0) and a poll error (negative) both mean no connection.
    if (poll_one(native(listener), timeout_ms) <= 0) return kNoTcpSocket;
    const Native connection = ::accept(native(listener), nullptr, nullptr);
#ifdef _WIN32
    if (connection == INVALID_SOCKET) return kNoTcpSocket;
#endif
    // On POSIX a failed accept returns -1, which equals kNoTcpSocket after the cast.
    return static_cast<TcpSocket>(connection);
}

long receive_within(TcpSocket socket, char* buffer, std::size_t size, int timeout_ms) {
    if (poll_one(native(socket), timeout_ms) <= 0) return 0;
    const auto n = ::recv(native(socket), buffer, static_cast<int>(size), 0);
    // A readable socket whose recv gives 0 has been closed by the peer, so 0 is returned as -1 to
    // keep it apart from "nothing arrived".
    return n <= 0 ? -1 : static_cast<long>(n);
}

bool send_all(TcpSocket socket, const std::string& bytes) {
    std::size_t sent = 0;
    // send may take only part of the bytes, so the loop goes on from where the last send stopped.
    while (sent < bytes.size()) {
        const auto n = ::send(native(socket), bytes.data() + sent,
                              static_cast<int>(bytes.size() - sent), kSendFlags);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

void close_tcp(TcpSocket socket) {
    if (socket == kNoTcpSocket) return;
#ifdef _WIN32
    ::closesocket(native(socket));
#else
    ::close(native(socket));
#endif
}

}  // namespace zephon::net::testing
