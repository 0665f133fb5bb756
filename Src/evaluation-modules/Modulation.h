#pragma once
// CModulation measures the amplitude modulation of a signal: per block the RMS of its envelope
// |x|, high-passed at two cycles per block ("Remove DC") and low-passed at the cut-off, with the
// filter memory carried from block to block. While measuring it keeps the largest block value
// per configured result and sends it per trigger interval on "Output"; the instrument-1006
// results go out on "FinalOutput" at the end of the measurement, the filtered envelope on
// "SignalOutput".
//
// Threads: trains and the result map on the worker thread; settings and the dialog on the main
// thread, handing the cut-off, the switches and the reinit request over through atomics, and the
// cut-off's unit text back under the dialog's lock.

#include "filters/Filter.h"
#include "filters/FilterGroup.h"

#include "processing-modules/ProcModuleBase.h"

#include "Sibrant/ScalarResult.h"
#include "Sibrant/Signalieee32.h"

#include "Fundrel/AlignedMem.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>
#include "evaluation-modules/OstrelExport.h"

struct IIRState_32f;

// One configured result with the filter memory of its signal.
struct OSTREL_EXPORT CModulationResult {
    CModulationResult() = default;
    CModulationResult(CModulationResult const&) = delete;
    CModulationResult& operator=(CModulationResult const&) = delete;
    ~CModulationResult();

    CMeasuringResultScalar result;
    CAlignedMem<float> envelope;
    // Each carrier holds its own group, so its state memory is its own.
    Filter::CFilterGroup group;
    IIRState_32f* state = nullptr;
    float* delay = nullptr;
    bool valid = false;
    bool sent = false;
    bool reinit = true;
    uint32_t signalId = 0;
};

struct OSTREL_EXPORT SModulationSettings {
    float cutOff = 0.0f;  // low-pass cut-off in the inverse X unit; 0: no low-pass
    bool removeDc = true;
    bool filterOperation = false;  // also signals without a configured result
};

class CModulation;

// The settings dialog's state (dialog 1003 "Modulation"): its copies of the three settings and the
// unit text of the cut-off. Its window is OstrelUi's; main thread, but for the unit text, which
// the worker sets.
class OSTREL_EXPORT CModulationDialog {
public:
    explicit CModulationDialog(CModulation* module) : m_module(module) {}
    ~CModulationDialog();
    CModulationDialog(CModulationDialog const&) = delete;
    CModulationDialog& operator=(CModulationDialog const&) = delete;

    void SetTitle(CString const& title) { m_title = title; }
    CString const& Title() const { return m_title; }
    SModulationSettings& Values() { return m_values; }
    // Opens when closed; either way its window shows the dialog's values.
    void Show();
    // The dialog's values become the module's settings; the results' filters are set up anew.
    void Apply();
    void Close() { m_open = false; }
    bool IsOpen() const { return m_open; }
    // False when the text is the one stored already.
    bool SetUnitText(CString const& text);
    CString UnitText() const;

private:
    CModulation* m_module;
    CString m_title;
    SModulationSettings m_values;
    bool m_open = false;
    mutable std::mutex m_unitLock;
    CString m_unitText;
};

class OSTREL_EXPORT CModulation : public CProcModuleBase {
    DECLARE_DYNCREATE(CModulation)
public:
    using PointKey = std::tuple<int, int, int>;  // channel, location, sensor
    using ResultMap = std::multimap<PointKey, std::unique_ptr<CModulationResult>>;
    static constexpr unsigned kFinalOutput = 1;
    static constexpr unsigned kSignalOutput = 2;

    CModulation();
    ~CModulation() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override { m_dialog.Show(); }
    void Lookup(lookup::mode mode) override;
    long OnSpecialFileSave() override;
    long OnSpecialShutdown() override;
    // The unit text the worker set, into a displayed dialog.
    void PaketFuerMainThread(CSimpleParameterPacket const& packet) override;

    SModulationSettings Settings() const;
    // The settings as the dialog applies them: every result's filters are set up anew.
    void Apply(SModulationSettings const& settings);
    // Worker thread, or while no train runs.
    ResultMap const& Results() const { return m_results; }
    // The high-pass cut-off for a block of n samples of step d: two cycles per block.
    static float HighPassCutOff(unsigned n, float d) { return 2.0f / (static_cast<float>(n) * d); }
    CModulationDialog& Dialog() { return m_dialog; }

protected:
    void ReadTables(int mode) override;
    void OnTrainData(CTrain const& train) override;

private:
    void WriteSettings();
    bool InitFilters(CModulationResult& entry, CSignalieee32 const& signal);
    void TellUnit(CSignalieee32 const& signal);
    float BlockValue(CModulationResult& entry, CSignalieee32 const& signal);
    void SendFinals();
    void SendTriggered(CTrain const& train, std::vector<CModulationResult*> const& group);

    std::atomic<float> m_cutOff{0.0f};
    std::atomic<bool> m_removeDc{true};
    std::atomic<bool> m_filterOperation{false};
    std::atomic<bool> m_reinit{false};
    ResultMap m_results;
    // The points whose signals of several channels were told, until the next rebuild.
    std::set<PointKey> m_refused;
    // Receives the signal of a train whose wagon holds its bytes, kept from train to train.
    std::unique_ptr<CSignalieee32> m_receive;
    unsigned m_finalOutput = 0;
    unsigned m_signalOutput = 0;
    CModulationDialog m_dialog;
};
