/*
 * Runs UDP and TCP receivers against real sockets on the loopback and checks what reaches their
 * portals, how they end and what they report. A typical test sets the allowed peers, opens the
 * receiver on a free port, starts its thread, sends from a plain client socket and waits on the
 * portal. Close then wakes the thread from a blocking call, and Stop ends it. Chunks, end states
 * and reports can arrive on the receiver's thread, so the portal and the fixture each collect them
 * under a mutex. The last tests cover the adapter list and the text form of an address.
 */
#include "Runcible/IPTransceive.h"

#include "Bellcove/PrWin.h"

#include "platform/core/Thread.h"

#include "platform/testing/LoopbackPort.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// Every socket of these tests talks to 127.0.0.1 only.
namespace {

using namespace IPCom;

constexpr uint32_t kLoopback = 0x7F000001;

struct Report {
    PrWin::Category category;
    PrWin::Style style;
    std::wstring text;
};

// Records chunks and end states on the receiver thread; answers with a chosen state.
class Portal : public CReceiverPortal {
public:
    // Copies by length, so zero bytes inside a datagram survive. The returned state decides
    // whether the receiver goes on: any answer but connection_goon ends it.
    connection_state_t OnReceive(const char* bytes, int length) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        chunks.emplace_back(bytes, static_cast<size_t>(length));
        m_changed.notify_all();
        return answer;
    }
    void OnConnectionState(connection_state_t state) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        states.push_back(state);
        m_changed.notify_all();
    }
    // The condition is evaluated with the mutex held, so it may read chunks and states directly
    // but must not call Joined, which would lock the same mutex again. Gives false when the
    // condition still does not hold after three seconds.
    bool WaitFor(const std::function<bool()>& condition) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(3), condition);
    }
    std::string Joined() {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string all;
        for (const auto& chunk : chunks)
            all += chunk;
        return all;
    }

    // To be set before the receiver starts, since its thread reads this for each chunk.
    connection_state_t answer = connection_goon;
    std::vector<std::string> chunks;
    std::vector<connection_state_t> states;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

// Exposes the socket so a test can see what it is bound to.
class Receiver : public CReceiver {
public:
    using CReceiver::CReceiver;
    using CReceiver::ThreadHasTerminated;
    using CReceiver::WaitForThreadToExit;
    SOCKET Socket() const { return m_socket; }
};

sockaddr_in Loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(kLoopback);
    return address;
}

// One call sends one datagram, and an empty string still sends one without payload. Each call uses
// a new unbound socket, so the system picks the source port.
void SendDatagram(uint16_t port, const std::string& bytes) {
    const int sender = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to = Loopback(port);
    sendto(sender, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
    close(sender);
}

// A connected TCP client, or -1.
int Connect(uint16_t port) {
    const int client = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to = Loopback(port);
    if (connect(client, reinterpret_cast<sockaddr*>(&to), sizeof(to)) != 0) {
        close(client);
        return -1;
    }
    return client;
}

// Opens the receiver on a free loopback port and starts it; 0 when it cannot be opened.
uint16_t StartOnFreePort(CReceiver& receiver, int type) {
    // The receiver is listening as soon as this returns, so a test that needs a peer list from the
    // first packet on must set it before. No usable port is 0, which leaves that value free for
    // failure.
    const uint16_t port = platform::testing::FreeLoopbackPort(type);
    if (!receiver.Open(Loopback(port)))
        return 0;
    receiver.Start();
    return port;
}

class IPTransceive : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler may be called on a receiver's thread, hence the lock. It holds a pointer to
        // this fixture and must be removed before the fixture goes.
        PrWin::InstallOutputHandler([this](PrWin::Category c, PrWin::Style s, const wchar_t* text) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_reports.push_back({c, s, text});
        });
    }
    void TearDown() override { PrWin::UninstallOutputHandler(); }

    // Gives a copy, so callers can walk the reports while more are being added.
    std::vector<Report> Reports() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reports;
    }
    bool Reported(const std::wstring& start) {
        for (const Report& report : Reports())
            if (report.text.rfind(start, 0) == 0)
                return true;
        return false;
    }

    std::mutex m_mutex;
    std::vector<Report> m_reports;
};

