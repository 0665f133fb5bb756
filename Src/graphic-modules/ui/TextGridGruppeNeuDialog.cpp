#include "graphic-modules/ui/TextGridGruppeNeuDialog.h"

#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

const DialogTemplate kNewGroupTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    220,
    66,
    MAKEINTRESOURCEW(41282),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, 0xFFFF, MAKEINTRESOURCEW(41283), WS_VISIBLE, 7, 7, 206, 10},
        {WC_EDIT, CTextGridGruppeNeuDialog::IdName, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL, 7, 20,
         206, 12},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41015), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 105, 44, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41284), WS_TABSTOP | WS_VISIBLE, 163, 44, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_newGroupTemplate(CTextGridGruppeNeuDialog::kTemplateId,
                                                                  kNewGroupTemplate);

}  // namespace

CTextGridGruppeNeuDialog::CTextGridGruppeNeuDialog(CWnd* parent) : CDialog3d(OrbelleUiDLL, kTemplateId, parent) {}

void CTextGridGruppeNeuDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdName, m_name);
}
