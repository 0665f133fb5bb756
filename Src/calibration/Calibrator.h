#pragma once
// CCalibrator: calibrates the measuring channels of the acquisition boxes while they run. On the
// box thread it converts, downsamples and analyses every channel of each block in frames of 1024
// samples; during a run it judges level, SNR, distortion and stability against each signal's
// source and proposes new factors or zero offsets; applied values go to the signal properties,
// the messages sea, the box system and the calibration file.

#include "calibration/CalibrationSea.h"
#include "calibration/CalibrationSpec.h"
#include "calibration/SignalCharacteristics.h"
#include "calibration/SignalInfo.h"

#include "acquisition-box/VyrCalibrator.h"
#include "evaluation/RemoteControl.h"

#include "filters/FilterCollection.h"
#include "Fundrel/AlignedMem.h"
#include "Sibrant/Description.h"
#include "Sibrant/DownsamplingFilter.h"
#include "Sibrant/VisDataVector.h"

#include "platform/core/CString.h"

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "calibration/MensorEngineExport.h"

class MENSORENGINE_EXPORT CCalibrator : public CCalibratorInterface {
    DECLARE_DYNCREATE(CCalibrator)
public:
    static constexpr unsigned kSlots = 32;
    static constexpr unsigned kFrame = CSpectrumAnalyser::N;
    // Frames that may wait in a channel's buffer while the main thread holds the figures.
    static constexpr unsigned kPendingFrames = 4;

    enum calibration_mode : int {
        modeIdle = 0,
        modeZero = 1,
        modeFactor = 2,
        modeDcFactor = 3
    };

    // The PLC's commands: "SetCalib" (remote control 1), "CtrlCalib" (2) and "ApplyCalib" (3).
    template <int N>
    class CRemoteReceiver : public CCommandReceiver<CRemoteControl<N>> {
    public:
        explicit CRemoteReceiver(CCalibrator& owner) : m_owner(owner) {}

    protected:
        CCalibrator& m_owner;
    };
    class MENSORENGINE_EXPORT CSetCalibRemoteReceiver : public CRemoteReceiver<1> {
    public:
        using CRemoteReceiver::CRemoteReceiver;
        bool OnRemoteMessage(wchar_t const* command) override;
    };
    class MENSORENGINE_EXPORT CCtrlCalibRemoteReceiver : public CRemoteReceiver<2> {
    public:
        using CRemoteReceiver::CRemoteReceiver;
        bool OnRemoteMessage(wchar_t const* command) override;
    };
    class MENSORENGINE_EXPORT CApplyCalibRemoteReceiver : public CRemoteReceiver<3> {
    public:
        using CRemoteReceiver::CRemoteReceiver;
        bool OnRemoteMessage(wchar_t const* command) override;
    };

    CCalibrator();
    ~CCalibrator() override;

