/*
 * Keeps counted connections in two maps held in step. last_heard_ gives each one's tick, and
 * by_silence_ orders them by it, so its first entry is the one silent longest. clock_ only
 * increases, so ticks never collide.
 */
#include "tools/standin/connection_limit.h"

namespace zephon::standin {

ConnectionLimit::ConnectionLimit(std::size_t max_open) : max_open_(max_open) {}

std::optional<ConnectionId> ConnectionLimit::admit(ConnectionId connection) {
    std::optional<ConnectionId> silent_longest;
    // Eviction happens before the newcomer counts. With a limit of 2 holding ticks 1 and 2,
    // admitting a third removes tick 1 and gives the newcomer tick 3.
    if (last_heard_.size() >= max_open_ && !by_silence_.empty()) {
        silent_longest = by_silence_.begin()->second;
        leave(*silent_longest);
    }
    last_heard_[connection] = ++clock_;
    by_silence_[clock_] = connection;
    return silent_longest;
}

// Unknown connections, such as one already evicted, are ignored.
void ConnectionLimit::heard(ConnectionId connection) {
    const auto found = last_heard_.find(connection);
    if (found == last_heard_.end()) return;
    by_silence_.erase(found->second);
    found->second = ++clock_;
    by_silence_[clock_] = connection;
}

void ConnectionLimit::leave(ConnectionId connection) {
    const auto found = last_heard_.find(connection);
    if (found == last_heard_.end()) return;
    by_silence_.erase(found->second);
    last_heard_.erase(found);
}

}  // namespace zephon::standin
