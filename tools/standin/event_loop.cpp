/*
 * Owns the io_context behind a pointer so the header need not include Asio. post and after queue
 * work onto it, and SilentPort binds a UDP socket on it that nothing reads.
 */
#include "tools/standin/event_loop.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

namespace zephon::standin {

namespace asio = boost::asio;

EventLoop::EventLoop() : io_(std::make_unique<asio::io_context>()) {}

EventLoop::~EventLoop() = default;

void EventLoop::run() {
    // The work guard keeps run from returning when nothing is queued; only stop ends it.
    auto work = asio::make_work_guard(*io_);
    io_->run();
}

void EventLoop::stop() { io_->stop(); }

void EventLoop::post(std::function<void()> work) { asio::post(*io_, std::move(work)); }

void EventLoop::after(std::chrono::milliseconds delay, std::function<void()> work) {
    // The handler holds the shared_ptr, so the timer lives until it fires; an error such as
    // cancellation skips work.
    auto timer = std::make_shared<asio::steady_timer>(*io_, delay);
    timer->async_wait([timer, work = std::move(work)](const boost::system::error_code& ec) {
        if (!ec) work();
    });
}

asio::io_context& EventLoop::io() { return *io_; }

struct SilentPort::Socket {
    explicit Socket(asio::io_context& io)
        : socket(io, asio::ip::udp::endpoint(asio::ip::make_address_v4("127.0.0.1"), 0)) {}
    asio::ip::udp::socket socket;
};

SilentPort::SilentPort(EventLoop& loop)
    : socket_(std::make_unique<Socket>(loop.io())),
      port_(socket_->socket.local_endpoint().port()) {}

SilentPort::~SilentPort() = default;

}  // namespace zephon::standin
