/*
 * Builds a throwaway PKI with OpenSSL. TestPki's constructor makes a P-256 key and a self-signed
 * CA certificate with serial 1, and writes it to "<name>-ca.pem". Each issue call makes a fresh
 * key, signs a server certificate with the CA key using the next serial, and writes separate
 * certificate and key PEM files. The CA key and certificate live in the private Keys struct until
 * the destructor frees them. The helpers throw std::runtime_error when key generation, an
 * extension or opening a file fails.
 */
#include "tests/net_lobby/test_certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>

namespace zephon::net::testing {

namespace {

EVP_PKEY* new_key() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (key == nullptr) throw std::runtime_error("cannot make a test key");
    return key;
}

void add_extension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Setting both issuer and subject lets the "hash" and "keyid" extensions read the right keys;
    // for the CA, both are the same certificate.
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    if (extension == nullptr) throw std::runtime_error("bad test extension " + value);
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

X509* new_certificate(EVP_PKEY* key, const std::string& common_name, long serial,
                      long offset_s = 0) {
    X509* cert = X509_new();
    // Version value 2 encodes X.509 v3, which is required for the extensions added below.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // The window runs from an hour before now to a day after, shifted by offset_s. An offset of
    // -172800 puts notAfter at 24h - 48h, a day ago, so the certificate is already expired.
    X509_gmtime_adj(X509_getm_notBefore(cert), offset_s - 3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), offset_s + 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(common_name.c_str()), -1, -1,
                               0);
    return cert;
}

void write_pem(const std::string& path, X509* cert, EVP_PKEY* key) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) throw std::runtime_error("cannot write " + path);
    if (cert != nullptr) PEM_write_X509(file, cert);
    // A null cipher writes the private key unencrypted, so servers can load it without a
    // passphrase.
    if (key != nullptr) PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(file);
}

}  // namespace

struct TestPki::Keys {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    // Serial 1 belongs to the CA certificate, so issued certificates count up from 2.
    long next_serial = 2;
};

std::string make_temp_folder() {
    std::random_device random;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("oq-tls-" + std::to_string(random()) + "-" + std::to_string(random()));
    if (!std::filesystem::create_directory(folder)) throw std::runtime_error("no temporary folder");
    return folder.string();
}

TestPki::TestPki(const std::string& folder, const std::string& name)
    : folder_(folder), keys_(new Keys) {
    keys_->key = new_key();
    keys_->cert = new_certificate(keys_->key, name, 1);
    // The certificate is self-issued: its issuer name is copied from its own subject.
    X509_set_issuer_name(keys_->cert, X509_get_subject_name(keys_->cert));
    add_extension(keys_->cert, keys_->cert, NID_basic_constraints, "critical,CA:TRUE");
    add_extension(keys_->cert, keys_->cert, NID_key_usage, "critical,keyCertSign,cRLSign");
    // The subject key identifier "hash" is what the issued certificates' authorityKeyIdentifier
    // "keyid" copies from the issuer.
    add_extension(keys_->cert, keys_->cert, NID_subject_key_identifier, "hash");
    X509_sign(keys_->cert, keys_->key, EVP_sha256());
    ca_file_ = folder_ + "/" + name + "-ca.pem";
    write_pem(ca_file_, keys_->cert, nullptr);
}

TestPki::~TestPki() {
    X509_free(keys_->cert);
    EVP_PKEY_free(keys_->key);
    delete keys_;
}

TestCertificate TestPki::issue(const std::string& file_stem, const std::vector<std::string>& names,
                               long offset_s) {
    EVP_PKEY* key = new_key();
    X509* cert = new_certificate(key, file_stem, keys_->next_serial++, offset_s);
    X509_set_issuer_name(cert, X509_get_subject_name(keys_->cert));
    std::string alt_names;
    for (const std::string& name : names) alt_names += (alt_names.empty() ? "" : ",") + name;
    add_extension(cert, keys_->cert, NID_subject_alt_name, alt_names);
    add_extension(cert, keys_->cert, NID_ext_key_usage, "serverAuth");
    add_extension(cert, keys_->cert, NID_authority_key_identifier, "keyid");
    // The certificate is signed with the CA's key, not with its own new key.
    X509_sign(cert, keys_->key, EVP_sha256());
    TestCertificate files{folder_ + "/" + file_stem + "-cert.pem",
                          folder_ + "/" + file_stem + "-key.pem"};
    write_pem(files.cert_file, cert, nullptr);
    write_pem(files.key_file, nullptr, key);
    // The key and certificate are freed after writing; callers get only the two file paths.
    X509_free(cert);
    EVP_PKEY_free(key);
    return files;
}

}  // namespace zephon::net::testing
