#pragma once
// The stand-in relay on UDP: hands out allocations for two seats and passes frames between
// them by the rules of RelayTable. It runs on an EventLoop: the stand-in program drives its
// own, and the tests run one in-process on a thread (InProcessRelay). Allocations may be
// asked for from any thread.

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "tools/standin/event_loop.h"
#include "tools/standin/relay_table.h"

namespace zephon::standin {

// What the matchmaker tells both players of an allocation.
struct RelayAllocation {
    std::string relay_addr;  // "host:port"
    std::string alloc_id;    // 32 hexadecimal digits
    RelayToken token{};
};

using RelayLog = std::function<void(const std::string&)>;

class RelayService {
public:
    // Log lines show at most the first four digits of a token. A null log is quiet.
    RelayService(EventLoop& loop, RelayLog log = nullptr);
    ~RelayService();

    // Binds host:port (port 0: the system chooses); false when it cannot.
    bool open(const std::string& host = "127.0.0.1", std::uint16_t port = 0);
    void close();
    std::uint16_t port() const;

    // A new allocation for the two seats, at once, whatever the switches say.
    RelayAllocation allocate(int seat_a, int seat_b);
    // As the matchmaker answers: nothing when refusing, else an allocation after the delay.
    std::future<std::optional<RelayAllocation>> request_allocation(int seat_a, int seat_b);
    void set_refuse(bool refuse);
    void set_delay_ms(std::int64_t delay_ms);

    std::optional<RelayCounters> counters(const std::string& alloc_id) const;
    std::size_t allocation_count() const;
    // Datagrams taken off the socket so far, from any thread. Each is counted once it has
    // been dealt with (forwarded or dropped), so a test stepping its machines on a virtual
    // clock can wait until the relay has caught up with what they sent.
    std::uint64_t datagrams_handled() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

// A relay service with its own loop on its own thread, for tests.
class InProcessRelay {
public:
    InProcessRelay();
    ~InProcessRelay();
    RelayService& service() { return *service_; }

private:
    EventLoop loop_;
    std::unique_ptr<RelayService> service_;
    std::thread thread_;
};

}  // namespace zephon::standin
