#pragma once
// What the shift-force evaluator's settings dialog holds and decides, without its window: the
// shifting scheme's rows (gear, left or right, pane counted from 1), the idle-lane geometry, the
// lane measurement, the acceptance thresholds and the result key, loaded from the module and
// handed back by Apply. Main thread only.

#include "evaluation-modules/ShiftForceEvaluator.h"

#include "platform/core/CString.h"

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

    static constexpr wchar_t const* kTitle = L"Shift Force Evaluation Settings";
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
