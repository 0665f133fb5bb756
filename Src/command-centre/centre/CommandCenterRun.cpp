// The test object's life cycle, its test steps and measurements, results and information.

#include "command-centre/centre/CommandCenter.h"

#include "command-centre/centre/PluvetStrings.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "evaluation/CommandCenterServer.h"
#include "evaluation/QEvStoreServer.h"
#include "evaluation/ResultShop.h"

#include "Runcible/CentralMessageService.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <cstdio>
#include <cwchar>
#include <ctime>
#include <vector>

namespace {

wchar_t const* RunStr(CString const& text) { return static_cast<wchar_t const*>(text); }

// Loading failures are reported in category 3, which the output window lists on its first tab.
constexpr auto kCatLoading = static_cast<PrWin::Category>(3);

bool RunValidTime(int y, int mo, int d, int h, int mi, int s) {
    return y >= 1995 && mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h >= 0 && h <= 23 && mi >= 0 && mi <= 59 &&
           s >= 0 && s <= 59;
}

int RunRank(int result) { return result == 3 ? 3 : result == 0 ? 2 : result == 1 ? 1 : 0; }

}  // namespace

// ---- test object ----

bool CCommandCenter::InsertCandidate(CString const& text) {
    if (m_insertInProgress || m_busy)
        return false;
    m_insertInProgress = true;
    if (text == L"$General")
        return LoadCandidateParams();
    CString type;
    if (text == L"$Again" || text == L"$Repeat")
        type = CSeaBase::StatusSea() != nullptr ? CSeaBase::StatusSea()->LookupGetString(L"FinalTypeName", 0, CString())
                                                : CString();
    else
        type = text;
    if (type.IsEmpty()) {
        wchar_t buffer[200] = {};
        long const answered = Broadcast(L"CandidateTypeQuery", 0, buffer, nullptr);
        buffer[199] = L'\0';
        if (answered == 0 || buffer[0] == L'\0') {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"InsertCandidate with empty test instruction;\nCandidateTypeQuery failed!\n");
            m_insertInProgress = false;
            return false;
        }
        type = buffer;
    }
    if (m_inserted) {
        if (Verbose())
            PrWin::Output(PrWin::CatDebugging, L"CommandCenter: double insert of %s\n", RunStr(type));
        // A refused double insert leaves the inserted object as it was: its type, test step,
        // measurement and milestones.
        if (m_doubleInsert == DoubleInsertError) {
            m_insertInProgress = false;
            return false;
        }
        if (m_doubleInsert == DoubleInsertIgnore) {
            m_insertInProgress = false;
            return true;
        }
        m_insertInProgress = false;
        bool const aborted = AbortCandidate();
        m_insertInProgress = true;
        if (!aborted && m_inserted) {
            m_insertInProgress = false;
            return false;
        }
    }
    m_typeName = type;
    m_currentMode = -1;
    m_measuring = false;
    m_milestoneCount = 0;
    m_stepTimes.clear();
    m_durationCheck.ClearDurations();
    if (!PrepareInsert()) {
        m_insertInProgress = false;
        McOverridePlatformName(nullptr, true);
        return false;
    }
    // Inserted before the command goes out: a command that no machine takes is answered while it
    // is sent, and its completion must see the object in; a discarded command undoes this.
    m_inserted = true;
    m_endOfTestDone = false;
    McSetTestRunControl(m_testRunControl);
    if (!SendSequencerCommand(CControlSequencerCommand(CCandidateMachine::InsertCandidate, 1, -1),
                              &CCommandCenter::OnCandidateFinalReceipt, &CCommandCenter::OnInsertFirstReceipt)) {
        m_inserted = false;
        m_insertInProgress = false;
        return false;
    }
    if (Verbose())
        PrWin::Output(PrWin::CatCommunication, L"MCC: INSERT: %s\n", RunStr(m_typeName));
    AddLogLine(L"--- Insert ---");
    RefreshDisplays(1);
    return true;
}

