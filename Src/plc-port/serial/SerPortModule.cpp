/*
 * Connects the module's wires, commands and dialogs to a serial port that is run either by a text
 * container or by a binary one. PostCreate calls SetupInterface, which picks the container from
 * m_binary and lets OpenPort apply the settings. m_state steers the rest: 0 before the first
 * setup, 1 when set up but not open, 2 when open, and OnInputData and Reset act only in state 2.
 * Received lines come back through ForwardLine. Accepting the settings dialog stores the values
 * and runs SetupInterface again.
 */
#include "plc-port/serial/SerPortModule.h"

#include "plc-port/PlexoStrings.h"
#include "plc-port/PlexoWindows.h"

#include "module-framework/CommandNames.h"
#include "module-framework/RawDataWires.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include <cwchar>

IMPLEMENT_DYNCREATE(CSerPortModule, CModule)

namespace {

// The context value of the "SendToSerialPort" registration.
void* const kCommandContext = reinterpret_cast<void*>(1);

}  // namespace

CSerPortModule::CSerPortModule() : CModule(L"", kDefaultBitmapId) {}

CSerPortModule::~CSerPortModule() {
    // Takes the command handlers registered in Create out of the dispatcher, which would otherwise
    // keep pointing at a destroyed module.
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(this);
    if (plexo::PlexoWindows* windows = plexo::GetPlexoWindows()) {
        windows->CloseSerPortDialog(*this);
        windows->CloseTestPage(m_testPage);
    }
}

void CSerPortModule::Create(CString const& name, CModule* parent) {
    CModule::Create(name, parent);
    CCommandDispatcher* dispatcher = CommandDispatcher();
    dispatcher->AddClient(L"SendToSerialPort", this, AsCommandHandler(&CSerPortModule::OnInputData), Name(),
                          kCommandContext);
    dispatcher->AddClient(mcSetSpecialMode, this, AsCommandHandler(&CSerPortModule::OnSpecialMode), Name(), nullptr);
    m_testPage.SetOwner(0, this);
    // Starting values; they have to be set before LookupParams, or they would overwrite what it
    // loads.
    m_settings = L"9600,N,8,1";
    m_port = 2;
    m_handshaking = 1;
    LookupParams(lookup::readonly);
}

void CSerPortModule::PostCreate() {
    CModule::PostCreate();
    // The port is opened before the output wire is connected, which is why ForwardLine has to cope
    // with a null m_output.
    SetupInterface();
    m_output = CModuleOutputWire::FindAndConnectOutWire(this, L"Output", true);
    CModuleInputWire::FindAndConnectInWire(this, AsCommandHandler(&CSerPortModule::OnInputData), L"Input", nullptr,
                                           true);
}

// Keeps at most one container alive. The one for the other mode is released before OpenPort runs,
// so two containers do not compete for the same port.
void CSerPortModule::SetupInterface() {
    m_state = 1;
    if (m_binary != 0) {
        m_container.reset();
        if (!m_binContainer)
            m_binContainer = std::make_unique<CBinSerPortContainer>();
        OpenPort();
        m_binContainer->SetMonitor(m_monitor);
        return;
    }
    m_binContainer.reset();
    // A text container is always built anew. The assignment destroys the previous one, which stops
    // its sender, closes its port and drops lines still queued, before OpenPort opens the port
    // again.
    m_container = std::make_unique<CSerPortContainer>(this);
    // Without its sender thread the container still receives; nothing queued is sent.
    m_container->Create();
    OpenPort();
    m_container->SetMonitor(m_monitor, m_hexMonitor);
}

void CSerPortModule::OpenPort() {
    if (m_state == 0 || (!m_container && !m_binContainer))
        return;
    // Falls back to "not open" first, so that after a failed opening OnInputData refuses text
    // instead of queueing it.
    m_state = 1;
    CString error;
    bool opened = false;
    if (m_container) {
        // Closed before the new values are set, since port, settings text and handshaking are
        // applied only on opening.
        m_container->SetPortOpen(false, error);
        m_container->SetCommPort(static_cast<short>(m_port));
        m_container->SetSettings(m_settings);
        m_container->SetHandshaking(m_handshaking);
        opened = m_container->SetPortOpen(true, error);
    } else {
        m_binContainer->SetPortOpen(false, error);
        m_binContainer->SetCommPort(static_cast<short>(m_port));
        m_binContainer->SetSettings(m_settings);
        m_binContainer->SetHandshaking(m_handshaking);
        opened = m_binContainer->SetPortOpen(true, error);
    }
    if (opened) {
        m_state = 2;
        return;
    }
    PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning, L"%s Nr. %d\n",
                  PlexoLoadString(plexo_text::IllegalComport).GetString(), m_port);
    PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning, L"%s: %s\n", Name().GetString(), error.GetString());
    // Without the control's property pages the port chosen is the same one.
    PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning, L"%s\n",
                  PlexoLoadString(plexo_text::ComportBusy).GetString());
}

