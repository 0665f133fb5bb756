/*
 * Runs a property page with two lists, the pages attached to this one as carbon copies and the
 * sibling pages still available. The buttons and double clicks attach or detach the chosen page on
 * the output page at once, after which both lists are rebuilt from its state. The lists themselves
 * therefore hold no state of their own, just pointers to pages they do not own. The check box for
 * hiding the copies goes through m_hide and is also passed on with the click.
 */
#include "graphic-modules/ui/CarbonCopyPage.h"

#include "graphic-modules/ui/OrbelleUiImages.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"

#include <algorithm>
#include <utility>

namespace {

using Page = CCarbonCopyPP;
constexpr UINT kCarbonLabel = 0xFFFF;
// LBS_NOTIFY is needed for the double clicks that OnCommand handles. Without LBS_SORT, entries
// stay in the order in which they are added.
constexpr DWORD kCarbonList = WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
constexpr DWORD kCarbonButton = WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kCarbonCopyTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    220,
    140,
    MAKEINTRESOURCEW(41018),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kCarbonLabel, MAKEINTRESOURCEW(41019), WS_VISIBLE, 7, 5, 90, 26},
        {WC_LISTBOX, Page::IdShown, L"", kCarbonList, 7, 32, 90, 86},
        {WC_BUTTON, Page::IdAttach, MAKEINTRESOURCEW(41020), kCarbonButton, 101, 54, 18, 14},
        {WC_BUTTON, Page::IdDetach, MAKEINTRESOURCEW(41021), kCarbonButton, 101, 74, 18, 14},
        {WC_STATIC, kCarbonLabel, MAKEINTRESOURCEW(41022), WS_VISIBLE, 123, 5, 90, 26},
        {WC_LISTBOX, Page::IdAvailable, L"", kCarbonList, 123, 32, 90, 86},
        {WC_BUTTON, Page::IdHide, MAKEINTRESOURCEW(41023), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 7, 124, 150, 10},
    }};
// Registered during static setup so that the constructor can refer to the template by its id; must
// stay below the template it uses.
const platform::ui::DialogTemplateRegistration g_carbonCopyTemplate(Page::kTemplateId, kCarbonCopyTemplate);

}  // namespace

CCarbonCopyPP::CCarbonCopyPP(CGOutputWndContainer& page)
    : CPropertyPage3d(OrbelleUiDLL, kTemplateId, 0U), m_page(page) {
    // No window exists yet, so this sets just m_hide. The lists have to wait for OnInitDialog.
    Fill();
}

void CCarbonCopyPP::Fill() {
    m_hide = m_page.HideCarbonCopies();
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
}

BOOL CCarbonCopyPP::OnInitDialog() {
    CPropertyPage3d::OnInitDialog();
    for (auto [id, icon] :
         {std::pair{IdAttach, orbelle_images::AttachCopyIcon}, std::pair{IdDetach, orbelle_images::DetachCopyIcon}})
        if (auto* button = static_cast<CButton*>(GetDlgItem(id)))
            button->SetIcon(orbelle_images::Icon(icon));
    FillLists();
    return TRUE;
}

// Rebuilds both lists from the page. Siblings that are already attached are left out on the right:
// with siblings A, B and C and B attached, the left list shows B and the right one A and C.
void CCarbonCopyPP::FillLists() {
    auto* shown = static_cast<CListBox*>(GetDlgItem(IdShown));
    auto* available = static_cast<CListBox*>(GetDlgItem(IdAvailable));
    if (shown == nullptr || available == nullptr)
        return;
    shown->ResetContent();
    available->ResetContent();
    std::vector<CGOutputWndContainer*> const& copies = m_page.CarbonCopies();
    // Each entry carries its page as item data, so a choice is found by pointer and two pages with
    // the same layout name stay distinct.
    for (CGOutputWndContainer* copy : copies)
        shown->SetItemDataPtr(shown->AddString(copy->LayoutName()), copy);
    CObList siblings;
    m_page.FindSiblingPages(&siblings);
    for (POSITION position = siblings.GetHeadPosition(); position != nullptr;) {
        auto* sibling = dynamic_cast<CGOutputWndContainer*>(siblings.GetNext(position));
        if (sibling != nullptr && std::find(copies.begin(), copies.end(), sibling) == copies.end())
            available->SetItemDataPtr(available->AddString(sibling->LayoutName()), sibling);
    }
}

// Gives null when the list is missing or nothing is selected. The cast back is valid because
// FillLists stored pointers of exactly this type.
CGOutputWndContainer* CCarbonCopyPP::Selected(int listId) {
    auto* list = static_cast<CListBox*>(GetDlgItem(listId));
    int const index = list != nullptr ? list->GetCurSel() : LB_ERR;
    return index == LB_ERR ? nullptr : static_cast<CGOutputWndContainer*>(list->GetItemDataPtr(index));
}

BOOL CCarbonCopyPP::OnSetActive() {
    BOOL const active = CPropertyPage3d::OnSetActive();
    // Checked on each activation, so a change of the edit mode made while another tab was open
    // takes effect on return. In mode 1 all five controls are disabled.
    bool const enabled = m_page.EditModeValue() != 1;
    for (int id : {IdShown, IdAttach, IdDetach, IdHide, IdAvailable})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(enabled ? TRUE : FALSE);
    return active;
}

void CCarbonCopyPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Check(pDX, IdHide, m_hide);
}

BOOL CCarbonCopyPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    UINT const code = HIWORD(wParam);
    // A double click on an entry does the same as selecting it and pressing the button beside the
    // lists.
    bool const attach = (id == IdAttach && code == BN_CLICKED) || (id == IdAvailable && code == LBN_DBLCLK);
    bool const detach = (id == IdDetach && code == BN_CLICKED) || (id == IdShown && code == LBN_DBLCLK);
    if (attach || detach) {
        // With nothing selected the page stays as it is, but the message still counts as handled.
        if (CGOutputWndContainer* chosen = Selected(attach ? IdAvailable : IdShown)) {
            m_page.DurchschlagLayoutAnbinden(chosen, attach);
            m_page.Invalidate(1);
            // Comes after the change, so the entry moves to the other list. The rebuild also drops
            // the selection.
            FillLists();
        }
        return TRUE;
    }
    if (id == IdHide && code == BN_CLICKED) {
        // Keeps m_hide in step with the box, so that a later exchange does not put back the old
        // state.
        m_hide = IsDlgButtonChecked(IdHide) != 0 ? 1 : 0;
        m_page.SetHideCarbonCopies(m_hide);
        SetModified(TRUE);
        return TRUE;
    }
    return CPropertyPage3d::OnCommand(wParam, lParam);
}

void CCarbonCopyPP::OnReset() {
    Fill();
    CPropertyPage3d::OnReset();
}