bool CCommandCenter::LoadCandidateParams() {
    if (m_inserted) {
        m_insertInProgress = false;
        return true;
    }
    if (!HasClients(mcParamDbLoadCandidateParams)) {
        m_insertInProgress = false;
        return false;
    }
    CString status;
    PluvetFormatString(status, pluvet_text::Loading, L"*");
    StatusBarInfo::PostStatusBarProgress(0, 1);
    ShowStatus(status);
    StatusBarInfo::PostStatusBarProgress(10, 1);
    Pump();
    if (Broadcast(mcParamDbLoadCandidateParams, 0, nullptr, L"") == 0) {
        StatusBarInfo::PostStatusBarProgress(0, 0);
        ShowStatus(PluvetLoadString(pluvet_text::ParamDbNotLoadable));
        PrWin::Output(kCatLoading, PrWin::StyleWarning, L"%s\n", RunStr(m_statusText));
        PrWin::Output(PrWin::CatInternal, L"----------------------------------------------\n");
        m_insertInProgress = false;
        return false;
    }
    StatusBarInfo::PostStatusBarProgress(50, 1);
    Pump();
    m_instance.PurgeTables();
    if (!m_instance.ReadTablesFromCandidateLake()) {
        m_insertInProgress = false;
        return false;
    }
    StatusBarInfo::PostStatusBarProgress(100, 1);
    Pump();
    Broadcast(mcModifyCandidate, 0, nullptr, L"");
    StatusBarInfo::PostStatusBarProgress(0, 0);
    PostPane(32772, L"");
    ShowStatus(PluvetLoadString(pluvet_text::Ready));
    Pump();
    m_insertInProgress = false;
    return true;
}

void CCommandCenter::ReportTypeNotFound() {
    CString status;
    PluvetFormatString(status, pluvet_text::TypeNotFound, RunStr(m_typeName));
    StatusBarInfo::PostStatusBarProgress(0, 0);
    ShowStatus(status);
    PrWin::Output(RunStr(m_statusText), kCatLoading, PrWin::StyleWarning);
    PrWin::Output(PrWin::CatInternal, L"\n----------------------------------------------\n");
    PrWin::Output(PrWin::CatCommunication, L"\n");
}

bool CCommandCenter::PrepareInsert() {
    if (!m_serialSet)
        SetSerial(mcNeutralSerialIdent);
    PostPane(32772, L"");
    m_currentMode = -1;
    m_result = 2;
    StatusBarInfo::PostStatusBarProgress(0, 1);
    CString status;
    PluvetFormatString(status, pluvet_text::Loading, RunStr(m_typeName));
    ShowStatus(status);
    StatusBarInfo::PostStatusBarProgress(5, 1);
    Pump();
    PrWin::Output(L"", PrWin::CatInternal, PrWin::StyleHide);
    CSeaBase::UpdateStatusSea(3);
    bool loaded = true;
    if (HasClients(mcParamDbLoadCandidateParams))
        loaded = Broadcast(mcParamDbLoadCandidateParams, 0, nullptr, RunStr(m_typeName)) != 0;
    if (!loaded) {
        ReportTypeNotFound();
        Event(QEval::se_reset, 0);
        return false;
    }
    StatusBarInfo::PostStatusBarProgress(30, 1);
    Pump();
    Broadcast(mcPreInsertCandidate, 0, nullptr, RunStr(m_typeName));
    McSetType(RunStr(m_typeName));
    if (CResourceSea* statusSea = CSeaBase::StatusSea())
        statusSea->LookupSetString(L"FinalTypeName", RunStr(m_typeName), 0);
    StatusBarInfo::PostStatusBarProgress(40, 1);
    Pump();
    m_instance.PurgeTables();
    if (!m_instance.ReadTablesFromCandidateLake()) {
        ReportTypeNotFound();
        m_typeAliasId = -1;
        m_insertInProgress = false;
        PostPane(32775, L"");
        ShowStatus(PluvetLoadString(pluvet_text::Ready));
        return false;
    }
    m_finalTypeName = m_typeName;
    m_typeAliasId = m_instance.TypeAliasId(RunStr(m_typeName));
    McSetBaseType(RunStr(m_instance.BaseType()));
    StatusBarInfo::PostStatusBarProgress(50, 1);
    Pump();
    Broadcast(mcModifyCandidate, 0, nullptr, RunStr(m_typeName));
    StatusBarInfo::PostStatusBarProgress(60, 1);
    ShowStatus(L"Starting Vyr Box...");
    Pump();
    SetTimestamp(CString());
    unsigned int const ids[] = {pluvet_text::StartLine, pluvet_text::StartLineManual, pluvet_text::StartLineF5,
                                pluvet_text::StartLineWave};
    unsigned int const id = m_testRunControl >= 1 && m_testRunControl <= 3 ? ids[m_testRunControl] : ids[0];
    std::time_t const now = std::time(nullptr);
    wchar_t utc[32] = {};
    wchar_t local[16] = {};
    std::tm utcTime{};
    std::tm localTime{};
    gmtime_r(&now, &utcTime);
    localtime_r(&now, &localTime);
    std::wcsftime(utc, 32, L"%Y-%m-%d %H:%M:%S", &utcTime);
    std::wcsftime(local, 16, L"%H:%M", &localTime);
    CString line = PluvetLoadString(id);
    line.Replace(L"%1", utc);
    line.Replace(L"%2", local);
    PrWin::Output(PrWin::CatInternal, L"%s\n", RunStr(line));
    return true;
}

