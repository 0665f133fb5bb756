#pragma once
// CEzakeweModule turns the signal blocks of its trains into single characteristic values per
// sensor (RMS, peak, crest factor, kurtosis) accumulated by the instances of the process-wide pool
// (EzakewePool.h), and sends them as scalar results: final values of ended windows on
// "FinalOutput", followed by each train that changed a test-run state; track values of left
// trigger windows on "TriggeredOutput", with trains that hold a synchronisation key but no
// single-channel signal. Per calculator instrument it keeps whether values are in decibels, and
// which values its instrument view shows.
//
// Threads: OnTrainData on the worker thread; creation, settings, commands, dialogs and the view on
// the main thread. The tables both sides use (log flags, view items, processed sensors) are
// guarded by the module's lock; the pool guards itself.

#include "evaluation-modules/EzakeweDialogs.h"
#include "evaluation-modules/EzakewePool.h"

#include "processing-modules/ProcModuleBase.h"

#include "Sibrant/MeasuringUnit.h"
#include "Sibrant/Signalieee32.h"
#include "Sibrant/TriggerInfo.h"

#include <atomic>
#include <bitset>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>
#include "evaluation-modules/OstrelExport.h"

struct OSTREL_EXPORT SEzakeweViewItem {
    CString caption;
    float value = 0.0f;
    CMeasuringUnit unit{CMeasuringUnit::muNone, 0, 1, 1.0f, 0};
    int index = -1;
    uint32_t time = 0;
};

class OSTREL_EXPORT CEzakeweModule : public CProcModuleBase {
    DECLARE_DYNCREATE(CEzakeweModule)
public:
    using ViewKey = QIdx4;  // instrument, channel, location, sensor
    using ViewItems = std::map<ViewKey, SEzakeweViewItem>;
    static constexpr unsigned long kCaptionMask = 46;  // instrument, channel, location, sensor
    static constexpr unsigned kFinalOutput = 1;
    static constexpr unsigned kTriggeredOutput = 2;

    CEzakeweModule();
    ~CEzakeweModule() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int item) override;
    void Lookup(lookup::mode mode) override;
    long OnSpecialFileSave() override;
    long OnSpecialShutdown() override;

    // Units and captions of the view items from the tables, then the view follows them.
    void RefreshViewItems();

    bool Initialised() const { return m_initialised.load(); }
    std::map<int, bool> LogFlags() const;
    void SetLogFlag(int instrument, bool log);
    ViewItems Items() const;
    // Adds an item (index -1) unless the key has one; removes one; empties the table.
    void AddViewItem(ViewKey const& key);
    void RemoveViewItem(ViewKey const& key);
    void ClearViewItems();
    // The index the view gave the item; -1 lets the next Sync create a new instrument.
    void SetViewIndex(ViewKey const& key, int index);
    std::bitset<6> CaptionMask() const;
    void CaptionMask(std::bitset<6> mask);
    void RequestRestart() { m_restart.store(true); }
    bool RestartRequested() const { return m_restart.load(); }
    // The new-data flag, cleared by taking it.
    bool TakeNewData() { return m_newData.exchange(false); }

    CEzakeweDialog& Dialog() { return m_dialog; }
    CEzakeweSourcesDialog& SourcesDialog() { return m_sourcesDialog; }
    CEzakeweInstrumentView& View() { return m_view; }
    CQtParamInstance const& Params() const { return param_instance; }

protected:
    void OnTrainData(CTrain const& train) override;

private:
    long OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*);
    void ReadLogFlags();
    void ReadViewSettings();
    void WriteSettings();
    void SetUpSensor(CEzakewePool::Key const& key, CSignalieee32 const& signal);
    void UpdateViewValues(CEzakewePool::Key const& key);
    void SendTriggered(CTrain const& train, CEzakewePool::Key const& key);
    void SendKeyAlone(CTrain const& train);

    std::vector<std::unique_ptr<CTriggerInfo>> m_triggers;
    std::atomic<bool> m_restart{true};
    std::atomic<bool> m_initialised{false};
    bool m_errorReported = false;
    bool m_rejectReported = false;
    CEzakeweDialog m_dialog;
    CEzakeweSourcesDialog m_sourcesDialog;
    mutable std::mutex m_lock;
    std::map<int, bool> m_logFlags;
    std::map<std::tuple<int, int, int>, bool> m_processed;
    ViewItems m_viewItems;
    std::bitset<6> m_captionMask{kCaptionMask};
    CEzakeweInstrumentView m_view;
    std::atomic<bool> m_newData{false};
    unsigned m_finalOutput = 0;
    unsigned m_triggeredOutput = 0;
};
