#pragma once
// CSchaltgerauschErfasser2, the shift-noise detector: between SGW and EGW every channel of the
// multiplexed signal is low-pass filtered (rectified, first order) for every parameter-table
// record of its application signal; each record keeps its maximum and the time of it since the
// SGW. At the EGW the results of the target gear go out, keyed to the gear and the first
// shifting location with an even id; one source entry feeds a live meter every 0.05 s of signal
// time.
//
// Threads: filtering on the worker thread; the insert handler, the dialog and the result sending
// on the main thread, reached by packets. The entries and the dialog-held settings are shared
// under the module's lock.

#include "processing-modules/ProcModuleBase.h"

#include "Sibrant/Clavis.h"
#include "Sibrant/ScalarResult.h"
#include "Sibrant/Signal.h"

#include "Dunmere/QtKeys.h"

#include "evaluation-modules/OstrelWindows.h"

#include <map>
#include <memory>
#include <mutex>
#include "evaluation-modules/OstrelExport.h"

class CSchaltgerauschErfasser2;

// What the dialog holds and shows: source, time constant, result key, the live or final values.
// Its window reads the settings through CurrentSettings (the worker takes them at a set-up).
class OSTREL_EXPORT CSchaltgerauschErfasser2Dlg {
public:
    struct Settings {
        int source = -1;
        float milliseconds = 100.0f;
        CClavis key;
    };

    CSchaltgerauschErfasser2Dlg() = default;
    ~CSchaltgerauschErfasser2Dlg();
    CSchaltgerauschErfasser2Dlg(CSchaltgerauschErfasser2Dlg const&) = delete;
    CSchaltgerauschErfasser2Dlg& operator=(CSchaltgerauschErfasser2Dlg const&) = delete;

    // Guarded by the module's lock.
    int source = -1;
    float milliseconds = 100.0f;
    CClavis key;
    // Main thread.
    bool open = false;
    bool hasValue = false;
    float value = 0.0f;
    float result = 0.0f;
    CString timeText;
    CString title;

    void SetModule(CSchaltgerauschErfasser2* module, std::mutex* lock) {
        m_module = module;
        m_lock = lock;
    }
    Settings CurrentSettings() const;
    // Open: the window refreshed and brought to the front; else marked open and displayed.
    void Show();
    // The sensor chosen in the window: the key's sensor part follows it.
    void SelectSource(int newSource, CClavis const& shownKey);
    // Controls to members (under the module's lock); the module takes them at its next set-up.
    void Apply(int newSource, float newMilliseconds, CClavis const& newKey);
    void Ok(int newSource, float newMilliseconds, CClavis const& newKey) {
        Apply(newSource, newMilliseconds, newKey);
        open = false;
    }
    void Cancel() { open = false; }
    // The module's insert: the lists of an open window anew.
    void RefreshOnInsert();
    // From the module's packets.
    void Live(float level, float maximum, float elapsed);
    void Final(float maximum, float time, CClavis const& moduleKey);

private:
    void Tell(ostrel::DetectorUpdate update);

    CSchaltgerauschErfasser2* m_module = nullptr;
    std::mutex* m_lock = nullptr;
};

class OSTREL_EXPORT CSchaltgerauschErfasser2 : public CProcModuleBase {
    DECLARE_DYNCREATE(CSchaltgerauschErfasser2)
public:
    struct Entry {
        float y = 0.0f;
        float elapsed = 0.0f;
        float maximum = 0.0f;
        float time = 0.0f;
        bool measured = false;
    };
    // mode (target gear), location, application signal, instrument parameter
    using Entries = std::map<QIdx4, Entry>;

    CSchaltgerauschErfasser2();
    ~CSchaltgerauschErfasser2() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    long OnSpecialCreate() override;
    long OnSpecialShutdown() override;
    void LookupParams(int mode) override;
    void PaketFuerMainThread(CSimpleParameterPacket const& packet) override;

    CSchaltgerauschErfasser2Dlg& Dialog() { return m_dialog; }
    // The dialog's Apply: the values are taken at the next set-up.
    void TakeDialog(int source, float milliseconds, CClavis const& key);
    Entries CurrentEntries() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_entries;
    }
    CClavis ResultKey() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_key;
    }
    float TimeConstant() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_timeConstant;
    }
    // The coefficient of the last set-up.
    float Coefficient() const { return m_a; }
    int ShiftingLocation() const;

protected:
    void OnTrainData(CTrain const& train) override;

private:
    long OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*);
    void ToDialog();
    void FromDialog();
    bool SetUp(CTypedSignal<uint32_t> const& signal);
    void Send(int kind, float f0, float f1, float f2);

    mutable std::mutex m_lock;
    int m_source = -1;
    bool m_pending = true;
    // Apply handed values over that no set-up has taken yet.
    bool m_applied = false;
    float m_timeConstant = 0.1f;
    bool m_constantRefused = false;
    CClavis m_key;
    Entries m_entries;

    // Worker thread.
    float m_a = 0.0f;
    float m_b = 1.0f;
    unsigned m_channels = 0;
    unsigned m_length = 0;
    float m_delta = 1.0f;
    float m_duration = 1.0f;
    bool m_ready = false;
    bool m_measuring = false;
    int m_fromGear = -1;
    int m_toGear = -1;
    bool m_badReported = false;
    bool m_shapeReported = false;
    float m_meterMaximum = 0.0f;
    float m_meterCountdown = 0.0f;
    std::unique_ptr<CTypedSignal<uint32_t>> m_scratch;
    CSimpleDataPacket m_packet;

    // Main thread.
    CMeasuringResultScalar m_output;
    CTrain m_outputTrain;
    CSchaltgerauschErfasser2Dlg m_dialog;
};
