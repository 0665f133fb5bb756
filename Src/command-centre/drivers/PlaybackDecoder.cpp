#include "command-centre/drivers/PlaybackDecoder.h"

#include "command-centre/PluvetWindows.h"
#include "command-centre/centre/PluvetStrings.h"

#include "file-services/UnicodeFile.h"

#include "module-framework/CommandNames.h"
#include "module-framework/RawDataWires.h"

#include "Runcible/CentralMessageService.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/FileSystem.h"
#include "platform/core/FolderWatch.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Time.h"

#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <system_error>

IMPLEMENT_DYNCREATE(CPlaybackDecoder, CSpecialModeClient)

wchar_t const* const CPlaybackDecoder::kHelpText = L"Syntax f\u00fcr Playback-Dateien\r\n"
                                                   L"===========================\r\n"
                                                   L"\r\n"
                                                   L"Jede Zeile beginnt mit einem Schl\u00fcsselwort.\r\n"
                                                   L"Zeilen ohne Schl\u00fcsselwort werden ignoriert.\r\n"
                                                   L"Zeilen, die mit ';' beginnen, sind Kommentare.\r\n"
                                                   L"Leerraum nach dem Schl\u00fcsselwort wird ignoriert,\r\n"
                                                   L"der Rest der Zeile ist das Argument.\r\n"
                                                   L"Der Doppelpunkt geh\u00f6rt zum Schl\u00fcsselwort.\r\n"
                                                   L"\r\n"
                                                   L"Schl\u00fcsselw\u00f6rter:\r\n"
                                                   L"\r\n"
                                                   L"Insert:\tTestobjekt einlegen (Pr\u00fcfablauf)\r\n"
                                                   L"Candidate:\twie Insert:\r\n"
                                                   L"Serial: strg\tSeriennummer setzen\r\n"
                                                   L"\t\"$auto\" setzt den Zyklusz\u00e4hler ein\r\n"
                                                   L"EndOfTest\tPr\u00fcfende\r\n"
                                                   L"Remove\tTestobjekt entnehmen\r\n"
                                                   L"Mode:\tPr\u00fcfschritt beginnen\r\n"
                                                   L"EndMode\tPr\u00fcfschritt beenden\r\n"
                                                   L"M-Start\tMessung starten\r\n"
                                                   L"Start\twie M-Start\r\n"
                                                   L"Measure: 1\twie M-Start\r\n"
                                                   L"M-Stop\tMessung stoppen\r\n"
                                                   L"Stop\twie M-Stop\r\n"
                                                   L"Measure: 0\twie M-Stop\r\n"
                                                   L"Wait: x\tx Sekunden warten\r\n"
                                                   L"\t(Gleitkommazahl)\r\n"
                                                   L"Text: strg\tMeldung anzeigen\r\n"
                                                   L"\tdas Argument \"x\" schlie\u00dft die Meldung\r\n"
                                                   L"Text! strg\tMeldung anzeigen und im Einzelschritt\r\n"
                                                   L"\tauf eine Taste warten\r\n"
                                                   L"TestProcedure:\tPr\u00fcfablauf setzen\r\n"
                                                   L"TestStandName:\tPr\u00fcfstandsname setzen\r\n"
                                                   L"Dispatch: command numArg strArg \tDispatcher-Kommando senden\r\n"
                                                   L"\t(der Datenzeiger ist immer null)\r\n"
                                                   L"+\tder Rest der Zeile geht an den optionalen\r\n"
                                                   L"\tAusgang CannedSpsCommands\r\n"
                                                   L"Finish\tEnde der Wiedergabe\r\n"
                                                   L"\t(sonst wird die Datei endlos wiederholt)\r\n"
                                                   L"\r\n"
                                                   L"In den Textargumenten von Dispatch, Serial\r\n"
                                                   L"und den anderen Schl\u00fcsselw\u00f6rtern kann\r\n"
                                                   L"\"$Param$\" stehen; es wird durch den Inhalt\r\n"
                                                   L"des Feldes \"Parameter\" im Fenster\r\n"
                                                   L"ersetzt.";