void CCommandCenter::CompleteInsert() {
    StatusBarInfo::PostStatusBarProgress(75, 1);
    ShowStatus(L"Preparing result tables and evaluation system...");
    McSetGlobalResult(2, 0);
    Broadcast(mcInsertCandidate, static_cast<unsigned long>(m_typeAliasId), nullptr, RunStr(m_typeName));
    StatusBarInfo::PostStatusBarProgress(90, 1);
    Pump();
    Broadcast(L"InhibitTimers", 1, nullptr, nullptr);
    StatusBarInfo::PostStatusBarProgress(100, 1);
    PostPane(32775, L"", 1);
    Pump();
    CString display = m_typeName;
    CString const base = m_instance.BaseType();
    if (!base.IsEmpty() && base != m_typeName)
        display.Format(L"%s (%s)", RunStr(m_typeName), RunStr(base));
    Broadcast(mcStartAudioSources, 0, nullptr, nullptr);
    CString status;
    if (SignalSourceReady()) {
        m_modeStart = 0;
        CCentralMessageService::UpdateRegularCallback(m_testTimeTimer, 100, true);
        PostPane(32772, RunStr(display));
        status = PluvetLoadString(pluvet_text::ParamDbLoaded);
    } else {
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleAlarm, L"VYR Box not connected or wrong configuration!\n");
        // An operator is asked to reset the run. A PLC that drives it keeps its object: it reads
        // "no result" and the codes that say why, then removes it.
        if (McGetTestRunControl() != 0)
            PostPane(32871, L"Reset");
        status = L"Vyr box initialization failed";
    }
    ShowStatus(status);
    StatusBarInfo::PostStatusBarProgress(0, 0);
    Pump();
}

bool CCommandCenter::EndOfTest(bool set) {
    if (!set) {
        if (!m_inserted || !m_endOfTestDone)
            return false;
        SendSequencerCommand(CControlSequencerCommand(CCandidateMachine::EndOfTest, 1, -1),
                             &CCommandCenter::OnCandidateFinalReceipt, nullptr);
        m_endOfTestDone = false;
        return true;
    }
    if (!m_inserted || m_endOfTestDone || m_busy)
        return false;
    m_busy = true;
    if (!ChangeMode(-1) || !WaitForCommandCompletion()) {
        m_busy = false;
        return false;
    }
    if (!SendSequencerCommand(CControlSequencerCommand(CCandidateMachine::EndOfTest, 0, -1),
                              &CCommandCenter::OnCandidateFinalReceipt, nullptr) ||
        !WaitForCommandCompletion()) {
        m_busy = false;
        return false;
    }
    Event(QEval::se_end_of_test, 0);
    Broadcast(mcEndOfTest, 26, nullptr, nullptr);
    RefreshReport(-1, 26);
    if (Verbose())
        PrWin::Output(PrWin::CatCommunication, L"MCC: END-OF-TEST\n");
    PostPane(32774, L"");
    ShowStatus(PluvetLoadString(pluvet_text::Ready));
    m_measuring = false;
    m_currentMode = -1;
    m_endOfTestDone = true;
    m_busy = false;
    return true;
}

