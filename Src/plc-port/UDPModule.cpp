#include "plc-port/UDPModule.h"

#include "plc-port/PlexoStrings.h"
#include "plc-port/PlexoWindows.h"

#include "module-framework/RawDataWires.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/CodePage.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <netdb.h>
#include <sys/socket.h>

IMPLEMENT_DYNCREATE(CUDPModule, CWiredModule)

namespace {

constexpr int kMaxDatagram = IPCom::CTranceiver::max_datagram_length;

// "\n" unless the text already ends a line.
CString WithLineEnd(std::wstring const& text) {
    CString shown(text.c_str(), static_cast<int>(text.size()));
    if (text.empty() || (text.back() != L'\r' && text.back() != L'\n'))
        shown += L"\n";
    return shown;
}

}  // namespace

// ---- Receiving ----

std::wstring CUDPModule::DatagramToLine(char const* bytes, int length) {
    std::wstring line = platform::Utf8ToWide(std::string_view(bytes, static_cast<std::size_t>(std::max(length, 0))));
    if (line.size() > static_cast<std::size_t>(kMaxDatagram))
        line.resize(static_cast<std::size_t>(kMaxDatagram));
    return line;
}

IPCom::connection_state_t CUDPModule::CUDPModulePortal::OnReceive(char const* bytes, int length) {
    std::wstring line = DatagramToLine(bytes, length);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_lines.push_back(std::move(line));
    }
    std::weak_ptr<bool> alive = m_module.m_alive;
    CUDPModule* module = &m_module;
    CCentralMessageService::ScheduleDelayedMessage([module, alive] {
        if (auto const living = alive.lock(); living && *living)
            module->udp_received();
    });
    return IPCom::connection_goon;
}

bool CUDPModule::CUDPModulePortal::Pop(std::wstring& line) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_lines.empty())
        return false;
    line = std::move(m_lines.front());
    m_lines.pop_front();
    return true;
}

// ---- Sending ----

CUDPModule::CSender::~CSender() {
    Stop();
    Close();
}

bool CUDPModule::CSender::Open(sockaddr_in const& address) {
    m_destination = address;
    return IPCom::CTranceiver::Open(address);
}

void CUDPModule::CSender::Push(CString const& text) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_queue.emplace_back(text.GetString(), static_cast<std::size_t>(text.GetLength()));
    }
    m_dataQueued.SetEvent();
}

void CUDPModule::CSender::Clear() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_queue.clear();
}

UINT CUDPModule::CSender::Thread() {
    HANDLE const handles[] = {PleaseExitEvent(), m_dataQueued};
    while (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1)
        send();
    ReceiverEnded();
    return 0;
}

void CUDPModule::CSender::send() {
    while (true) {
        std::wstring datagram;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_queue.empty())
                return;
            while (!m_queue.empty()) {
                std::wstring const& message = m_queue.front();
                if (message.size() >= static_cast<std::size_t>(kMaxDatagram)) {
                    PrWin::Output(L"IPCom::CSender::send(): Message exceeds maximum datagram size, dismissed\n",
                                  PrWin::CatCommunication, PrWin::StyleLine);
                    m_queue.pop_front();
                    continue;
                }
                if (datagram.size() + message.size() >= static_cast<std::size_t>(kMaxDatagram)) {
                    PrWin::Output(L"IPCom::CSender::send(): Input exceeds maximum datagram size\n",
                                  PrWin::CatCommunication, PrWin::StyleLine);
                    break;
                }
                datagram += message;
                m_queue.pop_front();
            }
        }
        if (datagram.empty())
            continue;
        std::string bytes = platform::WideToUtf8(datagram);
        if (bytes.size() > static_cast<std::size_t>(kMaxDatagram))
            bytes.resize(static_cast<std::size_t>(kMaxDatagram));
        if (::sendto(m_socket, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr const*>(&m_destination),
                     sizeof m_destination) < 0) {
            CString const error(std::strerror(errno));
            PrWin::Output(PrWin::CatCommunication, PrWin::StyleLine, L"IPCom::CSender::send(): sendto() failed: '%s'\n",
                          error.GetString());
        }
    }
}