namespace {

bool Blank(wchar_t c) { return c == L' ' || c == L'\t'; }

wchar_t const* SkipSpace(wchar_t const* p) {
    while (*p != 0 && std::iswspace(static_cast<wint_t>(*p)))
        ++p;
    return p;
}

wchar_t const* SkipBlanks(wchar_t const* p) {
    while (Blank(*p))
        ++p;
    return p;
}

bool StartsWith(wchar_t const* p, wchar_t const* keyword, wchar_t const*& rest) {
    size_t const n = std::wcslen(keyword);
    if (std::wcsncmp(p, keyword, n) != 0)
        return false;
    rest = p + n;
    return true;
}

// A word of the dispatch argument ends at its first space or, without one, at its first tab.
size_t WordEnd(wchar_t const* p) {
    wchar_t const* space = std::wcschr(p, L' ');
    if (space != nullptr)
        return static_cast<size_t>(space - p);
    wchar_t const* tab = std::wcschr(p, L'\t');
    return tab != nullptr ? static_cast<size_t>(tab - p) : std::wcslen(p);
}

wchar_t const* PbStr(CString const& text) { return text.GetString(); }

// The folder the watcher watches: the current folder for a bare name.
std::string FolderOf(std::string const& path) {
    size_t const slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

std::filesystem::file_time_type WriteTime(std::string const& path) {
    std::error_code error;
    auto const time = std::filesystem::last_write_time(path, error);
    return error ? std::filesystem::file_time_type() : time;
}

// Shared by all playback decoders: a wait of one holds them all.
struct PlaybackWait {
    int kind = 0;  // 0 none, 1 timed, 2 operator
    uint32_t start = 0;
    uint32_t duration = 0;
};

PlaybackWait& Wait() {
    static PlaybackWait wait;
    return wait;
}

}  // namespace

int CPlaybackDecoder::WaitKind() { return Wait().kind; }

CPlaybackDecoder::CPlaybackDecoder() = default;

CPlaybackDecoder::~CPlaybackDecoder() {
    if (m_watching)
        Terminate();
    if (m_callback != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_callback);
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->ForgetPlaybackDecoder(*this);
}

void CPlaybackDecoder::Create(CString const& name, CModule* parent) {
    CSpecialModeClient::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CPlaybackDecoder::OnInsertCandidate),
                              UserIfName(), nullptr);
    m_callback = CCentralMessageService::RegisterRegularCallback([this] { Step(); }, kStepMs, true);
}

void CPlaybackDecoder::Lookup(lookup::mode mode) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr || mode == lookup::remove)
        return;
    CString path = Path();
    application->LookupFilename(mode, L"PlaybackFile", path, CSeaBase::DefaultPath(), 0);
    if (mode != lookup::write)
        SetPath(path);
    application->LookupInt(mode, L"PlaybackMode", m_mode, 0);
    application->LookupInt(mode, L"PlaybackMode", m_echo, 1);
    m_mode = m_mode != 0 ? 1 : 0;
}

long CPlaybackDecoder::OnSpecialPostCreate() {
    m_canned = CModuleOutputWire::FindAndConnectOutWire(this, L"CannedSpsCommands", true);
    Load(Path());
    m_watching = true;
    Launch(Name());
    return 0;
}

long CPlaybackDecoder::OnSpecialShutdown() {
    if (m_watching)
        Terminate();
    m_watching = false;
    m_running = false;
    m_position = -1;
    return CSpecialModeClient::OnSpecialShutdown();
}

void CPlaybackDecoder::OnPopupDialog() {
    if (m_mode == 0)
        m_acknowledged = false;
    if (pluvet::PluvetWindows* windows = pluvet::PluvetWindowsOrReport(L"CPlaybackDecoder"))
        windows->ShowPlaybackWindow(*this);
}

long CPlaybackDecoder::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    m_insertPending = false;
    return 0;
}

CString CPlaybackDecoder::Path() const {
    std::lock_guard<std::mutex> lock(m_pathLock);
    return m_path;
}

