#pragma once
// Why the matchmaking connection ended, as the connection saw it, and the words the
// lobby screens show a player for it.

#include <cstdint>

namespace zephon::net {

enum class LobbyLinkFailure : std::uint8_t {
    kNone = 0,              // connecting, open, or closed by this machine
    kBadAddress,            // not a ws:// or wss:// URL
    kInsecureAddress,       // plain ws:// to a host that is not loopback
    kNotFound,              // the name does not resolve
    kRefused,               // nothing listens there
    kUnreachable,           // no route, or the connection failed otherwise
    kNoAnswer,              // the server never finished the handshake, or left a request unanswered
    kCertificateUntrusted,  // no chain to a trusted authority
    kCertificateWrongName,  // the certificate names another host
    kCertificateExpired,
    kCertificateNotYetValid,
    kSecureFailed,      // the TLS handshake failed for another reason
    kHandshakeRefused,  // the server did not accept the WebSocket upgrade
    kLost,              // the open connection was closed or dropped
    kBadData,           // the server broke the WebSocket protocol or sent too much
};

// Upper case, one line of a message box; empty for kNone.
const char* lobby_link_failure_text(LobbyLinkFailure failure);

}  // namespace zephon::net
