// Close on the owner's thread while the receiver thread waits in its socket: the descriptor must
// stay the receiver's until it has ended (a descriptor closed under it could be reused and then
// read by the wrong code). Under ThreadSanitizer a close racing with the receive is reported.

#include "Runcible/IPTransceive.h"

#include "platform/core/Thread.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

namespace {

using namespace IPCom;

class Portal : public CReceiverPortal {
public:
    connection_state_t OnReceive(const char*, int) override { return connection_goon; }
    void OnConnectionState(connection_state_t state) override { ends.push_back(state); }
    std::vector<connection_state_t> ends;
};

class Receiver : public CReceiver {
public:
    using CReceiver::CReceiver;
    using CReceiver::WaitForThreadToExit;
    SOCKET Socket() const { return m_socket; }
};

sockaddr_in Loopback() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = 0;  // any free port
    address.sin_addr.s_addr = htonl(0x7F000001);
    return address;
}

TEST(ReceiverCloseRace, CloseWhileReceivingLeavesTheDescriptorToTheReceiverThread) {
    for (ip_t transport : {ip_udp, ip_tcp}) {
        SCOPED_TRACE(transport == ip_udp ? "udp" : "tcp");
        Portal portal;
        Receiver receiver(portal, transport);
        ASSERT_TRUE(receiver.Open(Loopback()));
        const SOCKET socket = receiver.Socket();
        ASSERT_GE(socket, 0);
        receiver.Start();
        // Let the thread reach its blocking receive (or accept).
        usleep(50000);
        EXPECT_TRUE(receiver.Close());
        EXPECT_FALSE(receiver.Connected());
        ASSERT_TRUE(receiver.WaitForThreadToExit(3000));
        EXPECT_TRUE(receiver.Stop());
        // The receiver closed it when it ended: nothing is left open.
        EXPECT_EQ(receiver.Socket(), closed_socket);
        EXPECT_EQ(fcntl(socket, F_GETFD), -1);
        EXPECT_TRUE(receiver.Close());
    }
}

TEST(ReceiverCloseRace, CloseOfAReceiverThatWasNeverStartedClosesAtOnce) {
    Portal portal;
    Receiver receiver(portal, ip_udp);
    ASSERT_TRUE(receiver.Open(Loopback()));
    const SOCKET socket = receiver.Socket();
    EXPECT_TRUE(receiver.Close());
    EXPECT_EQ(receiver.Socket(), closed_socket);
    EXPECT_EQ(fcntl(socket, F_GETFD), -1);
}

}  // namespace
