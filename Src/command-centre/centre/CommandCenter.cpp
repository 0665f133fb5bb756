#include "command-centre/centre/CommandCenter.h"

#include "command-centre/PluvetModules.h"
#include "command-centre/PluvetWindows.h"
#include "command-centre/centre/CommandCenterPlugin.h"
#include "command-centre/centre/PluvetStrings.h"

#include "module-framework/CommandNames.h"
#include "module-framework/RawDataWires.h"
#include "module-framework/TestRunState.h"

#include "evaluation/CommandCenterServer.h"
#include "evaluation/QEvStoreServer.h"
#include "evaluation/ResultShop.h"

#include "Runcible/CentralMessageService.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/MessageQueue.h"
#include "platform/core/Wnd.h"

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <ctime>
#include <thread>

IMPLEMENT_DYNCREATE(CCommandCenter, CSpecialModeClient)

namespace {

wchar_t const* const kInhibitTimers = L"InhibitTimers";
wchar_t const* const kStartAcoustic = L"StartAcousticMeasurement";
wchar_t const* const kStopAcoustic = L"StopAcousticMeasurement";
wchar_t const* const kTypeQuery = L"CandidateTypeQuery";

constexpr unsigned int kPaneStatus = 32770;
constexpr unsigned int kPaneObject = 32772;
constexpr unsigned int kPaneSerial = 32773;
constexpr unsigned int kPaneMode = 32774;
constexpr unsigned int kPaneMeasure = 32775;
constexpr unsigned int kPaneManual = 32777;
constexpr unsigned int kPaneResetHint = 32871;

wchar_t const* const kCommandNames[] = {
    L"(none -- 0)",    L"Insert",          L"Remove",        L"Mode",       L"Measure Start",  L"Measure Stop",
    L"Status",         L"Reset",           L"Serial",        L"Timestamp",  L"Build Report",   L"Manual Control",
    L"Text",           L"Ratio/Diff",      L"SGW/EGW",       L"Get Result", L"Measure Cancel", L"Milestone",
    L"Test Procedure", L"Test Stand Name", L"Set add. Info", L"Cur Mark",   L"Ext. Command",   L"(unused #23)",
    L"Get Severity",   L"Set Ext. Error",  L"End of Test",   L"Retype"};

wchar_t const* Str(CString const& text) { return static_cast<wchar_t const*>(text); }

}  // namespace

CCommandCenter::CCommandCenter() : m_tick([] { return GetTickCount(); }) {}

CCommandCenter::~CCommandCenter() {
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->ForgetCentre(*this);
    if (m_testTimeTimer != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_testTimeTimer);
    if (m_postRemoveTimer != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_postRemoveTimer);
    m_instance.PurgeTables();
}

void CCommandCenter::Create(CString const& name, CModule* parent) {
    CSpecialModeClient::Create(name, parent);
    // The operator's window: shown in the tree from user level 0.
    SetMinUserLevel(0);
    LookupParams(lookup::read);
    if (CResourceSea* status = CSeaBase::StatusSea())
        m_finalTypeName = status->LookupGetString(L"FinalTypeName", 0, CString());
    m_typeName = m_finalTypeName;
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcAblaufsteuerKommando, this, AsCommandHandler(&CCommandCenter::OnFlowControlCommandCb),
                              L"CCommandCenter::OnFlowControlCommand", nullptr);
        dispatcher->AddClient(mcWaveAblaufsteuerKommando, this,
                              AsCommandHandler(&CCommandCenter::OnWaveFlowControlCommandCb),
                              L"CCommandCenter::ExecuteFlowControlCommand", nullptr);
        dispatcher->AddClient(mcDisplayLanguageChanged, this,
                              AsCommandHandler(&CCommandCenter::OnDisplayLanguageChanged),
                              L"CCommandCenter::OnDisplayLanguageChanged", nullptr);
        dispatcher->AddClient(L"PreferencesChanging", this, AsCommandHandler(&CCommandCenter::OnPrefsChanging),
                              L"CCommandCenter::OnPrefsChange", nullptr);
    }
    m_testTimeTimer = CCentralMessageService::RegisterRegularCallback([this] { OnTestTimeTick(); }, 0, true);
    m_postRemoveTimer = CCentralMessageService::RegisterRegularCallback([this] { OnPostRemoveTimer(); }, 0, false);
}

