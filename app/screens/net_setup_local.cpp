// Local play's link: no exchange, so every operation is a no-op and every query false.
// Weak, so that the netplay front end's definitions win wherever they are linked.
#include "app/screens/net_setup_link.h"

namespace zephon::game {

__attribute__((weak)) void NetSetupLink::pump() {}
__attribute__((weak)) bool NetSetupLink::lost() const { return false; }
__attribute__((weak)) bool NetSetupLink::settled() const { return false; }
__attribute__((weak)) bool NetSetupLink::has_setup() const { return false; }
__attribute__((weak)) bool NetSetupLink::in_map_select() const { return false; }
__attribute__((weak)) void NetSetupLink::send_seats(const SeatTableView&, const MapChoice&) {}
__attribute__((weak)) void NetSetupLink::send_map_choice(const MapChoice&) {}
__attribute__((weak)) void NetSetupLink::read_seats(const SeatTableView&) const {}
__attribute__((weak)) void NetSetupLink::read_map_choice(int, const MapChoiceTargets&) const {}
__attribute__((weak)) void draw_waiting_spinner(const ScreenContext&, std::uint32_t*) {}

}  // namespace zephon::game
