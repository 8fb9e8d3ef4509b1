// Puts a certificate authority into, or takes it out of, the Windows user's root store:
//   oq-test-root-store add|remove <authority.pem>
// A program of its own because Wine reads the root store once per process: a test process
// sees an authority that another process added before it first looked.
#include <windows.h>
// After windows.h, which it needs.
#include <wincrypt.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::string mode = argv[1];
    std::ifstream in(argv[2], std::ios::binary);
    const std::string pem((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DWORD size = 0;
    if (!CryptStringToBinaryA(pem.c_str(), 0, CRYPT_STRING_BASE64HEADER, nullptr, &size, nullptr,
                              nullptr)) {
        return 3;
    }
    std::vector<BYTE> der(size);
    CryptStringToBinaryA(pem.c_str(), 0, CRYPT_STRING_BASE64HEADER, der.data(), &size, nullptr,
                         nullptr);
    // The user's root store as it is kept in the registry: Wine's system view of the store
    // also holds a copy of the machine's roots, from which a removal would take the copy only.
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\SystemCertificates\\Root", 0,
                        nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return 4;
    }
    const HCERTSTORE roots = CertOpenStore(CERT_STORE_PROV_REG, 0, 0, 0, key);
    if (roots == nullptr) return 4;
    bool done = false;
    if (mode == "add") {
        done = CertAddEncodedCertificateToStore(roots, X509_ASN_ENCODING, der.data(), size,
                                                CERT_STORE_ADD_REPLACE_EXISTING, nullptr) != 0;
    } else if (mode == "remove") {
        const PCCERT_CONTEXT wanted =
            CertCreateCertificateContext(X509_ASN_ENCODING, der.data(), size);
        const PCCERT_CONTEXT found =
            wanted == nullptr ? nullptr
                              : CertFindCertificateInStore(roots, X509_ASN_ENCODING, 0,
                                                           CERT_FIND_EXISTING, wanted, nullptr);
        done = found != nullptr && CertDeleteCertificateFromStore(found) != 0;
        if (wanted != nullptr) CertFreeCertificateContext(wanted);
    }
    CertCloseStore(roots, 0);
    RegCloseKey(key);
    return done ? 0 : 1;
}
