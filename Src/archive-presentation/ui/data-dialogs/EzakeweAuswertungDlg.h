#pragma once
// "Einzahlkennwert-Auswertung": the single values of a box's visible measurements listed with
// their statistics and plotted per group slot as time series or distributions; and its options
// dialog ("Schnellstatistik-Optionen"). Both modeless; a second show while open brings the
// window to the top. The evaluation itself is CEzakeweAuswertung's. Main thread only.

#include "archive-presentation/PellionUiExport.h"
#include "archive-presentation/data-boxes/DatenBoxEzakewe.h"
#include "archive-presentation/data-boxes/EzakeweAuswertung.h"

#include "Sibrant/SigCurveExt.h"
#include "Sibrant/VisDataVector.h"
#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"
#include "plot/ui/ScopeCtrl.h"

#include "platform/ui/Controls.h"
#include "platform/ui/ToolTip.h"

#include <array>
#include <memory>
#include <vector>

class CEzakeweAuswertungDlg;
class CGtrArPrGruppen;
class CGtrArPrListe;

class PELLIONUI_EXPORT CEzakeweAuswerteOptnDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 260;
    enum : int {
        IdMin = 1586,
        IdMax = 1587,
        IdAutoIntervall = 1588,
        IdAufloesung = 1589,
        IdAutoAufloesung = 1590,
        IdGrenzVerteilung = 1591,
        IdSpeichern = 1592,
        IdGruppen = 1593,
        IdKeineMarken = 1627,
        IdObergrenzen = 1628,
        IdUntergrenzen = 1629,
        IdAktualisieren = 1242,
        IdUebernehmen = 1154,
    };

    // Reads the settings of the owner's presentation (save flag first, the rest only when set).
    explicit CEzakeweAuswerteOptnDlg(CEzakeweAuswertungDlg* owner);
    ~CEzakeweAuswerteOptnDlg() override;

    void Zeigen();
    bool Offen() const { return m_offen && IsWindow(); }
    void Schliessen();
    SEzakeweOptionen werte;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void OnUebernehmen();
    void OnAktualisieren();
    void OnAutomatisch();
    DECLARE_MESSAGE_MAP()

private:
    void Anwenden();
    void VomBesitzer();
    void EditsFreigeben();

    CEzakeweAuswertungDlg* m_besitzer;
    bool m_offen = false;
    int m_autoIntervall = 1, m_autoAufloesung = 1, m_grenzVerteilung = 1, m_speichern = 0, m_gruppen = 0;
    int m_marken = 0;
};

class PELLIONUI_EXPORT CEzakeweAuswertungDlg : public CDialog3d, public CEzakeweAuswertungFenster {
public:
    static constexpr UINT kTemplateId = 254;
    // The plot's private message: a code in wParam, a CDatenReferenz* in lParam.
    static constexpr UINT kPlotMeldung = WM_USER + 58;
    enum Code : int {
        CodeErsteAnzeige = 1001,
        CodeKurvenNeu = 1002,
        CodeCursor = 1003,
        CodeDatenNeu = 1004
    };
    enum : int {
        IdListe = 1024,
        IdTitel = 1029,
        IdAnzahl = 1567,
        IdPlot = 1198,
        IdMarken = 1061,
        IdZeitreihe = 1285,
        IdVerteilung = 1286,
        IdOptionen = 1008,
        IdExport = 1056,
    };
    static constexpr int kSlots = CEzakeweAuswertung::kSlots;

    CEzakeweAuswertungDlg(CDatenBoxEzakewe* box, CWnd* parent = nullptr);
    ~CEzakeweAuswertungDlg() override;

    void Zeigen() override;
    bool Offen() const { return m_offen && IsWindow(); }
    CDatenBoxEzakewe* Box() const { return m_box; }
    // The list anew from the box's visible references.
    void ListeFuellen();
    // The distributions of the used slots by the options; the interval and resolution kept.
    void VerteilungBerechnen();
    // The slots anew from the rows in list order; the plot redrawn in time-series mode.
    void KurvenNeuBilden();
    void PlotCode(int code, CDatenReferenz* referenz = nullptr) {
        SendMessage(kPlotMeldung, WPARAM(code), LPARAM(referenz));
    }

    CXListCtrl& Liste() { return m_liste; }
    CnScopeCtrl& Plot() { return m_plot; }
    CEzakeweAuswerteOptnDlg& OptionenDialog() { return *m_optionen; }
    CEzakeweAuswertung const& Auswertung() const { return m_auswertung; }
    int HauptKurve(int slot) const { return m_haupt[size_t(slot)]; }
    int GrenzKurve(int slot) const { return m_grenz[size_t(slot)]; }
    CVisDataVector const& Reihe(int slot) const { return m_reihe[size_t(slot)]; }
    CVisDataVector const& VerteilungsKurve(int slot) const { return m_vert[size_t(slot)]; }
    CVisDataVector const& GrenzVerteilungsKurve(int slot) const { return m_vertGrenze[size_t(slot)]; }
    // The curves the plot data are built from: values and limits over the row index,
    // distributions in percent over the value.
    CSigCurveExt const& WerteKurve(int slot) const { return m_kurve[size_t(slot)]; }
    CSigCurveExt const& GrenzenKurve(int slot) const { return m_grenzKurve[size_t(slot)]; }
    CSigCurveExt const& VerteilungsSignal(int slot) const { return m_vertKurve[size_t(slot)]; }
    CSigCurveExt const& GrenzVerteilungsSignal(int slot) const { return m_vertGrenzKurve[size_t(slot)]; }
    // The value the distribution curves carry in their display attribute.
    static constexpr long kVerteilungsAttribut = 3;

    // The group and list pages (from the box's presentation; null: no groups, marks directly).
    CGtrArPrGruppen* gruppenSeite = nullptr;
    CGtrArPrListe* listenSeite = nullptr;
    float intervallMin = 0, intervallMax = 1, aufloesung = 1;
    int sortSpalte = 0;
    int markenModus = 0;
    bool zeitreihe = false;
    bool pruefstandSpalte = false;
    bool gruppen = true;
    CString titel;
    int anzahl = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT OnPlotMeldung(WPARAM code, LPARAM referenz);
    void OnMarken();
    void OnZeitreihe();
    void OnVerteilung();
    void OnOptionen();
    void OnExport();
    void OnDoppelKlick(NMHDR* header, LRESULT* result);
    void OnSpaltenKlick(NMHDR* header, LRESULT* result);
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void ZeilenZeigen();
    void SpaltenBreitenSetzen();
    void PlotDatenBilden();
    void KurvenAnmelden();
    void Schliessen();
    CEzakeweAuswertung::Palette Palette() const;

    CDatenBoxEzakewe* m_box;
    bool m_offen = false;
    CEzakeweAuswertung m_auswertung;
    std::array<CSigCurveExt, kSlots> m_kurve, m_grenzKurve, m_vertKurve, m_vertGrenzKurve;
    std::array<CVisDataVector, kSlots> m_reihe, m_reiheGrenze, m_vert, m_vertGrenze;
    std::array<int, kSlots> m_haupt{}, m_grenz{};
    CnScopeCtrl m_plot;
    CXListCtrl m_liste;
    CButton m_knoepfe[5];
    CToolTipCtrl m_tips;
    std::unique_ptr<CEzakeweAuswerteOptnDlg> m_optionen;
    std::vector<CString> m_laengste;
};
