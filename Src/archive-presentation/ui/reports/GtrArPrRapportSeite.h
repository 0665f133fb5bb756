#pragma once
// The report page of the presentation's sheet (dialog 161): the report choice with New, Delete,
// Run, Record, Continue, Stop, Edit and a change of the report collection, the report options,
// the replacement texts, and the current report's name and size. The engine's report page
// holds the reports, the options and the runs; this page shows and drives it.

#include "archive-presentation/PellionUiExport.h"

#include "dialog-toolkit/ui/PropertySheet3d.h"

#include "platform/core/CString.h"
#include "platform/ui/ToolTip.h"

#include <initializer_list>
#include <memory>

class CGtrArchivPresent;
class CGtrArPrRapport;
class CRapport;
class CRapportEditDialog;

class PELLIONUI_EXPORT CGtrArPrRapportSeite : public CPropertyPage3d {
public:
    static constexpr UINT kTemplateId = 161;
    static constexpr int MaxNamensLaenge = 40;
    enum : int {
        IdBekannte = 1541,
        IdAuswahl = 1113,
        IdNeu = 1114,
        IdLoeschen = 1115,
        IdWiedergabe = 1128,
        IdAufnahme = 1127,
        IdStop = 1129,
        IdFortsetzen = 1134,
        IdEdit = 1133,
        IdSeeWechseln = 1135,
        IdVerbose = 1560,
        IdDruckenIgnorieren = 1132,
        IdZuordnungenAufAnfang = 1159,
        IdKeineFehlermeldungen = 1184,
        IdDialogeUnsichtbar = 1194,
        IdEigenschaften = 1183,
        IdInfo = 1131,
        IdErsetzungenText = 1542,
        IdErsetzungen = 1167,
        IdZusatz1An = 1186,
        IdZusatz1 = 1187,
        IdZusatz2An = 1188,
        IdZusatz2 = 1189
    };

    explicit CGtrArPrRapportSeite(CGtrArchivPresent& module);
    ~CGtrArPrRapportSeite() override;

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    // The sheet's window goes while this page is active.
    void Vergessen();

    // The report of that name becomes current and the controls follow.
    void RapportWaehlen(CString const& name);
    // Fills the report choice anew from the engine's list; nothing chosen.
    void AuswahlFuellen();
    void ControlsFreigeben(std::initializer_list<int> ids, bool an);
    // Every child gets `an`, that one control the opposite.
    void NurEinControlFreigeben(int id, bool an);

    void OnNeu();
    void OnLoeschen();
    void OnRapportNameEditiert();
    void OnRapportAuswahl();
    void OnWiedergabe();
    void OnAufnahme();
    void OnAufnahmeFortsetzen();
    void OnStop();
    void OnEdit();
    void OnRapportSeeWechseln();
    void OnZusatzErsetzung(int schalter);

    // The page's report editor, made with the page.
    CRapportEditDialog* Editor() const { return m_editor.get(); }

    CString RapportNameText;
    CString RapportInfoText;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool Geliehen() const;
    // The report's entry added to the choice and chosen; its entries taken out of it.
    void EintragZeigen(CRapport* rapport);
    void EintragEntfernen(CRapport const* rapport);
    void AufnahmeZeigen(int knopf);

    CGtrArchivPresent& m_module;
    CGtrArPrRapport& m_seite;
    CToolTipCtrl m_tips;
    std::unique_ptr<CRapportEditDialog> m_editor;
};
