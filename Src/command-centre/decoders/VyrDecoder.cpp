#include "command-centre/decoders/VyrDecoder.h"

#include "command-centre/PluvetModules.h"
#include "command-centre/PluvetWindows.h"
#include "command-centre/centre/PluvetStrings.h"
#include "command-centre/decoders/VyrDecoderPlugin.h"

#include "module-framework/CommandNames.h"
#include "module-framework/RawDataWires.h"
#include "module-framework/TestRunState.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"
#include "evaluation/ResultShop.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <iterator>

IMPLEMENT_DYNCREATE(CVyrDecoder, CSpecialModeClient)

namespace {

// A line is still being handled (a handler waits in a nested message loop); one for the process.
bool& VyrDecoderOverlap() {
    static bool overlap = false;
    return overlap;
}

wchar_t const* DecStr(CString const& text) { return static_cast<wchar_t const*>(text); }

CString VyrDecoderTrimBlanks(CString text) {
    text.Trim(L" \t");
    return text;
}

}  // namespace

CVyrDecoder::CVyrDecoder() = default;

CVyrDecoder::~CVyrDecoder() {
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->ForgetDecoder(*this);
}

void CVyrDecoder::Create(CString const& name, CModule* parent) {
    CSpecialModeClient::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(L"ProcessSerialCommand", this, AsCommandHandler(&CVyrDecoder::ProcessSerialCommand),
                              L"CVyrDecoder::ProcessSerialCommand", nullptr);
        dispatcher->AddClient(mcRefreshReport, this, AsCommandHandler(&CVyrDecoder::OnRefreshReport),
                              L"CVyrDecoder::OnRefreshReport", nullptr);
    }
    m_table = {
        {L"Status", {&CVyrDecoder::OnStatus, 0}},
        {L"RequestStatus", {&CVyrDecoder::OnStatus, 1}},
        {L"Insert", {&CVyrDecoder::OnInsert, 0}},
        {L"Serial", {&CVyrDecoder::OnSerial, 0}},
        {L"SerialA", {&CVyrDecoder::OnSerial, 1}},
        {L"Timestamp", {&CVyrDecoder::OnTimestamp, 0}},
        {L"TimeA", {&CVyrDecoder::OnTimestamp, 1}},
        {L"TestProcedure", {&CVyrDecoder::OnTestProcedure, 0}},
        {L"TestStandName", {&CVyrDecoder::OnTestProcedure, 1}},
        {L"TestKind", {&CVyrDecoder::OnTestKind, 0}},
        {L"SetTestKind", {&CVyrDecoder::OnTestKind, 0}},
        {L"SetTestProperty", {&CVyrDecoder::OnTestProperty, 0}},
        {L"EndOfTest", {&CVyrDecoder::OnEndOfTest, 1}},
        {L"Remove", {&CVyrDecoder::OnEndOfTest, 0}},
        {L"Milestone", {&CVyrDecoder::OnMilestone, 0}},
        {L"Mode", {&CVyrDecoder::OnMode, 0}},
        {L"Measure", {&CVyrDecoder::OnMeasure, 0}},
        {L"MeasureA", {&CVyrDecoder::OnMeasure, 1}},
        {L"MeasureAF", {&CVyrDecoder::OnMeasure, 2}},
        {L"Reset", {&CVyrDecoder::OnReset, 0}},
        {L"Result", {&CVyrDecoder::OnResult, 0}},
        {L"Severity", {&CVyrDecoder::OnSeverity, 0}},
        {L"SeverityText", {&CVyrDecoder::OnSeverity, 1}},
        {L"InstrResult", {&CVyrDecoder::OnInstrResult, 0}},
        {L"ClearResult", {&CVyrDecoder::OnClearResult, 0}},
        {L"PauseWaveRec", {&CVyrDecoder::OnPauseWaveRec, 0}},
        {L"Message", {&CVyrDecoder::OnMessage, 0}},
        {L"SetInfo", {&CVyrDecoder::OnSetInfo, 0}},
        {L"SetAddInfo", {&CVyrDecoder::OnSetInfo, 1}},
        {L"SetComment", {&CVyrDecoder::OnSetComment, 0}},
        {L"SetExtError", {&CVyrDecoder::OnSetExtError, 0}},
        {L"ExtError", {&CVyrDecoder::OnSetExtError, 0}},
        {L"Report", {&CVyrDecoder::OnReportEntry, 0}},
        {L"ReportDigest", {&CVyrDecoder::OnReportDigest, 0}},
        {L"ReportCodesMode", {&CVyrDecoder::OnReportCodesMode, 0}},
    };
    m_reportKeywords = {{L"Count", 0},    {L"Text", 1},     {L"Short", 2},     {L"Defects", 4}, {L"TextLine", 5},
                        {L"Codes", 6},    {L"ExtCodes", 6}, {L"CodesLine", 7}, {L"CodeNr", 8},  {L"CodeNo", 8},
                        {L"ExtCodFx", 9}, {L"ExtcodFx", 9}, {L"Error", 10},    {L"Line", 11}};
}

