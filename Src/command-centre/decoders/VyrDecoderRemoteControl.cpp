#include "command-centre/decoders/VyrDecoderRemoteControl.h"

#include "command-centre/PluvetWindows.h"

#include "module-framework/CommandNames.h"
#include "module-framework/RawDataWires.h"

#include "Runcible/CentralMessageService.h"

#include "Bellcove/PrWin.h"

IMPLEMENT_DYNCREATE(CVyrDecoderRemoteControl, CSpecialModeClient)

namespace {

wchar_t const* RcStr(CString const& text) { return text.GetString(); }

// What each report command stands for (the clients' user data).
enum Report {
    ReportInsert = 1,
    ReportRemove = 2,
    ReportReset = 7,
    ReportEnd = 26,
    ReportMode = 3,
    ReportStart = 4,
    ReportStop = 5
};

}  // namespace

CVyrDecoderRemoteControl::CVyrDecoderRemoteControl() = default;

CVyrDecoderRemoteControl::~CVyrDecoderRemoteControl() {
    if (m_callback != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_callback);
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->ForgetRemoteControl(*this);
}

void CVyrDecoderRemoteControl::Create(CString const& name, CModule* parent) {
    CSpecialModeClient::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        struct {
            wchar_t const* command;
            intptr_t value;
        } const reports[] = {{mcInsertCandidate, ReportInsert},       {mcRemoveCandidate, ReportRemove},
                             {mcAbortTestRun, ReportReset},           {mcEndOfTest, ReportEnd},
                             {mcSetNormalMode, ReportMode},           {L"StartAcousticMeasurement", ReportStart},
                             {L"StopAcousticMeasurement", ReportStop}};
        for (auto const& report : reports)
            dispatcher->AddClient(report.command, this, AsCommandHandler(&CVyrDecoderRemoteControl::OnReport),
                                  UserIfName(), reinterpret_cast<void*>(report.value));
    }
    m_table = {
        {L"Status", {&CVyrDecoderRemoteControl::OnFlowCommand, 6}},
        {L"Reset", {&CVyrDecoderRemoteControl::OnFlowCommand, 7}},
        {L"Insert", {&CVyrDecoderRemoteControl::OnInsert, 1}},
        {L"Serial", {&CVyrDecoderRemoteControl::OnFlowCommand, 8}},
        {L"Comment", {&CVyrDecoderRemoteControl::OnComment, 1}},
        {L"Remove", {&CVyrDecoderRemoteControl::OnFlowCommand, 2}},
        {L"Mode", {&CVyrDecoderRemoteControl::OnFlowCommand, 3}},
        {L"Measure", {&CVyrDecoderRemoteControl::OnMeasure, 0}},
        {L"Result", {&CVyrDecoderRemoteControl::OnFlowCommand, 15}},
        {L"GetModeList", {&CVyrDecoderRemoteControl::OnModeList, 3}},
        {L"GetTypeList", {&CVyrDecoderRemoteControl::OnTypeList, 1}},
    };
}

long CVyrDecoderRemoteControl::OnSpecialPostCreate() {
    m_output = CModuleOutputWire::FindAndConnectOutWire(this, L"CommandOutput", false);
    CModuleInputWire::FindAndConnectInWire(this, AsCommandHandler(&CVyrDecoderRemoteControl::OnCommandInput),
                                           L"CommandInput", nullptr, false);
    if (m_callback == 0)
        m_callback = CCentralMessageService::RegisterRegularCallback([this] { OnTick(); }, 10, true);
    return 0;
}

long CVyrDecoderRemoteControl::OnSpecialShutdown() {
    Send(L"Shutdown");
    if (m_callback != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_callback);
    m_callback = 0;
    return CSpecialModeClient::OnSpecialShutdown();
}

void CVyrDecoderRemoteControl::OnPopupDialog() {
    if (pluvet::PluvetWindows* windows = pluvet::PluvetWindowsOrReport(L"CVyrDecoderRemoteControl"))
        windows->ShowRemoteControlWindow(*this);
}

void CVyrDecoderRemoteControl::AddLog(CString const& text) {
    CString const line = text.Left(kLogLineChars);
    if (m_log.size() > kLogLines)
        m_log.pop_front();
    m_log.push_back(line);
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->RemoteControlLogLineAdded(*this, line);
}

void CVyrDecoderRemoteControl::Send(CString const& text) {
    if (text.IsEmpty() || m_output == nullptr)
        return;
    AddLog(L"o\u2192 " + text);
    m_output->SendData(text.GetString(), static_cast<unsigned long>(text.GetLength()), nullptr);
}

long CVyrDecoderRemoteControl::Flow(unsigned long code, void const* data, wchar_t const* text) {
    CCommandDispatcher* dispatcher = CommandDispatcher();
    return dispatcher != nullptr ? dispatcher->ProcessCommand(mcAblaufsteuerKommando, code, data, text) : 0;
}

long CVyrDecoderRemoteControl::OnCommandInput(unsigned long, void const*, wchar_t const* text, void const*) {
    return m_lines.Take(text);
}

