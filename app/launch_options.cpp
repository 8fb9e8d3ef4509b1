#include "app/launch_options.h"

#include "data/settings/options_ini.h"

namespace zephon::game {

bool LaunchOptions::automated_run() const {
    return automated || demo_ticks > 0 || !demo_shots.empty() || !page_name.empty() ||
           !menu_shot.empty();
}

void LaunchOptions::set_stun_address(const std::string& text) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos) {
        stun_host = text;
        return;
    }
    stun_host = text.substr(0, colon);
    stun_port = static_cast<std::uint16_t>(parse_atol_i32(text.substr(colon + 1)));
}

}  // namespace zephon::game