    void Create(CString const& name, CModule* parent) override;
    void Lookup(lookup::mode mode) override;
    long OnSpecialFileSave() override;
    long OnSpecialShutdown() override;
    // The calibrator dialog; the context menu's "Options..." opens the display options.
    void OnPopupDialog() override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int offset) override;

    // Box thread.
    void OnCalibrationBlock(CSignalBase const* block) override;
    void ResetCalibrationLayout() override;

    // Main thread: the regular tick (every 333 ms).
    void OnRegularCallback();

    long OnInsertCandidate(unsigned long number, void const* data, wchar_t const* text, void const* user);
    long OnEndOfTest(unsigned long number, void const* data, wchar_t const* text, void const* user);
    long OnProject(unsigned long flags, void const* data, wchar_t const* text, void const* user);

    void SelectSignal(int id);
    int SelectedSignal() const { return m_selectedSignal.load(); }
    void StartCalibration(int mode);
    // Asks for the last type to be inserted again and calibrates with the mode after the insert;
    // nothing while a test object is present.
    void RepeatInsert(int mode);
    bool TestObjectPresent() const { return m_testObjectPresent; }
    void StopCalibration();
    bool SelectForCalibration(int id, int mode);
    void ApplyCalibration();
    bool WriteProtocolCopy(bool calibrated);
    bool HasAcceptedValues() const;
    bool SetCalibration(int id, int kind, float value);
    bool ControlCalibration(int id, int kind);
    void OnSourceChanged(SCalibrationSpec const& source);
    void OnSourceAdded(SCalibrationSpec const& source);
    void OnSourceRemoved(CString const& name);
    void SetCalibrationFile(CString const& path);

    // The dialog's side of the records (main thread). False for an unknown signal.
    // The kind of calibration the dialog offers (1 zero, 2 AC gain, 3 DC gain; survives closing):
    // a different kind stops a running calibration and renews an open dialog.
    int DialogKind() const { return m_dialogKind; }
    void SetDialogKind(int kind);
    bool SelectedChannelsOnly() const { return m_selectedChannelsOnly.load(); }
    void SetSelectedChannelsOnly(bool on) { m_selectedChannelsOnly.store(on); }
    bool SetMarkedForApplying(int id, bool on);
    // The source of that name for the signal (the entry for none when empty); true when the
    // record names a source of the list now. The record goes into the document.
    bool ChooseSource(int id, CString const& name);
    // A new value typed for the signal: the new offset (kind 1) or factor (other kinds), its
    // result by the source's deviation, marked for applying; false without record, source or kind,
    // or for a value that is not finite (a factor also above 0).
    bool EditNewValue(int id, int kind, float value);
    // The box channel of the signal in the box system's table; empty without entry.
    CString BoxChannelName(int id) const;
    void SetCheckSignals() { m_checkSignals.store(true); }

    bool Read();
    void ReadSources();
    void Write();
    void Restart();
    void CheckSignals();

    int Mode() const { return m_mode; }
    bool Ready() const { return m_ready.load(); }
    bool FileChanged() const { return m_fileChanged; }
    CString const& CalibrationFile() const { return m_calibrationFile; }
    CString const& StyleSheet() const { return m_styleSheet; }
    // A copy of the records, taken under the lock that the box thread honours.
    std::map<int, SSignalInfo> Records() const;
    std::vector<SCalibrationSpec> Sources() const;
    CCalibrationSea const& Document() const { return m_document; }
    // Frames analysed since the module was made (box thread counts, any thread reads).
    unsigned long long FramesAnalysed() const { return m_framesAnalysed.load(); }
    // Set while a window that shows the figures is open (the analysis then runs without a run).
    void SetWindowsOpen(bool open) {
        m_windowsForced = open;
        m_windowsOpen.store(open);
    }

    // The display and processing options (main thread); they reach the configuration when the
    // settings are written.
    bool ShowAllChannels() const { return m_showAllChannels; }
    void SetShowAllChannels(bool on) { m_showAllChannels = on; }
    bool HoldLevels() const { return m_holdLevels; }
    void SetHoldLevels(bool on) { m_holdLevels = on; }
    bool LogScale() const { return m_logScale; }
    void SetLogScale(bool on) { m_logScale = on; }
    bool Warnings() const { return m_warnings; }
    void SetWarnings(bool on) { m_warnings = on; }
    bool AutoInsertRemove() const { return m_autoInsertRemove; }
    void SetAutoInsertRemove(bool on) { m_autoInsertRemove = on; }
    float MinimumAmplitude() const { return m_minimumAmplitude; }
    // False, nothing changed and one report, for a value that is not finite or below 0.
    bool SetMinimumAmplitude(float amplitude);
    // The channel-information window's spectrum display: 0 logarithmic, 1 linear, 2 power.
    int SpecView() const { return m_specView; }
    void SetSpecView(int mode) { m_specView = mode; }
    void SetStyleSheet(CString const& path) { m_styleSheet = path; }
    unsigned AnalysisRate() const { return m_configuredRate; }
    // A different rate marks the filters stale (the box thread rebuilds them); a rate that cannot
    // hold a frame is refused with one report. False when nothing changed.
    bool SetAnalysisRate(unsigned rate);
    bool FiltersStale() const { return m_filtersStale.load() != 0; }
    // The filters and filter groups that the records name (the raw-data filtering's definition
    // file); main thread.
    Filter::CFilterCollection const& FilterCollection() const { return m_filterCollection; }
    // Whether the channel in the slot runs its record's filter group (the box thread's data).
    bool ChannelFiltered(unsigned slot) const { return slot < kSlots && m_slots[slot].filterState != nullptr; }
    // The display options through the window hook; nothing without it.
    void ShowOptions();
    // Opens or raises the channel-information window and asks the box thread for the texts of
    // the selected signal again.
    void ShowNodeInfo();
    // Posted by the box thread: the window gets the selected signal's texts, or asks again.
    void UpdateNodeInfo();
    // The curves of the selected signal (1024 time points, 512 spectral lines), handed over by
    // the box thread under a try-lock: read them only between TryLockCurves and UnlockCurves.
    CVisDataVector const& TimeCurve() const { return m_timeCurve; }
    CVisDataVector const& SpectrumCurve() const { return m_spectrumCurve; }
    bool TryLockCurves();
    void UnlockCurves() { m_curveLock.store(0); }
    // The source editor shows the source of the signal's record (none without record or source).
    void ShowSourceOf(int id);
    // The source of that name, when there is one.
    bool FindSource(CString const& name, SCalibrationSpec& source) const;

