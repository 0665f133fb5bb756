#pragma once
// The statistics wizard's first page: the sheet's list of characteristics in a list whose
// cells choose the key members, the type and the bench from the values of the selected
// measurements (a press narrows a member's choices to those that fit the members to its
// left, cells that do not fit are marked), sorted by a column; the list saved, loaded and
// forgotten as a named parameter set. Next runs the query. Main thread only.

#include "archive-presentation/PellionUiExport.h"

#include "dialog-toolkit/ui/ComboBoxX.h"
#include "dialog-toolkit/ui/XListCtrl.h"
#include "legacy/Delegates.h"

#include "platform/ui/PropertySheet.h"
#include "platform/ui/ToolTip.h"

#include <map>

class CStatistikKennwert;
class CWizardStatistikPS;

class PELLIONUI_EXPORT CWizardStatistikPpDaten : public CPropertyPage {
public:
    static constexpr UINT kTemplateId = 230;
    enum : int {
        IdListe = 1382,
        IdNeu = 1198,
        IdDuplizieren = 1181,
        IdEntfernen = 1027,
        IdAlleEntfernen = 1384,
        IdParametersatz = 1510,
        IdLaden = 1285,
        IdSpeichern = 1286,
        IdVergessen = 1287,
        IdAbhaengigkeiten = 1585
    };
    // The list's columns.
    enum : int {
        SpalteName,
        SpalteZustand,
        SpalteInstrument,
        SpalteKanal,
        SpalteLocation,
        SpalteParameter,
        SpalteTyp,
        SpaltePruefstand,
        SpaltenAnzahl
    };
    // The choice maps, in this order.
    enum Auswahl : int {
        AuswahlZustand,
        AuswahlKanal,
        AuswahlLocation,
        AuswahlInstrument,
        AuswahlParameter,
        AuswahlTyp,
        AuswahlPruefstand,
        AuswahlAnzahl
    };
    using Auswahlliste = std::map<int, CString>;
    static constexpr COLORREF kMarkiert = RGB(255, 100, 80);
    // The longest name of a parameter set.
    static constexpr int kNamenLaenge = 79;

    CWizardStatistikPpDaten();
    ~CWizardStatistikPpDaten() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void AuswahlListenFuellen();
    void SpaltenAnlegen();
    void ListeAufbauen();
    // Placed before the first row whose characteristic compares greater or equal.
    void EintragEinsortieren(CStatistikKennwert& c);
    // A negative row appends.
    void ZeileAnlegen(CStatistikKennwert& c, int zeile);
    // The texts of the column compared by code units; other columns compare equal.
    static int EintraegeVergleichen(const CStatistikKennwert& a, const CStatistikKennwert& b, int spalte);
    // The cell-press callback: the column's choice map narrowed to the values that fit the row.
    void AuswahlEinschraenken(int zeile, int spalte);
    // The item-changed callback: the cell's text into the row's characteristic.
    void ZelleUebernehmen(int zeile, int spalte);
    // Marks the cells whose values do not occur with the members to their left.
    void ZeilePruefen(int zeile);
    void ParametersatzListeFuellen();

    // The dependency switch: the sheet's stored option.
    bool AbhaengigkeitenBeachten() const;
    // The characteristic of a row, or null.
    CStatistikKennwert* KennwertVon(int zeile) const;
    // The column's member text of a characteristic.
    static CString SpaltenText(const CStatistikKennwert& c, int spalte);

    CWizardStatistikPS* sheet = nullptr;
    int sortierSpalte = 0;
    int typSpalte = 0;
    Auswahlliste auswahl[AuswahlAnzahl];
    CComboBoxX parametersatzAuswahl;
    CXListCtrl liste;
    CString parametersatzName;
    CToolTipCtrl tips;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnNeu();
    void OnDuplizieren();
    void OnEntfernen();
    void OnAlleEntfernen();
    void OnLaden();
    void OnSpeichern();
    void OnVergessen();
    void OnAbhaengigkeiten();
    void OnSpalteGeklickt(NMHDR* kopf, LRESULT* ergebnis);
    DECLARE_MESSAGE_MAP()

private:
    Auswahlliste* AuswahlDerSpalte(int spalte);
    // The suffix of the named set's keys; false when the name cannot be one.
    bool Suffix(CString& suffix) const;

    CArgArgDelegate<int, int> m_druecken;
    CArgArgDelegate<int, int> m_geaendert;
};
