#include "plc-port/BufferManager.h"

#include "plc-port/PlexoStrings.h"
#include "plc-port/PlexoWindows.h"

#include "plc-port/serial/AnsiStream.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleTreeManager.h"
#include "module-framework/RawDataWires.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

IMPLEMENT_DYNCREATE(CBufferManager, CModule)

namespace {

long long Magnitude(int address) { return address < 0 ? -static_cast<long long>(address) : address; }

// The text from the cursor up to the next separator, the cursor moved past it.
CString NaechsterAbschnitt(wchar_t const** cursor, wchar_t separator) {
    wchar_t const* start = *cursor;
    wchar_t const* end = std::wcschr(start, separator);
    if (end == nullptr) {
        *cursor = start + std::wcslen(start);
        return CString(start);
    }
    *cursor = end + 1;
    return CString(start, static_cast<int>(end - start));
}

// The C run time's _wtoi: optional blanks and sign, the leading digits, 0 when none.
int WToI(CString const& text) { return static_cast<int>(std::wcstoll(text.GetString(), nullptr, 10)); }

}  // namespace

CBufferManager::CBufferManager() : CModule(L"", kDefaultBitmapId) {}

CBufferManager::~CBufferManager() {
    if (m_regularCallbackId != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_regularCallbackId);
    m_regularCallbackId = 0;
    if (m_ioModuleTree) {
        m_ioModuleTree->DeleteModules();
        m_ioModuleTree.reset();
    }
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(static_cast<CCommandDispatcherClient const*>(this));
    m_inputLength = 0;
    m_outputLength = 0;
}

// ---- Buffers ----

char* CBufferManager::GetBuffer(int address) {
    if (address > 0)
        return m_inputBuffer.empty() ? nullptr : m_inputBuffer.data();
    if (address < 0)
        return m_outputBuffer.empty() ? nullptr : m_outputBuffer.data();
    return nullptr;
}

int CBufferManager::BufferLength(int address) { return address > 0 ? m_inputLength : address < 0 ? m_outputLength : 0; }

char* CBufferManager::GetMask(int address) {
    if (address > 0)
        return m_inputMask.empty() ? nullptr : m_inputMask.data();
    if (address < 0)
        return m_outputMask.empty() ? nullptr : m_outputMask.data();
    return nullptr;
}

char* CBufferManager::GetIoBuffer(int address) {
    bool const simulated =
        m_dialog && ((address < 0 && m_dialog->m_outSimulation != 0) || (address > 0 && m_dialog->m_inSimulation != 0));
    return simulated ? CBufferManager::GetBuffer(address) : GetBuffer(address);
}

char* CBufferManager::ByteOf(int address) {
    char* buffer = GetIoBuffer(address);
    if (buffer == nullptr || Magnitude(address) > BufferLength(address))
        return nullptr;
    return buffer + Magnitude(address) - 1;
}

// ---- Image access ----

char CBufferManager::ReadByte(int address) {
    if (address == 0)
        return m_byteZero;
    char const* byte = ByteOf(address);
    if (byte == nullptr)
        return 0;
    char const* mask = GetMask(address);
    return static_cast<char>(*byte ^ (mask != nullptr ? mask[Magnitude(address) - 1] : 0));
}

void CBufferManager::WriteByte(int address, char value) {
    if (address == 0) {
        m_byteZero = value;
        return;
    }
    char* byte = ByteOf(address);
    if (byte == nullptr)
        return;
    char const* mask = GetMask(address);
    *byte = static_cast<char>(value ^ (mask != nullptr ? mask[Magnitude(address) - 1] : 0));
}

int CBufferManager::GetBit(int address, int bit) {
    if (bit < 0 || bit > 7)
        bit = 0;
    return (static_cast<unsigned char>(ReadByte(address)) >> bit) & 1;
}

void CBufferManager::SetBit(int address, int bit, int value) {
    if (address != 0 && ByteOf(address) == nullptr)
        return;
    if (bit < 0 || bit > 7)
        bit = 0;
    unsigned char byte = static_cast<unsigned char>(ReadByte(address));
    if (value != 0)
        byte = static_cast<unsigned char>(byte | (1u << bit));
    else
        byte = static_cast<unsigned char>(byte & ~(1u << bit));
    WriteByte(address, static_cast<char>(byte));
}

int CBufferManager::ReadBCD(int address, int shift) {
    // A shift beyond the width of an int has no digit to give.
    if (shift < 0 || shift > 31)
        return 0;
    int const value = static_cast<signed char>(ReadByte(address));
    return (value >> shift) & 15;
}

