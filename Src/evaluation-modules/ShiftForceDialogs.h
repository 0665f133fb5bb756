#pragma once
// What the shift-force evaluator's settings dialog holds and decides, without its window: the
// shifting scheme's rows (gear, left or right, pane counted from 1), the idle-lane geometry, the
// lane measurement, the acceptance thresholds and the result key, loaded from the module and
// handed back by Apply. Main thread only.

#include "evaluation-modules/ShiftForceEvaluator.h"
#include "evaluation-modules/ShiftForceRecorder.h"

#include "platform/core/CString.h"

#include <array>
#include <vector>
#include "evaluation-modules/OstrelExport.h"

class OSTREL_EXPORT CSchaltkraftAuswerterSettingsDlg {
public:
    struct Row {
        int gear = -1;  // -1: the lane
        CString name;
        bool left = false;
        CString pane;  // as edited: a number from 1
    };

    explicit CSchaltkraftAuswerterSettingsDlg(CSchaltkraftAuswerter& module) : m_module(module) {}
    ~CSchaltkraftAuswerterSettingsDlg();
    CSchaltkraftAuswerterSettingsDlg(CSchaltkraftAuswerterSettingsDlg const&) = delete;
    CSchaltkraftAuswerterSettingsDlg& operator=(CSchaltkraftAuswerterSettingsDlg const&) = delete;

    CSchaltkraftAuswerter& Module() { return m_module; }

    // The settings action: nothing at user level 0; otherwise the module's values are loaded and
    // the window shown (or refreshed and brought to the front).
    void Show();
    void OnOK() {
        Apply();
        Close();
    }
    void Close() { displayed = false; }

    // The module's values and one row per physical mode (and the lane while it is measured).
    void Load();
    // Rows to the scheme (a pane that is no number keeps the row's present pane), then the
    // values to the module.
    void Apply();

    std::vector<Row>& Rows() { return m_rows; }
    CSchaltkraftAuswerter::Settings& Values() { return m_values; }
    // Twice the idle lane's half width, as the dialog shows it.
    float& LaneWidth() { return m_width; }
    bool displayed = false;

private:
    CSchaltkraftAuswerter& m_module;
    CSchaltkraftAuswerter::Settings m_values;
    float m_width = 0.2f;
    std::vector<Row> m_rows;
};

// What the shift-force recorder's dialog holds: the five sources, the time resolution in
// milliseconds, the maximum time and the output instrument, handed to the module by Apply (taken
// over at its next set-up), and the texts of the recording's progress. Main thread only.
class OSTREL_EXPORT CSchaltkraftErfasserDlg {
public:
    explicit CSchaltkraftErfasserDlg(CSchaltkraftErfasser& module) : m_module(module) {}
    ~CSchaltkraftErfasserDlg();
    CSchaltkraftErfasserDlg(CSchaltkraftErfasserDlg const&) = delete;
    CSchaltkraftErfasserDlg& operator=(CSchaltkraftErfasserDlg const&) = delete;

    struct Progress {
        bool measuring = false;
        CString points;
        std::array<CString, 4> values;  // position gear, force gear, position select, force select
        CString from;
        CString to;
    };

    // The module's values; the resolution in milliseconds.
    void Load();
    // Loads and shows the window, or refreshes it and brings it to the front.
    void Show();
    // A resolution or maximum time that is no finite number keeps the module's value.
    void Apply();
    void OnOK() {
        Apply();
        Close();
    }
    void Close() { displayed = false; }
    // The module's latest progress into the texts; the window refreshes them while displayed.
    void ShowProgress();

    CSchaltkraftErfasser::Values& Values() { return m_values; }
    float& Milliseconds() { return m_milliseconds; }
    Progress const& LastProgress() const { return m_progress; }
    CString title;
    bool displayed = false;

private:
    CSchaltkraftErfasser& m_module;
    CSchaltkraftErfasser::Values m_values;
    float m_milliseconds = 10.0f;
    Progress m_progress;
};