bool CCommandCenter::RemoveCandidate() {
    if (!m_inserted || m_busy)
        return false;
    m_modeStart = 0;
    CCentralMessageService::UpdateRegularCallback(m_testTimeTimer, 0, true);
    if (!m_endOfTestDone && !EndOfTest(true))
        return false;
    m_busy = true;
    Broadcast(mcStopAudioSources, 0, nullptr, nullptr);
    if (!SendSequencerCommand(CControlSequencerCommand(CCandidateMachine::RemoveCandidate, 1, -1),
                              &CCommandCenter::OnCandidateFinalReceipt, nullptr) ||
        !WaitForCommandCompletion()) {
        m_busy = false;
        return false;
    }
    m_serialSet = false;
    if (m_result == 2)
        if (CResultShop* shop = Shop())
            m_result = shop->ResultRequest(-1);
    Broadcast(mcRemoveCandidate, 2, &m_result, nullptr);
    m_instance.WriteTablesToLocalSeas();
    CSeaBase::UpdateStatusSea(2);
    Broadcast(L"InhibitTimers", 0, nullptr, nullptr);
    McOverridePlatformName(nullptr, true);
    m_inserted = false;
    m_insertInProgress = false;
    m_busy = false;
    m_typeAliasId = -1;
    PostPane(32775, L"");
    ShowStatus(L"Test run ended");
    if (Verbose())
        PrWin::Output(PrWin::CatCommunication, L"MCC: REMOVE\n");
    AddLogLine(L"--- Remove ---");
    CCentralMessageService::UpdateRegularCallback(m_postRemoveTimer, 1000, false);
    return true;
}

void CCommandCenter::OnPostRemoveTimer() {
    if (m_insertInProgress || m_inserted)
        return;
    Broadcast(mcPostRemoveCandidate, static_cast<unsigned long>(m_result), nullptr, nullptr);
    ShowStatus(PluvetLoadString(pluvet_text::Ready));
    if (Verbose())
        PrWin::Output(PrWin::CatCommunication, L"MCC: POST-REMOVE\n");
}

bool CCommandCenter::AbortCandidate() {
    if (!m_inserted || m_busy)
        return false;
    m_busy = true;
    Broadcast(mcStopAudioSources, 0, nullptr, nullptr);
    ChangeMode(-1);
    m_measuring = false;
    m_currentMode = -1;
    m_result = 2;
    SendSequencerCommand(CControlSequencerCommand(CCandidateMachine::AbortCandidate, 0, -1),
                         &CCommandCenter::OnCandidateFinalReceipt, nullptr);
    WaitForCommandCompletion();
    m_busy = false;
    Event(QEval::se_abort_test_run, 1);
    Broadcast(mcAbortTestRun, 7, nullptr, nullptr);
    RefreshReport(-1, 7);
    if (Verbose())
        PrWin::Output(PrWin::CatDebugging, L"CommandCenter: Test run cancelled\n");
    AddLogLine(L"--- RESET ---");
    m_inserted = false;
    return true;
}

bool CCommandCenter::Reset() {
    AbortCandidate();
    m_instance.WriteTablesToLocalSeas();
    m_serialSet = false;
    Broadcast(L"InhibitTimers", 0, nullptr, nullptr);
    McOverridePlatformName(nullptr, true);
    Event(QEval::se_reset, 0);
    m_inserted = m_insertInProgress = m_busy = m_measuring = false;
    m_currentMode = -1;
    RefreshReport(-1, 7);
    PostPane(32774, L"");
    PostPane(32775, L"");
    if (Verbose())
        PrWin::Output(PrWin::CatCommunication, L"MCC: RESET\n");
    return true;
}

