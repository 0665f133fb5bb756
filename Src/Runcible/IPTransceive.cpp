#include "Runcible/IPTransceive.h"

#include "Bellcove/PrWin.h"
#include "Fundrel/CriticalSection.h"

#include "platform/core/Thread.h"
#include "platform/core/Time.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace IPCom {

namespace {

// The socket layer is POSIX, so its errors carry the C library's texts.
CString ErrorText(int error) {
    char buffer[256] = {};
    const char* text = strerror_r(error, buffer, sizeof(buffer));
    return platform::FromUtf8(text);
}

CString PeerText(const sockaddr_in& address) {
    wchar_t text[64] = {};
    if (!GetIPAddress(reinterpret_cast<const sockaddr*>(&address), sizeof(address), text, 64))
        return CString(L"?");
    return CString(text);
}

}  // namespace

// ---- Transceiver ----

CTranceiver::CTranceiver(ip_t transport)
    : m_socket(closed_socket), m_connected(false), m_type(transport == ip_udp ? SOCK_DGRAM : SOCK_STREAM),
      m_protocol(transport == ip_udp ? IPPROTO_UDP : IPPROTO_TCP) {}

CTranceiver::~CTranceiver() { Close(); }

bool CTranceiver::Open(const sockaddr_in&) {
    m_socket = socket(AF_INET, m_type | SOCK_CLOEXEC, m_protocol);
    if (m_socket < 0) {
        const int error = errno;
        m_socket = closed_socket;
        m_connected = false;
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                      L"IPCom::CTranceiver::Open(): socket() failed: '%s'\n", ErrorText(error));
        return false;
    }
    m_connected = true;
    return true;
}

bool CTranceiver::Close() {
    CCriticalSectionLock lock(m_socketLock);
    return CloseLocked(m_receiving && GetCurrentThreadId() == m_receiver);
}

bool CTranceiver::CloseLocked(bool onReceiverThread) {
    if (!m_connected || m_socket == closed_socket)
        return true;
    m_connected = false;
    const SOCKET socket = m_socket;
    // Shutting down wakes a thread blocked in accept or recv on this socket (closing does not).
    shutdown(socket, SHUT_RDWR);
    // A running receiver may still be in a call on the descriptor: it closes it when it ends,
    // so the number cannot be reused under it.
    if (m_receiving && !onReceiverThread)
        return true;
    m_socket = closed_socket;
    return CloseDescriptor(socket);
}

bool CTranceiver::CloseDescriptor(SOCKET socket) {
    if (close(socket) != 0) {
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleLine,
                      L"IPCom::CTranceiver::Close(): closesocket() failed: '%s'\n", ErrorText(errno));
        return false;
    }
    return true;
}

void CTranceiver::ReceiverEnded() {
    CCriticalSectionLock lock(m_socketLock);
    m_receiving = false;
    // Closed meanwhile by the owner, who left the descriptor to this thread.
    if (!m_connected && m_socket != closed_socket) {
        const SOCKET socket = m_socket;
        m_socket = closed_socket;
        CloseDescriptor(socket);
    }
}

void CTranceiver::Start() {
    {
        CCriticalSectionLock lock(m_socketLock);
        m_receiving = true;
    }
    if (!Launch(L"IPCom::CTranceiver"))
        ReceiverEnded();
}

bool CTranceiver::Stop() { return Terminate(); }

void CTranceiver::SetAllowedPeers(const std::vector<uint32_t>& peers) {
    CCriticalSectionLock lock(m_peersLock);
    m_allowedPeers = peers;
}

std::vector<uint32_t> CTranceiver::AllowedPeers() const {
    CCriticalSectionLock lock(m_peersLock);
    return m_allowedPeers;
}

bool CTranceiver::PeerAllowed(const sockaddr_in& address) const {
    CCriticalSectionLock lock(m_peersLock);
    if (m_allowedPeers.empty())
        return true;
    return std::find(m_allowedPeers.begin(), m_allowedPeers.end(), ntohl(address.sin_addr.s_addr)) !=
           m_allowedPeers.end();
}

// ---- Receiver ----

CReceiverPortal::~CReceiverPortal() = default;

CReceiver::CReceiver(CReceiverPortal& portal, ip_t transport)
    : CTranceiver(transport), m_portal(portal), m_buffer(max_datagram_length) {}

CReceiver::~CReceiver() {
    Close();
    Stop();
}

bool CReceiver::Open(const sockaddr_in& address) {
    sockaddr_in local = address;
    if (m_type == SOCK_DGRAM)
        local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (!CTranceiver::Open(local))
        return false;
    m_connected = false;
    if (::bind(m_socket, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0) {
        const int error = errno;
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning, L"IPCom::CReceiver::Open(): bind() failed: '%s'\n",
                      ErrorText(error));
        // The socket exists but is not marked open, so Close would leave it behind.
        close(m_socket);
        m_socket = closed_socket;
        return false;
    }
    if (m_type == SOCK_STREAM && ::listen(m_socket, SOMAXCONN) != 0) {
        const int error = errno;
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                      L"IPCom::CReceiver::Open(): listen() failed: '%s'\n", ErrorText(error));
        m_connected = true;
        Close();
        return false;
    }
    m_connected = true;
    return true;
}

UINT CReceiver::Thread() {
    {
        CCriticalSectionLock lock(m_socketLock);
        m_receiver = GetCurrentThreadId();
    }
    const UINT result = Receive();
    ReceiverEnded();
    return result;
}

