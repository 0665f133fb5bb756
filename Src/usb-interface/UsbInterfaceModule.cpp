#include "usb-interface/UsbInterfaceModule.h"

#include "usb-interface/LinkwellWindows.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ThreadHead.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/WindowMessages.h"

#include <fstream>

IMPLEMENT_DYNCREATE(CUsbInterfaceModule, CWiredModule)

namespace {

// Replies and command endpoints read blocks of this size.
constexpr uint32_t kDirectBlockLength = 1024;
// A loader's Intel HEX text for 16 KiB of RAM is far below this.
constexpr std::streamoff kMaxLoaderBytes = 1024 * 1024;
constexpr int kLowestEndpoint = 1;
constexpr int kHighestEndpoint = 14;

void TellClient(bool connected) {
    CUsbInterfaceClient* client = CUsbInterfaceClientRegister::m_client;
    if (client == nullptr)
        return;
    if (connected)
        client->OnUsbDeviceConnected();
    else
        client->OnUsbDeviceDisconnected();
}

}  // namespace

CUsbInterfaceModule::CDummyWnd::CDummyWnd(CUsbInterfaceModule& module) : m_module(module) {
    CreateEx(0, L"UsbInterfaceModuleDummyWindowClass", L"UsbInterfaceModuleDummyWindow", WS_DISABLED, 0, 0, 0, 0,
             HWND_MESSAGE, nullptr);
    Refresh();
}

CUsbInterfaceModule::CDummyWnd::~CDummyWnd() {
    if (m_hWnd != nullptr)
        DestroyWindow();
}

size_t CUsbInterfaceModule::CDummyWnd::Refresh() {
    BoxList boxes;
    {
        CCyUSBDevice device(nullptr, CYUSBDRV_GUID, true);
        UCHAR const count = device.DeviceCount();
        for (UCHAR i = 0; i < count; ++i)
            if (device.Open(i) && device.VendorID == kVendor && device.ProductID == kProduct)
                boxes.emplace(device.SerialNumber, nullptr);
    }
    for (auto& [serial, owner] : boxes) {
        auto old = m_boxes.find(serial);
        if (old != m_boxes.end())
            owner = old->second;
    }
    m_boxes = std::move(boxes);
    return m_boxes.size();
}

bool CUsbInterfaceModule::CDummyWnd::Claim(CString const& serial, CUsbInterfaceModule* owner) {
    auto found = m_boxes.find(serial);
    if (found == m_boxes.end())
        return false;
    if (owner != nullptr && found->second != nullptr)
        return found->second == owner;
    found->second = owner;
    if (owner != nullptr)
        m_masterSerial = serial;
    return true;
}

CString CUsbInterfaceModule::CDummyWnd::NextCandidate(CString const& serial) const {
    auto position = m_boxes.begin();
    if (!serial.IsEmpty()) {
        position = m_boxes.find(serial);
        if (position == m_boxes.end())
            return CString();
        ++position;
    }
    for (; position != m_boxes.end(); ++position)
        if (position->second == nullptr)
            return position->first;
    return CString();
}

LRESULT CUsbInterfaceModule::CDummyWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DEVICECHANGE) {
        if (wParam == DBT_DEVICEARRIVAL) {
            Refresh();
            m_module.OnBoxArrived();
        } else if (wParam == DBT_DEVICEREMOVECOMPLETE && lParam != 0) {
            auto const* header = reinterpret_cast<DEV_BROADCAST_HDR const*>(lParam);
            if (header->dbch_devicetype == DBT_DEVTYP_HANDLE) {
                Refresh();
                m_module.OnBoxRemoved(reinterpret_cast<DEV_BROADCAST_HANDLE const*>(lParam)->dbch_handle);
            }
        }
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

CUsbInterfaceModule::CUsbInterfaceModule() : m_window(std::make_unique<CDummyWnd>(*this)) {}

CUsbInterfaceModule::~CUsbInterfaceModule() {
    if (linkwell::LinkwellWindows* windows = linkwell::GetLinkwellWindows())
        windows->Forget(*this);
    m_usbIo.reset();
}

void CUsbInterfaceModule::Create(CString const& name, CModule* parent) {
    CWiredModule::Create(name, parent);
    Lookup(lookup::read);
    if (CResourceSea* sea = CSeaBase::ApplicationSea())
        linkwell::ReadEndpointList(*sea, m_endpoints);
    m_usbIo = std::make_unique<CUsbIo>(m_window->GetSafeHwnd());
}

void CUsbInterfaceModule::Lookup(lookup::mode mode) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    sea->LookupInt(mode, Name() + L"-AltInterface", m_altInterface);
    sea->LookupString(mode, Name() + L"-Serial", m_boxSerial);
    sea->LookupBool(mode, Name() + L"-DedicatedBox", m_dedicatedBox);
    sea->LookupString(mode, L"Master-VYR", m_window->MasterSerialSetting());
    sea->LookupString(mode, Name() + L"-Fx2Loader", m_loaderFile);
    if (mode != lookup::read && mode != lookup::readonly)
        return;
    if (m_altInterface < 0 || m_altInterface > 255) {
        // Each read of the same bad value is reported once.
        bool const reported = m_badAltInterface == m_altInterface;
        m_badAltInterface = m_altInterface;
        m_altInterface = 1;
        if (!reported)
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"CUsbInterfaceModule::Lookup(): '%s-AltInterface' %d is no alternate setting; 1 is used\n",
                          Name().GetString(), m_badAltInterface);
    }
    CDummyWnd::BoxList const& boxes = m_window->Boxes();
    if (boxes.size() == 1 && boxes.begin()->first != m_window->MasterSerial())
        m_window->MasterSerialSetting() = boxes.begin()->first;
}

