/*
 * Shows the points of a cover spectrogram in a list and edits them straight in the module, without
 * a pending copy. A selected row passes through OnNotify and ShowPoint into the edits; a button
 * passes through OnCommand to Act, which parses the edits, changes the module, has the result
 * computed and refills the list. The rows carry the point's index as item data, and that index
 * holds until the next change, so Fill has to follow each change.
 */
#include "spectrogram-3d/ui/GCoverPointsPP.h"

#include "platform/core/LibraryStrings.h"

#include "spectrogram-3d/ui/CoverPageControls.h"
#include "spectrogram-3d/ui/GCoverSpektro.h"
#include "spectrogram-3d/ui/TrivoltLibrary.h"

#include "graphic-modules/ui/ElementPages.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlNotifications.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListCtrl.h"

namespace {

constexpr DWORD kEditPoints = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kButtonPoints = BS_PUSHBUTTON | BS_ICON | WS_TABSTOP | WS_VISIBLE;
constexpr UINT kLabelPoints = 0xFFFF;
using PointsPage = CGCoverPointsPP;

const DialogTemplate kTemplatePoints{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    250,
    190,
    MAKEINTRESOURCEW(45041),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kLabelPoints, MAKEINTRESOURCEW(45042), WS_VISIBLE, 7, 5, 60, 10},
        {WC_LISTVIEW, PointsPage::IdList, L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7,
         16, 160, 110},
        {WC_EDIT, PointsPage::IdX, L"", kEditPoints, 7, 130, 50, 12},
        {WC_EDIT, PointsPage::IdY, L"", kEditPoints, 62, 130, 50, 12},
        {WC_EDIT, PointsPage::IdWidth, L"", kEditPoints, 117, 130, 50, 12},
        {WC_BUTTON, PointsPage::IdNew, MAKEINTRESOURCEW(45043), kButtonPoints, 175, 16, 68, 14},
        {WC_BUTTON, PointsPage::IdChange, MAKEINTRESOURCEW(45044), kButtonPoints, 175, 34, 68, 14},
        {WC_BUTTON, PointsPage::IdDelete, MAKEINTRESOURCEW(45045), kButtonPoints, 175, 52, 68, 14},
        {WC_BUTTON, kLabelPoints, MAKEINTRESOURCEW(45046), BS_GROUPBOX | WS_VISIBLE, 7, 148, 236, 32},
        {WC_STATIC, kLabelPoints, MAKEINTRESOURCEW(45047), WS_VISIBLE, 14, 163, 40, 10},
        {WC_EDIT, PointsPage::IdSum, L"", kEditPoints | ES_READONLY, 60, 161, 100, 12},
    }};
const platform::ui::DialogTemplateRegistration g_pointsTemplate(PointsPage::kTemplateId, kTemplatePoints);

// %g keeps six significant digits: 1234.5678 becomes 1234.57, and that is also what EditsToPoint
// gets back when the text is left as it is.
CString PointNumber(double value) {
    CString text;
    text.Format(L"%g", value);
    return text;
}

}  // namespace

CGCoverPointsPP::CGCoverPointsPP(CGCoverSpektro& module)
    : CPropertyPage3d(TrivoltDLL, kTemplateId, platform::LoadLibraryString(trivolt_text::PointsPageCaption)),
      m_module(module) {
    // Set before the window exists, so SumText has a value even if the page is not opened.
    m_sum = PointNumber(m_module.Ergebnis());
}

BOOL CGCoverPointsPP::OnInitDialog() {
    BOOL const result = CPropertyPage3d::OnInitDialog();
    if (auto* list = static_cast<CListCtrl*>(GetDlgItem(IdList))) {
        list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
        list->InsertColumn(0, platform::LoadLibraryString(trivolt_text::PointColumnX), LVCFMT_RIGHT, 46);
        list->InsertColumn(1, platform::LoadLibraryString(trivolt_text::PointColumnY), LVCFMT_RIGHT,
                           LVSCW_AUTOSIZE_USEHEADER);
        list->InsertColumn(2, platform::LoadLibraryString(trivolt_text::PointColumnWidth), LVCFMT_RIGHT, 46);
    }
    trivolt::SetUpCoverPageControls(
        *this, m_tips,
        {{IdNew, trivolt::IconNewPoint, platform::LoadLibraryString(trivolt_text::NewPointTip)},
         {IdChange, trivolt::IconChangePoint, platform::LoadLibraryString(trivolt_text::ChangePointTip)},
         {IdDelete, trivolt::IconDeletePoint, platform::LoadLibraryString(trivolt_text::DeletePointTip)}});
    // The lock can also change while the page is open, so Act and OnApply ask for it again.
    if (m_module.Locked())
        for (int id : {IdNew, IdChange, IdDelete, IdList})
            if (CWnd* control = GetDlgItem(id))
                control->EnableWindow(FALSE);
    Fill();
    return result;
}

BOOL CGCoverPointsPP::PreTranslateMessage(MSG* message) {
    if (m_tips.GetSafeHwnd() != nullptr)
        m_tips.RelayEvent(message);
    return CPropertyPage3d::PreTranslateMessage(message);
}