bool CCommandCenter::Milestone() {
    if (!m_inserted)
        return false;
    bool const wasMeasuring = m_measuring;
    if (m_measuring)
        Measure(0);
    int const previous = m_currentMode;
    if (previous != -1)
        ChangeMode(-1);
    // Receipts that never came make the milestone a failure; its steps still run.
    bool completed = WaitForCommandCompletion();
    ++m_milestoneCount;
    SendSequencerCommand(CControlSequencerCommand(CCandidateMachine::Milestone, m_milestoneCount, -1),
                         &CCommandCenter::OnMilestoneFinalReceipt, nullptr);
    completed = WaitForCommandCompletion() && completed;
    SendSequencerCommand(CControlSequencerCommand(CCandidateMachine::Reset, 0, -1),
                         &CCommandCenter::OnMilestoneFinalReceipt, nullptr);
    Event(QEval::se_begin_milestone, 0);
    RefreshReport(-1, 17);
    SetTimestamp(CString());
    Broadcast(mcMilestone, static_cast<unsigned long>(m_milestoneCount), nullptr, nullptr);
    if (Verbose())
        PrWin::Output(PrWin::CatCommunication, L"MCC: MILESTONE %d\n", m_milestoneCount);
    Event(QEval::se_end_milestone, previous);
    PostPane(32772, L"~~~");
    if (previous != -1) {
        ChangeMode(previous);
        if (wasMeasuring)
            Measure(1);
    }
    return completed;
}

// ---- test steps and measurements ----

bool CCommandCenter::SetMode(CString const& text, int id) {
    if (!m_inserted)
        return false;
    if (text == L"$Nil")
        id = -1;
    if (id == 0) {
        id = m_instance.ModeId(RunStr(text));
        if (id < 0) {
            PrWin::Output(PrWin::CatCommunication, L"Mode name \u201c%s\u201d unknown.\n", RunStr(text));
            for (auto const& [key, name] : m_instance.Mode()) {
                CString const candidate = ModeName(key.part[0]);
                if (candidate.CompareNoCase(text) == 0) {
                    PrWin::Output(PrWin::CatCommunication,
                                  L"Mode names are case sensitive! Did you mean \u201c%s\u201d?\n", RunStr(candidate));
                    break;
                }
            }
            return false;
        }
    }
    if (id == -1 && m_currentMode < 0)
        return true;
    return ChangeMode(id);
}

bool CCommandCenter::ChangeMode(int id) {
    if (!m_inserted || m_endOfTestDone)
        return false;
    if (m_measuring && !m_hasStartStopModule)
        Measure(-1);
    int previous = m_currentMode;
    if (m_currentMode >= 0) {
        SendSequencerCommand(CControlSequencerCommand(CModeMachine::EndMode, m_currentMode, -1),
                             &CCommandCenter::OnModeFinalReceipt, nullptr);
        bool const completed = WaitForCommandCompletion();
        m_currentMode = -1;
        if (!completed)
            return false;
    }
    if (id >= 0) {
        // Set before sending: the receipts name the active step.
        m_currentMode = id;
        SendSequencerCommand(CControlSequencerCommand(CModeMachine::BeginMode, id, -1),
                             &CCommandCenter::OnModeFinalReceipt, &CCommandCenter::OnModeFirstReceipt);
        if (previous == -1)
            previous = id;
        if (m_hasStartStopModule) {
            SendSequencerCommand(CControlSequencerCommand(CMeasureMachine::StartAcousticMeasurement, id, -1),
                                 &CCommandCenter::OnMeasureFinalReceipt, &CCommandCenter::OnMeasureFirstReceipt);
            SendSequencerCommand(CControlSequencerCommand(CMeasureMachine::StopAcousticMeasurement, id, -1),
                                 &CCommandCenter::OnMeasureFinalReceipt, nullptr);
            SendSequencerCommand(CControlSequencerCommand(CMeasureMachine::CancelMeasurement, id, -1),
                                 &CCommandCenter::OnMeasureFinalReceipt, nullptr);
        }
    }
    if (CResourceSea* messages = CSeaBase::MessagesSea()) {
        messages->LookupSetInt(L"CurrentMode", m_currentMode, 0);
        messages->LookupSetString(L"CurrentMode", RunStr(ModeName(m_currentMode)), 1);
        messages->LookupSetInt(L"CurrentMode", previous, 2);
    }
    RefreshDisplays(3);
    if (Verbose())
        PrWin::Output(PrWin::CatCommunication, L"MCC: MODE %s\n",
                      m_currentMode >= 0 ? RunStr(ModeName(m_currentMode)) : L"(Nil)");
    return true;
}

