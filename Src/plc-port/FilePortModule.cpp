/*
 * Plays a command file line by line, driven by a periodic tick that ends in Step. The tick comes
 * either from a timer window, through the dispatcher and OnTick, or from a regular callback,
 * depending on m_tickPeriod. Step does nothing until Start has opened the file; it then fetches a
 * line through NextCommandLine, splits it with ParsePlaybackLine and sends, waits or pauses.
 * OnInput receives the answers that end a wait, and m_answerLock guards the state it shares with
 * Step.
 */
#include "plc-port/FilePortModule.h"

#include "plc-port/PlexoWindows.h"

#include "module-framework/CommandNames.h"
#include "module-framework/LittleMessageWindow.h"
#include "module-framework/RawDataWires.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "file-services/FileNames.h"

#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/core/FolderWatch.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <iterator>

IMPLEMENT_DYNCREATE(CFilePortModule, CModule)

wchar_t const* const CFilePortModule::kHelpText =
    L"Kommando-Datei-Syntax:\nS Kommando -- Kommando versenden\nW Sekunden -- Zeit abwarten\nW (ohne Argument) -- "
    L"Warten auf Antwort\nA Text -- Warte auf Antwort 'Text'\nX -- Ende der Wiedergabe (keine Schleife)\n; Kommentar "
    L"-- (ggf. nach Stdout ausgeben)\nLeerzeilen werden ignoriert";

namespace {

wchar_t const* const kTickCommand = L"LMW_FilePort";

bool IsBlank(CString const& line) {
    for (int i = 0; i < line.GetLength(); ++i)
        if (line[i] != L' ' && line[i] != L'\t' && line[i] != L'\n' && line[i] != L'\r')
            return false;
    return true;
}

// The file as the file system takes it; a relative name lies in the project folder.
std::string ProjectFile(CString path) {
    // The path is changed in place; as it was passed by value, m_fileName keeps its configured
    // form.
    FileIO::makePathAbsolute(path, CSeaBase::DefaultPath());
    return platform::NativePath(path);
}

}  // namespace

CFilePortModule::CFilePortModule() : CModule(L"", kDefaultBitmapId), m_startTime(std::time(nullptr)) {}

// The tick source and the dispatcher entries hold a pointer to this object, so both are removed
// before its members go.
CFilePortModule::~CFilePortModule() {
    if (plexo::PlexoWindows* windows = plexo::GetPlexoWindows())
        windows->CloseModuleWindow(*this);
    StopTicking();
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(static_cast<CCommandDispatcherClient const*>(this));
}

uint32_t CFilePortModule::TickCount() const { return GetTickCount(); }

void CFilePortModule::Create(CString const& name, CModule* parent) {
    CModule::Create(name, parent);
    CCommandDispatcher* dispatcher = CommandDispatcher();
    dispatcher->AddClient(mcSetSpecialMode, this, AsCommandHandler(&CFilePortModule::OnSpecialMode), Name(), nullptr);
    dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CFilePortModule::OnInsertCandidate), Name(),
                          nullptr);
    // The settings are read before the tick source is chosen, since they can replace m_tickPeriod.
    // A period below 1 takes the regular callback, which is registered at once; the timer is
    // started later, by OnSpecialMode.
    LookupParams(lookup::read);
    if (m_tickPeriod < 1) {
        m_regularCallback = CCentralMessageService::RegisterRegularCallback([this] { Step(); }, 25, true);
    } else {
        m_tickWindow = std::make_unique<CLittleMessageWindow>();
        m_tickWindow->Create(dispatcher);
        // Every playback module of a tree hears the tick command: the data tells whose tick it is.
        m_tickWindow->SetCallback(kTickCommand, 0, this, nullptr);
    }
    // Registered for both tick sources, so that SetTickPeriod can change to the timer later
    // without adding a client.
    dispatcher->AddClient(kTickCommand, this, AsCommandHandler(&CFilePortModule::OnTick), Name(), nullptr);
}

long CFilePortModule::OnTick(unsigned long, void const* data, wchar_t const*, void const*) {
    if (data == this)
        Step();
    return 0;
}

// Mode 1 connects the wires and starts the timer, mode 3 stops it. A missing input wire gives a
// warning and does not prevent playback.
long CFilePortModule::OnSpecialMode(unsigned long mode, void const*, wchar_t const*, void const*) {
    if (mode == 1) {
        if (CModuleInputWire::FindAndConnectInWire(this, AsCommandHandler(&CFilePortModule::OnInput), L"Input", nullptr,
                                                   true) == nullptr)
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleWarning, L"%s: kein 'Input'-Kabel angeschlossen!\n",
                          Name().GetString());
        m_output = CModuleOutputWire::FindAndConnectOutWire(this, L"Output", true);
        if (m_tickWindow && m_tickPeriod > 0)
            m_tickWindow->StartTimer(m_tickPeriod);
    } else if (mode == 3 && m_tickWindow) {
        m_tickWindow->StopTimer();
    }
    return 0;
}

