#include "graphic-modules/ui/PageFormatPage.h"

#include "graphic-modules/ui/ElementPages.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include "platform/core/Resources.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SpinButtonCtrl.h"

#include <algorithm>

namespace {

using PF = CPageFormatPP;
constexpr UINT kFormatLabel = 0xFFFF;
constexpr DWORD kFormatList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr int kScalingStep = 5;
constexpr int kMinScaling = 5;
constexpr int kMaxScaling = 200;

const DialogTemplate kPageFormatTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    230,
    150,
    MAKEINTRESOURCEW(41193),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, kFormatLabel, MAKEINTRESOURCEW(41194), BS_GROUPBOX | WS_VISIBLE, 7, 5, 216, 30},
        {WC_COMBOBOX, PF::IdPaper, L"", kFormatList, 14, 17, 200, 120},
        {WC_STATIC, kFormatLabel, MAKEINTRESOURCEW(41195), WS_VISIBLE, 7, 44, 100, 10},
        {WC_COMBOBOX, PF::IdUnit, L"", kFormatList, 110, 42, 50, 60},
        {WC_BUTTON, PF::IdBorders, MAKEINTRESOURCEW(41196), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 7, 60, 150, 10},
        {WC_STATIC, kFormatLabel, MAKEINTRESOURCEW(41197), WS_VISIBLE, 7, 76, 110, 10},
        {WC_EDIT, PF::IdScaling, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_NUMBER, 120, 74, 30, 12},
        {UPDOWN_CLASS, PF::IdSpin, L"", UDS_ARROWKEYS | WS_VISIBLE, 151, 74, 10, 12},
        {WC_STATIC, kFormatLabel, MAKEINTRESOURCEW(41198), WS_VISIBLE, 163, 76, 10, 10},
        {WC_BUTTON, PF::IdMultiPage, MAKEINTRESOURCEW(41199), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 7, 92, 200,
         10},
        {WC_STATIC, kFormatLabel, MAKEINTRESOURCEW(41200), WS_VISIBLE, 7, 112, 60, 10},
        {WC_BUTTON, PF::IdColour, L"", BS_OWNERDRAW | WS_DISABLED | WS_VISIBLE, 70, 110, 30, 12},
        {WC_BUTTON, PF::IdChangeColour, MAKEINTRESOURCEW(41053), WS_TABSTOP | WS_VISIBLE, 110, 109, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_pageFormatTemplate(PF::kTemplateId, kPageFormatTemplate);

}  // namespace

CPageFormatPP::CPageFormatPP(CGOutputWndContainer& page)
    : CPropertyPage3d(OrbelleUiDLL, kTemplateId, 0U), m_page(page) {
    Fill();
}

void CPageFormatPP::Fill() {
    m_unit = m_page.TheUnitMode() == 4 ? L"inch" : L"cm";
    m_borders = m_page.ShowsPageBorders() ? 1 : 0;
    m_multiPage = m_page.MultiPageValue();
    m_scaling = m_page.PrintScale();
    m_paperColour = m_page.GetPaperColor();
    if (GetSafeHwnd() != nullptr) {
        FillPapers();
        UpdateData(FALSE);
    }
}

void CPageFormatPP::FillPapers() {
    m_papers.clear();
    m_paperIndex = -1;
    float const width = m_page.PaperWidth();
    float const height = m_page.PaperHeight();
    if (CResourceSea* project = m_page.TheProjectSea()) {
        CResourceList list(project, L"GOutputWnd_PaperSizes");
        for (bool more = list.GotoHead(); more && static_cast<int>(m_papers.size()) < kMaxPapers;
             more = list.GotoNext()) {
            CResourceEntry* line = list.GetCurrentLine();
            Paper paper{line->GetStringFb(0, L""), line->GetFloatFb(1, 0.0F), line->GetFloatFb(2, 0.0F)};
            if (paper.width == width && paper.height == height && m_paperIndex < 0)
                m_paperIndex = static_cast<int>(m_papers.size());
            m_papers.push_back(paper);
        }
    }
    if (m_paperIndex < 0) {
        CString const unit = m_page.TheUnitMode() == 4 ? L"inch" : L"cm";
        CString own;
        own.Format(L"%.2f %s  x  %.2f %s", width, unit.GetString(), height, unit.GetString());
        CString rotated;
        rotated.Format(L"%.2f %s  x  %.2f %s", height, unit.GetString(), width, unit.GetString());
        m_paperIndex = static_cast<int>(m_papers.size());
        m_papers.push_back(Paper{own, width, height});
        m_papers.push_back(Paper{rotated, height, width});
    }
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IdPaper))) {
        combo->ResetContent();
        for (Paper const& paper : m_papers)
            combo->AddString(paper.label);
    }
}