bool CCommandCenter::Measure(int action) {
    if (m_currentMode < 0)
        return false;
    if (action == 1) {
        if (m_measuring) {
            PrWin::Output(PrWin::CatCommunication, L"Measurement already running.\n");
            return false;
        }
        SendSequencerCommand(CControlSequencerCommand(m_hasStartStopModule ? CMeasureMachine::ManualStartMeasurement
                                                                           : CMeasureMachine::StartAcousticMeasurement,
                                                      m_currentMode, -1),
                             &CCommandCenter::OnMeasureFinalReceipt, &CCommandCenter::OnMeasureFirstReceipt);
        m_measuring = true;
        if (Verbose())
            PrWin::Output(PrWin::CatCommunication, L"MCC: MS_START\n");
        return true;
    }
    if (action == 0 || action == -1) {
        if (!m_measuring) {
            PrWin::Output(PrWin::CatCommunication, L"Measurement not running or already stopped.\n");
            return false;
        }
        wchar_t const* command = action == 0 ? (m_hasStartStopModule ? CMeasureMachine::ManualStopMeasurement
                                                                     : CMeasureMachine::StopAcousticMeasurement)
                                             : (m_hasStartStopModule ? CMeasureMachine::ManualCancelMeasurement
                                                                     : CMeasureMachine::CancelMeasurement);
        SendSequencerCommand(CControlSequencerCommand(command, m_currentMode, -1),
                             &CCommandCenter::OnMeasureFinalReceipt, nullptr);
        if (action == 0)
            m_measuring = false;
        if (Verbose())
            PrWin::Output(PrWin::CatCommunication, action == 0 ? L"MCC: MS_STOP\n" : L"MCC: MS_CANCEL\n");
        return true;
    }
    return true;
}

void CCommandCenter::OnTestTimeTick() {
    if (m_modeStart == 0)
        return;
    DWORD const now = m_tick();
    if (now < m_modeStart) {
        m_modeAccumulated += ~m_modeStart;
        m_modeStart = 1;
    }
    m_modeAccumulated = m_modeAccumulated + now - m_modeStart;
    m_modeStart = now;
    if (m_modeLimit == 0 || m_modeAccumulated <= m_modeLimit)
        return;
    m_modeStart = 0;
    if (m_acousticRunning)
        Measure(-1);
    ReportStepTime(m_currentMode, m_modeAccumulated / 1000.0);
}

// ---- results and information ----

bool CCommandCenter::SignalSourceReady() const {
    CResourceSea* messages = CSeaBase::MessagesSea();
    return messages != nullptr &&
           (messages->LookupGetBool(wpWavPlaybackRunning, 0, false) ||
            messages->LookupGetBool(wpSoundCardInput, 0, false) || messages->LookupGetBool(mcVyrSystemOK, 0, false));
}

