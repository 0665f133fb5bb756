#pragma once
// The statistics wizard's modeless property sheet: the data page, the pre-evaluation page and
// the presentation page, and the graphic-module selection beside them, over one
// CStatistikWizardDaten (characteristics, tables, run, classes, settings). The database page
// keeps it between openings; its position is remembered under "WizardStatistik". Main thread only.

#include "archive-presentation/PellionUiExport.h"
#include "archive-presentation/database/DatenbankSeite.h"
#include "archive-presentation/statistics/StatistikWizardDaten.h"
#include "archive-presentation/ui/wizards/WizardStatistikPpDarstellung.h"
#include "archive-presentation/ui/wizards/WizardStatistikPpDaten.h"
#include "archive-presentation/ui/wizards/WizardStatistikPpGrafik.h"
#include "archive-presentation/ui/wizards/WizardStatistikPpWerte.h"
#include "archive-presentation/ui/wizards/WizardStatistikPpTabelle.h"

#include "dialog-toolkit/ui/FensterManager.h"
#include "platform/ui/PropertySheet.h"

class CGtrArchivPresent;
class CWizardStatistikPS;

class PELLIONUI_EXPORT CWizardStatistikPS : public CPropertySheet, public CDatenbankAssistent {
public:
    static constexpr UINT kFinish = 0x3025;

    CWizardStatistikPS(UINT captionId, CWnd* parent = nullptr, UINT firstPage = 0);
    CWizardStatistikPS(LPCTSTR caption, CWnd* parent = nullptr, UINT firstPage = 0);
    ~CWizardStatistikPS() override;

    // The presentation whose layout and settings the wizard uses, and the page that opened it.
    void Anbinden(CGtrArchivPresent* praesentation, CGtrArPrSQL* seite);
    // The tables on the connection, the measurements the database page selected in them.
    int DatenbankAnbinden(const CDatabaseConnectionData& verbindung);
    // Brought to the front when open, else made modelessly under the main window; then restarted.
    void Oeffnen() override;
    void AssistentNeustarten();
    void AssistentBeenden();
    // The table and caption dialog, modal over the sheet.
    void TabelleDialogZeigen();

    bool Offen() const { return m_offen != 0; }
    CFensterManager& FensterManager() { return m_fenster; }
    CGtrArchivPresent* Praesentation() const { return m_praesentation; }

    CStatistikWizardDaten daten;
    CWizardStatistikPpDaten datenSeite;
    CWizardStatistikPpWerte werteSeite;
    CWizardStatistikPpGrafik grafikDialog{this};
    CWizardStatistikPpTabelle tabelleDialog{this};
    CWizardStatistikPpDarstellung darstellungSeite;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Aufbauen();

    int m_offen = 0;
    CFensterManager m_fenster{L"WizardStatistik", CFensterManager::dialog};
    CGtrArchivPresent* m_praesentation = nullptr;
    CGtrArPrSQL* m_seite = nullptr;
};
