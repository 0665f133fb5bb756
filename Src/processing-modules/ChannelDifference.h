#pragma once
// CChannelDifference pairs the signals of two sources, chosen by two keys, and sends source 1
// minus source 2 as a new signal under a result key. CChannelDiffDialog holds the keys, the
// active and relay options and the log of configuration errors; the module takes the keys over at
// the start of its next train.

#include "processing-modules/ProcModuleBase.h"

#include "module-framework/SettingsHandover.h"

#include "Sibrant/Clavis.h"
#include "Sibrant/Signalieee32.h"

#include <atomic>
#include <map>
#include <mutex>
#include <utility>
#include <vector>
#include "processing-modules/TessilExport.h"

class CChannelDifference;

// The module's settings as they are stored.
struct TESSIL_EXPORT ChannelDifferenceSettings {
    bool active = true;
    bool relay = false;
    CClavis source1;
    CClavis source2;
    CClavis result;

    friend bool operator==(ChannelDifferenceSettings const&, ChannelDifferenceSettings const&) = default;
};

class TESSIL_EXPORT CChannelDiffDialog {
public:
    static constexpr unsigned kMaxLogLines = 100;

    explicit CChannelDiffDialog(CChannelDifference* module) : m_module(module) {}
    ~CChannelDiffDialog();
    CChannelDiffDialog(CChannelDiffDialog const&) = delete;
    CChannelDiffDialog& operator=(CChannelDiffDialog const&) = delete;

    void SetDialogTitle(CString const& title) { m_title = title; }
    CString const& DialogTitle() const { return m_title; }
    // The module's stored settings into the members.
    void TakeFromModule();
    void Show();
    bool IsShown() const {
        std::lock_guard<std::mutex> lock(m_logLock);
        return m_shown;
    }
    // The active box was clicked: the options reach the module at once.
    void OnActiveClicked();
    // False, with a message box, when the source keys are empty or equal.
    bool OnApply();
    void OnOK();
    void OnCancel();

    // The log, newest line first, as the shown window lists it; the worker adds to it.
    void Log(CString const& text);
    void ClearLog();
    std::vector<CString> LogLines() const;

    // The controls' values, as a window edits them.
    bool active = true;
    bool relay = false;
    CClavis source1;
    CClavis source2;
    CClavis result;

private:
    void Close();

    CChannelDifference* m_module;
    CString m_title;
    bool m_shown = false;
    mutable std::mutex m_logLock;
    unsigned m_logCounter = 0;
    CString m_lastLine;
    std::vector<CString> m_lines;
};

class TESSIL_EXPORT CChannelDifference : public CProcModuleBase {
    DECLARE_DYNCREATE(CChannelDifference)
public:
    // Settings keys are built in 80 characters: names up to 64 characters fit.
    static constexpr int kMaxNameLength = 64;

    CChannelDifference();
    ~CChannelDifference() override;

    void Create(CString const& name, CModule* parent) override;
    void Lookup(lookup::mode mode) override;
    void OnPopupDialog() override;
    // Code below 1: the dialog applied its settings; they are written and taken over.
    void OnDialogNotify(int code);

    CChannelDiffDialog& Dialog() { return m_dialog; }
    ChannelDifferenceSettings Settings() const;

protected:
    void OnTrainData(CTrain const& train) override;
    void ReadTables(int mode) override;

private:
    friend class CChannelDiffDialog;

    struct Entry {
        bool fresh = false;
        CSignalieee32 signal;
    };

    void ReportOnce(CClavis const& key, unsigned text, bool toOutput);
    // Main thread, under the lock: hands the stored settings to the worker; `reset` starts the
    // sources again even when the keys stay.
    void HandOver(bool reset);

    // Shared with the dialog (main thread) under the lock.
    mutable std::mutex m_settingsLock;
    ChannelDifferenceSettings m_stored;
    nodara::Handover<ChannelDifferenceSettings> m_handover;
    std::atomic<bool> m_resetPending{true};
    // The worker's own copy.
    ChannelDifferenceSettings m_live;
    int m_baseMode = 0;
    std::map<CClavis, Entry> m_sources1;
    std::map<CClavis, Entry> m_sources2;
    std::map<CClavis, bool> m_reported;
    CSignalieee32 m_result;
    CChannelDiffDialog m_dialog;
    bool m_longNameReported = false;
};
