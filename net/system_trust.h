#pragma once
// The certificate authorities a TLS client of this program trusts: those the system
// trusts. On Windows that is the system's root store; OpenSSL's own default place there is
// the folder the library was built for, which a player's machine does not have.
// SSL_CERT_FILE and SSL_CERT_DIR name other places and win wherever they are set.
#include <string>

// OpenSSL's context, declared as its own header does, so that this header brings no
// OpenSSL (nor, on Windows, its clash with the system's cryptography names) to its users.
typedef struct ssl_ctx_st SSL_CTX;

namespace zephon::net {

// Adds the trusted authorities to the context's store; false with `problem` set when none
// could be loaded.
bool trust_system_authorities(SSL_CTX* context, std::string& problem);

}  // namespace zephon::net
