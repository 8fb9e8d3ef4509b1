/*
 * Decides whether a launch is a scripted run, and splits a STUN address given on the command line
 * into host and port.
 */
#include "app/launch_options.h"

#include "data/texts/text_fields.h"

namespace zephon::game {

bool LaunchOptions::automated_run() const {
    return automated || demo_ticks > 0 || !demo_shots.empty() || !page_name.empty() ||
           !menu_shot.empty();
}

bool LaunchOptions::set_stun_address(const std::string& text) {
    // The last colon is used, so "a:b:99" gives host "a:b" and port 99. A bad port leaves the host
    // unchanged too.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos) {
        stun_host = text;
        return true;
    }
    const auto port = parse_decimal(text.substr(colon + 1), 1, 65535);
    if (!port) return false;
    stun_host = text.substr(0, colon);
    stun_port = static_cast<std::uint16_t>(*port);
    return true;
}

}  // namespace zephon::game