long CUsbInterfaceModule::OnSpecialShutdown() {
    CWiredModule::OnSpecialShutdown();
    if (CResourceSea* sea = CSeaBase::ApplicationSea())
        linkwell::WriteEndpointList(*sea, m_endpoints);
    m_connected = false;
    m_usbIo.reset();
    return 0;
}

void CUsbInterfaceModule::OnPopupDialog() {
    if (linkwell::LinkwellWindows* windows = linkwell::GetLinkwellWindows())
        windows->Popup(*this);
    else
        PrWin::Output(L"CUsbInterfaceModule::OnPopupDialog(): The window library LinkwellUi is not loaded\n",
                      PrWin::CatInternal, PrWin::StyleWarning);
}

bool CUsbInterfaceModule::TryCandidate(CString const& candidate) {
    if (!m_window->Claim(candidate, this))
        return false;
    m_boxMutex.SetBoxSerial(candidate);
    if (m_boxMutex.Lock() && m_usbIo->open(kVendor, kProduct, candidate, m_altInterface)) {
        m_boxSerial = candidate;
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                      L"CUsbInterfaceModule::open_usb_device(): Connected to VYR '%s'\n", candidate.GetString());
        return true;
    }
    m_window->Claim(candidate, nullptr);
    m_boxMutex.Release();
    return false;
}

bool CUsbInterfaceModule::open_usb_device() {
    if (m_connected)
        return true;
    if (m_usbIo) {
        CString candidate = m_boxSerial;
        bool firstPass = true;
        for (;;) {
            m_connected = TryCandidate(candidate);
            if (m_connected)
                break;
            PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                          L"CUsbInterfaceModule::open_usb_device(): VYR '%s' not available\n", candidate.GetString());
            candidate = m_window->NextCandidate(firstPass ? CString() : candidate);
            firstPass = false;
            if (m_dedicatedBox || candidate.IsEmpty())
                break;
        }
    }
    CResourceSea* messages = CSeaBase::MessagesSea();
    if (m_connected) {
        if (messages != nullptr)
            messages->LookupSetString(mcVyrSystemSerial, m_boxSerial);
        PostStatus(kReady);
    } else {
        if (messages != nullptr)
            messages->Delete(mcVyrSystemSerial);
        PostStatus(kNotReady);
    }
    UpdateDialog();
    return m_connected;
}

bool CUsbInterfaceModule::open_endpoints(uint32_t endpoints) {
    if (!m_connected)
        return false;
    for (int n = kLowestEndpoint; n <= kHighestEndpoint; ++n) {
        if ((endpoints & (1u << n)) == 0)
            continue;
        for (unsigned i = 0; i < m_endpoints.count; ++i) {
            linkwell::EndpointInfo& entry = m_endpoints.entries[i];
            if (entry.number == n && !entry.opened)
                AddEndpoint(entry);
        }
    }
    return true;
}

void CUsbInterfaceModule::AddEndpoint(linkwell::EndpointInfo& entry) {
    CString const refusal = entry.Refusal();
    if (!refusal.IsEmpty()) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CUsbInterfaceModule::open_endpoints(): Endpoint %d not added: %s\n", entry.number,
                      refusal.GetString());
        return;
    }
    if (entry.wireType != linkwell::EndpointInfo::kWireOut) {
        entry.opened = m_usbIo->add_endpoint(entry.number, entry.transferType, entry.direction,
                                             static_cast<uint32_t>(entry.queueLength), kDirectBlockLength, nullptr, {});
        return;
    }
    entry.wire = CModuleOutputWire::FindAndConnectOutWire(this, entry.wireName, false);
    if (entry.wire == nullptr)
        return;
    linkwell::EndpointInfo const* info = &entry;
    auto receiver = [this, info](unsigned char const* bytes, uint32_t length) {
        EndpointSendData(*info, bytes, length);
    };
    entry.opened = m_usbIo->add_endpoint(
        entry.number, entry.transferType, entry.direction, static_cast<uint32_t>(entry.queueLength),
        static_cast<uint32_t>(entry.blockLength), CThreadHead::FindMyThreadHead(*this), receiver);
}

