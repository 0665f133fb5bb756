#pragma once
// The A/B comparison wizard: a modeless wizard sheet of four pages (kind, lists, colours,
// result) over the comparison engine. Cancel and Finish end the run (settings written, tables
// deleted); OK and closing only hide it. The database page keeps the sheet. Main thread only.

#include "archive-presentation/PellionUiExport.h"
#include "archive-presentation/database/DatenbankSeite.h"
#include "archive-presentation/ui/wizards/WizardBlatt.h"
#include "archive-presentation/wizards/AbVergleichAssistent.h"

#include "dialog-toolkit/ui/ComboBoxX.h"
#include "dialog-toolkit/ui/PropertySheet3d.h"

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/PropertySheet.h"

#include <array>
#include <memory>

class CWizardAbVergleichPS;

// The kind of comparison (dialog 235).
class PELLIONUI_EXPORT CWizardAbVergleichPPArt : public CPropertyPage {
public:
    static constexpr UINT kTemplateId = 235;
    enum : int {
        IdArt0 = 1429,
        IdArt1 = 1430,
        IdArt2 = 1431,
        IdArt3 = 1432
    };
    explicit CWizardAbVergleichPPArt(CWizardAbVergleichPS* blatt);
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

    int art = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CWizardAbVergleichPS* m_blatt;
};

// The lists of the groups (dialog 3008).
class PELLIONUI_EXPORT CWizardAbVergleichPPListen : public CPropertyPage {
public:
    static constexpr UINT kTemplateId = 3008;
    static constexpr COLORREF kDunkelrot = RGB(200, 0, 0);
    static constexpr std::array<int, 4> IdAuswahl{{1198, 1199, 1200, 1201}};
    static constexpr std::array<int, 4> IdName{{1430, 1432, 1434, 1436}};
    static constexpr std::array<int, 4> IdAnzahl{{1431, 1433, 1435, 1437}};
    enum : int {
        IdMerken = 1568
    };
    explicit CWizardAbVergleichPPListen(CWizardAbVergleichPS* blatt);
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Counts 0, names (all, or with lists remembered those without a path) cleared.
    void Zuruecksetzen();
    // The text colour of a count edit: dark red for a named group without measurements.
    COLORREF AnzahlFarbe(int g) const;

    std::array<int, 4> anzahl{};
    std::array<CString, 4> namen;
    std::array<CString, 4> pfade;
    BOOL merken = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* fenster, UINT art);
    DECLARE_MESSAGE_MAP()

private:
    void Auswaehlen(int g);
    void Festlegen(int g, CString const& name);
    CWizardAbVergleichPS* m_blatt;
    CBrush m_hintergrund;
};

// The names and colours of the groups (dialog 3009).
class PELLIONUI_EXPORT CWizardAbVergleichPPFarben : public CPropertyPage {
public:
    static constexpr UINT kTemplateId = 3009;
    static constexpr int kEintraege = 10;
    static constexpr std::array<int, 4> IdName{{1432, 1433, 1438, 1441}};
    static constexpr std::array<int, 4> IdKurve{{1434, 1436, 1439, 1442}};
    static constexpr std::array<int, 4> IdGrenze{{1435, 1437, 1440, 1443}};
    explicit CWizardAbVergleichPPFarben(CWizardAbVergleichPS* blatt);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    COLORREF Farbe(int index) const { return index >= 0 && index < farbAnzahl ? farbTabelle[size_t(index)] : 0; }

    std::array<CString, 4> namen{{L"Gruppe-A", L"Gruppe-B", L"Gruppe-C", L"Gruppe-D"}};
    int farbAnzahl = 0;
    std::array<COLORREF, 100> farbTabelle{};
    int eintragAnzahl = kEintraege;
    // The colour index combo k shows: curves (even k) and limits (odd k) of A, B, C and D, kept
    // in the sheet's comparison.
    int& FarbIndex(size_t k);
    std::array<CComboBox, 8> kombis;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT eintrag);
    void OnDrawItem(int id, LPDRAWITEMSTRUCT eintrag);
    DECLARE_MESSAGE_MAP()

private:
    CWizardAbVergleichPS* m_blatt;
};

// The result (dialog 3013).
class PELLIONUI_EXPORT CWizardAbVergleichPPErgebnis : public CPropertyPage3d {
public:
    static constexpr UINT kTemplateId = 3013;
    enum : int {
        IdRapport = 1344,
        IdSortierung = 1345,
        IdTabelleModule = 1420,
        IdLegendeModule = 1421,
        IdTabelleAuswahl = 1514,
        IdLegendeAuswahl = 1513,
        IdLos = 1199
    };
    explicit CWizardAbVergleichPPErgebnis(CWizardAbVergleichPS* blatt);
    ~CWizardAbVergleichPPErgebnis() override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // "Los!": the report with the comparison's variable, the result shown; false without a report.
    bool Ausfuehren();
    // The first assigned module as "top / module", ", ..." for more; empty for none.
    static CString ModulText(CDatenBox const& box);
    // The table and legend boxes named "Allgemeine Daten", type 3, subtype 1, on the presentation.
    void BoxenAnlegen(CGtrArchivPresent* praesentation);

    CComboBox rapporte;
    CComboBoxX sortierung;
    int rapportIndex = -1;
    CString tabelleText, legendeText;
    int sortierSpalte = 0;
    bool erledigt = false;
    std::unique_ptr<CDatenBox> tabellenBox, legendenBox;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ModuleZeigen();
    void Zuordnen(CDatenBox& box);
    CWizardAbVergleichPS* m_blatt;
};

class PELLIONUI_EXPORT CWizardAbVergleichPS : public CWizardBlatt, public CDatenbankAssistent {
public:
    CWizardAbVergleichPS(CGtrArchivPresent* praesentation, CString const& titel, CWnd* eltern, UINT ersteSeite);
    ~CWizardAbVergleichPS() override;

    void DatenbankAnbinden(CDatabaseConnectionData const* verbindung);
    // A new run: the engine restarted, the window shown (made when needed) on the kind page.
    void AssistentNeustarten();
    // The database page's opening: a new run from the kind page.
    void Oeffnen() override { AssistentNeustarten(); }
    void AssistentBeenden();

    CWizardAbVergleich& Vergleich() { return m_vergleich; }

    CWizardAbVergleichPPArt artSeite;
    CWizardAbVergleichPPListen listenSeite;
    CWizardAbVergleichPPFarben farbenSeite;
    CWizardAbVergleichPPErgebnis ergebnisSeite;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CWizardAbVergleich m_vergleich;
};
