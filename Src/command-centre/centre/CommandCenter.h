#pragma once
// CCommandCenter runs the test run. Every driver of the bench ends in the flow-control command
// "mcAblaufsteuerKommando" with a code; the centre gates and names the code, keeps the state of
// the test object (inserted, test step, measuring, end of test), sends every state change as a
// sequencer command over its output wire "Commands", handles the receipts that come back and
// broadcasts the "mc..." commands that the other modules follow. Main thread only; while it
// waits for receipts it pumps the thread's messages, so commands may arrive re-entrantly.
// Its windows are not part of the engine.

#include "module-framework/LifeCycleClient.h"

#include "command-centre/centre/TestDurationCheck.h"

#include "Dunmere/QtParamInstance.h"

#include "Runcible/SimpleDataPacket.h"
#include "Runcible/SystemControlState.h"

#include "platform/core/CString.h"
#include "platform/core/Time.h"

#include "command-centre/PluvetEngineExport.h"

#include <deque>
#include <functional>
#include <vector>

class CCommandCenterPlugin;
class CModuleOutputWire;
class CResultShop;

class PLUVETENGINE_EXPORT CCommandCenter : public CSpecialModeClient {
    DECLARE_DYNCREATE(CCommandCenter)
public:
    using Receipt = void (CCommandCenter::*)(CSimpleDataPacket const&);

    enum DoubleInsert {
        DoubleInsertError,
        DoubleInsertIgnore,
        DoubleInsertCancel
    };

    // Argument, event code and global result of the last report refresh.
    struct ReportRecord {
        int argument = 0;
        int event = 0;
        int result = 2;
    };
    // The data of code 22: a dispatcher command's number, data and text.
    struct ExtCommand {
        unsigned long number = 0;
        void const* data = nullptr;
        wchar_t const* text = nullptr;
    };

    static constexpr int kWaitLimitMs = 5000;
    static constexpr size_t kTsoLogLines = 121;

    CCommandCenter();
    ~CCommandCenter() override;

    void Create(CString const& name, CModule* parent) override;
    long OnSpecialCreate() override;
    long OnSpecialPostCreate() override;
    long OnSpecialFileSave() override;
    long OnSpecialShutdown() override;
    void LookupParams(int mode) override;

    // The dispatcher's entries (code, data, text).
    long OnFlowControlCommandCb(unsigned long code, void const* data, wchar_t const* text, void const* userData);
    long OnWaveFlowControlCommandCb(unsigned long code, void const* data, wchar_t const* text, void const* userData);
    // `sender` is the manual-control window when it calls, else null.
    long OnFlowControlCommand(unsigned long code, void const* data, wchar_t const* text, void const* sender);
    long ExecuteFlowControlCommand(unsigned long code, void const* data, wchar_t const* text);
    static CString CommandName(unsigned long code);

    // Test object.
    bool InsertCandidate(CString const& text);
    bool LoadCandidateParams();
    bool PrepareInsert();
    void CompleteInsert();
    bool EndOfTest(bool set);
    bool RemoveCandidate();
    void OnPostRemoveTimer();
    bool AbortCandidate();
    bool Reset();
    bool Milestone();

    // Test steps and measurements.
    bool SetMode(CString const& text, int id);
    bool ChangeMode(int id);
    bool Measure(int action);
    void OnTestTimeTick();

    // Results and information.
    int GetResult(CString const& text);
    int GetSeverity(CString const& text);
    int SetExtError(CString const& text);
    void SetSerial(CString const& text);
    int SetTimestamp(CString const& text);
    void SetAdditionalInfo(CString name, CString const& value);
    bool SignalSourceReady() const;

    // Sequencer commands. False (reported) when the command could not go out.
    bool SendSequencerCommand(CControlSequencerCommand command, Receipt finalReceipt, Receipt firstReceipt);
    // True when the pool emptied; false when the wait gave up after 5 s (reported) or the
    // application is quitting.
    bool WaitForCommandCompletion();
    void RefreshReport(int argument, int event);
    // A command of a test object while none is inserted: true when `code` is one, said in the
    // log unless a module asks while the centre announces its report.
    bool RefusedWithoutObject(unsigned long code);
    void LogSequencerCommand(int tag, wchar_t const* event, CControlSequencerCommand const& command);

    void OnInsertFirstReceipt(CSimpleDataPacket const& packet);
    void OnCandidateFinalReceipt(CSimpleDataPacket const& packet);
    void OnMilestoneFinalReceipt(CSimpleDataPacket const& packet);
    void OnModeFirstReceipt(CSimpleDataPacket const& packet);
    void OnModeFinalReceipt(CSimpleDataPacket const& packet);
    void OnMeasureFirstReceipt(CSimpleDataPacket const& packet);
    void OnMeasureFinalReceipt(CSimpleDataPacket const& packet);
    void OnPluginFirstReceipt(CSimpleDataPacket const& packet);
    void OnPluginFinalReceipt(CSimpleDataPacket const& packet);