void CVyrDecoderRemoteControl::HandleLine(wchar_t const* text) {
    CString const received = text != nullptr ? text : L"";
    if (received.GetLength() > kLineLimit) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"VyrDecoderRemoteControl: line of %d characters refused (at most %d)\n", received.GetLength(),
                      kLineLimit);
        Send(L"? (line too long)");
        return;
    }
    // The line ends stay out of the log and the reply, which would otherwise break in two.
    CString shown = received;
    shown.Remove(L'\r');
    shown.Remove(L'\n');
    CString line = shown;
    line.Trim();
    CString name = line;
    CString arguments;
    int const colon = line.Find(L':');
    if (colon > 0) {
        name = line.Left(colon).Trim();
        arguments = line.Mid(colon + 1).Trim();
    }
    auto const found = m_table.find(std::wstring(name.GetString()));
    if (found == m_table.end()) {
        CString reply;
        reply.Format(L"? (unknown command \"%s\")", RcStr(shown));
        Send(reply);
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"VyrDecoderRemoteControl: what's this%s\n",
                      RcStr(reply));
        return;
    }
    AddLog(L"\u2192o " + shown);
    // While a command runs, its record is still the first of the queue; it is not waiting.
    size_t const waiting = m_queue.size() - (m_busy && !m_queue.empty() ? 1 : 0);
    if (waiting >= kQueueLimit) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"VyrDecoderRemoteControl: %zu commands waiting, \"%s\" refused\n", waiting, RcStr(name));
        Send(L"? (busy)");
        return;
    }
    m_queue.push_back({found->second, name, arguments});
    if (!m_busy)
        RunNext();
}

void CVyrDecoderRemoteControl::RunNext() {
    if (m_busy || m_queue.empty())
        return;
    m_busy = true;
    Pending const pending = m_queue.front();
    (this->*pending.entry.handler)(pending.name, pending.arguments, pending.entry.value);
    m_queue.pop_front();
    m_busy = false;
}

void CVyrDecoderRemoteControl::OnTick() {
    if (m_startup) {
        m_startup = false;
        CString text;
        text.Format(L"Startup: %d\r\n", static_cast<int>(Flow(6, nullptr, nullptr)));
        Send(text);
    }
    RunNext();
}

void CVyrDecoderRemoteControl::OnFlowCommand(CString const& name, CString const& arguments, int value) {
    bool const withText = value == 6 || value == 8 || value == 3 || value == 15;
    long const answer = Flow(static_cast<unsigned long>(value), nullptr, withText ? arguments.GetString() : nullptr);
    if (value == 6 || value == 15) {
        CString reply;
        reply.Format(L"%s: %d\r\n", RcStr(name), static_cast<int>(answer));
        Send(reply);
    }
}

void CVyrDecoderRemoteControl::OnInsert(CString const&, CString const& arguments, int) {
    if (Flow(1, nullptr, arguments) != 0 && arguments == L"$General")
        Send(L"Insert: $General");
}

void CVyrDecoderRemoteControl::OnComment(CString const&, CString const& arguments, int) {
    Flow(20, L"Comment", arguments);
}

void CVyrDecoderRemoteControl::OnMeasure(CString const&, CString const& arguments, int) {
    wchar_t const first = arguments.IsEmpty() ? L'\0' : arguments[0];
    wchar_t const second = arguments.GetLength() > 1 ? arguments[1] : L'\0';
    unsigned long code = 5;
    if (first == L'1' || second == L'n')
        code = 4;
    else if (first == L'x' || second == L'a')
        code = 16;
    Flow(code, nullptr, nullptr);
}

void CVyrDecoderRemoteControl::OnModeList(CString const&, CString const&, int) {
    Send(L"ModeList: -1 $Start\n");
    auto const& properties = m_instance.ModeProperty();
    for (auto const& [key, name] : m_instance.Mode()) {
        auto const property = properties.find(key);
        if (property != properties.end() && (property->second.ModeTypeFlags & 1u) == 0)
            continue;
        CString line;
        line.Format(L"ModeList: %d %s\n", key.part[0], name.name);
        Send(line);
    }
    Send(L"ModeList: -1 $End\n");
}

void CVyrDecoderRemoteControl::OnTypeList(CString const&, CString const&, int) {
    Send(L"TypeList: -1 $Start\n");
    for (auto const& [key, name] : m_instance.TypeNames()) {
        CString line;
        line.Format(L"TypeList: %d %s\n", key.part[0], name.name);
        Send(line);
    }
    Send(L"TypeList: -1 $End\n");
}

long CVyrDecoderRemoteControl::OnReport(unsigned long number, void const*, wchar_t const* text, void const* userData) {
    CString const argument = text != nullptr ? text : L"";
    CString report;
    switch (static_cast<int>(reinterpret_cast<intptr_t>(userData))) {
    // A "name: value" report holds at most kReportChars characters.
    case ReportInsert: report = (L"Insert: " + argument).Left(kReportChars); break;
    case ReportRemove: report = L"Remove"; break;
    case ReportReset: report = L"Reset"; break;
    case ReportEnd: report = L"EndOfTest"; break;
    // The step number goes out unsigned: the reset of the test step, -1, reads 4294967295.
    case ReportMode:
        if (argument.IsEmpty())
            report = L"Mode: $Nil -1";
        else
            report.Format(L"Mode: %s %u", RcStr(argument), static_cast<unsigned int>(number));
        break;
    case ReportStart: report.Format(L"%s: %s", L"Measure", L"On"); break;
    case ReportStop: report.Format(L"%s: %s", L"Measure", number == 5 ? L"Off" : L"Cancel"); break;
    default: return 0;
    }
    Send(report);
    return 0;
}
