/*
 * Runs a serial port with a reading thread of its own and passes complete lines to the output
 * wire. StartPort opens the port, resets the assembler and launches the thread, which hands text
 * to Receive; the assembler then calls Deliver on that same thread. Text in the other direction
 * goes from OnInputData to Send and is written directly, without a queue. Lookup fills the port
 * parameters but does not open anything, so changed values take effect at the next StartPort.
 */
#include "plc-port/serial/SerPortMfcModule.h"

#include "plc-port/PlexoStrings.h"
#include "plc-port/PlexoWindows.h"

#include "module-framework/RawDataWires.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <cwchar>

IMPLEMENT_DYNCREATE(CSerPortMfcModule, CWiredModule)

namespace {

// Longest text, in characters, that Send echoes to the monitor and that PseudoReceive passes on.
constexpr int kMonitorLength = 199;

}  // namespace

// ---- The reading thread ----

CSerPortMfcModule::CSerPortMfcThread::~CSerPortMfcThread() { Close(); }

// Closes first, which also ends the reading thread, so m_openPort is changed while no thread reads
// it. It then holds the requested number even when the opening fails.
bool CSerPortMfcModule::CSerPortMfcThread::Open(unsigned int port, unsigned int baud, unsigned char parity,
                                                unsigned char stopBits, unsigned char byteSize,
                                                unsigned int flowControl) {
    if (!Close() && m_owner != nullptr)
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning, L"COM%d could not be uninitialized.\n",
                      static_cast<int>(m_owner->m_port));
    m_openPort = port;
    // The stop-bits index: 0 one and a half, 1 one, 2 two.
    return m_port.Open(static_cast<int>(port), baud, parity, stopBits, byteSize, flowControl) == CSerialPort::kSuccess;
}

bool CSerPortMfcModule::CSerPortMfcThread::Close() {
    // Both steps run whatever the first one returns: Terminate stands on the left of the && so
    // that a failed port close cannot leave the thread running.
    bool const closed = m_port.Close() == CSerialPort::kSuccess;
    return Terminate() && closed;
}

bool CSerPortMfcModule::CSerPortMfcThread::LaunchFor(CSerPortMfcModule* owner) {
    // Set before the launch, because the new thread calls m_owner->Receive as soon as data
    // arrives.
    m_owner = owner;
    CString name = owner->Name() + L"-ReadingThread";
    return Launch(name.Left(999));
}

UINT CSerPortMfcModule::CSerPortMfcThread::Thread() {
    // The exit event comes first because the wait reports the lowest signalled index, so a request
    // to stop wins over pending data. Any result other than the data event, a failed wait
    // included, ends the loop.
    HANDLE const handles[] = {PleaseExitEvent(), m_port.DataEvent()};
    while (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        CString text;
        // A failed or empty read is passed over and the thread goes back to waiting.
        if (m_port.ReadAvailable(text) == CSerialPort::kSuccess && !text.IsEmpty())
            m_owner->Receive(text);
    }
    return 0;
}

// ---- The module ----

CSerPortMfcModule::CSerPortMfcModule()
    : m_assembler([this](CString const& line, CString const&) { Deliver(line); },
                  [this] {
                      PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                                    L"COM%d: received line longer than %d characters cut\n",
                                    static_cast<int>(m_thread.OpenPort()), plexo::CLineAssembler::kMaxLine);
                  }) {
    SetupInput(AsCommandHandler(&CSerPortMfcModule::OnInputData), L"Input", true);
    SetupOutput(L"Output", true);
    m_testPage.SetOwner(2, this);
}

CSerPortMfcModule::~CSerPortMfcModule() {
    // The thread has to end before the members go: m_assembler is declared after m_thread and is
    // therefore destroyed first, while a running thread would still feed it.
    m_thread.Close();
    if (plexo::PlexoWindows* windows = plexo::GetPlexoWindows()) {
        windows->CloseTestPage(m_testPage);
        windows->CloseSerPortMfcDialog(*this);
    }
}

long CSerPortMfcModule::OnSpecialPostCreate() {
    // A port that cannot be opened is only reported; the module is created all the same and
    // StartPort can be called again later.
    StartPort();
    return 0;
}

