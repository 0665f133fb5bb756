#pragma once
// The report editor (dialog 170), modeless: the report's commands one per row with their icons,
// moving, editing, adding, deleting and duplicating commands, pasting another report, a text
// replacement across the report, the auxiliary flag and type, renaming through the report page,
// and the parameter definitions editor. Changes go straight into the report; the report page
// writes the report sea.

#include "archive-presentation/PellionUiExport.h"
#include "archive-presentation/reports/Rapport.h"

#include "dialog-toolkit/ui/ComboBoxX.h"
#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrlT.h"

#include "platform/core/CString.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ToolTip.h"

#include <functional>

class CGtrArPrRapport;
class CModule;
class CResourceSea;
class CRapportBefehlEditDialog;
class CRapportParamEditDialog;

class PELLIONUI_EXPORT CRapportEditDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 170;
    enum : int {
        IdTyp = 1521,
        IdTypLabel = 1563,
        IdEinfuegeAuswahl = 1512,
        IdEinfuegen = 1198,
        IdNeu = 1114,
        IdLoeschen = 1115,
        IdDuplizieren = 1181,
        IdAendern = 1168,
        IdAnAnfang = 1173,
        IdAnsEnde = 1175,
        IdVor = 1171,
        IdZurueck = 1172,
        IdListe = 1162,
        IdErsetzungText = 1167,
        IdErsetzen = 1174,
        IdName = 1214,
        IdHilfsrapport = 1345,
        IdParameter = 1124
    };

    explicit CRapportEditDialog(CGtrArPrRapport* seite);
    ~CRapportEditDialog() override;

    void RapportSetzen(CRapport* rapport, CResourceSea* sea);
    void Anzeigen();
    void Schliessen();
    bool Offen() const { return m_offen; }
    CRapport* Rapport() const { return m_rapport; }

    void ListeFuellen();
    int BefehlZeileEinfuegen(int zeile, CRapportBefehl* befehl);
    // The selected row (or -1) and its command (or null).
    CRapportBefehl* GewaehlterBefehl(int& zeile) const;
    void BefehlEinsVor();
    void BefehlEinsZurueck();
    void BefehlAnAnfang();
    void BefehlAnsEnde();
    void BefehlBearbeiten();
    void BefehlLoeschen();
    void BefehlNeu();
    void BefehlDuplizieren();
    void RapportEinfuegen();
    void ErsetzungAusfuehren();
    void HilfsrapportGeklickt();
    void TypGewaehlt();
    void NameGeaendert();
    void ParameterBearbeiten();
    void OnOK() override;
    void OnCancel() override;

    CRapportListe* rapportListe = nullptr;
    CModule* layoutWurzel = nullptr;
    CXListCtrlT<CRapportBefehl> liste;
    CComboBoxX typAuswahl;
    CComboBoxX einfuegeAuswahl;
    CString ersetzung;
    CString name;
    int hilfsrapport = 0;
    int typIndex = 0;
    CImageList bilder;
    CToolTipCtrl tips;
    // Runs the command edit dialog modally (tests replace it); the answer.
    std::function<INT_PTR(CRapportBefehlEditDialog&)> befehlDialogZeigen;
    // Runs the parameter definitions editor modally (tests replace it).
    std::function<INT_PTR(CRapportParamEditDialog&)> parameterDialogZeigen;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnSize(UINT type, int cx, int cy);
    void OnListeDoppelklick(NMHDR* kopf, LRESULT* ergebnis);
    void OnNameKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    void SteuerelementeFreigeben();
    void EinfuegeAuswahlFuellen();
    void SpaltenAnpassen();
    void Markieren(int zeile);
    bool Bearbeiten(CRapportBefehl& befehl);
    void Bewegen(int richtung);
    void NurMeldung37() const;
    // The selected command; without a report null, without a selection null after message 37.
    CRapportBefehl* BefehlOderMeldung(int& zeile) const;

    CGtrArPrRapport* m_seite = nullptr;
    bool m_offen = false;
    CResourceSea* m_sea = nullptr;
    CRapport* m_rapport = nullptr;
};
