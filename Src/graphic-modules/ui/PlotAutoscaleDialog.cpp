#include "graphic-modules/ui/PlotAutoscaleDialog.h"

#include "graphic-modules/GAutoscaler.h"
#include "graphic-modules/OrbelleStrings.h"
#include "graphic-modules/ui/ElementPages.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

using AutoscaleDialog = CPlotAutoscaleDialog;
constexpr UINT kAutoscaleLabel = 0xFFFF;
constexpr DWORD kAutoscaleEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kAutoscaleButton = WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kAutoscaleTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    250,
    104,
    MAKEINTRESOURCEW(41209),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kAutoscaleLabel, MAKEINTRESOURCEW(41210), WS_VISIBLE, 20, 7, 100, 10},
        {WC_STATIC, kAutoscaleLabel, MAKEINTRESOURCEW(41211), WS_VISIBLE, 150, 7, 90, 10},
        {WC_STATIC, kAutoscaleLabel, MAKEINTRESOURCEW(41212), WS_VISIBLE, 7, 24, 10, 10},
        {WC_EDIT, AutoscaleDialog::IdXFrom, L"", kAutoscaleEdit, 20, 22, 48, 12},
        {WC_EDIT, AutoscaleDialog::IdXTo, L"", kAutoscaleEdit, 72, 22, 48, 12},
        {WC_BUTTON, AutoscaleDialog::IdXArrow, MAKEINTRESOURCEW(41213), kAutoscaleButton, 124, 21, 22, 14},
        {WC_EDIT, AutoscaleDialog::IdXDataFrom, L"", kAutoscaleEdit, 150, 22, 44, 12},
        {WC_EDIT, AutoscaleDialog::IdXDataTo, L"", kAutoscaleEdit, 198, 22, 44, 12},
        {WC_STATIC, kAutoscaleLabel, MAKEINTRESOURCEW(41214), WS_VISIBLE, 7, 46, 10, 10},
        {WC_EDIT, AutoscaleDialog::IdYFrom, L"", kAutoscaleEdit, 20, 44, 48, 12},
        {WC_EDIT, AutoscaleDialog::IdYTo, L"", kAutoscaleEdit, 72, 44, 48, 12},
        {WC_BUTTON, AutoscaleDialog::IdYArrow, MAKEINTRESOURCEW(41213), kAutoscaleButton, 124, 43, 22, 14},
        {WC_EDIT, AutoscaleDialog::IdYDataFrom, L"", kAutoscaleEdit, 150, 44, 44, 12},
        {WC_EDIT, AutoscaleDialog::IdYDataTo, L"", kAutoscaleEdit, 198, 44, 44, 12},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41015), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 134, 82, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41016), kAutoscaleButton, 192, 82, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_autoscaleTemplate(AutoscaleDialog::kTemplateId, kAutoscaleTemplate);

}  // namespace

CPlotAutoscaleDialog::CPlotAutoscaleDialog(orbelle::PlotScaleValues& values, CWnd* parent)
    : CDialog3d(OrbelleUiDLL, kTemplateId, parent), m_values(values), m_edit(values) {}

void CPlotAutoscaleDialog::Show(Row const& row, orbelle::PlotScaleValues::Axis const& axis) {
    m_showing = true;
    SetDlgItemText(row.from, PageNumberText(axis.from));
    SetDlgItemText(row.to, PageNumberText(axis.to));
    SetDlgItemText(row.dataFrom, PageNumberText(axis.dataFrom));
    SetDlgItemText(row.dataTo, PageNumberText(axis.dataTo));
    m_showing = false;
}

BOOL CPlotAutoscaleDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    Show(kX, m_edit.x);
    Show(kY, m_edit.y);
    for (auto const& [row, axis] : {std::pair{kX, m_edit.x}, std::pair{kY, m_edit.y}})
        for (int id : {row.arrow, row.from, row.to})
            if (CWnd* control = GetDlgItem(id))
                control->EnableWindow(axis.attached ? FALSE : TRUE);
    return TRUE;
}

bool CPlotAutoscaleDialog::Read(Row const& row, orbelle::PlotScaleValues::Axis& axis, bool scaling) {
    bool valid = true;
    auto take = [&](int id, float& value) {
        CString text;
        GetDlgItemText(id, text);
        valid = ParsePageNumber(text, value) && valid;
    };
    if (scaling) {
        take(row.from, axis.from);
        take(row.to, axis.to);
    }
    take(row.dataFrom, axis.dataFrom);
    take(row.dataTo, axis.dataTo);
    return valid;
}

void CPlotAutoscaleDialog::TakeDataInterval(Row const& row, orbelle::PlotScaleValues::Axis& axis) {
    if (!Read(row, axis, false))
        return;
    CGAutoscaler::SetAreaAndScaling(axis.dataFrom, axis.dataTo, axis.step, axis.from, axis.to);
    Show(row, axis);
}

void CPlotAutoscaleDialog::OnOK() {
    if (!Read(kX, m_edit.x, true) || !Read(kY, m_edit.y, true) || !(m_edit.x.from < m_edit.x.to) ||
        !(m_edit.y.from < m_edit.y.to)) {
        AfxMessageBox(OrbelleLoadString(orbelle_text::InvalidScaling), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (m_xEdited)
        CGAutoscaler::SetScaling(m_edit.x.from, m_edit.x.to, m_edit.x.step);
    if (m_yEdited)
        CGAutoscaler::SetScaling(m_edit.y.from, m_edit.y.to, m_edit.y.step);
    m_values = m_edit;
    EndDialog(IDOK);
}

BOOL CPlotAutoscaleDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    UINT const code = HIWORD(wParam);
    if (code == EN_CHANGE && !m_showing) {
        if (id == IdXFrom || id == IdXTo)
            m_xEdited = true;
        if (id == IdYFrom || id == IdYTo)
            m_yEdited = true;
    }
    if (code == BN_CLICKED && id == IdXArrow) {
        TakeDataInterval(kX, m_edit.x);
        return TRUE;
    }
    if (code == BN_CLICKED && id == IdYArrow) {
        TakeDataInterval(kY, m_edit.y);
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}