bool CSerPortMfcModule::StartPort() {
    if (!m_thread.Open(m_port, m_baud, static_cast<unsigned char>(m_parity), static_cast<unsigned char>(m_stopBits),
                       static_cast<unsigned char>(m_byteSize), m_flowControl)) {
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning, L"%s Nr. %d\n",
                      PlexoLoadString(plexo_text::IllegalComport).GetString(), static_cast<int>(m_port));
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning, L"COM%d: %s\n", static_cast<int>(m_port),
                      m_thread.Port().LastError().GetString());
        return false;
    }
    // The only moment when this is free of races: Open has ended the old reading thread and
    // LaunchFor has not yet started the new one. It drops a partial line left from the previous
    // session.
    m_assembler.Reset();
    m_thread.Port().SetStarted();
    m_thread.LaunchFor(this);
    return true;
}

bool CSerPortMfcModule::StopPort() {
    if (m_thread.Close())
        return true;
    PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning, L"COM%d could not be uninitialized.\n",
                  static_cast<int>(m_port));
    return false;
}

void CSerPortMfcModule::Receive(CString const& text) {
    // A line split between two reads stays one line; lines are bounded as the text port's are.
    m_assembler.Feed(text.GetString(), text.GetLength());
}

// Runs on the reading thread as the assembler's line callback. The size sent is in bytes, at two
// per character with the terminator included: "OK\r\n" has 4 characters and gives (4 + 1) * 2 =
// 10.
void CSerPortMfcModule::Deliver(CString const& line) {
    if (m_monitor)
        PrWin::Output(PrWin::CatCommunication, L"(\u2192o) %s", line.GetString());
    if (CModuleOutputWire* output = OutWire(0))
        output->SendData(line.GetString(), static_cast<unsigned long>((line.GetLength() + 1) * 2), line.GetString());
}

// Simulates a received line without the assembler and without needing an open port; the echo
// appears even when monitoring is off. A text of 10 characters gets a newline and leaves as 11,
// while one of 199 or more is cut to 199 and gets none.
void CSerPortMfcModule::PseudoReceive(CString const& text) {
    CString line = text.Left(kMonitorLength);
    if (line.GetLength() < kMonitorLength)
        line += L"\n";
    PrWin::Output(PrWin::CatCommunication, L"(\u2192o) %s", line.GetString());
    if (CModuleOutputWire* output = OutWire(0))
        output->SendData(line.GetString(), static_cast<unsigned long>((line.GetLength() + 1) * 2), line.GetString());
}

long CSerPortMfcModule::OnInputData(unsigned long, void const* data, wchar_t const* text, void const* context) {
    if (!Connected())
        return 0;
    // With a context, the text must be this module's name, so a command addressed to another
    // module is ignored. A null context skips the check.
    if (context != nullptr && (text == nullptr || Name() != text))
        return 0;
    auto const* answer = static_cast<wchar_t const*>(data);
    if (answer == nullptr || answer[0] == 0)
        return 0;
    Send(CString(answer));
    return 0;
}

void CSerPortMfcModule::Send(CString text) {
    CString const original = text;
    // Strips at most one LF and then one CR before adding CR LF, so "OK", "OK\r", "OK\n" and
    // "OK\r\n" are all sent as "OK\r\n". The monitor echo below uses the text as it came in.
    if (m_lienfeed) {
        if (text.GetLength() > 0 && text[text.GetLength() - 1] == L'\n')
            text.Truncate(text.GetLength() - 1);
        if (text.GetLength() > 0 && text[text.GetLength() - 1] == L'\r')
            text.Truncate(text.GetLength() - 1);
        text += L"\r\n";
    }
    if (m_thread.Port().WriteText(text) != CSerialPort::kSuccess) {
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning, L"COM%d could not write message output.\n",
                      static_cast<int>(m_port));
        return;
    }
    if (m_monitor)
        PrWin::Output(PrWin::CatCommunication, L"(o\u2192) %s", original.Left(kMonitorLength).GetString());
}

// Builds the settings text in the order baud, parity, byte size, stop bits: 9600, 0, 1, 8 becomes
// "9600,N,8,1". The range check keeps a parity above 4 from reading past the letter table; its
// field stays empty.
void CSerPortMfcModule::MscommParamsFromMfc(CString& settings, unsigned int baud, unsigned int parity,
                                            unsigned int stopBits, unsigned int byteSize) {
    static wchar_t const* const kLetters[] = {L"N", L"O", L"E", L"M", L"S"};
    settings.Format(L"%d,%s,%d,%d", baud, parity <= 4 ? kLetters[parity] : L"", byteSize, stopBits);
}

