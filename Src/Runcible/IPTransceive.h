#pragma once
// A socket endpoint on its own thread: a receiver for UDP datagrams or one TCP connection that
// hands every received chunk to a callback interface, the machine's IPv4 adapter addresses,
// and an address-to-text function.

#include "Runcible/ThreadController.h"

#include "platform/core/CString.h"
#include "platform/core/Sync.h"

#include <atomic>
#include <cstdint>
#include <vector>
#include "Runcible/RuncibleExport.h"

struct sockaddr;
struct sockaddr_in;
struct ifaddrs;

namespace IPCom {

// 0 selects UDP, any other value TCP.
enum ip_t : int {
    ip_udp = 0,
    ip_tcp = 1
};

// The result of one receive step.
enum connection_state_t : int {
    connection_ended = 0,  // closed by the peer, interrupted or aborted
    connection_goon = 1,   // go on receiving
    connection_failed = 2  // receiving failed
};

using SOCKET = int;
constexpr SOCKET closed_socket = -1;

class RUNCIBLE_EXPORT CTranceiver : public CThreadController {
public:
    static constexpr int max_datagram_length = 65535;

    explicit CTranceiver(ip_t transport);
    ~CTranceiver() override;

    // Creates the socket (the address is for derived classes).
    virtual bool Open(const sockaddr_in& address);
    // True also when there was nothing to close. Ends a blocking accept or receive of the
    // thread; while the thread runs, the socket is shut down here and closed by the thread
    // when it ends.
    virtual bool Close();

    void Start();
    bool Stop();
    bool Connected() const { return m_connected; }

    // IPv4 host addresses (host byte order, 0x7F000001 = 127.0.0.1) that may send; empty lets
    // every peer in. Datagrams and connections of other peers are dropped and reported.
    void SetAllowedPeers(const std::vector<uint32_t>& peers);
    std::vector<uint32_t> AllowedPeers() const;

protected:
    // True when the peer at `address` may send (always with an empty list).
    bool PeerAllowed(const sockaddr_in& address) const;

    std::atomic<SOCKET> m_socket;
    std::atomic<bool> m_connected;
    int m_type;
    int m_protocol;
    // Close on the owner's thread and the receiver thread's hand-over from the listening socket
    // to the accepted connection exclude each other, so a Close in between closes the connection.
    CCriticalSection m_socketLock;
    // From Start until the receiver thread ends (under m_socketLock); meanwhile Close only shuts
    // the socket down and the thread closes it.
    bool m_receiving = false;
    DWORD m_receiver = 0;  // the receiver thread, once it runs (under m_socketLock)

    // The receiver thread's last step: closes a socket the owner closed meanwhile.
    void ReceiverEnded();

private:
    // With m_socketLock held.
    bool CloseLocked(bool onReceiverThread);
    static bool CloseDescriptor(SOCKET socket);

    std::vector<uint32_t> m_allowedPeers;
    mutable CCriticalSection m_peersLock;
};

// What a receiver's owner implements to get the data; both calls come on the receiver thread.
class RUNCIBLE_EXPORT CReceiverPortal {
public:
    virtual ~CReceiverPortal();
    // Every received chunk; the result decides whether the receiver goes on (1) or ends.
    virtual connection_state_t OnReceive(const char* bytes, int length) = 0;
    // Once, when the receiver ends because a step gave a state other than 1.
    virtual void OnConnectionState(connection_state_t state) = 0;
};

class RUNCIBLE_EXPORT CReceiver : public CTranceiver {
public:
    CReceiver(CReceiverPortal& portal, ip_t transport);
    // Closes and stops the thread, which uses this object to the end.
    ~CReceiver() override;

    // UDP binds to the any-address with the given port, TCP to the address itself and listens.
    bool Open(const sockaddr_in& address) override;

protected:
    UINT Thread() override;

private:
    UINT Receive();
    bool AcceptOne();
    connection_state_t ReceiveStep();

    CReceiverPortal& m_portal;
    std::vector<char> m_buffer;
};

// The machine's adapters and their IPv4 unicast addresses.
class RUNCIBLE_EXPORT CAdapterAddressCollection {
public:
    struct Address {
        const sockaddr_in* address;  // inside the adapter list
        CString friendlyName;
    };

    CAdapterAddressCollection();
    // A copy would share the adapter block that each frees.
    CAdapterAddressCollection(const CAdapterAddressCollection&) = delete;
    CAdapterAddressCollection& operator=(const CAdapterAddressCollection&) = delete;
    ~CAdapterAddressCollection();

    // Replaces the adapter list by a fresh query; empty on failure.
    void Create();
    // Rebuilds the address list from the adapter list.
    void CollectAdapters();
    // The first kept address of the adapter with that name, or null.
    const sockaddr_in* SocketByName(const CString& name) const;

    const std::vector<Address>& Adapters() const { return m_addresses; }
    const ifaddrs* Addresses() const { return m_adapters; }

private:
    void FreeAdapters();

    ifaddrs* m_adapters;
    std::vector<Address> m_addresses;
};

// The address as text ("127.0.0.1:5000"; without the port when it is 0); false when it cannot
// be converted or does not fit into bufferLength characters.
RUNCIBLE_EXPORT bool GetIPAddress(const sockaddr* address, int length, wchar_t* buffer, unsigned long bufferLength);

}  // namespace IPCom
