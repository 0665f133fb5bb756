#pragma once
// The customer query dialog (template 217): the filters of the engine (CDravikQuery) as
// controls, the result list with check boxes, the display with a report, the configurable
// buttons and the wizard menu of its creator, the list files and the restriction, the settings
// menu, and the automatic query on the central message service's 200 ms callback. Texts in the
// template's English and, by the library's language code (string 32822), German, Spanish, French
// or Italian. Modeless; the database page owns it. Main thread only.

#include "archive-presentation/PellionUiExport.h"
#include "archive-presentation/database/DatenbankSeite.h"
#include "archive-presentation/database/DravikErgebnisListe.h"
#include "archive-presentation/database/DravikQuery.h"

#include "dialog-toolkit/ui/ColorButton.h"
#include "dialog-toolkit/ui/Dialog3d.h"

#include "legacy/ui/ListControlAssistant.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/DateTimeCtrl.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/ToolTip.h"

#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class PELLIONUI_EXPORT CDravikQueryDialog : public CDialog3d, public CDravikAbfrage, private CDravikQueryView {
public:
    static constexpr UINT kTemplateId = 217;
    static constexpr UINT kListenMenue = 227;
    static constexpr UINT kEinstellungsMenue = 238;
    enum : int {
        IdListe = 1306,
        IdVon = 1351,
        IdVonDatum = 1292,
        IdVonZeit = 1293,
        IdBisDatum = 1294,
        IdBisZeit = 1295,
        IdAnzahlErste = 1436,
        IdErste = 1439,
        IdAnzahlLetzte = 1437,
        IdLetzte = 1438,
        IdBis = 1352,
        IdZeitraum = 1304,
        IdEinTag = 1305,
        IdErsteN = 1434,
        IdLetzteN = 1435,
        IdTypText = 1353,
        IdTyp = 1296,
        IdStandText = 1354,
        IdStand = 1297,
        IdModusText = 1356,
        IdModus = 1311,
        IdSerieCheck = 1577,
        IdSerie = 1349,
        IdKategorieText = 1357,
        IdWertText = 1358,
        IdListen = 1376,
        IdAssistenten = 1377,
        IdKnopf2 = 1198,
        IdWiederholen = 1077,
        IdNeu = 1459,
        IdEindampfen = 1346,
        IdRapportText = 1350,
        IdRapport = 1344,
        IdAnzeigen = 1285,
        IdKnopf1 = 1200,
        IdEinstellungen = 1487,
        IdAnzahl = 1307,
        IdKnopf3 = 1199,
        IdMuster1 = 1513,
        IdMuster6 = 1512,
    };
    enum : UINT {
        CmdSpeichern = 32812,
        CmdLaden = 32813,
        CmdErweitern = 32814,
        CmdHinzuladen = 32818,
        CmdEinschraenken = 32827,
        CmdGanzeDatenbank = 32828,
        CmdAbfrageEinstellungen = 32822,
        CmdSpalten = 32823,
    };
    static const std::array<int, 6> kKategorien;
    static const std::array<int, 6> kWerte;

    // The construction arguments of the page: a failure of the database while the engine is set
    // up throws CDatabaseAccessorException.
    CDravikQueryDialog(CDravikAbfrageAuftrag auftrag, CWnd* parent);
    ~CDravikQueryDialog() override;

    // CDravikAbfrage
    void Zeigen() override;
    void Verbergen() override;
    void CheckMeasurement(long ident) override;
    void UncheckAll() override;
    int FillTable(CTemporaryTable& table, bool checked) override;
    int ReadListFile(CTemporaryTable& table, CString const& path, bool add) override;
    CString StandardReport(long ident) override;
    void ShowResult(CTemporaryTable& result) override;
    void RunQuery() override;

    CDravikQuery& Abfrage() { return *m_abfrage; }
    CListCtrl& Liste() { return m_liste; }
    bool Zurueckgestellt() const { return m_zurueckgestellt; }
    // Handlers reached by tests as the controls would reach them.
    void OnListKeyDown(WORD key);
    void OnListColumnClick(int column);
    void OnListRightClick(int row, int column, CPoint at);
    void OnCategoryChanged(int row);
    void OnCategoryDropDown();
    void OnTimeSpanType();
    void CondenseList();
    void DisplayMeasurements();
    void OnListsButton();
    void OnWizardsButton();
    void OnSettingsButton();
    void SetQueryMode(bool queryMode) { m_abfrage->SetQueryMode(queryMode); }
    // The popup of the wizard commands as built (for tests).
    CPopupConfig WizardPopup();
    // The file of the next list-file command when set (tests answer the file dialog so).
    CString m_naechsteDatei;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnSize(UINT type, int cx, int cy);
    void OnRepeat() { RunQuery(); }
    void OnNewQuery() { SetQueryMode(true); }
    void OnTypeButton();
    void OnBenchButton();
    void OnModeButton();
    void OnValueButton2();
    void OnValueButton3();
    void OnValueButton4();
    void OnValueButton5();
    void OnCategoryRange(UINT id);
    void OnDropDownRange(UINT id);
    void OnTextChanged(UINT id);
    void OnTimeChanged(UINT id, NMHDR* header, LRESULT* result);
    void OnUseSerialNumber();
    void OnListKeyDownNotify(NMHDR* header, LRESULT* result);
    void OnListDblClk(NMHDR* header, LRESULT* result);
    void OnListColumnClickNotify(NMHDR* header, LRESULT* result);
    void OnListItemChanged(NMHDR* header, LRESULT* result);
    void OnListRightClickNotify(NMHDR* header, LRESULT* result);
    void OnTimeSpanRadio(UINT id);
    void OnLoadList();
    void OnSaveList();
    void OnExtendList();
    void OnAddList();
    void OnRestrict();
    void OnWholeDatabase();
    void OnEditColumns();
    void OnEditQuerySettings();
    DECLARE_MESSAGE_MAP()

