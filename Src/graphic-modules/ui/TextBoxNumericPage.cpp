#include "graphic-modules/ui/TextBoxNumericPage.h"

#include "graphic-modules/OrbelleUiTextIds.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

constexpr UINT kNumericLabel = 0xFFFF;
using NP = CGTextBoxNumericPP;

const DialogTemplate kNumericTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    230,
    150,
    MAKEINTRESOURCEW(41271),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kNumericLabel, MAKEINTRESOURCEW(41272), WS_VISIBLE, 7, 8, 216, 10},
        {WC_EDIT, NP::IdFormat, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL, 7, 20, 120, 12},
        {WC_STATIC, kNumericLabel, MAKEINTRESOURCEW(orbelleui_text::NumericExamples), WS_VISIBLE, 7, 38, 216, 30},
        {WC_BUTTON, kNumericLabel, MAKEINTRESOURCEW(41273), BS_GROUPBOX | WS_VISIBLE, 7, 74, 216, 56},
        {WC_BUTTON, NP::IdZeroByFormat, MAKEINTRESOURCEW(41274),
         BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 14, 86, 150, 10},
        {WC_BUTTON, NP::IdZeroAsZero, MAKEINTRESOURCEW(41275), BS_AUTORADIOBUTTON | WS_VISIBLE, 14, 100, 150, 10},
        {WC_BUTTON, NP::IdZeroBlank, MAKEINTRESOURCEW(41276), BS_AUTORADIOBUTTON | WS_VISIBLE, 14, 114, 150, 10},
    }};
const platform::ui::DialogTemplateRegistration g_numericTemplate(NP::kTemplateId, kNumericTemplate);

}  // namespace

CGTextBoxNumericPP::CGTextBoxNumericPP(CGTextBoxNumeric& box) : CElementPage(kTemplateId), m_box(box) { Fill(); }

void CGTextBoxNumericPP::Fill() {
    m_format = m_box.Format();
    m_zeroMode = m_box.ZeroMode();
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
}

void CGTextBoxNumericPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdFormat, m_format);
    DDX_Radio(pDX, IdZeroByFormat, m_zeroMode);
}

BOOL CGTextBoxNumericPP::OnApply() {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return FALSE;
    // The box hands its format one double: a format that reads anything else is refused too.
    CString const problem = m_box.SetFormat(m_format);
    if (!problem.IsEmpty()) {
        AfxMessageBox(problem, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (m_zeroMode >= 0 && m_zeroMode <= 2)
        m_box.SetZeroMode(m_zeroMode);
    m_box.Invalidate(1);
    // The numeric entry itself is written with the next Save.
    m_box.LookupParams(lookup::write);
    return CElementPage::OnApply();
}

void CGTextBoxNumericPP::OnReset() {
    Fill();
    CElementPage::OnReset();
}
