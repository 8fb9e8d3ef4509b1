#pragma once
// Certificates made at run time for the TLS tests: a certificate authority and server
// certificates it signs, written as PEM files into a fresh folder.

#include <string>
#include <vector>

namespace zephon::net::testing {

struct TestCertificate {
    std::string cert_file;
    std::string key_file;
};

class TestPki {
public:
    // A new authority named `name`, its files under `folder`.
    TestPki(const std::string& folder, const std::string& name);
    ~TestPki();
    TestPki(const TestPki&) = delete;
    TestPki& operator=(const TestPki&) = delete;

    const std::string& ca_file() const { return ca_file_; }
    // A server certificate for the DNS names and IP addresses given ("DNS:localhost"),
    // valid from an hour ago to a day ahead, that window moved by offset_s (minus two days:
    // expired; plus two days: not yet valid).
    TestCertificate issue(const std::string& file_stem, const std::vector<std::string>& names,
                          long offset_s = 0);

private:
    struct Keys;
    std::string folder_;
    std::string ca_file_;
    Keys* keys_;
};

// A fresh empty folder under the system's temporary folder.
std::string make_temp_folder();

}  // namespace zephon::net::testing