// The watcher sees the new path at its next poll and follows its folder.
void CPlaybackDecoder::SetPath(CString const& path) {
    std::lock_guard<std::mutex> lock(m_pathLock);
    m_path = path;
}

uint32_t CPlaybackDecoder::TickCount() const { return GetTickCount(); }

CPlaybackDecoder::Parsed CPlaybackDecoder::ParseLine(CString const& line, bool canned, Command& command) {
    command = Command();
    wchar_t const* p = SkipSpace(line.GetString());
    if (*p == 0 || *p == L';')
        return Parsed::Ignored;
    wchar_t const* rest = nullptr;
    // The argument: the rest of the line after white space; empty ignores the line.
    auto argument = [&](int code, int number = 0) {
        wchar_t const* text = SkipSpace(rest);
        if (*text == 0)
            return Parsed::Ignored;
        command.code = code;
        command.number = number;
        command.text = text;
        return Parsed::Taken;
    };
    auto plain = [&](int code, int number = 0, wchar_t const* text = L"") {
        command.code = code;
        command.number = number;
        command.text = text;
        return Parsed::Taken;
    };
    if (StartsWith(p, L"+", rest)) {
        if (!canned)
            return Parsed::Ignored;
        return argument(-1);
    }
    if (StartsWith(p, L"Insert:", rest) || StartsWith(p, L"Candidate:", rest))
        return argument(1);
    if (StartsWith(p, L"C-End", rest) || StartsWith(p, L"Candidate-End", rest) || StartsWith(p, L"Remove", rest))
        return plain(2);
    if (StartsWith(p, L"EndOfTest", rest))
        return plain(26);
    if (StartsWith(p, L"Mode:", rest))
        return argument(3, 1);
    if (StartsWith(p, L"EndMode", rest))
        return plain(3, -1, L"$Nil");
    if (StartsWith(p, L"Start", rest) || StartsWith(p, L"M-Start", rest))
        return plain(4);
    if (StartsWith(p, L"Stop", rest) || StartsWith(p, L"M-Stop", rest))
        return plain(5);
    if (StartsWith(p, L"Measure:", rest)) {
        wchar_t const* value = SkipSpace(rest);
        if (*value == 0)
            return Parsed::Ignored;
        if (*value == L'1' || std::wcscmp(value, L"On") == 0)
            return plain(4);
        if (*value == L'0' || std::wcscmp(value, L"Off") == 0)
            return plain(5);
        return plain(16);
    }
    if (StartsWith(p, L"Wait:", rest)) {
        wchar_t const* value = SkipSpace(rest);
        if (*value == 0)
            return Parsed::Ignored;
        double seconds = 0.0;
        if (std::swscanf(value, L"%lf", &seconds) != 1 || !(seconds >= 0.0))
            seconds = 0.0;
        // A day at most: the tick counter wraps after 49 days.
        double const ms = std::min(seconds * 1000.0 + 0.5, 86400000.0);
        return plain(21, static_cast<int>(ms));
    }
    if (StartsWith(p, L"Text", rest)) {
        wchar_t const* mark = SkipSpace(rest);
        bool const wait = *mark == L'!';
        wchar_t const* message = *mark != 0 ? SkipBlanks(mark + 1) : mark;
        command.code = 12;
        command.number = wait ? 1 : 0;
        command.text = message;
        if (*message == 0 || *message == L'x')
            command.number = -1;
        return Parsed::Taken;
    }
    if (StartsWith(p, L"Finish", rest))
        return plain(11);
    if (StartsWith(p, L"Dispatch:", rest)) {
        wchar_t const* text = SkipSpace(rest);
        if (*text == 0)
            return Parsed::Ignored;
        size_t const nameEnd = WordEnd(text);
        command.code = 22;
        command.command = CString(text, static_cast<int>(nameEnd));
        text = SkipBlanks(text + nameEnd);
        size_t const numberEnd = WordEnd(text);
        CString const number(text, static_cast<int>(numberEnd));
        command.number = static_cast<int>(std::wcstol(number.GetString(), nullptr, 10));
        command.text = SkipBlanks(text + numberEnd);
        return Parsed::Taken;
    }
    if (StartsWith(p, L"Serial:", rest))
        return argument(8);
    if (StartsWith(p, L"TestProcedure:", rest))
        return argument(18);
    if (StartsWith(p, L"TestStandName:", rest))
        return argument(19);
    return Parsed::Syntax;
}

