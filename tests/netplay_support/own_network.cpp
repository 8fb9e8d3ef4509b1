/*
 * Gives the calling process a network namespace of its own and brings its loopback interface up,
 * returning whether both steps worked.
 */
#include "tests/netplay_support/own_network.h"

#ifdef __linux__
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#endif

namespace zephon::test {

bool own_network() {
#ifndef __linux__
    return false;  // network namespaces are Linux's
#else
    // Refused without the needed privilege; the process then stays in the shared network.
    if (unshare(CLONE_NEWNET) != 0) return false;
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = fd >= 0 && ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    // Reads the loopback's flags first, then writes them back with IFF_UP added, so the others are
    // kept.
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    up = up && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    if (fd >= 0) close(fd);
    return up;
#endif
}

}  // namespace zephon::test
