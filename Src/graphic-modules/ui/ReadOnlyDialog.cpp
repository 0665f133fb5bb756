#include "graphic-modules/ui/ReadOnlyDialog.h"

#include "graphic-modules/OrbelleStrings.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

using RO = CLayoutSeeSchreibschutzDialog;
constexpr UINT kReadOnlyLabel = 0xFFFF;
constexpr DWORD kReadOnlyRadio = BS_AUTORADIOBUTTON | WS_VISIBLE;
constexpr DWORD kReadOnlyCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kReadOnlyTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    260,
    150,
    L"Datei schreibgeschützt - was tun?",
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, RO::IdHeading, L"Layout <Name>: die zugehörige Layout-Datei", WS_VISIBLE, 7, 7, 246, 10},
        {WC_STATIC, RO::IdFileName, L"<Dateiname>", WS_VISIBLE, 7, 20, 246, 10},
        {WC_STATIC, kReadOnlyLabel, L"ist schreibgeschützt. Wie soll vorgegangen werden?", WS_VISIBLE, 7, 33, 246, 10},
        {WC_BUTTON, RO::IdOverwrite, L"Datei dennoch überschreiben", kReadOnlyRadio | WS_GROUP | WS_TABSTOP, 14, 50,
         230, 10},
        {WC_BUTTON, RO::IdOtherPath, L"Anderen Pfad oder Namen wählen", kReadOnlyRadio, 14, 63, 230, 10},
        {WC_BUTTON, RO::IdDoNotSave, L"Datei nicht speichern (Änderungen am Layout gehen verloren)", kReadOnlyRadio, 14,
         76, 240, 10},
        {WC_BUTTON, RO::IdAlwaysThisFile, L"Immer so für diese Datei", kReadOnlyCheck | WS_GROUP, 7, 95, 230, 10},
        {WC_BUTTON, RO::IdAllFiles, L"Für alle schreibgeschützten Layout-Dateien", kReadOnlyCheck, 7, 108, 230, 10},
        {WC_BUTTON, IDOK, L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 145, 129, 50, 14},
        {WC_BUTTON, IDCANCEL, L"Abbrechen", WS_TABSTOP | WS_VISIBLE, 203, 129, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_readOnlyTemplate(RO::kTemplateId, kReadOnlyTemplate);

}  // namespace

CLayoutSeeSchreibschutzDialog::CLayoutSeeSchreibschutzDialog(CString const& layoutName, CString const& file,
                                                             CWnd* parent)
    : CDialog3d(OrbelleUiDLL, kTemplateId, parent),
      heading(OrbelleFormatString(orbelle_text::ReadOnlyHeading, layoutName)), fileName(file) {}

BOOL CLayoutSeeSchreibschutzDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    UpdateData(FALSE);
    return TRUE;
}

void CLayoutSeeSchreibschutzDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdHeading, heading);
    DDX_Text(pDX, IdFileName, fileName);
    DDX_Check(pDX, IdAlwaysThisFile, alwaysThisFile);
    DDX_Check(pDX, IdAllFiles, allFiles);
    DDX_Radio(pDX, IdOverwrite, choice);
}
