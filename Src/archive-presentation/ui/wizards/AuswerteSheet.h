#pragma once
// The evaluation wizard: a wizard sheet of five pages (data selection, procedure, information,
// display, saving) over the evaluation engine, modeless beside the presentation (or modal
// through DoModal). The presentation makes it once and starts a new run each time. Finish asks
// the saving page; a refused save keeps the sheet open. Main thread only.

#include "archive-presentation/PellionUiExport.h"
#include "archive-presentation/ui/wizards/WizardBlatt.h"
#include "archive-presentation/wizards/AuswerteAssistent.h"
#include "archive-presentation/wizards/AuswerteAssistentFenster.h"

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DateTimeCtrl.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/ToolTip.h"

#include <array>
#include <memory>

class CAuswLinearkombiParameterDialog;
class CWizardAuswertungPS;

// Data selection (dialog 3006): the data kinds and the key filter.
class PELLIONUI_EXPORT CWizardAuswertungPpDaten : public CPropertyPage {
public:
    static constexpr UINT kTemplateId = 3006;
    enum : int {
        IdEinzelwerte = 1412,
        IdVerlaeufe = 1413,
        IdSpektren = 1414,
        IdSpektrogramme = 1415,
        IdModes = 1416,
        IdKanal = 1603,
        IdParameter = 1604
    };
    explicit CWizardAuswertungPpDaten(CWizardAuswertungPS* blatt);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    // The data-kind bits of the four check fields.
    int Bits() const;

    int datenArten = CWizardAuswertung::ArtVerlaeufe | CWizardAuswertung::ArtSpektren;
    CComboBox modes;
    int verlaeufe = 1;
    int einzelwerte = 0;
    int spektren = 1;
    int spektrogramme = 0;
    CString kanal = L"*";
    CString parameter = L"*";

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CWizardAuswertungPS* m_blatt;
};

// The procedure (dialog 231): its choice, the result colour, the display macro, the computation.
class PELLIONUI_EXPORT CWizardAuswertungPpVerfahren : public CPropertyPage {
public:
    static constexpr UINT kTemplateId = 231;
    enum : int {
        IdName = 1390,
        IdFormel = 1391,
        IdWaehlen = 1198,
        IdFarben = 1260,
        IdRapport = 1344,
        IdDarstellen = 1199,
        IdNeuberechnung = 1285
    };
    explicit CWizardAuswertungPpVerfahren(CWizardAuswertungPS* blatt);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Palette colours 0 to 28 into the table.
    void FarbenFuellen();
    // Computes when out of date (under the progress bar; a cancel leaves it out of date), then
    // the marks, the report entry and the results. Whether the computation is up to date.
    bool Berechnen();
    // The display macro run with the evaluation's variables (false without a macro chosen).
    bool Darstellen();

    int farbAnzahl = 0;
    std::array<COLORREF, 100> farbTabelle{};
    CComboBox rapporte;
    CComboBox farben;
    CString formel;
    CString verfahrenName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT eintrag);
    void OnDrawItem(int id, LPDRAWITEMSTRUCT eintrag);
    DECLARE_MESSAGE_MAP()

private:
    void VerfahrenZeigen();
    CWizardAuswertungPS* m_blatt;
};

// General information (dialog 232): time, serial, type, bench, further information.
class PELLIONUI_EXPORT CWizardAuswertungPpInfos : public CPropertyPage {
public:
    static constexpr UINT kTemplateId = 232;
    enum : int {
        IdTyp = 1405,
        IdPruefstand = 1010,
        IdDatum = 1407,
        IdZeit = 1408,
        IdSerie = 1404,
        IdAlleTypen = 1285,
        IdAllePruefstaende = 1480,
        IdBearbeiten = 1198,
        IdInfoName = 1418
    };
    explicit CWizardAuswertungPpInfos(CWizardAuswertungPS* blatt);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The page's values into the result: time, serial, type, base type, bench, information.
    void InfosUebernehmen();
    // One entry: selected; then "*" appended (and selected when the list held another number).
    static void SternEintragen(CComboBox& liste);
    // Every name the list does not hold yet appended.
    static void NamenErgaenzen(CComboBox& liste, std::vector<CString> const& namen);

