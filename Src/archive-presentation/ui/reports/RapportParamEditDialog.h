#pragma once
// The parameter definitions editor of a report (dialog 225): the report's parameters on the
// left, the values of the selected one on the right, New, Change and Delete under each, and the
// entry dialogs for a parameter (226) and a value (248). It changes the report's list in place;
// OK has the report page write the report sea.

#include "archive-presentation/PellionUiExport.h"
#include "archive-presentation/RapportVariable.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrlT.h"

#include "platform/core/CString.h"
#include "platform/ui/Dialog.h"

#include <functional>

class CRapport;
class CResourceSea;

class PELLIONUI_EXPORT CRapportParameterEintragDlg : public CDialog {
public:
    static constexpr UINT kParameterVorlage = 226;
    static constexpr UINT kWertVorlage = 248;
    enum : int {
        IdBezeichnung = 1375,
        IdName = 1376
    };
    CRapportParameterEintragDlg(UINT vorlage, CWnd* eltern);
    INT_PTR DoModal() override;

    CString bezeichnung;
    CString nameOderWert;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    UINT m_vorlage;
};

class PELLIONUI_EXPORT CRapportParamEditDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 225;
    enum : int {
        IdParameterListe = 1371,
        IdWerteListe = 1372,
        IdUeberschrift = 1373,
        IdParameterNeu = 1198,
        IdParameterAendern = 1285,
        IdParameterLoeschen = 1374,
        IdWertNeu = 1199,
        IdWertAendern = 1286,
        IdWertLoeschen = 1375
    };

    CRapportParamEditDialog(CRapport* rapport, CResourceSea* sea, CWnd* eltern = nullptr);
    INT_PTR DoModal() override;

    void ParameterListeFuellen();
    void WerteListeFuellen(CRapportVariable* parameter);
    void ParameterGeklickt(int zeile);
    void ParameterNeu();
    void ParameterAendern();
    void ParameterLoeschen();
    void WertNeu();
    void WertAendern();
    void WertLoeschen();
    void OnOK() override;

    CRapportVariable* GewaehlterParameter() const;
    SRapportWert* GewaehlterWert() const;

    CXListCtrlT<CRapportVariable> parameterListe;
    CXListCtrlT<SRapportWert> werteListe;
    CString ueberschrift;
    // Writes the report sea (the report page's save); without it OK writes the sea if it can.
    std::function<void()> speichern;
    // Runs an entry dialog modally (tests replace it).
    std::function<INT_PTR(CRapportParameterEintragDlg&)> eintragZeigen;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnParameterKlick(NMHDR* kopf, LRESULT* ergebnis);
    void OnParameterDoppelklick(NMHDR* kopf, LRESULT* ergebnis);
    void OnWertDoppelklick(NMHDR* kopf, LRESULT* ergebnis);
    DECLARE_MESSAGE_MAP()

private:
    INT_PTR Eintrag(CRapportParameterEintragDlg& dialog);
    bool WertParameterFehlt() const;

    CRapport* m_rapport;
    CResourceSea* m_sea;
};