BOOL CPageFormatPP::OnInitDialog() {
    CPropertyPage3d::OnInitDialog();
    if (auto* unit = static_cast<CComboBox*>(GetDlgItem(IdUnit))) {
        unit->ResetContent();
        unit->AddString(L"cm");
        unit->AddString(L"inch");
    }
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IdSpin)))
        spin->SetRange(10, kMaxScaling);
    FillPapers();
    UpdateData(FALSE);
    return TRUE;
}

void CPageFormatPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IdPaper, m_paperIndex);
    DDX_CBString(pDX, IdUnit, m_unit);
    DDX_Check(pDX, IdBorders, m_borders);
    DDX_Check(pDX, IdMultiPage, m_multiPage);
    DDX_Text(pDX, IdScaling, m_scaling);
}

BOOL CPageFormatPP::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto const* header = reinterpret_cast<NMHDR const*>(lParam);
    if (header != nullptr && header->idFrom == IdSpin && header->code == UDN_DELTAPOS) {
        auto const* delta = reinterpret_cast<NMUPDOWN const*>(lParam);
        UpdateData(TRUE);
        m_scaling = std::clamp(m_scaling + kScalingStep * delta->iDelta, kMinScaling, kMaxScaling);
        UpdateData(FALSE);
        SetModified(TRUE);
        *pResult = 1;
        return TRUE;
    }
    return CPropertyPage3d::OnNotify(wParam, lParam, pResult);
}

LRESULT CPageFormatPP::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (DrawColourSample(message, wParam, lParam, IdColour, m_paperColour))
        return TRUE;
    return CPropertyPage3d::WindowProc(message, wParam, lParam);
}

BOOL CPageFormatPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    UINT const code = HIWORD(wParam);
    if (id == IdChangeColour && code == BN_CLICKED) {
        CColorDialog dialog(m_paperColour, CC_FULLOPEN, this);
        if (dialog.DoModal() == IDOK) {
            m_paperColour = dialog.GetColor();
            SetModified(TRUE);
            if (CWnd* sample = GetDlgItem(IdColour))
                sample->Invalidate();
        }
        return TRUE;
    }
    if ((id == IdUnit || id == IdPaper) && code == CBN_SELCHANGE)
        SetModified(TRUE);
    if ((id == IdBorders || id == IdMultiPage) && code == BN_CLICKED)
        SetModified(TRUE);
    if (id == IdScaling && code == EN_CHANGE)
        SetModified(TRUE);
    return CPropertyPage3d::OnCommand(wParam, lParam);
}

BOOL CPageFormatPP::OnApply() {
    UpdateData(TRUE);
    // Existing lengths are not converted: the page reads them in the new unit.
    m_page.SetUnitMode(m_unit == L"inch" ? 4 : 2);
    if (m_paperIndex >= 0 && m_paperIndex < static_cast<int>(m_papers.size()))
        m_page.SetPaperSize(m_papers[m_paperIndex].width, m_papers[m_paperIndex].height);
    m_page.SetPageFormatFlags(m_borders, m_multiPage, m_scaling);
    m_page.SetPaperColor(m_paperColour);
    m_page.CGOutputWndContainer::LookupData(lookup::write);
    m_page.Invalidate(1);
    return CPropertyPage3d::OnApply();
}

void CPageFormatPP::OnReset() {
    Fill();
    CPropertyPage3d::OnReset();
}
