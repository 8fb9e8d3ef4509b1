/*
 * Each update first plays the delayed sounds whose tick has come, then walks the tick's events and
 * turns each into sink requests. Three pieces of state live across ticks: the delayed list, a
 * pick-up count per seat and the wall sound chosen for the round, all cleared by reset.
 */
#include "presentation/audio/sound_event_mapper.h"

#include "presentation/audio/sound_sink.h"

namespace zephon::game {
namespace {

using sim::SimEventKind;

// A pick-up plays the special sound at counts 7, 12, 17 and so on; past 50 the count drops back to
// 7, so the next special one comes at 12.
constexpr int kFirstSpecialPickup = 7;
constexpr int kSpecialPickupStep = 5;
constexpr int kPickupWrap = 50;
// Death voices are ids 341 to 364.
constexpr int kDeathVoiceFirst = 341;
constexpr int kDeathVoiceCount = 24;
constexpr std::uint64_t kLateVoiceDelay = 25;
constexpr int kJellyKind = 10;

// The sound group of the kinds that need no rule of their own; 0 for silent kinds.
int plain_group(SimEventKind kind) {
    switch (kind) {
    case SimEventKind::BombKicked: return 120;
    case SimEventKind::Explosion: return 200;
    case SimEventKind::Hurry: return 2700;
    case SimEventKind::BombBounced: return 160;
    case SimEventKind::BombGrabbed: return 170;
    case SimEventKind::BombStopped: return 130;
    case SimEventKind::TrampolineBounce: return 350;
    case SimEventKind::WarpUsed: return 1330;
    case SimEventKind::DropRefused: return 40;
    default: return 0;
    }
}

}  // namespace

void SoundEventMapper::reset() {
    delayed_.clear();
    pickups_.fill(0);
    wall_sound_ = -1;
}

void SoundEventMapper::update(const sim::World& world) {
    // Without a sink, delayed sounds stay queued and are not dropped.
    if (sink_ == nullptr) return;
    const std::uint64_t tick = world.tick_count;

    std::vector<DelayedSound> waiting;
    for (const DelayedSound& d : delayed_) {
        // A due sound plays before this tick's events; the others keep their order.
        if (d.tick <= tick) {
            sink_->play(d.group);
        } else {
            waiting.push_back(d);
        }
    }
    delayed_ = std::move(waiting);

    for (const sim::SimEvent& event : world.events) {
        switch (event.kind) {
        case SimEventKind::BombPlaced: bomb_placed(world, event); break;
        case SimEventKind::PowerupPicked: powerup_picked(event); break;
        case SimEventKind::PlayerDied: player_died(world, event); break;
        case SimEventKind::WallClosed: wall_closed(tick); break;
        case SimEventKind::BombPunched:
            if (event.data != 0) sink_->play(150);  // 0: the punch met no bomb
            break;
        case SimEventKind::Infected:
            // One time in three a sickness sound of the disease's family plays, e.g. data 2 gives
            // group 3100; otherwise group 2300.
            sink_->play(sink_->chance(3) ? 3000 + 50 * event.data : 2300);
            break;
        case SimEventKind::JellyBounced: sink_->play_throttled(135, tick); break;
        default:
            if (int group = plain_group(event.kind); group != 0) sink_->play(group);
            break;
        }
    }
}

void SoundEventMapper::bomb_placed(const sim::World& world, const sim::SimEvent& event) {
    // Seats beyond the table skip the checks below and play only the placing sound.
    if (event.player < sim::kSeats) {
        const sim::PlayerState& p = world.players[event.player];
        // A line of bombs sounds once: only the bomb under the player.
        if (p.x / sim::kTileW != event.col || p.y / sim::kTileH != event.row) return;
        const sim::Tuning& t = world.tuning;
        // The full-load sound needs at least the tuned bomb count and every bomb out; the chance
        // is drawn only when both hold.
        if (p.bombs_max >= t.full_load_sound_min && p.bombs_out == p.bombs_max &&
            sink_->chance(t.full_load_sound_chance)) {
            sink_->play(1200);
        }
    }
    sink_->play(event.data != 0 ? 550 : 100);  // 550: dropped by a disease
}

void SoundEventMapper::powerup_picked(const sim::SimEvent& event) {
    bool special = false;
    if (event.player < sim::kSeats) {
        std::int32_t& count = pickups_[event.player];
        int n = count + 1;
        count = n;
        special = n == kFirstSpecialPickup ||
                  (n > kFirstSpecialPickup && (n - kFirstSpecialPickup) % kSpecialPickupStep == 0);
        if (n > kPickupWrap) count = kFirstSpecialPickup;
    }
    if (special) {
        sink_->play(1400);
    } else {
        sink_->play(event.data == kJellyKind ? 135 : 400);
    }
}

void SoundEventMapper::player_died(const sim::World& world, const sim::SimEvent& event) {
    const std::uint64_t t = world.tick_count;
    sink_->play(300);
    // Seats outside 1..127 take offset 0. Example: tick 100 and seat 2 give 341 + (100 + 14) % 24
    // = 341 + 18 = 359.
    std::uint64_t q = (event.player >= 1 && event.player <= 127) ? event.player : 0;
    int voice = kDeathVoiceFirst + static_cast<int>((t + 7 * q) % kDeathVoiceCount);
    sink_->play_exact(voice, t);
    if (sink_->chance(world.tuning.death_sound_chance)) {
        delayed_.push_back({t + kLateVoiceDelay, 700});
    }
}

void SoundEventMapper::wall_closed(std::uint64_t tick) {
    // Chosen once per round among 140, 141 and 142, so every wall closing in a round sounds alike.
    if (wall_sound_ == -1) wall_sound_ = 140 + sink_->random(3);
    sink_->play_exact(wall_sound_, tick);
}

}  // namespace zephon::game
