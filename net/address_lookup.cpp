#include "net/address_lookup.h"

#include <atomic>
#include <system_error>
#include <thread>
#include <utility>

#include "net/socket_layer.h"

namespace zephon::net {

// Written once by the looking-up thread before `done` is set; read by the owner after.
struct AddressLookup::Shared {
    std::atomic<bool> done{false};
    std::string address;
};

namespace {

std::string dotted_quad(const std::string& host, std::uint16_t port, bool look_up_names) {
    SocketAddress resolved;
    std::string text;
    std::uint16_t ignored = 0;
    if (!socket_address_for(host, port, look_up_names, resolved) ||
        !ipv4_parts(resolved, text, ignored)) {
        return {};
    }
    return text;
}

}  // namespace

AddressLookup::AddressLookup(const std::string& host, std::uint16_t port)
    : shared_(std::make_shared<Shared>()) {
    shared_->address = dotted_quad(host, port, false);
    if (!shared_->address.empty()) {
        shared_->done = true;
        return;
    }
    try {
        std::thread([shared = shared_, host, port] {
            shared->address = dotted_quad(host, port, true);
            shared->done.store(true, std::memory_order_release);
        }).detach();
    } catch (const std::system_error&) {
        shared_->done = true;  // no thread to look with: the name does not resolve
    }
}

AddressLookup::~AddressLookup() = default;

bool AddressLookup::done() const { return shared_->done.load(std::memory_order_acquire); }

std::string AddressLookup::address() const { return done() ? shared_->address : std::string(); }

}  // namespace zephon::net