bool CPlaybackDecoder::Load(CString const& path) {
    if (path.IsEmpty())
        return false;
    CUnicodeFile file;
    std::error_code error;
    if (!std::filesystem::is_regular_file(platform::NativePath(path), error) || !file.OpenForRead(path, false)) {
        CString message;
        PluvetFormatString(message, 102, path);
        AfxMessageBox(message, MB_ICONEXCLAMATION);
        return false;
    }
    file.ReadBOM();
    SetPath(path);
    m_listing.Empty();
    ++m_listingGeneration;
    Refresh();
    m_running = false;
    m_position = -1;
    m_stepCount = 0;
    m_currentText.Empty();
    m_commands.clear();
    m_longLines = 0;
    bool const canned = m_canned != nullptr;
    std::vector<wchar_t> buffer(kLineBuffer);
    std::wstring listing;
    try {
        while (file.ReadNextLine(buffer.data(), kLineBuffer)) {
            bool const cut = file.LineOverflow();
            CString const line(buffer.data());
            if (cut) {
                // The rest of the overlong line is read and dropped: no piece of it is a command.
                while (file.LineOverflow()) {
                    file.ClearLineOverflow();
                    if (!file.ReadNextLine(buffer.data(), kLineBuffer))
                        break;
                }
                file.ClearLineOverflow();
                ++m_longLines;
                listing.append(line.GetString()).append(L"\r\n***** Line too long\r\n");
                continue;
            }
            if (line.IsEmpty())
                continue;
            listing.append(line.GetString()).append(L"\r\n");
            Command command;
            switch (ParseLine(line, canned, command)) {
            case Parsed::Taken: m_commands.push_back(command); break;
            case Parsed::Syntax: listing.append(L"***** Syntax?\r\n"); break;
            case Parsed::Ignored: break;
            }
        }
    } catch (CException* exception) {
        exception->Delete();
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: read error in '%s'\n", PbStr(UserIfName()),
                      PbStr(path));
    }
    file.Close();
    m_listing = listing.c_str();
    ++m_listingGeneration;
    if (m_longLines > 0)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"%s: %d line(s) longer than %u characters in '%s' were ignored\n", PbStr(UserIfName()),
                      m_longLines, kLineBuffer - 1, PbStr(path));
    Refresh();
    return !m_commands.empty();
}

void CPlaybackDecoder::Refresh() {
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->RefreshPlaybackWindow(*this);
}

int CPlaybackDecoder::Progress() const {
    return m_commands.empty() ? 0 : static_cast<int>(m_stepCount * 100.0 / static_cast<double>(m_commands.size()));
}

void CPlaybackDecoder::SetCurrent(CString const& text) {
    m_currentText = text;
    Refresh();
}

long CPlaybackDecoder::Flow(unsigned long code, wchar_t const* text) {
    CCommandDispatcher* dispatcher = CommandDispatcher();
    return dispatcher != nullptr ? dispatcher->ProcessCommand(mcAblaufsteuerKommando, code, nullptr, text) : 0;
}

void CPlaybackDecoder::StopRunning() {
    m_running = false;
    m_position = -1;
}

