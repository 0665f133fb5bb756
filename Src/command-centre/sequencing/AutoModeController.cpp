#include "command-centre/sequencing/AutoModeController.h"

#include "command-centre/PluvetWindows.h"
#include "command-centre/centre/CommandCenter.h"
#include "command-centre/centre/PluvetStrings.h"

#include "module-framework/CommandNames.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"

#include "Runcible/CentralMessageService.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>
#include <iterator>
#include <limits>

IMPLEMENT_DYNCREATE(CAutoModeController, CSpecialModeClient)

namespace {

wchar_t const* AutoStr(CString const& text) { return text.GetString(); }

// Whole milliseconds of a scaled time; what is no positive number gives 0, what does not fit the
// largest int.
int ScaledMs(float seconds, float scale) {
    float const milliseconds = 1000.0f * seconds * scale;
    if (!(milliseconds > 0.0f))
        return 0;
    return milliseconds >= 2147483648.0f ? std::numeric_limits<int>::max() : static_cast<int>(milliseconds);
}

}  // namespace

CAutoModeController::CAutoModeController() = default;

CAutoModeController::~CAutoModeController() {
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->ForgetAutoModeController(*this);
}

void CAutoModeController::Create(CString const& name, CModule* parent) {
    CSpecialModeClient::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CAutoModeController::OnInsertCandidate),
                              L"CAutoModeController::OnInsertCandidate", reinterpret_cast<void*>(0));
        dispatcher->AddClient(mcRemoveCandidate, this, AsCommandHandler(&CAutoModeController::OnRemoveCandidate),
                              L"CAutoModeController::OnRemoveCandidate", reinterpret_cast<void*>(1));
        dispatcher->AddClient(mcAbortTestRun, this, AsCommandHandler(&CAutoModeController::OnRemoveCandidate),
                              L"CAutoModeController::OnRemoveCandidate", reinterpret_cast<void*>(0));
        dispatcher->AddClient(mcMeasureFinished, this, AsCommandHandler(&CAutoModeController::OnEndMeasurement),
                              L"CAutoModeController::OnEndMeasurement", nullptr);
        dispatcher->AddClient(mcRefreshReport, this, AsCommandHandler(&CAutoModeController::OnRefreshReport),
                              L"CAutoModeController::OnRefreshReport", nullptr);
    }
    m_stepTimer = CCentralMessageService::RegisterRegularCallback([this] { OnStepTimer(); }, 0, false);
    m_insertTimer = CCentralMessageService::RegisterRegularCallback([this] { OnAutoInsertTimer(); }, 0, false);
}

long CAutoModeController::OnSpecialShutdown() {
    if (m_stepTimer != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_stepTimer);
    if (m_insertTimer != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_insertTimer);
    m_stepTimer = m_insertTimer = 0;
    m_stepArmed = m_insertArmed = 0;
    return CSpecialModeClient::OnSpecialShutdown();
}

// A key longer than the sea takes is cut at the front of the module name, so the suffix stays.
CString CAutoModeController::Key(wchar_t const* suffix) const {
    constexpr int kKeyLimit = 79;
    CString const tail(suffix);
    CString name = Name();
    if (name.GetLength() + tail.GetLength() > kKeyLimit)
        name = name.Right(std::max(0, kKeyLimit - tail.GetLength()));
    return name + tail;
}

