#pragma once
// A test authority in the system's root store for the life of the object, where a test may
// put one there: under Wine, whose store belongs to the test run's own prefix. On a real
// Windows machine a test must not change what the machine trusts, and other systems have no
// such store: there nothing is added and `why_not` says so. Wine reads the store once per
// process, when it is first opened: the object must come before the process's first TLS
// link.
#include <string>

namespace zephon::net::testing {

class SystemRootEntry {
public:
    explicit SystemRootEntry(const std::string& ca_pem_file);
    ~SystemRootEntry();
    SystemRootEntry(const SystemRootEntry&) = delete;
    SystemRootEntry& operator=(const SystemRootEntry&) = delete;

    bool added() const { return added_; }
    std::string why_not;

private:
    std::string ca_pem_file_;
    bool added_ = false;
};

}  // namespace zephon::net::testing
