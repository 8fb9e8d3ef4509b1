#include "netplay/round_session.h"

#include "app/event_script.h"
#include "data/platform/log.h"

namespace zephon::game {

RoundSession::RoundSession(net::RollbackSession& session, sim::World& world, net::Tick first_tick,
                           std::int32_t round, std::uint16_t local_seats)
    : session_(session),
      world_(world),
      first_tick_(first_tick),
      round_(round),
      local_seats_(local_seats),
      seat_script_(SeatScript::from_env()),
      desync_(ForcedDesync::from_env()) {}

void RoundSession::pump(const sim::InputFrame& local, std::int64_t now_ms) {
    sim::InputFrame frame = local;
    if (seat_script_) {
        const sim::SeatInput scripted = seat_script_->at(session_.current_tick - first_tick_);
        for (std::size_t seat = 0; seat < frame.size(); ++seat)
            if ((local_seats_ >> seat) & 1) frame[seat] = scripted;
    }
    if (desync_) desync_->before_pump(session_);
    session_.pump(frame, now_ms);
    if (desync_) desync_->after_pump(session_, world_, first_tick_);
    // A round that waits on silent seats shows no other sign of it: the log says so once.
    if (const std::uint16_t silent = session_.silent_seats(); silent != silent_logged_) {
        if (silent != 0) {
            log_info("netplay: seats 0x%03X silent past the time-out; waiting for the host's word",
                     static_cast<unsigned>(silent));
        }
        silent_logged_ = silent;
    }
    event_script_tick(round_, current_tick());
}

void RoundSession::take_confirmed_events(std::vector<sim::SimEvent>& out) {
    session_.take_confirmed_events(out);
}

void RoundSession::take_events(std::vector<sim::SimEvent>& out) { session_.take_events(out); }

std::uint32_t RoundSession::current_tick() const {
    return static_cast<std::uint32_t>(session_.current_tick - first_tick_);
}

std::int32_t RoundSession::end_tick() const {
    // A desync or a lost player ends the round at once: the match loop then decides what
    // the end means. (A session that ended simulates no further tick, so without this the
    // round would never end.)
    if (session_.desync || session_.ended) return static_cast<std::int32_t>(current_tick());
    if (!session_.end_tick) return -1;
    return static_cast<std::int32_t>(*session_.end_tick - first_tick_);
}

}  // namespace zephon::game
