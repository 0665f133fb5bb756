#pragma once
// The pane windows of a scope: CnScopeWndBase holds what every pane keeps (its number, the
// shown and spectrogram state, the scales it draws with and their pixel transforms), the
// operations the scope calls, the mouse protocol (cursor lines, curve questions, point editing,
// context menus) and the spectrogram and 3D-data pictures; CnScopeWnd9 is the pane the scope
// creates, which draws with Direct3D when a device can be had and with GDI otherwise. Panes get
// mouse messages only from the scope's host, in screen coordinates. Main thread only.

#include "plot/Dib256.h"

#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataVector.h"

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "platform/core/Wnd.h"
#include "platform/ui/GdiClasses.h"

#include <memory>
#include <utility>

class CnScope;
class CnScopeCurve;
class CnScopeCurveList;
class CDirect3DHelper;
class CMenu;

class CnScopeWndBase : public CWnd {
public:
    static constexpr UINT PaneId = 300;
    // Posted to the scope's parent view after a curve point was edited: (curve number, commit).
    static constexpr UINT MeldungKurveEditiert = 0x81F9;
    // Opens the pane's touch panel.
    static constexpr UINT MeldungTouchPanel = 0x81F3;
    // Context menus and their commands.
    static constexpr UINT MenueNormal = 165;
    static constexpr UINT MenueEdit = 174;
    enum Befehl : UINT {
        BefehlSpektrogramm = 40011,
        BefehlCursor1 = 40019,
        BefehlCursor2 = 40014,
        BefehlWelcheKurve = 40020,
        BefehlGrafikKopieren = 40006,
        BefehlGrafikSpeichern = 40007,
        BefehlTabelleSpeichern = 40016,
        BefehlPunktHier = 40021,
        BefehlPunktLoeschen = 40022,
        BefehlPunktBearbeiten = 40046,
        BefehlPunktPlatzieren = 40023
    };
    // The colour index of the empty picture.
    static constexpr unsigned char LeereFarbe = 32;
    static constexpr unsigned HistorieMaxZeilen = 200;

    explicit CnScopeWndBase(int number = 0);
    ~CnScopeWndBase() override;

    // Creates the pane as a hidden child of parent covering the parent's client area.
    virtual bool PaneErzeugen(CnScope* scope, CWnd* parent);
    // Moves the pane; from 2 x 2 pixels on the plot area is the size less the frame and the
    // transforms follow.
    virtual void RechteckSetzen(CRect const& rect);
    virtual void AktivierungGeaendert(bool /*active*/) {}
    virtual void DarstellungGeaendert() {}
    // Takes the scope's x range and this pane's y range over and recomputes the factors.
    virtual void SkalenUebernehmen();
    // Takes the ranges (the pixel offsets) over again with the factors unchanged: the step size
    // did not change.
    virtual void SkalenAngepasst();
    virtual void PaneWischen() {}
    virtual void NeueKurvenDaten(CnScopeCurve* curve) = 0;
    virtual void KurveEntfernt(int /*number*/) {}
    // Rebuilds the picture of the running spectrogram: size, colour table, empty.
    virtual void SpektrogrammZuruecksetzen();

    // The scope's calls under the names of the pane's operations.
    bool Erzeugen(CnScope* owner, CWnd* parent) { return PaneErzeugen(owner, parent); }
    void PaneRechteckSetzen(CRect const& rect) { RechteckSetzen(rect); }
    void PaneZeigen(bool show) { Aktivieren(show); }
    void SkalierungAktualisieren() { SkalenUebernehmen(); }
    void VerschiebungAktualisieren() { SkalenAngepasst(); }

    // Shows or hides the pane and tells it.
    void Aktivieren(bool active);
    bool IstAktiv() const { return Aktiv; }
    // A map curve attached to the pane forbids the running spectrogram.
    void KarteAnhaengen(bool attached);
    bool HaeltKarte() const { return Karte; }
    // Refused (false) while the pane holds a map curve; switching on restarts it.
    bool LaufendesSpektrogrammSetzen(bool on);
    bool LaeuftSpektrogramm() const { return Spektrogramm; }

