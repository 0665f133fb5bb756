#pragma once
// CSpektrogrammFlaechen turns areas of the spectrograms it receives into single values, track
// values and section curves. Its jobs come from the parameter data (instruments 1700, 2070 and
// 2700), one per instrument parameter; a job without a sensor binds to the first sensor it sees
// and is cloned for further sensors. CSpektrogrammFlaechenDlg is the state of its dialog.
//
// Threads: jobs are read on the main thread at insertion; trains run on the worker thread, which
// binds and clones jobs. Jobs, source records and the preview grid live under one lock; the
// dialog works on copies of them. The preview request, the job of "ExcludeOutput" and the reset
// request are atomics the dialog writes.

#include "processing-modules/ProcModuleBase.h"
#include "processing-modules/ProcModuleDialogState.h"
#include "processing-modules/SpektrogrammFlaechen.h"

#include "Sibrant/Clavis.h"
#include "Sibrant/MeasuringUnit.h"
#include "Sibrant/ScalarResult.h"
#include "Sibrant/Signalieee32.h"
#include "Sibrant/TriggerInfo.h"
#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataPolygon.h"

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <vector>
#include "processing-modules/TessilExport.h"

class CSpektrogrammFlaechen;

// One job: its definition (key instrument and instrument parameter), the spectrograms it
// evaluates and its smoothing and hold state.
struct TESSIL_EXPORT CFlaechenAuftrag : CFlaechenDefinition {
    static constexpr int kSingleInstrument = 1700;
    static constexpr int kTrackInstrument = 2070;

    int source_parameter = -1;
    int sensor = -1;  // -1: not yet bound
    int trigger = -1;
    double averaging = 1.0;
    int hold_kind = 0;  // 1 minimum hold, else maximum hold
    float running = 0.0f;
    float held = 0.0f;

    bool SingleJob() const { return key.Instrument() == kSingleInstrument; }
    bool TrackJob() const { return key.Instrument() == kTrackInstrument; }
};

// One spectrogram source (its key without test step): what it sent and its latest values.
struct TESSIL_EXPORT CSpektrogrammQuelle {
    static constexpr unsigned kEntries = 50;
    struct Entry {
        int instrument = -1;
        int parameter = -1;
        float value = 0.0f;
    };

    CClavis key;
    unsigned id = 0;
    unsigned count = 0;
    unsigned n = 0;       // results the latest spectrogram sent: single values and track values
    unsigned filled = 0;  // entries of the latest spectrogram: one per job that gave a value
    std::array<Entry, kEntries> entries{};
    CMeasuringUnit unit;

    void ResetEntries();
};

class TESSIL_EXPORT CSpektrogrammFlaechenDlg : public CProcModuleDialogState {
public:
    struct JobRow {
        CString name, source, definition;
        int parameter = -1;
        CClavis key;  // instrument, instrument parameter and sensor of the job
        bool red = false;
    };
    struct SourceRow {
        CString name, count;
        int source_key = -1;
    };
    enum colour_t {
        colour_white,
        colour_green,
        colour_yellow,
        colour_disabled
    };

    explicit CSpektrogrammFlaechenDlg(CSpektrogrammFlaechen* module) : m_module(module) {}

    void ShowDialog();
    void RefreshLists();
    void OnPreviewReady();
    void OnValuesChanged();
    void ClearResetPending();
    void OnOK() { m_shown = false; }
    void OnCancel() { m_shown = false; }

    // Rows of the job list; a selected job no longer listed is deselected.
    std::vector<JobRow> JobRows();
    // Rows of the source list (sources that received something); the same for the source.
    std::vector<SourceRow> SourceRows();
    // The colour of columns 1 and 3 of each job row.
    std::vector<colour_t> JobColours(std::vector<JobRow> const& rows) const;
    // The value column of each job row for the selected source.
    std::vector<CString> ValueTexts(std::vector<JobRow> const& rows) const;
    // Rebuilds the polygon, makes the selected job that of "ExcludeOutput" and requests a
    // preview of the selected source, or refreshes at once.
    void RefreshPreview();

    void SelectJob(int parameter) { m_job = parameter; }
    void SelectSource(int sourceKey) { m_source = sourceKey; }
    int SelectedJob() const { return m_job; }
    int SelectedSource() const { return m_source; }
    CVisDataPolygon const& Polygon() const { return m_polygon; }
    CSpektrogrammFlaechen& Module() { return *m_module; }

private:
    void RebuildPolygon();