long CFilePortModule::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    if (plexo::PlexoWindows* windows = plexo::GetPlexoWindows())
        windows->RefreshModuleWindow(*this);
    return 0;
}

// The mode decides the direction of the lookup, so one list of members serves every mode. The
// numbers 0 to 3 tell the four values under the key apart, and the module's name in the key
// separates the settings of differently named modules.
void CFilePortModule::LookupParams(int mode) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    CString const key = Name() + L"-Einstellungen";
    application->LookupString(mode, key, m_fileName, 0);
    application->LookupString(mode, key, m_waitAlias, 1);
    application->LookupInt(mode, key, m_trace, 2);
    application->LookupInt(mode, key, m_tickPeriod, 3);
}

void CFilePortModule::StartTicking() {
    if (m_tickPeriod > 0) {
        // Create makes no window when the period was below 1, so it may have to be made here.
        if (!m_tickWindow) {
            m_tickWindow = std::make_unique<CLittleMessageWindow>();
            m_tickWindow->Create(CommandDispatcher());
            m_tickWindow->SetCallback(kTickCommand, 0, this, nullptr);
        }
        m_tickWindow->StartTimer(m_tickPeriod);
    } else {
        m_regularCallback = CCentralMessageService::RegisterRegularCallback([this] { Step(); }, 25, true);
    }
}

// Stops whichever source is in use. The window is kept for a later StartTicking, and an id of 0
// means that no callback is registered.
void CFilePortModule::StopTicking() {
    if (m_tickWindow)
        m_tickWindow->StopTimer();
    if (m_regularCallback != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_regularCallback);
    m_regularCallback = 0;
}

void CFilePortModule::SetTickPeriod(int milliseconds) {
    if (milliseconds == m_tickPeriod)
        return;
    // The new period must be stored before StartTicking, which picks the source by it. Stopping
    // first keeps the timer and the callback from both driving Step.
    m_tickPeriod = milliseconds;
    StopTicking();
    StartTicking();
}

// A call during playback returns true and leaves the position and the pass count as they are.
// Otherwise the file is read from its beginning.
bool CFilePortModule::Start() {
    if (m_playing)
        return true;
    m_file.clear();
    // In binary mode a CR before the line feed stays in the line; ParsePlaybackLine cuts it off.
    m_file.open(ProjectFile(m_fileName), std::ios::binary);
    if (!m_file.is_open()) {
        AfxMessageBox(UserIfName() + L":\r\nNo file: '" + m_fileName + L"' found !", MB_OK | MB_ICONSTOP);
        m_playing = false;
        return false;
    }
    m_passCount = 0;
    m_commandSincePass = false;
    m_startTime = std::time(nullptr);
    m_playing = true;
    return true;
}

void CFilePortModule::Stop() {
    if (!m_playing)
        return;
    m_file.close();
    m_playing = false;
}

void CFilePortModule::SetPaused(bool paused) {
    std::lock_guard<std::mutex> lock(m_answerLock);
    m_paused = paused;
}

bool CFilePortModule::Paused() const {
    std::lock_guard<std::mutex> lock(m_answerLock);
    return m_paused;
}

void CFilePortModule::Send(CString const& text) {
    if (m_trace != 0)
        PrWin::Output(PrWin::CatCommunication, L"\u00DE>> %s\n", text.GetString());
    // The length is given in characters, not bytes. Without an output wire the text is dropped.
    if (m_output != nullptr)
        // Decoders read the line from the text argument, as every port passes it.
        m_output->SendData(text.GetString(), static_cast<unsigned long>(text.GetLength()), text.GetString());
}

// The limit counts bytes before the UTF-8 text is decoded. An overlong line is still read to its
// end, so its tail does not turn up as the next line: of 250 bytes, 199 are kept and 51 skipped.
bool CFilePortModule::ReadPlaybackLine(std::istream& file, CString& line, bool& cut) {
    std::string bytes;
    cut = false;
    bool any = false;
    for (int ch = file.get(); ch != std::char_traits<char>::eof(); ch = file.get()) {
        any = true;
        if (ch == '\n')
            break;
        if (bytes.size() < static_cast<std::size_t>(kMaxLine))
            bytes += static_cast<char>(ch);
        else
            cut = true;
    }
    // Tells the end of the file from an empty line, which has at least read its line feed. A last
    // line without a line feed is returned as well.
    if (!any)
        return false;
    std::wstring const text = platform::Utf8ToWide(bytes);
    line = CString(text.c_str(), static_cast<int>(text.size()));
    return true;
}