void CBufferManager::SetBCD(int address, int shift, int digit) {
    if (shift < 0 || shift > 31)
        return;
    int byte = static_cast<signed char>(ReadByte(address));
    byte = (byte & static_cast<int>((15u << shift) ^ 255u)) |
           static_cast<int>((static_cast<unsigned>(digit) & 15u) << shift);
    WriteByte(address, static_cast<char>(byte));
}

void CBufferManager::ReadArea(int address, int length, char* out) {
    if (length < 0 || address == 0)
        return;
    char const* buffer = GetIoBuffer(address);
    char const* mask = GetMask(address);
    long long const first = Magnitude(address);
    if (buffer == nullptr || mask == nullptr || first + length - 1 > BufferLength(address))
        return;
    for (int i = 0; i < length; ++i)
        out[i] = static_cast<char>(buffer[first - 1 + i] ^ mask[first - 1 + i]);
}

void CBufferManager::WriteArea(int address, int length, char const* data) {
    if (length < 0 || address == 0)
        return;
    char* buffer = GetIoBuffer(address);
    char const* mask = GetMask(address);
    long long const first = Magnitude(address);
    if (buffer == nullptr || first + length - 1 > BufferLength(address))
        return;
    for (int i = 0; i < length; ++i)
        buffer[first - 1 + i] = static_cast<char>(data[i] ^ (mask != nullptr ? mask[first - 1 + i] : 0));
}

void CBufferManager::ClearBuffer(int which) {
    if (which >= 0)
        for (int n = 1; n <= m_inputLength; ++n)
            WriteByte(n, 0);
    if (which <= 0)
        for (int n = 1; n <= m_outputLength; ++n)
            WriteByte(-n, 0);
}

CPoint CBufferManager::RetrieveByteBit(CString const& name) const {
    if (name.IsEmpty())
        return CPoint(0, kUnknownBit);
    auto const found = m_identifiers.find(std::wstring(name.GetString()));
    return found != m_identifiers.end() ? found->second : CPoint(0, kUnknownBit);
}

// ---- Names and windows ----

CParIoDlgBits* CBufferManager::BitDialog(int address) {
    auto const found = m_bitDialogs.find(address);
    return found != m_bitDialogs.end() ? found->second.get() : nullptr;
}

void CBufferManager::SetParDlgName(int address, int bit, CString const& name) {
    if (bit < 0)
        bit = 0;
    m_identifiers[std::wstring(name.GetString())] = CPoint(address, bit);
    if (CParIoDlgBits* window = BitDialog(address); window != nullptr && bit <= 7)
        window->SetBitName(bit, name);
}

void CBufferManager::SetParDlgTitel(CPoint point, CString const& name) {
    m_identifiers[std::wstring(name.GetString())] = point;
    SetParDlgTitel(static_cast<int>(point.x), name);
    for (int b = 0; b <= 7; ++b) {
        CString bitName;
        bitName.Format(L"%s#%d", name.GetString(), b);
        SetParDlgName(static_cast<int>(point.x), b, bitName);
    }
}

void CBufferManager::SetParDlgTitel(int address, CString const& title) {
    if (CParIoDlgBits* window = BitDialog(address))
        window->m_title = title;
}

void CBufferManager::SetParDlgFunc(int address, int bit, CString const& text) {
    if (bit < 0)
        bit = 0;
    if (CParIoDlgBits* window = BitDialog(address); window != nullptr && bit <= 7)
        window->SetBitFunction(bit, text);
}

CString CBufferManager::GetParDlgTitel(int address) const {
    auto const found = m_bitDialogs.find(address);
    return found != m_bitDialogs.end() ? found->second->m_title : CString();
}

void CBufferManager::ShowParDlg(int address) {
    if (CParIoDlgBits* window = BitDialog(address)) {
        window->OpenDialog();
        window->ShowValue(static_cast<unsigned char>(ReadByte(address)));
    }
}

int CBufferManager::SetDialogRow(float key, wchar_t const* info, wchar_t const* value) {
    return m_dialog ? m_dialog->SetFunctionRow(key, info, value) : 0;
}

void CBufferManager::CreateByteWindow(int address, CString const& name) {
    auto window = std::make_unique<CParIoDlgBits>(this, address);
    CParIoDlgBits* created = window.get();
    m_bitDialogs[address] = std::move(window);
    created->m_caption = name;
    created->m_title = name;
    m_identifiers[std::wstring(name.GetString())] = CPoint(address, -1);
    for (int b = 0; b <= 7; ++b) {
        CString bitName;
        bitName.Format(L"%s#%d", name.GetString(), b);
        SetParDlgName(address, b, bitName);
    }
    if (created->DisplayState(lookup::read) != 0)
        created->OpenDialog();
}

