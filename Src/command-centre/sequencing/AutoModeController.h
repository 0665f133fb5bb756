#pragma once
// CAutoModeController runs a test run through its test steps without a PLC: after an insert it
// switches the command centre from one test step to the next, each time the previous one has
// been evaluated, and at the end removes the object and, when wanted, inserts the next one. The
// steps come from its own list (edited in its window, PluvetUi) or from the AutoMode table of
// the inserted type, whose selector records branch on the final single values. It drives the
// centre with the flow-control command, as a PLC decoder does. Main thread only.

#include "module-framework/LifeCycleClient.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/CString.h"

#include "command-centre/PluvetEngineExport.h"

#include <cstddef>
#include <vector>

class PLUVETENGINE_EXPORT CAutoModeController : public CSpecialModeClient {
    DECLARE_DYNCREATE(CAutoModeController)
public:
    // Step codes below 0.
    static constexpr int kPause = -1;
    static constexpr int kWaveRecPause = -2;
    static constexpr size_t kNone = static_cast<size_t>(-1);
    // Main-window message that hands the removal to the operator.
    static constexpr unsigned int kConfirmRemoveMessage = 32870;
    static constexpr int kFirstStepMinimumMs = 250;
    static constexpr int kNextStepMs = 10;
    static constexpr int kAutoInsertMinimumMs = 1000;

    struct Step {
        int code = kPause;
        bool ended = false;
    };

    // The nine options, in the order of their setting "-Optionen".
    struct Options {
        int active = 0;
        int confirmRemove = 1;
        int pauseOn = 1;
        float pause = 0.5f;
        int autoInsertOn = 0;
        float autoInsertDelay = 10.0f;
        int autoRemove = 0;
        int startAfterInsert = 1;
        int immediateNext = 0;
    };

    CAutoModeController();
    ~CAutoModeController() override;

    void Create(CString const& name, CModule* parent) override;
    long OnSpecialShutdown() override;
    void Lookup(lookup::mode mode) override;
    void OnPopupDialog() override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int entry) override;

    long OnInsertCandidate(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnRemoveCandidate(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnEndMeasurement(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnRefreshReport(unsigned long number, void const* data, wchar_t const* text, void const* userData);

    // The timers' work.
    void OnStepTimer();
    void OnAutoInsertTimer();
    // The window's "Cancel test run": Reset.
    void CancelTestRun();

    Options& GetOptions() { return m_options; }
    Options const& GetOptions() const { return m_options; }
    std::vector<Step> const& Steps() const { return m_steps; }
    // Editing of the list by the window; positions are list indexes.
    void InsertStep(size_t after, int code);
    void RemoveStep(size_t index);
    // Swaps the step with its neighbour; false when there is none on that side.
    bool MoveStep(size_t index, bool up);
    int TimestampMode() const { return m_timestampMode; }
    void SetTimestampMode(int mode) { m_timestampMode = mode; }
    // The step's text as the list shows it; `withId` adds the mode id.
    CString StepText(int code, bool withId) const;
    CString ModeName(int mode) const;
    CQtParamInstance const& Instance() const { return m_instance; }

    bool FromDatabase() const { return m_fromDatabase; }
    bool TestRunActive() const { return m_testRunActive; }
    bool Verbose() const { return m_verbose; }
    bool RemovePending() const { return m_removePending; }
    size_t CurrentStep() const { return m_current; }
    size_t NextStep() const { return m_next; }
    int CurrentDatabaseEntry() const { return m_databaseEntry; }
    float PauseScale() const { return m_pauseScale; }
    // The delay the step and insert timers were last armed with (0: disarmed).
    int StepTimerArmed() const { return m_stepArmed; }
    int InsertTimerArmed() const { return m_insertArmed; }

private:
    long Flow(unsigned long code, intptr_t data, wchar_t const* text);
    void ArmStepTimer(int ms);
    void ArmInsertTimer(int ms);
    int PauseMs() const;
    bool Blocked() const { return m_blocked; }
    bool AppendNextDatabaseStep(int mode);
    void AdvanceAfterMode(int mode);
    void ListSequence() const;
    void TellWindow();
    CString Key(wchar_t const* suffix) const;

    CQtParamInstance m_instance;
    bool m_fromDatabase = false;
    int m_databaseEntry = -1;
    std::vector<Step> m_steps;
    // The operator's list while a database sequence stands in its place.
    std::vector<Step> m_configured;
    bool m_configuredSaved = false;
    size_t m_current = kNone;
    size_t m_next = kNone;
    bool m_removePending = false;
    int m_timestampMode = -1;
    CString m_insertText;
    bool m_blocked = false;
    float m_pauseScale = 1.0f;
    bool m_verbose = false;
    bool m_testRunActive = false;
    Options m_options;
    unsigned int m_stepTimer = 0;
    unsigned int m_insertTimer = 0;
    int m_stepArmed = 0;
    int m_insertArmed = 0;
};