void CAutoModeController::Lookup(lookup::mode mode) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return;
    CString const list = Key(L"-ModeListe");
    if (mode == lookup::write) {
        std::vector<Step> const& steps = m_configuredSaved ? m_configured : m_steps;
        application->LookupSetInt(list, static_cast<int>(steps.size()), 0);
        for (size_t i = 0; i < steps.size(); ++i)
            application->LookupSetInt(list, steps[i].code, static_cast<unsigned int>(i + 1));
    } else if (mode != lookup::remove) {
        m_steps.clear();
        m_configuredSaved = false;
        m_current = m_next = kNone;
        int count = 0;
        application->LookupInt(mode, list, count, 0);
        // The count is outside input: a step list is short.
        count = std::clamp(count, 0, 1000);
        for (int i = 1; i <= count; ++i) {
            int code = kPause;
            application->LookupInt(mode, list, code, static_cast<unsigned int>(i));
            m_steps.push_back({code, false});
        }
    } else {
        application->Delete(list);
    }
    CString const options = Key(L"-Optionen");
    CString const stamp = Key(L"-TimestampMode");
    if (mode == lookup::remove) {
        application->Delete(options);
        application->Delete(stamp);
        return;
    }
    application->LookupInt(mode, options, m_options.active, 0);
    application->LookupInt(mode, options, m_options.confirmRemove, 1);
    application->LookupInt(mode, options, m_options.pauseOn, 2);
    application->LookupFloat(mode, options, m_options.pause, 3);
    application->LookupInt(mode, options, m_options.autoInsertOn, 4);
    application->LookupFloat(mode, options, m_options.autoInsertDelay, 5);
    application->LookupInt(mode, options, m_options.autoRemove, 6);
    application->LookupInt(mode, options, m_options.startAfterInsert, 7);
    application->LookupInt(mode, options, m_options.immediateNext, 8);
    application->LookupInt(mode, stamp, m_timestampMode, 0);
}

void CAutoModeController::OnPopupDialog() {
    if (pluvet::PluvetWindows* windows = pluvet::PluvetWindowsOrReport(L"CAutoModeController"))
        windows->ShowAutoModeWindow(*this);
}

int CAutoModeController::BuildContextMenu(CMenu* menu) {
    if (menu == nullptr || CurrentUserLevel() < 2)
        return 0;
    pluvet::PluvetWindows* windows = pluvet::PluvetWindowsOrReport(L"CAutoModeController");
    if (windows == nullptr)
        return 0;
    windows->ReplaceFirstMenuEntry(menu, L"Verbose", m_verbose);
    return 1;
}

void CAutoModeController::ProcessContextMenu(int entry) {
    if (entry == 1)
        m_verbose = !m_verbose;
}

long CAutoModeController::Flow(unsigned long code, intptr_t data, wchar_t const* text) {
    CCommandDispatcher* dispatcher = CommandDispatcher();
    return dispatcher != nullptr
               ? dispatcher->ProcessCommand(mcAblaufsteuerKommando, code, reinterpret_cast<void const*>(data), text)
               : 0;
}

void CAutoModeController::ArmStepTimer(int ms) {
    m_stepArmed = ms;
    if (m_stepTimer != 0)
        CCentralMessageService::UpdateRegularCallback(m_stepTimer, ms, false);
}

void CAutoModeController::ArmInsertTimer(int ms) {
    m_insertArmed = ms;
    if (m_insertTimer != 0)
        CCentralMessageService::UpdateRegularCallback(m_insertTimer, ms, false);
}

int CAutoModeController::PauseMs() const { return ScaledMs(m_options.pause, m_pauseScale); }

CString CAutoModeController::ModeName(int mode) const {
    wchar_t const* name = mode >= 0 ? m_instance.ModeName(mode) : nullptr;
    return name != nullptr ? CString(name) : CString();
}

CString CAutoModeController::StepText(int code, bool withId) const {
    if (code == kPause)
        return PluvetLoadString(pluvet_text::PauseStepText);
    if (code == kWaveRecPause)
        return PluvetLoadString(pluvet_text::WaveRecPauseStepText);
    wchar_t const* name = code >= 0 ? m_instance.ModeName(code) : nullptr;
    CString text;
    if (name == nullptr || *name == 0)
        text.Format(PluvetLoadString(pluvet_text::UnknownModeStep).GetString(), code);
    else if (withId)
        text.Format(PluvetLoadString(pluvet_text::ModeStepWithId).GetString(), name, code);
    else
        text = name;
    return text;
}

