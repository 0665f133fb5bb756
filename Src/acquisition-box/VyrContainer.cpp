// The box container: its connection, its clients, its menu and its flash requests.

#include "acquisition-box/VyrContainer.h"
#include "acquisition-box/FenwickStrings.h"
#include "acquisition-box/FirmwareImages.h"
#include "acquisition-box/VyrBox.h"
#include "acquisition-box/VyrRpmQrt.h"
#include "acquisition-box/VyrSpdif.h"
#include "acquisition-box/VyrSystemLink.h"

#include "usb-interface/UsbInterface.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/CodePage.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

IMPLEMENT_DYNCREATE(CVyrContainer, CSpecialModeClient)

namespace {

constexpr int kCommandEndpoint = 1;
constexpr int kReplyEndpoint = 0x51;
// Bits 1 to 14 name the endpoint numbers.
constexpr uint32_t kCommandEndpointBit = 1u << 1;
constexpr uint32_t kAllEndpointBits = 0x7FFEu;

void CollectClients(CModule& module, std::vector<CVyrContainerClient*>& clients) {
    CModuleList& children = module.SubModules();
    for (POSITION position = children.GetHeadPosition(); position != nullptr;) {
        CModule* child = children.GetNextModule(position);
        if (auto* client = dynamic_cast<CVyrContainerClient*>(child))
            clients.push_back(client);
        CollectClients(*child, clients);
    }
}

}  // namespace

CVyrContainer::CVyrContainer() { SetMinUserLevel(0); }

CVyrContainer::~CVyrContainer() {
    m_sheet.reset();
    m_statusDialogs.clear();
}

long CVyrContainer::OnSpecialCreate() {
    long const result = CSpecialModeClient::OnSpecialCreate();
    CModuleList& children = SubModules();
    for (POSITION position = children.GetHeadPosition(); position != nullptr && m_usb == nullptr;)
        m_usb = dynamic_cast<CUsbInterface*>(children.GetNextModule(position));
    if (m_usb == nullptr)
        throw std::runtime_error("CVyrContainer must have a sub-module of type CUsbInterface");
    return result;
}

// ---- the box interface ----

CString CVyrContainer::BoxName() { return m_box != nullptr ? m_box->Name() : CString(); }

std::vector<CVyrContainerClient*> CVyrContainer::Clients() {
    std::vector<CVyrContainerClient*> clients;
    clients.reserve(100);
    CollectClients(*this, clients);
    return clients;
}

bool CVyrContainer::DataFlowing() {
    bool flowing = false;
    for (CVyrContainerClient* client : Clients())
        flowing = client->TakeReceivedFlag() || flowing;
    return flowing;
}

bool CVyrContainer::StreamStructureOk() {
    bool ok = false;
    for (CVyrContainerClient* client : Clients())
        ok = client->StreamConsistent() || ok;
    return ok;
}

int CVyrContainer::UsbTime() { return m_usb != nullptr ? m_usb->usb_frame() : -1; }

int CVyrContainer::ReconnectDevice() { return m_usb != nullptr ? m_usb->reconnect_usb_device() : 0; }

int CVyrContainer::Write(unsigned char const* bytes, unsigned length, bool hold) {
    return m_usb != nullptr ? m_usb->write(bytes, length, kCommandEndpoint, hold) : CUsbInterface::kNotOpen;
}

int CVyrContainer::Read(unsigned char* buffer, unsigned capacity) {
    return m_usb != nullptr ? static_cast<int>(m_usb->read(buffer, capacity, kReplyEndpoint)) : 0;
}

// ---- connection ----

bool CVyrContainer::Connect() {
    if (m_usb == nullptr)
        return false;
    if (m_box != nullptr)
        return true;
    m_usb->open_usb_device();
    m_usb->open_endpoints(kCommandEndpointBit);
    m_usb->start_io();
    if (!Configure())
        return false;
    Lookup(static_cast<lookup::mode>(3));
    if (fenwick::BoxSystemLink* system = fenwick::GetBoxSystemLink())
        system->ApplyBoxSettings(*m_box);
    m_usb->open_endpoints(kAllEndpointBits & ~kCommandEndpointBit);
    return true;
}

