#pragma once
// CDetoxModule drops single revolutions whose signal is disturbed (crest factor or RMS above
// their limits) from the trains it passes on while a measurement runs, counts the drops per
// measured quantity and reports them at the end of each test step: a line per quantity in the
// output window, or one result-shop error entry for the quantity with the most drops. A dropped
// revolution's train still passes on its state key alone, so the modules behind see every state
// change.
//
// Threads: OnTrainData on the worker thread; settings, the end of a test step and the dialog on
// the main thread. The settings and counters both sides use are guarded by the module's lock.

#include "processing-modules/ProcModuleBase.h"

#include "Sibrant/Clavis.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>
#include "evaluation-modules/OstrelExport.h"

namespace Detox {

struct SSettings {
    float minimumRms = 0.0f;
    float maximumCrest = 0.0f;  // 0: no crest test
    int maximumRejects = 0;     // compared without sign
    int message = -1;           // error-code id of the report; -1: the output window
    float maximumRms = 0.0f;    // 0: no RMS test
};

// RMS, peak over mean magnitude (0 when the block has no magnitude) of a block.
struct SFigures {
    float rms = 0.0f;
    float crest = 0.0f;
};
OSTREL_EXPORT SFigures Figures(float const* samples, unsigned count);
OSTREL_EXPORT bool Rejected(SFigures const& figures, SSettings const& settings);

}  // namespace Detox

class CDetoxModule;

// The settings dialog's state (resource 1009): its copy of the settings and the message
// choices; it writes nothing back until applied. Its window is OstrelUi's; main thread only.
class OSTREL_EXPORT CDetoxModuleDlg {
public:
    explicit CDetoxModuleDlg(CDetoxModule* module) : m_module(module) {}
    ~CDetoxModuleDlg();
    CDetoxModuleDlg(CDetoxModuleDlg const&) = delete;
    CDetoxModuleDlg& operator=(CDetoxModuleDlg const&) = delete;

    void SetTitle(CString const& title) { m_title = title; }
    CString const& Title() const { return m_title; }
    // Copies the module's settings and fills the message choices from the error-code table.
    void Fill();
    // The choices: "-1: —" first, then "code: text" per error code in table order, each with
    // its error-code id.
    std::vector<std::pair<CString, int>> const& Choices() const { return m_choices; }
    // The choice that holds the current message, -1 when none does.
    int Selection() const { return m_selection; }
    void Select(int choice) { m_selection = choice; }
    Detox::SSettings& Settings() { return m_settings; }
    // Message = the selected choice's id (-1 without a selection); copies the settings to the
    // module, which writes them.
    void Apply();
    // Fills itself when it was closed, then shows its window (brought to the front when open).
    void Open();
    bool IsOpen() const { return m_open; }
    void Close() { m_open = false; }

private:
    CDetoxModule* m_module;
    CString m_title;
    Detox::SSettings m_settings;
    std::vector<std::pair<CString, int>> m_choices;
    int m_selection = -1;
    bool m_open = false;
};

class OSTREL_EXPORT CDetoxModule : public CProcModuleBase {
    DECLARE_DYNCREATE(CDetoxModule)
public:
    CDetoxModule();
    ~CDetoxModule() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    void Lookup(lookup::mode mode) override;
    // Flag 0: the settings are written at once.
    void OnDialogNotify(CDialog* dialog, int flag) override;

    Detox::SSettings Settings() const;
    void SetSettings(Detox::SSettings const& settings);
    // The drop counters, keyed with the mode part -1.
    std::map<CClavis, unsigned> Counters() const;
    // Reports and clears the counters at the end of the test step `mode`.
    void end_of_mode(int mode);

    CDetoxModuleDlg& Dialog() { return m_dialog; }
    CQtParamInstance const& Params() const { return param_instance; }

protected:
    void OnTrainData(CTrain const& train) override;

private:
    long OnEndNormalMode(unsigned long number, void const*, wchar_t const*, void const*);
    void WriteSettings();

    mutable std::mutex m_lock;
    Detox::SSettings m_settings;
    std::map<CClavis, unsigned> m_counters;
    CDetoxModuleDlg m_dialog;
};
