#pragma once
// Keeps the stand-in relay, which forwards on a thread of its own, in step with machines
// that a test steps on a virtual clock. Every datagram the machines send to the relay goes
// through a link made by count(); settle() then waits until the relay has dealt with each
// of them (loopback delivers within the send call, so whatever it forwarded is waiting at
// the receiver). How far the relay has got thus never depends on how busy the machine is.
// Header only: the programs that use it link the stand-in (zephon_standin).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "net/transport.h"
#include "tools/standin/relay_service.h"

namespace zephon::net::testing {

class RelayPacer {
public:
    explicit RelayPacer(const standin::RelayService* service) : service_(service) {}

    // A link that sends through `relayed` and counts each datagram. `relayed` must send
    // every datagram it is given to the relay (a resolved RelayedTransport does).
    Transport* count(Transport* relayed) {
        links_.push_back(std::make_unique<Counted>(relayed, &sent_));
        return links_.back().get();
    }

    // Waits until the relay has handled every datagram counted so far. False only when it
    // has not after a minute, the guard against a hang (a relay that lost a datagram).
    bool settle() const {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (service_->datagrams_handled() < sent_.load()) {
            if (std::chrono::steady_clock::now() > give_up) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        return true;
    }

private:
    class Counted final : public Transport {
    public:
        Counted(Transport* inner, std::atomic<std::uint64_t>* sent) : inner_(inner), sent_(sent) {}
        void send(const std::uint8_t* data, std::size_t len) override {
            inner_->send(data, len);
            sent_->fetch_add(1);
        }
        bool receive(std::vector<std::uint8_t>& out) override { return inner_->receive(out); }
        TransportKind kind() const override { return inner_->kind(); }

    private:
        Transport* inner_;
        std::atomic<std::uint64_t>* sent_;
    };

    const standin::RelayService* service_;
    std::atomic<std::uint64_t> sent_{0};
    std::vector<std::unique_ptr<Counted>> links_;
};

}  // namespace zephon::net::testing
