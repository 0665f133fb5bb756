/*
 * The two dialogs hold edited copies of their module's values: Load fills them, the window changes
 * them through the accessors, and Apply hands them back. This state exists whether or not a window
 * library is registered, so each use of the window hook checks for null first. Both destructors
 * tell that library to forget the dialog, because it was given the dialog by reference.
 */
#include "evaluation-modules/ShiftForceDialogs.h"

#include "evaluation-modules/OstrelStrings.h"
#include "evaluation-modules/OstrelWindows.h"
#include "evaluation-modules/ShiftForceParameters.h"

#include "Dunmere/QtParamInstance.h"

#include <cmath>
#include <cwchar>

CSchaltkraftAuswerterSettingsDlg::~CSchaltkraftAuswerterSettingsDlg() {
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ForgetDialog(this);
}

void CSchaltkraftAuswerterSettingsDlg::Show() {
    if (CModule::CurrentUserLevel() <= 0)
        return;
    Load();
    displayed = true;
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ShowShiftForceSettings(*this);
}

void CSchaltkraftAuswerterSettingsDlg::Load() {
    m_values = m_module.CurrentSettings();
    m_width = 2.0f * m_values.laneHalfWidth;
    ostrel::ShiftingScheme const scheme = m_module.Scheme();
    CQtParamInstance params(nullptr);
    bool const ids = CQtParamInstance::ShowIdsInDialogs();
    m_rows.clear();
    for (auto const& [key, name] : params.PhysMode()) {
        Row& row = m_rows.emplace_back();
        row.gear = key.part[0];
        if (ids)
            row.name.Format(L"%s [%d]", name.name, row.gear);
        else
            row.name = name.name;
        row.left = ostrel::SchemeLeft(scheme, row.gear);
        // Panes count from 0 in the scheme and from 1 in the dialog: pane 0 is shown as "1", and
        // Apply turns it back into 0.
        row.pane.Format(L"%d", ostrel::SchemePane(scheme, row.gear) + 1);
    }
    if (m_values.laneActive) {
        // The lane's row keeps the default gear -1, which is also its key in the scheme.
        Row& row = m_rows.emplace_back();
        row.name = OstrelLoadString(ostrel_text::Lane);
        row.pane.Format(L"%d", ostrel::SchemePane(scheme, -1) + 1);
    }
}

void CSchaltkraftAuswerterSettingsDlg::Apply() {
    ostrel::ShiftingScheme const scheme = m_module.Scheme();
    for (Row const& row : m_rows) {
        // Text that begins with a number counts up to where the number ends, so "2x" gives pane 1.
        // Other text falls back to the scheme copied above.
        int pane = 0;
        if (std::swscanf(row.pane.GetString(), L"%d", &pane) == 1)
            --pane;
        else
            pane = ostrel::SchemePane(scheme, row.gear);
        m_module.SetSchemeEntry(row.gear, row.left, pane);
    }
    // A width that is not a number keeps the half width there was.
    if (std::isfinite(m_width) && m_width >= 0.0f)
        m_values.laneHalfWidth = m_width / 2.0f;
    // Must follow the loop: SetSchemeEntry changes only the scheme in memory, and the write that
    // ApplySettings starts stores it together with the settings.
    m_module.ApplySettings(m_values);
}

// ---- the recorder ----

namespace {

// The physical mode's name, "-N-" for a negative gear; with its id when ids are shown.
CString GearName(CQtParamInstance const& params, int gear, bool ids) {
    if (gear < 0)
        return L"-N-";
    CString name;
    // A gear that is not in the table leaves the name empty, so with ids shown only the bracketed
    // number remains.
    for (auto const& [key, entry] : params.PhysMode())
        if (key.part[0] == gear) {
            name = entry.name;
            break;
        }
    if (ids) {
        CString withId;
        withId.Format(L"%s [%d]", name.GetString(), gear);
        return withId;
    }
    return name;
}

}  // namespace

CSchaltkraftErfasserDlg::~CSchaltkraftErfasserDlg() {
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ForgetDialog(this);
}

void CSchaltkraftErfasserDlg::Load() {
    m_values = m_module.DialogValues();
    m_milliseconds = m_values.resolution * 1000.0f;
}

void CSchaltkraftErfasserDlg::Show() {
    Load();
    displayed = true;
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ShowShiftForceRecorderDialog(*this);
}

void CSchaltkraftErfasserDlg::Apply() {
    CSchaltkraftErfasser::Values values = m_values;
    // Asked for again here, so that an unusable entry falls back to what the module holds now and
    // not to what it held at Load.
    CSchaltkraftErfasser::Values const present = m_module.DialogValues();
    values.resolution = std::isfinite(m_milliseconds) ? m_milliseconds * 0.001f : present.resolution;
    if (!std::isfinite(values.maximumTime))
        values.maximumTime = present.maximumTime;
    m_module.ApplyDialogValues(values);
}

void CSchaltkraftErfasserDlg::ShowProgress() {
    CSchaltkraftErfasser::Progress const progress = m_module.LastProgress();
    m_progress.measuring = progress.measuring;
    m_progress.points.Format(L"%d", progress.points);
    for (size_t i = 0; i < 4; ++i)
        m_progress.values[i].Format(L"%.3f", progress.values[i]);
    // In state 0 the gear texts keep what an earlier progress put there.
    if (progress.state != 0) {
        CQtParamInstance const params(nullptr);
        bool const ids = CQtParamInstance::ShowIdsInDialogs();
        m_progress.from = GearName(params, progress.gearFrom, ids);
        m_progress.to = GearName(params, progress.gearTo, ids);
    }
    // The texts above are brought up to date even while the dialog is closed; only the window's
    // refresh depends on this flag.
    if (displayed)
        if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
            windows->RefreshShiftForceRecorderProgress(*this);
}