long CVyrDecoder::OnSpecialPostCreate() {
    m_shop = CEvStoreServer<CResultShop>::Object().Store(-1);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        struct Completion {
            wchar_t const* command;
            intptr_t code;
        };
        Completion const completions[] = {
            {mcInsertCandidateCompleted, 1}, {mcSetNormalMode, 3}, {mcMeasureFinished, 5}, {mcMeasureCancelled, 16}};
        for (Completion const& completion : completions)
            dispatcher->AddClient(completion.command, this, AsCommandHandler(&CVyrDecoder::OnCommandCompleted),
                                  L"CVyrDecoder::OnCommandCompleted", reinterpret_cast<void*>(completion.code));
    }
    m_output = CModuleOutputWire::FindAndConnectOutWire(this, L"CommandOutput", false);
    CModuleInputWire::FindAndConnectInWire(this, AsCommandHandler(&CVyrDecoder::ProcessSerialCommand), L"CommandInput",
                                           nullptr, true);
    CModuleInputWire::FindAndConnectInWire(this, AsCommandHandler(&CVyrDecoder::ProcessCannedCommand),
                                           L"CannedSpsCommands", nullptr, true);
    m_plugins = pluvet::SubModulesOfClass<CVyrDecoderPlugin>(*this);
    for (CVyrDecoderPlugin* plugin : m_plugins)
        plugin->SetDecoder(this);
    return 0;
}

long CVyrDecoder::OnSpecialIdle() {
    m_beforeIdle = false;
    return 0;
}

long CVyrDecoder::OnSpecialFileSave() {
    Lookup(lookup::write);
    return 0;
}

long CVyrDecoder::OnSpecialShutdown() {
    m_beforeIdle = true;
    Lookup(lookup::write);
    return 0;
}

void CVyrDecoder::Lookup(lookup::mode mode) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return;
    CString const name = Name();
    application->LookupInt(mode, name + L"-Verbose", m_verbose[0], 0);
    application->LookupInt(mode, name + L"-Verbose", m_verbose[1], 1);
    application->LookupInt(mode, name + L"-QuarnModus", m_quarn, 0);
    if (mode == lookup::write)
        return;
    application->LookupInt(mode, name + L"-ReportMode", m_reportMode, 0);
    application->LookupInt(mode, name + L"-ReportCut", m_reportCut[0], 0);
    application->LookupInt(mode, name + L"-ReportCut", m_reportCut[1], 1);
    application->LookupInt(mode, name + L"-ReportFinalNewLine", m_reportFinalNewLine[0], 0);
    application->LookupInt(mode, name + L"-ReportFinalNewLine", m_reportFinalNewLine[1], 1);
    application->LookupInt(mode, name + L"-ReportCodeFormat", m_reportCodeFormatOn, 0);
    application->LookupString(mode, name + L"-ReportCodeFormat", m_reportCodeFormat, 1);
}

void CVyrDecoder::WriteLoggingSettings() { Lookup(lookup::write); }

void CVyrDecoder::WriteQuietSetting() {
    if (CResourceSea* application = CSeaBase::ApplicationSea())
        application->LookupInt(lookup::write, Name() + L"-Verbose", m_verbose[1], 1);
}

void CVyrDecoder::OnPopupDialog() {
    if (pluvet::PluvetWindows* windows = pluvet::PluvetWindowsOrReport(L"Command Decoder"))
        windows->OpenDecoderWindow(*this);
}

void CVyrDecoder::RefreshWindow() {
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->RefreshDecoderWindow(*this);
}

// ---- lines ----