UINT CReceiver::Receive() {
    if (m_type == SOCK_STREAM && !AcceptOne())
        return 0;
    while (true) {
        if (CheckEvent(m_pleaseExitEvent))
            return 0;
        const connection_state_t state = ReceiveStep();
        if (state == connection_goon)
            continue;
        m_portal.OnConnectionState(state);
        return 0;
    }
}

bool CReceiver::AcceptOne() {
    while (true) {
        sockaddr_in peer{};
        socklen_t length = sizeof(peer);
        const SOCKET listening = m_socket;
        const SOCKET connection = accept4(listening, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
        if (connection < 0) {
            const int error = errno;
            // Close on the owner's thread interrupts the wait: no message then.
            const bool interrupted = !m_connected || error == EINTR || error == EBADF;
            if (!interrupted)
                PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                              L"IPCom::CReceiver::Open(): accept() failed: '%s'\n", ErrorText(error));
            Close();
            return false;
        }
        if (!PeerAllowed(peer)) {
            PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                          L"IPCom::CReceiver: connection from %s refused: peer not allowed\n", PeerText(peer));
            close(connection);
            continue;
        }
        CCriticalSectionLock lock(m_socketLock);
        // The owner closed the listening socket after the connection was accepted.
        if (!m_connected) {
            close(connection);
            return false;
        }
        if (!Close()) {
            close(connection);
            return false;
        }
        m_socket = connection;
        m_connected = true;
        return true;
    }
}

connection_state_t CReceiver::ReceiveStep() {
    sockaddr_in peer{};
    socklen_t length = sizeof(peer);
    const ssize_t received =
        recvfrom(m_socket, m_buffer.data(), m_buffer.size(), 0, reinterpret_cast<sockaddr*>(&peer), &length);
    if (received < 0) {
        const int error = errno;
        if (!m_connected || error == EBADF || error == ECONNABORTED)
            return connection_ended;
        if (error == EINTR)
            return connection_goon;
        if (error == ENOTCONN) {
            PrWin::Output(PrWin::CatCommunication, PrWin::StyleLine,
                          L"IPCom::CReceiver::receive: waiting for connection\n");
            Sleep(500);
            return connection_goon;
        }
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleLine,
                      L"IPCom::CReceiver::receive: recvfrom() failed: '%s'\n", ErrorText(error));
        return connection_failed;
    }
    const bool datagram = m_type == SOCK_DGRAM;
    if (datagram && m_connected && !PeerAllowed(peer)) {
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleLine,
                      L"IPCom::CReceiver::receive: datagram from %s dropped: peer not allowed\n", PeerText(peer));
        return connection_goon;
    }
    if (received == 0) {
        // An empty datagram is not the end of a connection; only a closed socket is.
        return datagram && m_connected ? connection_goon : connection_ended;
    }
    return m_portal.OnReceive(m_buffer.data(), static_cast<int>(received));
}

// ---- Adapter addresses ----

CAdapterAddressCollection::CAdapterAddressCollection() : m_adapters(nullptr) {}

CAdapterAddressCollection::~CAdapterAddressCollection() { FreeAdapters(); }

void CAdapterAddressCollection::FreeAdapters() {
    m_addresses.clear();
    if (m_adapters)
        freeifaddrs(m_adapters);
    m_adapters = nullptr;
}

void CAdapterAddressCollection::Create() {
    FreeAdapters();
    if (getifaddrs(&m_adapters) != 0)
        m_adapters = nullptr;
}

void CAdapterAddressCollection::CollectAdapters() {
    m_addresses.clear();
    for (const ifaddrs* adapter = m_adapters; adapter; adapter = adapter->ifa_next) {
        if (!adapter->ifa_addr)
            continue;
        const CString name = platform::FromUtf8(adapter->ifa_name ? adapter->ifa_name : "");
        TRACE(L"\tFriendly name: %s\n", static_cast<const wchar_t*>(name));
        if (adapter->ifa_addr->sa_family == AF_INET)
            m_addresses.push_back({reinterpret_cast<const sockaddr_in*>(adapter->ifa_addr), name});
    }
}

const sockaddr_in* CAdapterAddressCollection::SocketByName(const CString& name) const {
    for (const Address& entry : m_addresses)
        if (entry.friendlyName == name)
            return entry.address;
    return nullptr;
}

bool GetIPAddress(const sockaddr* address, int length, wchar_t* buffer, unsigned long bufferLength) {
    char host[INET6_ADDRSTRLEN] = {};
    unsigned port = 0;
    bool converted = false;
    if (address && address->sa_family == AF_INET && length >= static_cast<int>(sizeof(sockaddr_in))) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        converted = inet_ntop(AF_INET, &v4->sin_addr, host, sizeof(host)) != nullptr;
        port = ntohs(v4->sin_port);
    } else if (address && address->sa_family == AF_INET6 && length >= static_cast<int>(sizeof(sockaddr_in6))) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        converted = inet_ntop(AF_INET6, &v6->sin6_addr, host, sizeof(host)) != nullptr;
        port = ntohs(v6->sin6_port);
    }
    std::string text = host;
    if (converted && port != 0)
        text = (address->sa_family == AF_INET6 ? "[" + text + "]" : text) + ":" + std::to_string(port);
    if (!converted || !buffer || text.size() + 1 > bufferLength) {
        TRACE(L"WSAAddressToString failed with %u\n", static_cast<unsigned>(converted ? ENOBUFS : EINVAL));
        return false;
    }
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = L'\0';
    return true;
}

}  // namespace IPCom
