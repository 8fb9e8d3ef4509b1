/*
 * Runs a UDP relay on an EventLoop's io_context. open binds a socket, starts a receive loop that
 * forwards each datagram to the endpoint RelayTable::route returns, and starts a one-second timer
 * that expires entries. Each allocation pairs two seats under a random token added to the table.
 * request_allocation can be switched to refuse, or to answer after a delay, and it always delivers
 * through a future. The table and random source are locked by a mutex, and the switches and
 * counters are atomics. A shared alive flag, cleared by State's destructor, makes handlers that
 * run later return at once.
 */
#include "tools/standin/relay_service.h"

#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <random>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/steady_timer.hpp>

namespace zephon::standin {

namespace asio = boost::asio;
using asio::ip::udp;

struct RelayService::State {
    State(asio::io_context& io, RelayLog log)
        : io_(io),
          socket_(io),
          expiry_timer_(io),
          log_(std::move(log)),
          epoch_(std::chrono::steady_clock::now()),
          random_(std::make_unique<std::random_device>()),
          alive_(std::make_shared<bool>(true)) {}
    // Handlers hold their own copy of alive_, so they can still read the flag after State is gone.
    ~State() { *alive_ = false; }

    bool open(const std::string& host, std::uint16_t port);
    void close();
    RelayAllocation allocate(int seat_a, int seat_b);
    std::future<std::optional<RelayAllocation>> request_allocation(int seat_a, int seat_b);
    std::optional<RelayCounters> counters(const std::string& alloc_id) const;
    std::size_t allocation_count() const;
    void receive_next();
    void schedule_expiry();
    std::int64_t now_ms() const;
    void log(const std::string& line) const;

    asio::io_context& io_;
    udp::socket socket_;
    asio::steady_timer expiry_timer_;
    RelayLog log_;
    std::atomic<std::uint16_t> port_{0};
    std::atomic<bool> refuse_{false};
    std::atomic<std::int64_t> delay_ms_{0};
    std::atomic<std::uint64_t> handled_{0};
    // now_ms counts from this point; it is the time base passed to the table's add, route and
    // expire.
    std::chrono::steady_clock::time_point epoch_;
    mutable std::mutex mutex_;  // the table and the random source
    RelayTable table_;
    std::unique_ptr<std::random_device> random_;
    std::array<std::uint8_t, 4096> receive_buffer_{};
    udp::endpoint sender_;
    std::shared_ptr<bool> alive_;
};

RelayService::RelayService(EventLoop& loop, RelayLog log)
    : state_(std::make_unique<State>(loop.io(), std::move(log))) {}

RelayService::~RelayService() = default;

bool RelayService::open(const std::string& host, std::uint16_t port) {
    return state_->open(host, port);
}
void RelayService::close() { state_->close(); }
std::uint16_t RelayService::port() const { return state_->port_.load(); }
RelayAllocation RelayService::allocate(int seat_a, int seat_b) {
    return state_->allocate(seat_a, seat_b);
}
std::future<std::optional<RelayAllocation>> RelayService::request_allocation(int seat_a,
                                                                             int seat_b) {
    return state_->request_allocation(seat_a, seat_b);
}
void RelayService::set_refuse(bool refuse) { state_->refuse_.store(refuse); }
void RelayService::set_delay_ms(std::int64_t delay_ms) { state_->delay_ms_.store(delay_ms); }
std::optional<RelayCounters> RelayService::counters(const std::string& alloc_id) const {
    return state_->counters(alloc_id);
}
std::size_t RelayService::allocation_count() const { return state_->allocation_count(); }
std::uint64_t RelayService::datagrams_handled() const { return state_->handled_.load(); }

// Host text that is not an IPv4 address fails before any socket is opened. A bind failure closes
// the socket again, so a later open starts from a closed socket.
bool RelayService::State::open(const std::string& host, std::uint16_t port) {
    boost::system::error_code error;
    const auto address = asio::ip::make_address_v4(host, error);
    if (error) return false;
    socket_.open(udp::v4(), error);
    if (!error) socket_.bind(udp::endpoint(address, port), error);
    if (error) {
        socket_.close(error);
        return false;
    }
    // Reading the bound endpoint turns a requested port 0 into the port actually chosen.
    port_ = socket_.local_endpoint(error).port();
    log("relay: listening on " + host + ":" + std::to_string(port_.load()));
    receive_next();
    schedule_expiry();
    return true;
}

// Cancelling makes pending handlers complete with an error. The expiry handler stops on any error,
// and the receive handler stops on operation_aborted or a closed socket, so neither loop rearms.
void RelayService::State::close() {
    boost::system::error_code ignored;
    expiry_timer_.cancel();
    socket_.close(ignored);
}

std::int64_t RelayService::State::now_ms() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 epoch_)
        .count();
}

void RelayService::State::log(const std::string& line) const {
    if (log_) log_(line);
}