long CVyrDecoder::ProcessSerialCommand(unsigned long, void const*, wchar_t const* text, void const*) {
    return m_serialLines.Take(text);
}

long CVyrDecoder::ProcessCannedCommand(unsigned long, void const*, wchar_t const* text, void const*) {
    return m_cannedLines.Take(text);
}

void CVyrDecoder::SplitLine(CString const& line, CString& name, CString& arguments) {
    int const colon = line.Find(L':');
    if (colon <= 0) {
        name = line;
        arguments.Empty();
    } else {
        name = line.Left(colon);
        arguments = line.Mid(colon + 1);
    }
    name.Trim();
    arguments.Trim();
}

long CVyrDecoder::HandleLine(wchar_t const* text, bool transmit) {
    if (!m_active || m_beforeIdle || text == nullptr)
        return 0;
    CString line(text);
    line.Remove(L'\n');
    line.Remove(L'\r');
    line.Trim();
    m_lastCommand = line;
    CString name;
    CString arguments;
    SplitLine(line, name, arguments);
    if (name.IsEmpty())
        return 0;
    bool const transmitBefore = m_transmit;
    m_transmit = transmit;
    if (name == L"Ping") {
        ReplyText(arguments.IsEmpty() ? CString(L"OK") : arguments);
        m_transmit = transmitBefore;
        return 0;
    }
    bool& overlap = VyrDecoderOverlap();
    if (overlap)
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning, L"VyrDecoder command overlap! --> \u201c%s\u201d\n",
                      DecStr(line));
    overlap = true;
    RefreshWindow();
    bool const statusBefore = m_statusRequest;
    m_statusRequest = name == L"Status" || name == L"RequestStatus";
    if (m_verbose[0] != 0 && !(m_verbose[1] != 0 && m_statusRequest))
        PrWin::Output(PrWin::CatCommunication, L"[>] %s\n", DecStr(line));
    if (Dispatch(name, arguments) < 0) {
        PrWin::Output(PrWin::CatCommunication, L"Decoder: unknown command '%s'?\n", DecStr(line));
        CString const rest = line.Mid(1);
        if (rest.Find(L' ') >= 0 && rest.Find(L':') < 0)
            PrWin::Output(PrWin::CatCommunication, L"   missing ':'?\n");
        ReplyText(m_quarn != 0 ? L"Command?" : L"?");
    }
    m_statusRequest = statusBefore;
    overlap = false;
    m_transmit = transmitBefore;
    return 0;
}

int CVyrDecoder::Dispatch(CString const& name, CString const& arguments) {
    // A dialect may rewrite both for those after it.
    CString command = name;
    CString rest = arguments;
    for (CVyrDecoderPlugin* plugin : m_plugins) {
        int const result = plugin->DecodeCommandInPlace(command, rest);
        if (result >= 0)
            return result;
    }
    return TableCommand(command, rest);
}

int CVyrDecoder::TableCommand(CString const& name, CString const& arguments) {
    auto const entry = m_table.find(std::wstring(DecStr(name)));
    if (entry == m_table.end())
        return -1;
    return (this->*entry->second.handler)(arguments, entry->second.parameter);
}

void CVyrDecoder::ReplyText(CString const& text) {
    if (!text.IsEmpty() && m_transmit && m_output != nullptr)
        m_output->SendData(DecStr(text), static_cast<unsigned long>(text.GetLength()), nullptr);
    if (m_verbose[0] != 0 && !(m_verbose[1] != 0 && m_statusRequest))
        PrWin::Output(PrWin::CatCommunication, L"[<] %s\n", DecStr(text));
    m_lastAnswer = text;
    RefreshWindow();
}

void CVyrDecoder::ReplyNumber(int n) {
    CString text;
    text.Format(L"%d", n);
    ReplyText(text);
}

long CVyrDecoder::FlowControl(unsigned long code, void const* data, CString const& text) const {
    CCommandDispatcher* dispatcher = const_cast<CVyrDecoder*>(this)->CommandDispatcher();
    return dispatcher != nullptr ? dispatcher->ProcessCommand(mcAblaufsteuerKommando, code, data, DecStr(text)) : 0;
}

void CVyrDecoder::InvalidateCache() {
    m_cacheValid = false;
    m_errorIterator = 0;
}

