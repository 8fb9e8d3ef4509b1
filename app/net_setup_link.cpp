/*
 * Pumps the link's exchange with the application clock in milliseconds, when it has one.
 */
#include "app/net_setup_link.h"

#include "app/app_clock.h"

namespace zephon::game {

void NetSetupLink::pump() const {
    if (exchange != nullptr) exchange->pump(app_ticks_ms());
}

}  // namespace zephon::game