// The argument keeps its leading separator: "S abc" gives 'S' and " abc". For "W\r" the argument
// is just the CR and is cut to nothing, which Step takes as a wait for an answer. Only the first
// character of the alias counts.
wchar_t CFilePortModule::ParsePlaybackLine(CString const& line, CString const& waitAlias, CString& argument) {
    argument.Empty();
    if (line.IsEmpty())
        return 0;
    wchar_t letter = line[0];
    if (!waitAlias.IsEmpty() && letter == waitAlias[0])
        letter = L'W';
    int const wordEnd = line.FindOneOf(L" \t\r\n");
    if (wordEnd >= 0) {
        argument = line.Mid(wordEnd);
        int const end = argument.FindOneOf(L"\r\n");
        if (end >= 0)
            argument.Truncate(end);
    }
    return letter;
}

bool CFilePortModule::ReadLine(CString& line) {
    bool cut = false;
    if (!ReadPlaybackLine(m_file, line, cut))
        return false;
    if (cut)
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning, L"%s: playback line cut at %d characters\n",
                      Name().GetString(), kMaxLine);
    return true;
}

// Skips any number of comment and blank lines within one step. At the end of the file it rewinds
// and goes on with the first line, which passes through the same checks. Returns false after
// closing the file and ending playback, when a pass held no command or the file cannot be read
// again.
bool CFilePortModule::NextCommandLine(CString& line) {
    while (true) {
        if (!ReadLine(line)) {
            // A pass without a single command would start over for ever.
            bool const empty = !m_commandSincePass;
            // Reading past the end sets the fail flag, and seekg does not move while it is set.
            m_file.clear();
            m_file.seekg(0);
            if (empty || !ReadLine(line)) {
                AfxMessageBox(L"position error: >" + m_fileName + L"< !");
                m_file.close();
                m_playing = false;
                return false;
            }
            ++m_passCount;
            m_commandSincePass = false;
            if (m_trace != 0)
                PrWin::Output(PrWin::CatCommunication, L"====================== %d (%s) ======================\n",
                              m_passCount, ElapsedText().GetString());
        }
        if (line.GetLength() > 0 && line[0] == L';') {
            if (m_trace != 0)
                PrWin::Output(PrWin::CatCommunication, L"\u00DE---: %s\n", line.GetString());
            continue;
        }
        if (IsBlank(line))
            continue;
        m_commandSincePass = true;
        return true;
    }
}

// Runs at most one command per call. The first lock covers just the check, because the code below
// can show a message box or send, and OnInput needs the same lock.
void CFilePortModule::Step() {
    {
        std::lock_guard<std::mutex> lock(m_answerLock);
        if (m_paused || !m_playing || m_waitingForAnswer)
            return;
    }
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32.
    if (m_waitLength != 0 && TickCount() - m_waitStart < m_waitLength)
        return;
    m_waitLength = 0;
    CString line;
    if (!NextCommandLine(line))
        return;
    CString argument;
    wchar_t const letter = ParsePlaybackLine(line, m_waitAlias, argument);
    switch (letter) {
    case L'>':
    case L'S':
    case L's': {
        // The old answers are cleared before sending, because new ones can arrive during Send. The
        // lock is released first: the mutex is not recursive, so an answer delivered on this
        // thread inside Send would otherwise block in OnInput.
        std::lock_guard<std::mutex> lock(m_answerLock);
        m_answered = false;
        m_answersSinceSend.clear();
    }
        Send(argument);
        // With a period of 0 there is no timer to space the lines, so the next one is held back
        // for 100 ms after a send.
        if (m_tickPeriod == 0) {
            m_waitStart = TickCount();
            m_waitLength = 100;
        }
        break;
    case L'A':
    case L'a': {
        // The separator before the expected text is no part of it: decoder answers carry none.
        CString expected = argument.GetLength() > 0 ? argument.Mid(1) : argument;
        expected.TrimRight();
        // Held for the search and for setting the wait together. An answer arriving between the
        // two would be stored in the list, and the wait would miss it.
        std::lock_guard<std::mutex> lock(m_answerLock);
        // A decoder answers most lines while they are sent: an answer that came before this line
        // ends the wait at once, and is used up by it.
        auto const early = std::find(m_answersSinceSend.begin(), m_answersSinceSend.end(), expected);
        if (early != m_answersSinceSend.end()) {
            // Earlier answers go too. With "busy" and "ok" stored, "A ok" removes both, so a
            // second "A ok" needs a new answer.
            m_answersSinceSend.erase(m_answersSinceSend.begin(), std::next(early));
            break;
        }
        m_answersSinceSend.clear();
        m_waitingForAnswer = true;
        m_expectedAnswer = expected;
        break;
    }
    case L'W':
    case L'w': {
        double const seconds = argument.IsEmpty() ? 0.0 : std::wcstod(argument.GetString(), nullptr);
        double const length = seconds * 1000.0;
        // Seconds become milliseconds: "W 1.5" waits 1500. The bounds keep the cast within 32
        // bits; zero, negative, unreadable or larger values give 0 and are handled as a wait for
        // an answer.
        m_waitLength = length > 0.0 && length < 4.0e9 ? static_cast<uint32_t>(length) : 0;
        std::lock_guard<std::mutex> lock(m_answerLock);
        // An empty expected text lets any answer end the wait.
        m_expectedAnswer.Empty();
        // A wait without a time is skipped if an answer has already come since the last send;
        // m_answered stays set until the next one.
        if (m_waitLength > 0)
            m_waitStart = TickCount();
        else if (!m_answered)
            m_waitingForAnswer = true;
        break;
    }
    case L'X': {
        std::lock_guard<std::mutex> lock(m_answerLock);
        // The file stays open at its position, so resuming continues with the line after the X.
        m_paused = true;
        break;
    }
    default: break;
    }
    // A wait is added to the command it follows, so "S abc" and then "W 2" are shown as "S abc  (W
    // 2)". Other lines replace the text.
    if (letter == L'W') {
        CString shown;
        shown.Format(L"  (%s)", line.GetString());
        m_currentCommand += shown;
    } else {
        m_currentCommand = line;
    }
}

