#include "graphic-modules/ui/SigCurvePlotPage.h"

#include "graphic-modules/GTextBox.h"
#include "graphic-modules/OrbelleStrings.h"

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

const DialogTemplate kCaptionTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    230,
    150,
    L"Caption",
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, kLabel, L"Plot Title", BS_GROUPBOX | WS_VISIBLE, 7, 5, 216, 50},
        {WC_STATIC, kLabel, L"Graphics module for title:", WS_VISIBLE, 14, 19, 95, 10},
        {WC_COMBOBOX, CGLegendePP::IdTitleBox, L"", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VISIBLE, 112, 17, 104, 60},
        {WC_BUTTON, CGLegendePP::IdTitle, L"Automatically set title", BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 14, 36,
         150, 10},
        {WC_BUTTON, kLabel, L"Curve captions", BS_GROUPBOX | WS_VISIBLE, 7, 62, 216, 64},
        {WC_STATIC, kLabel, L"Graph. module for captions:", WS_VISIBLE, 14, 76, 95, 10},
        {WC_COMBOBOX, CGLegendePP::IdLegendBox, L"", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VISIBLE, 112, 74, 104, 60},
        {WC_BUTTON, CGLegendePP::IdLegend, L"Show captions", BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 14, 93, 90, 10},
        {WC_BUTTON, CGLegendePP::IdCondensed, L"condensed", BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 112, 93, 90, 10},
    }};
const platform::ui::DialogTemplateRegistration g_captionTemplate(CGLegendePP::kTemplateId, kCaptionTemplate);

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

// ---- Caption ----

CGLegendePP::CGLegendePP(CGSigCurvePlot& plot) : CElementPage(kTemplateId), m_plot(plot) { Fill(); }

void CGLegendePP::Fill() {
    m_title = m_plot.TitleSwitch();
    m_legend = m_plot.LegendSwitch();
    m_condensed = m_plot.CondensedSwitch();
    if (GetSafeHwnd() != nullptr) {
        UpdateData(FALSE);
        FillBoxCombo(IdTitleBox, m_plot.TitleBox(), 0);
        FillBoxCombo(IdLegendBox, m_plot.LegendBox(), 1);
        if (CWnd* condensed = GetDlgItem(IdCondensed))
            condensed->EnableWindow(m_legend != 0 ? TRUE : FALSE);
    }
}

void CGLegendePP::FillBoxCombo(int id, CGraphMod* current, int fromParent) {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
    if (combo == nullptr)
        return;
    combo->ResetContent();
    combo->SetItemDataPtr(combo->AddString(OrbelleLoadString(4)), nullptr);
    int selected = 0;
    if (m_plot.TopGraphModule() != nullptr) {
        CObList boxes;
        m_plot.FindGraphMods(1, &boxes, fromParent, nullptr);
        for (POSITION position = boxes.GetHeadPosition(); position != nullptr;) {
            auto* box = dynamic_cast<CGraphMod*>(boxes.GetNext(position));
            if (box == nullptr)
                continue;
            int const index = combo->AddString(box->UserIfName());
            combo->SetItemDataPtr(index, box);
            if (box == current)
                selected = index;
        }
    }
    combo->SetCurSel(selected);
}

BOOL CGLegendePP::OnInitDialog() {
    BOOL const result = CElementPage::OnInitDialog();
    Fill();
    return result;
}

void CGLegendePP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Check(pDX, IdLegend, m_legend);
    DDX_Check(pDX, IdTitle, m_title);
    DDX_Check(pDX, IdCondensed, m_condensed);
}

BOOL CGLegendePP::OnCommand(WPARAM wParam, LPARAM lParam) {
    BOOL const handled = CElementPage::OnCommand(wParam, lParam);
    int const id = LOWORD(wParam);
    if ((id == IdTitleBox || id == IdLegendBox) && HIWORD(wParam) == CBN_SELCHANGE)
        SetModified(TRUE);
    if (id == IdLegend && HIWORD(wParam) == BN_CLICKED)
        if (CWnd* condensed = GetDlgItem(IdCondensed))
            condensed->EnableWindow(IsDlgButtonChecked(IdLegend) != 0 ? TRUE : FALSE);
    return handled;
}

CGTextBox* CGLegendePP::Chosen(int id, int fromParent) {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
    if (combo == nullptr || combo->GetCurSel() <= 0)
        return nullptr;
    auto* box = static_cast<CGraphMod*>(combo->GetItemDataPtr(combo->GetCurSel()));
    // Deleted meanwhile, or no longer a text box: none.
    if (box == nullptr || m_plot.VerifyGraphMod(1, box, fromParent) == 0)
        return nullptr;
    return dynamic_cast<CGTextBox*>(box);
}

BOOL CGLegendePP::OnApply() {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return FALSE;
    CGTextBox* title = GetSafeHwnd() != nullptr ? Chosen(IdTitleBox, 0) : nullptr;
    CGTextBox* legend = GetSafeHwnd() != nullptr ? Chosen(IdLegendBox, 1) : nullptr;
    m_plot.SetTitleBox(title);
    m_plot.SetLegendenBox(legend);
    m_plot.SetLegendSwitches(title != nullptr ? m_title : 0, legend != nullptr ? m_legend : 0, m_condensed);
    m_plot.LookupParams(lookup::write);
    m_plot.LegendeAktualisieren();
    Fill();
    return CElementPage::OnApply();
}

void CGLegendePP::OnReset() {
    Fill();
    CElementPage::OnReset();
}
