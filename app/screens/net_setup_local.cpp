// Local play's link: no exchange, so every operation is a no-op and every query false. The
// netplay front end brings the real definitions in place of this file.
#include "app/screens/net_setup_link.h"

namespace zephon::game {

void NetSetupLink::pump() {}
bool NetSetupLink::lost() const { return false; }
bool NetSetupLink::settled() const { return false; }
bool NetSetupLink::has_setup() const { return false; }
bool NetSetupLink::in_map_select() const { return false; }
void NetSetupLink::send_seats(const SeatTableView&, const MapChoice&) {}
void NetSetupLink::read_seats(const SeatTableView&) {}
void draw_waiting_spinner(const ScreenContext&, std::uint32_t*) {}

}  // namespace zephon::game
