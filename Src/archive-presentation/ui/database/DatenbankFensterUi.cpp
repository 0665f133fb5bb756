#include "archive-presentation/ui/database/DatenbankFensterUi.h"

#include "archive-presentation/ui/data-dialogs/DirectQueryDialog.h"
#include "archive-presentation/ui/database/DravikQueryDialog.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/ui/KleineDialoge.h"
#include "archive-presentation/ui/PellionUiDll.h"

#include "production-database/TemporaryTable.h"
#include "production-database/ui/DatabaseConnectionListDialog.h"

#include "platform/core/HookRegistration.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

namespace {

wchar_t const* LoeschText(unsigned id) { return MAKEINTRESOURCEW(id); }

using L = CMessungenLoeschenDialog;
const DialogTemplate kLoeschVorlage{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    0,
    0,
    0,
    250,
    80,
    LoeschText(13753),
    nullptr,
    0,
    {
        {WC_STATIC, L::IdText, L"", WS_VISIBLE, 7, 7, 236, 20},
        {WC_STATIC, 13754, LoeschText(13754), WS_VISIBLE, 7, 34, 60, 10},
        {WC_EDIT, L::IdPasswort, L"", ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 70, 32, 173,
         13},
        {WC_BUTTON, IDOK, LoeschText(13755), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 132, 59, 50, 14},
        {WC_BUTTON, IDCANCEL, LoeschText(13756), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 192, 59, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_loeschVorlage(L::kTemplateId, kLoeschVorlage);

platform::HookRegistration<CDatenbankFensterUi,
                           platform::HookFunctions<CDatenbankFenster, RegisterDatenbankFenster, GetDatenbankFenster>>
    g_datenbankFenster;

}  // namespace

CMessungenLoeschenDialog::CMessungenLoeschenDialog(int count, CWnd* parent)
    : CDialog3d(PellionUiDLL, kTemplateId, parent), m_anzahl(count) {}

CMessungenLoeschenDialog::~CMessungenLoeschenDialog() { m_passwort.Empty(); }

BOOL CMessungenLoeschenDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    CString format, text;
    platform::LoadStringResource(PellionUiDLL.hResource, 13757, format);
    text.Format(format.GetString(), m_anzahl);
    SetDlgItemText(IdText, text);
    return TRUE;
}

void CMessungenLoeschenDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdPasswort, m_passwort);
}

void CDatenbankFensterUi::VerbindungWaehlen(CDatabaseConnectionDataList& list) {
    CDatabaseConnectionListDialog dialog(list);
    dialog.DoModal();
}

std::unique_ptr<CDravikAbfrage> CDatenbankFensterUi::AbfrageDialogMachen(CDravikAbfrageAuftrag auftrag) {
    auto dialog = std::make_unique<CDravikQueryDialog>(std::move(auftrag), nullptr);
    dialog->Zeigen();
    return dialog;
}

bool CDatenbankFensterUi::NamenszusatzFragen(CString& extension) {
    CNamenszusatzFragenDialog dialog;
    if (dialog.DoModal() != IDOK)
        return false;
    extension = dialog.m_zusatz;
    return true;
}

bool CDatenbankFensterUi::LoeschenBestaetigen(CTemporaryTable& table, CString& typed) {
    CMessungenLoeschenDialog dialog(table.Rows());
    if (dialog.DoModal() != IDOK)
        return false;
    typed = dialog.m_passwort;
    return true;
}

bool CDatenbankFensterUi::DirektAbfragen(unsigned art, CTemporaryTable& aktuell,
                                         std::function<void(CTemporaryTable&)> const& neu) {
    if (art == CDirectQueryDialog::kTemplateId) {
        CDirectQueryDialog dialog(aktuell);
        if (dialog.DoModal() == IDOK)
            neu(dialog.Ergebnis());
        return true;
    }
    if (art != CDirectQuerySerialsDialog::kSeriennummern && art != CDirectQuerySerialsDialog::kFehlercodes)
        return false;
    CDirectQuerySerialsDialog dialog(art, aktuell);
    if (dialog.DoModal() == IDOK)
        neu(dialog.Ergebnis());
    return true;
}
