#pragma once
// The parameter query before a report run (dialog 221): one row per parameter, a choice of its
// values or a text field for one that takes any value, the repeat switch, the window position
// kept in the preference sea, and each choice remembered in the messages sea.

#include "archive-presentation/PellionUiExport.h"
#include "archive-presentation/RapportVariable.h"

#include "platform/core/CString.h"
#include "platform/ui/Dialog.h"

#include <vector>

class CResourceSea;

class PELLIONUI_EXPORT CRapportParameterDialog : public CDialog {
public:
    static constexpr UINT kTemplateId = 221;
    static constexpr int MaxZeilen = 20;
    enum : int {
        IdWiederholen = 1533
    };
    // The controls of a row.
    static int LabelId(int zeile);
    static int AuswahlId(int zeile);
    static int WertId(int zeile);

    CRapportParameterDialog(CString const& rapportName, CRapportVariablenListe* parameter,
                            CString const& positionsSchluessel, CWnd* eltern = nullptr);
    // Modal, with the library's resources for the whole run.
    INT_PTR DoModal() override;

    // Where a window of that rectangle goes to stay on a screen of that size.
    static void AufBildschirm(CRect& fenster, int breite, int hoehe);

    CResourceSea* meldungen = nullptr;
    CResourceSea* praeferenzen = nullptr;
    int m_wiederholen = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The frame of a window is known once it shows: it is kept on the screen once more then.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void WiederholenGeklickt();
    void FensterPosition(bool lesen);
    void AufBildschirmHalten();

private:
    CString m_rapportName;
    CRapportVariablenListe* m_parameter;
    CString m_positionsSchluessel;
    // The values each used row's choice offers, in item order.
    std::vector<std::vector<SRapportWert>> m_zeilenWerte;
    int m_benutzt = 0;
};