long CCommandCenter::OnSpecialPostCreate() {
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->RefreshCentreWindows(*this, 0);
    m_commands = CModuleOutputWire::FindAndConnectOutWire(this, L"Commands", true);
    m_plugins = pluvet::SubModulesOfClass<CCommandCenterPlugin>(*this);
    for (CCommandCenterPlugin* plugin : m_plugins)
        plugin->SetCommandCenter(this);
    LookupParams(lookup::readonly);
    CModule* top = TopModule() != nullptr ? TopModule() : this;
    m_hasStartStopModule = top->FindModuleByClassName(L"CStartStopMeasmt") != nullptr;
    PostPane(kPaneManual, L"", static_cast<unsigned int>(m_manualOperation));
    return 0;
}

long CCommandCenter::OnSpecialFileSave() {
    LookupParams(lookup::write);
    return 0;
}

long CCommandCenter::OnSpecialShutdown() {
    if (m_inserted)
        Broadcast(mcAbortTestRun, 7, nullptr, mcShutdown);
    LookupParams(lookup::write);
    if (m_testTimeTimer != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_testTimeTimer);
    if (m_postRemoveTimer != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_postRemoveTimer);
    m_testTimeTimer = m_postRemoveTimer = 0;
    return 0;
}

void CCommandCenter::LookupParams(int mode) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return;
    application->LookupInt(mode, L"CommandCentre-CommandsFrom", m_acceptAll, 0);
    application->LookupInt(mode, L"CommandCentre-CommandsFrom", m_manualOperation, 1);
    application->LookupInt(mode, L"CommandCentre-Verbose", m_verbose[0], 0);
    application->LookupInt(mode, L"CommandCentre-Verbose", m_verbose[1], 1);
    application->LookupInt(mode, L"CommandCentre-Optionen", m_options, 0);
    application->LookupInt(mode, L"CommandCentre-SkipExtErrorInterval", m_skipExtError[0], 0);
    application->LookupInt(mode, L"CommandCentre-SkipExtErrorInterval", m_skipExtError[1], 1);
    application->LookupInt(mode, L"CommandCentre-ResultExactEndsSearch", m_resultExactEndsSearch, 0);
    if (mode == lookup::write) {
        wchar_t const* const names[] = {L"Error", L"Ignore", L"Cancel"};
        application->LookupSetString(L"CommandCenter-DoubleInsertOption", names[m_doubleInsert], 0);
    } else {
        CString const option = application->LookupGetString(L"CommandCenter-DoubleInsertOption", 0, L"Cancel");
        wchar_t const first = option.IsEmpty() ? L'\0' : option[0];
        m_doubleInsert = first == L'E' ? DoubleInsertError : first == L'I' ? DoubleInsertIgnore : DoubleInsertCancel;
        m_resetKeepsReports = application->LookupGetBool(L"CommandCenter-ResetKeepsReports", 0, false);
    }
    m_durationCheck.LookupKey(mode);
    for (CCommandCenterPlugin* plugin : m_plugins)
        plugin->LookupParams(mode);
}

// ---- helpers ----

long CCommandCenter::Broadcast(wchar_t const* command, unsigned long number, void const* data,
                               wchar_t const* text) const {
    CCommandDispatcher* dispatcher = const_cast<CCommandCenter*>(this)->CommandDispatcher();
    return dispatcher != nullptr ? dispatcher->ProcessCommand(command, number, data, text) : 0;
}