    CComboBox typen;
    CComboBox pruefstaende;
    CDateTimeCtrl datum;
    CDateTimeCtrl zeit;
    CString serie;
    CString zusatzInfoName;
    CString basistyp;
    CString typ;
    CString pruefstand;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void AlleNamen(bool typenListe);
    CWizardAuswertungPS* m_blatt;
};

// Result display (dialog 3007): the modules of the table and of the procedure, the extra macro.
class PELLIONUI_EXPORT CWizardAuswertungPpDarstellung : public CPropertyPage {
public:
    static constexpr UINT kTemplateId = 3007;
    enum : int {
        IdTabelleText = 1420,
        IdTabelleWaehlen = 1285,
        IdTabelleAktualisieren = 1421,
        IdInfoWaehlen = 1286,
        IdInfoAktualisieren = 1423,
        IdExtraRapport = 1422,
        IdAusfuehren = 1424,
        IdExtraLos = 1425
    };
    explicit CWizardAuswertungPpDarstellung(CWizardAuswertungPS* blatt);
    ~CWizardAuswertungPpDarstellung() override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The boxes named "Allgemeine Daten" and "Auswertung", type 3, on the presentation.
    void BoxenAnlegen(CGtrArchivPresent* praesentation);
    void TabellenModulAnzeigen();
    // The table box's text modules fed by the table-text box; other modules unassigned.
    void TabelleAktualisieren();
    // "procedure (formula)" into the info box's text boxes; other modules unassigned.
    void InfoAktualisieren();
    void ExtraRapportAusfuehren();

    std::unique_ptr<CDatenBox> tabellenBox;
    std::unique_ptr<CDatenBox> auswerteInfoBox;
    CComboBox extraRapporte;
    CString tabelleText;
    int ausfuehren = 0;
    CToolTipCtrl tipps;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void Zuordnen(CDatenBox& box);
    CWizardAuswertungPS* m_blatt;
};

// Saving (dialog 3005): the archive file of the result.
class PELLIONUI_EXPORT CWizardAuswertungPpArchiv : public CPropertyPage {
public:
    static constexpr UINT kTemplateId = 3005;
    enum : int {
        IdPfad = 1409,
        IdAuswahl = 1139,
        IdJetzt = 1198
    };
    explicit CWizardAuswertungPpArchiv(CWizardAuswertungPS* blatt);
    BOOL OnSetActive() override;
    // An empty name asks whether to finish without saving; a name is saved, and a failed save
    // keeps the wizard open.
    BOOL OnWizardFinish() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool JetztSpeichern();

    CString archivPfad;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void Auswaehlen();
    CWizardAuswertungPS* m_blatt;
};

class PELLIONUI_EXPORT CWizardAuswertungPS : public CWizardBlatt, public pellion::AuswerteAssistentFenster {
public:
    CWizardAuswertungPS(CGtrArchivPresent* praesentation, CString const& titel, CWnd* eltern, UINT ersteSeite);
    CWizardAuswertungPS(CGtrArchivPresent* praesentation, UINT titelId, CWnd* eltern, UINT ersteSeite);
    ~CWizardAuswertungPS() override;

    // A new run: the result reset, the settings read; the open window brought to the front,
    // else made modeless on the data selection page.
    bool Starten(bool ausDatenbank) override;
    // Modal: the result reset, the sheet run, the settings written.
    INT_PTR DoModal() override;
    // The procedure dialog; after OK its set is the evaluation's procedure.
    bool VerfahrenWaehlen();
    // To run a macro: the presentation's report with the start flags of the wizard's origin.
    bool RapportStarten(CString const& text);

    CWizardAuswertung& Auswertung() { return m_auswertung; }

    bool modal = true;
    std::unique_ptr<CAuswLinearkombiParameterDialog> verfahrenDialog;
    CWizardAuswertungPpDaten datenSeite;
    CWizardAuswertungPpVerfahren verfahrenSeite;
    CWizardAuswertungPpInfos infosSeite;
    CWizardAuswertungPpDarstellung darstellungSeite;
    CWizardAuswertungPpArchiv archivSeite;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void SeitenErzeugen();
    void Zuruecksetzen();
    CWizardAuswertung m_auswertung;
};