void CPlaybackDecoder::Step() {
    if (!m_running || m_position < 0 || m_commands.empty())
        return;
    PlaybackWait& wait = Wait();
    if (wait.kind == 1) {
        if (TickCount() - wait.start < wait.duration)
            return;
        wait.kind = 0;
    }
    if (wait.kind == 2) {
        if (m_mode == 0 && !m_acknowledged)
            return;
        wait.kind = 0;
    }
    // Held until the broadcast of an accepted insert arrives, but not for ever.
    if (m_insertPending) {
        if (TickCount() - m_insertTick < kInsertTimeoutMs)
            return;
        m_insertPending = false;
        StopRunning();
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: the insert was not completed; playback stopped\n",
                      PbStr(UserIfName()));
        Refresh();
        return;
    }
    if (static_cast<size_t>(m_position) >= m_commands.size())
        m_position = 0;
    Command const command = m_commands[static_cast<size_t>(m_position)];
    ++m_position;
    ++m_stepCount;
    if (static_cast<size_t>(m_position) >= m_commands.size()) {
        m_position = 0;
        m_stepCount = 0;
        m_currentText.Empty();
        ++m_cycles;
        Refresh();
        if (m_echo != 0)
            PrWin::Output(PrWin::CatCommunication, L"\u00de\u00de\u00de  %d playback cycles completed.\n", m_cycles);
    }
    Issue(command);
    if (m_echo != 0)
        PrWin::Output(PrWin::CatCommunication, L"\u00de  %s\n", PbStr(m_currentText));
}

void CPlaybackDecoder::Issue(Command const& command) {
    CString text = command.text == L"$Param$" ? m_parameter : command.text;
    CString current;
    switch (command.code) {
    case 1:
        current.Format(L"Insert: %s", PbStr(text));
        SetCurrent(current);
        m_insertPending = true;
        m_insertTick = TickCount();
        // A refused insert sends no broadcast: a hold for it would stand still for ever.
        if (Flow(1, text) == 0 && m_insertPending) {
            m_insertPending = false;
            StopRunning();
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: insert of '%s' refused; playback stopped\n",
                          PbStr(UserIfName()), PbStr(text));
            Refresh();
        }
        break;
    case 2:
        SetCurrent(L"Remove Candidate");
        Flow(2, nullptr);
        break;
    case 3:
        current.Format(L"Mode: %s", PbStr(text));
        SetCurrent(current);
        Flow(3, text);
        break;
    case 4:
        SetCurrent(L"Measure Start");
        Flow(4, nullptr);
        break;
    case 5:
        SetCurrent(L"Measure Stop");
        Flow(5, L"Report");
        break;
    case 16:
        SetCurrent(L"Measure Cancel");
        Flow(16, nullptr);
        break;
    case 8:
        if (text == L"$Auto" || text == L"$auto")
            text.Format(L"%06d", m_cycles + 1);
        current.Format(L"Serial: %s", PbStr(text));
        SetCurrent(current);
        if (!text.IsEmpty())
            Flow(8, text);
        break;
    case 11:
        SetCurrent(L"Finish.");
        StopRunning();
        ++m_cycles;
        Refresh();
        break;
    case 12:
        if (m_echo != 0) {
            current.Format(command.number == 1 ? L"Text (wait for user): %s" : L"Text: %s", PbStr(text));
            SetCurrent(current);
        }
        Flow(12, text);
        if (m_mode == 0 && command.number == 1) {
            Wait().kind = 2;
            m_acknowledged = false;
            Refresh();
        }
        break;
    case 18:
    case 19:
        current.Format(command.code == 18 ? L"TestProcedure: %s" : L"TestStandName: %s", PbStr(text));
        SetCurrent(current);
        if (!text.IsEmpty())
            Flow(static_cast<unsigned long>(command.code), text);
        break;
    case 21:
        current.Format(L"Wait: %d", command.number);
        SetCurrent(current);
        Wait() = {1, TickCount(), static_cast<uint32_t>(command.number)};
        break;
    case 22:
        current.Format(L"Dispatch '%s': %d %s", PbStr(command.command), command.number, PbStr(text));
        SetCurrent(current);
        if (CCommandDispatcher* dispatcher = CommandDispatcher())
            dispatcher->ProcessCommand(command.command, static_cast<unsigned long>(command.number), nullptr, text);
        break;
    case 26:
        SetCurrent(L"End of test");
        Flow(26, nullptr);
        break;
    case -1:
        SetCurrent(L"VyrDecoder Command: " + text);
        if (m_canned != nullptr)
            m_canned->SendData(nullptr, 0, text);
        break;
    default: break;
    }
}

