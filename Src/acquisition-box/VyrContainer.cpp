// The box container: its connection, its clients, its menu and its flash requests.

#include "acquisition-box/VyrContainer.h"
#include "acquisition-box/FenwickStrings.h"
#include "acquisition-box/FirmwareImages.h"
#include "acquisition-box/FlashPages.h"
#include "acquisition-box/VyrBox.h"
#include "acquisition-box/VyrCommandIo.h"
#include "acquisition-box/VyrRpmQrt.h"
#include "acquisition-box/VyrSpdif.h"
#include "acquisition-box/VyrSystemLink.h"

#include "usb-interface/UsbInterface.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/CodePage.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

IMPLEMENT_DYNCREATE(CVyrContainer, CSpecialModeClient)

namespace {

constexpr int kCommandEndpoint = 1;
constexpr int kReplyEndpoint = 0x51;
// Bits 1 to 14 name the endpoint numbers.
constexpr uint32_t kCommandEndpointBit = 1u << 1;
constexpr uint32_t kAllEndpointBits = 0x7FFEu;
// The FPGA image goes out on endpoint 4 in chunks while the host interface is in SPI-flash mode.
constexpr int kFpgaEndpoint = 4;
constexpr size_t kFpgaChunk = 512;
constexpr uint8_t kHostModule = 0x00;
constexpr uint8_t kIdentificationRegister = 0xB0;
constexpr uint8_t kSpiFlashModeRegister = 0xE4;
constexpr uint8_t kFpgaRebootRegister = 0xF4;
// A module controller's boot loader.
constexpr uint8_t kBootStatus = 0xBE;
constexpr uint8_t kBootStart = 0x72;
constexpr uint8_t kBootSector = 0xB8;
constexpr uint8_t kBootSectorCheck = 0xB2;
constexpr uint8_t kBootPageMode = 0xB3;
constexpr uint8_t kBootPageIndex = 0xB4;
constexpr uint8_t kBootPacket = 0xB5;
constexpr uint8_t kBootChecksum = 0xB6;
constexpr uint8_t kBootWrite = 0xB7;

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

CString CVyrContainer::BoxSerial() { return m_usb != nullptr ? m_usb->serial() : CString(); }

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

int CVyrContainer::FlashAvr(fenwick::FirmwareRecord const& record, unsigned address) {
    if (m_usb == nullptr || m_box == nullptr)
        return kFlashFailed;
    int const kind = record.firmwareKind;
    int const model = m_box->ModelCode();
    wchar_t const* filter = fenwick::AvrFirmwareFilter(kind, model);
    if (filter == nullptr)  // the base board of a VYR08 has no file
        return kind == 0 ? kFlashWrongFile : kFlashNotSupported;
    std::ifstream file;
    if (int const opened = OpenFirmwareFile(fenwick_text::ChooseAvrFile, filter, file, false);
        opened != kFlashSucceeded)
        return opened;
    std::vector<CFlashPage> pages;
    if (!BuildPageImage(pages, file, fenwick::AvrPageGeometryIndex(kind, model)))
        return kFlashFailed;
    fenwick::FenwickWindows* windows = fenwick::GetFenwickWindows();
    int const choice = windows != nullptr ? windows->QueryBootSector() : 0;
    if (choice < 0x100)
        return kFlashCancelled;
    auto const sector = static_cast<uint8_t>(choice & 0xFF);
    CVyrCommandIo io(this);
    if (!io.ResetCommunication(false))
        return kFlashFailed;
    int const count = static_cast<int>(pages.size());
    std::unique_ptr<fenwick::FlashProgress> progress =
        MakeFlashProgress(L"Transfering data to SPI flash mamory...", count);
    int const a = static_cast<int>(address);
    int page = 0;
    bool pageMode = false;
    // A failure before "boot" leaves the controller's program as it was: the page transfer is
    // closed, the command channel brought back in step and the user told where the box stands.
    auto fail = [&] {
        if (pageMode)
            io.WriteRegister(a, kBootPageMode, 0);
        io.ResetCommunication(false);
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CVyrContainer::FlashAvr(): The transfer to module 0x%02X stopped at page %d of %d; its "
                      L"controller keeps its old program and stays in its boot loader: switch the box off and on\n",
                      address, page, count);
        return kFlashFailed;
    };
    auto statusClear = [&] {
        uint8_t status[64] = {};
        return io.ReadRegister(a, kBootStatus, status, sizeof status) == 6 &&
               std::all_of(status, status + 6, [](uint8_t b) { return b == 0; });
    };
    uint8_t reply[64] = {};
    if (!io.WriteRegister(a, kBootStatus, kBootStart) || !io.WriteRegister(a, kBootSector, sector))
        return fail();
    FlashWait(3000);
    if (!statusClear())
        return fail();
    if (!io.WriteRegister(a, kBootSectorCheck, sector) || io.ReadRegister(a, kBootSectorCheck, reply, 64) != 4 ||
        reply[0] != sector)
        return fail();
    pageMode = true;
    if (!io.WriteRegister(a, kBootPageMode, 1) || io.ReadRegister(a, kBootPageMode, reply, 64) != 1 || reply[0] != 1)
        return fail();
    for (page = 0; page < count; ++page) {
        CString caption;
        caption.Format(L"Transfering page %d of %d\n", page + 1, count);
        if (progress) {
            progress->Caption(caption);
            progress->Advance(1);
        }
        uint8_t const index[4] = {static_cast<uint8_t>(page >> 8), static_cast<uint8_t>(page & 0xFF),
                                  static_cast<uint8_t>((count - 1) >> 8), static_cast<uint8_t>((count - 1) & 0xFF)};
        if (!io.WriteRegisterValues(a, kBootPageIndex, index, 4) ||
            io.ReadRegister(a, kBootPageIndex, reply, 64) != 4 || !std::equal(index, index + 4, reply))
            return fail();
        std::vector<uint8_t> const& bytes = pages[static_cast<size_t>(page)].Bytes();
        // The last packet's places beyond the page keep the previous packet's bytes.
        uint8_t packet[7] = {};
        for (size_t j = 0; 6 * j < bytes.size(); ++j) {
            packet[0] = static_cast<uint8_t>(j);
            size_t const n = std::min<size_t>(6, bytes.size() - 6 * j);
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(6 * j), n, packet + 1);
            if (!io.WriteRegisterValues(a, kBootPacket, packet, 7))
                return fail();
        }
        if (!io.WriteRegister(a, kBootChecksum, static_cast<uint8_t>(pages[static_cast<size_t>(page)].Checksum())) ||
            !statusClear())
            return fail();
    }
    if (!io.WriteRegister(a, kBootPageMode, 0) || io.ReadRegister(a, kBootPageMode, reply, 64) != 1 || reply[0] != 0)
        return fail();
    pageMode = false;
    if (io.ReadRegister(a, kBootSectorCheck, reply, 64) != 4 || reply[1] != sector || reply[3] == 0)
        return fail();
    if (progress) {
        progress->Caption(L"Writing AVR flash memory...");
        progress->Position(0);
        progress->Range(30);
    }
    uint8_t const boot[4] = {'b', 'o', 'o', 't'};
    if (!io.WriteRegisterValues(a, kBootWrite, boot, 4)) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CVyrContainer::FlashAvr(): Module 0x%02X did not take \"boot\"; its controller stays in its "
                      L"boot loader: switch the box off and on\n",
                      address);
        return kFlashFailed;
    }
    for (int second = 0; second < 30; ++second) {
        FlashWait(1000);
        if (progress)
            progress->Advance(1);
    }
    return io.Command(CVyrCommandIo::kReset) ? kFlashSucceeded : kFlashFailed;
}

