#pragma once
// The stand-in relay on UDP: hands out allocations for two seats and passes frames between
// them by the rules of RelayTable. It runs on a Boost.Asio io_context: the stand-in
// program drives its own, and the tests run one in-process on a thread (InProcessRelay).
// Allocations may be asked for from any thread.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/steady_timer.hpp>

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
    RelayService(boost::asio::io_context& io, RelayLog log = nullptr);
    ~RelayService();

    // Binds host:port (port 0: the system chooses); false when it cannot.
    bool open(const std::string& host = "127.0.0.1", std::uint16_t port = 0);
    void close();
    std::uint16_t port() const { return port_.load(); }

    // A new allocation for the two seats, at once, whatever the switches say.
    RelayAllocation allocate(int seat_a, int seat_b);
    // As the matchmaker answers: nothing when refusing, else an allocation after the delay.
    std::future<std::optional<RelayAllocation>> request_allocation(int seat_a, int seat_b);
    void set_refuse(bool refuse) { refuse_.store(refuse); }
    void set_delay_ms(std::int64_t delay_ms) { delay_ms_.store(delay_ms); }

    std::optional<RelayCounters> counters(const std::string& alloc_id) const;
    std::size_t allocation_count() const;

private:
    void receive_next();
    void schedule_expiry();
    std::int64_t now_ms() const;
    void log(const std::string& line) const;

    boost::asio::io_context& io_;
    boost::asio::ip::udp::socket socket_;
    boost::asio::steady_timer expiry_timer_;
    RelayLog log_;
    std::atomic<std::uint16_t> port_{0};
    std::atomic<bool> refuse_{false};
    std::atomic<std::int64_t> delay_ms_{0};
    std::chrono::steady_clock::time_point epoch_;
    mutable std::mutex mutex_;  // the table and the random source
    RelayTable table_;
    std::unique_ptr<std::random_device> random_;
    std::array<std::uint8_t, 4096> receive_buffer_{};
    boost::asio::ip::udp::endpoint sender_;
    std::shared_ptr<bool> alive_;
};

// A relay service with its own io_context on its own thread, for tests.
class InProcessRelay {
public:
    InProcessRelay();
    ~InProcessRelay();
    RelayService& service() { return *service_; }

private:
    boost::asio::io_context io_;
    std::unique_ptr<RelayService> service_;
    std::thread thread_;
};

}  // namespace zephon::standin
