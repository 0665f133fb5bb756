#pragma once
// CMuxMaximierungsModul holds the spectra (or other float signals) of each measured quantity at
// their maximum, or averages them exponentially, over a measurement or, following the parameter
// data, over a trigger interval; the result leaves on "Output" when the measurement or the
// interval ends, the running result on "RunningOutput" with every block. CMuxMaximierungsDialog
// holds the settings the user edits; the worker takes them over at its next train.

#include "processing-modules/ProcModuleBase.h"
#include "processing-modules/ProcModuleDialogState.h"

#include "module-framework/SettingsHandover.h"

#include "Sibrant/Clavis.h"
#include "Sibrant/Signalieee32.h"
#include "Sibrant/TriggerInfo.h"

#include "Dunmere/DataSource.h"

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <vector>
#include "processing-modules/TessilExport.h"

class CMuxMaximierungsModul;

struct TESSIL_EXPORT MaximierungsSettings {
    int skip_count = 0;
    int time_constant = 1000;
    CClavis result_key;  // instrument and parameter parts are used
    bool follow_database = false;
    std::set<int> average_modes;  // -1: every test step

    // Of the key only instrument and parameter count.
    bool operator==(MaximierungsSettings const& other) const;
};

class TESSIL_EXPORT CMuxMaximierungsDialog : public CProcModuleDialogState {
public:
    explicit CMuxMaximierungsDialog(CMuxMaximierungsModul* module) : m_module(module) {}

    void TakeFromModule();
    // Refreshes when open, else opens.
    void Show();
    // "Received signal counter": channel, location and sensor of every accumulator.
    std::vector<CString> ReceivedLines() const;
    void OnApply();
    void OnOK();
    void OnCancel();

    MaximierungsSettings values;
    // The window's list of test steps reported a change.
    bool modes_changed = false;

private:
    CMuxMaximierungsModul* m_module;
};

class TESSIL_EXPORT CMuxMaximierungsModul : public CProcModuleBase {
    DECLARE_DYNCREATE(CMuxMaximierungsModul)
public:
    enum kind_t {
        kind_maximum = 2,
        kind_average = 3
    };
    struct Record {
        int source_parameter = -1;
        int kind = kind_maximum;
        int time_constant = 1000;
    };
    struct Accumulator {
        CSignalieee32 signal;
        int count = -1;  // -1 idle, 0 armed, n blocks since arming
    };

    CMuxMaximierungsModul();
    ~CMuxMaximierungsModul() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    void Lookup(lookup::mode mode) override;

    CMuxMaximierungsDialog& Dialog() { return m_dialog; }
    MaximierungsSettings Settings() const;
    // The keys of the accumulators (any thread).
    std::vector<CClavis> AccumulatorKeys() const;

protected:
    void ReadTables(int mode) override;
    void OnTrainData(CTrain const& train) override;

private:
    friend class CMuxMaximierungsDialog;
    using Route = std::optional<CClavis>;  // the key of a parameter record, or no record

    long OnInsertCandidateCommand(unsigned long, void const*, wchar_t const*, void const*);
    void Restart();
    void HandleTriggers(CTrain const& train);
    void Finish();
    void SendResult(Accumulator& accumulator);
    std::vector<Route> const& Routes(CClavis const& key, int broughtParameter);
    Record DefaultRecord(int signalMode) const;
    void Relabel(Accumulator& accumulator, CSignalieee32 const& signal, CClavis const& key) const;
    void Accumulate(CTrain const& train, CSignalieee32 const& signal, CClavis const& key, Route const& route,
                    bool running);
    static CString KeyText(CClavis const& key);

    // The settings; the main thread reads them too.
    mutable std::mutex m_settingsLock;
    MaximierungsSettings m_settings;
    nodara::Handover<MaximierungsSettings> m_handover;
    // The run-time state: the worker's, and the insert command's on the main thread.
    mutable std::mutex m_stateLock;
    std::map<CClavis, Accumulator> m_accumulators;
    std::multimap<int, CClavis> m_triggerMembers;
    std::map<CClavis, Record> m_records;
    std::map<int, bool> m_triggerRunning;
    std::map<CClavis, std::vector<Route>> m_routes;
    bool m_keyIncompleteReported = false;
    DataSource::CCandidateSeaDataSource<int> m_sourceParameters{8, -1};
    DataSource::CCandidateSeaDataSource<int> m_kinds{0, -1};
    DataSource::CCandidateSeaDataSource<float> m_timeConstants{11, -1};
    CMuxMaximierungsDialog m_dialog;
};
