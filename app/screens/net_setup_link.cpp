/*
 * Forwards each setup call to the exchange when one is set; with none, actions do nothing and
 * every query answers false. Publishing is further limited to the host, while reads are forwarded
 * whatever is_host says.
 */
#include "app/screens/net_setup_link.h"

namespace zephon::game {

void NetSetupLink::pump() {
    if (exchange != nullptr) exchange->pump();
}

bool NetSetupLink::lost() const { return exchange != nullptr && exchange->lost(); }

bool NetSetupLink::settled() const { return exchange != nullptr && exchange->settled(); }

bool NetSetupLink::has_setup() const { return exchange != nullptr && exchange->has_setup(); }

bool NetSetupLink::in_map_select() const {
    return exchange != nullptr && exchange->in_map_select();
}

void NetSetupLink::seed_seats(std::int32_t* kinds, std::int32_t* devices) const {
    if (exchange != nullptr) exchange->seed_seats(kinds, devices);
}

void NetSetupLink::send_seats(const SeatTableView& seats, const MapChoice& choice) {
    // A guest link drops the send here, so the exchange only receives sends through a host link.
    if (exchange != nullptr && is_host) exchange->send_seats(seats, choice);
}

void NetSetupLink::send_map_choice(const MapChoice& choice) {
    if (exchange != nullptr && is_host) exchange->send_map_choice(choice);
}

void NetSetupLink::read_seats(const SeatTableView& seats) const {
    if (exchange != nullptr) exchange->read_seats(seats);
}

void NetSetupLink::read_map_choice(int level_count, const MapChoiceTargets& targets) const {
    if (exchange != nullptr) exchange->read_map_choice(level_count, targets);
}

}  // namespace zephon::game
