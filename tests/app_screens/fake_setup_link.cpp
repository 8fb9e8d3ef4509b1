/*
 * A scripted setup exchange for tests. pump counts calls and raises the map-select and lost flags
 * when the count equals their thresholds, so the default of -1 never fires. send_seats records the
 * table, unless the map choice has wins, and sets the header flag that read_seats needs before it
 * copies the host's arrays.
 */
#include "tests/app_screens/fake_setup_link.h"

namespace zephon::game::testing {

void FakeExchange::pump() {
    ++pumps;
    if (pumps == map_select_after_pumps) is_in_map_select = true;
    if (pumps == lost_after_pumps) is_lost = true;
}

void FakeExchange::send_seats(const SeatTableView& seats, const MapChoice& choice) {
    if (choice.wins != 0) return;
    ++sends;
    header = true;
    for (std::size_t i = 0; i < 10; ++i) {
        sent_kinds[i] = seats.kinds[i];
        sent_teams[i] = seats.teams[i];
    }
}

// Only a guest's screen reads the host's table.
void FakeExchange::read_seats(const SeatTableView& seats) const {
    if (!header) return;
    for (std::size_t i = 0; i < 10; ++i) {
        seats.kinds[i] = host_kinds[i];
        seats.devices[i] = host_devices[i];
        seats.teams[i] = host_teams[i];
    }
    *seats.team_play = host_team_play;
}

}  // namespace zephon::game::testing
