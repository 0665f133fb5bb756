#include "graphic-modules/ui/ReihenfolgeDialog.h"

#include "graphic-modules/OrbelleStrings.h"
#include "graphic-modules/ui/LayoutView.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Window.h"

namespace {

using D = CReihenfolgeGMDialog;
constexpr DWORD kOrderList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kOrderRadio = BS_AUTORADIOBUTTON | WS_VISIBLE;
constexpr UINT kOrderLabel = 0xFFFF;

const DialogTemplate kOrderTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    230,
    170,
    MAKEINTRESOURCEW(41225),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kOrderLabel, MAKEINTRESOURCEW(41226), WS_VISIBLE, 7, 9, 50, 10},
        {WC_COMBOBOX, D::IdA, L"", kOrderList, 60, 7, 163, 100},
        {WC_STATIC, kOrderLabel, MAKEINTRESOURCEW(41227), WS_VISIBLE, 7, 27, 50, 10},
        {WC_COMBOBOX, D::IdB, L"", kOrderList, 60, 25, 163, 100},
        {WC_BUTTON, D::IdFirstOperation, MAKEINTRESOURCEW(41228), kOrderRadio | WS_GROUP, 7, 46, 216, 12},
        {WC_BUTTON, D::IdFirstOperation + 1, MAKEINTRESOURCEW(41229), kOrderRadio, 7, 60, 216, 12},
        {WC_BUTTON, D::IdFirstOperation + 2, MAKEINTRESOURCEW(41230), kOrderRadio, 7, 74, 216, 12},
        {WC_BUTTON, D::IdFirstOperation + 3, MAKEINTRESOURCEW(41231), kOrderRadio, 7, 88, 216, 12},
        {WC_BUTTON, D::IdFirstOperation + 4, MAKEINTRESOURCEW(41232), kOrderRadio, 7, 102, 216, 12},
        {WC_BUTTON, D::IdFirstOperation + 5, MAKEINTRESOURCEW(41233), kOrderRadio, 7, 116, 216, 12},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41015), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 115, 149, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41016), WS_TABSTOP | WS_VISIBLE, 173, 149, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_orderTemplate(D::kTemplateId, kOrderTemplate);

}  // namespace

CReihenfolgeGMDialog::CReihenfolgeGMDialog(CWnd* parent) : CDialog3d(OrbelleUiDLL, kTemplateId, parent) {}

void CReihenfolgeGMDialog::AddBelow(CGraphMod& module, CString const& prefix) {
    auto* b = static_cast<CComboBox*>(GetDlgItem(IdB));
    std::vector<CGraphMod*> const subs = module.GraphSubModules();
    // The front-most (drawn last) first.
    for (auto sub = subs.rbegin(); sub != subs.rend(); ++sub) {
        b->SetItemDataPtr(b->AddString(prefix + (*sub)->UserIfName()), *sub);
        AddBelow(**sub, prefix + L"->");
    }
}

BOOL CReihenfolgeGMDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    auto* a = static_cast<CComboBox*>(GetDlgItem(IdA));
    auto* b = static_cast<CComboBox*>(GetDlgItem(IdB));
    if (a == nullptr || b == nullptr)
        return TRUE;
    a->ResetContent();
    b->ResetContent();
    for (CGraphMod* candidate : candidates)
        a->SetItemDataPtr(a->AddString(candidate->UserIfName()), candidate);
    if (top != nullptr) {
        b->SetItemDataPtr(b->AddString(top->UserIfName()), top);
        AddBelow(*top, L" ");
    }
    a->SetCurSel(0);
    b->SetCurSel(0);
    CheckRadioButton(IdFirstOperation, IdFirstOperation + 5, IdFirstOperation + operation);
    return TRUE;
}

void CReihenfolgeGMDialog::OnOK() {
    auto* a = static_cast<CComboBox*>(GetDlgItem(IdA));
    auto* b = static_cast<CComboBox*>(GetDlgItem(IdB));
    int const indexA = a != nullptr ? a->GetCurSel() : CB_ERR;
    int const indexB = b != nullptr ? b->GetCurSel() : CB_ERR;
    int const checked = GetCheckedRadioButton(IdFirstOperation, IdFirstOperation + 5);
    int const chosen = checked != 0 ? checked - IdFirstOperation : 0;
    CGraphMod* const chosenA = indexA != CB_ERR ? static_cast<CGraphMod*>(a->GetItemDataPtr(indexA)) : nullptr;
    CGraphMod* const chosenB = indexB != CB_ERR ? static_cast<CGraphMod*>(b->GetItemDataPtr(indexB)) : nullptr;
    if (chosen != 0 && CLayoutView::OrderRefused(chosen, chosenA, chosenB, top)) {
        AfxMessageBox(OrbelleLoadString(orbelle_text::NotPossible), MB_OK | MB_ICONINFORMATION);
        return;
    }
    moduleA = chosenA;
    moduleB = chosenB;
    operation = chosen;
    EndDialog(IDOK);
}
