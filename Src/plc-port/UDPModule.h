#pragma once
// CUDPModule: PLC lines over UDP. Every datagram that arrives on the local port from an allowed
// peer is one line on the "Output" wire (on the main thread); every answer on the "Input" wire
// goes to the proxy as a datagram, answers queued together leaving in one. The local port opens
// only when the configured adapter has an IPv4 address and the proxy resolves to one. Settings:
// the module's name with "-Params" (proxy, adapter, local port, proxy port) and
// "-AllowedPeers" (IPv4 addresses that may send; the proxy's address when missing).
// Threads: the receiver thread converts and queues, the sender thread sends, the main thread
// runs the wires and settings.

#include "plc-port/serial/SerPortTestPage.h"

#include "module-framework/WiredModule.h"

#include "Runcible/CentralMessageService.h"
#include "Runcible/IPTransceive.h"

#include "platform/core/CString.h"
#include "platform/core/Sync.h"

#include <deque>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <vector>
#include "plc-port/PlexoExport.h"

class PLEXO_EXPORT CUDPModule : public CWiredModule {
    DECLARE_DYNCREATE(CUDPModule)
public:
    CUDPModule();
    ~CUDPModule() override;

    void OnPopupDialog() override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int command) override;
    void OnDialogNotify(CDialog* dialog, int code) override;
    long OnSpecialPostCreate() override;
    void Lookup(lookup::mode mode) override;

    bool prepare();
    bool get_local_socket();
    bool get_proxy_socket();
    bool open();
    bool close();
    void udp_received();
    long OnInputData(unsigned long length, void const* data, wchar_t const* text, void const* extra);
    void PseudoReceive(CString const& text);
    // The line a datagram makes: its bytes in the ANSI code page, at most 65535 characters.
    static std::wstring DatagramToLine(char const* bytes, int length);

    CString const& ProxyString() const { return m_proxyString; }
    CString const& AdapterString() const { return m_adapterString; }
    unsigned int ProxyPort() const { return m_proxyPort; }
    unsigned int LocalPort() const { return m_localPort; }
    std::vector<IPCom::CAdapterAddressCollection::Address> const& Adapters() const { return m_adapters.Adapters(); }
    plexo::CSerPortTestPage& TestPage() { return m_testPage; }
    bool IsOpen() const { return m_open; }

    CString m_proxyString;
    CString m_adapterString;
    unsigned int m_localPort = 9601;
    unsigned int m_proxyPort = 9602;
    // Empty: the proxy alone may send.
    std::vector<CString> m_allowedPeers;

private:
    class CUDPModulePortal : public IPCom::CReceiverPortal {
    public:
        explicit CUDPModulePortal(CUDPModule& module) : m_module(module) {}
        IPCom::connection_state_t OnReceive(char const* bytes, int length) override;
        void OnConnectionState(IPCom::connection_state_t) override {}
        bool Pop(std::wstring& line);

    private:
        CUDPModule& m_module;
        std::mutex m_lock;
        std::deque<std::wstring> m_lines;
    };

    class CSender : public IPCom::CTranceiver {
    public:
        CSender() : IPCom::CTranceiver(IPCom::ip_udp) {}
        ~CSender() override;
        bool Open(sockaddr_in const& address) override;
        void Push(CString const& text);
        void Clear();

    protected:
        UINT Thread() override;

    private:
        void send();

        CEvent m_dataQueued;
        std::mutex m_lock;
        std::deque<std::wstring> m_queue;
        sockaddr_in m_destination{};
    };

    std::vector<uint32_t> PeersToAllow() const;

    plexo::CSerPortTestPage m_testPage;
    IPCom::CAdapterAddressCollection m_adapters;
    sockaddr_in m_localAddress{};
    sockaddr_in m_proxyAddress{};
    CUDPModulePortal m_portal;
    CSender m_sender;
    IPCom::CReceiver m_receiver;
    bool m_open = false;
    CCentralMessageService m_messageService;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
