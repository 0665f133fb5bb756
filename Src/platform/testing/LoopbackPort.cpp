/*
 * Binds a probe socket to port 0 so that the kernel picks an unused port, reads the number back
 * and closes the probe, which leaves the port free but not reserved for the caller.
 */
#include "platform/testing/LoopbackPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::testing {

uint16_t FreeLoopbackPort(int type) {
    const int probe = ::socket(AF_INET, type, 0);
    if (probe < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    uint16_t port = 0;
    // sin_port is still zero here, which asks bind for a free port.
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(probe);
    return port;
}

}  // namespace platform::testing
