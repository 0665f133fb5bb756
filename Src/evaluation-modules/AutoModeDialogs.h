#pragma once
// What the automatic mode activator's two dialogs hold and decide, without their windows: the
// status dialog's texts (test step, gear, ratio, dwell time, one row per dimension) and the
// settings dialog's copy of the settings with its edits, the conversions between blocks and
// seconds, its Apply and which controls a test object in place locks. Main thread only.

#include "evaluation-modules/AutoModeActivator.h"

#include "platform/core/CString.h"

#include <vector>
#include "evaluation-modules/OstrelExport.h"

class OSTREL_EXPORT CAutoModeSettingsDlg {
public:
    enum column : int {
        col_row = 0,
        col_signal,
        col_start,
        col_end,
        col_step,
        col_split
    };
    // Controls that a test object in place disables.
    enum control : int {
        ctl_rows = 0,      // "^", "v", "+", "X"
        ctl_list,          // the dimensions' list
        ctl_ratio,         // "Gang aus Übersetzung ermitteln"
        ctl_sources,       // the speed-source and rotor combos
        ctl_dwell,         // dwell edit and spin
        ctl_lookAhead,     // look-ahead edit and spin
        ctl_hysteresis,    // "Gummi (%):"
        ctl_milestoneNow,  // "Jetzt!"
        ctl_apply,         // "Anwenden"
        ctl_minutes        // the milestone interval's edit
    };

    explicit CAutoModeSettingsDlg(CAutoModeActivator& module) : m_module(module) {}
    ~CAutoModeSettingsDlg();
    CAutoModeSettingsDlg(CAutoModeSettingsDlg const&) = delete;
    CAutoModeSettingsDlg& operator=(CAutoModeSettingsDlg const&) = delete;

    // Copies the module's settings, dimensions and milestone settings.
    void Load();
    CAutoModeActivator::Settings const& Settings() const { return m_settings; }
    CSetPoint const& Dimensions() const { return m_dimensions; }
    CAutoModeActivator::Milestones& Milestones() { return m_milestones; }
    bool Locked() const { return m_locked; }
    // A displayed window enables its controls anew when the lock changes.
    void SetLocked(bool locked);
    // Opens the window (a loaded copy), or brings it to the front.
    void Show();
    void Close() { displayed = false; }
    bool displayed = false;
    CAutoModeActivator& Module() { return m_module; }
    bool Enabled(control which) const;

    // A cell of the list; false (nothing changed) while locked or in the row-number column.
    bool EditCell(unsigned row, column which, float value);
    // "+": a dimension at the first free slot; false when none is free or no signal is given.
    bool AddDimension(int signal);
    // "X": only while more than one dimension is defined.
    bool RemoveDimension(unsigned row);
    // "^" / "v": the row swaps with its neighbour.
    bool MoveRow(unsigned row, bool up);

    // The edits' texts: blocks × block duration cut to 0.01 s.
    CString DwellText() const;
    CString LookAheadText() const;
    // What Apply makes of a time in seconds: trunc(seconds / block duration + 0.9) blocks.
    int BlocksOf(float seconds) const;
    // One up-down step from the seconds shown (delta below 0 is up): one block more or less, the
    // dwell at least 0, the look-ahead from 2 to the reservoir's capacity; as the edit shows it.
    CString SpinDwell(float seconds, int delta) const;
    CString SpinLookAhead(float seconds, int delta) const;

    // The first test step whose physical test step is the default gear; -1 when none is.
    int DefaultGearStep() const;
    // "Jetzt Gang setzen": the step's physical test step is the default and the commanded gear at
    // once; false for a step without one.
    bool SetGearNow(int step);

    struct Edits {
        float dwellSeconds = 0.0f;
        float lookAheadSeconds = 0.0f;
        float hysteresisPercent = 0.0f;
        float tolerancePercent = 5.0f;
        bool gearFromRatio = false;
        int speedA = -1, speedB = -1, rotorA = -1, rotorB = -1;
        int defaultGear = -1;
        bool milestones = false;
        float minutes = 3.0f;
        bool onlyInSteps = true;
    };
    // The settings as the controls show them.
    Edits CurrentEdits() const;
    // Ignored (false, no error) while locked: the controls' values go to the module whole. A
    // value that is no number, a negative time, tolerance or hysteresis, a time of more blocks
    // than can be counted or an interval not above 0 refuses the whole (false, the error says
    // which), nothing changed.
    bool Apply(Edits const& edits);
    CString error;

private:
    float Duration() const;
    // The blocks of the seconds shown, up to a million; `otherwise` for no number or no duration.
    int ShownBlocks(float seconds, int otherwise) const;
    bool Refuse(wchar_t const* label);

    CAutoModeActivator& m_module;
    CAutoModeActivator::Settings m_settings;
    CSetPoint m_dimensions;
    CAutoModeActivator::Milestones m_milestones;
    bool m_locked = false;
};

class OSTREL_EXPORT CAutoModeActivatorDlg {
public:
    struct Row {
        CString signal;
        CString value;
        CString cell;
    };

    explicit CAutoModeActivatorDlg(CAutoModeActivator& module) : m_module(module), m_settings(module) {}
    ~CAutoModeActivatorDlg();
    CAutoModeActivatorDlg(CAutoModeActivatorDlg const&) = delete;
    CAutoModeActivatorDlg& operator=(CAutoModeActivatorDlg const&) = delete;

    // The four fields and the rows from the module's last display.
    CString StepText() const;
    CString GearText() const;
    CString RatioText() const;
    CString DwellText() const;
    std::vector<Row> Rows() const;
    // Shown while milestones are enabled and a test object is inserted; percent of the interval.
    bool ProgressShown() const;
    int ProgressPosition() const;

    // Shows the window, or refreshes it and brings it to the front; the module then sends its
    // display every 0.5 s of data.
    void Show();
    void Close() {
        m_shown = false;
        m_module.ShowDisplay(false);
    }
    // The window shows the module's present state while shown.
    void Update();
    bool Shown() const { return m_shown; }
    // "Einstellungen...": the settings dialog takes the module's settings and is shown.
    CAutoModeSettingsDlg& OpenSettings() {
        m_settings.Show();
        return m_settings;
    }
    CAutoModeSettingsDlg& SettingsDialog() { return m_settings; }
    CString title;

private:
    CAutoModeActivator& m_module;
    CAutoModeSettingsDlg m_settings;
    bool m_shown = false;
};
