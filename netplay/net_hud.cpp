/*
 * Builds the F3 network overlay from a NetStats snapshot. Plain functions produce the status
 * lines, the per-seat lines, the panel size and the round-trip bar geometry; draw_net_hud then
 * paints them in order with a NetplayHud whose y moves down one line step per text line. The panel
 * height is computed up front from the same counts the drawing loop walks: seven status lines, two
 * lines and a graph block per present seat, and an optional footnote. Adding or removing a line
 * therefore means changing hud_panel_rect as well.
 */
#include "netplay/net_hud.h"

#include <algorithm>

#include "presentation/bitmap_font.h"

namespace zephon::game {

namespace {

constexpr float kHudScale = 0.7f;
// Splits the graph width evenly among the history slots, so a full history spans the whole width.
constexpr float kBarPitch = kHudGraphWidth / net::kRttHistory;

// With a limit of 8, lag 8 is red, lag 5 amber and lag 4 white. With a limit of 0 the red test is
// skipped, and any positive lag is amber.
NetColour lag_colour(std::int32_t lag, int depth_limit) {
    if (depth_limit >= 1 && lag >= depth_limit) return kNetRed;
    if (lag > depth_limit / 2) return kNetAmber;
    return kNetWhite;
}

// Under 5% loss is white, 5 to 19% amber, and 20% or more red.
NetColour loss_colour(std::int32_t loss_pct) {
    if (loss_pct < 5) return kNetWhite;
    if (loss_pct < 20) return kNetAmber;
    return kNetRed;
}

void set_colour(SDL_Renderer* renderer, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                std::uint8_t a) {
    SDL_SetRenderDrawColor(renderer, r, g, b, a);
}

}  // namespace

std::string ms_text(std::int32_t ms) { return ms < 0 ? std::string("--") : std::to_string(ms); }

// Only bits 0 to 9 are read. A mask with seats 2 and 5 gives " ME s2,5".
std::string local_seat_list(std::uint16_t local_seats) {
    std::string text;
    for (int seat = 0; seat < 10; ++seat) {
        if ((local_seats & (1u << seat)) == 0) continue;
        text += text.empty() ? " ME s" : ",";
        text += std::to_string(seat);
    }
    return text;
}

int hud_seat_count(const net::NetStats& stats) {
    return static_cast<int>(std::count_if(stats.seats.begin(), stats.seats.end(),
                                          [](const net::SeatStats& s) { return s.present != 0; }));
}

bool hud_footnote(const net::NetStats& stats) {
    return std::any_of(stats.seats.begin(), stats.seats.end(), [](const net::SeatStats& s) {
        return s.present != 0 && s.offset_bound != 0;
    });
}

// A line height of 16 gives a step of 12.2.
float hud_line_step(int line_height) { return static_cast<float>(line_height) * kHudScale + 1.0f; }

// With a step of 12.2, two present seats and no footnote, the height is (7+4)*12.2 + 8 + 30 =
// 172.2. The 15 per seat matches kHudGraphBlock.
SDL_FRect hud_panel_rect(const net::NetStats& stats, float line_step) {
    const float n = static_cast<float>(hud_seat_count(stats));
    const float f = hud_footnote(stats) ? 1.0f : 0.0f;
    return SDL_FRect{3.0f, 3.0f, 214.0f, (7.0f + 2.0f * n + f) * line_step + 8.0f + 15.0f * n};
}

// The second line shows a desync first, then a lost peer, then dropped seats, and otherwise the
// tick counters.
std::vector<NetLine> hud_status_lines(const net::NetStats& s, std::uint16_t local_seats) {
    std::vector<NetLine> lines;
    lines.push_back({std::string(path_kind_name(s.path_kind)) + local_seat_list(local_seats),
                     path_colour(s.path_kind)});
    if (s.desync) {
        lines.push_back({net_line_text("DESYNC @ TICK %u", s.desync_tick), kNetRed});
    } else if (s.ended) {
        lines.push_back({"PEER LOST - MATCH ENDING", kNetRed});
    } else if (s.dropped_seats != 0) {
        lines.push_back(
            {net_line_text("SEAT(S) 0x%03X -> AI", static_cast<unsigned>(s.dropped_seats)),
             kNetAmber});
    } else {
        lines.push_back({net_line_text("TICK %u  CONF %u", s.tick, s.confirmed), kNetWhite});
    }
    // Amber when the depth is within one of the limit: with a limit of 8, a depth of 7 already
    // warns.
    const bool deep = s.depth_limit >= 1 && s.depth >= s.depth_limit - 1;
    lines.push_back({net_line_text("PRED %d/%d  PEAK %d", s.depth, s.depth_limit, s.depth_max),
                     deep ? kNetAmber : kNetWhite});
    lines.push_back({net_line_text("STALL %d/s  (%u)", s.stalls_per_s, s.stalls),
                     s.stalls_per_s >= 1 ? kNetRed : kNetWhite});
    lines.push_back({net_line_text("LEAD %dt SPRD %dt HOLD %u ABS %u", s.extra_delay, s.spread,
                                   s.rephase, s.absorbed),
                     s.extra_delay >= 1 ? kNetAmber : kNetWhite});
    lines.push_back(
        {net_line_text("RB %d/s  RESIM %d/s  (%u)", s.rollbacks_per_s, s.resim_per_s, s.rollbacks),
         s.resim_per_s > 20 ? kNetAmber : kNetWhite});
    lines.push_back(
        {net_line_text("RX %d/s  BAD %u", s.rx_per_s, s.bad), s.bad != 0 ? kNetRed : kNetWhite});
    return lines;
}

std::vector<NetLine> hud_seat_lines(const net::SeatStats& seat, int index, int depth_limit) {
    // A dropped seat gets one line; draw_net_hud pads it to a live seat's height.
    if (!seat.live) return {{net_line_text("s%d  DROPPED -> AI", index), kNetAmber}};
    // The star marks offset-bound round-trip values and matches the footnote hud_footnote adds.
    const char* mark = seat.offset_bound ? "*" : "";
    return {
        {net_line_text("s%d LAG %dt  RTT %sms%s  J%d", index, seat.lag,
                       ms_text(seat.rtt_smooth_ms).c_str(), mark, seat.jitter_ms),
         lag_colour(seat.lag, depth_limit)},
        {net_line_text("   %d/s  ~%d%% LOSS  MIN %sms%s", seat.rx_per_s, seat.loss_pct,
                       ms_text(seat.rtt_min_ms).c_str(), mark),
         loss_colour(seat.loss_pct)},
    };
}

RttGraph hud_rtt_graph(const net::SeatStats& seat, float x, float y) {
    RttGraph graph;
    graph.baseline = SDL_FRect{x, y + kHudGraphHeight, kHudGraphWidth, 1.0f};
    // The scale never drops below 150 ms: a recent round trip of 300 scales the bars against 300,
    // one of 90 against 150.
    const float scale = seat.rtt_recent_ms > 150 ? static_cast<float>(seat.rtt_recent_ms) : 150.0f;
    // Bounds the count to the history array, so a bad count cannot read past it.
    const std::int64_t count = std::clamp<std::int64_t>(seat.history_count, 0, net::kRttHistory);
    for (std::int64_t j = 0; j < count; ++j) {
        const float v = seat.rtt_history[static_cast<std::size_t>(j)];
        // Zero samples are skipped and leave a gap at their slot.
        if (v == 0.0f) continue;
        const float h = std::min(v / scale, 1.0f) * kHudGraphHeight;
        // Bars are one pixel narrower than the pitch to leave a gap, and at least one pixel tall.
        // A bar turns red only when the scale was raised: with a recent value of 300, a 320 sample
        // is capped at full height and red, while with a recent value of 100 a 200 sample is full
        // height but white.
        graph.bars.push_back(
            {SDL_FRect{x + static_cast<float>(j) * kBarPitch, y + kHudGraphHeight - h,
                       kBarPitch - 1.0f, std::max(h, 1.0f)},
             v >= scale && scale > 150.0f});
    }
    return graph;
}

// A null font gives a step of 1.0; draw_net_hud returns before building the painter in that case.
NetplayHud::NetplayHud(SDL_Renderer* renderer, const BitmapFont* font)
    : renderer(renderer), font(font), step(hud_line_step(font ? font->line_height : 0)) {}

// The four black copies offset by one pixel form the outline, and the coloured copy on top is
// drawn last.
float NetplayHud::line(const std::string& text, NetColour colour) {
    const TextStyle black{0, 0, 0, kHudScale};
    font->draw(renderer, text, x - 1.0f, y, black);
    font->draw(renderer, text, x + 1.0f, y, black);
    font->draw(renderer, text, x, y - 1.0f, black);
    font->draw(renderer, text, x, y + 1.0f, black);
    font->draw(renderer, text, x, y, TextStyle{colour.r, colour.g, colour.b, kHudScale});
    y += step;
    return y;
}

void draw_net_hud(SDL_Renderer* renderer, BitmapFont* font, const net::NetDiagnostics& diagnostics,
                  std::uint16_t local_seats) {
    // Nothing is drawn without a renderer or a usable font, which also keeps the division-free
    // geometry from using a zero step.
    if (renderer == nullptr || font == nullptr || font->glyphs.empty() || font->line_height <= 0)
        return;
    const net::NetStats& stats = diagnostics.stats;
    NetplayHud hud(renderer, font);

    const SDL_FRect panel = hud_panel_rect(stats, hud.step);
    // Blending is on only for the translucent panel and switched off again before the text is
    // drawn.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    set_colour(renderer, 88, 84, 80, 150);
    SDL_RenderFillRect(renderer, &panel);
    set_colour(renderer, 168, 168, 164, 150);
    SDL_RenderRect(renderer, &panel);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);

    for (const NetLine& line : hud_status_lines(stats, local_seats))
        hud.line(line.text, line.colour);

    // Walks seat indices 0 to 9, so stats.seats must hold at least ten entries.
    for (int s = 0; s < 10; ++s) {
        const net::SeatStats& seat = stats.seats[static_cast<std::size_t>(s)];
        if (!seat.present) continue;
        for (const NetLine& line : hud_seat_lines(seat, s, stats.depth_limit))
            hud.line(line.text, line.colour);
        if (!seat.live) {
            // A dropped seat keeps a live block's height.
            hud.y += hud.step + kHudGraphBlock;
            continue;
        }
        const RttGraph graph = hud_rtt_graph(seat, hud.x, hud.y);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        set_colour(renderer, 168, 168, 164, 90);
        SDL_RenderFillRect(renderer, &graph.baseline);
        for (const HudBar& bar : graph.bars) {
            const NetColour c = bar.red ? kNetRed : kNetWhite;
            set_colour(renderer, c.r, c.g, c.b, 220);
            SDL_RenderFillRect(renderer, &bar.rect);
        }
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        hud.y += kHudGraphBlock;
    }
    if (hud_footnote(stats)) hud.line(kHudFootnote, kNetAmber);
}

}  // namespace zephon::game