int CCommandCenter::GetResult(CString const& text) {
    int result = 2;
    CResultShop* shop = Shop();
    // A step whose end was not confirmed has no final result yet.
    bool ended = true;
    auto endIfActive = [&](int id) {
        if (id == m_currentMode && shop != nullptr && shop->ResultRequestEndsMode()) {
            bool const changed = ChangeMode(-1);
            ended = WaitForCommandCompletion() && changed && ended;
        }
    };
    if (!text.IsEmpty()) {
        int const id = m_instance.ModeId(RunStr(text));
        if (m_resultExactEndsSearch != 0 && id >= 0) {
            endIfActive(id);
            if (shop != nullptr)
                result = shop->ResultRequest(id);
        } else {
            std::vector<int> steps;
            for (auto const& [key, name] : m_instance.Mode())
                if (ModeName(key.part[0]).Left(text.GetLength()) == text)
                    steps.push_back(key.part[0]);
            for (int step : steps) {
                endIfActive(step);
                int const next = shop != nullptr ? static_cast<int>(shop->ResultRequest(step)) : 2;
                if (RunRank(next) >= RunRank(result))
                    result = next;
            }
        }
    } else {
        if (m_currentMode >= 0)
            endIfActive(m_currentMode);
        if (shop != nullptr)
            result = shop->ResultRequest(-1);
        m_result = result;
    }
    Event(QEval::se_result_request, 0);
    if (!ended) {
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                      L"MCC: GET_RESULT: the test step did not end; no result.\n");
        result = 3;
    }
    if (m_inserted && (result == 2 || result == 1) && !SignalSourceReady())
        result = 3;
    return result;
}

int CCommandCenter::GetSeverity(CString const& text) {
    CResultShop* shop = Shop();
    if (shop == nullptr)
        return 0;
    if (text.IsEmpty())
        return shop->GetSeverityForMode(-1);
    int const id = m_instance.ModeId(RunStr(text));
    if (m_resultExactEndsSearch != 0 && id >= 0)
        return shop->GetSeverityForMode(id);
    int severity = 0;
    for (auto const& [key, name] : m_instance.Mode())
        if (ModeName(key.part[0]).Left(text.GetLength()) == text)
            severity = std::max(severity, shop->GetSeverityForMode(key.part[0]));
    return severity;
}

int CCommandCenter::SetExtError(CString const& text) {
    if (!m_inserted)
        return 0;
    if (text.IsEmpty()) {
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                      L"SetExtError: no error code given in command text!\n");
        return 3;
    }
    // The whole list is read first: a faulty item leaves nothing of it entered.
    struct Item {
        bool deleting;
        QClavis key;
        int code;
        float values[3];
    };
    std::vector<Item> items;
    int start = 0;
    int const length = text.GetLength();
    while (start <= length) {
        int end = text.Find(L',', start);
        if (end < 0)
            end = length;
        CString const item = text.Mid(start, end - start);
        start = end + 1;
        CString trimmed = item;
        trimmed.Trim();
        if (trimmed.IsEmpty())
            continue;
        int n = 0;
        float values[3] = {0, 0, 0};
        std::swscanf(RunStr(trimmed), L"%d %f %f %f", &n, &values[0], &values[1], &values[2]);
        bool const deleting = n < 0;
        if (deleting)
            n = -n;
        if (n == 0) {
            PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                          L"SetExtError: %s --\u00bb ExtError No. 0 not allowed!\n", RunStr(text));
            return 2;
        }
        // A number inside the skip interval is skipped alone; the rest of the list still counts.
        if (m_skipExtError[0] <= n && n <= m_skipExtError[1])
            continue;
        auto const& table = m_instance.ExternalError();
        auto entry = table.find(QIdx1(n));
        bool usedDefault = false;
        if (entry == table.end()) {
            entry = table.find(QIdx1(0));
            usedDefault = true;
        }
        if (entry == table.end()) {
            PrWin::Output(
                PrWin::CatCommunication, PrWin::StyleWarning,
                L"SetExtError: %s --\u00bb no default entry in 'ExternalError' table in parameter data base!\n",
                RunStr(text));
            return 2;
        }
        items.push_back(
            {deleting, entry->second, usedDefault ? n : entry->second.ErrorCode, {values[0], values[1], values[2]}});
    }
    if (CResultShop* shop = Shop())
        for (Item const& item : items) {
            if (item.deleting)
                shop->DeleteErrorEntry(item.key);
            else
                shop->AddErrorEntry(item.key, item.code, item.values[0], item.values[1], 0, item.values[2]);
        }
    Broadcast(mcAblaufsteuerKommando, 10, nullptr, nullptr);
    return 1;
}

