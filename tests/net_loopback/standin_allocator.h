#pragma once
// A relay source over the stand-in relay service, as the lobby flow would be: both
// machines of a match share one broker, so one allocation serves both; each builds its
// relayed link from the "relay_addr" and "alloc_id" texts, counted by the test's pacer.

#include <future>
#include <memory>
#include <optional>

#include "net/host_port.h"
#include "net/relay_allocator.h"
#include "net/relayed_transport.h"
#include "tests/net_support/relay_pacer.h"
#include "tools/standin/relay_service.h"

namespace zephon::net::testing {

struct RelayBroker {
    void ask() {
        // Only the first ask reaches the service. Later asks, from either machine, reuse the same
        // shared future, while requests still counts each ask.
        if (!answer.valid()) answer = service->request_allocation(0, 1).share();
        ++requests;
    }
    standin::RelayService* service = nullptr;
    std::shared_future<std::optional<standin::RelayAllocation>> answer;
    int requests = 0;
};

class StandinAllocator final : public RelayAllocator {
public:
    StandinAllocator(RelayBroker* broker, RelayPacer* pacer, UdpTransport* udp, int peer_seat)
        : broker_(broker), pacer_(pacer), udp_(udp), peer_seat_(peer_seat) {}

    void tick(std::int64_t) override {}
    void request() override {
        broker_->ask();
        requested_ = true;
    }
    std::uint8_t status() override {
        // A zero-second wait_for only polls the future, so status() never blocks the pump. The
        // status reads Pending until request() has run and the answer has arrived.
        if (!requested_ || !broker_->answer.valid() ||
            broker_->answer.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            return static_cast<std::uint8_t>(RelayStatus::Pending);
        }
        const auto& answer = broker_->answer.get();
        // An empty optional from the service means no allocation, so this returns Refused on this
        // call and on every later one.
        if (!answer) return static_cast<std::uint8_t>(RelayStatus::Refused);
        // The link is built once; later calls only read resolved() again.
        if (!relay_) {
            std::string host;
            std::uint16_t port = 0;
            std::uint8_t token[kRelayTokenBytes];
            // A malformed address or id refuses without building a link, so the next call parses
            // the same answer again and refuses again.
            if (!split_host_port(answer->relay_addr, &host, &port) ||
                !decode_relay_token(answer->alloc_id, token)) {
                return static_cast<std::uint8_t>(RelayStatus::Refused);
            }
            relay_ = std::make_unique<RelayedTransport>(udp_, host, port, token, peer_seat_);
            counted_ = pacer_->count(relay_.get());
        }
        // Ready needs the relayed transport to have resolved its host; until then, this reports
        // Refused.
        return static_cast<std::uint8_t>(relay_->resolved() ? RelayStatus::Ready
                                                            : RelayStatus::Refused);
    }
    Transport* transport() override { return counted_; }
    bool peer_present() override { return true; }

private:
    RelayBroker* broker_;
    RelayPacer* pacer_;
    UdpTransport* udp_;
    int peer_seat_;
    bool requested_ = false;
    std::unique_ptr<RelayedTransport> relay_;
    Transport* counted_ = nullptr;
};

}  // namespace zephon::net::testing
