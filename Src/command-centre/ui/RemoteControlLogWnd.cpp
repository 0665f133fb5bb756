#include "command-centre/ui/RemoteControlLogWnd.h"

#include "command-centre/ui/PluvetUiLibrary.h"

#include "dialog-toolkit/ui/Edges.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

using RW = CRemoteControlLogWnd;

const DialogTemplate kRemoteLogTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    260,
    180,
    MAKEINTRESOURCEW(41579),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, RW::IdLabel, MAKEINTRESOURCEW(41580), WS_VISIBLE, 7, 7, 246, 10},
        {WC_LISTBOX, RW::IdLog, L"", WS_BORDER | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, 7, 20, 246, 134},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41548), WS_TABSTOP | WS_VISIBLE, 7, 159, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41514), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 203, 159, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_remoteLogTemplate(CRemoteControlLogWnd::kTemplateId,
                                                                   kRemoteLogTemplate);

}  // namespace

CRemoteControlLogWnd::CRemoteControlLogWnd(CVyrDecoderRemoteControl& decoder)
    : CPluvetModelessWnd(PluvetUiDLL, kTemplateId), m_decoder(decoder) {}

BOOL CRemoteControlLogWnd::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetWindowText(m_decoder.Name());
    D3dLayoutChild(IdLabel, CEdges::TOP_LEFT());
    D3dLayoutChild(IdLog, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IDCANCEL, CEdges::BOTTOM_LEFT());
    D3dLayoutChild(IDOK, CEdges::BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    if (auto* list = static_cast<CListBox*>(GetDlgItem(IdLog))) {
        list->ResetContent();
        for (CString const& line : m_decoder.Log())
            list->AddString(line);
        list->SetCurSel(list->GetCount() - 1);
    }
    return TRUE;
}

void CRemoteControlLogWnd::AddLine(CString const& line) {
    auto* list = IsWindow() ? static_cast<CListBox*>(GetDlgItem(IdLog)) : nullptr;
    if (list == nullptr)
        return;
    if (list->GetCount() > static_cast<int>(CVyrDecoderRemoteControl::kLogLines))
        list->DeleteString(0);
    list->SetCurSel(list->AddString(line));
}
