#pragma once
// The statistics wizard's table and caption dialog: which columns the text table of the shown
// characteristics has, whether it gets a heading line, and which text names a characteristic
// in the legend. It builds both texts and hands them to the modules of the sheet's table and
// legend boxes. The column mask, the heading flag and the legend column are the sheet's stored
// options; a check box click changes them at once, Cancel only closes. Main thread only.

#include "archive-presentation/PellionUiExport.h"
#include "archive-presentation/statistics/StatistikTabelle.h"

#include "dialog-toolkit/ui/ComboBoxX.h"
#include "dialog-toolkit/ui/Dialog3d.h"

#include "platform/ui/Button.h"

class CStatistikKennwert;
class CWizardStatistikPS;

class PELLIONUI_EXPORT CWizardStatistikPpTabelle : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 3012;
    static constexpr int kSpalten = statistik_tabelle::kSpalten;
    // The legend names a characteristic by one of the text columns 0 to 7.
    static constexpr int kLegendenSpalten = 8;
    enum : int {
        IdTabelleAnzeigen = 1200,
        IdLegendeAnzeigen = 1201,
        IdSpaltenGruppe = 1479,
        IdKopf = 1493,
        IdLegendenGruppe = 1494,
        IdLegendenSpalte = 1495
    };
    // The check box of each column, in bit order.
    static constexpr int kSpaltenIds[kSpalten] = {1471, 1480, 1481, 1472, 1473, 1474,
                                                  1475, 1476, 1477, 1478, 1482, 1483};
    // The picture of both "Anzeigen" buttons.
    static constexpr UINT kAnzeigenBild = 159;

    explicit CWizardStatistikPpTabelle(CWizardStatistikPS* sheet);
    ~CWizardStatistikPpTabelle() override;

    // The check fields packed into the column mask, and the other way round.
    void SpaltenFlagsBilden();
    void SpaltenFlagsVerteilen();
    // Both do nothing unless their output is shown (switch on, a module assigned).
    void TabellenTextBilden();
    void LegendeBilden();
    CString LegendenText(const CStatistikKennwert& c) const;
    // Leaving the pre-evaluation page with Next: both texts rebuilt.
    void TabelleAktualisieren();

    // The sheet's stored choice.
    int& SpaltenMaske();
    int& Kopf();
    int& LegendenSpalte();

    CWizardStatistikPS* sheet;
    bool tabelleGebaut = false;
    bool legendeGebaut = false;
    CString spaltenTitel[kSpalten];
    // The heading line of the last build.
    CString kopfzeile;
    CComboBoxX legendenAuswahl;
    CButton legendeAnzeigen;
    CButton tabelleAnzeigen;
    int spalte[kSpalten] = {};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnTabelleAnzeigen();
    void OnLegendeAnzeigen();
    void OnSpalte(UINT id);
    void OnKopf();
    void OnLegendenSpalte();
    DECLARE_MESSAGE_MAP()
};