// Common entry for wire input, the "SendToSerialPort" command and the dialogs. Returns 0 in every
// case, so a caller cannot tell dropped text from text that was accepted.
long CSerPortModule::OnInputData(unsigned long length, void const* data, wchar_t const* text, void const* context) {
    if (m_state != 2)
        return 0;
    // A non-null context requires the text to be this module's name; with a null one the check is
    // skipped.
    if (context != nullptr && (text == nullptr || Name() != text))
        return 0;
    auto const* answer = static_cast<wchar_t const*>(data);
    if (answer == nullptr)
        return 0;
    if (m_binContainer) {
        // Every sender passes text: its characters' low bytes are the bytes. A wire delivery
        // counts its characters (a translated command holds zeros); a dialog's or a command's
        // text ends at its terminator.
        std::size_t const count = text == nullptr && length > 0 ? length : std::wcslen(answer);
        if (count == 0)
            return 0;
        std::vector<uint8_t> bytes;
        // Only the low byte is kept: a character 0x20AC goes out as 0xAC.
        for (std::size_t i = 0; i < count; ++i)
            bytes.push_back(static_cast<uint8_t>(answer[i] & 0xFF));
        m_binContainer->SendData(bytes);
        return 0;
    }
    if (answer[0] == 0)
        return 0;
    if (!m_container)
        return 0;
    // Framing goes around the newline: with both options on, "OK" becomes STX, O, K, CR, LF, ETX.
    CString line;
    if (m_stxEtx != 0)
        line += static_cast<wchar_t>(2);
    CString body(answer);
    if (m_appendNewline != 0) {
        // One trailing LF and then one trailing CR are removed before CR LF is added, so text that
        // already ends in a line break does not get a second one.
        if (body.GetLength() > 0 && body[body.GetLength() - 1] == L'\n')
            body.Truncate(body.GetLength() - 1);
        if (body.GetLength() > 0 && body[body.GetLength() - 1] == L'\r')
            body.Truncate(body.GetLength() - 1);
        body += L"\r\n";
    }
    line += body;
    if (m_stxEtx != 0)
        line += static_cast<wchar_t>(3);
    // Only queues the line; the container's sender thread writes it later, so this call does not
    // wait for the port.
    m_container->SendLine(line);
    return 0;
}

void CSerPortModule::ForwardLine(CString const& line) {
    // The line travels as the text argument with a null data pointer, and its length is counted in
    // characters without the terminator.
    if (m_output != nullptr)
        m_output->SendData(nullptr, static_cast<unsigned long>(line.GetLength()), line.GetString());
}

// Takes the path of real input from the chunk queue on, so the line is assembled and forwarded
// later on the main thread. The added newline completes it; an empty text yields a lone
// terminator, which the assembler drops.
void CSerPortModule::PseudoReceive(CString const& text) {
    if (m_binary == 0 && m_container)
        m_container->ProcessInput(text + L"\n");
}

void CSerPortModule::Reset() {
    if (m_state != 2)
        return;
    if (m_container)
        m_container->Reset();
    if (m_binContainer)
        m_binContainer->Reset();
}

void CSerPortModule::SendTestPage() {
    if (m_container)
        m_container->SendTestPage();
    if (m_binContainer)
        m_binContainer->SendTestPage();
}

void CSerPortModule::OnPopupDialog() {
    // The stored parameters are read again before the dialog opens. In state 0, before any setup,
    // no dialog is shown.
    LookupParams(lookup::readonly);
    if (m_state != 1 && m_state != 2)
        return;
    if (plexo::PlexoWindows* windows = plexo::PlexoWindowsOrReport(L"Serial Communication"))
        windows->OpenSerPortDialog(*this);
}

void CSerPortModule::OnUserIfCommand(int command) {
    plexo::PlexoWindows* windows = plexo::PlexoWindowsOrReport(L"Serial Communication");
    if (windows == nullptr)
        return;
    // Commands 0 and 2 toggle: a window that is open gets closed, otherwise it is opened.
    switch (command) {
    case 0:
        if (windows->SerPortDialogOpen(*this))
            windows->CloseSerPortDialog(*this);
        else
            OnPopupDialog();
        break;
    case 1: RunSettingsDialog(); break;
    case 2:
        if (m_testPage.m_isOpen)
            windows->CloseTestPage(m_testPage);
        else
            windows->OpenTestPage(m_testPage);
        break;
    default: break;
    }
}