TEST_F(IPTransceive, UdpReceiverBindsTheAnyAddressAndHandsEveryDatagramToItsPortal) {
    Portal portal;
    Receiver receiver(portal, ip_udp);
    receiver.SetAllowedPeers({kLoopback});
    const uint16_t port = platform::testing::FreeLoopbackPort(SOCK_DGRAM);
    ASSERT_TRUE(receiver.Open(Loopback(port)));
    EXPECT_TRUE(receiver.Connected());

    sockaddr_in bound{};
    socklen_t length = sizeof(bound);
    getsockname(receiver.Socket(), reinterpret_cast<sockaddr*>(&bound), &length);
    EXPECT_EQ(bound.sin_addr.s_addr, htonl(INADDR_ANY));
    EXPECT_EQ(ntohs(bound.sin_port), port);

    receiver.Start();
    // The largest payload that fits: 28 bytes go to the IPv4 header (20) and the UDP header (8).
    std::string large(CTranceiver::max_datagram_length - 28, '\0');
    // The pattern repeats only after 256 bytes, so most shifted or cut copies would differ from
    // it.
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 7);
    SendDatagram(port, "first");
    // The length is given because the text begins with a zero byte; without it the string would be
    // empty.
    SendDatagram(port, std::string("\0two\0", 5));
    SendDatagram(port, large);
    ASSERT_TRUE(portal.WaitFor([&] { return portal.chunks.size() == 3; }));
    EXPECT_EQ(portal.chunks[0], "first");
    EXPECT_EQ(portal.chunks[1], std::string("\0two\0", 5));
    EXPECT_EQ(portal.chunks[2], large);

    // Close interrupts the blocked receive: one end notification, then the thread stops.
    EXPECT_TRUE(receiver.Close());
    ASSERT_TRUE(portal.WaitFor([&] { return !portal.states.empty(); }));
    EXPECT_EQ(portal.states, std::vector<connection_state_t>{connection_ended});
    EXPECT_TRUE(receiver.Stop());
    EXPECT_FALSE(receiver.Connected());
    // A close asked for by the owner is no error and must leave no report.
    EXPECT_TRUE(Reports().empty());
}

TEST_F(IPTransceive, UdpReceiverCanBeOpenedAndStartedAgainAfterItStopped) {
    Portal portal;
    Receiver receiver(portal, ip_udp);
    receiver.SetAllowedPeers({kLoopback});
    // The same receiver and portal serve both rounds: the peer list set once still holds after the
    // restart, and the chunks add up, so round 0 waits for one and round 1 for two.
    for (int round = 0; round < 2; ++round) {
        const uint16_t port = StartOnFreePort(receiver, SOCK_DGRAM);
        ASSERT_NE(port, 0);
        SendDatagram(port, "round" + std::to_string(round));
        ASSERT_TRUE(portal.WaitFor([&] { return portal.chunks.size() == static_cast<size_t>(round + 1); }));
        receiver.Close();
        EXPECT_TRUE(receiver.Stop());
    }
    EXPECT_EQ(portal.chunks, (std::vector<std::string>{"round0", "round1"}));
}

TEST_F(IPTransceive, EmptyDatagramDoesNotEndTheReceiver) {
    Portal portal;
    Receiver receiver(portal, ip_udp);
    receiver.SetAllowedPeers({kLoopback});
    const uint16_t port = StartOnFreePort(receiver, SOCK_DGRAM);
    ASSERT_NE(port, 0);
    // On a TCP socket a receive of zero bytes means that the peer has closed; on UDP it is just an
    // empty datagram. The receiver must tell these apart, and it hands the empty one to no portal,
    // so "after" is the first chunk.
    SendDatagram(port, "");
    SendDatagram(port, "after");
    ASSERT_TRUE(portal.WaitFor([&] { return portal.chunks.size() == 1; }));
    EXPECT_EQ(portal.chunks[0], "after");
    EXPECT_TRUE(portal.states.empty());
    receiver.Close();
    EXPECT_TRUE(receiver.Stop());
}