void CAutoModeController::TellWindow() {
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->RefreshAutoModeWindow(*this, true);
}

long CAutoModeController::OnInsertCandidate(unsigned long, void const*, wchar_t const* text, void const*) {
    ArmInsertTimer(0);
    auto const& table = m_instance.AutoMode();
    if (!table.empty())
        m_fromDatabase = true;
    if (m_fromDatabase) {
        // The configured list is kept aside while the database lays out the steps.
        if (!m_configuredSaved) {
            m_configured = m_steps;
            m_configuredSaved = true;
        }
        m_databaseEntry = table.empty() ? -1 : table.begin()->first.part[0];
        m_steps.clear();
        m_current = m_next = kNone;
        m_removePending = false;
        if (m_instance.AutoModeSelector().empty()) {
            for (auto const& [key, entry] : table)
                m_steps.push_back({entry.ModeId, false});
        } else if (!table.empty()) {
            m_steps.push_back({table.begin()->second.ModeId, false});
        }
    } else {
        for (Step& step : m_steps)
            step.ended = false;
        m_current = m_next = kNone;
        m_removePending = false;
    }
    m_insertText = text != nullptr ? text : L"";
    m_testRunActive = true;
    TellWindow();

    if (m_options.active == 0 || m_options.startAfterInsert == 0 || m_steps.empty())
        return 0;
    CResourceSea* messages = CSeaBase::MessagesSea();
    bool const playback = messages != nullptr && messages->LookupGetBool(wpWavPlaybackRunning, 0, false);
    m_blocked = messages != nullptr && ((playback && messages->LookupGetBool(wpWavPlaybackRunning, 1, false)) ||
                                        messages->LookupGetBool(wpWavPlaybackBlockSpsCommands, 0, false));
    if (m_blocked) {
        if (m_verbose)
            PrWin::Output(PrWin::CatDebugging, L"AutoModeController w\u00e4hrend Wave-Wiedergabe deaktiviert.\n");
        return 0;
    }
    m_pauseScale = playback ? messages->LookupGetFloat(wpWavPlaybackSpeed, 0, 1.0f) : 1.0f;
    if (!(m_pauseScale > 0.0f))
        m_pauseScale = 0.1f;
    if (m_verbose)
        ListSequence();
    m_next = 0;
    if (m_verbose) {
        int const first = m_steps.front().code;
        if (first < 0)
            PrWin::Output(PrWin::CatDebugging, L"AutoModeController geht nach Insert auf Pause.\n");
        else
            PrWin::Output(PrWin::CatDebugging, L"AutoModeController aktiviert nach Insert ersten Mode '%s' [%d]\n",
                          AutoStr(ModeName(first)), first);
    }
    ArmStepTimer(std::max(kFirstStepMinimumMs, m_options.pauseOn != 0 ? PauseMs() : kFirstStepMinimumMs));
    return 0;
}

void CAutoModeController::ListSequence() const {
    PrWin::Output(PrWin::CatDebugging, L"AutoModeController -- Pr\u00fcfsequenz:\n");
    if (m_steps.empty())
        PrWin::Output(PrWin::CatDebugging, L"\t(Sequenz ist leer)\n");
    int number = 1;
    for (Step const& step : m_steps) {
        if (step.code > 0)
            PrWin::Output(PrWin::CatDebugging, L"\t%d: %s [%d]\n", number, AutoStr(ModeName(step.code)), step.code);
        else
            PrWin::Output(PrWin::CatDebugging, L"\t(Pause)\n");
        ++number;
    }
    if (m_pauseScale != 1.0f)
        PrWin::Output(PrWin::CatDebugging, L"Pausenzeiten werden mit %g skaliert.\n",
                      static_cast<double>(m_pauseScale));
}

