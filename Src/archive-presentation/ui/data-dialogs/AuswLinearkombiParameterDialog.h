#pragma once
// "Auswertungs-Parametersätze" (dialog 215): the stored evaluation parameter sets in a list, edited
// through the name and value fields with "Neu", "Ändern" and "Löschen"; OK makes the selected set
// the current one. The sets live in the settings sea given to the dialog; making the object is
// enough to have the current set.

#include "archive-presentation/PellionUiExport.h"
#include "archive-presentation/data-boxes/AuswLinearkombiParametersatz.h"

#include "dialog-toolkit/ui/ColorButton.h"
#include "dialog-toolkit/ui/Dialog3d.h"

#include "platform/core/CString.h"
#include "platform/ui/ListCtrl.h"

class PELLIONUI_EXPORT CAuswLinearkombiParameterDialog : public CDialog3d, public CAuswLinearkombiParametersaetze {
public:
    static constexpr UINT kTemplateId = 215;
    enum : int {
        IdListe = 1024,
        IdName = 1052,
        IdKonstante = 1278,
        IdMittelwert = 1279,
        IdStandardAbw = 1280,
        IdMinimum = 1281,
        IdMaximum = 1282,
        IdRegression = 1283,
        IdRegressionFest = 1284,
        IdSteigung = 1124,
        IdGlaettung = 1285,
        IdAufweitung = 1286,
        IdNeu = 1167,
        IdAendern = 1168,
        IdLoeschen = 1169,
        IdFaktorGruppe = 1023,
        IdNamensGruppe = 1392,
        IdErstesLabel = 1393
    };
    // The background of "Ändern" while the fields hold changes.
    static constexpr COLORREF GeaendertFarbe = RGB(220, 130, 100);

    explicit CAuswLinearkombiParameterDialog(CResourceSea* sea, CWnd* parent = nullptr);

    // Whether "Neu", "Ändern" and "Löschen" may change the list, as found at opening.
    bool Schreibzugriff() const { return m_schreiben; }
    // Whether "Ändern" shows that the fields hold changes.
    bool AendernMarkiert() const { return m_aendernMarkiert; }

    // The edit values.
    CString m_name;
    float m_faktoren[CAuswLinearkombiParametersatz::AnzahlFaktoren] = {};
    float m_steigung = 0;
    float m_glaettung = 0;
    int m_aufweitung = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void ListeFuellen();
    // The row whose set has that name selected (the first such), or none.
    void NamenWaehlen(CString const& name);
    CAuswLinearkombiParametersatz* GewaehlterSatz();
    void ZeileUebernehmen();
    CAuswLinearkombiParametersatz SatzAusFeldern() const;
    void SteigungFreigeben();
    void AendernFaerben(bool geaendert);
    void Neu();
    void Aendern();
    void Loeschen();
    // Stores the list and the current set's name, with or without write access.
    void Speichern();

    CListCtrl m_liste;
    CColorButton m_aendern;
    bool m_schreiben = true;
    bool m_aendernMarkiert = false;
    bool m_fuellt = false;
};

// "Mittelwert / Standardabweichung" (dialog 160): factor and offset of the mean + f × deviation
// limit and the colours of the mean and limit curves. Offset and factor are kept in the
// application sea by OK.
class PELLIONUI_EXPORT CAuswerteParameterMwDialog : public CDialog3d, public CAuswerteParameterMw {
public:
    static constexpr UINT kTemplateId = 160;
    enum : int {
        IdFaktor = 1020,
        IdOffset = 1021,
        IdFarbeMw = 1106,
        IdFarbeSa = 1107,
        IdSpinMw = 1109,
        IdSpinSa = 1110
    };

    explicit CAuswerteParameterMwDialog(CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
