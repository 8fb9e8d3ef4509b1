/*
 * Runs the LAN connection screens. host opens the given port and goes straight to the wait screen,
 * or shows the port notice. join loops on the address box until a typed address opens and names a
 * peer, then waits as well. wait_for_hello polls a DirectHello each frame while drawing, and each
 * loop ends on a decision, a timeout or a closed window, returning a LanResult.
 */
#include "netplay/lan_screens.h"

#include <memory>

#include "app/app_clock.h"
#include "net/direct_hello.h"
#include "netplay/dialog_skin.h"
#include "netplay/host_port.h"
#include "netplay/lan_peer_gate.h"
#include "netplay/screen_frame.h"
#include "presentation/audio/sound_sink.h"
#include "presentation/ui/widget_boxes.h"

namespace zephon::game {

namespace {

constexpr float kAddressBoxY = 180;
constexpr DialogStyle kWhiteLines{240, 248, 252, false};
const std::string kCancelLabel = "Cancel";
const std::string kConnectLabel = "Connect";
const std::string kAddressPrompt = "JOIN - HOST ADDRESS:";

void play(SoundSink* sound, int group) {
    if (sound != nullptr) sound->play(group);
}

}  // namespace

void AddressEntry::type(const char* entered) {
    // The length check comes before the append, so a 39-byte text followed by a paste of any
    // length is kept whole.
    if (text.size() < kMaxText) text += entered;
}

AddressEntry::Step AddressEntry::key(SDL_Keycode key, SoundSink* sound) {
    if (key == SDLK_BACKSPACE) {
        if (!text.empty()) text.pop_back();
    } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        // On success host and port hold the parsed address for join to use; the text itself is
        // left as typed.
        if (parse_host_port(text, default_port, &host, &port)) {
            play(sound, 10);
            return Step::Parsed;
        }
        play(sound, 20);
        // The error replaces the prompt until a later error overwrites it; a successful parse does
        // not clear it.
        error = "INVALID ADDRESS - USE host:port";
    } else if (key == SDLK_ESCAPE) {
        play(sound, 20);
        return Step::Cancelled;
    }
    return Step::Stay;
}

const std::string& AddressEntry::prompt() const { return error.empty() ? kAddressPrompt : error; }

void LanConnectScreens::draw_wait(const UiContext& ui, const DialogSkin& skin,
                                  const LanWaitSpec& spec) {
    draw_message_box(ui, skin.panel, DialogText{&spec.line1, &spec.line2, &kCancelLabel},
                     kWhiteLines);
}

void LanConnectScreens::draw_address(const UiContext& ui, const AddressEntry& entry) {
    draw_text_input_box(ui, kAddressBoxY,
                        DialogText{&entry.prompt(), &entry.text, &kConnectLabel, &kCancelLabel});
}

void LanConnectScreens::draw_port_notice(const UiContext& ui, const DialogSkin& skin,
                                         std::uint16_t port) {
    const std::string line1 = "NETWORK ERROR";
    const std::string line2 = "PORT " + std::to_string(port) + " UNAVAILABLE";
    // The local strings only need to live through this call, since DialogText points at them.
    draw_message_box(ui, skin.panel, DialogText{&line1, &line2, &skin.ok_label}, kWhiteLines);
}

LanResult LanConnectScreens::host(net::UdpTransport& transport, std::uint16_t port,
                                  std::uint32_t seed) const {
    // A port that cannot be opened ends hosting with an unconnected result once the notice screen
    // is done.
    if (!transport.open(port)) return port_unavailable(port);
    return wait_for_hello(transport, LanWaitSpec{"HOSTING ON PORT " + std::to_string(port),
                                                 "WAITING FOR A PLAYER...", seed, true});
}

