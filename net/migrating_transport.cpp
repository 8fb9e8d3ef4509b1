/*
 * Forwards sends and receives to whichever inner link is installed. While none is installed, sends
 * are dropped and nothing is received. Each delivered datagram is counted.
 */
#include "net/migrating_transport.h"

namespace zephon::net {

void MigratingTransport::send(const std::uint8_t* data, std::size_t len) {
    if (inner != nullptr) inner->send(data, len);
}

bool MigratingTransport::receive(std::vector<std::uint8_t>& out) {
    if (inner == nullptr || !inner->receive(out)) return false;
    ++received;
    return true;
}

TransportKind MigratingTransport::kind() const {
    return inner != nullptr ? inner->kind() : TransportKind::None;
}

}  // namespace zephon::net
