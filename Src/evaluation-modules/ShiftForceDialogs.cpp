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
        row.pane.Format(L"%d", ostrel::SchemePane(scheme, row.gear) + 1);
    }
    if (m_values.laneActive) {
        Row& row = m_rows.emplace_back();
        row.name = OstrelLoadString(ostrel_text::Lane);
        row.pane.Format(L"%d", ostrel::SchemePane(scheme, -1) + 1);
    }
}

void CSchaltkraftAuswerterSettingsDlg::Apply() {
    ostrel::ShiftingScheme const scheme = m_module.Scheme();
    for (Row const& row : m_rows) {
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
    m_module.ApplySettings(m_values);
}
