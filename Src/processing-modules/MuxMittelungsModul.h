#pragma once
// CMuxMittelungsModul averages the blocks of every measured quantity exponentially over
// successive blocks, restarting at each measurement start, and sends the average in place of the
// block; "DiffOutput" carries the absolute difference between the average and the newest block.
// CMuxMittelungsDialog holds the settings the user edits; the module takes them over at its next
// train, or before it writes its settings.

#include "processing-modules/ProcModuleBase.h"

#include "module-framework/SettingsHandover.h"

#include "Sibrant/Clavis.h"
#include "Sibrant/Signalieee32.h"

#include <atomic>
#include <map>
#include <mutex>
#include <vector>
#include "processing-modules/TessilExport.h"

class CMuxMittelungsModul;

struct TESSIL_EXPORT MittelungsSettings {
    int time_constant = 10;
    int suppress = 1;
    int ignore = 0;
    bool sync_only = false;
    int diff_suppress = 10;
    bool operator==(MittelungsSettings const&) const = default;
};

class TESSIL_EXPORT CMuxMittelungsDialog {
public:
    explicit CMuxMittelungsDialog(CMuxMittelungsModul* module) : m_module(module) {}
    ~CMuxMittelungsDialog();
    CMuxMittelungsDialog(CMuxMittelungsDialog const&) = delete;
    CMuxMittelungsDialog& operator=(CMuxMittelungsDialog const&) = delete;

    void SetDialogTitle(CString const& title) { m_title = title; }
    CString const& DialogTitle() const { return m_title; }
    void TakeFromModule();
    void Show();
    bool IsShown() const { return m_shown; }
    // What the window shows: the sync box only when every source is of instrument 2600, the
    // "DiffOutput" fields only when that output is connected.
    bool SyncBoxShown() const;
    bool DiffFieldsShown() const;
    // One line per source, "  ¶" after those passed through unaveraged.
    std::vector<CString> SourceLines() const;
    void OnApply();
    void OnOK();
    void OnCancel();

    MittelungsSettings values;

private:
    CMuxMittelungsModul* m_module;
    CString m_title;
    bool m_shown = false;
};

class TESSIL_EXPORT CMuxMittelungsModul : public CProcModuleBase {
    DECLARE_DYNCREATE(CMuxMittelungsModul)
public:
    CMuxMittelungsModul();
    ~CMuxMittelungsModul() override;

    void Create(CString const& name, CModule* parent) override;
    void Lookup(lookup::mode mode) override;
    void OnPopupDialog() override;

    CMuxMittelungsDialog& Dialog() { return m_dialog; }
    MittelungsSettings Settings() const;
    bool AllInstrument2600() const { return m_all2600.load(std::memory_order_acquire); }
    bool DiffConnected() const { return m_diffConnected.load(std::memory_order_acquire); }

protected:
    void OnTrainData(CTrain const& train) override;
    void ReadTables(int mode) override;

private:
    friend class CMuxMittelungsDialog;

    struct Source {
        unsigned result_id = 0;
        unsigned count = 0;
        int instrument = -1;
        int channel = -1;
        bool sync_channel = false;
        bool passed_through = false;
        CSignalieee32 average;
        CSignalieee32 difference;
    };

    void Restart();
    void SendDiff(CTrain const& train);

    // The applied settings; the main thread reads them too.
    mutable std::mutex m_settingsLock;
    MittelungsSettings m_settings;
    nodara::Handover<MittelungsSettings> m_handover;
    std::atomic<bool> m_all2600{false};
    std::atomic<bool> m_diffConnected{false};
    // Sources; the dialog lists them under the lock.
    mutable std::mutex m_sourcesLock;
    std::map<CClavis, Source> m_sources;
    CMuxMittelungsDialog m_dialog;
};