    CSpektrogrammFlaechen* m_module;
    int m_job = -1;
    int m_source = -1;
    CVisDataPolygon m_polygon;
};

class TESSIL_EXPORT CSpektrogrammFlaechen : public CProcModuleBase {
    DECLARE_DYNCREATE(CSpektrogrammFlaechen)
public:
    static constexpr unsigned kResults = 50;
    enum output_t {
        out_running = 1,
        out_final = 2,
        out_track = 3,
        out_schnitt = 4,
        out_exclude = 5
    };

    CSpektrogrammFlaechen();
    ~CSpektrogrammFlaechen() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int item) override;
    long OnSpecialCreate() override;
    void Lookup(lookup::mode mode) override;
    void PaketFuerMainThread(CSimpleParameterPacket const& packet) override;
    void OnThreadShutdown() override;

    CSpektrogrammFlaechenDlg& Dialog() { return m_dialog; }

    // Copies for the dialog (any thread).
    std::vector<CFlaechenAuftrag> Jobs() const;
    std::vector<CSpektrogrammQuelle> Sources() const;
    std::optional<CFlaechenAuftrag> FindJob(int parameter, int sensor) const;
    std::optional<CSpektrogrammQuelle> FindSource(int sourceKey) const;
    CVisDataGrid PreviewGrid() const;

    int PreviewRequest() const { return m_previewRequest.load(); }
    void RequestPreview(int sourceKey) { m_previewRequest.store(sourceKey); }
    int ExcludeJob() const { return m_excludeJob.load(); }
    void ExcludeJob(int parameter) { m_excludeJob.store(parameter); }
    void ClearResetPending() { m_resetPending.store(false); }
    bool DebugVerbose() const { return m_verbose.load(); }

    static int SourceKey(CClavis const& key) { return key.Sensor() * key.Location() * key.Channel(); }
    static CString ModeText(int mode);

protected:
    long OnInsertCandidate(wchar_t const* text) override;
    void OnTrainData(CTrain const& train) override;

private:
    friend class CSpektrogrammFlaechenDlg;

    bool ReadJob(int instrument, int parameter, QVInstrumentParam const& record);
    bool BindSensor(size_t job, CClavis const& key, bool mayClone);
    bool ProcessSpectrum(CSignalieee32& spectrogram, CClavis const& key, CSpektrogrammQuelle& source,
                         CTrain& trainCopy);
    // Smooths and holds the job's value; false when nothing is to be sent for it.
    bool Smooth(CFlaechenAuftrag& job, CSpektrogrammQuelle const& source, float& value, float& held);
    void InitialiseSource(CSpektrogrammQuelle& source, CSignalieee32 const& spectrogram, CClavis const& key);
    void ReadTriggerCells(CTrain const& train);
    void ResetSources();
    void SendFinalResults();
    void SendPreview(CSignalieee32 const& spectrogram);
    void NotifyValues();
    void SendOn(output_t output, CTrain const& train);
    bool PoolFull(unsigned used);
    float DbReference(CSignalieee32 const& spectrogram) const;
    CString SensorName(int sensor) const;

    mutable std::mutex m_lock;
    std::vector<CFlaechenAuftrag> m_jobs;
    std::map<CClavis, CSpektrogrammQuelle> m_sources;
    std::map<int, CSignalieee32> m_sections;
    std::map<int, int64_t> m_cells;
    std::array<CMeasuringResultScalar, kResults> m_singles;
    std::array<CMeasuringResultScalar, kResults> m_tracks;
    CSignalieee32 m_copy;
    std::vector<float> m_scratch;
    CVisDataGrid m_grid;
    CSignalieee32 m_signalBuffer;
    CTriggerInfo m_triggerBuffer;
    int m_sourceFilter = -1;
    float m_nextUpdate = 0.0f;
    bool m_overflowReported = false;
    std::atomic<bool> m_verbose{false};
    std::atomic<bool> m_resetPending{true};
    std::atomic<int> m_previewRequest{-1};
    std::atomic<int> m_excludeJob{-1};
    CSpektrogrammFlaechenDlg m_dialog;
};