bool CCommandCenter::HasClients(wchar_t const* command) const {
    CCommandDispatcher* dispatcher = const_cast<CCommandCenter*>(this)->CommandDispatcher();
    return dispatcher != nullptr && dispatcher->NrClients(command) > 0;
}

void CCommandCenter::PostPane(unsigned int pane, wchar_t const* text, unsigned int value) const {
    StatusBarInfo::PostStatusBarInfo(pane, text, value);
}

void CCommandCenter::ShowStatus(CString const& text) {
    m_statusText = text;
    PostPane(kPaneStatus, Str(m_statusText));
}

namespace {

// Dispatches what the main thread's queue holds now. The quit, and a close of the program's main
// window, stay in the queue for the main loop: run inside a command handler, they would take the
// module tree down under it. False when one of them is waiting.
bool CentrePumpUnlessClosing() {
    CWnd* main = AfxGetMainWnd();
    return platform::PumpPendingMessagesBeforeClose(main != nullptr ? main->GetSafeHwnd() : nullptr);
}

}  // namespace

void CCommandCenter::Pump() const { CentrePumpUnlessClosing(); }

CResultShop* CCommandCenter::Shop() const { return CEvStoreServer<CResultShop>::Object().Store(-1); }

void CCommandCenter::Event(int event, long value) const {
    CCommandCenterServer::Server().Message(static_cast<QEval::sequencer_events_t>(event), _variant_t(value));
}

CString CCommandCenter::ModeName(int mode) const {
    if (mode < 0)
        return CString();
    wchar_t const* name = m_instance.ModeName(mode);
    return name != nullptr ? CString(name) : CString();
}

void CCommandCenter::SetStepTimeLimit(int mode, double seconds) {
    for (auto& [id, limit] : m_stepLimits)
        if (id == mode) {
            limit = seconds;
            return;
        }
    m_stepLimits.emplace_back(mode, seconds);
}

void CCommandCenter::ReportStepTime(int mode, double seconds) {
    m_durationCheck.Record(mode, static_cast<float>(seconds));
    for (auto& [id, time] : m_stepTimes)
        if (id == mode) {
            time = seconds;
            return;
        }
    m_stepTimes.emplace_back(mode, seconds);
}

CString CCommandCenter::CommandName(unsigned long code) {
    if (code < sizeof kCommandNames / sizeof kCommandNames[0])
        return kCommandNames[code];
    CString name;
    name.Format(L"Command #%d", static_cast<int>(code));
    return name;
}

// ---- the flow-control command ----

long CCommandCenter::OnFlowControlCommandCb(unsigned long code, void const* data, wchar_t const* text, void const*) {
    return OnFlowControlCommand(code, data, text, nullptr);
}

long CCommandCenter::OnWaveFlowControlCommandCb(unsigned long code, void const* data, wchar_t const* text,
                                                void const*) {
    return ExecuteFlowControlCommand(code, data, text);
}

long CCommandCenter::OnFlowControlCommand(unsigned long code, void const* data, wchar_t const* text,
                                          void const* sender) {
    if (m_acceptAll == 0 && sender == nullptr)
        return 0;
    if (CResourceSea* messages = CSeaBase::MessagesSea())
        if (messages->LookupGetBool(wpWavPlaybackRunning, 0, false) &&
            messages->LookupGetBool(wpWavPlaybackBlockSpsCommands, 0, false)) {
            // Said once while the block lasts: every command of the test stand answers 0 meanwhile.
            if (!m_blockReported)
                PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                              L"MCC: '%s' from the test stand ignored: the wave replay accepts no test-stand "
                              L"commands (wave player option \"-AutoAblaufOptionen\" index 3, \"Do not accept test "
                              L"stand commands\").\n",
                              Str(CommandName(code)));
            m_blockReported = true;
            return 0;
        }
    m_blockReported = false;
    return ExecuteFlowControlCommand(code, data, text);
}