void CVyrDecoder::AddPending(int code, CString const& text) {
    m_pending.push_back(code);
    m_pendingTexts.push_back(text);
}

// A refused command takes back the wait it registered last.
void CVyrDecoder::DropOwnPending(int code) {
    auto const own = std::find(m_pending.rbegin(), m_pending.rend(), code);
    if (own != m_pending.rend())
        ErasePending(static_cast<size_t>(std::distance(own, m_pending.rend())) - 1);
}

void CVyrDecoder::ErasePending(size_t index) {
    m_pending.erase(m_pending.begin() + static_cast<std::ptrdiff_t>(index));
    m_pendingTexts.erase(m_pendingTexts.begin() + static_cast<std::ptrdiff_t>(index));
}

long CVyrDecoder::OnRefreshReport(unsigned long, void const*, wchar_t const*, void const*) {
    InvalidateCache();
    m_reportLines = 0;
    return 0;
}

long CVyrDecoder::OnCommandCompleted(unsigned long, void const*, wchar_t const* text, void const* userData) {
    int const code = static_cast<int>(reinterpret_cast<intptr_t>(userData));
    // Every waiting command gets its own reply. The centre inserts one object at a time, so an
    // insert that completes is the last one it took; a test step names itself; the others come in
    // the order they were asked for.
    size_t const none = m_pending.size();
    size_t index = none;
    bool const named = code == 3 && text != nullptr && *text != L'\0';
    if (named && std::wcscmp(text, L"$Nil") == 0)
        return 0;  // the end of a step: no "Mode" line waits for it
    for (size_t i = 0; i < m_pending.size(); ++i) {
        if (m_pending[i] != code)
            continue;
        if (code == 1) {
            index = i;
        } else if (named && m_pendingTexts[i] == text) {
            index = i;
            break;
        } else if (index == none) {
            index = i;
            if (!named)
                break;
        }
    }
    if (index == none)
        return 0;
    // Older inserts and test steps were overtaken by this one, which the centre took after them:
    // their own completion will not come, and they are answered as failed, first.
    if (code == 1 || code == 3)
        for (size_t i = 0; i < index;) {
            if (m_pending[i] != code) {
                ++i;
                continue;
            }
            ErasePending(i);
            --index;
            if (code == 1)
                ReplyText(m_quarn != 0 ? L"<R>Inserted: 0" : L"0");
            else
                ReplyText(m_quarn != 0 ? L"Mode?" : L"0");
        }
    ErasePending(index);
    switch (code) {
    case 1: {
        long const status = FlowControl(6, nullptr, CString());
        if (m_quarn != 0)
            ReplyText(status == 2 ? L"<R>Inserted: 1" : L"<R>Inserted: 0");
        else
            ReplyText(status == 2 ? L"1" : L"0");
        m_reportLines = 0;
        break;
    }
    case 3: ReplyText(m_quarn != 0 ? m_readyText : CString(L"1")); break;
    default: ReplyText(L"1"); break;
    }
    return 0;
}

// ---- the command table ----

int CVyrDecoder::OnStatus(CString const&, int) {
    long const r = FlowControl(6, nullptr, CString());
    if (m_quarn != 0)
        ReplyText(r == 0 ? L"<R>Status: Handcontrol" : L"<R>Status: Online");
    else
        ReplyNumber(static_cast<int>(r));
    return 0;
}

