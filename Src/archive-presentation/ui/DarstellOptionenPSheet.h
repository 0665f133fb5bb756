#pragma once
// The display-options sheet of the data page: four pages (curves, single values, general data,
// spectrograms) over a copy of the options, taken back when the sheet is confirmed. No Apply
// and no Help button.

#include "archive-presentation/PellionUiExport.h"
#include "archive-presentation/data-boxes/DarstellOptionen.h"

#include "dialog-toolkit/ui/PropertySheet3d.h"

// Curves page (dialog 164).
class PELLIONUI_EXPORT CDarstellOptionenKurvenPP : public CPropertyPage3d {
public:
    static constexpr UINT kTemplateId = 164;
    enum : int {
        IdTyp = 1140,
        IdSeriennummer = 1141,
        IdZeitpunkt = 1142,
        IdPruefstand = 1143,
        IdUrsprung = 1144,
        IdDatenName = 1158,
        IdZusatzInfo = 1196,
        IdZusatzInfoText = 1197,
        IdKurvenNameImTitel = 1517,
        IdOrdnungenSkalieren = 1561,
        IdGruppe = 1100
    };
    explicit CDarstellOptionenKurvenPP(SDarstellKurvenSeite& felder);
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnZusatzInfo();
    void OnGeaendert();
    DECLARE_MESSAGE_MAP()

private:
    SDarstellKurvenSeite& m_felder;
};

// Single-values page (dialog 165).
class PELLIONUI_EXPORT CDarstellOptionenProtokollPP : public CPropertyPage3d {
public:
    static constexpr UINT kTemplateId = 165;
    enum : int {
        IdEinWert = 1147,
        IdMittelwert = 1148,
        IdWerte = 1150,
        IdGrenzen = 1152,
        IdPositionen = 1153,
        IdMessungId = 1154,
        IdMwStdAbw = 1155,
        IdTabellenkopf = 1156,
        IdNachkommastellen = 1157,
        IdLabelPruefzustand = 1594,
        IdLabelKanal = 1595,
        IdLabelInstrument = 1596,
        IdLabelSensor = 1597,
        IdTextGruppe = 1100,
        IdWahlGruppe = 1101,
        IdStellenText = 1102,
        IdLabelGruppe = 1103
    };
    explicit CDarstellOptionenProtokollPP(SDarstellProtokollSeite& felder);
    BOOL OnApply() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    SDarstellProtokollSeite& m_felder;
};

// General-data page (dialog 166).
class PELLIONUI_EXPORT CDarstellOptionenAllgdatenPP : public CPropertyPage3d {
public:
    static constexpr UINT kTemplateId = 166;
    enum : int {
        IdVoranstellen = 1151,
        IdUebereinander = 1152,
        IdSpaltenListe = 1291,
        IdSpaltenAlle = 1292,
        IdSpaltenZusammenfassung = 1293,
        IdKeine = 1460,
        IdDurchschnitt = 1461,
        IdKondensiert = 1462,
        IdNurMarkierte = 1463,
        IdLaufendeNummer = 1520,
        IdTabellenGruppe = 1100,
        IdTextfeldGruppe = 1101
    };
    explicit CDarstellOptionenAllgdatenPP(SDarstellAllgDatenSeite& felder);
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnVoranstellen();
    void OnGeaendert();
    void OnGeaendertBereich(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    SDarstellAllgDatenSeite& m_felder;
};

// Spectrograms page (dialog 3014).
class PELLIONUI_EXPORT CDarstellOptionenSpektgPP : public CPropertyPage3d {
public:
    static constexpr UINT kTemplateId = 3014;
    enum : int {
        IdAlleMessungenLaden = 1273,
        IdZeitachse = 1580
    };
    explicit CDarstellOptionenSpektgPP(SDarstellSpektrogrammSeite& felder);
    BOOL OnApply() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnGeaendert();
    DECLARE_MESSAGE_MAP()

private:
    SDarstellSpektrogrammSeite& m_felder;
};

class PELLIONUI_EXPORT CDarstellOptionenPSheet : public CPropertySheet3d {
public:
    // Captioned with string 86 of the engine's table; opens at optionen.startSeite.
    CDarstellOptionenPSheet(CDarstellOptionen const& optionen, CWnd* eltern);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // Shows the sheet modal; confirmed, the pages' values go into `optionen`. Either way the
    // masks of `optionen` are recomputed. IDOK or IDCANCEL.
    int Zeigen(CDarstellOptionen& optionen);
    // A sheet made for `optionen`, shown as Zeigen does.
    static int Zeigen(CDarstellOptionen& optionen, CWnd* eltern);

    CDarstellOptionen werte;
    CDarstellOptionenKurvenPP kurvenSeite;
    CDarstellOptionenProtokollPP protokollSeite;
    CDarstellOptionenAllgdatenPP allgDatenSeite;
    CDarstellOptionenSpektgPP spektrogrammSeite;
};
