#pragma once
// What the lobby connection shares between LobbyClient (main thread) and its I/O thread,
// and the WebSocket session behind it. Private to the connection's own files.

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl/context.hpp>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "net/lobby_client.h"

namespace zephon::net {

namespace lobby_link {

// The part of the connection that lives on the I/O thread. Every operation below runs on
// that thread only: Beast streams are not safe to use from two threads.
class Session {
public:
    virtual ~Session() = default;
    virtual void start() = 0;
    virtual void send(std::string text) = 0;
    virtual void shutdown() = 0;
};

}  // namespace lobby_link

struct LobbyClient::State {
    std::mutex mutex;
    std::deque<std::string> inbox;  // guarded by mutex
    std::size_t inbox_bytes = 0;    // guarded by mutex
    std::atomic<bool> connected{false};
    std::atomic<LobbyLinkFailure> failure{LobbyLinkFailure::kNone};
    // Declared before the session and the TLS context so that it is freed after them.
    boost::asio::io_context io;
    std::unique_ptr<boost::asio::ssl::context> tls;
    std::unique_ptr<lobby_link::Session> session;
    std::thread thread;
    bool started = false;  // main thread only

    // I/O thread: false when the inbox is full and the connection must end.
    bool deliver(std::string&& text) {
        std::lock_guard<std::mutex> lock(mutex);
        if (inbox.size() >= kInboxLimit || inbox_bytes + text.size() > kInboxBytes) return false;
        inbox_bytes += text.size();
        inbox.push_back(std::move(text));
        return true;
    }

    // The first reason wins; later ones are consequences of it.
    void record(LobbyLinkFailure reason) {
        LobbyLinkFailure none = LobbyLinkFailure::kNone;
        failure.compare_exchange_strong(none, reason);
    }
};

namespace lobby_link {

// The session over a plain or a TLS stream (the TLS context must be set); each in a file of
// its own, the Beast code being most of the connection's compile time.
std::unique_ptr<Session> make_plain_session(LobbyClient::State& state, LobbyUrl url);
std::unique_ptr<Session> make_tls_session(LobbyClient::State& state, LobbyUrl url);

}  // namespace lobby_link

}  // namespace zephon::net