int CVyrDecoder::OnInsert(CString const& raw, int) {
    CString const arguments = raw.Left(kArgumentLimit);
    int const bar = arguments.Find(L'|');
    CString type = bar < 0 ? arguments : arguments.Left(bar);
    CString serial;
    CResourceSea* messages = CSeaBase::MessagesSea();
    bool prodType = false;
    bool passage = false;
    if (bar >= 0) {
        serial = VyrDecoderTrimBlanks(arguments.Mid(bar + 1));
        if (serial.GetLength() > 1 && serial[0] == L'"' && serial[serial.GetLength() - 1] == L'"')
            serial = serial.Mid(1, serial.GetLength() - 2);
        int const bar2 = serial.Find(L'|');
        if (bar2 >= 0) {
            CString rest = serial.Mid(bar2 + 1);
            serial = VyrDecoderTrimBlanks(serial.Left(bar2));
            int const bar3 = rest.Find(L'|');
            CString const prod = VyrDecoderTrimBlanks(bar3 < 0 ? rest : rest.Left(bar3));
            if (messages != nullptr)
                messages->LookupSetString(L"CandidateProdType", DecStr(prod), 0);
            prodType = true;
            if (bar3 >= 0) {
                if (messages != nullptr)
                    messages->LookupSetString(L"CandidatePassage", DecStr(VyrDecoderTrimBlanks(rest.Mid(bar3 + 1))), 0);
                passage = true;
            }
        }
    }
    if (messages != nullptr) {
        if (!prodType)
            messages->Delete(L"CandidateProdType");
        if (!passage)
            messages->Delete(L"CandidatePassage");
    }
    type = VyrDecoderTrimBlanks(type);
    if (type.IsEmpty()) {
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                      L"Insert: command requires type name as argument!\n");
        ReplyText(m_quarn != 0 ? L"<R>Inserted: 0" : L"0");
        return 0;
    }
    if (!serial.IsEmpty())
        FlowControl(8, nullptr, serial);
    // Registered before the command: the completion may come while it is still being handled.
    AddPending(1);
    long const r = FlowControl(1, nullptr, type);
    if (r == 0) {
        DropOwnPending(1);
        ReplyText(m_quarn != 0 ? L"<R>Inserted: 0" : L"0");
    }
    InvalidateCache();
    m_errorMode = -1;
    return 0;
}

int CVyrDecoder::OnSerial(CString const& raw, int parameter) {
    CString serial = raw.Left(kArgumentLimit);
    if (serial.GetLength() > 1 && serial[0] == L'"' && serial[serial.GetLength() - 1] == L'"')
        serial.Trim(L'"');
    FlowControl(8, nullptr, serial);
    if (m_quarn == 0)
        ReplyText(L"1");
    else if (parameter == 1)
        ReplyText(L"OK");
    return 0;
}

int CVyrDecoder::OnTimestamp(CString const& arguments, int parameter) {
    long const r = FlowControl(9, nullptr, arguments);
    if (m_quarn == 0)
        ReplyNumber(static_cast<int>(r));
    else if (parameter == 1)
        ReplyText(r != 0 ? L"OK" : L"error");
    return 0;
}

int CVyrDecoder::OnTestProcedure(CString const& arguments, int parameter) {
    long const r = FlowControl(parameter == 0 ? 18 : 19, nullptr, arguments);
    if (m_quarn == 0)
        ReplyNumber(static_cast<int>(r));
    else
        ReplyText(r != 0 ? L"OK" : L"error");
    return 0;
}

int CVyrDecoder::OnTestKind(CString const& arguments, int) {
    int kind = 1;
    bool valid = true;
    if (!arguments.IsEmpty())
        valid = std::swscanf(DecStr(arguments), L"%d", &kind) == 1;
    if (valid && kind >= 1 && kind <= 4) {
        McSetArtDerMessung(kind);
        ReplyText(L"1");
    } else {
        ReplyText(L"0");
    }
    return 0;
}

int CVyrDecoder::OnTestProperty(CString const& arguments, int) {
    bool removing = false;
    bool unknown = false;
    int flags = 0;
    for (int i = 0; i < arguments.GetLength(); ++i) {
        wchar_t const c = arguments[i];
        if (c == L'-')
            removing = true;
        else if (c == L'D')
            flags |= 4;
        else if (c == L'R')
            flags |= 2;
        else
            unknown = true;
    }
    if (removing)
        McRemoveTestPropertyFlags(flags);
    else
        McAddTestPropertyFlags(flags);
    if (unknown) {
        ReplyText(L"0");
        PrWin::Output(PrWin::CatCommunication, L"Unknown test property flag in '%s'", DecStr(arguments));
    } else {
        ReplyText(flags != 0 ? L"1" : L"0");
    }
    return 0;
}

// End of test (parameter 1) and removal (0): Quarn mode answers with the object's result.
int CVyrDecoder::OnEndOfTest(CString const&, int parameter) {
    long const r = FlowControl(parameter == 1 ? 26 : 2, nullptr, CString());
    if (m_quarn != 0) {
        CString reply;
        reply.Format(L"<R>Result: %d", m_shop != nullptr ? static_cast<int>(m_shop->ResultRequest(-1)) : 2);
        ReplyText(reply);
    } else {
        ReplyNumber(static_cast<int>(r));
    }
    return 0;
}

