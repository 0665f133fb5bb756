#pragma once
// COrdMonModule sends, at trigger events, the band and residual levels of the order monitor's
// tracks (OrdMon.h) as scalar results with the other wagons of its trains. It keeps one track
// collection per measuring point (channel, location, application signal) that the current test
// object's tables know, made with the first spectrum of that point after an insertion and
// rebuilt after every reset (state keys, a changed RMS gauge, Restart).
//
// Threads: trains, resets and the tracks on the worker thread; settings and the dialog on the
// main thread, handing the RMS gauge and the reset request over through atomics.

#include "evaluation-modules/OrdMon.h"

#include "processing-modules/ProcModuleBase.h"
#include "processing-modules/TriggerCounters.h"

#include <atomic>
#include <map>
#include <memory>
#include <tuple>
#include "evaluation-modules/OstrelExport.h"

class COrdMonModule;

// The dialog's state (dialog 2025 "Scalar measuring values"): one row, instrument 2001's name
// with the RMS gauge check box. Its window is OstrelUi's; main thread only.
class OSTREL_EXPORT COrdMonDialog {
public:
    explicit COrdMonDialog(COrdMonModule* module) : m_module(module) {}
    ~COrdMonDialog();
    COrdMonDialog(COrdMonDialog const&) = delete;
    COrdMonDialog& operator=(COrdMonDialog const&) = delete;

    void SetTitle(CString const& title) { m_title = title; }
    CString const& Title() const { return m_title; }
    // Takes the row from the module and shows the window.
    void Open();
    bool IsOpen() const { return m_open; }
    void Close() { m_open = false; }
    CString const& RowText() const { return m_rowText; }
    bool Checked() const { return m_checked; }
    void Check(bool checked) { m_checked = checked; }
    // The RMS gauge from the check box, and a forced reset with the next train.
    void Apply();
    // Posts the restart packet to the module's worker thread.
    void Restart();

private:
    COrdMonModule* m_module;
    CString m_title;
    CString m_rowText;
    bool m_checked = false;
    bool m_open = false;
};

class OSTREL_EXPORT COrdMonModule : public CProcModuleBase {
    DECLARE_DYNCREATE(COrdMonModule)
public:
    using PointKey = std::tuple<int, int, int>;  // channel, location, application signal
    static constexpr long kRestart = 1;

    COrdMonModule();
    ~COrdMonModule() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    void Lookup(lookup::mode mode) override;
    void PaketFuerMainThread(CSimpleParameterPacket const&) override {}
    void PaketFuerWorkerThread(CSimpleParameterPacket const& packet) override;

    bool RmsGauge() const { return m_rmsGauge.load(); }
    void RmsGauge(bool on) { m_rmsGauge.store(on); }
    void RequestReset() { m_resetRequested.store(true); }
    COrdMonDialog& Dialog() { return m_dialog; }
    CQtParamInstance const& Params() const { return param_instance; }
    // Worker thread, or while no train runs.
    std::map<PointKey, std::unique_ptr<COrdMon>> const& Collections() const { return m_collections; }

protected:
    void OnTrainData(CTrain const& train) override;

private:
    void ResetAll(bool force);
    COrdMon* Collection(CSignalieee32 const& spectrum);
    void ReportUndefined(PointKey const& point);
    bool ProcessTriggers(CTrain const& train, CSignalieee32 const& spectrum);

    std::map<PointKey, std::unique_ptr<COrdMon>> m_collections;
    std::atomic<bool> m_rmsGauge{false};
    std::atomic<bool> m_resetRequested{true};
    bool m_undefinedReported = false;
    // Points exist from the first insertion of a test object on.
    bool m_inserted = false;
    CTriggerCounters m_counters;
    // Receives the spectrum of a train whose wagon holds its bytes, kept from train to train.
    std::unique_ptr<CSignalieee32> m_receive;
    COrdMonDialog m_dialog;
};