TEST_F(IPTransceive, DatagramsOfPeersOutsideTheAllowedListAreDroppedAndReported) {
    Portal portal;
    Receiver receiver(portal, ip_udp);
    // Only a number in the list: no traffic ever goes to or comes from it.
    receiver.SetAllowedPeers({0x0A000001});
    const uint16_t port = StartOnFreePort(receiver, SOCK_DGRAM);
    ASSERT_NE(port, 0);
    SendDatagram(port, "intruder");
    const auto dropped = [&] { return Reported(L"IPCom::CReceiver::receive: datagram from 127.0.0.1:"); };
    // A dropped datagram never wakes the portal, so the reports are polled instead: 300 times 10
    // ms, about three seconds at most.
    for (int i = 0; i < 300 && !dropped(); ++i)
        usleep(10000);
    EXPECT_TRUE(dropped());
    EXPECT_TRUE(portal.chunks.empty());
    EXPECT_EQ(Reports().front().category, PrWin::CatCommunication);

    // Replaces the list while the receiver's thread is running; the next datagram is judged by the
    // new one, without reopening.
    receiver.SetAllowedPeers({0x0A000001, kLoopback});
    SendDatagram(port, "friend");
    ASSERT_TRUE(portal.WaitFor([&] { return portal.chunks.size() == 1; }));
    EXPECT_EQ(portal.chunks[0], "friend");
    receiver.Close();
    EXPECT_TRUE(receiver.Stop());
}

TEST_F(IPTransceive, TcpReceiverServesExactlyOneConnectionUntilThePeerCloses) {
    Portal portal;
    // No peer list is set in this test, and the loopback client is still expected to be served.
    Receiver receiver(portal, ip_tcp);
    const uint16_t port = StartOnFreePort(receiver, SOCK_STREAM);
    ASSERT_NE(port, 0);

    const int client = Connect(port);
    ASSERT_GE(client, 0);
    const std::string message = "<R>Result: 1\r\n";
    ASSERT_EQ(send(client, message.data(), message.size(), 0), static_cast<ssize_t>(message.size()));
    // TCP keeps no message boundaries, so the text may come in several chunks; the wait goes by
    // total size, not by number of chunks.
    ASSERT_TRUE(portal.WaitFor([&] {
        std::string all;
        for (const auto& chunk : portal.chunks)
            all += chunk;
        return all.size() == message.size();
    }));
    EXPECT_EQ(portal.Joined(), message);

    // The listening socket is gone once the first client was accepted.
    EXPECT_EQ(Connect(port), -1);

    close(client);
    ASSERT_TRUE(portal.WaitFor([&] { return !portal.states.empty(); }));
    EXPECT_EQ(portal.states, std::vector<connection_state_t>{connection_ended});
    // The thread ends by itself once the peer has closed, before the owner calls Close or Stop.
    EXPECT_TRUE(receiver.WaitForThreadToExit(3000));
    receiver.Close();
    EXPECT_TRUE(receiver.Stop());
    EXPECT_TRUE(Reports().empty());
}

TEST_F(IPTransceive, TcpConnectionOfAPeerOutsideTheAllowedListIsRefusedAndReported) {
    Portal portal;
    Receiver receiver(portal, ip_tcp);
    receiver.SetAllowedPeers({0x0A000001});
    const uint16_t port = StartOnFreePort(receiver, SOCK_STREAM);
    ASSERT_NE(port, 0);

    const int client = Connect(port);
    // Connecting succeeds even for a refused peer, because the system completes the handshake
    // before the receiver looks at the address.
    ASSERT_GE(client, 0);
    // The receiver may have closed the connection already; without MSG_NOSIGNAL, sending on it
    // could raise SIGPIPE and end the whole test process.
    send(client, "x", 1, MSG_NOSIGNAL);
    char byte = 0;
    // The receiver closes the refused connection.
    EXPECT_LE(recv(client, &byte, 1, 0), 0);
    close(client);
    // Checked at once, without polling, so the receiver has to write its report before it closes
    // the refused connection.
    EXPECT_TRUE(Reported(L"IPCom::CReceiver: connection from 127.0.0.1:"));
    EXPECT_EQ(Reports().front().style, PrWin::StyleWarning);
    EXPECT_TRUE(portal.chunks.empty());
    EXPECT_FALSE(receiver.ThreadHasTerminated());

    // Still listening for an allowed peer.
    receiver.SetAllowedPeers({kLoopback});
    const int allowed = Connect(port);
    ASSERT_GE(allowed, 0);
    send(allowed, "ok", 2, 0);
    ASSERT_TRUE(portal.WaitFor([&] { return !portal.chunks.empty(); }));
    EXPECT_EQ(portal.Joined(), "ok");
    close(allowed);
    receiver.Close();
    EXPECT_TRUE(receiver.Stop());
}

