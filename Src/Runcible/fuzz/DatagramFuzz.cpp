// The datagram receive path: each input goes as one UDP datagram over the loopback to a
// receiver on its own thread, whose portal must get exactly those bytes.
#include "Runcible/IPTransceive.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

using namespace IPCom;

namespace {

constexpr uint32_t kLoopback = 0x7F000001;
// The largest payload of one IPv4 UDP datagram.
constexpr size_t kMaxPayload = 65507;

class Portal : public CReceiverPortal {
public:
    connection_state_t OnReceive(const char* bytes, int length) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_received.emplace_back(bytes, static_cast<size_t>(length));
        m_changed.notify_all();
        return connection_goon;
    }
    void OnConnectionState(connection_state_t) override {}

    // The next datagram received, or false after a few seconds without one.
    bool Next(std::string& datagram) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_changed.wait_for(lock, std::chrono::seconds(5), [this] { return !m_received.empty(); }))
            return false;
        datagram = std::move(m_received.front());
        m_received.erase(m_received.begin());
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_received;
};

sockaddr_in Loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(kLoopback);
    return address;
}

struct Link {
    Portal portal;
    CReceiver receiver{portal, ip_udp};
    int sender = -1;
    sockaddr_in to{};

    Link() {
        receiver.SetAllowedPeers({kLoopback});
        // A free port: bind a probe to port 0 and take the one it got.
        int const probe = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address = Loopback(0);
        bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
        close(probe);
        to = Loopback(ntohs(address.sin_port));
        FUZZ_CHECK(receiver.Open(to));
        receiver.Start();
        sender = socket(AF_INET, SOCK_DGRAM, 0);
        int buffer = 1 << 20;
        setsockopt(sender, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    }
    ~Link() {
        receiver.Stop();
        close(sender);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Link link;
    std::string const datagram(reinterpret_cast<const char*>(data), std::min(size, kMaxPayload));
    if (datagram.empty())
        return 0;  // an empty datagram reaches no portal
    ssize_t const sent = sendto(link.sender, datagram.data(), datagram.size(), 0,
                                reinterpret_cast<const sockaddr*>(&link.to), sizeof link.to);
    FUZZ_CHECK(sent == static_cast<ssize_t>(datagram.size()));
    std::string received;
    FUZZ_CHECK(link.portal.Next(received));
    FUZZ_CHECK(received == datagram);
    return 0;
}