long CCommandCenter::ExecuteFlowControlCommand(unsigned long code, void const* data, wchar_t const* rawText) {
    long result = 0;
    // Every plug-in sees the command first; when one takes it the centre only returns the result.
    bool taken = false;
    for (CCommandCenterPlugin* plugin : std::vector<CCommandCenterPlugin*>(m_plugins))
        taken |= plugin->OnCommand(static_cast<int>(code), data, rawText, &result);
    if (taken)
        return result;
    // Nothing starts for an object never inserted, and a result asked for it is "no result",
    // never the verdict of the object before.
    if (!m_inserted && RefusedWithoutObject(code))
        return code == 15 ? 2 : 0;
    CString const text = rawText != nullptr ? CString(rawText) : CString();
    bool handled = true;
    auto const number = static_cast<int>(reinterpret_cast<intptr_t>(data));
    switch (code) {
    case 1:
        m_testRunControl = number;
        result = InsertCandidate(text) ? 1 : 0;
        if (result != 0)
            Event(number != 0 ? QEval::se_insert_manual : QEval::se_insert_automatic, 0);
        break;
    case 2: {
        bool const automatic = McGetTestRunControl() == 0;
        result = RemoveCandidate() ? 1 : 0;
        if (result != 0 && number == 1 && automatic)
            PrWin::Output(PrWin::CatInternal, PrWin::StyleStandard,
                          L"\u2022\u2022\u2022 Automatic test run was ended manually! \u2022\u2022\u2022\n");
        break;
    }
    case 3: result = SetMode(text, number) ? 1 : 0; break;
    case 4: result = Measure(1) ? 1 : 0; break;
    case 5: result = Measure(0) ? 1 : 0; break;
    case 6:
        if (text.CompareNoCase(L"Details") == 0)
            result = (m_acceptAll != 0 ? 1 : 0) | (m_inserted ? 2 : 0) | (m_currentMode >= 0 ? 4 : 0) |
                     (m_acousticRunning ? 8 : 0);
        else
            result = m_inserted ? 2 : 1;
        break;
    case 7: result = Reset() ? 1 : 0; break;
    case 8:
        if (Verbose())
            PrWin::Output(PrWin::CatCommunication, L"MCC: SERIAL: %s\n", Str(text));
        SetSerial(text);
        result = 1;
        break;
    case 9:
        if (Verbose())
            PrWin::Output(PrWin::CatCommunication, L"MCC: TIMESTAMP: %s\n", Str(text));
        result = SetTimestamp(text);
        break;
    case 10:
        RefreshReport(m_currentMode, 10);
        if (Verbose())
            PrWin::Output(PrWin::CatCommunication, L"MCC: BUILD_REPORT\n");
        break;
    case 11:
        m_manualOperation = text.CompareNoCase(L"MAN") == 0 ? 1 : 0;
        result = 1;
        break;
    case 12:
        if (Verbose())
            PrWin::Output(PrWin::CatCommunication, L"MCC: TEXT: %s\n", Str(text));
        if (!text.IsEmpty() && text != L"x") {
            PrWin::Output(PrWin::CatInternal, L"%s Message: ", Str(UserIfName()));
            PrWin::Output(PrWin::CatInternal, PrWin::StyleStandard, L"%s\n", Str(text));
        } else {
            PrWin::Output(L"", PrWin::CatInternal, PrWin::StyleHide);
        }
        result = 1;
        break;
    case 15:
        if (Verbose())
            PrWin::Output(PrWin::CatCommunication, L"MCC: GET_RESULT: %s\n", Str(text));
        result = GetResult(text);
        break;
    case 16: result = Measure(-1) ? 1 : 0; break;
    case 17: result = Milestone() ? m_milestoneCount : 0; break;
    case 18:
    case 19:
        if (Verbose())
            PrWin::Output(PrWin::CatCommunication, code == 18 ? L"MCC: TEST_PROC: %s\n" : L"MCC: TEST_STAND: %s\n",
                          Str(text));
        if (m_inserted) {
            result = 0;
        } else {
            McOverridePlatformName(text.IsEmpty() ? nullptr : Str(text), code == 19);
            result = 1;
        }
        break;
    case 20: {
        CString const name = data != nullptr ? CString(static_cast<wchar_t const*>(data)) : CString();
        if (Verbose())
            PrWin::Output(PrWin::CatCommunication, L"MCC: SET_INFO: %s = %s\n", Str(name), Str(text));
        SetAdditionalInfo(name, text);
        result = 1;
        break;
    }
    case 21:
        if (Verbose())
            PrWin::Output(PrWin::CatCommunication, L"MCC: CUT_MARK %d\n", number);
        if (number >= 1 && number <= 3) {
            wchar_t const* const marks[] = {CFlowControlMachine::CutMark, CFlowControlMachine::PauseMark,
                                            CFlowControlMachine::PlayMark};
            SendSequencerCommand(CControlSequencerCommand(marks[number - 1], number, -1),
                                 &CCommandCenter::OnPluginFinalReceipt, &CCommandCenter::OnPluginFirstReceipt);
            result = 1;
        }
        break;
    case 22: {
        ExtCommand const record = data != nullptr ? *static_cast<ExtCommand const*>(data) : ExtCommand{};
        if (Verbose())
            PrWin::Output(PrWin::CatCommunication, L"MCC: EXT_CMD: %s %s\n", Str(text),
                          record.text != nullptr ? record.text : L"");
        return text.IsEmpty() ? 0 : Broadcast(Str(text), record.number, record.data, record.text);
    }
    case 24:
        if (Verbose())
            PrWin::Output(PrWin::CatCommunication, L"MCC: GET_SEVERITY: %s\n", Str(text));
        result = GetSeverity(text);
        break;
    case 25:
        if (Verbose())
            PrWin::Output(PrWin::CatCommunication, L"MCC: SET_EXTERROR: %s\n", Str(text));
        result = SetExtError(text);
        break;
    case 26: result = EndOfTest(number == 0) ? 1 : 0; break;
    case 23: break;
    default: handled = false; break;
    }
    if (!handled)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleStandard,
                      L"Unhandled measure course command '%s' ! (Missing plugin?)\n", Str(CommandName(code)));
    RefreshDisplays(0);
    return result;
}