void CAutoModeController::OnStepTimer() {
    m_stepArmed = 0;
    if (m_options.active == 0) {
        m_next = kNone;
        m_removePending = false;
        return;
    }
    if (m_removePending) {
        m_next = kNone;
        if (m_options.autoRemove != 0) {
            if (m_verbose)
                PrWin::Output(PrWin::CatDebugging, L"AutoModeController l\u00f6st Remove aus.\n");
            if (m_options.confirmRemove != 0) {
                StatusBarInfo::PostStatusBarInfo(kConfirmRemoveMessage, nullptr, 0);
            } else {
                Flow(3, -1, L"$Nil");
                Flow(2, 0, nullptr);
            }
        }
        return;
    }
    if (m_next == kNone || m_next >= m_steps.size())
        return;
    int const code = m_steps[m_next].code;
    if (code >= 0) {
        CString const name = ModeName(code);
        Flow(3, code, name);
        if (code == m_timestampMode)
            Flow(9, 0, L"");
    } else if (code == kWaveRecPause) {
        if (CCommandDispatcher* dispatcher = CommandDispatcher())
            dispatcher->ProcessCommand(mcWaveRecorderCommand, 4, nullptr, nullptr);
    }
    m_current = code >= 0 ? m_next : kNone;
    m_next = kNone;
}

void CAutoModeController::AdvanceAfterMode(int mode) {
    if (mode == -1)
        return;
    size_t taken = kNone;
    if (m_current < m_steps.size() && m_steps[m_current].code == mode) {
        taken = m_current;
    } else {
        size_t found = 0;
        for (size_t i = 0; i < m_steps.size(); ++i)
            if (m_steps[i].code == mode) {
                taken = i;
                ++found;
            }
        if (found != 1)
            taken = kNone;
    }
    if (taken == kNone)
        return;
    m_steps[taken].ended = true;
    m_removePending = taken + 1 == m_steps.size();
    m_next = m_removePending ? kNone : taken + 1;
    m_current = taken;
    if (m_verbose) {
        if (m_removePending) {
            PrWin::Output(PrWin::CatDebugging, L"AutoModeController schaltet von %s [%d] nach Remove\n",
                          AutoStr(ModeName(mode)), mode);
        } else {
            int const next = m_next != kNone ? m_steps[m_next].code : -1;
            PrWin::Output(PrWin::CatDebugging, L"AutoModeController schaltet von %s [%d] nach %s [%d]\n",
                          AutoStr(ModeName(mode)), mode, AutoStr(ModeName(next)), next);
        }
    }
    if (m_next != kNone || m_removePending)
        ArmStepTimer(m_options.pauseOn != 0 ? PauseMs() : kNextStepMs);
}

bool CAutoModeController::AppendNextDatabaseStep(int mode) {
    auto const& selectors = m_instance.AutoModeSelector();
    if (!m_fromDatabase || m_databaseEntry == -1 || selectors.empty())
        return true;
    auto const& table = m_instance.AutoMode();
    QIdx1 const current(m_databaseEntry);
    auto entry = table.find(current);
    auto successor = entry != table.end() ? std::next(entry) : table.end();

    CQEvValueStore const* store = CEvStoreServer<CQEvValueStore>::Object().Store(-1);
    bool chosen = false;
    int continuation = -1;
    for (auto [it, end] = selectors.equal_range(current); it != end && !chosen; ++it) {
        QVAutoModeSelector const& selector = it->second;
        if (selector.Clavis.IsEmpty()) {
            chosen = true;
        } else {
            QClavis key = selector.Clavis;
            if (key.part[0] == -1)
                key.part[0] = mode;
            if (store == nullptr)
                return false;
            auto const& values = store->SingleValueMap();
            auto const value = values.find(key);
            if (value == values.end())
                return false;
            float const v = value->second.Value;
            chosen = selector.LowerLimit <= v && v < selector.UpperLimit;
        }
        if (chosen)
            continuation = selector.NextStep;
    }
    if (chosen)
        successor = continuation == -1 ? table.end() : table.find(QIdx1(continuation));
    if (successor != table.end() && successor->second.ModeId != -1) {
        m_databaseEntry = successor->first.part[0];
        m_steps.push_back({successor->second.ModeId, false});
        if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
            windows->RefreshAutoModeWindow(*this, false);
    } else {
        m_databaseEntry = -1;
    }
    return true;
}