void CCommandCenter::SetSerial(CString const& text) {
    m_serialSet = true;
    m_serial = text;
    McSetSerial(RunStr(text));
    PostPane(32773, RunStr(m_serial));
    RefreshReport(m_currentMode, 8);
}

int CCommandCenter::SetTimestamp(CString const& text) {
    CTime time = CTime::GetCurrentTime();
    int result = 0;
    if (!text.IsEmpty()) {
        int f[6] = {0, 0, 0, 0, 0, 0};
        if (std::swscanf(RunStr(text), L"%04d-%02d-%02d.%02d:%02d:%02d", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5]) ==
            6) {
            if (RunValidTime(f[0], f[1], f[2], f[3], f[4], f[5])) {
                time = CTime(f[0], f[1], f[2], f[3], f[4], f[5]);
                result = 1;
            }
        } else {
            int g[6] = {0, 0, 0, 0, 0, 0};
            int const read = std::swscanf(RunStr(text), L"%d %d %d %d %d %d", &g[0], &g[1], &g[2], &g[3], &g[4], &g[5]);
            if (read < 6) {
                PrWin::Output(PrWin::CatCommunication, L"Syntax error in \"SetTimeStamp: %s\"! --> %d %d %d %d %d %d\n",
                              RunStr(text), g[0], g[1], g[2], g[3], g[4], g[5]);
            } else {
                if (g[0] < 100)
                    g[0] += 2000;
                if (RunValidTime(g[0], g[1], g[2], g[3], g[4], g[5])) {
                    time = CTime(g[0], g[1], g[2], g[3], g[4], g[5]);
                    result = 1;
                } else {
                    PrWin::Output(
                        PrWin::CatCommunication,
                        L"CCommandCenter: Invalid Timestamp argument '%s' is parsed as 'year %d, month %d, day "
                        L"%d, hour %d, minute %d, second %d'\n",
                        RunStr(text), g[0], g[1], g[2], g[3], g[4], g[5]);
                }
            }
        }
        if (Verbose())
            PrWin::Output(PrWin::CatInternal, L"Set Timestamp %s: %s\n", result == 1 ? L"OK" : L"?", RunStr(text));
    }
    McSetInsertCandidateTime(time);
    return result;
}

void CCommandCenter::SetAdditionalInfo(CString name, CString const& value) {
    name.Trim(L':');
    name.Replace(L':', L'.');
    if (name.CompareNoCase(L"Serial") == 0) {
        SetSerial(value);
        return;
    }
    if (name == L"Timestamp") {
        SetTimestamp(value);
        return;
    }
    CResourceSea* messages = CSeaBase::MessagesSea();
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (name == L"ArchiveInfosComment" || name == L"Comment" || name == L"Kommentar") {
        if (messages != nullptr)
            messages->LookupSetString(L"ArchiveInfosComment", RunStr(value), 0);
        return;
    }
    if (application != nullptr) {
        CResourceList list(application, L"AdditionalArchiveInfos");
        if (CResourceEntry* line = list.Status() > 0 ? list.GetLineByKey(RunStr(name)) : nullptr) {
            CString const target = line->NValues() > 1 ? line->GetString(1) : CString();
            wchar_t const letter = target.IsEmpty() ? L'M' : target[0];
            CResourceSea* sea = letter == L'A' ? application : letter == L'S' ? CSeaBase::StatusSea() : messages;
            if (sea != nullptr)
                sea->LookupSetString(RunStr(name), RunStr(value), 0);
            return;
        }
    }
    if (messages == nullptr)
        return;
    CResourceList list(messages, L"AdditionalArchiveInfos");
    if (CResourceEntry* line = list.Status() > 0 ? list.GetLineByKey(RunStr(name)) : nullptr) {
        line->SetText(value, 1);
        return;
    }
    CString line;
    CString quoted = value;
    quoted.Replace(L"\"", L"'");
    line.Format(L"\"%s\" \"%s\"", RunStr(name), RunStr(quoted));
    messages->AddListLine(L"AdditionalArchiveInfos", RunStr(line));
}
