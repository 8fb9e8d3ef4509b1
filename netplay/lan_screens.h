#pragma once
// Connecting two machines of a local network without the matchmaking server: the host opens
// a fixed UDP port and waits; the joiner types the host's address; both then exchange hellos
// until each has heard the other, the joiner learning the host's seed. The socket belongs to
// the caller and carries the match that follows.
#include <SDL3/SDL.h>

#include <cstdint>
#include <string>

#include "net/udp_transport.h"
#include "presentation/screen_context.h"

namespace zephon::game {

class SoundSink;
struct UiContext;
struct DialogSkin;

struct LanResult {
    bool connected = false;
    bool closed = false;     // the window was closed
    std::uint32_t seed = 0;  // the host's seed on both machines; 0 when not connected
};

struct LanWaitSpec {
    std::string line1;
    std::string line2;
    std::uint32_t seed = 0;  // the host's; ignored when joining
    bool hosting = false;
};

// The address box's rules, apart from its loop.
struct AddressEntry {
    static constexpr std::size_t kMaxText = 40;
    enum class Step : std::uint8_t { Stay, Parsed, Cancelled };

    std::string text;   // as typed; one paste may take it past 40 bytes
    std::string error;  // shown in place of the prompt while not empty
    std::string host;
    std::uint16_t port = 0;
    std::uint16_t default_port = 0;

    // The whole entered text, unfiltered, while the text is shorter than 40 bytes.
    void type(const char* entered);
    // A key-down, key repeats included.
    Step key(SDL_Keycode key, SoundSink* sound);
    const std::string& prompt() const;
};

inline constexpr std::uint64_t kLanGiveUpMs = 10000;
inline constexpr std::uint64_t kLanLingerMs = 300;
inline constexpr std::uint64_t kPortNoticeMs = 10000;

struct LanConnectScreens {
    ScreenContext context;

    LanResult host(net::UdpTransport& transport, std::uint16_t port, std::uint32_t seed) const;
    LanResult join(net::UdpTransport& transport, std::uint16_t default_port) const;
    LanResult wait_for_hello(net::UdpTransport& transport, const LanWaitSpec& spec) const;
    // 1 an address was parsed into host and port, 2 cancelled, 3 window closed.
    std::uint8_t enter_address(AddressEntry& entry) const;
    LanResult port_unavailable(std::uint16_t port) const;

    // The frames as drawn, for the loops and for pictures of them.
    static void draw_wait(const UiContext& ui, const DialogSkin& skin, const LanWaitSpec& spec);
    static void draw_address(const UiContext& ui, const AddressEntry& entry);
    static void draw_port_notice(const UiContext& ui, const DialogSkin& skin, std::uint16_t port);
};

}  // namespace zephon::game