int CVyrDecoder::OnMilestone(CString const&, int) {
    long const r = FlowControl(17, nullptr, CString());
    if (m_quarn != 0) {
        CString reply;
        reply.Format(L"<R>Milestone: %d", static_cast<int>(r));
        ReplyText(reply);
    } else {
        ReplyNumber(static_cast<int>(r));
    }
    return 0;
}

int CVyrDecoder::OnMode(CString const& arguments, int) {
    bool const nil = arguments == L"$Nil";
    if (!nil)
        AddPending(3, arguments);
    long const r = FlowControl(3, nullptr, arguments);
    InvalidateCache();
    if (r == 0) {
        if (!nil)
            DropOwnPending(3);
        ReplyText(m_quarn != 0 ? L"Mode?" : L"0");
        return 0;
    }
    if (nil) {
        ReplyText(m_quarn != 0 ? m_readyText : CString(L"1"));
        if (CCommandDispatcher* dispatcher = CommandDispatcher())
            dispatcher->ProcessCommand(mcWaveRecorderCommand, 4, nullptr, nullptr);
    }
    return 0;
}

int CVyrDecoder::OnMeasure(CString const& arguments, int parameter) {
    wchar_t const first = arguments.IsEmpty() ? L'\0' : arguments[0];
    wchar_t const second = arguments.GetLength() > 1 ? arguments[1] : L'\0';
    bool const start = first == L'1' || second == L'n';
    bool const cancel = !start && (first == L'x' || second == L'a');
    unsigned long const code = start ? 4 : cancel ? 16 : 5;
    if (!start && m_quarn == 0)
        AddPending(static_cast<int>(code));
    long const r = FlowControl(code, nullptr, CString());
    if (m_quarn != 0) {
        if (parameter == 1)
            ReplyText(start ? L"On" : L"Off");
        else if (parameter == 2)
            ReplyText(start ? L"On" : L"Of");
        return 0;
    }
    if (start) {
        ReplyText(r != 0 ? L"1" : L"0");
    } else if (r == 0) {
        DropOwnPending(static_cast<int>(code));
        ReplyText(L"0");
    }
    return 0;
}

int CVyrDecoder::OnReset(CString const&, int) {
    m_pending.clear();
    m_pendingTexts.clear();
    FlowControl(7, nullptr, CString());
    InvalidateCache();
    ReplyText(m_quarn != 0 ? L"<R>Status: Reset" : L"1");
    return 0;
}

int CVyrDecoder::OnResult(CString const& arguments, int) {
    long const r = FlowControl(15, nullptr, arguments);
    if (m_quarn != 0) {
        // No result yet stays "no result": an unevaluated object is never reported as passed.
        CString reply;
        reply.Format(L"<R>Result: %d", r == 3 ? 0 : static_cast<int>(r));
        ReplyText(reply);
    } else {
        ReplyNumber(static_cast<int>(r));
    }
    return 0;
}

int CVyrDecoder::OnSeverity(CString const& arguments, int parameter) {
    int const s = static_cast<int>(FlowControl(24, nullptr, arguments));
    if (parameter == 1) {
        auto const& groups = m_instance.SeverityProperty();
        auto const group = groups.find(QIdx1(s));
        if (group != groups.end() && !CString(group->second.SeverityName).IsEmpty()) {
            ReplyText(CString(group->second.SeverityName));
            return 0;
        }
    }
    ReplyNumber(s);
    return 0;
}

int CVyrDecoder::OnInstrResult(CString const& raw, int) {
    CString const arguments = raw.Left(kArgumentLimit);
    int const blank = arguments.Find(L' ');
    CString const instrument = blank < 0 ? arguments : arguments.Left(blank);
    CString const modeName = blank < 0 ? CString() : VyrDecoderTrimBlanks(arguments.Mid(blank + 1));
    int const id = m_instance.InstrumentId(DecStr(instrument));
    if (id < 0 || !m_instance.IsValidInstrument(id)) {
        ReplyText(L"0");
        return 0;
    }
    int const mode = modeName.IsEmpty() ? -1 : m_instance.ModeId(DecStr(modeName));
    bool found = false;
    if (m_shop != nullptr)
        for (auto const& [key, error] : m_shop->ErrorList())
            if (key.part[1] == id && (mode == -1 || key.part[0] == mode)) {
                found = true;
                break;
            }
    ReplyText(found ? L"0" : L"1");
    return 0;
}