// Reads the data as zero-terminated wide text and ignores null. An answer that differs from the
// expected one during a wait is dropped and not kept for a later A line.
long CFilePortModule::OnInput(unsigned long, void const* data, wchar_t const*, void const*) {
    auto const* answer = static_cast<wchar_t const*>(data);
    if (answer == nullptr)
        return 0;
    if (m_trace != 0)
        PrWin::Output(PrWin::CatCommunication, L"\u00DE<< %s\n", answer);
    std::lock_guard<std::mutex> lock(m_answerLock);
    // A '#' with a further character controls the pause and does not count as an answer: '1'
    // pauses, any other character resumes. A lone "#" is an ordinary answer.
    if (answer[0] == L'#' && answer[1] != 0) {
        m_paused = answer[1] == L'1';
        return 0;
    }
    if (!m_waitingForAnswer) {
        m_answered = true;
        // When the list is full, the oldest answers stay and further ones are not stored, though
        // m_answered is still set.
        if (m_answersSinceSend.size() < kKeptAnswers)
            m_answersSinceSend.emplace_back(answer);
    } else if (m_expectedAnswer.IsEmpty() || m_expectedAnswer == answer)
        m_waitingForAnswer = false;
    return 0;
}

CString CFilePortModule::ElapsedText() const {
    // The wall clock can be set back during playback, so a negative span is shown as zero. For
    // example, 93784 seconds give "1 d, 02:03:04".
    int64_t const seconds = std::max<int64_t>(0, std::time(nullptr) - m_startTime);
    int64_t const days = seconds / 86400;
    CString text;
    if (days > 0)
        text.Format(L"%lld d, %02lld:%02lld:%02lld", static_cast<long long>(days),
                    static_cast<long long>(seconds % 86400 / 3600), static_cast<long long>(seconds % 3600 / 60),
                    static_cast<long long>(seconds % 60));
    else
        text.Format(L"%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                    static_cast<long long>(seconds % 3600 / 60), static_cast<long long>(seconds % 60));
    return text;
}

bool CFilePortModule::EditFile() const { return platform::OpenInTextEditor(ProjectFile(m_fileName)); }

void CFilePortModule::OnPopupDialog() {
    if (plexo::PlexoWindows* windows = plexo::PlexoWindowsOrReport(L"Kommandos aus Datei lesen"))
        windows->OpenModuleWindow(*this);
}

// Toggles the module window: an open one is closed, a closed one opened.
void CFilePortModule::OnUserIfCommand(int) {
    plexo::PlexoWindows* windows = plexo::PlexoWindowsOrReport(L"Kommandos aus Datei lesen");
    if (windows == nullptr)
        return;
    if (windows->ModuleWindowOpen(*this))
        windows->CloseModuleWindow(*this);
    else
        windows->OpenModuleWindow(*this);
}

void CFilePortModule::OnUpdateUserIfCommand(int, CCmdUI* ui) {
    if (plexo::PlexoWindows* windows = plexo::GetPlexoWindows(); windows != nullptr && ui != nullptr)
        windows->SetCommandCheck(ui, windows->ModuleWindowOpen(*this));
}
