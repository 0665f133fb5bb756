#pragma once
// The presentation's modeless sheet: list, group, data, archive, layout and report pages, and
// the database page while the module shows it. The archive page shows the engine's archive list
// and drives its loading and removing, the data page the module's tree of data boxes, the
// database page the module's database engine, the report page the module's report page. F2 to
// F12 pass to the main window.

#include "archive-presentation/PellionUiExport.h"
#include "archive-presentation/ui/GtrArPrDaten.h"

#include "dialog-toolkit/ui/PropertySheet3d.h"
#include "dialog-toolkit/ui/SmallControls.h"
#include "archive-presentation/ui/database/GtrArPrSQLSeite.h"
#include "archive-presentation/ui/layouts/GtrArPrLayoutsSeite.h"
#include "archive-presentation/ui/measurement-list/GtrArPrGruppenSeite.h"
#include "archive-presentation/ui/measurement-list/GtrArPrListeSeite.h"
#include "archive-presentation/ui/reports/GtrArPrRapportSeite.h"

#include "platform/ui/GdiClasses.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ToolTip.h"

#include <memory>
#include <vector>

class CGtrArchivPresent;
class CGtrArPrArchive;

// "Archive" (dialog 146).
class PELLIONUI_EXPORT CGtrArPrArchivSeite : public CPropertyPage3d {
public:
    static constexpr UINT kTemplateId = 146;
    enum : int {
        IdLabel = 1539,
        IdListe = 1036,
        IdHinzufuegen = 1037,
        IdEntfernen = 1038,
        IdOrdner = 1039,
        IdAlleEntfernen = 1040,
        IdNeuLesen = 1041,
        IdMarkieren = 1042,
        IdVorauswahl = 1043,
        IdPersistenz = 1044,
        IdGruppe = 1045,
        IdAufraeumen = 1195,
        IdFilterDialog = 1198,
        IdFilter = 1205,
        IdMindestgroesse = 1249,
        IdMindestText = 1250
    };
    // The group menu: "Neu..." and the collection's first twelve groups.
    enum : UINT {
        IdNeueGruppe = 32803,
        IdErsteGruppe = 32771,
        kMenueGruppen = 12
    };
    explicit CGtrArPrArchivSeite(CGtrArchivPresent& module);
    ~CGtrArPrArchivSeite() override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Rebuilds the list box from the engine's list.
    void ArchivListeAuffrischen();
    CToolTipCtrl& Tips() { return m_tips; }
    // The file dialog (with a name suffix for the measurements, or none) and the folder dialog
    // with its progress window, each followed by the loading.
    void Laden(wchar_t const* suffix);
    void OrdnerLaden();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int Ausgewaehlt();
    // A line of an archive just loaded, with its id as item data.
    void ZeileAnfuegen(CString const& line, int archivId);
    // The width of the widest of the lines in the list box's font, in pixels (0 for none).
    int ZeilenBreite(std::vector<CString> const& lines);
    void GruppenMenue();
    void ZuGruppe(unsigned nummer);
    // The load filter through the filter dialog; taken back after OK.
    void FilterDialog();
    CGtrArchivPresent& m_module;
    CGtrArPrArchive& m_archiv;
    CListBoxX m_liste;
    CToolTipCtrl m_tips;
};

class PELLIONUI_EXPORT CGtrArchivPresentPSheet : public CPropertySheet3d {
public:
    explicit CGtrArchivPresentPSheet(CGtrArchivPresent& module);
    ~CGtrArchivPresentPSheet() override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // Modeless under the main window.
    void Zeigen();
    // 'L', 'G', 'A', 'R', 'D' (data), 'Y' (layouts) or 'S' (database).
    void SeiteWaehlen(wchar_t page);
    // The letter of the active page; '\0' without a window.
    wchar_t AktiveSeite();
    // F2 to F12 go on to the main window.
    static bool FunktionstasteDurchlassen(MSG const& message);
    // The background of a control kind: in borrowed-projects mode the dialog's is the checker
    // brush with text in RGB(200, 80, 50), otherwise the default.
    HBRUSH Hintergrund(CDC* dc, CWnd* window, UINT kind);
    // The 8 x 8 checker of the borrowed-projects background (rows 0x55 and 0xAA).
    CBitmap& Karo() { return m_karo; }
    // The sheet the module showed through its hook; null before the first showing.
    static CGtrArchivPresentPSheet* VomModul(CGtrArchivPresent const& module);

    CGtrArPrListeSeite listenSeite;
    CGtrArPrGruppenSeite gruppenSeite;
    CGtrArPrDaten datenSeite;
    CGtrArPrArchivSeite archivSeite;
    CGtrArPrLayoutsSeite layoutSeite;
    CGtrArPrRapportSeite rapportSeite;
    // Last, while the module shows it.
    CGtrArPrSQLSeite datenbankSeite;
    void DatenbankSeiteZeigen(bool show);

protected:
    void OnClose();
    void OnDestroy();
    HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
    DECLARE_MESSAGE_MAP()

private:
    CGtrArchivPresent& m_module;
    CBitmap m_karo;
    CBrush m_karoPinsel;
};