// Each random 32-bit word fills four token bytes, low byte first; for example 0x0A0B0C0D gives 0D
// 0C 0B 0A. Drawing repeats until table_.add accepts the token. The text forms are built after the
// lock is released.
RelayAllocation RelayService::State::allocate(int seat_a, int seat_b) {
    RelayAllocation allocation;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        do {
            for (std::size_t i = 0; i < allocation.token.size(); i += 4) {
                const std::uint32_t word = (*random_)();
                for (std::size_t k = 0; k < 4; ++k) {
                    allocation.token[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
                }
            }
        } while (!table_.add(allocation.token, seat_a, seat_b, now_ms()));
    }
    allocation.alloc_id = token_text(allocation.token);
    allocation.relay_addr = "127.0.0.1:" + std::to_string(port_.load());
    log("relay: allocation " + token_prefix(allocation.token) + " for seats " +
        std::to_string(seat_a) + " and " + std::to_string(seat_b));
    return allocation;
}

std::future<std::optional<RelayAllocation>> RelayService::State::request_allocation(int seat_a,
                                                                                    int seat_b) {
    auto promise = std::make_shared<std::promise<std::optional<RelayAllocation>>>();
    auto future = promise->get_future();
    // Refusal is checked first, so a refused request answers at once whatever the delay is set to.
    if (refuse_.load()) {
        log("relay: allocation refused");
        promise->set_value(std::nullopt);
        return future;
    }
    const std::int64_t delay = delay_ms_.load();
    if (delay <= 0) {
        promise->set_value(allocate(seat_a, seat_b));
        return future;
    }
    // The handler captures the timer's shared_ptr, which keeps the timer alive until it fires.
    auto timer = std::make_shared<asio::steady_timer>(io_, std::chrono::milliseconds(delay));
    timer->async_wait([this, timer, promise, seat_a, seat_b,
                       alive = alive_](const boost::system::error_code& error) {
        // A cancelled wait or a destroyed State yields nullopt, so the promise gets exactly one
        // value whichever way the handler runs.
        if (error || !*alive) {
            promise->set_value(std::nullopt);
            return;
        }
        promise->set_value(allocate(seat_a, seat_b));
    });
    return future;
}

std::optional<RelayCounters> RelayService::State::counters(const std::string& alloc_id) const {
    RelayToken token{};
    // A malformed id returns nullopt without taking the lock.
    if (!parse_token_text(alloc_id, token)) return std::nullopt;
    std::lock_guard<std::mutex> lock(mutex_);
    return table_.counters(token);
}

std::size_t RelayService::State::allocation_count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return table_.size();
}

void RelayService::State::receive_next() {
    socket_.async_receive_from(
        asio::buffer(receive_buffer_), sender_,
        [this, alive = alive_](const boost::system::error_code& error, std::size_t len) {
            // alive is checked first, before any member is touched.
            if (!*alive || error == asio::error::operation_aborted || !socket_.is_open()) return;
            // Only IPv4 senders are routed; datagrams from other senders are counted but not
            // forwarded.
            if (!error && sender_.address().is_v4()) {
                const RelayEndpoint from{sender_.address().to_v4().to_string(), sender_.port()};
                std::optional<RelayEndpoint> to;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    to = table_.route(receive_buffer_.data(), len, from, now_ms());
                }
                if (to) {
                    boost::system::error_code ignored;
                    const udp::endpoint target(asio::ip::make_address_v4(to->host, ignored),
                                               to->port);
                    // The forward is synchronous and comes before receive_next, so the next
                    // receive cannot overwrite the buffer while it is still being sent.
                    socket_.send_to(asio::buffer(receive_buffer_.data(), len), target, 0, ignored);
                }
            }
            // A datagram too long for the buffer is taken off the socket too (Windows
            // reports it as an error).
            if (!error || error == asio::error::message_size) handled_.fetch_add(1);
            receive_next();
        });
}

// Rearms every second until cancelled or State is gone. Expired entries are collected under the
// lock and logged after it is released.
void RelayService::State::schedule_expiry() {
    expiry_timer_.expires_after(std::chrono::seconds(1));
    expiry_timer_.async_wait([this, alive = alive_](const boost::system::error_code& error) {
        if (error || !*alive) return;
        std::string ended;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            table_.expire(now_ms(), &ended);
        }
        if (!ended.empty()) log("relay: expired " + ended);
        schedule_expiry();
    });
}

InProcessRelay::InProcessRelay() : service_(std::make_unique<RelayService>(loop_)) {
    service_->open();
    // The service is opened before the thread starts, so its first handlers are queued before the
    // loop runs.
    thread_ = std::thread([this] { loop_.run(); });
}

// close is handed to the loop thread rather than called here. The service is destroyed only after
// the thread has joined, so no handler runs while it is being destroyed.
InProcessRelay::~InProcessRelay() {
    loop_.post([this] { service_->close(); });
    loop_.stop();
    thread_.join();
    service_.reset();
}

}  // namespace zephon::standin
