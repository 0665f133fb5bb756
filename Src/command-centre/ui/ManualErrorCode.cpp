#include "command-centre/ui/ManualErrorCode.h"

#include "command-centre/ui/PluvetUiDll.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

IMPLEMENT_DYNCREATE(CManualErrorCode, CModuleDialog)

namespace {

constexpr UINT kManualLabel = 0xFFFF;

const DialogTemplate kManualErrorTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    170,
    50,
    L"Error code",
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kManualLabel, L"Code", WS_VISIBLE, 7, 9, 24, 10},
        {WC_EDIT, CManualErrorCode::IdCode, L"", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | WS_VISIBLE, 33, 7, 130, 12},
        {WC_BUTTON, CManualErrorCode::IdSend, L"Send", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 59, 29, 50, 14},
        {WC_BUTTON, IDCANCEL, L"Close", WS_TABSTOP | WS_VISIBLE, 113, 29, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_manualErrorTemplate(CManualErrorCode::kTemplateId,
                                                                     kManualErrorTemplate);

}  // namespace

CManualErrorCode::CManualErrorCode() : CModuleDialog(PluvetUiDLL, kTemplateId, nullptr, true) {}

void CManualErrorCode::Create(CModule* module) {
    CModuleDialog::Create(module);
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(L"DefectReportManualInput", this, AsCommandHandler(&CManualErrorCode::OnManualInput),
                              module->UserIfName(), nullptr);
    SetMinUserLevel(0);
}

long CManualErrorCode::OnManualInput(unsigned long number, void const*, wchar_t const*, void const*) {
    if (number != 0)
        DoModal();
    else
        OpenDialog();
    return 0;
}

BOOL CManualErrorCode::OnInitDialog() {
    CModuleDialog::OnInitDialog();
    SetDlgItemText(IdCode, m_code);
    return TRUE;
}

BOOL CManualErrorCode::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IdSend && HIWORD(wParam) == BN_CLICKED) {
        Send();
        return TRUE;
    }
    return CModuleDialog::OnCommand(wParam, lParam);
}

// The window stays open; the code goes unchecked.
void CManualErrorCode::Send() {
    GetDlgItemText(IdCode, m_code);
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->ProcessCommand(mcAblaufsteuerKommando, 25, nullptr, m_code.GetString());
}

// The field keeps its text for the next opening.
void CManualErrorCode::OnCancel() {
    if (IsWindow())
        GetDlgItemText(IdCode, m_code);
    CModuleDialog::OnCancel();
}
