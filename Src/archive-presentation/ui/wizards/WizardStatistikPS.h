#pragma once
// The statistics wizard's modeless property sheet: the data page, the pre-evaluation page and
// the presentation page over one CStatistikWizardDaten (characteristics, tables, run, classes,
// settings). The database page keeps it between openings; its position is remembered under
// "WizardStatistik". Main thread only.

#include "archive-presentation/PellionUiExport.h"
#include "archive-presentation/database/DatenbankSeite.h"
#include "archive-presentation/statistics/StatistikWizardDaten.h"
#include "archive-presentation/ui/wizards/WizardStatistikPpDaten.h"
#include "archive-presentation/ui/wizards/WizardStatistikPpTabelle.h"

#include "dialog-toolkit/FensterManager.h"
#include "platform/ui/PropertySheet.h"

class CGtrArchivPresent;
class CWizardStatistikPS;

// The second page: the statistics of every characteristic.
class PELLIONUI_EXPORT CWizardStatistikPpWerte : public CPropertyPage {
public:
    static constexpr UINT kTemplateId = 3004;
    enum : int { IdExport = 1056 };
    CWizardStatistikPpWerte();
    BOOL OnSetActive() override;
    CWizardStatistikPS* sheet = nullptr;

protected:
    // "Excel-Export...": every characteristic into a spreadsheet file.
    void OnExport();
    DECLARE_MESSAGE_MAP()
};

// The last page: time series and distributions; its consent closes the wizard.
class PELLIONUI_EXPORT CWizardStatistikPpDarstellung : public CPropertyPage {
public:
    static constexpr UINT kTemplateId = 3011;
    CWizardStatistikPpDarstellung();
    BOOL OnSetActive() override;
    CWizardStatistikPS* sheet = nullptr;
};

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

    CStatistikWizardDaten daten;
    CWizardStatistikPpDaten datenSeite;
    CWizardStatistikPpWerte werteSeite;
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