void CPlaybackDecoder::OnUserIfCommand(int command) {
    if (m_mode != 0)
        return;
    switch (command) {
    case 1: Acknowledge(); break;
    case 2:
        if (m_echo != 0)
            PrWin::Output(PrWin::CatCommunication, L"\u00de  Break.\n");
        StopRunning();
        m_stepCount = 0;
        m_currentText.Empty();
        Refresh();
        break;
    case 3:
        if (StartAtFirst())
            m_currentText.Empty();
        Refresh();
        break;
    default: break;
    }
}

// Message 104 and stopped for an empty list.
bool CPlaybackDecoder::StartAtFirst() {
    if (m_commands.empty()) {
        AfxMessageBox(PluvetLoadString(104), MB_OK);
        m_running = false;
        return false;
    }
    m_running = true;
    m_position = 0;
    m_stepCount = 0;
    m_insertPending = false;
    Wait().kind = 0;
    return true;
}

void CPlaybackDecoder::StartButton(bool running) {
    if (running) {
        if (StartAtFirst())
            m_cycles = 0;
    } else {
        StopRunning();
    }
    Refresh();
}

void CPlaybackDecoder::SetMode(int mode) {
    m_mode = mode != 0 ? 1 : 0;
    StopRunning();
    m_acknowledged = false;
    Refresh();
}

void CPlaybackDecoder::Acknowledge() {
    if (m_acknowledged)
        return;
    m_acknowledged = true;
    Refresh();
}

bool CPlaybackDecoder::Browse() {
    StopRunning();
    Refresh();
    platform::OpenFileRequest request;
    request.filter = L"Text files (*.txt)|*.txt|All files (*.*)|*.*||";
    request.title = PluvetLoadString(10002);
    CString const current = Path();
    int const slash = std::max(current.ReverseFind(L'\\'), current.ReverseFind(L'/'));
    request.initialFolder = slash >= 0 ? current.Left(slash) : current;
    request.flags = OFN_FILEMUSTEXIST;
    CString chosen;
    if (!platform::AskOpenFileName(request, chosen))
        return false;
    if (!Load(chosen)) {
        AfxMessageBox(PluvetLoadString(103), MB_ICONSTOP);
        return false;
    }
    return true;
}

bool CPlaybackDecoder::OpenEditor() const { return platform::OpenInTextEditor(platform::NativePath(Path())); }

void CPlaybackDecoder::ShowHelp() {
    m_listing = kHelpText;
    ++m_listingGeneration;
    Refresh();
}

void CPlaybackDecoder::CloseWindow(bool ok) {
    m_position = -1;
    if (ok)
        Lookup(lookup::write);
    m_expanded = false;
}

void CPlaybackDecoder::Reload() {
    bool const wasRunning = m_running;
    if (wasRunning)
        StopRunning();
    if (Load(Path()) && wasRunning) {
        m_position = 0;
        m_cycles = 0;
        m_insertPending = false;
        Wait().kind = 0;
        m_running = true;
        Refresh();
    }
}

UINT CPlaybackDecoder::Thread() {
    platform::FolderWatch watch;
    std::string path = platform::NativePath(Path());
    std::string folder = FolderOf(path);
    if (!watch.Start(folder)) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                      L"CPlaybackDecoder::Thread(): Can't get a playback file handle\n");
        return 0;
    }
    auto seen = WriteTime(path);
    while (!CheckEventNoHeisenberg(m_pleaseExitEvent)) {
        bool const changed = watch.Wait(m_watchPollMs);
        if (platform::NativePath(Path()) != path) {
            // Another file was loaded: watch its folder from now on.
            path = platform::NativePath(Path());
            if (FolderOf(path) != folder) {
                folder = FolderOf(path);
                if (!watch.Start(folder)) {
                    PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                                  L"CPlaybackDecoder::Thread(): Can't get a playback file handle\n");
                    return 0;
                }
            }
            seen = WriteTime(path);
            continue;
        }
        if (!changed)
            continue;
        auto const now = WriteTime(path);
        if (now != seen) {
            seen = now;
            CCentralMessageService::ScheduleDelayedMessage([this] { Reload(); });
        }
    }
    return 0;
}
