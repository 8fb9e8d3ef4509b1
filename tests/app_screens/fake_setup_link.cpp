#include "tests/app_screens/fake_setup_link.h"

namespace zephon::game {
namespace {

testing::FakeExchange* exchange(const NetSetupLink& link) {
    return reinterpret_cast<testing::FakeExchange*>(link.sync);
}

}  // namespace

void NetSetupLink::pump() {
    auto* x = exchange(*this);
    if (x == nullptr) return;
    ++x->pumps;
    if (x->pumps == x->map_select_after_pumps) x->in_map_select = true;
    if (x->pumps == x->lost_after_pumps) x->lost = true;
}
bool NetSetupLink::lost() const { return exchange(*this) != nullptr && exchange(*this)->lost; }
bool NetSetupLink::settled() const {
    return exchange(*this) != nullptr && exchange(*this)->settled;
}
bool NetSetupLink::has_setup() const {
    return exchange(*this) != nullptr && exchange(*this)->header;
}
bool NetSetupLink::in_map_select() const {
    return exchange(*this) != nullptr && exchange(*this)->in_map_select;
}
void NetSetupLink::send_seats(const SeatTableView& seats, const MapChoice& choice) {
    auto* x = exchange(*this);
    if (x == nullptr || !is_host || choice.wins != 0) return;
    ++x->sends;
    x->header = true;
    for (std::size_t i = 0; i < 10; ++i) {
        x->sent_kinds[i] = seats.kinds[i];
        x->sent_teams[i] = seats.teams[i];
    }
}
void NetSetupLink::read_seats(const SeatTableView& seats) const {
    auto* x = exchange(*this);
    if (x == nullptr || is_host || !x->header) return;
    for (std::size_t i = 0; i < 10; ++i) {
        seats.kinds[i] = x->host_kinds[i];
        seats.devices[i] = x->host_devices[i];
        seats.teams[i] = x->host_teams[i];
    }
    *seats.team_play = x->host_team_play;
}
void draw_waiting_spinner(const ScreenContext&, std::uint32_t* counter) { ++*counter; }

}  // namespace zephon::game