    // Data span of one pixel in x and y.
    std::pair<float, float> PixelAufloesung() const;
    int PosZuPixelX(double x) const;
    int PosZuPixelY(double y) const;
    int Nummer() const { return PaneNummer; }
    int PlotBreite() const { return Breite; }
    int PlotHoehe() const { return Hoehe; }
    double XFaktor() const { return XFak; }
    double YFaktor() const { return YFak; }
    CnScope* Scope() const { return m_scope; }

    // ---- Transforms (pixel y 0 is the top of the plot) ----
    int PixelX(float x) const;
    int PixelY(float y) const;
    void PixelPunkt(float x, float y, POINT& p) const;
    void PixelZuWert(int px, int py, float& x, float& y) const;
    // A pixel distance as a value distance (no offsets).
    void WertDifferenz(int dx, int dy, float& x, float& y) const;
    double XOffset() const { return XOff; }
    double YOffset() const { return YOff; }
    double XStartWert() const { return XStart; }
    double XEndeWert() const { return XEnde; }
    double YStartWert() const { return YStart; }
    double YEndeWert() const { return YEnde; }

    // ---- Hit test ----
    // The nearest visible curve of the pane (background curves skipped, the first on ties);
    // with unchecked false only a curve near enough for the plausibility rules.
    const CnScopeCurve* KurveSuchen(float x, float y, double& distance, unsigned* pointIndex, bool unchecked) const;
    // KurveSuchen with the plausibility rules; a hit becomes the edit curve.
    const CnScopeCurve* EditKurveWaehlen(float x, float y, unsigned* pointIndex);

    // ---- Mouse state ----
    bool MausDrinnen() const { return MausInnen; }
    float MausX() const { return MausWertX; }
    float MausY() const { return MausWertY; }
    bool ZiehtPunkt() const { return EditZiehen; }
    int GezogeneCursorLinie() const { return GezogeneLinie; }
    int EditKurvenNummer() const { return EditKurve; }
    int EditPunktIndex() const { return EditPunkt; }
    CPoint KontextPunkt() const { return CPoint(KontextX, KontextY); }
    // Ends an edit drag: with commit and snapY a polygon's values snap to the y grid; posts the
    // edited notification with the commit flag.
    void EditZiehenBeenden(bool commit, bool snapY);

    // ---- Context menus (the loaded menu's first pop-up; false: no menu) ----
    bool KontextMenueErstellen(CMenu& menu, CMenu*& popup);
    bool EditMenueErstellen(CMenu& menu, CMenu*& popup);

    // ---- Spectrogram and 3D-data pictures ----
    void SpektrogrammModusSetzen(bool on);
    void Daten3dKurveSetzen(const CnScopeCurve* curve);
    void NeueDaten3d(const CnScopeCurve* curve);
    void NeueSpektrogrammZeile(const CnScopeCurve* curve);
    void BilderAktualisieren();
    void BildGroesseAnpassen();
    void SpektrogrammNeuAufbauen();
    void Daten3dNeuMalen();
    bool Daten3dMalen(const CVisData3dObject* data, CDib256& target);
    bool ZWertAnPunkt(float x, float y, float& z) const;
    bool Daten3dModus() const { return Karte; }
    const CnScopeCurve* Daten3dKurve() const { return Karte3d; }
    CDib256& Bild() { return Bild256; }
    CDib256 const& Bild() const { return Bild256; }
    unsigned HistorieZeilenZahl() const { return HistorieZeilen; }
    CVisDataGrid const& SpektrogrammHistorie() const { return Historie; }
    // Row r of the history, 0 the newest; null beyond the stored rows.
    const float* HistorieZeile(unsigned r) const;
    int FarbtabellenNummer() const { return Farbtabelle; }

protected:
    void BereicheLesen();
    void Neuzeichnen();
    void OffsetsBerechnen();

    // The point dialog of the point commands; returns the dialog's result (IDOK to apply).
    // Tests answer it without a modal loop.
    virtual INT_PTR PunktDialogAusfuehren(class CnPunktKoordinatenDialog& dialog);

