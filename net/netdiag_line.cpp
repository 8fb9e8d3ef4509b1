/*
 * Builds the single netdiag line from a NetMatchReport. It writes the fixed header fields, then
 * fields that appear only when set, then one group per shown seat, then the note. Each piece is
 * formatted on its own, so an overlong piece is cut without shifting the others.
 */
#include "net/netdiag_line.h"

#include <cstdarg>
#include <cstdio>

namespace zephon::net {
namespace {

// Each piece of the line goes through a 256-byte buffer, so a piece is cut at 255
// characters whatever it holds.
void append_piece(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

void append_piece(std::string& out, const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // A negative or zero result appends nothing; otherwise the buffer, cut if it was too long, is
    // appended.
    if (n > 0) out += buffer;
}

// Maps NetStats.path_kind codes to labels; any other code prints as "unknown".
const char* path_name(std::uint8_t kind) {
    switch (kind) {
    case 1: return "direct";
    case 2: return "relayed";
    case 3: return "starhub";
    case 4: return "loopback";
    default: return "unknown";
    }
}

}  // namespace

// The numbering follows NetOutcome; 0 (not set) and other codes print as "unknown".
const char* end_reason_name(std::uint8_t reason) {
    switch (reason) {
    case 1: return "match-completed";
    case 2: return "round-abandoned";
    case 3: return "desync";
    case 4: return "peer-dropped";
    case 5: return "peer-lost-between-rounds";
    case 6: return "window-closed";
    case 7: return "left-session";
    case 8: return "left-stalled";
    default: return "unknown";
    }
}

std::string format_netdiag_line(const NetMatchReport& report) {
    const NetStats& st = report.stats;
    std::string out;
    // An empty time prints as "-", so the first field is never missing.
    append_piece(out, "%s", report.time.empty() ? "-" : report.time.c_str());
    // Three hex digits hold a mask of all ten seats (0x3FF).
    append_piece(out,
                 " netdiag end=%s path=%s host=%d round=%d local_seats=0x%03X all_seats=0x%03X",
                 end_reason_name(report.end_reason), path_name(st.path_kind), report.host ? 1 : 0,
                 report.round, static_cast<unsigned>(report.local_seats),
                 static_cast<unsigned>(report.all_seats));
    // Elapsed time prints in whole seconds, truncated.
    append_piece(out, " elapsed=%llds tick=%u confirmed=%u depth=%d/%d depth_max=%d",
                 static_cast<long long>(st.elapsed_ms / 1000), st.tick, st.confirmed, st.depth,
                 st.depth_limit, st.depth_max);
    append_piece(out, " stalls=%u rephase=%u absorbed=%u adv=%d/%d lead=%dt(%u) spread=%dt",
                 st.stalls, st.rephase, st.absorbed, st.lead, st.min_lead, st.extra_delay,
                 st.delayed_pumps, st.spread);
    append_piece(out, " rollbacks=%u resim_ticks=%u rx=%u bad=%u", st.rollbacks, st.resim_ticks,
                 st.rx, st.bad);
    if (st.desync != 0) append_piece(out, " desync_tick=%u", st.desync_tick);
    if (st.dropped_seats != 0) {
        append_piece(out, " dropped_seats=0x%03X", static_cast<unsigned>(st.dropped_seats));
    }
    if (!report.failover.empty()) append_piece(out, " failover=%s", report.failover.c_str());
    if (st.clock_seen == 0) append_piece(out, " clock=none");
    // Each shown seat adds a group starting with " | "; seats that are not present add nothing.
    for (int s = 0; s < 10; ++s) {
        const SeatStats& row = st.seats[s];
        if (row.present == 0) continue;
        append_piece(out, " | seat%d live=%d lag=%dt lag_max=%dt", s, row.live != 0 ? 1 : 0,
                     row.lag, row.lag_max);
        append_piece(out, " rtt=%d/%d/%d(last/min/max)ms%s jitter=%dms", row.rtt_last_ms,
                     row.rtt_min_ms, row.rtt_max_ms,
                     row.offset_bound != 0 ? "[OFFSET-BOUND,NOT-PATH]" : "", row.jitter_ms);
        append_piece(out, " rx=%u(%d/s) dup=%u loss~%d%%", row.rx, row.rx_per_s, row.dup,
                     row.loss_pct);
    }
    if (!report.note.empty()) {
        // Line breaks in the note become spaces so the entry stays on one line.
        std::string note = report.note;
        for (char& c : note) {
            if (c == '\r' || c == '\n') c = ' ';
        }
        append_piece(out, " note=%s", note.c_str());
    }
    // The newline ends the entry, so callers append the string as is.
    out += '\n';
    return out;
}

}  // namespace zephon::net