private:
    // CDravikQueryView
    void ListeErneuern() override;
    void ModusGeaendert(bool queryMode) override;
    void EinschraenkungGeaendert(bool on) override;
    void FilterGeaendert() override;
    void VorAbfrage() override;

    void Uebertragen(bool toMembers);
    void SetupLayout();
    void TranslateControls();
    void UpdateTitle();
    void FillList();
    void DistributeColumnWidths();
    void SelectStandardReport(long ident);
    long FirstCheckedIdent();
    void MarkSelected(int how);
    void MarkAll(int how);
    void MarkenSetzen(const std::vector<bool>& checked);
    void DeleteSelectedRows();
    std::vector<std::pair<long, bool>> Zeilen();
    void EditSelection(CWnd& button, CMultiselectionListe& selection);
    void EditValues(int row);
    void RunCommand(CArgDelegate<CTemporaryTable&> const& callback);
    void SetTextAndTip(int id, CString const& text);
    void ShowMenu(UINT menu, int button);
    // The list file chosen in the file dialog with these OFN_ options besides hiding read-only.
    bool DateiWaehlen(bool open, DWORD options, CString& path);
    void Melden(const class CDatabaseAccessorException& error);

    std::unique_ptr<CDravikQuery> m_abfrage;
    unsigned m_callbackHandle = 0;
    CEdit m_serie;
    CButton m_serieCheck;
    CColorButton m_neu;
    CColorButton m_listen;
    std::array<CButton, 3> m_knoepfe;
    CButton m_anzeigen;
    CComboBox m_rapporte;
    CListCtrl m_liste;
    std::array<CComboBox, 6> m_kategorien;
    std::array<CDateTimeCtrl, 4> m_zeiten;
    CToolTipCtrl m_tip;
    CListControlAssistant m_assistent{m_liste};
    CDravikSpaltenVerteilung m_verteilung;
    int m_zeilenAnzahl = 0;
    bool m_fuellen = false;
    bool m_uebertragen = false;
    bool m_zurueckgestellt = false;
    std::vector<CString> m_rapportNamen;
    CArgArgDelegate<CString const&, CTemporaryTable&> m_anzeigeRuf;
    std::vector<CQueryCommand> m_confCallbacks;
    std::vector<CQueryCommand> m_assistentenBefehle;
    std::vector<std::pair<CArgDelegate<CTemporaryTable&>, int>> m_befehlsListe;
    std::map<long, int64_t> m_zeitenSortierung;
};