// ---- The module ----

CUDPModule::CUDPModule() : m_portal(*this), m_receiver(m_portal, IPCom::ip_udp) {
    SetupInput(AsCommandHandler(&CUDPModule::OnInputData), L"Input", true);
    SetupOutput(L"Output", true);
    m_testPage.SetOwner(1, this);
    m_adapters.Create();
}

CUDPModule::~CUDPModule() {
    if (plexo::PlexoWindows* windows = plexo::GetPlexoWindows()) {
        windows->CloseModuleWindow(*this);
        windows->CloseTestPage(m_testPage);
    }
    close();
    m_sender.Clear();
    *m_alive = false;
}

bool CUDPModule::prepare() { return get_local_socket() && get_proxy_socket(); }

bool CUDPModule::get_local_socket() {
    std::memset(&m_localAddress, 0, sizeof m_localAddress);
    m_adapters.Create();
    m_adapters.CollectAdapters();
    sockaddr_in const* found = m_adapters.SocketByName(m_adapterString);
    if (found == nullptr) {
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                      L"%s: no network adapter '%s' with an IPv4 address: port not opened\n", Name().GetString(),
                      m_adapterString.GetString());
        return false;
    }
    m_localAddress = *found;
    return true;
}

bool CUDPModule::get_proxy_socket() {
    std::memset(&m_proxyAddress, 0, sizeof m_proxyAddress);
    std::string const service = std::to_string(m_proxyPort);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    addrinfo* results = nullptr;
    std::string const host(CStringA(m_proxyString).GetString());
    if (host.empty() || getaddrinfo(host.c_str(), service.c_str(), &hints, &results) != 0) {
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning, L"%s: proxy '%s' cannot be resolved\n",
                      Name().GetString(), m_proxyString.GetString());
        return false;
    }
    bool found = false;
    for (addrinfo* result = results; result != nullptr && !found; result = result->ai_next)
        if (result->ai_family == AF_INET) {
            std::memcpy(&m_proxyAddress, result->ai_addr, sizeof m_proxyAddress);
            found = true;
        }
    freeaddrinfo(results);
    // Answers to an all-zero address would go nowhere: without an IPv4 address nothing opens.
    if (!found)
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning, L"%s: proxy '%s' has no IPv4 address\n",
                      Name().GetString(), m_proxyString.GetString());
    return found;
}

std::vector<uint32_t> CUDPModule::PeersToAllow() const {
    std::vector<uint32_t> peers;
    for (CString const& text : m_allowedPeers) {
        in_addr address{};
        if (inet_pton(AF_INET, CStringA(text).GetString(), &address) == 1)
            peers.push_back(ntohl(address.s_addr));
        else
            PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning, L"%s: allowed peer '%s' is no IPv4 address\n",
                          Name().GetString(), text.GetString());
    }
    if (m_allowedPeers.empty())
        peers.push_back(ntohl(m_proxyAddress.sin_addr.s_addr));
    return peers;
}

bool CUDPModule::open() {
    sockaddr_in local = m_localAddress;
    local.sin_port = htons(static_cast<uint16_t>(m_localPort));
    std::vector<uint32_t> peers = PeersToAllow();
    // A list that names no address must not let everyone in.
    if (peers.empty())
        peers.push_back(0xFFFFFFFFu);
    m_receiver.SetAllowedPeers(peers);
    bool const received = m_receiver.Open(local);
    bool const sending = received && m_sender.Open(m_proxyAddress);
    if (received && sending) {
        m_receiver.Start();
        m_sender.Start();
        m_open = true;
    }
    return received && sending;
}

bool CUDPModule::close() {
    m_sender.Stop();
    bool const sender = m_sender.Close();
    bool const receiver = m_receiver.Close();
    m_receiver.Stop();
    m_open = false;
    return sender && receiver;
}

long CUDPModule::OnSpecialPostCreate() {
    if (prepare())
        open();
    return 0;
}

