/*
 * Draws and drives the lobby chat overlay. Free functions build the badge text and the visible
 * tail of the input, and draw the badge, the wrapped rows and the input line. LobbyChatOverlay
 * connects them to a LobbyFlow: handle_event opens the chat on F2, collects printable text and
 * sends it on Enter. draw shows either the badge, whose unread count is the flow's chat_count
 * minus seen, or the open panel, which brings seen up to date. tick steps the flow, and close
 * stops the text input that opening started.
 */
#include "netplay/chat_overlay.h"

#include "app/app_clock.h"
#include "data/platform/log.h"
#include "net/lobby_flow.h"
#include "presentation/audio/sound_sink.h"
#include "presentation/bitmap_font.h"
#include "presentation/ui/widget_drawing.h"

namespace zephon::game {

namespace {

constexpr OutlineColours kWhite{240, 248, 252};
constexpr OutlineColours kGrey{168, 168, 164};
constexpr SDL_Color kPanelFill{88, 84, 80, 160};
constexpr SDL_Color kPanelBorder{168, 168, 164, 160};
constexpr SDL_Color kBadgeFill{88, 84, 80, 130};
constexpr SDL_Color kBadgeBorder{168, 168, 164, 130};
// The caret turns on or off every 500 ms, so one full blink takes a second.
constexpr std::uint64_t kCaretHalfPeriodMs = 500;

void translucent_box(SDL_Renderer* renderer, const SDL_FRect& rect, SDL_Color fill,
                     SDL_Color border) {
    // Blending is switched on for the alpha fills and switched back to none afterwards, so later
    // drawing is not blended.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, fill.r, fill.g, fill.b, fill.a);
    SDL_RenderFillRect(renderer, &rect);
    SDL_SetRenderDrawColor(renderer, border.r, border.g, border.b, border.a);
    SDL_RenderRect(renderer, &rect);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
}

float width_of(const BitmapFont& font, const std::string& text) {
    return static_cast<float>(font.text_width(text));
}

void play(const ScreenContext& context, int group) {
    // Without a sound sink the overlay stays silent.
    if (context.sound != nullptr) context.sound->play(group);
}

}  // namespace

std::string chat_badge_text(std::uint32_t unread) {
    if (unread == 0) return "F2 CHAT";
    // An unread count of 3 gives "F2 CHAT (3)"; 12 gives "F2 CHAT (9+)".
    return "F2 CHAT (" + std::to_string(unread > 9 ? 9 : unread) + (unread > 9 ? "+)" : ")");
}

std::string chat_input_tail(const BitmapFont& font, const std::string& input, float width) {
    // Characters are dropped from the front until the tail plus a "_" caret fits, so the newest
    // typing stays visible; if not even one character and the caret fit, the result is empty.
    std::string tail = input;
    while (!tail.empty() && width_of(font, tail + "_") > width) tail.erase(0, 1);
    return tail;
}

void draw_chat_badge(const UiContext& ui, std::uint32_t unread, int line_height) {
    const std::string text = chat_badge_text(unread);
    // 4 px of padding on each side; the rect's right and bottom edges land on kChatRight and
    // kChatBottom.
    const float w = width_of(*ui.font, text) + 8.0f;
    const float h = static_cast<float>(line_height) + 8.0f;
    const SDL_FRect rect{kChatRight - w, kChatBottom - h, w, h};
    translucent_box(ui.renderer, rect, kBadgeFill, kBadgeBorder);
    draw_text(ui, text, {rect.x + 4.0f, rect.y + 4.0f}, unread != 0 ? kWhite : kGrey);
}

float draw_chat_rows(const UiContext& ui, const std::vector<ChatRow>& rows, float x, float y,
                     int line_height) {
    for (const ChatRow& row : rows) {
        // Rows without a prefix (continuation rows, or a first row whose name was cut) are drawn
        // whole in white.
        if (row.prefix_length == 0) {
            draw_text(ui, row.text, {x, y}, kWhite);
        } else {
            // min keeps the cut inside the text if prefix_length ever exceeds it.
            const std::size_t cut = std::min<std::size_t>(row.prefix_length, row.text.size());
            draw_text(ui, row.text.substr(0, cut), {x, y}, row.mine ? kGrey : kWhite);
            // The message part starts at the prefix width that wrap_chat_log measured.
            draw_text(ui, row.text.substr(cut), {x + row.prefix_width, y}, kWhite);
        }
        y += static_cast<float>(line_height);
    }
    return y;
}

void draw_chat_input(const UiContext& ui, const std::string& input, const SDL_FRect& box,
                     std::uint64_t now_ms) {
    const std::string prompt = "> ";
    draw_text(ui, prompt, {box.x, box.y}, kWhite);
    const float pw = width_of(*ui.font, prompt);
    // Empty input shows the key hint instead of a caret.
    if (input.empty()) {
        draw_text(ui, "ENTER SENDS   ESC CLOSES", {box.x + pw, box.y}, kGrey);
        return;
    }
    const std::string tail = chat_input_tail(*ui.font, input, box.w - pw);
    draw_text(ui, tail, {box.x + pw, box.y}, kWhite);
    // The caret shows in even half-periods: at 1250 ms, 1250/500 = 2 and it is drawn; at 1600 ms,
    // 3 and it is not.
    if ((now_ms / kCaretHalfPeriodMs) % 2 == 0) {
        draw_text(ui, "_", {box.x + pw + width_of(*ui.font, tail), box.y}, kWhite);
    }
}

LobbyChatOverlay::LobbyChatOverlay(net::LobbyFlow* flow) : flow(flow) {}

// Closing in the destructor stops any text input that is still running for the window.
LobbyChatOverlay::~LobbyChatOverlay() { close(); }

void LobbyChatOverlay::close() {
    open = false;
    input.clear();
    // Text input is stopped only if it was started, and the pointer is cleared so it is never
    // stopped twice.
    if (typing_window != nullptr) {
        SDL_StopTextInput(typing_window);
        typing_window = nullptr;
    }
}

void LobbyChatOverlay::tick() {
    // The flow is stepped whether or not the chat is open, so messages keep arriving for the badge
    // count.
    if (flow != nullptr) flow->step(static_cast<std::int64_t>(app_ticks_ms()));
}

bool LobbyChatOverlay::handle_event(const SDL_Event& event, const ScreenContext& context) {
    if (flow == nullptr) return false;
    if (!open) {
        // Key repeats are ignored, so holding F2 opens the chat only once.
        if (event.type != SDL_EVENT_KEY_DOWN || event.key.repeat || event.key.key != SDLK_F2) {
            return false;
        }
        open = true;
        // Opening counts every message so far as seen.
        seen = flow->chat_count;
        typing_window = context.window;
        if (typing_window != nullptr) SDL_StartTextInput(typing_window);
        play(context, 20);
        return true;
    }
    if (event.type == SDL_EVENT_TEXT_INPUT) {
        // Only printable ASCII is kept, so every byte of a multi-byte UTF-8 character (all of them
        // 0x80 or above) is dropped; the input stops growing at kMaxInput bytes.
        for (const char* p = event.text.text; p != nullptr && *p != '\0'; ++p) {
            if (input.size() >= kMaxInput) break;
            const auto byte = static_cast<unsigned char>(*p);
            if (byte >= 0x20 && byte <= 0x7E) input.push_back(*p);
        }
        return true;
    }
    // While the chat is open, key releases and composition events are consumed so the screen below
    // never sees them.
    if (event.type == SDL_EVENT_KEY_UP || event.type == SDL_EVENT_TEXT_EDITING) return true;
    if (event.type != SDL_EVENT_KEY_DOWN) return false;
    switch (event.key.key) {
    case SDLK_ESCAPE:
    case SDLK_F2:
        close();
        play(context, 20);
        break;
    case SDLK_BACKSPACE:
        if (!input.empty()) input.pop_back();
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        // The input is cleared only when send_chat accepts it; a refused message stays in place
        // for another try.
        if (flow->send_chat(input, static_cast<std::int64_t>(app_ticks_ms()))) {
            input.clear();
            play(context, 10);
        } else {
            play(context, 40);
        }
        break;
    default: break;
    }
    return true;
}

void LobbyChatOverlay::draw(const ScreenContext& context) { draw(context, app_ticks_ms()); }

void LobbyChatOverlay::draw(const ScreenContext& context, std::uint64_t now_ms) {
    if (flow == nullptr || context.font == nullptr || context.renderer == nullptr) return;
    const int lh = context.font->line_height;
    // A line height of zero or less would give a panel of no rows, so nothing is drawn.
    if (lh <= 0) return;
    const UiContext ui{context.renderer, context.font};
    const std::int32_t count = flow->chat_count;
    if (!open) {
        // For example, a count of 7 with seen at 4 gives 3 unread.
        const std::int32_t unread = count - seen;
        // The count is logged only when it changes, not on every frame.
        if (unread != logged_unread_) {
            logged_unread_ = unread;
            log_info("chat: %d unread", unread);
        }
        draw_chat_badge(ui, static_cast<std::uint32_t>(unread), lh);
        return;
    }
    seen = count;
    const std::vector<ChatRow> rows =
        wrap_chat_log(*context.font, flow->chat_log, kChatTextWidth, flow->my_seat);
    // Rows plus one input line plus 8 px of padding: 6 rows at a line height of 10 give (6+1)*10+8
    // = 78.
    const float h = static_cast<float>((static_cast<int>(rows.size()) + 1) * lh + 8);
    // The panel grows upward from kChatBottom as rows are added.
    const SDL_FRect panel{kChatPanelX, kChatBottom - h, kChatPanelWidth, h};
    translucent_box(context.renderer, panel, kPanelFill, kPanelBorder);
    const float below = draw_chat_rows(ui, rows, kChatPanelX + 4.0f, panel.y + 4.0f, lh);
    draw_chat_input(ui, input, {kChatPanelX + 4.0f, below, kChatTextWidth, static_cast<float>(lh)},
                    now_ms);
}

}  // namespace zephon::game