TEST_F(IPTransceive, PortalAnswerOtherThanGoOnEndsTheReceiverWithThatState) {
    // The portal's own answer comes back to it as the single end state, after exactly one chunk,
    // and the thread exits without a Close from the owner.
    for (connection_state_t answer : {connection_ended, connection_failed}) {
        Portal portal;
        portal.answer = answer;
        Receiver receiver(portal, ip_udp);
        receiver.SetAllowedPeers({kLoopback});
        const uint16_t port = StartOnFreePort(receiver, SOCK_DGRAM);
        ASSERT_NE(port, 0);
        SendDatagram(port, "stop here");
        ASSERT_TRUE(portal.WaitFor([&] { return !portal.states.empty(); }));
        EXPECT_EQ(portal.chunks.size(), 1u);
        EXPECT_EQ(portal.states, std::vector<connection_state_t>{answer});
        EXPECT_TRUE(receiver.WaitForThreadToExit(3000));
        receiver.Close();
        EXPECT_TRUE(receiver.Stop());
    }
}

TEST_F(IPTransceive, PortInUseFailsOpenWithTheBindReport) {
    const uint16_t port = platform::testing::FreeLoopbackPort(SOCK_STREAM);
    Portal first;
    Receiver holder(first, ip_tcp);
    // Opening alone takes the port; the holder is never started.
    ASSERT_TRUE(holder.Open(Loopback(port)));

    Portal second;
    Receiver receiver(second, ip_tcp);
    EXPECT_FALSE(receiver.Open(Loopback(port)));
    EXPECT_FALSE(receiver.Connected());
    const auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].category, PrWin::CatCommunication);
    EXPECT_EQ(reports[0].style, PrWin::StyleWarning);
    EXPECT_EQ(reports[0].text, L"IPCom::CReceiver::Open(): bind() failed: 'Address already in use'\n");
    // A failed Open leaves no socket behind, and Close on such a receiver still succeeds.
    EXPECT_EQ(receiver.Socket(), closed_socket);
    EXPECT_TRUE(receiver.Close());
}

// Holds the receiver thread just after it closed its listening socket, before the accepted
// connection takes its place, so that the owner's Close lands in that gap.
class SlowHandOverReceiver : public Receiver {
public:
    SlowHandOverReceiver(CReceiverPortal& portal, DWORD owner) : Receiver(portal, ip_tcp), m_owner(owner) {}
    // The receiver's thread calls the Close of this class, so it must have ended before the mutex
    // and the condition variable here are destroyed; the base destructor would be too late.
    ~SlowHandOverReceiver() override {
        Close();
        Stop();
    }
    bool Close() override {
        const bool closed = Receiver::Close();
        // Only the first Close made on the receiver's own thread is held up; the owner's calls
        // pass straight through.
        if (GetCurrentThreadId() != m_owner && !m_handOver) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_handOver = true;
            }
            m_changed.notify_all();
            // Sleeps after the lock is released, so that the owner can wake and has about 200 ms
            // to get its own Close into the gap.
            usleep(200000);
        }
        return closed;
    }
    bool WaitForHandOver() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(3), [this] { return m_handOver; });
    }

private:
    const DWORD m_owner;
    bool m_handOver = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

