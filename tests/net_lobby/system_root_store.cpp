#include "tests/net_lobby/system_root_store.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs; OpenSSL's headers follow it, to take back the names it
// defines as macros.
#include <wincrypt.h>
#endif

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <vector>

namespace zephon::net::testing {

#ifdef _WIN32
namespace {

bool under_wine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::vector<unsigned char> der_of(const std::string& pem_file) {
    std::FILE* file = std::fopen(pem_file.c_str(), "rb");
    if (file == nullptr) return {};
    X509* cert = PEM_read_X509(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    if (cert == nullptr) return {};
    std::vector<unsigned char> der(static_cast<std::size_t>(i2d_X509(cert, nullptr)));
    unsigned char* out = der.data();
    i2d_X509(cert, &out);
    X509_free(cert);
    return der;
}

}  // namespace

SystemRootEntry::SystemRootEntry(const std::string& ca_pem_file) {
    if (!under_wine()) {
        why_not = "a test never changes what a real Windows machine trusts";
        return;
    }
    const std::vector<unsigned char> der = der_of(ca_pem_file);
    const HCERTSTORE roots = CertOpenSystemStoreW(0, L"ROOT");
    PCCERT_CONTEXT entry = nullptr;
    if (!der.empty() && roots != nullptr &&
        CertAddEncodedCertificateToStore(roots, X509_ASN_ENCODING, der.data(),
                                         static_cast<DWORD>(der.size()),
                                         CERT_STORE_ADD_REPLACE_EXISTING, &entry)) {
        added_ = entry;
    } else {
        why_not =
            "the root store took no certificate (error " + std::to_string(GetLastError()) + ")";
    }
    if (roots != nullptr) CertCloseStore(roots, 0);
}

SystemRootEntry::~SystemRootEntry() {
    // Deleting frees the entry too.
    if (added_ != nullptr) CertDeleteCertificateFromStore(static_cast<PCCERT_CONTEXT>(added_));
}
#else
SystemRootEntry::SystemRootEntry(const std::string&) {
    why_not = "the system's trust here is OpenSSL's own default store, which a test leaves alone";
}

SystemRootEntry::~SystemRootEntry() = default;
#endif

}  // namespace zephon::net::testing