void CUsbInterfaceModule::EndpointSendData(linkwell::EndpointInfo const& entry, unsigned char const* bytes,
                                           uint32_t length) {
    if (entry.wire != nullptr)
        entry.wire->SendData(bytes, length, L"");
}

bool CUsbInterfaceModule::start_io() {
    if (m_connected && m_usbIo)
        m_usbIo->start();
    return true;
}

int CUsbInterfaceModule::write(unsigned char const* data, unsigned length, int address, bool hold) {
    if (!m_connected || !m_usbIo)
        return kNotOpen;
    if (length == 0)
        return kQueued;
    return m_usbIo->write(data, length, CUsbIo::SlotOfAddress(address), hold);
}

unsigned CUsbInterfaceModule::read(unsigned char* buffer, unsigned length, int address) {
    if (!m_connected || !m_usbIo || buffer == nullptr)
        return 0;
    uint32_t bytes = length;
    m_usbIo->read(buffer, bytes, CUsbIo::SlotOfAddress(address));
    return bytes;
}

bool CUsbInterfaceModule::endpoint_failed(int address) {
    return m_usbIo && m_usbIo->endpoint_failed(CUsbIo::SlotOfAddress(address));
}

int CUsbInterfaceModule::usb_frame() {
    if (!m_connected || !m_usbIo)
        return -1;
    return m_usbIo->usb_frame();
}

int CUsbInterfaceModule::reconnect_usb_device() { return m_usbIo ? m_usbIo->reconnect() : 0; }

bool CUsbInterfaceModule::program_fx2_eeprom(std::string const& image) {
    if (!m_usbIo)
        return false;
    if (m_loaderFile.IsEmpty()) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CUsbInterfaceModule::program_fx2_eeprom(): No FX2 loader is set ('%s-Fx2Loader')\n",
                      Name().GetString());
        return false;
    }
    std::vector<std::string> lines;
    std::ifstream file(platform::ToUtf8(m_loaderFile), std::ios::binary | std::ios::ate);
    std::streamoff const size = file ? static_cast<std::streamoff>(file.tellg()) : -1;
    if (size >= 0 && size <= kMaxLoaderBytes) {
        file.seekg(0);
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
    }
    if (lines.empty()) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CUsbInterfaceModule::program_fx2_eeprom(): The FX2 loader '%s' cannot be read\n",
                      m_loaderFile.GetString());
        return false;
    }
    std::vector<uint8_t> const bytes(image.begin(), image.end());
    return m_usbIo->program_eeprom(lines, bytes);
}

CString CUsbInterfaceModule::serial() { return m_boxSerial; }

void CUsbInterfaceModule::OnBoxArrived() {
    if (m_connected)
        return;
    if (m_boxMutex.SetBoxSerial(m_boxSerial) && m_boxMutex.Lock()) {
        TellClient(true);
        if (linkwell::LinkwellWindows* windows = linkwell::GetLinkwellWindows())
            windows->FillBoxList(*this);
    }
}

void CUsbInterfaceModule::OnBoxRemoved(HANDLE device) {
    if (m_usbIo && m_usbIo->stop_if_device(device))
        Disconnect();
    if (linkwell::LinkwellWindows* windows = linkwell::GetLinkwellWindows())
        windows->FillBoxList(*this);
}

void CUsbInterfaceModule::Disconnect() {
    if (!m_connected)
        return;
    m_window->Claim(m_boxSerial, nullptr);
    m_connected = false;
    TellClient(false);
    for (unsigned i = 0; i < m_endpoints.count; ++i)
        m_endpoints.entries[i].opened = false;
    if (m_boxMutex.Owner())
        m_boxMutex.Release();
    PostStatus(kNotReady);
    UpdateDialog();
}

void CUsbInterfaceModule::LetBoxGo() {
    if (m_usbIo)
        m_usbIo->stop();
    Disconnect();
}

bool CUsbInterfaceModule::SelectBox(CString const& serial) {
    if (serial.IsEmpty() || serial != m_boxSerial) {
        if (m_connected)
            LetBoxGo();
        if (serial.IsEmpty()) {
            m_boxSerial.Empty();
            return true;
        }
    }
    CDummyWnd::BoxList const boxes = m_window->Boxes();
    auto found = boxes.find(serial);
    if (found == boxes.end() || (found->second != nullptr && found->second != this))
        return false;
    bool const claimed = m_window->Claim(serial, this);
    if (claimed) {
        m_boxSerial = serial;
        OnBoxArrived();
    }
    return claimed;
}

void CUsbInterfaceModule::PostStatus(unsigned state) { StatusBarInfo::PostStatusBarInfo(kStatusPane, L"", state); }

void CUsbInterfaceModule::UpdateDialog() {
    if (linkwell::LinkwellWindows* windows = linkwell::GetLinkwellWindows())
        windows->UpdateConnectionState(*this);
}
