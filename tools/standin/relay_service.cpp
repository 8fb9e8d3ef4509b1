#include "tools/standin/relay_service.h"

#include <random>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>

namespace zephon::standin {

namespace asio = boost::asio;
using asio::ip::udp;

RelayService::RelayService(asio::io_context& io, RelayLog log)
    : io_(io),
      socket_(io),
      expiry_timer_(io),
      log_(std::move(log)),
      epoch_(std::chrono::steady_clock::now()),
      random_(std::make_unique<std::random_device>()),
      alive_(std::make_shared<bool>(true)) {}

RelayService::~RelayService() { *alive_ = false; }

bool RelayService::open(const std::string& host, std::uint16_t port) {
    boost::system::error_code error;
    const auto address = asio::ip::make_address_v4(host, error);
    if (error) return false;
    socket_.open(udp::v4(), error);
    if (!error) socket_.bind(udp::endpoint(address, port), error);
    if (error) {
        socket_.close(error);
        return false;
    }
    port_ = socket_.local_endpoint(error).port();
    log("relay: listening on " + host + ":" + std::to_string(port_.load()));
    receive_next();
    schedule_expiry();
    return true;
}

void RelayService::close() {
    boost::system::error_code ignored;
    expiry_timer_.cancel();
    socket_.close(ignored);
}

std::int64_t RelayService::now_ms() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 epoch_)
        .count();
}

void RelayService::log(const std::string& line) const {
    if (log_) log_(line);
}

RelayAllocation RelayService::allocate(int seat_a, int seat_b) {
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

std::future<std::optional<RelayAllocation>> RelayService::request_allocation(int seat_a,
                                                                             int seat_b) {
    auto promise = std::make_shared<std::promise<std::optional<RelayAllocation>>>();
    auto future = promise->get_future();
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
    auto timer = std::make_shared<asio::steady_timer>(io_, std::chrono::milliseconds(delay));
    timer->async_wait([this, timer, promise, seat_a, seat_b,
                       alive = alive_](const boost::system::error_code& error) {
        if (error || !*alive) {
            promise->set_value(std::nullopt);
            return;
        }
        promise->set_value(allocate(seat_a, seat_b));
    });
    return future;
}

std::optional<RelayCounters> RelayService::counters(const std::string& alloc_id) const {
    RelayToken token{};
    if (!parse_token_text(alloc_id, token)) return std::nullopt;
    std::lock_guard<std::mutex> lock(mutex_);
    return table_.counters(token);
}

std::size_t RelayService::allocation_count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return table_.size();
}

void RelayService::receive_next() {
    socket_.async_receive_from(
        asio::buffer(receive_buffer_), sender_,
        [this, alive = alive_](const boost::system::error_code& error, std::size_t len) {
            if (!*alive || error == asio::error::operation_aborted || !socket_.is_open()) return;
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
                    socket_.send_to(asio::buffer(receive_buffer_.data(), len), target, 0, ignored);
                }
            }
            receive_next();
        });
}

void RelayService::schedule_expiry() {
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

InProcessRelay::InProcessRelay() : service_(std::make_unique<RelayService>(io_)) {
    service_->open();
    thread_ = std::thread([this] {
        auto work = asio::make_work_guard(io_);
        io_.run();
    });
}

InProcessRelay::~InProcessRelay() {
    asio::post(io_, [this] { service_->close(); });
    io_.stop();
    thread_.join();
    service_.reset();
}

}  // namespace zephon::standin