// ---- Configuration ----

void CBufferManager::PostCreate() {
    CModule::PostCreate();
    CCommandDispatcher* dispatcher = CommandDispatcher();
    dispatcher->AddClient(mcSetSpecialMode, this, AsCommandHandler(&CBufferManager::OnSpecialMode), UserIfName(),
                          nullptr);

    CString file = L"ParIoConf.sea";
    CSeaBase::ApplicationSea()->LookupString(lookup::read, Name() + L"-ParIoFile", file);
    m_configSea = m_seaBase.CreateNewSea(L"ParIoConf", file, CSeaBase::DefaultPath(), true);

    int inputs = 0;
    int outputs = 0;
    m_configSea->LookupInt(lookup::readonly, Name() + L"_BufferParams", inputs, 0);
    m_configSea->LookupInt(lookup::readonly, Name() + L"_BufferParams", outputs, 1);
    for (int* length : {&inputs, &outputs}) {
        if (*length > kMaxImageLength) {
            PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning, L"%s: image length %d taken as %d\n",
                          Name().GetString(), *length, kMaxImageLength);
            *length = kMaxImageLength;
        }
        *length = std::max(*length, 0);
    }
    m_inputLength = inputs;
    m_outputLength = outputs;
    m_inputBuffer.assign(static_cast<std::size_t>(inputs), 0);
    m_inputMask.assign(static_cast<std::size_t>(inputs), 0);
    m_outputBuffer.assign(static_cast<std::size_t>(outputs), 0);
    m_outputMask.assign(static_cast<std::size_t>(outputs), 0);

    CResourceList masks(m_configSea, Name() + L"_Mask");
    for (bool more = masks.GotoHead(); more; more = masks.GotoNext()) {
        CResourceEntry* line = masks.GetCurrentLine();
        int first = line->GetInt(0);
        int last = line->GetInt(1);
        char const mask = static_cast<char>(line->GetInt(2));
        if (first > last)
            std::swap(first, last);
        // Only addresses of the image can carry a mask.
        first = std::max(first, -outputs);
        last = std::min(last, inputs);
        for (int a = first; a <= last; ++a) {
            if (a > 0)
                m_inputMask[static_cast<std::size_t>(a - 1)] = mask;
            else if (a < 0)
                m_outputMask[static_cast<std::size_t>(-a - 1)] = mask;
        }
    }

    for (int n = 1; n <= inputs; ++n) {
        CString name;
        name.Format(L"In_%d", n);
        CreateByteWindow(n, name);
    }
    for (int n = 0; n <= outputs; ++n) {
        CString name;
        name.Format(L"Out_%d", n);
        CreateByteWindow(-n, name);
    }

    CResourceList identifiers(m_configSea, Name() + L"_Identifier");
    for (bool more = identifiers.GotoHead(); more; more = identifiers.GotoNext()) {
        CResourceEntry* line = identifiers.GetCurrentLine();
        int const address = line->GetInt(0);
        int const value = line->GetInt(1);
        CString const name = line->GetString(2);
        // A line without a name names nothing.
        if (name.IsEmpty())
            continue;
        if (value >= 0) {
            SetParDlgName(address, value, name);
            continue;
        }
        SetParDlgTitel(CPoint(address, value), name);
        // The bytes of an area are named as far as the image reaches.
        long long const bytes = -static_cast<long long>(value);
        long long const room = (address > 0 ? inputs - address : outputs + address) + 1;
        for (long long k = 0; bytes > 1 && k < std::min(bytes, std::max(room, 0LL)); ++k) {
            int const byteAddress = address > 0 ? address + static_cast<int>(k) : address - static_cast<int>(k);
            CString byteName;
            byteName.Format(L"%s_%d", name.GetString(), static_cast<int>(k) + 1);
            SetParDlgTitel(CPoint(byteAddress, -1), byteName);
        }
    }

    m_ioModuleTree = std::make_unique<CModuleTreeManager>();
    m_ioModuleTree->Create(m_configSea, Name() + L"_IoModules");
    m_ioModuleTree->DoCommand(L"BufferManager", 0, this, nullptr);
    m_ioModuleTree->DoCommand(L"PostConfigure", 0, nullptr, nullptr);

    m_dialog = std::make_unique<CBufferManagerDlg>();
    m_dialog->m_manager = this;

    CModuleInputWire::FindAndConnectInWire(this, AsCommandHandler(&CBufferManager::OnInputKabel), L"Input", nullptr,
                                           true);
    ClearBuffer(1);
    ClearBuffer(-1);
    LookupParams(lookup::read);
}

