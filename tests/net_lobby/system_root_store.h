#pragma once
// A test authority in the system's root store for the life of the object, where a test may
// put one there: under Wine, whose store belongs to the test run's own prefix. On a real
// Windows machine a test must not change what the machine trusts, and other systems have no
// such store: `why_not_here` says so, and a test that needs the entry skips there. Wine
// reads the store once per process, when it is first opened: the object must come before
// the process's first TLS link.
#include <string>

namespace zephon::net::testing {

class SystemRootEntry {
public:
    // Empty where a test may add to the system's root store; else why it may not.
    static std::string why_not_here();

    // Adds the authority; `failure` says why when it could not (always, where
    // `why_not_here` is not empty).
    explicit SystemRootEntry(const std::string& ca_pem_file);
    ~SystemRootEntry();
    SystemRootEntry(const SystemRootEntry&) = delete;
    SystemRootEntry& operator=(const SystemRootEntry&) = delete;

    bool added() const { return added_; }
    std::string failure;

private:
    std::string ca_pem_file_;
    bool added_ = false;
};

}  // namespace zephon::net::testing