// Splits the settings text back into numbers: "19200,E,7,2" gives baud 19200, parity 2, byte size
// 7 and stop bits 2. An empty or unknown parity field gives 0, missing numeric fields become 0,
// and anything after a fourth comma is ignored.
void CSerPortMfcModule::MfcParamsFromMscomm(CString settings, unsigned int& baud, unsigned int& parity,
                                            unsigned int& stopBits, unsigned int& byteSize) {
    CString fields[4];
    int field = 0;
    for (int i = 0; i < settings.GetLength() && field < 4; ++i) {
        if (settings[i] == L',')
            ++field;
        else
            fields[field] += settings[i];
    }
    baud = static_cast<unsigned int>(std::wcstoul(fields[0].GetString(), nullptr, 10));
    wchar_t const letter = fields[1].IsEmpty() ? 0 : fields[1][0];
    parity = letter == L'O' ? 1 : letter == L'E' ? 2 : letter == L'M' ? 3 : letter == L'S' ? 4 : 0;
    byteSize = static_cast<unsigned int>(std::wcstoul(fields[2].GetString(), nullptr, 10));
    stopBits = static_cast<unsigned int>(std::wcstoul(fields[3].GetString(), nullptr, 10));
}

void CSerPortMfcModule::LookupMscommParams() {
    CString settings;
    // The text starts out from the current values, and after the lookup it is parsed back into the
    // same members.
    MscommParamsFromMfc(settings, m_baud, m_parity, m_stopBits, m_byteSize);
    CResourceSea* application = CSeaBase::ApplicationSea();
    CString const key = Name() + L"%ComSetting";
    application->LookupString(lookup::readonly, key, settings, 0);
    application->LookupInt(lookup::readonly, key, m_port, 1);
    application->LookupInt(lookup::readonly, key, m_flowControl, 2);
    MfcParamsFromMscomm(settings, m_baud, m_parity, m_stopBits, m_byteSize);
}

void CSerPortMfcModule::Lookup(lookup::mode mode) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    CString const key = Name() + L"-Params";
    // The position in this array is the index under which a value is stored, so reordering it
    // would make existing entries load into the wrong fields.
    unsigned int* const fields[] = {&m_port, &m_baud, &m_parity, &m_stopBits, &m_byteSize, &m_flowControl};
    if (mode == lookup::write) {
        for (unsigned int i = 0; i < 6; ++i)
            application->LookupInt(lookup::write, key, *fields[i], i);
    } else if (mode == lookup::read || mode == lookup::readonly) {
        if (CResourceEntry* entry = application->FindEntry(key)) {
            for (unsigned int i = 0; i < 6; ++i)
                *fields[i] = static_cast<unsigned int>(entry->GetInt(i));
        } else {
            // Without an entry of its own, the module takes over the settings stored under
            // "%ComSetting".
            LookupMscommParams();
        }
    }
    m_testPage.Lookup(application, Name(), mode);
    // A dialog that shows these values is refreshed after a read; a write leaves it alone.
    if (mode == lookup::read || mode == lookup::readonly)
        if (plexo::PlexoWindows* windows = plexo::GetPlexoWindows())
            windows->RefillSerPortMfcDialog(*this);
}

void CSerPortMfcModule::OnPopupDialog() {
    if (plexo::PlexoWindows* windows = plexo::PlexoWindowsOrReport(L"Serial Interface"))
        windows->OpenSerPortMfcDialog(*this);
}

int CSerPortMfcModule::BuildContextMenu(CMenu* menu) { return plexo::SettingsAndTestMenu(menu, L"Serial port menu"); }

void CSerPortMfcModule::ProcessContextMenu(int command) {
    if (command == 1) {
        OnPopupDialog();
    } else if (command == 2) {
        if (plexo::PlexoWindows* windows = plexo::PlexoWindowsOrReport(L"External Control Test"))
            windows->OpenTestPage(m_testPage);
    }
}

// Code 13 sends the test page's text as if it had come from the input wire, with a null context so
// that no name check applies. Code 14 treats it as received, and any other code reopens the port
// with the current parameters.
void CSerPortMfcModule::OnDialogNotify(CDialog*, int code) {
    if (code == 13) {
        CString const text = m_testPage.Current();
        OnInputData(static_cast<unsigned long>(text.GetLength()), text.GetString(), text.GetString(), nullptr);
    } else if (code == 14) {
        PseudoReceive(m_testPage.Current());
    } else {
        StartPort();
    }
}