void CBufferManager::LookupParams(int mode) {
    if (!m_dialog)
        return;
    CResourceSea* application = CSeaBase::ApplicationSea();
    application->LookupInt(mode, Name() + L"_Ansicht", m_dialog->m_inView, 0);
    application->LookupInt(mode, Name() + L"_Ansicht", m_dialog->m_outView, 1);
    application->LookupInt(mode, Name() + L"_Verbose", m_dialog->m_inMonitor, 0);
    application->LookupInt(mode, Name() + L"_Verbose", m_dialog->m_outMonitor, 1);
    application->LookupInt(mode, Name() + L"_OutResetSim", m_dialog->m_outResetSim, 0);
}

// ---- The two trees ----

long CBufferManager::ProcessMainCmd(CString command, unsigned long value, void* data, wchar_t const* text) {
    return CommandDispatcher()->ProcessCommand(command, value, data, text);
}

long CBufferManager::ProcessMainCmdBusy(CString command, unsigned long value, void* data, wchar_t const* text) {
    // The exchange runs in the cycle, and the call within it: the PLC sees the busy bit only
    // when it goes out before the call and again after it.
    m_ioModuleTree->DoCommand(L"Busy", 1, nullptr, nullptr);
    WriteOutputsNow();
    long const result = ProcessMainCmd(command, value, data, text);
    m_ioModuleTree->DoCommand(L"Busy", 0, nullptr, nullptr);
    WriteOutputsNow();
    return result;
}

void CBufferManager::AddMainClient(CString const& command, void* client, MainHandler handler, CString const& clientName,
                                   void* clientData) {
    int const number = ++m_mainCmdCount;
    CString ioCommand;
    ioCommand.Format(L"MainCmd%d", number);
    m_ioModuleTree->CommandDispatcher()->AddClient(ioCommand, static_cast<CCommandDispatcherClient*>(client), handler,
                                                   clientName, clientData);
    CommandDispatcher()->AddClient(command, this, AsCommandHandler(&CBufferManager::ReceiveMainCmd), UserIfName(),
                                   reinterpret_cast<void*>(static_cast<intptr_t>(number)));
}

long CBufferManager::ReceiveMainCmd(unsigned long value, void const* data, wchar_t const* text,
                                    void const* clientData) {
    CString ioCommand;
    ioCommand.Format(L"MainCmd%d", static_cast<int>(reinterpret_cast<intptr_t>(clientData)));
    return m_ioModuleTree->DoCommand(ioCommand, value, data, text);
}

CModuleOutputWire* CBufferManager::FindAndConnectMainOutWire(wchar_t const* name) {
    return CModuleOutputWire::FindAndConnectOutWire(this, name, false);
}

// ---- Refresh ----

long CBufferManager::OnSpecialMode(unsigned long mode, void const*, wchar_t const*, void const*) {
    if (mode == 3 || mode == 4)
        LookupParams(lookup::write);
    if (mode == 5 && m_regularCallbackId == 0)
        m_regularCallbackId = CCentralMessageService::RegisterRegularCallback([this] { RegularCall(); }, 20, true);
    return 0;
}

void CBufferManager::RegularCall() {
    if (m_inRegularCall)
        return;
    m_inRegularCall = true;
    RefreshBuffers();
    bool inputChanged = false;
    bool outputChanged = false;
    if (m_dialog) {
        m_dialog->RefreshByteList(1);
        m_dialog->RefreshByteList(-1);
        for (auto& [address, window] : m_bitDialogs) {
            bool const input = address > 0;
            window->SetLabelMode(input ? m_dialog->m_inView : m_dialog->m_outView);
            window->m_monitor = input ? m_dialog->m_inMonitor : m_dialog->m_outMonitor;
            bool const changed = window->ShowValue(static_cast<unsigned char>(ReadByte(address)));
            (input ? inputChanged : outputChanged) |= changed;
        }
        if ((inputChanged && m_dialog->m_inMonitor != 0) || (outputChanged && m_dialog->m_outMonitor != 0))
            PrWin::Output(L"----------------------\n", PrWin::CatCommunication, PrWin::StyleLine);
    }
    if (m_ioModuleTree)
        m_ioModuleTree->DoCommand(L"Refresh", 0, this, nullptr);
    if (m_dialog)
        m_dialog->SortFunctionLists();
    ThreadCallVirt(this);
    if (m_ioModuleTree)
        m_ioModuleTree->DoCommand(L"ThreadCall", 0, this, nullptr);
    m_inRegularCall = false;
}

