#include "net/system_trust.h"

// The system's headers first: OpenSSL's headers take back the names that wincrypt.h
// defines as macros (X509_NAME, ...).
#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <wincrypt.h>
#endif

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "data/platform/os_layer.h"

namespace zephon::net {

namespace {

std::string openssl_problem() {
    char text[256] = {};
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    ERR_clear_error();
    return text;
}

bool trust_openssl_defaults(SSL_CTX* context, std::string& problem) {
    if (SSL_CTX_set_default_verify_paths(context) == 1) return true;
    problem = openssl_problem();
    return false;
}

#ifdef _WIN32
// Every certificate of the system's "ROOT" store (the user's view: the machine's roots
// and the user's own) into OpenSSL's store.
bool trust_windows_roots(SSL_CTX* context, std::string& problem) {
    const HCERTSTORE roots = CertOpenSystemStoreW(0, L"ROOT");
    if (roots == nullptr) {
        problem = "the system's root store cannot be opened (error " +
                  std::to_string(GetLastError()) + ")";
        return false;
    }
    X509_STORE* store = SSL_CTX_get_cert_store(context);
    int added = 0;
    for (PCCERT_CONTEXT cert = CertEnumCertificatesInStore(roots, nullptr); cert != nullptr;
         cert = CertEnumCertificatesInStore(roots, cert)) {
        const unsigned char* bytes = cert->pbCertEncoded;
        X509* x509 = d2i_X509(nullptr, &bytes, static_cast<long>(cert->cbCertEncoded));
        if (x509 == nullptr) continue;
        // A certificate already there (the store lists some twice) is no failure.
        if (X509_STORE_add_cert(store, x509) == 1) ++added;
        X509_free(x509);
    }
    ERR_clear_error();
    CertCloseStore(roots, 0);
    if (added == 0) problem = "the system's root store holds no certificate";
    return added > 0;
}
#endif

}  // namespace

bool trust_system_authorities(SSL_CTX* context, std::string& problem) {
#ifdef _WIN32
    if (!game::environment_value("SSL_CERT_FILE") && !game::environment_value("SSL_CERT_DIR")) {
        return trust_windows_roots(context, problem);
    }
#endif
    return trust_openssl_defaults(context, problem);
}

}  // namespace zephon::net