bool CVyrContainer::Configure() {
    int const probe = Write(nullptr, 0, false);
    if (probe == CUsbInterface::kNotOpen || probe == 1)
        return false;
    fenwick::BoxSystemLink* system = fenwick::GetBoxSystemLink();
    CVyrBox* box = system != nullptr ? system->GetBox0() : nullptr;
    if (box == nullptr) {
        PrWin::Output(L"CVyrContainer::Configure() could not find VYR-box\n", PrWin::CatInternal, PrWin::StyleWarning);
        return false;
    }
    if (!system->ConfigureBox(*box, *this)) {
        PrWin::Output(L"CVyrContainer::Configure() could not initialize VYR-box\n", PrWin::CatInternal,
                      PrWin::StyleWarning);
        return false;
    }
    m_box = box;
    m_box->BindContainer(this);
    BuildModuleStatusDialogs();
    for (StatusDialogEntry& entry : m_statusDialogs)
        if (entry.dialog && entry.dialog->WasOpenAtLastEnd())
            entry.dialog->Display();
    m_firmwareTable.Reset();
    m_firmwareTable.AddBox(*m_box);
    // A sheet that exists here belongs to an earlier box; the new one replaces it.
    m_sheet.reset();
    if (fenwick::FenwickWindows* windows = fenwick::GetFenwickWindows())
        m_sheet = windows->MakeSettingsSheet(*this, FenwickLoadString(kSettingsTitle));
    return true;
}

bool CVyrContainer::ConnectBox() {
    bool const connected = Connect();
    BuildModuleStatusDialogs();
    return connected;
}

bool CVyrContainer::Disconnect() {
    // The module windows hold the box's modules: they go before the box.
    for (StatusDialogEntry& entry : m_statusDialogs)
        if (entry.Open())
            entry.dialog->Close();
    m_statusDialogs.clear();
    if (fenwick::BoxSystemLink* system = fenwick::GetBoxSystemLink())
        system->DeleteBox0();
    m_box = nullptr;
    if (m_sheet && m_sheet->Visible())
        m_sheet->Close();
    m_sheet.reset();
    return true;
}

void CVyrContainer::BuildModuleStatusDialogs() {
    if (m_box == nullptr)
        return;
    for (StatusDialogEntry& entry : m_statusDialogs)
        entry.dialog.reset();
    auto const& places = m_box->Children();
    m_statusDialogs.resize(places.size());
    for (size_t i = 0; i < places.size(); ++i) {
        StatusDialogEntry& entry = m_statusDialogs[i];
        entry.module = dynamic_cast<CVyrModule*>(places[i].get());
        entry.moduleName = entry.module != nullptr ? entry.module->Name() : CString(L"Invalid");
        entry.dialog = CreateModuleStatusDialog(i);
    }
}

std::unique_ptr<fenwick::ModuleStatusDialog> CVyrContainer::CreateModuleStatusDialog(size_t index) {
    if (index >= m_statusDialogs.size() || m_statusDialogs[index].module == nullptr)
        return nullptr;
    CVyrModule& module = *m_statusDialogs[index].module;
    fenwick::ModuleStatusKind kind;
    if (auto* qrt = dynamic_cast<CVyrRpmQrt26*>(&module)) {
        if (qrt->ModeValue() == CVyrRpmQrt26::RotaryMode)
            kind = fenwick::ModuleStatusKind::QrtRotary;
        else if (qrt->ModeValue() == CVyrRpmQrt26::LinearMode)
            kind = fenwick::ModuleStatusKind::QrtLinear;
        else
            return nullptr;
    } else if (dynamic_cast<CVyrSpdifBase*>(&module) != nullptr) {
        kind = fenwick::ModuleStatusKind::Spdif;
    } else {
        return nullptr;
    }
    fenwick::FenwickWindows* windows = fenwick::GetFenwickWindows();
    return windows != nullptr ? windows->MakeModuleStatusDialog(kind, module) : nullptr;
}

