#pragma once
// The pane windows of a scope: CnScopeWndBase holds what every pane keeps (its number, the
// shown and spectrogram state, the scales it draws with and their pixel transforms) and the
// operations the scope calls; CnScopeWnd9 is the pane the scope creates, which draws with
// Direct3D when a device can be had and with GDI otherwise. Main thread only.

#include "platform/core/Geometry.h"
#include "platform/core/Wnd.h"

#include "platform/core/CString.h"
#include "platform/ui/GdiClasses.h"

#include <memory>
#include <utility>
#include <vector>

class CDC;
class CVisDataItem;
class CVisDataVector;
class CVisDataPolygon;
class CnScope;
class CnScopeCurve;
class CnScopeCurveList;
class CDirect3DHelper;

class CnScopeWndBase : public CWnd {
public:
    static constexpr UINT PaneId = 300;

    explicit CnScopeWndBase(int number = 0) : PaneNummer(number) {}
    ~CnScopeWndBase() override = default;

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

    // ---- Painting and picture export ----
    // Screen painting (GDI path) of rect.
    void PaneMalen(CDC* dc, CRect const& rect);
    // Draws the pane into a printer or picture DC within rect; fontHeight 0 derives it.
    void DruckMalen(CDC* dc, CRect const& rect, bool colour, int fontHeight, bool noXAxis);
    // Picture export to the named file, or to the clipboard when name is empty.
    void GrafikExportieren(CString name);
    // Commands 40006 (copy graphics), 40007 (save graphics: the export name and the check for
    // curves; false when there is nothing to export) and 40016 (save data as table).
    void GrafikKopieren();
    bool GrafikSpeichernVorbereiten();
    void DatenAlsTabelleSpeichern();
    // The table of the visible curves into a file the caller named; false when nothing was
    // written (no curves, or the file could not be created).
    bool TabelleSchreiben(CString const& path);
    CString const& ExportName() const { return m_exportName; }
    // The mouse read-out and the cross-hair (mouse value position, mouse inside, edit drag).
    void MausPositionSetzen(float x, float y, bool inside) { MausX = x, MausY = y, MausDrin = inside; }
    void EditZiehenSetzen(bool on) { EditZiehen = on; }
    // The sample range of a band curve (minimum/maximum pairs) from the visible range i0 ... i1
    // of n samples: starts on a pair, one pair early from sample 4 on; ends on a pair.
    static std::pair<int, int> BandIndizes(int i0, int i1, unsigned n);

protected:
    void KurveMalen(CDC* dc, CVisDataItem const* item, int colourIndex, int row, int penWidth);
    void KurveDruckMalen(CDC* dc, CVisDataItem const* item, int colourIndex);
    // A vector or polygon item with the selected pen and brush.
    void DatenMalen(CDC* dc, CVisDataItem const* item);
    void VektorMalen(CDC* dc, CVisDataVector const* vector);
    void PolygonMalen(CDC* dc, CVisDataPolygon const* polygon);
    // Samples i0 ... i0 + k - 1 from x s in steps e, per pixel column as its first, highest,
    // lowest and last point (all of them in columns of at most four); the number of points.
    int SpaltenMalen(CVisDataVector const* vector, int i0, int k, double s, double e, POINT* p) const;
    void GitterMalen(CDC* dc, int x0, int y0);
    void UeberlagerungMalen(CDC* dc, CRect const& rect, int pass);
    void CursorMalen(CDC* dc, CRect const& rect, int pass);
    void MarkenMalen(CDC* dc, CnScopeCurve const& curve, int pass);
    void BandMalen(CDC* dc, float x1, float x2, COLORREF colour);
    void SenkrechteMalen(CDC* dc, float x, COLORREF colour, int style);
    void MarkenTextMalen(CDC* dc, float x, CString const& text, COLORREF colour, int row);
    void KurvenNameMalen(CDC* dc, int line, CString const& text, COLORREF colour, UINT alignment);
    void KurvenNamenMalen(CDC* dc);
    void MausAnzeigeMalen(CDC* dc);
    void SchriftWaehlen();
    // Curve pixels (offset form): x = round(x * x scale + x offset), y the same upwards.
    int KurvenPixelX(double x) const;
    int KurvenPixelY(double y) const;
    POINT* PunktPuffer(size_t count);
    // The visible curves of this pane with data, in list order.
    std::vector<CnScopeCurve const*> SichtbareKurvenMitDaten() const;
    // A curve's stored name, else its data item's.
    static CString KurvenName(CnScopeCurve const& curve);

    std::vector<POINT> m_punkte;  // point buffer: grown, never shrunk
    CFont m_normalFont, m_boldFont, m_printFont;
    CFont* m_currentFont = nullptr;
    int m_zeilenHoehe = 12;
    bool m_printing = false;
    CString m_exportName;
    float MausX = 0, MausY = 0;
    bool MausDrin = false;
    bool EditZiehen = false;
    int m_gezeichnet = 0;  // curves drawn in this paint
    // ---- end of painting and picture export ----

protected:
    void BereicheLesen();
    void Neuzeichnen();

    int PaneNummer;
    bool Aktiv = false;
    bool Karte = false;
    bool Spektrogramm = false;
    CnScope* m_scope = nullptr;
    CnScopeCurveList* m_kurven = nullptr;
    int Breite = 0, Hoehe = 0;
    double XStart = 0, XEnde = 1, YStart = 0, YEnde = 1;
    // Pixels per unit: column = round((x - XStart) * XFak), row = height - round((y - YStart) * YFak).
    double XFak = 1, YFak = 1;
};

// The pane the scope creates.
#include "plot/ScopeWnd9.h"