// Without a window only m_sum is renewed. With one, the list is rebuilt from nothing, which drops
// the selection. The module keeps half widths and the page shows full ones: 1.5 appears as 3.
void CGCoverPointsPP::Fill() {
    m_sum = PointNumber(m_module.Ergebnis());
    if (GetSafeHwnd() == nullptr)
        return;
    SetDlgItemText(IdSum, m_sum);
    auto* list = static_cast<CListCtrl*>(GetDlgItem(IdList));
    if (list == nullptr)
        return;
    list->DeleteAllItems();
    for (unsigned i = 0; i < m_module.NPunkte(); ++i) {
        int const row = list->InsertItem(static_cast<int>(i), PointNumber(m_module.PunktX(i)));
        list->SetItemText(row, 1, PointNumber(m_module.PunktY(i)));
        list->SetItemText(row, 2, PointNumber(2.0 * m_module.HalbeBreite(i)));
        list->SetItemData(row, i);
    }
}

// An index out of range, such as -1 for no selection, leaves the edits alone, so typed values stay
// available for a new point.
void CGCoverPointsPP::ShowPoint(int i) {
    if (i < 0 || static_cast<unsigned>(i) >= m_module.NPunkte() || GetSafeHwnd() == nullptr)
        return;
    auto const k = static_cast<unsigned>(i);
    SetDlgItemText(IdX, PointNumber(m_module.PunktX(k)));
    SetDlgItemText(IdY, PointNumber(m_module.PunktY(k)));
    SetDlgItemText(IdWidth, PointNumber(2.0 * m_module.HalbeBreite(k)));
}

// Uses i as row and as point index, which agree because Fill inserts the points in order.
// ShowPoint is called directly because a row that is already selected sends no change
// notification.
void CGCoverPointsPP::SelectPoint(int i) {
    auto* list = GetSafeHwnd() != nullptr ? static_cast<CListCtrl*>(GetDlgItem(IdList)) : nullptr;
    if (list == nullptr || i < 0 || i >= list->GetItemCount())
        return;
    list->SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list->EnsureVisible(i, FALSE);
    ShowPoint(i);
}

int CGCoverPointsPP::Selected() const {
    auto* list = static_cast<CListCtrl*>(GetDlgItem(IdList));
    if (list == nullptr)
        return -1;
    POSITION position = list->GetFirstSelectedItemPosition();
    if (position == nullptr)
        return -1;
    return static_cast<int>(list->GetItemData(list->GetNextSelectedItem(position)));
}

// Stops at the first text that is no number; x and y may then already be overwritten, so the
// values count only when it returns true. A width of 3 gives a halfWidth of 1.5.
bool CGCoverPointsPP::EditsToPoint(float& x, float& y, float& halfWidth) {
    CString xText, yText, widthText;
    GetDlgItemText(IdX, xText);
    GetDlgItemText(IdY, yText);
    GetDlgItemText(IdWidth, widthText);
    float width = 0.0F;
    if (!ParsePageNumber(xText, x) || !ParsePageNumber(yText, y) || !ParsePageNumber(widthText, width))
        return false;
    halfWidth = width / 2.0F;
    return true;
}

void CGCoverPointsPP::Act(int id) {
    if (m_module.Locked()) {
        AfxMessageBox(platform::LoadLibraryString(trivolt_text::FunctionLocked), MB_ICONINFORMATION);
        return;
    }
    float x = 0, y = 0, halfWidth = 0;
    // A new point needs no selection. Deleting needs no numbers, so a stray text in the edits does
    // not block it.
    int const selected = id == IdNew ? -1 : Selected();
    if ((id == IdNew || (id == IdChange && selected >= 0)) && !EditsToPoint(x, y, halfWidth)) {
        AfxMessageBox(platform::LoadLibraryString(trivolt_text::EnterNumber), MB_ICONEXCLAMATION);
        return;
    }
    bool done = false;
    if (id == IdNew) {
        m_module.NeuerPunkt(x, y, halfWidth);
        done = true;
    } else if (selected >= 0) {
        // Change and delete can still be refused by the module, and without a selected row nothing
        // is done; then the list stays untouched.
        done = id == IdChange ? m_module.PunktAendern(selected, x, y, halfWidth) : m_module.PunktLoeschen(selected);
    }
    if (!done)
        return;
    m_module.Invalidate(1);
    // Before Fill, which shows the sum computed here.
    m_module.ErgebnisBerechnen();
    Fill();
}

BOOL CGCoverPointsPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && (id == IdNew || id == IdChange || id == IdDelete)) {
        Act(id);
        return TRUE;
    }
    return CPropertyPage3d::OnCommand(wParam, lParam);
}

BOOL CGCoverPointsPP::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto const* header = reinterpret_cast<NMHDR const*>(lParam);
    // LVN_ITEMCHANGED covers the keyboard as well; NM_CLICK also comes for a row already selected
    // and so brings its stored values back over what was typed.
    if (header != nullptr && static_cast<int>(wParam) == IdList &&
        (header->code == NM_CLICK || header->code == LVN_ITEMCHANGED)) {
        ShowPoint(Selected());
    }
    return CPropertyPage3d::OnNotify(wParam, lParam, pResult);
}

// There is nothing left to hand over, since Act has already changed the module; returning FALSE
// under the lock keeps the sheet from closing.
BOOL CGCoverPointsPP::OnApply() {
    if (m_module.Locked()) {
        AfxMessageBox(platform::LoadLibraryString(trivolt_text::FunctionLocked), MB_ICONINFORMATION);
        return FALSE;
    }
    return CPropertyPage3d::OnApply();
}