    // Mouse messages from the host (points in screen coordinates).
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    LRESULT OnTouch(WPARAM wParam, LPARAM lParam);
    LRESULT OnTouchPanel(WPARAM wParam, LPARAM lParam);
    void OnSpektrogramm();
    void OnCursor1();
    void OnCursor2();
    void OnWelcheKurve();
    void OnPunktHier();
    void OnPunktLoeschen();
    void OnPunktBearbeiten();
    void OnPunktPlatzieren();

    void MausVerlassen();
    void EditPunktZiehen(UINT flags);
    void CursorUmschalten(UINT flags);
    // Cursor n set and within 2 pixels of column px.
    bool CursorNahe(int n, int px) const;
    void CursorBeiKontextpunkt(int n);
    // The screen point as a client point; false when the pane is hidden or the point outside.
    bool ClientPunkt(CPoint& point) const;
    void GitterFangen(float& x, float& y) const;
    void KurveEditiert(bool erase);
    void CursorZiehenBeginnen(int cursorResource);
    void PaneCursorWiederherstellen();
    void ZeileMalen(const float* values, unsigned count, std::pair<float, float> xRange, bool first);
    void FarbtabelleFolgen(int colourIndex);

    int PaneNummer;
    bool Aktiv = false;
    bool Karte = false;
    bool Spektrogramm = false;
    CnScope* m_scope = nullptr;
    CWnd* m_parent = nullptr;
    CnScopeCurveList* m_kurven = nullptr;
    const CnScopeCurve* Karte3d = nullptr;
    int Farbtabelle = 1;
    int Breite = 1, Hoehe = 1;
    double XStart = 0, XEnde = 1, YStart = 0, YEnde = 1;
    // Pixels per unit: column = round((x - XStart) * XFak), row = height - round((y - YStart) * YFak).
    double XFak = 1, YFak = 1;
    double XFakInv = 1, YFakInv = 1;
    double XOff = 0, YOff = 0;

    // Shared with the painting: the point buffer (grown, never shrunk), the fonts, the print
    // state and the name of the last picture export.
    std::unique_ptr<POINT[]> Punkte;
    unsigned PunkteKapazitaet = 0;
    CFont NormalSchrift, FettSchrift;
    CFont* AktuelleSchrift = nullptr;
    int ZeilenHoehe = 12;
    bool Drucken = false;
    CString ExportName;

    CDib256 Bild256;
    CVisDataVector Arbeit1, Arbeit2, Arbeit3;
    CVisDataGrid Historie;
    unsigned HistorieZeilen = 0;
    unsigned HistorieStart = 0;  // the grid row of the newest vector

    float MausWertX = 0, MausWertY = 0;
    bool MausInnen = false, MausWarInnen = false;
    int DownX = 0, DownY = 0;
    int KontextX = 0, KontextY = 0;
    HCURSOR PaneCursor = nullptr;
    HCURSOR CursorPunkt = nullptr, CursorPunktShift = nullptr, CursorLinie = nullptr;
    bool EditZiehen = false;
    int GezogeneLinie = -1;
    float VorherX = 0, VorherY = 0;
    int EditKurve = -1;
    int EditPunkt = -1;

    DECLARE_MESSAGE_MAP()
};

class CnScopeWnd9 : public CnScopeWndBase {
public:
    explicit CnScopeWnd9(int number = 0);
    ~CnScopeWnd9() override;

    // Asks for Direct3D drawing (on by default) or switches it off; without a device the pane
    // draws with GDI.
    void Direct3DVerwenden(bool on);
    bool Direct3DGewuenscht() const { return m_direct3D; }
    // True while a Direct3D device is ready.
    bool ZeichnetMitDirect3D() const;
    void RechteckSetzen(CRect const& rect) override;
    void NeueKurvenDaten(CnScopeCurve* curve) override;

private:
    void GeraetVorbereiten();

    bool m_direct3D = true;
    std::unique_ptr<CDirect3DHelper> m_helper;
};
