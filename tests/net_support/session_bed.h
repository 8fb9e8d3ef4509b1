#pragma once
// A networked round played in-process: one RollbackSession per machine over its own World
// from the same MatchConfig, linked by a LinkNet, each pumped every 50 ms of its own
// (slightly drifting) clock with seeded scripted inputs that change every 1 to 6 pumps.
// Machine k owns seat k; machine 0 is the host (and the hub with three or more). The host
// asks for the end of the round after a given number of ticks, or, with the end rule, every
// machine ends it kBedEndDelay ticks after the first confirmed state whose hash is a multiple
// of 32 (a rule that predicted states meet at other ticks than the confirmed ones).
//
// check_with_oracle replays the round from the recorded datagrams alone (every seat's
// inputs and the host's seat drops) on a fresh World without rollback and compares the
// state hash of every tick and the confirmed events with what each session produced.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "net/net_diagnostics.h"
#include "net/session_tick.h"
#include "sim/match_config.h"
#include "sim/world.h"
#include "tests/net_support/link_net.h"

namespace zephon::net::testing {

inline constexpr Tick kBedEndDelay = 60;
// The bed's end rule.
bool bed_end_rule(const sim::World& state);

struct BedProfile {
    const char* name;
    Impairment impairment;
};

// clean, typical, bad and edge of depth.
const std::vector<BedProfile>& bed_profiles();
const BedProfile& bed_profile(const std::string& name);

struct BedOptions {
    int machines = 2;
    Impairment impairment;
    std::uint64_t seed = 1;
    int round_ticks = 160;         // the host asks for the end once it has simulated these
    bool end_rule = false;         // the end rule ends the round instead
    std::uint32_t first_tick = 0;  // as on the wire
    int scheme = 0;
    bool lost_to_ai = false;
    int silence_limit = 600;
    int cut_machine = -1;  // cut off for good, both ways, from cut_at_ms on
    std::int64_t cut_at_ms = 0;
    // This machine pauses at the tamper tick (ticks after the first) for a second, then its
    // own player is moved by one unit behind its session's back.
    int tamper_machine = -1;
    int tamper_tick = 0;
    std::int64_t limit_ms = 120000;  // virtual time bound of the whole run
};

struct MachineRun {
    NetStats stats;
    Tick current_tick = 0;
    Tick confirmed_tick = 0;
    std::optional<Tick> end_tick;
    std::optional<Tick> decided_end;
    // With the end rule: the first tick after which the World on screen met it.
    std::optional<Tick> first_shown_end;
    std::uint64_t world_hash = 0;  // of the World when the run stopped
    bool ended = false;
    std::uint16_t dropped_seats = 0;
    bool desync = false;
    Tick desync_tick = 0;
    std::vector<sim::SimEvent> confirmed_events;
    // After every pump: the confirmed tick and the number of confirmed events taken so far.
    std::vector<std::pair<Tick, std::size_t>> event_marks;
};

struct BedRun {
    sim::MatchConfig config;
    std::vector<MachineRun> machines;
    std::vector<WireRecord> records;
    std::optional<Tick> tampered_at;
    std::int64_t finished_ms = 0;  // virtual time when every machine was done
    bool finished = false;         // done before limit_ms
};

BedRun run_bed(const BedOptions& options);

// Empty when the oracle agrees with every machine that was not cut off, else what failed.
std::string check_with_oracle(const BedRun& run, const BedOptions& options);

}  // namespace zephon::net::testing
