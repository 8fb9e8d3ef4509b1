#pragma once
// Keeps the stand-in relay, which forwards on a thread of its own, in step with machines
// that a test steps on a virtual clock. Every datagram the machines send to the relay goes
// through a link made by count(); settle() then waits until the relay has dealt with each
// of them (loopback delivers within the send call, so whatever it forwarded is waiting at
// the receiver). How far the relay has got thus never depends on how busy the machine is.
// Machines that make their relay links themselves (a LobbyFlow does) cannot be counted:
// RelayEcho paces them by a frame of its own that the relay sends back to it.
// Header only: the programs that use it link the stand-in (zephon_standin).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "net/transport.h"
#include "net/udp_transport.h"
#include "tools/standin/relay_service.h"

namespace zephon::net::testing {

// Polls `done` closely, the relay being quick; false when it has not held after a minute,
// the guard against a hang (a relay that lost a datagram).
template <typename Done>
bool relay_caught_up(Done done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return true;
}

class RelayPacer {
public:
    explicit RelayPacer(const standin::RelayService* service) : service_(service) {}

    // A link that sends through `relayed` and counts each datagram. `relayed` must send
    // every datagram it is given to the relay (a resolved RelayedTransport does).
    Transport* count(Transport* relayed) {
        links_.push_back(std::make_unique<Counted>(relayed, &sent_));
        return links_.back().get();
    }

    // Waits until the relay has handled every datagram counted so far (false: see
    // relay_caught_up).
    bool settle() const {
        return relay_caught_up([&] { return service_->datagrams_handled() >= sent_.load(); });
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

// An allocation of its own whose two seats are both its socket: a frame it sends through
// the relay comes back to it. The relay deals with its datagrams one at a time in the
// order they arrive, so once the frame is back, everything that reached the relay before
// it has been dealt with (and whatever was forwarded is waiting at its receiver).
class RelayEcho {
public:
    explicit RelayEcho(standin::RelayService& service)
        : token_(service.allocate(0, 1).token), relay_port_(service.port()) {
        udp_.open(0);
        // Makes the socket seat 0's address; the relay drops it, seat 1 being unknown.
        send_to_seat(1);
    }

    // Waits for a frame sent now to come back (false: see relay_caught_up).
    bool settle() {
        send_to_seat(0);
        std::vector<std::uint8_t> echo;
        return relay_caught_up([&] { return udp_.receive_from(echo, nullptr, nullptr); });
    }

private:
    // A frame to `seat`: the sender counts as the other seat, so the frames to seat 0 make
    // this socket seat 1's address too, and go back to it.
    void send_to_seat(std::uint8_t seat) {
        std::vector<std::uint8_t> frame(token_.begin(), token_.end());
        frame.push_back(seat);
        frame.push_back(0xEC);
        udp_.send_to("127.0.0.1", relay_port_, frame.data(), frame.size());
    }

    standin::RelayToken token_;
    std::uint16_t relay_port_;
    UdpTransport udp_;
};

}  // namespace zephon::net::testing
