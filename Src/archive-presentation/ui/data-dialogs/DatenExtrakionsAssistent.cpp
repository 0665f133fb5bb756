#include "archive-presentation/ui/data-dialogs/DatenExtrakionsAssistent.h"

#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/data-boxes/DatenBoxExtraktion.h"
#include "archive-presentation/ui/PellionUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Window.h"

namespace {

using A = CDatenExtrakionsAssistent;
constexpr DWORD kKnopf = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;

DialogTemplate const kAssistentVorlage{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    0,
    0,
    0,
    230,
    126,
    MAKEINTRESOURCEW(42226),
    nullptr,
    0,
    {
        {WC_STATIC, A::IdTitelLabel, MAKEINTRESOURCEW(42227), WS_VISIBLE, 7, 9, 50, 10},
        {WC_EDIT, A::IdTitel, L"", ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_VISIBLE, 60, 7, 163, 13},
        {WC_BUTTON, A::IdGruppe, MAKEINTRESOURCEW(42228), BS_GROUPBOX | WS_VISIBLE, 7, 26, 216, 56},
        {WC_BUTTON, A::IdWerte, MAKEINTRESOURCEW(42229), BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 14,
         38, 100, 12},
        {WC_BUTTON, A::IdGrenzabstand, MAKEINTRESOURCEW(42230), BS_AUTORADIOBUTTON | WS_VISIBLE, 14, 52, 100, 12},
        {WC_BUTTON, A::IdMwAbstand, MAKEINTRESOURCEW(42231), BS_AUTORADIOBUTTON | WS_VISIBLE, 14, 66, 100, 12},
        {WC_BUTTON, A::IdOrdnungsmarken, MAKEINTRESOURCEW(42232), BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP | WS_VISIBLE,
         7, 88, 150, 12},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(42010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 113, 106, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(42055), kKnopf, 173, 106, 50, 14},
    }};
platform::ui::DialogTemplateRegistration const g_assistentVorlage(A::kTemplateId, kAssistentVorlage);

}  // namespace

CDatenExtrakionsAssistent::CDatenExtrakionsAssistent(CWnd* parent) : CDialog3d(PellionUiDLL, kTemplateId, parent) {}

void CDatenExtrakionsAssistent::BoxSetzen(CDatenBox* neu) {
    box = neu;
    titel = neu != nullptr ? neu->PfadName(nullptr) : CString();
}

void CDatenExtrakionsAssistent::ExtraktionBilden() {
    if (box != nullptr && box->typ == CDatenBox::TypZKT)
        CDatenBoxExtraktModeKurven::ExtraktionBilden(box, art, ordnungsMarken == 1);
}

void CDatenExtrakionsAssistent::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdTitel, titel);
    DDX_Radio(pDX, IdWerte, art);
    DDX_Check(pDX, IdOrdnungsmarken, ordnungsMarken);
}

void CDatenExtrakionsAssistent::OnOK() {
    if (!UpdateData(TRUE))
        return;
    ExtraktionBilden();
    EndDialog(IDOK);
}
