#include "graphic-modules/ui/SigCurvePlotPage.h"

#include "Bellcove/ResourceSea.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

constexpr UINT kLabel = 0xFFFF;
using P = CGSigCurvePlotPP;

const DialogTemplate kCurvesTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    230,
    150,
    L"Curves",
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kLabel, L"Plot type:", WS_VISIBLE, 7, 9, 50, 10},
        {WC_COMBOBOX, P::IdPlotType, L"", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VISIBLE, 60, 7, 100, 60},
        {WC_BUTTON, kLabel, L"Point style and size", BS_GROUPBOX | WS_VISIBLE, 7, 28, 216, 40},
        {WC_BUTTON, P::IdCross, L"X", BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 14, 42, 20,
         14},
        {WC_BUTTON, P::IdCircle, L"O", BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_VISIBLE, 36, 42, 20, 14},
        {WC_BUTTON, P::IdSquare, L"#", BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_VISIBLE, 58, 42, 20, 14},
        {WC_STATIC, kLabel, L"Point size:", WS_VISIBLE | WS_GROUP, 100, 45, 45, 10},
        {WC_EDIT, P::IdSize, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL, 150, 43, 50, 12},
        {WC_STATIC, kLabel, L"Line colours and thickness are set in the properties dialogue of the layout page.",
         WS_VISIBLE, 7, 80, 216, 20},
    }};
const platform::ui::DialogTemplateRegistration g_curvesTemplate(P::kTemplateId, kCurvesTemplate);

}  // namespace

CGSigCurvePlotPP::CGSigCurvePlotPP(CGSigCurvePlot& plot) : CElementPage(kTemplateId), m_plot(plot) { Fill(); }

void CGSigCurvePlotPP::Fill() {
    m_plotType = m_plot.PlotStyle();
    m_size = PageNumberText(m_plot.PointSize());
    m_pointStyle = m_plot.PointStyle();
    if (GetSafeHwnd() != nullptr) {
        UpdateData(FALSE);
        Enable();
    }
}

BOOL CGSigCurvePlotPP::OnInitDialog() {
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IdPlotType))) {
        combo->ResetContent();
        for (wchar_t const* item : {L"Curve plot", L"Points", L"Curve + points", L"Histogram"})
            combo->AddString(item);
    }
    BOOL const result = CElementPage::OnInitDialog();
    Enable();
    return result;
}

void CGSigCurvePlotPP::Enable() {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IdPlotType));
    int const type = combo != nullptr ? combo->GetCurSel() : m_plotType;
    bool const points = type == 1 || type == 2;
    for (int id : {IdSize, IdCross, IdCircle, IdSquare})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(points ? TRUE : FALSE);
}

void CGSigCurvePlotPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IdPlotType, m_plotType);
    DDX_Text(pDX, IdSize, m_size);
    DDX_Radio(pDX, IdCross, m_pointStyle);
}

BOOL CGSigCurvePlotPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    BOOL const handled = CElementPage::OnCommand(wParam, lParam);
    if (LOWORD(wParam) == IdPlotType && HIWORD(wParam) == CBN_SELCHANGE) {
        SetModified(TRUE);
        Enable();
    }
    return handled;
}

BOOL CGSigCurvePlotPP::OnApply() {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return FALSE;
    float size = m_plot.PointSize();
    ParsePageNumber(m_size, size);
    // A value the plot refuses leaves its style as it was.
    m_plot.SetPlotStyle(m_plotType, m_pointStyle, size);
    m_plot.LookupParams(lookup::write);
    m_plot.Invalidate(1);
    Fill();
    return CElementPage::OnApply();
}

void CGSigCurvePlotPP::OnReset() {
    Fill();
    CElementPage::OnReset();
}