void CVyrContainer::FlashWait(unsigned ms) {
    if (m_flashWait)
        m_flashWait(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::unique_ptr<fenwick::FlashProgress> CVyrContainer::MakeFlashProgress(CString const& caption, int range) {
    fenwick::FenwickWindows* windows = fenwick::GetFenwickWindows();
    std::unique_ptr<fenwick::FlashProgress> progress = windows != nullptr ? windows->MakeFlashProgress() : nullptr;
    if (progress) {
        progress->Caption(caption);
        progress->Range(range);
        progress->Show();
    }
    return progress;
}

int CVyrContainer::FlashFpga() {
    if (m_usb == nullptr)
        return kFlashFailed;
    int model = m_box != nullptr ? m_box->ModelCode() : 0;
    if (model == 0) {
        CVyrCommandIo io(this);
        uint8_t identification[64] = {};
        if (io.ReadRegister(kHostModule, kIdentificationRegister, identification, sizeof identification) < 5)
            return kFlashFailed;
        int const index = identification[3] - 0xF2;
        if (index < 0 || index > 3)
            return kFlashNotSupported;
        model = index + 1;
        if (!m_usb->open_endpoints(1u << kFpgaEndpoint))
            return kFlashFailed;
    }
    wchar_t const* filter = fenwick::FpgaFirmwareFilter(model);
    if (filter == nullptr)
        return kFlashNotSupported;
    std::ifstream file;
    if (int const opened = OpenFirmwareFile(fenwick_text::ChooseFpgaFile, filter, file, true);
        opened != kFlashSucceeded)
        return opened;
    file.seekg(0, std::ios::end);
    std::streamoff const size = file.tellg();
    file.seekg(0, std::ios::beg);
    if (!file || size < 0 || static_cast<size_t>(size) != fenwick::FpgaImageSize(model))
        return kFlashWrongFile;
    return TransferFpgaImage(file, model);
}

int CVyrContainer::TransferFpgaImage(std::istream& stream, int model) {
    size_t const size = fenwick::FpgaImageSize(model);
    if (size == 0 || m_usb == nullptr)
        return size == 0 ? kFlashNotSupported : kFlashFailed;
    CVyrCommandIo io(this);
    if (!io.WriteRegister(kHostModule, kSpiFlashModeRegister, 1))
        return kFlashFailed;
    size_t sent = 0;
    // Every ending but success leaves SPI-flash mode again and says what the box holds.
    auto fail = [&](int result) {
        LeaveSpiFlashMode(io, sent, size);
        return result;
    };
    std::unique_ptr<fenwick::FlashProgress> progress =
        MakeFlashProgress(L"Transfering data...", static_cast<int>(size));
    FlashWait(1000);
    uint8_t mode = 0;
    io.ReadRegister(kHostModule, kSpiFlashModeRegister, &mode, 1);
    if (mode == 0)
        return fail(kFlashFailed);
    size_t remaining = size;
    std::vector<char> chunk(kFpgaChunk);
    for (unsigned index = 0; stream && remaining > 0; ++index) {
        size_t const wanted = std::min(remaining, kFpgaChunk);
        stream.read(chunk.data(), static_cast<std::streamsize>(wanted));
        size_t const count = static_cast<size_t>(stream.gcount());
        if (count == 0)
            break;
        if (index == 7) {
            // The box erases its flash meanwhile.
            int const waits = model == fenwick::kModelVyr48 ? 2 : model == fenwick::kModelVyr08 ? 0 : 1;
            for (int i = 0; i < waits; ++i)
                FlashWait(3000);
        }
        auto const* bytes = reinterpret_cast<unsigned char const*>(chunk.data());
        if (index == 0 && !fenwick::FpgaSignatureOk(model, bytes, count))
            return fail(kFlashWrongFile);
        if (m_usb->write(bytes, static_cast<unsigned>(count), kFpgaEndpoint, false) != 0)
            return fail(kFlashFailed);
        sent += count;
        if (progress)
            progress->Advance(static_cast<int>(count));
        remaining -= count;
    }
    if (m_usb->endpoint_failed(kFpgaEndpoint))
        return fail(kFlashFailed);
    if (!stream || remaining != 0 || stream.peek() != std::char_traits<char>::eof())
        return fail(kFlashWrongFile);
    FlashWait(1000);
    if (model == fenwick::kModelVyr08) {
        io.WriteRegister(kHostModule, kFpgaRebootRegister, 1);
    } else {
        mode = 1;
        io.ReadRegister(kHostModule, kSpiFlashModeRegister, &mode, 1);
        if (mode != 0)
            return fail(kFlashFailed);
    }
    io.Command(CVyrCommandIo::kReset);
    return kFlashSucceeded;
}

void CVyrContainer::LeaveSpiFlashMode(CVyrCommandIo& io, size_t sent, size_t size) {
    uint8_t mode = 1;
    bool const left = io.WriteRegister(kHostModule, kSpiFlashModeRegister, 0) &&
                      io.ReadRegister(kHostModule, kSpiFlashModeRegister, &mode, 1) == 1 && mode == 0;
    CString state;
    if (!left)
        state = L"the box did not leave SPI-flash mode: switch it off and on";
    else if (sent == 0)
        state = L"the box left SPI-flash mode; nothing of the image was sent";
    else
        state = L"the box left SPI-flash mode with an incomplete FPGA image: flash the FPGA again before the box is "
                L"switched off";
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"CVyrContainer::FlashFpga(): %u of %u bytes sent; %s\n",
                  static_cast<unsigned>(sent), static_cast<unsigned>(size), state.GetString());
}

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

int CVyrContainer::OpenFirmwareFile(unsigned titleStringId, wchar_t const* filter, std::ifstream& file, bool binary) {
    CString const path = ChooseFirmwareFile(titleStringId, filter);
    if (path.IsEmpty())
        return kFlashCancelled;
    file.open(platform::ToUtf8(path), binary ? std::ios::in | std::ios::binary : std::ios::in);
    return file ? kFlashSucceeded : kFlashFileNotFound;
}

int CVyrContainer::FlashFx2() {
    if (m_usb == nullptr || m_box == nullptr)
        return kFlashFailed;
    wchar_t const* filter = fenwick::Fx2FirmwareFilter(m_box->ModelCode());
    if (filter == nullptr)
        return kFlashNotSupported;
    std::ifstream file;
    if (int const opened = OpenFirmwareFile(fenwick_text::ChooseFx2File, filter, file, true); opened != kFlashSucceeded)
        return opened;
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
