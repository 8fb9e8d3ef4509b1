#pragma once
// Turns a host name into a dotted quad on a thread of its own, so that a slow resolver
// never holds up the frame loop that asked. A dotted quad needs no lookup and is done at
// once. The owner polls done(); nothing here blocks.

#include <cstdint>
#include <memory>
#include <string>

namespace zephon::net {

class AddressLookup {
public:
    AddressLookup(const std::string& host, std::uint16_t port);
    // Never waits: a lookup still running finishes on its own and its answer is dropped.
    ~AddressLookup();
    AddressLookup(const AddressLookup&) = delete;
    AddressLookup& operator=(const AddressLookup&) = delete;

    bool done() const;
    // Once done: the dotted quad, "" when the name did not resolve.
    std::string address() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace zephon::net