void CSerPortModule::OnUpdateUserIfCommand(int command, CCmdUI* ui) {
    plexo::PlexoWindows* windows = plexo::GetPlexoWindows();
    if (windows == nullptr || ui == nullptr)
        return;
    switch (command) {
    case 0: windows->SetCommandCheck(ui, windows->SerPortDialogOpen(*this)); break;
    case 1: windows->SetCommandCheck(ui, m_settingsDialogOpen); break;
    case 2: windows->SetCommandCheck(ui, m_testPage.m_isOpen); break;
    default: break;
    }
}

int CSerPortModule::BuildContextMenu(CMenu* menu) { return plexo::SettingsAndTestMenu(menu, L"Serial port menu"); }

void CSerPortModule::ProcessContextMenu(int command) {
    if (command == 1) {
        RunSettingsDialog();
    } else if (command == 2) {
        if (plexo::PlexoWindows* windows = plexo::PlexoWindowsOrReport(L"External Control Test"))
            windows->OpenTestPage(m_testPage);
    }
}

void CSerPortModule::RunSettingsDialog() {
    plexo::PlexoWindows* windows = plexo::PlexoWindowsOrReport(L"Serial Port Settings");
    if (windows == nullptr)
        return;
    // The dialog works on a copy, so cancelling it leaves the members and the running port
    // untouched.
    plexo::SerPortSettingsValues values;
    values.settings = m_settings;
    values.port = m_port;
    values.handshaking = m_handshaking;
    values.appendNewline = m_appendNewline;
    values.binary = m_binary;
    values.monitor = m_monitor;
    values.allChars = m_hexMonitor;
    values.stxEtx = m_stxEtx;
    // Set only while the dialog runs; OnUpdateUserIfCommand reads it to show the check mark of
    // command 1.
    m_settingsDialogOpen = true;
    bool const accepted = windows->RunSerPortSettings(values);
    m_settingsDialogOpen = false;
    if (!accepted)
        return;
    m_settings = values.settings;
    m_port = values.port;
    m_handshaking = values.handshaking;
    m_appendNewline = values.appendNewline;
    m_binary = values.binary;
    m_monitor = values.monitor;
    m_hexMonitor = values.allChars;
    m_stxEtx = values.stxEtx;
    // Stored first, then applied: SetupInterface may switch between text and binary mode and
    // reopens the port with the new values.
    LookupParams(lookup::write);
    SetupInterface();
}

// Codes 3 and 4 use the port dialog's text, 13 and 14 the test page's; in each pair the first
// sends it and the second treats it as received.
void CSerPortModule::OnDialogNotify(CDialog*, int code) {
    switch (code) {
    case 1: RunSettingsDialog(); break;
    case 2: Reset(); break;
    case 3: {
        // A local copy keeps the pointers passed below valid even if the dialog text changes
        // during the call.
        CString const text = m_portDialogText;
        OnInputData(static_cast<unsigned long>(text.GetLength()), text.GetString(), text.GetString(), nullptr);
        break;
    }
    case 4: PseudoReceive(m_portDialogText); break;
    case 5: SendTestPage(); break;
    case 13: {
        CString const text = m_testPage.Current();
        OnInputData(static_cast<unsigned long>(text.GetLength()), text.GetString(), text.GetString(), nullptr);
        break;
    }
    case 14: PseudoReceive(m_testPage.Current()); break;
    default: break;
    }
}

// One routine both loads and stores, depending on mode, so the two directions cannot drift apart.
// The last argument is the position inside an entry, and stored settings depend on it.
// CSerPortMfcModule falls back to the same "%ComSetting" entry and expects this order.
void CSerPortModule::LookupParams(int mode) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    CString const name = Name();
    sea->LookupString(mode, name + L"%ComSetting", m_settings, 0);
    sea->LookupInt(mode, name + L"%ComSetting", m_port, 1);
    sea->LookupInt(mode, name + L"%ComSetting", m_handshaking, 2);
    sea->LookupInt(mode, name + L"%ComNewLine", m_appendNewline, 0);
    sea->LookupInt(mode, name + L"%ComNewLine", m_stxEtx, 1);
    sea->LookupInt(mode, name + L"%ComBinary", m_binary, 0);
    sea->LookupInt(mode, name + L"%ComMonitor", m_monitor, 0);
    sea->LookupInt(mode, name + L"%ComMonitor", m_hexMonitor, 1);
    m_testPage.Lookup(sea, name, mode);
}

// Codes 3 and 4 both store the parameters, but only 3 also releases the containers and so closes
// the port. The state then drops to 1, or stays 0 if nothing was ever set up; input is ignored
// until SetupInterface builds a container again.
long CSerPortModule::OnSpecialMode(unsigned long code, void const*, wchar_t const*, void const*) {
    if (code == 3 || code == 4)
        LookupParams(lookup::write);
    if (code == 3) {
        m_container.reset();
        m_binContainer.reset();
        m_state = m_state == 0 ? 0 : 1;
    }
    return 0;
}
