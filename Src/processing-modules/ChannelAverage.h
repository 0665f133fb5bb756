#pragma once
// CChannelAverage (the channel mixer) combines single-channel float signals that differ only in
// their sensor into one signal: per sample the maximum, minimum, sum or mean over the sensors,
// optionally of the squares and with the square root taken after. A group emits when every
// sensor it knows has contributed to the current cycle. CChannelAverDlg edits the settings.

#include "processing-modules/ProcModuleBase.h"

#include "module-framework/SettingsHandover.h"

#include "Sibrant/Clavis.h"
#include "Sibrant/Signalieee32.h"

#include <map>
#include "processing-modules/TessilExport.h"

class CChannelAverage;

struct TESSIL_EXPORT ChannelAverageSettings {
    enum Processing {
        none = 0,
        maximum = 1,
        minimum = 2,
        sum = 3,
        mean = 4
    };
    int square = 0;
    int processing = none;
    int root = 0;
    int output_channel = -1;
    int output_signal = -1;

    friend bool operator==(ChannelAverageSettings const&, ChannelAverageSettings const&) = default;
};

class TESSIL_EXPORT CChannelAverDlg {
public:
    explicit CChannelAverDlg(CChannelAverage* module) : m_module(module) {}
    ~CChannelAverDlg();
    CChannelAverDlg(CChannelAverDlg const&) = delete;
    CChannelAverDlg& operator=(CChannelAverDlg const&) = delete;

    void SetDialogTitle(CString const& title) { m_title = title; }
    CString const& DialogTitle() const { return m_title; }
    // Nothing when shown already; else takes the module's values.
    void Show();
    bool IsShown() const { return m_shown; }
    // The check boxes and both boxes take input only with a processing.
    bool OptionsEnabled() const { return values.processing >= 1; }
    void OnApply();
    void OnOK();
    void OnCancel() { m_shown = false; }

    ChannelAverageSettings values{0, 4, 0, -1, -1};

private:
    friend class CChannelAverage;
    CChannelAverage* m_module;
    CString m_title;
    bool m_shown = false;
};

class TESSIL_EXPORT CChannelAverage : public CProcModuleBase {
    DECLARE_DYNCREATE(CChannelAverage)
public:
    CChannelAverage();
    ~CChannelAverage() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    void Lookup(lookup::mode mode) override;
    // The dialog applied: its values are taken, written and the groups start anew.
    void OnDialogNotify();

    CChannelAverDlg& Dialog() { return m_dialog; }
    ChannelAverageSettings Settings() const;

protected:
    void OnTrainData(CTrain const& train) override;

private:
    struct Accumulator {
        CSignalieee32 signal;
        unsigned count = 0;
        bool first_cycle = true;
        std::map<CClavis, bool> cycle;  // the group's keys: contributed to this cycle
    };

    void Accumulate(Accumulator& accumulator, CClavis const& key, CSignalieee32 const& input);
    void Reset(Accumulator& accumulator) const;
    void FinishIfComplete(Accumulator& accumulator, CTrain const& train);

    // Every read or write of the settings starts the groups anew, changed or not.
    nodara::Handover<ChannelAverageSettings> m_settings;
    // The worker's: the settings last handed over, and those of the groups, taken at each reset.
    ChannelAverageSettings m_next;
    bool m_resetPending = true;
    ChannelAverageSettings m_live;
    bool m_squaring = false;
    CSignalieee32 m_squared;
    std::map<CClavis, Accumulator> m_groups;  // keyed without the sensor
    CChannelAverDlg m_dialog;
};