bool CCommandCenter::RefusedWithoutObject(unsigned long code) {
    // A stop or cancel without a measurement stops nothing: the PLC's release of a refused start.
    if (code == 5 || code == 16)
        return true;
    if (code != 2 && code != 3 && code != 4 && code != 15 && code != 17 && code != 25 && code != 26)
        return false;
    if (m_reportDepth == 0) {
        CString const serial = m_serialSet ? L" (serial " + m_serial + L")" : CString();
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                      L"MCC: '%s' refused: no test object is inserted%s%s\n", Str(CommandName(code)), Str(serial),
                      code == 15 ? L"; the answer is \"no result\"" : L"");
    }
    return true;
}

// ---- sequencer commands ----

bool CCommandCenter::SendSequencerCommand(CControlSequencerCommand command, Receipt finalReceipt,
                                          Receipt firstReceipt) {
    if (m_commands == nullptr) {
        // Without the wire nothing reaches the state machines: say so instead of waiting forever.
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"MCC: no \"Commands\" wire; the sequencer command %s was not sent.\n", Str(command.Command()));
        return false;
    }
    int const tag = m_pool.insert(command);
    command.Tag() = tag;
    LogSequencerCommand(tag, L"TSO losgeschickt", command);
    CControlSequencerCommandPacket::Call first;
    CControlSequencerCommandPacket::Call last;
    if (firstReceipt != nullptr)
        first = [this, firstReceipt](CSimpleDataPacket const& packet) { (this->*firstReceipt)(packet); };
    if (finalReceipt != nullptr)
        last = [this, finalReceipt](CSimpleDataPacket const& packet) { (this->*finalReceipt)(packet); };
    CControlSequencerCommandPacket const packet(command, first, last);
    m_commands->SendData(&packet, 1, nullptr);
    return true;
}