int CVyrDecoder::OnClearResult(CString const& arguments, int) {
    int const mode = arguments.IsEmpty() ? -1 : m_instance.ModeId(DecStr(arguments));
    if (CQEvValueStore* store = CEvStoreServer<CQEvValueStore>::Object().Store(-1))
        store->DeleteEntriesFromMode(mode, static_cast<QEval::sequencer_events_t>(-1));
    if (m_shop != nullptr)
        m_shop->DeleteErrorEntries(mode, static_cast<QEval::sequencer_events_t>(-1));
    InvalidateCache();
    ReplyText(L"1");
    return 0;
}

int CVyrDecoder::OnPauseWaveRec(CString const& arguments, int) {
    long const v = FlowControl(6, nullptr, CString());
    bool sent = false;
    if ((v & 2) != 0) {
        wchar_t const first = arguments.IsEmpty() ? L'\0' : arguments[0];
        if (CCommandDispatcher* dispatcher = CommandDispatcher())
            dispatcher->ProcessCommand(mcWaveRecorderCommand, first == L'0' || first == L'C' ? 5 : 4, nullptr, nullptr);
        sent = true;
    }
    ReplyText(sent ? L"1" : L"0");
    return 0;
}

int CVyrDecoder::OnMessage(CString const& arguments, int) {
    FlowControl(12, nullptr, arguments);
    ReplyText(L"1");
    return 0;
}

int CVyrDecoder::OnSetInfo(CString const& raw, int parameter) {
    CString const arguments = raw.Left(kInfoLimit);
    long result = 0;
    int start = 0;
    while (start < arguments.GetLength() && std::iswspace(arguments[start]))
        ++start;
    int end = start;
    while (end < arguments.GetLength() && !std::iswspace(arguments[end]))
        ++end;
    CString const name = arguments.Mid(start, end - start);
    while (end < arguments.GetLength() && std::iswspace(arguments[end]))
        ++end;
    CString const value = arguments.Mid(end);
    if (!name.IsEmpty()) {
        if (name == L"Serial" || name == L"CandidateSerial" || name == L"Ident") {
            FlowControl(8, nullptr, value);
            result = 1;
        } else if (name == L"TypeName" || name == L"BaseTypeName" || name == L"WaveFileName" || name[0] == L'{') {
            result = 0;
        } else {
            result = FlowControl(20, DecStr(name), value);
        }
    }
    if (parameter == 1 || m_quarn != 0)
        ReplyText(L"InfoStored");
    else
        ReplyNumber(static_cast<int>(result));
    return 0;
}

int CVyrDecoder::OnSetComment(CString const& arguments, int) {
    long const r = FlowControl(20, L"Comment", arguments);
    if (m_quarn != 0)
        ReplyText(L"InfoStored");
    else
        ReplyNumber(static_cast<int>(r));
    return 0;
}

int CVyrDecoder::OnSetExtError(CString const& arguments, int) {
    long const r = FlowControl(25, nullptr, arguments);
    if (r == 0)
        PrWin::Output(PrWin::CatCommunication, L"SetExtError: can only be used between 'Insert' and 'Remove'.\n");
    else if (r == 2)
        PrWin::Output(PrWin::CatCommunication, L"SetExtError: necessary entries missing in parameter database.\n");
    if (m_quarn != 0)
        ReplyText(r == 1 ? L"Ready" : L"Errcode?\n");
    else
        ReplyNumber(static_cast<int>(r));
    return 0;
}

int CVyrDecoder::BuildContextMenu(CMenu* menu) {
    pluvet::PluvetWindows* windows = menu != nullptr ? pluvet::PluvetWindowsOrReport(L"Decoder menu") : nullptr;
    if (windows == nullptr)
        return 0;
    windows->ReplaceFirstMenuEntry(menu, PluvetLoadString(pluvet_text::CommandTest), false);
    return 1;
}

void CVyrDecoder::ProcessContextMenu(int entry) {
    if (entry != 1)
        return;
    if (pluvet::PluvetWindows* windows = pluvet::PluvetWindowsOrReport(L"Decoder command tester"))
        windows->ShowCommandTester(*this);
}