void CUDPModule::udp_received() {
    std::wstring line;
    while (m_portal.Pop(line)) {
        PrWin::Output(L"\u2192o " + WithLineEnd(line), PrWin::CatCommunication, PrWin::StyleLine);
        if (CModuleOutputWire* output = OutWire(0))
            output->SendData(line.c_str(), static_cast<unsigned long>(line.size() * 2), line.c_str());
    }
}

long CUDPModule::OnInputData(unsigned long, void const* data, wchar_t const*, void const*) {
    auto const* answer = static_cast<wchar_t const*>(data);
    if (answer == nullptr)
        return 0;
    std::wstring const text(answer);
    PrWin::Output(L"o\u2192 " + WithLineEnd(text), PrWin::CatCommunication, PrWin::StyleLine);
    m_sender.Push(CString(answer));
    return 0;
}

void CUDPModule::PseudoReceive(CString const& text) {
    CString line = text.Left(199);
    if (line.GetLength() < 199)
        line += L"\n";
    PrWin::Output(PrWin::CatCommunication, L"(\u2192o) %s", line.GetString());
    if (CModuleOutputWire* output = OutWire(0))
        output->SendData(line.GetString(), static_cast<unsigned long>(line.GetLength() * 2 + 2), line.GetString());
}

void CUDPModule::Lookup(lookup::mode mode) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    CString const key = Name() + L"-Params";
    int const lookupMode = mode == lookup::read ? lookup::readonly : mode;
    application->LookupString(lookupMode, key, m_proxyString, 0);
    application->LookupString(lookupMode, key, m_adapterString, 1);
    application->LookupInt(lookupMode, key, m_localPort, 2);
    application->LookupInt(lookupMode, key, m_proxyPort, 3);
    CString const peersKey = Name() + L"-AllowedPeers";
    if (mode == lookup::read || mode == lookup::readonly) {
        if (CResourceEntry* entry = application->FindEntry(peersKey)) {
            m_allowedPeers.clear();
            for (unsigned int i = 0; i < entry->NValues(); ++i)
                m_allowedPeers.push_back(entry->GetString(i));
        }
    } else if (mode == lookup::write && !m_allowedPeers.empty()) {
        application->Delete(peersKey);
        for (unsigned int i = 0; i < m_allowedPeers.size(); ++i)
            application->LookupSetString(peersKey, m_allowedPeers[i], i);
    }
    // The test texts take the lookup's own mode: a read creates the missing ones.
    m_testPage.Lookup(application, Name(), mode);
    if (mode == lookup::read || mode == lookup::readonly)
        if (plexo::PlexoWindows* windows = plexo::GetPlexoWindows())
            windows->RefreshModuleWindow(*this);
}

void CUDPModule::OnPopupDialog() {
    if (plexo::PlexoWindows* windows = plexo::PlexoWindowsOrReport(L"UDP Connection"))
        windows->OpenModuleWindow(*this);
}

int CUDPModule::BuildContextMenu(CMenu* menu) {
    plexo::PlexoWindows* windows = plexo::PlexoWindowsOrReport(L"UDP menu");
    if (windows == nullptr || menu == nullptr)
        return 0;
    auto const count = static_cast<unsigned int>(windows->MenuCount(menu));
    windows->InsertMenuEntry(menu, 0, count + 1, PlexoLoadString(plexo_text::Settings), false);
    windows->InsertMenuEntry(menu, -1, count + 2, L"Test...", false);
    return 1;
}

void CUDPModule::ProcessContextMenu(int command) {
    if (command == 1) {
        OnPopupDialog();
    } else if (command == 2) {
        if (plexo::PlexoWindows* windows = plexo::PlexoWindowsOrReport(L"External Control Test"))
            windows->OpenTestPage(m_testPage);
    }
}

void CUDPModule::OnDialogNotify(CDialog*, int code) {
    if (code == 13) {
        CString const text = m_testPage.Current();
        OnInputData(static_cast<unsigned long>(text.GetLength()), text.GetString(), text.GetString(), nullptr);
    } else if (code == 14) {
        PseudoReceive(m_testPage.Current());
    } else {
        close();
        if (prepare())
            open();
    }
}