void CCommandCenter::LogSequencerCommand(int tag, wchar_t const* event, CControlSequencerCommand const& command) {
    CString line;
    if (command.StrArg().IsEmpty())
        line.Format(L"%03d: %s [%d] %s", tag, Str(command.Command()), static_cast<int>(command.NumArg()), event);
    else
        line.Format(L"%03d: %s [%d `%s\u00b4] %s", tag, Str(command.Command()), static_cast<int>(command.NumArg()),
                    Str(command.StrArg()), event);
    AddLogLine(line);
}

bool CCommandCenter::WaitForCommandCompletion() {
    if (!CentrePumpUnlessClosing())
        return false;
    if (m_pool.empty())
        return true;
    DWORD start = m_tick();
    bool warned = false;
    bool gaveUp = false;
    DWORD elapsed = 0;
    while (!m_pool.empty()) {
        if (!CentrePumpUnlessClosing())
            return false;
        DWORD const now = m_tick();
        if (now < start)
            start = 0;
        elapsed = now - start;
        if (!warned && elapsed > 500) {
            warned = true;
            TRACE(L"CCommandCenter::WaitForCommandCompletion(): open TSOs:\n");
            m_pool.trace_out();
            if (m_verbose[1] != 0) {
                AddLogLine(L"WaitForCommandCompletion() wartet auf TSOs:");
                for (int i = 0; i <= m_pool.max_index(); ++i)
                    if (CControlSequencerCommand const* open = m_pool.entry(i))
                        LogSequencerCommand(i, L"ausstehend", *open);
            } else {
                PrWin::Output(PrWin::CatDebugging, L"CCommandCenter::WaitForCommandCompletion() hat offene TSOs:\n");
                m_pool.prwin_out();
            }
        }
        if (elapsed > static_cast<DWORD>(kWaitLimitMs)) {
            CString line;
            line.Format(L"giving up after %5.3f seconds.", elapsed / 1000.0);
            if (m_verbose[1] != 0)
                AddLogLine(line);
            else
                PrWin::Output(PrWin::CatDebugging, L"%s\n", Str(line));
            gaveUp = true;
            break;
        }
        if (platform::HasPendingMessages() == false)
            std::this_thread::yield();
    }
    if (warned && !gaveUp)
        PrWin::Output(PrWin::CatDebugging, L"...all processd, had to wait %5.3f seconds.\n", elapsed / 1000.0);
    // Receipts that never came leave the step undone: the caller must not go on as if they had.
    return !gaveUp;
}

void CCommandCenter::RefreshReport(int argument, int event) {
    int result = 2;
    if (event != 4 && event != 8) {
        if (CResultShop* shop = Shop()) {
            QuarnDefs::result_t value = QuarnDefs::result_not_evaluated;
            result = shop->GetResultForMode(-1, &value, nullptr, nullptr);
            McSetGlobalResult(result, shop->GetSeverityForMode(-1));
        }
    }
    m_report = ReportRecord{argument, event, result};
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } const announcing(m_reportDepth);
    switch (event) {
    case 1: Broadcast(mcInsertCandidateCompleted, static_cast<unsigned long>(m_typeAliasId), &m_report, nullptr); break;
    case 4: Broadcast(kStartAcoustic, 4, &m_report, nullptr); return;
    case 5: Broadcast(kStopAcoustic, 5, &m_report, nullptr); break;
    case 16: Broadcast(kStopAcoustic, 16, &m_report, nullptr); break;
    case 7:
        if (m_resetKeepsReports)
            return;
        break;
    default: break;
    }
    Broadcast(mcRefreshReport, static_cast<unsigned long>(argument), &m_report, nullptr);
}

