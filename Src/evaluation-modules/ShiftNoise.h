#pragma once
// CSchaltgeraeuschMessung measures the noise of each gear shift: per source (at most 12) the
// first-order low-pass of the rectified signal, its maximum kept from SGW to EGW, and at EGW one
// scalar result per source keyed to the shifting test step, the target gear's shifting location
// and an instrument parameter of instrument 5002 chosen from the gear code.
//
// Threads: OnTrainData (shift detection, set-up, filtering) on the worker thread; the insert
// handler, the key building and the result sending on the main thread, reached by packets. The
// settings reach the worker under the module's lock at a set-up.

#include "processing-modules/ProcModuleBase.h"

#include "Sibrant/Clavis.h"
#include "Sibrant/ScalarResult.h"
#include "Sibrant/Signal.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include "evaluation-modules/OstrelExport.h"

class CSchaltgeraeuschMessungDlg;

class OSTREL_EXPORT CSchaltgeraeuschMessung : public CProcModuleBase {
    DECLARE_DYNCREATE(CSchaltgeraeuschMessung)
public:
    static constexpr unsigned kSlots = 12;
    static constexpr int kInstrument = 5002;
    static constexpr int kParameterBase = 5000;

    // What the dialog holds.
    struct Settings {
        std::set<int> sources;
        int channel = -1;
        unsigned timeConstant = 10;  // milliseconds
        bool operator==(Settings const&) const = default;
    };

    CSchaltgeraeuschMessung();
    ~CSchaltgeraeuschMessung() override;

    void Create(CString const& name, CModule* parent) override;
    void Lookup(lookup::mode mode) override;
    long OnSpecialCreate() override;
    long OnSpecialShutdown() override;
    void OnPopupDialog() override;
    CSchaltgeraeuschMessungDlg& Dialog() { return *m_dialog; }
    void PaketFuerMainThread(CSimpleParameterPacket const& packet) override;

    Settings CurrentSettings() const;
    // As the dialog's Apply: the worker sets up again at its next block.
    void ApplySettings(Settings const& settings);
    // Entry 1, "Debug-Verbose", turns the verbose messages on and off.
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int item) override;
    void SetVerbose(bool on) { m_verbose.store(on); }
    bool Verbose() const { return m_verbose.load(); }

    // Main thread.
    CClavis KeyTemplate() const { return m_template; }
    CMeasuringResultScalar const& Result(unsigned slot) const { return m_results[slot]; }
    // The smoothing coefficient of the last set-up.
    float Coefficient() const { return m_a; }

protected:
    void OnTrainData(CTrain const& train) override;

private:
    struct Slot {
        int id = -1;
        int channel = -1;
        float smoothed = 0.0f;
        float maximum = 0.0f;
    };

    long OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*);
    void SetUp(CTypedSignal<uint32_t> const& signal);
    void Reset();
    void SendPacket(long kind);
    void BuildKeys(CSimpleParameterPacket const& packet);
    void SendResults(CSimpleParameterPacket const& packet);
    int ChooseParameter(int candidate) const;
    int ShiftingLocation(int gear) const;

    std::unique_ptr<CSchaltgeraeuschMessungDlg> m_dialog;
    mutable std::mutex m_lock;
    Settings m_settings;
    bool m_reread = true;
    std::atomic<bool> m_verbose{false};

    // Main thread.
    CClavis m_template;
    int m_lowestParameter = -1;
    int m_parameterCount = 0;
    std::array<CMeasuringResultScalar, kSlots> m_results;
    CMeasuringResultScalar m_output;
    CTrain m_outputTrain;

    // Worker thread.
    unsigned m_channels = 0;
    unsigned m_length = 0;
    unsigned m_signalId = 0;
    bool m_setUp = false;
    float m_a = 0.0f;
    unsigned m_blocks = 0;
    std::atomic<int> m_fromGear{-1};
    std::atomic<int> m_toGear{-1};
    std::atomic<int> m_candidate{-1};
    bool m_measuring = false;
    bool m_badReported = false;
    std::unique_ptr<CTypedSignal<uint32_t>> m_scratch;
    std::array<Slot, kSlots> m_slots;
    unsigned m_inUse = 0;
    CSimpleDataPacket m_packet;
};