    // Windows. The log of sequencer commands and test-run operations, at most 121 lines; mirrored
    // by the settings window while it is open.
    void AddLogLine(CString const& line);
    // The manual-control window (with the hint: 0 plain, 1 after an insert or opening, 3 after a
    // test-step change) and the course display follow the state; pane 32777 the manual flag.
    void RefreshDisplays(int hint);
    // The module's open action: the manual-control window unless the course display is shown.
    void OnPopupDialog() override { ShowManualControl(); }
    void ShowManualControl();
    void ShowMiniDialog();
    // The settings window "Command Center Core".
    void ShowSettings();
    // The test-duration check window.
    void ShowDurationCheck();
    CPruefzeitUeberwachung& DurationCheck() { return m_durationCheck; }
    // Restores (true) or saves (false) which of the windows are shown, in the preference sea.
    void OnPrefsChange(bool restore);
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int item) override;
    long OnDisplayLanguageChanged(unsigned long code, void const* data, wchar_t const* text, void const* userData);
    // Window titles: the settings window, the manual-control window, the course display.
    CString SettingsTitle() const;
    CString CourseDisplayTitle() const;

    // Settings the windows change.
    void SetVerboseSetting(int index, int value) { m_verbose[index != 0 ? 1 : 0] = value; }
    int Options() const { return m_options; }
    void SetOptions(int options) { m_options = options; }
    void SetDoubleInsertOption(DoubleInsert option) { m_doubleInsert = option; }
    int ManualOperation() const { return m_manualOperation; }
    void SetManualOperation(int manual) { m_manualOperation = manual; }
    int AcceptAll() const { return m_acceptAll; }
    void SetAcceptAll(int acceptAll) { m_acceptAll = acceptAll; }

    // State, for drivers and tests.
    bool Inserted() const { return m_inserted; }
    bool Measuring() const { return m_measuring; }
    bool InsertInProgress() const { return m_insertInProgress; }
    bool Busy() const { return m_busy; }
    bool EndOfTestDone() const { return m_endOfTestDone; }
    int CurrentMode() const { return m_currentMode; }
    int MilestoneCount() const { return m_milestoneCount; }
    int Result() const { return m_result; }
    int TypeAliasId() const { return m_typeAliasId; }
    CString const& TypeName() const { return m_typeName; }
    CString const& StatusText() const { return m_statusText; }
    DoubleInsert DoubleInsertOption() const { return m_doubleInsert; }
    bool HasStartStopModule() const { return m_hasStartStopModule; }
    // "CommandCentre-Verbose": index 0 activity lines, 1 debugging lines.
    int VerboseSetting(int index) const { return m_verbose[index != 0 ? 1 : 0]; }
    // The plug-ins below the centre, in module-tree order (gathered at "$PostCreate").
    std::vector<CCommandCenterPlugin*> const& Plugins() const { return m_plugins; }
    std::deque<CString> const& TsoLog() const { return m_tsoLog; }
    CSequencerCommandPool const& Pool() const { return m_pool; }
    CQtParamInstance& ParamInstance() { return m_instance; }
    ReportRecord const& Report() const { return m_report; }
    int TestTimeLimit() const { return static_cast<int>(m_modeLimit); }
    unsigned int TestTimeAccumulated() const { return m_modeAccumulated; }
    // The tick count the test-time supervision reads; tests replace it.
    void SetTickSource(std::function<DWORD()> source) { m_tick = std::move(source); }
    // Seconds a test step may measure, by step id; 0 or missing: no limit.
    void SetStepTimeLimit(int mode, double seconds);

private:
    long Broadcast(wchar_t const* command, unsigned long number, void const* data, wchar_t const* text) const;
    bool HasClients(wchar_t const* command) const;
    bool Verbose() const { return m_verbose[0] != 0; }
    void PostPane(unsigned int pane, wchar_t const* text, unsigned int value = 0) const;
    void ShowStatus(CString const& text);
    void ReportTypeNotFound();
    long OnPrefsChanging(unsigned long code, void const* data, wchar_t const* text, void const* userData);
    void Pump() const;
    CResultShop* Shop() const;
    void Event(int event, long value) const;
    void ReportStepTime(int mode, double seconds);
    CString ModeName(int mode) const;

    // State of the test run.
    bool m_inserted = false;
    bool m_measuring = false;
    bool m_insertInProgress = false;
    bool m_busy = false;
    bool m_endOfTestDone = false;
    bool m_serialSet = false;
    bool m_acousticRunning = false;
    bool m_hasStartStopModule = false;
    CString m_typeName;
    CString m_finalTypeName;
    int m_typeAliasId = -1;
    int m_currentMode = -1;
    int m_result = 2;
    int m_milestoneCount = 0;
    int m_testRunControl = 0;
    int m_manualOperation = 0;
    int m_acceptAll = 1;
    bool m_blockReported = false;
    int m_reportDepth = 0;
    CString m_serial;
    CString m_statusText;
    DWORD m_modeStart = 0;
    DWORD m_modeAccumulated = 0;
    DWORD m_modeLimit = 0;
    ReportRecord m_report;
    CQtParamInstance m_instance;
    CSequencerCommandPool m_pool;
    CModuleOutputWire* m_commands = nullptr;
    std::vector<CCommandCenterPlugin*> m_plugins;
    std::deque<CString> m_tsoLog;
    unsigned int m_testTimeTimer = 0;
    unsigned int m_postRemoveTimer = 0;
    std::function<DWORD()> m_tick;
    std::vector<std::pair<int, double>> m_stepLimits;
    std::vector<std::pair<int, double>> m_stepTimes;
    CPruefzeitUeberwachung m_durationCheck;

    // Settings.
    int m_verbose[2] = {0, 0};
    int m_options = 0;
    int m_skipExtError[2] = {0, 0};
    int m_resultExactEndsSearch = 0;
    DoubleInsert m_doubleInsert = DoubleInsertCancel;
    bool m_resetKeepsReports = false;
};