long CAutoModeController::OnEndMeasurement(unsigned long number, void const*, wchar_t const*, void const*) {
    if (m_options.active == 0 || m_options.immediateNext == 0 || m_blocked || m_steps.empty())
        return 0;
    int const mode = static_cast<int>(number);
    PrWin::Output(PrWin::CatDebugging, L"AutoModeController direkte Weiterschaltung.\n");
    if (!AppendNextDatabaseStep(mode))
        PrWin::Output(PrWin::CatParameterDataBase,
                      L"CAutoModeController::OnEndMeasurement(): Parameter error in mode '%s'\n",
                      AutoStr(ModeName(mode)));
    AdvanceAfterMode(mode);
    return 0;
}

long CAutoModeController::OnRefreshReport(unsigned long number, void const* data, wchar_t const*, void const*) {
    if (m_options.active == 0 || m_options.immediateNext != 0 || m_blocked || m_steps.empty())
        return 0;
    auto const* report = static_cast<CCommandCenter::ReportRecord const*>(data);
    if (report != nullptr && report->event == 16)
        return 0;
    int const mode = static_cast<int>(number);
    if (mode != -1 && !AppendNextDatabaseStep(mode))
        PrWin::Output(PrWin::CatParameterDataBase,
                      L"CAutoModeController::OnRefreshReport(): Parameter error in mode '%s'\n",
                      AutoStr(ModeName(mode)));
    AdvanceAfterMode(mode);
    return 0;
}

long CAutoModeController::OnRemoveCandidate(unsigned long, void const*, wchar_t const*, void const* userData) {
    m_fromDatabase = false;
    m_testRunActive = false;
    if (m_configuredSaved) {
        m_steps = m_configured;
        m_configuredSaved = false;
    }
    if (pluvet::PluvetWindows* windows = pluvet::GetPluvetWindows())
        windows->RefreshAutoModeWindow(*this, true);
    m_current = m_next = kNone;
    m_removePending = false;
    m_databaseEntry = -1;
    ArmStepTimer(0);
    if (userData == nullptr || m_options.active == 0 || m_options.autoInsertOn == 0 || m_blocked ||
        m_insertText.IsEmpty())
        return 0;
    int const delay = ScaledMs(m_options.autoInsertDelay, m_pauseScale);
    ArmInsertTimer(std::max(kAutoInsertMinimumMs, delay));
    if (m_verbose)
        PrWin::Output(PrWin::CatDebugging,
                      L"AutoModeController: n\u00e4chstes 'Insert' automatisch in %3.1f Sekunden\n",
                      static_cast<double>(m_options.autoInsertDelay));
    return 0;
}

void CAutoModeController::OnAutoInsertTimer() {
    m_insertArmed = 0;
    if (m_options.active != 0 && m_options.autoInsertOn != 0)
        Flow(1, 0, m_insertText);
}

void CAutoModeController::CancelTestRun() { Flow(7, 0, L""); }

void CAutoModeController::InsertStep(size_t after, int code) {
    size_t const at = after < m_steps.size() ? after + 1 : m_steps.size();
    m_steps.insert(m_steps.begin() + static_cast<std::ptrdiff_t>(at), Step{code, false});
    m_current = m_next = kNone;
}

void CAutoModeController::RemoveStep(size_t index) {
    if (index >= m_steps.size())
        return;
    m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(index));
    m_current = m_next = kNone;
}

bool CAutoModeController::MoveStep(size_t index, bool up) {
    if (index >= m_steps.size() || (up && index == 0) || (!up && index + 1 >= m_steps.size()))
        return false;
    std::swap(m_steps[index], m_steps[up ? index - 1 : index + 1]);
    m_current = m_next = kNone;
    return true;
}
