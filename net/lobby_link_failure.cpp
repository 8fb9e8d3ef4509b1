/*
 * Maps each connection failure to the single upper-case line a lobby message box shows. kNone maps
 * to an empty text, so a caller can show nothing while connecting, while open, or after this
 * machine closed the link.
 */
#include "net/lobby_link_failure.h"

namespace zephon::net {

const char* lobby_link_failure_text(LobbyLinkFailure failure) {
    switch (failure) {
    case LobbyLinkFailure::kNone: return "";
    case LobbyLinkFailure::kBadAddress: return "BAD SERVER ADDRESS";
    case LobbyLinkFailure::kInsecureAddress: return "INSECURE SERVER ADDRESS REFUSED";
    case LobbyLinkFailure::kNotFound: return "SERVER NOT FOUND";
    case LobbyLinkFailure::kRefused: return "SERVER REFUSED THE CONNECTION";
    case LobbyLinkFailure::kUnreachable: return "CANNOT REACH THE SERVER";
    case LobbyLinkFailure::kNoAnswer: return "THE SERVER DOES NOT ANSWER";
    case LobbyLinkFailure::kCertificateUntrusted: return "SERVER CERTIFICATE NOT TRUSTED";
    case LobbyLinkFailure::kCertificateWrongName: return "SERVER CERTIFICATE HAS THE WRONG NAME";
    case LobbyLinkFailure::kCertificateExpired: return "SERVER CERTIFICATE EXPIRED";
    case LobbyLinkFailure::kCertificateNotYetValid: return "SERVER CERTIFICATE NOT YET VALID";
    case LobbyLinkFailure::kSecureFailed: return "SECURE CONNECTION FAILED";
    case LobbyLinkFailure::kHandshakeRefused: return "NOT A MATCHMAKING SERVER";
    case LobbyLinkFailure::kLost: return "CONNECTION TO THE SERVER LOST";
    case LobbyLinkFailure::kBadData: return "BAD DATA FROM THE SERVER";
    }
    // A value outside the named enumerators, such as one cast from a stray byte, falls through the
    // switch and gets this generic line instead of an empty text.
    return "CONNECTION FAILED";
}

}  // namespace zephon::net
