/*
 * Builds a tab-indented list of the module tree below a root and hands back the module picked.
 * OnInitDialog writes the root's row and Add walks the sub-modules recursively; both store the
 * module's pointer as the row's item data, which OnOK reads back into selected. The rows hold
 * plain pointers and own nothing.
 */
#include "graphic-modules/ui/SelectGraphmodDialog.h"

#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Window.h"

namespace {

// Dialog units per indentation level.
constexpr int kTabStop = 10;

// The list has no LBS_SORT, so AddString appends and the rows keep the order of the tree walk;
// LBS_USETABSTOPS turns the leading tabs into indentation.
const DialogTemplate kSelectTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    180,
    160,
    MAKEINTRESOURCEW(41238),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_LISTBOX, CSelectGraphmodDialog::IdList, L"",
         WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE | LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT, 7, 7,
         166, 124},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41015), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 65, 139, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41016), WS_TABSTOP | WS_VISIBLE, 123, 139, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_selectTemplate(CSelectGraphmodDialog::kTemplateId, kSelectTemplate);

}  // namespace

CSelectGraphmodDialog::CSelectGraphmodDialog(CWnd* parent) : CDialog3d(OrbelleUiDLL, kTemplateId, parent) {}

// The depth is the number of leading tabs. The first call passes 0, so the root's direct
// sub-modules line up with the root itself and their own sub-modules get one tab.
void CSelectGraphmodDialog::Add(CGraphMod& module, int depth) {
    auto* list = static_cast<CListBox*>(GetDlgItem(IdList));
    if (list == nullptr)
        return;
    // The sub-modules from the last to the first, each followed by its own.
    std::vector<CGraphMod*> const subs = module.GraphSubModules();
    for (auto sub = subs.rbegin(); sub != subs.rend(); ++sub) {
        CString const text = CString(L'\t', depth) + (*sub)->UserIfName();
        list->SetItemDataPtr(list->AddString(text), *sub);
        Add(**sub, depth + 1);
    }
}

BOOL CSelectGraphmodDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    auto* list = static_cast<CListBox*>(GetDlgItem(IdList));
    if (list == nullptr)
        return TRUE;
    list->SetTabStops(kTabStop);
    list->ResetContent();
    if (root != nullptr) {
        list->SetItemDataPtr(list->AddString(root->UserIfName()), root);
        Add(*root, 0);
    }
    return TRUE;
}

void CSelectGraphmodDialog::OnOK() {
    auto* list = static_cast<CListBox*>(GetDlgItem(IdList));
    int const index = list != nullptr ? list->GetCurSel() : LB_ERR;
    // A missing list and a list without a selection both arrive here as LB_ERR; the dialog stays
    // open and selected is left alone.
    if (index == LB_ERR) {
        MessageBeep(MB_ICONWARNING);
        return;
    }
    selected = static_cast<CGraphMod*>(list->GetItemDataPtr(index));
    EndDialog(IDOK);
}

BOOL CSelectGraphmodDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IdList && HIWORD(wParam) == LBN_DBLCLK) {
        OnOK();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}
