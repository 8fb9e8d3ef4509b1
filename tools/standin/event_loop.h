#pragma once
// The one I/O loop the stand-in's services run on (a Boost.Asio io_context inside; only
// the services' own implementation files see it), and a bound UDP port on it that never
// answers. Handlers run on the thread that calls run.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace boost::asio {
class io_context;
}

namespace zephon::standin {

class EventLoop {
public:
    EventLoop();
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // Runs handlers until stop, even while nothing is pending.
    void run();
    // From any thread: run returns soon after, leaving what is still pending.
    void stop();
    // From any thread: `work` runs on the loop's thread.
    void post(std::function<void()> work);
    // `work` runs on the loop's thread once `delay` has passed.
    void after(std::chrono::milliseconds delay, std::function<void()> work);

    boost::asio::io_context& io();

private:
    std::unique_ptr<boost::asio::io_context> io_;
};

// A UDP port on 127.0.0.1 that stays bound, and silent, while the object lives.
class SilentPort {
public:
    explicit SilentPort(EventLoop& loop);
    ~SilentPort();
    std::uint16_t port() const { return port_; }

private:
    struct Socket;
    std::unique_ptr<Socket> socket_;
    std::uint16_t port_ = 0;
};

}  // namespace zephon::standin