LanResult LanConnectScreens::join(net::UdpTransport& transport, std::uint16_t default_port) const {
    AddressEntry entry;
    // The box starts filled with the loopback address and the default port, so pressing Return at
    // once tries the local machine.
    entry.text = "127.0.0.1:" + std::to_string(default_port);
    entry.default_port = default_port;
    SDL_StartTextInput(context.window);
    for (;;) {
        const std::uint8_t entered = enter_address(entry);
        // Codes 2 and 3 both stop text input and return unconnected; only 3 marks the window
        // closed.
        if (entered != 1) {
            SDL_StopTextInput(context.window);
            LanResult result;
            result.closed = entered == 3;
            return result;
        }
        // A typed name is looked up here and may keep the screen waiting a moment.
        if (transport.open(0) && transport.set_peer(entry.host, entry.port)) break;
        // The address text stays as typed, and the loop reopens the box with this error shown in
        // place of the prompt.
        entry.error = "CANNOT REACH " + entry.host + ":" + std::to_string(entry.port);
    }
    SDL_StopTextInput(context.window);
    return wait_for_hello(transport, LanWaitSpec{"CONNECTING TO " + entry.host + ":" +
                                                     std::to_string(entry.port) + "...",
                                                 "PLEASE WAIT...", 0, false});
}

LanResult LanConnectScreens::wait_for_hello(net::UdpTransport& transport,
                                            const LanWaitSpec& spec) const {
    app_report(spec.hosting ? "screen LanHostWait" : "screen LanJoinWait");
    LanResult result;
    // The joiner named its peer, and its socket hears no one else; the host takes its peer
    // only from a joiner's hello.
    GuestHelloGate gate(transport);
    net::Transport* link = spec.hosting ? static_cast<net::Transport*>(&gate) : &transport;
    // The joiner offers seed 0; once hello.heard is set, hello.value is taken as the seed both
    // machines report.
    net::DirectHello hello(link, spec.hosting, spec.hosting ? spec.seed : 0);
    const DialogSkin skin = load_dialog_skin(context);
    ScreenFrame frame(context);
    const std::uint64_t start = app_ticks_ms();
    std::uint64_t heard_at = 0;
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_EVENT_QUIT) {
                result.closed = true;
                return result;
            }
            if (is_key_press(event) && event.key.key == SDLK_ESCAPE) {
                play(context.sound, 20);
                // Escape during the linger returns a result whose connected flag is already true.
                return result;
            }
        }
        hello.poll();
        const std::uint64_t now = app_ticks_ms();
        // The connection is recorded only at the first frame that sees hello.heard, and heard_at
        // starts the linger from that moment.
        if (hello.heard && !result.connected) {
            result.connected = true;
            result.seed = hello.value;
            heard_at = now;
        }
        // Keep saying hello a moment longer, so that the other side hears this one too.
        if (result.connected && now - heard_at >= kLanLingerMs) return result;
        // Example: a side that never hears the other returns unconnected 10000 ms after start; one
        // that hears it 4000 ms in returns connected about 4300 ms in.
        if (!result.connected && now - start >= kLanGiveUpMs) return result;
        frame.begin();
        draw_wait(frame.ui(), skin, spec);
        frame.end();
    }
}

std::uint8_t LanConnectScreens::enter_address(AddressEntry& entry) const {
    app_report("screen AddressEntry");
    ScreenFrame frame(context);
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // A closed window ends the box at once, and events still queued behind it are left
            // unread.
            if (event.type == SDL_EVENT_QUIT) return 3;
            if (event.type == SDL_EVENT_TEXT_INPUT) {
                entry.type(event.text.text);
            } else if (event.type == SDL_EVENT_KEY_DOWN) {
                const AddressEntry::Step step = entry.key(event.key.key, context.sound);
                if (step == AddressEntry::Step::Parsed) return 1;
                if (step == AddressEntry::Step::Cancelled) return 2;
            }
        }
        frame.begin();
        draw_address(frame.ui(), entry);
        frame.end();
    }
}

LanResult LanConnectScreens::port_unavailable(std::uint16_t port) const {
    app_report("screen PortUnavailable");
    LanResult result;
    const DialogSkin skin = load_dialog_skin(context);
    ScreenFrame frame(context);
    const std::uint64_t start = app_ticks_ms();
    // The notice stays up for kPortNoticeMs unless a key is pressed; either way the result is
    // unconnected, and closed is set only by a quit event.
    while (app_ticks_ms() - start < kPortNoticeMs) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_EVENT_QUIT) {
                result.closed = true;
                return result;
            }
            if (is_key_press(event)) return result;
        }
        frame.begin();
        draw_port_notice(frame.ui(), skin, port);
        frame.end();
    }
    return result;
}

}  // namespace zephon::game