void CVyrContainer::RefreshSheet() {
    if (m_sheet)
        m_sheet->RefreshPages();
}

void CVyrContainer::SetVerbose(bool verbose) {
    m_verbose = verbose;
    for (CVyrContainerClient* client : Clients())
        client->SetVerbose(verbose);
}

bool CVyrContainer::TakeChanged() {
    bool const changed = m_changed;
    m_changed = false;
    return changed;
}

// ---- settings ----

void CVyrContainer::OnPopupDialog() {
    if (m_sheet)
        m_sheet->Display();
}

void CVyrContainer::OnDialogNotify(CDialog*, int cancelled) {
    if (cancelled != 0) {
        Lookup(static_cast<lookup::mode>(3));
        return;
    }
    m_changed = true;
    Lookup(static_cast<lookup::mode>(2));
    if (m_box != nullptr)
        if (fenwick::BoxSystemLink* system = fenwick::GetBoxSystemLink())
            system->ApplyChanges(*m_box);
    if (m_changeCallback)
        m_changeCallback();
}

void CVyrContainer::Lookup(lookup::mode mode) {
    fenwick::BoxSystemLink* system = fenwick::GetBoxSystemLink();
    if (m_box == nullptr || system == nullptr)
        return;
    if (static_cast<int>(mode) == 3)
        system->ReadBoxSettings(*m_box);
    else
        system->WriteBoxSettings(*m_box);
}

// ---- menu ----

std::vector<fenwick::MenuEntry> CVyrContainer::ContextMenuEntries(unsigned base) const {
    bool const enabled = m_box != nullptr;
    std::vector<fenwick::MenuEntry> entries;
    auto add = [&](unsigned relative, CString const& text) {
        fenwick::MenuEntry entry;
        entry.id = base + relative;
        entry.text = text;
        entry.enabled = enabled;
        entries.push_back(entry);
    };
    add(1, FenwickLoadString(fenwick_text::ReconnectVyr));
    add(2, FenwickLoadString(fenwick_text::FlashUsbFpga));
    add(3, FenwickLoadString(fenwick_text::Status) + L"...");
    fenwick::MenuEntry popup;
    popup.popup = true;
    popup.text = FenwickLoadString(fenwick_text::ModuleStatus);
    popup.enabled = enabled;
    for (size_t i = 0; i < m_statusDialogs.size(); ++i) {
        fenwick::MenuEntry entry;
        entry.id = base + 4 + static_cast<unsigned>(i);
        entry.text = m_statusDialogs[i].moduleName;
        entry.checked = m_statusDialogs[i].Open();
        entry.enabled = enabled && m_statusDialogs[i].dialog != nullptr;
        popup.entries.push_back(entry);
    }
    entries.push_back(popup);
    return entries;
}

int CVyrContainer::BuildContextMenu(CMenu* menu) {
    fenwick::FenwickWindows* windows = fenwick::FenwickWindowsOrReport(L"CVyrContainer menu");
    if (windows == nullptr || menu == nullptr)
        return 0;
    windows->AddMenuEntries(menu, ContextMenuEntries(windows->MenuBase(menu)));
    return 2;
}

void CVyrContainer::ProcessContextMenu(int command) {
    if (command < 1 || command > 3 + static_cast<int>(m_statusDialogs.size()))
        return;
    switch (command) {
    case 1: ReconnectDevice(); break;
    case 2: ReportFlashResult(FlashFpga()); break;
    case 3: ShowBoxStatus(); break;
    default: {
        StatusDialogEntry& entry = m_statusDialogs[static_cast<size_t>(command - 4)];
        if (!entry.dialog)
            break;
        if (entry.dialog->Shown())
            entry.dialog->Close();
        else
            entry.dialog->Display();
        break;
    }
    }
}