void CCommandCenter::OnInsertFirstReceipt(CSimpleDataPacket const& packet) {
    CSCReceipt const receipt(packet);
    CControlSequencerCommand const command = m_pool.find(receipt.Tag());
    LogSequencerCommand(receipt.Tag(), L"erster R\u00fcckruf", command);
    if (command.Command() == CCandidateMachine::InsertCandidate) {
        _variant_t value(static_cast<wchar_t const*>(m_typeName));
        CCommandCenterServer::Server().Message(QEval::se_insert_candidate, value);
    }
}

void CCommandCenter::OnCandidateFinalReceipt(CSimpleDataPacket const& packet) {
    CSCReceipt const receipt(packet);
    CControlSequencerCommand const command = m_pool.remove(receipt.Tag());
    if (receipt.LastThread() == -1) {
        LogSequencerCommand(receipt.Tag(), L"verworfener R\u00fcckruf", command);
        if (command.Command() == CCandidateMachine::InsertCandidate)
            m_inserted = false;
        m_insertInProgress = false;
        m_busy = false;
        RefreshDisplays(0);
        return;
    }
    LogSequencerCommand(receipt.Tag(), L"finaler R\u00fcckruf", command);
    if (command.Command() == CCandidateMachine::InsertCandidate) {
        CompleteInsert();
        for (CCommandCenterPlugin* plugin : m_plugins)
            plugin->OnInsertCompleted();
        m_insertInProgress = false;
        RefreshReport(-1, 1);
    }
    m_busy = false;
    // The windows enable their insert and remove controls again from this refresh.
    RefreshDisplays(0);
}

void CCommandCenter::OnMilestoneFinalReceipt(CSimpleDataPacket const& packet) {
    CSCReceipt const receipt(packet);
    CControlSequencerCommand const command = m_pool.remove(receipt.Tag());
    LogSequencerCommand(receipt.Tag(),
                        receipt.LastThread() == -1 ? L"verworfener R\u00fcckruf" : L"finaler R\u00fcckruf", command);
}

// The first plug-in that claims the receipt ends the search.
void CCommandCenter::OnPluginFirstReceipt(CSimpleDataPacket const& packet) {
    CSCReceipt const receipt(packet);
    CControlSequencerCommand const command = m_pool.find(receipt.Tag());
    LogSequencerCommand(receipt.Tag(), L"erster R\u00fcckruf", command);
    for (CCommandCenterPlugin* plugin : m_plugins)
        if (plugin->OnFirstReceipt(command))
            break;
}

// A discarded command reaches no plug-in.
void CCommandCenter::OnPluginFinalReceipt(CSimpleDataPacket const& packet) {
    CSCReceipt const receipt(packet);
    CControlSequencerCommand const command = m_pool.remove(receipt.Tag());
    if (receipt.LastThread() == -1) {
        LogSequencerCommand(receipt.Tag(), L"verworfener R\u00fcckruf", command);
        return;
    }
    LogSequencerCommand(receipt.Tag(), L"finaler R\u00fcckruf", command);
    for (CCommandCenterPlugin* plugin : m_plugins)
        if (plugin->OnFinalReceipt(command))
            break;
}

void CCommandCenter::OnModeFirstReceipt(CSimpleDataPacket const& packet) {
    CSCReceipt const receipt(packet);
    CControlSequencerCommand const command = m_pool.find(receipt.Tag());
    LogSequencerCommand(receipt.Tag(), L"erster R\u00fcckruf", command);
    if (command.Command() == CModeMachine::BeginMode)
        Event(QEval::se_begin_mode, command.NumArg());
}