TEST_F(IPTransceive, CloseDuringTheHandOverToTheAcceptedConnectionStillEndsTheReceiver) {
    Portal portal;
    SlowHandOverReceiver receiver(portal, GetCurrentThreadId());
    const uint16_t port = StartOnFreePort(receiver, SOCK_STREAM);
    ASSERT_NE(port, 0);
    const int client = Connect(port);
    ASSERT_GE(client, 0);
    ASSERT_TRUE(receiver.WaitForHandOver());

    // The accepted connection must be closed too, or the thread stays blocked on it.
    EXPECT_TRUE(receiver.Close());
    EXPECT_TRUE(receiver.Stop());
    EXPECT_FALSE(receiver.Connected());
    // If the connection were left open, the receive would give -1 after two seconds instead of
    // hanging; only an orderly close gives the 0 expected below.
    timeval wait{2, 0};
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    char byte = 0;
    EXPECT_EQ(recv(client, &byte, 1, 0), 0);
    close(client);
}

TEST_F(IPTransceive, CloseWhileWaitingForTheConnectionEndsTheThreadSilently) {
    Portal portal;
    Receiver receiver(portal, ip_tcp);
    ASSERT_TRUE(receiver.Open(Loopback(platform::testing::FreeLoopbackPort(SOCK_STREAM))));
    receiver.Start();
    // Gives the thread time to block while waiting for a client, so that Close has something to
    // interrupt.
    usleep(20000);
    EXPECT_TRUE(receiver.Close());
    EXPECT_TRUE(receiver.WaitForThreadToExit(3000));
    EXPECT_TRUE(receiver.Stop());
    // No connection was ever accepted, so the portal hears of no end, unlike when an accepted
    // connection closes.
    EXPECT_TRUE(portal.states.empty());
    EXPECT_TRUE(Reports().empty());
}

TEST_F(IPTransceive, CloseOfANeverOpenedTransceiverSucceedsSilently) {
    Portal portal;
    Receiver receiver(portal, ip_udp);
    EXPECT_TRUE(receiver.Close());
    EXPECT_FALSE(receiver.Connected());
    EXPECT_TRUE(Reports().empty());
}

TEST(AdapterAddressCollection, FindsTheLoopbackAdapterOnlyAfterCollecting) {
    CAdapterAddressCollection adapters;
    EXPECT_EQ(adapters.SocketByName(L"lo"), nullptr);
    adapters.Create();
    ASSERT_NE(adapters.Addresses(), nullptr);
    // Creating the address list is only the first step: the addresses are there, but lookup by
    // name finds nothing until the adapters have been collected from them.
    EXPECT_EQ(adapters.SocketByName(L"lo"), nullptr);

    adapters.CollectAdapters();
    const sockaddr_in* loopback = adapters.SocketByName(L"lo");
    ASSERT_NE(loopback, nullptr);
    EXPECT_EQ(ntohl(loopback->sin_addr.s_addr), kLoopback);
    EXPECT_EQ(adapters.SocketByName(L"no-such-adapter"), nullptr);
    for (const auto& entry : adapters.Adapters())
        EXPECT_EQ(entry.address->sin_family, AF_INET);
}

TEST(GetIPAddress, WritesAddressAndPortAndRefusesASmallBuffer) {
    sockaddr_in address = Loopback(5000);
    wchar_t text[32] = {};
    ASSERT_TRUE(GetIPAddress(reinterpret_cast<sockaddr*>(&address), sizeof(address), text, 32));
    EXPECT_STREQ(text, L"127.0.0.1:5000");

    // Port 0 counts as no port, so the colon and the number are left out.
    address.sin_port = 0;
    ASSERT_TRUE(GetIPAddress(reinterpret_cast<sockaddr*>(&address), sizeof(address), text, 32));
    EXPECT_STREQ(text, L"127.0.0.1");

    EXPECT_FALSE(GetIPAddress(reinterpret_cast<sockaddr*>(&address), sizeof(address), text, 5));
    EXPECT_FALSE(GetIPAddress(reinterpret_cast<sockaddr*>(&address), 4, text, 32));
}

}  // namespace
