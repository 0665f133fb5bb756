#pragma once
// The ratio checker: while the test run holds a ratio test (or a differential test), it averages
// the ratio of two speed sources block by block (or follows their smallest difference) and at
// the end sends one scalar result: the deviation from the expected ratio in percent, or the
// smallest difference. A sudden speed jump (a slipping clutch) aborts the check.

#include "processing-modules/ProcModuleBase.h"

#include "module-framework/SettingsHandover.h"

#include "Sibrant/Clavis.h"
#include "Sibrant/DzPulsListe.h"
#include "Sibrant/ScalarResult.h"

#include <atomic>
#include <functional>
#include <mutex>
#include "speed-and-resampling/VarnockExport.h"

class CUebersetzungsPruefer;

namespace varnock {

// The ratio checker's window, filled by the window library.
class VARNOCK_EXPORT RatioCheckWindows {
public:
    virtual ~RatioCheckWindows() = default;
    // Main thread.
    virtual void Show(CUebersetzungsPruefer& module) = 0;
    // Any thread: a progress report is waiting (LastProgress).
    virtual void Progress(CUebersetzungsPruefer& module) = 0;
    virtual void Forget(CUebersetzungsPruefer const& module) = 0;
};

VARNOCK_EXPORT void RegisterRatioCheckWindows(RatioCheckWindows* windows);
VARNOCK_EXPORT RatioCheckWindows* GetRatioCheckWindows();

}  // namespace varnock

// What the dialog edits: the two sources, their rotors and key parts 1 to 5 of the result.
struct VARNOCK_EXPORT RatioCheckSettings {
    int source1 = -1;
    int source2 = -1;
    int rotor1 = -1;
    int rotor2 = -1;
    int key[5] = {-1, -1, -1, -1, -1};
    int Instrument() const { return key[0]; }

    friend bool operator==(RatioCheckSettings const&, RatioCheckSettings const&) = default;
};

class VARNOCK_EXPORT CUebersetzungsPruefer : public CProcModuleBase {
    DECLARE_DYNCREATE(CUebersetzungsPruefer)
public:
    static constexpr int kRatioTest = 1050;
    static constexpr int kDifferentialTest = 1051;

    // The check's state as the dialog shows it: 0 running (or nothing yet), 1 finished.
    struct Progress {
        int flag = 0;
        float seconds = 0.0f;
        float measured = 1.0f;
        float smallest = 0.0f;
        float ratio1 = 1.0f;
        float ratio2 = 1.0f;
        bool aborted = false;
    };

    CUebersetzungsPruefer();
    ~CUebersetzungsPruefer() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    void LookupParams(int mode) override;

    RatioCheckSettings Settings() const;
    // Main thread: taken over by the worker before its next train.
    void ApplySettings(RatioCheckSettings const& settings);
    Progress LastProgress() const;
    // Called on the worker with every progress report (the window library posts it on).
    void SetProgressSink(std::function<void()> sink) { m_progressSink = std::move(sink); }
    bool Running() const { return m_running; }
    // Target text: the expected ratio 2 / 1 as "%6.3f", "> 0" or empty; measured and deviation.
    static CString TargetText(RatioCheckSettings const& settings, Progress const& progress);
    static CString MeasuredText(RatioCheckSettings const& settings, Progress const& progress);
    static CString DeviationText(RatioCheckSettings const& settings, Progress const& progress);

protected:
    void ReadTables(int mode) override;
    void OnTrainData(CTrain const& train) override;

private:
    void Start();
    void Finish(bool sendResult);
    void Report(int flag);
    bool IsRatio() const { return m_settings.Instrument() == kRatioTest; }
    bool IsDifferential() const { return m_settings.Instrument() == kDifferentialTest; }

    // The dialog's settings; every apply reloads the worker, changed or not, and so does the
    // first train.
    nodara::Handover<RatioCheckSettings> m_dialog{RatioCheckSettings{}, true};
    RatioCheckSettings m_settings;
    float m_ratio1 = 1.0f;
    float m_ratio2 = 1.0f;
    bool m_running = false;
    float m_time = 0.0f;
    int m_blocks = 0;
    float m_nextReport = 0.5f;
    float m_last1 = 0.0f;
    float m_last2 = 0.0f;
    float m_measured = 1.0f;
    float m_smallest = 0.0f;
    bool m_aborted = false;
    CClavis m_key;
    CMeasuringResultScalar m_result;
    CTrain m_resultTrain;
    CDzPulsListe m_listScratch;
    CThreadSynch::Key m_keyScratch{-1, -1};
    mutable std::mutex m_progressLock;
    Progress m_progress;
    std::function<void()> m_progressSink;
};
