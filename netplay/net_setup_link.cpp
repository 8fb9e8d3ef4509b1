/*
 * Translates between this machine's seat tables and the round header carried by the match
 * configuration sync. The host packs its seat kinds, teams and level choice into a header with
 * send_seats or send_map_choice; guests unpack the latest header with read_seats and
 * read_map_choice. pump advances the sync on the application clock, and lost, settled, has_setup
 * and in_map_select only read the sync's state and header. Both directions number this machine's
 * human seats as keyboard layouts in seat order.
 */
#include "netplay/net_setup_link.h"

#include "app/app_clock.h"
#include "net/match_config_sync.h"
#include "netplay/text_clean.h"

namespace zephon::game {

namespace {

// Seats are bits 0 to 9 of the seat masks and indices 0 to 9 of the header's seat arrays.
constexpr int kSeats = 10;
constexpr std::uint8_t kNoLevel = 255;
constexpr std::uint8_t kHeaderOff = 0;
constexpr std::uint8_t kHeaderHostHuman = 1;
constexpr std::uint8_t kHeaderComputer = 2;
constexpr std::uint8_t kHeaderRemoteHuman = 3;

// Plain truncation: 300 gives 44, and -1 gives 255.
std::uint8_t low_byte(std::int32_t value) { return static_cast<std::uint8_t>(value & 0xFF); }

// Level, name and wins of a header from a choice: -1 travels as "no level", a negative
// wins count as 0, the name as at most 32 printable characters.
void put_choice(net::RoundHeader& header, const MapChoice& choice) {
    // Negatives are checked before truncating, since -1 would otherwise give 255 only by accident.
    header.level = choice.level < 0 ? kNoLevel : low_byte(choice.level);
    header.name = choice.name ? sanitize_ascii(*choice.name, net::kMaxHeaderName) : "";
    header.wins = choice.wins < 0 ? 0 : low_byte(choice.wins);
}

}  // namespace

std::uint8_t header_seat_kind(std::int32_t local_kind) {
    // Only the low byte is compared, so 0x102 counts as a keyboard seat and maps to a host human.
    switch (low_byte(local_kind)) {
    case kSeatComputer: return kHeaderComputer;
    case kSeatKeyboard:
    case kSeatGamepad: return kHeaderHostHuman;
    case kSeatRemote: return kHeaderRemoteHuman;
    default: return kHeaderOff;
    }
}

void seat_kinds_from_masks(std::uint16_t local_seats, std::uint16_t other_seats,
                           std::int32_t kinds[10], std::int32_t devices[10]) {
    // Counts this machine's seats so the layouts follow seat order: a local mask of 0x005 gives
    // seat 0 device 0 and seat 2 device 1.
    std::int32_t keyboards = 0;
    for (int i = 0; i < kSeats; ++i) {
        const unsigned bit = 1u << i;
        if ((local_seats & bit) != 0) {
            kinds[i] = kSeatKeyboard;
            devices[i] = keyboards++;
        } else if ((other_seats & bit) != 0) {
            kinds[i] = kSeatRemote;
            devices[i] = 0;
        } else if (kinds[i] != kSeatComputer) {
            kinds[i] = kSeatOff;
            devices[i] = 0;
        }
    }
}

// The sync only moves on, and only notices a timeout, when it is stepped with the current time in
// milliseconds.
void SyncSetupExchange::pump() { sync_.step(static_cast<std::int64_t>(app_ticks_ms())); }

bool SyncSetupExchange::lost() const { return sync_.state == net::SyncState::TimedOut; }

bool SyncSetupExchange::settled() const { return sync_.state == net::SyncState::Complete; }

bool SyncSetupExchange::has_setup() const { return sync_.header_valid; }

// A nonzero wins count in the header marks the level-select phase.
bool SyncSetupExchange::in_map_select() const { return has_setup() && sync_.header.wins != 0; }

void SyncSetupExchange::seed_seats(std::int32_t* kinds, std::int32_t* devices) const {
    seat_kinds_from_masks(local_seats_, other_seats_, kinds, devices);
}

void SyncSetupExchange::send_seats(const SeatTableView& seats, const MapChoice& choice) {
    net::RoundHeader header;
    for (int i = 0; i < kSeats; ++i) {
        header.seat_kind[i] = header_seat_kind(seats.kinds[i]);
        // A seat's team is sent only while team play is on, so read_seats rebuilds the team-play
        // flag from whether any seat carries a team.
        header.seat_team[i] = *seats.team_play && seats.teams[i] != 0 ? 1 : 0;
    }
    put_choice(header, choice);
    sync_.set_header(header);
}

void SyncSetupExchange::send_map_choice(const MapChoice& choice) {
    // The last seat table travels on with the level choice.
    net::RoundHeader header = sync_.header_valid ? sync_.header : net::RoundHeader{};
    put_choice(header, choice);
    sync_.set_header(header);
}

void SyncSetupExchange::read_seats(const SeatTableView& seats) const {
    if (!sync_.header_valid) return;
    const net::RoundHeader& header = sync_.header;
    std::int32_t keyboards = 0;
    bool any_team = false;
    for (int i = 0; i < kSeats; ++i) {
        const std::uint8_t kind = header.seat_kind[i];
        if (kind == kHeaderOff) {
            seats.kinds[i] = kSeatOff;
            seats.devices[i] = 0;
        } else if (kind == kHeaderComputer) {
            seats.kinds[i] = kSeatComputer;
            seats.devices[i] = 0;
        } else if (kind == kHeaderHostHuman || kind == kHeaderRemoteHuman) {
            // Host humans and remote humans both resolve by this machine's own mask, so a seat is
            // a keyboard here only if it is local, and remote otherwise.
            if ((local_seats_ & (1u << i)) != 0) {
                seats.kinds[i] = kSeatKeyboard;
                seats.devices[i] = keyboards++;
            } else {
                seats.kinds[i] = kSeatRemote;
                seats.devices[i] = 0;
            }
        }
        // Kinds above 3 leave the seat as it is.
        seats.teams[i] = header.seat_team[i] != 0 ? 1 : 0;
        any_team = any_team || header.seat_team[i] != 0;
    }
    *seats.team_play = any_team;
}

void SyncSetupExchange::read_map_choice(int level_count, const MapChoiceTargets& targets) const {
    if (!sync_.header_valid) return;
    const net::RoundHeader& header = sync_.header;
    *targets.level = header.level == kNoLevel || header.level >= level_count ? -1 : header.level;
    // A zero wins count or an empty name leaves the target's current value.
    if (header.wins != 0) *targets.wins = header.wins;
    if (!header.name.empty()) *targets.name = header.name;
}

}  // namespace zephon::game
