#include "archive-presentation/ui/database/DatenbankFensterUi.h"

#include "archive-presentation/ui/data-dialogs/DirectQueryDialog.h"
#include "archive-presentation/ui/database/DravikQueryDialog.h"
#include "archive-presentation/ui/data-dialogs/AddInfoEditorDialog.h"
#include "archive-presentation/ui/database/MeasurementDeletionDialog.h"
#include "archive-presentation/ui/wizards/WizardStatistikPS.h"

#include "archive-presentation/ui/KleineDialoge.h"
#include "archive-presentation/ui/PellionUiLibrary.h"

#include "production-database/TemporaryTable.h"
#include "archive-presentation/ui/wizards/AbVergleichSheet.h"
#include "production-database/ui/DatabaseConnectionListDialog.h"

#include "platform/core/HookRegistration.h"

namespace {

// The wizards' captions in this library's string table.
constexpr unsigned kAbVergleichTitel = 14830;
constexpr unsigned kStatistikTitel = 42251;

platform::HookRegistration<CDatenbankFensterUi,
                           platform::HookFunctions<CDatenbankFenster, RegisterDatenbankFenster, GetDatenbankFenster>>
    g_datenbankFenster;

}  // namespace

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

bool CDatenbankFensterUi::LoeschenBestaetigen(CTemporaryTable& table, CString const& passwordHash) {
    CMeasurementDeletionDialog dialog(table, passwordHash);
    return dialog.DoModal() == IDOK;
}

bool CDatenbankFensterUi::DirektAbfragen(unsigned art, CTemporaryTable& aktuell, CString& text,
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
    dialog.m_Liste = text;
    if (dialog.DoModal() == IDOK) {
        text = dialog.m_Liste;
        neu(dialog.Ergebnis());
    }
    return true;
}

void CDatenbankFensterUi::ZusatzInfosEditieren(CTemporaryTable& table, CString const& passwordHash) {
    CAddInfoEditorDialog dialog(table, passwordHash);
    dialog.DoModal();
}

// The A/B comparison wizard: made once, on the page's connection at every run.
bool CDatenbankFensterUi::AbVergleichZeigen(CGtrArPrSQL& seite, std::unique_ptr<CDatenbankAssistent>& assistent) {
    if (!assistent)
        assistent =
            std::make_unique<CWizardAbVergleichPS>(seite.Praesentation(), PellionUiText(kAbVergleichTitel), nullptr, 0);
    auto* blatt = dynamic_cast<CWizardAbVergleichPS*>(assistent.get());
    if (blatt == nullptr)
        return false;
    blatt->DatenbankAnbinden(&seite.Verbindung());
    seite.AbfrageDialogVerbergen();
    blatt->AssistentNeustarten();
    return true;
}

std::unique_ptr<CDatenbankAssistent> CDatenbankFensterUi::StatistikAssistentMachen(CGtrArPrSQL& seite,
                                                                                   CGtrArchivPresent* praesentation) {
    auto assistent = std::make_unique<CWizardStatistikPS>(PellionUiText(kStatistikTitel).GetString(), nullptr, 0);
    assistent->SetWizardMode();
    assistent->Anbinden(praesentation, &seite);
    return assistent;
}