long CBufferManager::OnInputKabel(unsigned long, void const* data, wchar_t const*, void const*) {
    auto const* line = static_cast<wchar_t const*>(data);
    if (line == nullptr)
        return 0;
    while (*line == L' ')
        ++line;
    PrWin::Output(PrWin::CatCommunication, L"\u00DE %s\n", line);
    wchar_t const* cursor = line;
    CString kind = NaechsterAbschnitt(&cursor, L' ');
    CString name = NaechsterAbschnitt(&cursor, L' ');
    CString value = NaechsterAbschnitt(&cursor, L' ');
    kind.Trim();
    name.Trim();
    value.Trim();
    CPoint const point = RetrieveByteBit(name);
    int const x = static_cast<int>(point.x);
    int const y = static_cast<int>(point.y);
    if (kind == L"AREA") {
        // The area gets the value's bytes as far as they go and zeros behind them; a longer
        // value is cut to the area. An area longer than its image takes nothing.
        long long const length = -static_cast<long long>(y);
        if (length <= 0 || length > BufferLength(x))
            return 0;
        std::string const bytes = plexo::ToAnsi(value);
        std::vector<char> area(static_cast<std::size_t>(length), 0);
        std::copy_n(bytes.begin(), std::min(bytes.size(), area.size()), area.begin());
        WriteArea(x, static_cast<int>(length), area.data());
    } else if (kind == L"BYTE") {
        WriteByte(x, static_cast<char>(WToI(value)));
    } else if (kind == L"BCD") {
        SetBCD(x, y, WToI(value));
    } else if (kind == L"BIT") {
        SetBit(x, y, WToI(value));
    }
    return 0;
}

// ---- User interface ----

void CBufferManager::OnPopupDialog() {
    if (m_dialog)
        m_dialog->Open(this);
}

void CBufferManager::OnUserIfCommand(int command) {
    if (!m_dialog)
        return;
    switch (command) {
    case 0:
        if (m_dialog->IsOpen())
            m_dialog->OnCancel();
        else
            m_dialog->Open(this);
        break;
    case 1: m_dialog->SetSimulation(1, m_dialog->m_inSimulation == 0 ? 1 : 0); break;
    case 2: m_dialog->SetSimulation(-1, m_dialog->m_outSimulation == 0 ? 1 : 0); break;
    default: break;
    }
}

void CBufferManager::OnUpdateUserIfCommand(int command, CCmdUI* ui) {
    plexo::PlexoWindows* windows = plexo::GetPlexoWindows();
    if (!m_dialog || windows == nullptr || ui == nullptr)
        return;
    switch (command) {
    case 0: windows->SetCommandCheck(ui, m_dialog->IsOpen()); break;
    case 1: windows->SetCommandCheck(ui, m_dialog->m_inSimulation != 0); break;
    case 2: windows->SetCommandCheck(ui, m_dialog->m_outSimulation != 0); break;
    default: break;
    }
}

int CBufferManager::BuildContextMenu(CMenu* menu) {
    plexo::PlexoWindows* windows = plexo::PlexoWindowsOrReport(L"Buffer-Manager menu");
    if (windows == nullptr || menu == nullptr)
        return 0;
    unsigned int const base = windows->MenuBase(menu);
    windows->InsertMenuEntry(menu, 0, base + 1, PlexoLoadString(plexo_text::OpenIoDialog), false);
    windows->InsertMenuEntry(menu, -1, base + 2, PlexoLoadString(plexo_text::OpenIoTree), false);
    windows->InsertMenuEntry(menu, -1, base + 3, PlexoLoadString(plexo_text::RunsInWorkerThread), true);
    return 1;
}

void CBufferManager::ProcessContextMenu(int command) {
    if (command == 1) {
        OnPopupDialog();
    } else if (command == 2 && m_ioModuleTree) {
        if (plexo::PlexoWindows* windows = plexo::PlexoWindowsOrReport(L"I/O config tree"))
            windows->OpenModuleTreeView(m_ioModuleTree->RootModule(), UserIfName());
    }
}

void CBufferManager::OnDialogNotify(CDialog*, int code) {
    if (code == 0)
        ClearBuffer(-1);
}