void CCommandCenter::OnModeFinalReceipt(CSimpleDataPacket const& packet) {
    CSCReceipt const receipt(packet);
    CControlSequencerCommand const command = m_pool.remove(receipt.Tag());
    if (receipt.LastThread() == -1)
        return;
    LogSequencerCommand(receipt.Tag(), L"finaler R\u00fcckruf", command);
    CString const name = ModeName(m_currentMode);
    if (command.Command() == CModeMachine::BeginMode) {
        PostPane(kPaneMode, Str(name));
        Broadcast(mcSetNormalMode, static_cast<unsigned long>(m_currentMode), nullptr, Str(name));
        double limit = 0;
        if (float reference = 0; m_durationCheck.Reference(m_currentMode, reference))
            limit = reference;
        for (auto const& [id, seconds] : m_stepLimits)
            if (id == m_currentMode)
                limit = seconds;
        // A limit that is no positive number supervises nothing.
        double const milliseconds = limit * 1000;
        m_modeLimit = !(milliseconds > 0) || std::isinf(milliseconds) ? 0
                      : milliseconds >= 4294967295.0                  ? 0xFFFFFFFFu
                                                                      : static_cast<DWORD>(milliseconds);
        m_modeAccumulated = 0;
        m_acousticRunning = false;
        m_modeStart = m_tick();
        if (m_modeStart == 0)
            m_modeStart = 1;
    } else if (command.Command() == CModeMachine::EndMode) {
        Event(QEval::se_end_mode, command.NumArg());
        PostPane(kPaneMode, L"");
        Broadcast(mcEndNormalMode, static_cast<unsigned long>(m_currentMode), nullptr, Str(name));
        Broadcast(mcSetNormalMode, static_cast<unsigned long>(-1), nullptr, L"$Nil");
        m_modeStart = 0;
    }
}

void CCommandCenter::OnMeasureFirstReceipt(CSimpleDataPacket const& packet) {
    CSCReceipt const receipt(packet);
    CControlSequencerCommand const command = m_pool.find(receipt.Tag());
    LogSequencerCommand(receipt.Tag(), L"erster R\u00fcckruf", command);
    if (command.Command() == CMeasureMachine::StartAcousticMeasurement) {
        Event(QEval::se_begin_measurement, command.NumArg());
        m_acousticRunning = true;
    }
}

void CCommandCenter::OnMeasureFinalReceipt(CSimpleDataPacket const& packet) {
    CSCReceipt const receipt(packet);
    CControlSequencerCommand const command = m_pool.remove(receipt.Tag());
    if (receipt.LastThread() == -1) {
        LogSequencerCommand(receipt.Tag(), L"verworfener R\u00fcckruf", command);
        return;
    }
    LogSequencerCommand(receipt.Tag(), L"finaler R\u00fcckruf", command);
    auto const step = static_cast<int>(command.NumArg());
    CString const& name = command.Command();
    if (name == CMeasureMachine::StartAcousticMeasurement) {
        m_measuring = true;
        Broadcast(mcMeasureStarted, static_cast<unsigned long>(step), nullptr, nullptr);
        RefreshReport(step, 4);
        PostPane(kPaneMeasure, L"", 2);
    } else if (name == CMeasureMachine::StopAcousticMeasurement) {
        m_acousticRunning = false;
        if (m_modeStart != 0)
            m_modeAccumulated += m_tick() - m_modeStart;
        m_modeStart = 0;
        ReportStepTime(step, m_modeAccumulated / 1000.0);
        Event(QEval::se_end_measurement, step);
        Broadcast(mcMeasureFinished, static_cast<unsigned long>(step), nullptr, nullptr);
        RefreshReport(step, 5);
        m_measuring = false;
        PostPane(kPaneMeasure, L"", 1);
    } else if (name == CMeasureMachine::CancelMeasurement) {
        m_acousticRunning = false;
        m_modeStart = 0;
        Event(QEval::se_cancel_measurement, step);
        Broadcast(mcMeasureCancelled, static_cast<unsigned long>(step), nullptr, nullptr);
        RefreshReport(step, 16);
        m_measuring = false;
        PostPane(kPaneMeasure, L"", 1);
    } else if (name == CMeasureMachine::ManualStartMeasurement) {
        m_measuring = true;
    } else if (name == CMeasureMachine::ManualStopMeasurement || name == CMeasureMachine::ManualCancelMeasurement) {
        m_measuring = false;
    }
    RefreshDisplays(0);
}