void CVyrContainer::ShowBoxStatus() {
    if (!m_statusDialog) {
        if (fenwick::FenwickWindows* windows = fenwick::FenwickWindowsOrReport(L"CVyrContainer status"))
            m_statusDialog = windows->MakeStatusDialog(*this);
    }
    if (m_statusDialog)
        m_statusDialog->Open();
}

// ---- flashing ----

void CVyrContainer::FlashItem(size_t row) {
    if (m_box == nullptr)
        return;
    CFirmwareTable::RowInfo const* info = m_firmwareTable.GetRowInfo(row);
    if (info == nullptr || info->record == nullptr || !info->record->flashable)
        return;
    int result = kFlashNotSupported;
    switch (info->record->elementKind) {
    case 1: result = FlashAvr(*info->record, info->address); break;
    case 3: result = FlashFpga(); break;
    case 4: result = FlashFx2(); break;
    case 2: result = kFlashNotSupported; break;
    default: break;
    }
    ReportFlashResult(result);
}

void CVyrContainer::ReportFlashResult(int result) {
    if (result == 1)
        return;
    CString text = CString(L"CVyrContainer::Flash(): ") + fenwick::FlashResultText(result) + L"\n";
    PrWin::Output(text.GetString(), PrWin::CatInternal, result == 0 ? PrWin::StyleStandard : PrWin::StyleWarning);
}

int CVyrContainer::FlashAvr(fenwick::FirmwareRecord const&, unsigned) { return kFlashNotSupported; }
int CVyrContainer::FlashFpga() { return kFlashNotSupported; }

CString CVyrContainer::ChooseFirmwareFile(unsigned titleStringId, wchar_t const* filter) {
    fenwick::FenwickWindows* windows = fenwick::FenwickWindowsOrReport(L"CVyrContainer::ChooseFirmwareFile()");
    if (windows == nullptr)
        return {};
    CResourceSea* sea = CSeaBase::ApplicationSea();
    CString folder;
    if (sea != nullptr && sea->FindEntry(kFirmwareFolderEntry) != nullptr)
        sea->LookupString(1, kFirmwareFolderEntry, folder);
    CString const path = windows->ChooseFile(FenwickLoadString(titleStringId), filter, folder);
    if (path.IsEmpty())
        return {};
    // The entry exists from the first choice on, with the folder the dialog started in.
    if (sea != nullptr)
        sea->LookupString(2, kFirmwareFolderEntry, folder);
    return path;
}

int CVyrContainer::FlashFx2() {
    if (m_usb == nullptr || m_box == nullptr)
        return kFlashFailed;
    wchar_t const* filter = fenwick::Fx2FirmwareFilter(m_box->ModelCode());
    if (filter == nullptr)
        return kFlashNotSupported;
    CString const path = ChooseFirmwareFile(fenwick_text::ChooseFx2File, filter);
    if (path.IsEmpty())
        return kFlashCancelled;
    std::ifstream file(platform::ToUtf8(path), std::ios::binary);
    if (!file)
        return kFlashFileNotFound;
    CString const serial = m_usb->serial();
    if (serial.IsEmpty())
        return kFlashFailed;
    std::vector<uint8_t> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return kFlashFailed;
    switch (fenwick::PatchFx2Serial(image, serial.GetString())) {
    case fenwick::Fx2SerialPatch::noField: return kFlashWrongFile;
    case fenwick::Fx2SerialPatch::tooLong:
        // The serial does not fit the image's field: nothing is written rather than a cut serial.
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CVyrContainer::FlashFx2(): The serial number '%s' is longer than 13 characters\n",
                      serial.GetString());
        return kFlashFailed;
    case fenwick::Fx2SerialPatch::patched: break;
    }
    std::string const bytes(image.begin(), image.end());
    return m_usb->program_fx2_eeprom(bytes) ? kFlashSucceeded : kFlashFailed;
}
