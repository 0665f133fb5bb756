#pragma once
// The statistics wizard's second page: every characteristic of the last run with its count,
// range, unit, mean and standard deviation, sorted by name; the check marks choose which are
// shown (only valid ones can be), two owner-drawn boxes the colours of the selected row's values
// and limits (limit item 0, a cross, shows no limits). From here the graphic-module selection,
// the table dialog and the spreadsheet export are opened. Main thread only.

#include "archive-presentation/PellionUiExport.h"

#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/PropertySheet.h"

class CStatistikKennwert;
class CWizardStatistikPS;

class PELLIONUI_EXPORT CWizardStatistikPpWerte : public CPropertyPage {
public:
    static constexpr UINT kTemplateId = 3004;
    enum : int {
        IdListe = 1024,
        IdWerteFarbeText = 1570,
        IdWerteFarbe = 1387,
        IdGrenzenFarbeText = 1571,
        IdGrenzenFarbe = 1388,
        IdExport = 1056,
        IdGrafik = 1198,
        IdTabelle = 1285
    };
    enum : int {
        SpalteName,
        SpalteAnzahl,
        SpalteMinimum,
        SpalteMaximum,
        SpalteEinheit,
        SpalteMittelwert,
        SpalteStdAbw,
        SpalteFarbe,
        SpalteGrenze,
        SpaltenAnzahl
    };
    static constexpr int kTabellenGroesse = 100;
    static constexpr int kPalette = 29;

    CWizardStatistikPpWerte();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;

    void ListeFuellen();
    // Placed before the first row whose name is not smaller: equal names stand latest first.
    void KennwertEinfuegen(CStatistikKennwert& c);
    void ZeileEinfuegen(CStatistikKennwert& c, int zeile);
    // A ticked row shows its characteristic only when that is valid.
    void HaekchenUebernehmen();
    CStatistikKennwert* KennwertVon(int zeile) const;
    // Column 8: "--" on white for no limits, else the index on its colour.
    void GrenzenFarbeZeigen(int zeile, int farbe);
    void WerteFarbeZeigen(int zeile, int farbe);

    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT eintrag);
    void OnDrawItem(int id, LPDRAWITEMSTRUCT eintrag);

    CWizardStatistikPS* sheet = nullptr;
    int werteFarbeWahl = 0;
    int grenzenFarbeWahl = 0;
    int farbAnzahl = 0;
    COLORREF farbTabelle[kTabellenGroesse] = {};
    CComboBox grenzenFarbe;
    CComboBox werteFarbe;
    CXListCtrl liste;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnWerteFarbeGewaehlt();
    void OnGrenzenFarbeGewaehlt();
    void OnListeGeklickt(NMHDR* kopf, LRESULT* ergebnis);
    // "Excel-Export...": every characteristic into a spreadsheet file.
    void OnExport();
    void OnGrafik();
    void OnTabelle();
    DECLARE_MESSAGE_MAP()

private:
    void FarbKombisFreigeben(bool frei);
};
