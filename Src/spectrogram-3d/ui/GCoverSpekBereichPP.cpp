/*
 * Carries a cover spectrogram's ranges and two switches through three stages: the module, the
 * string and int members, and the controls. Fill runs from the module outwards, UpdateData moves
 * between members and controls, and OnApply brings the input back, parses it and lets the module
 * judge the range before anything else is set. The exchange holds plain strings, so a bad number
 * is refused in OnApply and not in DoDataExchange.
 */
#include "spectrogram-3d/ui/GCoverSpekBereichPP.h"

#include "platform/core/LibraryStrings.h"

#include "spectrogram-3d/ui/GCoverSpektro.h"
#include "spectrogram-3d/ui/TrivoltLibrary.h"

#include "graphic-modules/ui/ElementPages.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

constexpr DWORD kEditRange = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kCheckRange = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr UINT kLabelRange = 0xFFFF;
using RangePage = CGCoverSpekBereichPP;

const DialogTemplate kTemplateRange{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    250,
    120,
    MAKEINTRESOURCEW(45048),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kLabelRange, MAKEINTRESOURCEW(45049), WS_VISIBLE, 14, 16, 50, 10},
        {WC_EDIT, RangePage::IdXMin, L"", kEditRange, 70, 14, 70, 12},
        {WC_EDIT, RangePage::IdXMax, L"", kEditRange, 150, 14, 70, 12},
        {WC_STATIC, kLabelRange, MAKEINTRESOURCEW(45050), WS_VISIBLE, 14, 34, 50, 10},
        {WC_EDIT, RangePage::IdYMin, L"", kEditRange, 70, 32, 70, 12},
        {WC_EDIT, RangePage::IdYMax, L"", kEditRange, 150, 32, 70, 12},
        {WC_BUTTON, RangePage::IdAutomatic, MAKEINTRESOURCEW(45051), kCheckRange, 14, 54, 220, 10},
        {WC_BUTTON, RangePage::IdDb, MAKEINTRESOURCEW(45052), kCheckRange, 14, 72, 220, 10},
    }};
const platform::ui::DialogTemplateRegistration g_rangeTemplate(RangePage::kTemplateId, kTemplateRange);

}  // namespace

CGCoverSpekBereichPP::CGCoverSpekBereichPP(CGCoverSpektro& module)
    : CPropertyPage3d(TrivoltDLL, kTemplateId, platform::LoadLibraryString(trivolt_text::RangePageCaption)),
      m_module(module) {
    Fill();
}

// The constructor calls this before there is a window, so the controls are touched only when the
// handle exists.
void CGCoverSpekBereichPP::Fill() {
    CGCoverSpektro::Range const& range = m_module.Ranges();
    m_xMin = PageNumberText(range.xMin);
    m_xMax = PageNumberText(range.xMax);
    m_yMin = PageNumberText(range.yMin);
    m_yMax = PageNumberText(range.yMax);
    m_automatic = m_module.RangesFromVisualizer() ? 1 : 0;
    m_dB = m_module.ValuesInDb() ? 1 : 0;
    if (GetSafeHwnd() != nullptr) {
        UpdateData(FALSE);
        Enable();
    }
}

BOOL CGCoverSpekBereichPP::OnInitDialog() {
    BOOL const result = CPropertyPage3d::OnInitDialog();
    Fill();
    return result;
}

// Activation loads the module's values again, which picks up changes made elsewhere and replaces
// typed text that was not applied.
BOOL CGCoverSpekBereichPP::OnSetActive() {
    Fill();
    return CPropertyPage3d::OnSetActive();
}

void CGCoverSpekBereichPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdXMin, m_xMin);
    DDX_Text(pDX, IdXMax, m_xMax);
    DDX_Text(pDX, IdYMin, m_yMin);
    DDX_Text(pDX, IdYMax, m_yMax);
    DDX_Check(pDX, IdAutomatic, m_automatic);
    DDX_Check(pDX, IdDb, m_dB);
}

// Goes by the member m_automatic, not by the check box, so the member has to be up to date.
void CGCoverSpekBereichPP::Enable() {
    // Ranges that follow the data are not typed in.
    bool const on = !m_module.Locked() && m_automatic == 0;
    for (int id : {IdXMin, IdXMax, IdYMin, IdYMax})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
}

BOOL CGCoverSpekBereichPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const code = HIWORD(wParam);
    if (code == BN_CLICKED || code == EN_CHANGE)
        SetModified(TRUE);
    if (code == BN_CLICKED && LOWORD(wParam) == IdAutomatic && GetSafeHwnd() != nullptr) {
        // Fetches the new state of the check box for Enable; the typed ranges come along as
        // strings and are not parsed yet.
        UpdateData(TRUE);
        Enable();
    }
    return CPropertyPage3d::OnCommand(wParam, lParam);
}

BOOL CGCoverSpekBereichPP::OnApply() {
    if (m_module.Locked()) {
        AfxMessageBox(platform::LoadLibraryString(trivolt_text::FunctionLocked), MB_ICONINFORMATION);
        return FALSE;
    }
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return FALSE;
    // Filled apart from the module, so that three good numbers and one bad one change nothing
    // there.
    CGCoverSpektro::Range range;
    bool const numbers = ParsePageNumber(m_xMin, range.xMin) && ParsePageNumber(m_xMax, range.xMax) &&
                         ParsePageNumber(m_yMin, range.yMin) && ParsePageNumber(m_yMax, range.yMax);
    if (!numbers || !m_module.SetRanges(range)) {
        AfxMessageBox(platform::LoadLibraryString(trivolt_text::RangeInvalid), MB_ICONSTOP);
        return FALSE;
    }
    // The order matters: SkalierungUebernehmen depends on whether the ranges follow the
    // visualiser, the result depends on the dB switch, and Informieren has to store the ranges
    // that stand at the end.
    m_module.SetRangesFromVisualizer(m_automatic != 0);
    m_module.SetValuesInDb(m_dB != 0);
    m_module.SkalierungUebernehmen();
    m_module.ErgebnisBerechnen();
    m_module.Informieren(lookup::write);
    m_module.Invalidate(1);
    // The ranges may have just been replaced by the visualiser's, so the edits are loaded anew.
    Fill();
    return CPropertyPage3d::OnApply();
}