private:
    struct ChannelSlot {
        CAlignedMem<float> raw;
        CAlignedMem<float> downsampled;
        SSignalInfo info;
        SAverSignalCharacteristics average;
        int id = -1;
        bool first = false;   // the first channel of its id in the block
        CMeasuringUnit unit;  // the block's unit of the channel
        // The box thread's own: the block's peak level and the software high-pass state.
        float peak = 0.0f;
        float highPass = 0.0f;
        // The box thread's copy of the record's filter group with its state and delay line.
        Filter::CFilterGroup filter;
        IIRState_32f* filterState = nullptr;
        float* filterDelay = nullptr;

        ChannelSlot() = default;
        ~ChannelSlot() { DropFilter(); }
        ChannelSlot(ChannelSlot const&) = delete;
        ChannelSlot& operator=(ChannelSlot const&) = delete;
        void DropFilter();
    };

    CString SettingKey(wchar_t const* suffix) const;
    void NewLayout(CSignalBase const& block, unsigned channels, unsigned n);
    void Rebuild(float dt);
    // The "IIRFilter" assignments: the definition file they need and each record's group.
    void ReadFilterAssignments();
    void Convert(uint32_t const* words, unsigned stride, unsigned n);
    void AnalyseFrame(unsigned frame);
    // The selected channel's curves and texts for the windows (box thread).
    void HandOver(unsigned frames);
    void CheckAndComplete(ChannelSlot& slot, SSignalInfo& record, SCalibrationSpec const& source);
    void PublishCalibration(int id, float factor, float offset);
    // After an edit of the sources: the file is to be written, the channels rebuilt, the rows renewed.
    void SourcesEdited();
    void RequestStop();
    SCalibrationSpec const* SourceOf(SSignalInfo const& record, std::vector<SCalibrationSpec> const& sources) const;
    // The signal's record and its source (null when either is missing); under the records' lock.
    std::pair<SSignalInfo*, SCalibrationSpec const*> RecordAndSource(int id);

    bool m_testObjectPresent = false;
    bool m_fileChanged = false;
    std::atomic<int> m_mode{modeIdle};
    std::atomic<long> m_layoutChanged{0};
    std::atomic<long> m_filtersStale{0};
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_windowsOpen{false};
    bool m_fileNameFromType = false;
    CString m_calibrationFile{L"Calibration.xml"};
    CString m_styleSheet{L"Calibration/Calibration.xsl"};
    CCalibrationSea m_document;
    CCalibratorSignalSource* m_signalSource = nullptr;
    bool m_warnings = true;
    std::atomic<unsigned> m_lastSignalId{0};
    unsigned m_channels = 0;
    unsigned m_blockLength = 0;
    CMeasuringUnit m_xUnit;  // the block's time axis
    bool m_shapeReported = false;
    std::vector<int> m_layoutIds;

    // Records and sources: the main thread changes them under this lock; the box thread uses
    // them only when it can take it, and skips the block's analysis otherwise.
    mutable std::mutex m_lock;
    std::map<int, SSignalInfo> m_records;
    std::vector<SCalibrationSpec> m_sources;
    std::vector<SCalibrationSpec> m_sourcesCopy;

    unsigned m_historyBlocks = 1;
    unsigned m_skipBlocks = 0;
    CDownsamplingFilter m_downsampling;
    // Changed on the main thread and read by the box thread's rebuild, both under m_lock.
    Filter::CFilterCollection m_filterCollection;
    float m_phase = 0.0f;
    float m_ratio = 1.0f;
    unsigned m_samplesReady = 0;
    unsigned m_analysisRate = 5000;
    unsigned m_configuredRate = 5000;
    unsigned m_refusedRate = 5000;
    float m_refusedThreshold = 0.01f;
    int m_refusedSpecView = 0;
    std::atomic<unsigned> m_rateSetting{5000};
    CSpectrumAnalyser m_analyser;
    CAlignedMem<float> m_power;
    CAlignedMem<float> m_displayed;
    std::array<ChannelSlot, kSlots> m_slots;
    std::atomic<int> m_selectedSignal{-1};
    std::atomic<bool> m_checkSignals{false};
    std::atomic<bool> m_remoteRun{false};
    std::atomic<bool> m_selectedChannelsOnly{false};
    float m_highPassCoefficient = 0.0f;  // the table's, under its lock
    float m_boxHighPass = 0.0f;          // the box thread's copy
    mutable std::mutex m_tableLock;
    std::map<int, CCalibratorSignalSource::Channel> m_signalTable;
    std::atomic<unsigned long long> m_framesAnalysed{0};

    bool m_windowsForced = false;
    std::atomic<long> m_curveLock{0};
    CVisDataVector m_timeCurve;
    CVisDataVector m_spectrumCurve;
    std::atomic<bool> m_curvesWanted{true};
    std::atomic<long> m_infoLock{0};
    CString m_infoChannel;
    CString m_infoSignal;
    std::atomic<bool> m_infoWanted{true};
    std::atomic<bool> m_infoPending{false};
    int m_dialogKind = modeFactor;
    int m_repeatPending = 0;
    std::atomic<bool> m_dialogRefresh{false};
    bool m_showAllChannels = true;
    bool m_holdLevels = false;
    float m_minimumAmplitude = 0.01f;
    int m_specView = 0;
    bool m_logScale = false;
    bool m_autoInsertRemove = false;
    unsigned m_callback = 0;
    CSetCalibRemoteReceiver m_setCalibReceiver{*this};
    CCtrlCalibRemoteReceiver m_ctrlCalibReceiver{*this};
    CApplyCalibRemoteReceiver m_applyCalibReceiver{*this};
};
