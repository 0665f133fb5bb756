#pragma once
// The pane windows of a scope: CnScopeWndBase holds what every pane keeps (its number, the
// shown and spectrogram state, the scales it draws with and their pixel transforms), the
// operations the scope calls, the mouse protocol (cursor lines, curve questions, point editing,
// context menus) and the spectrogram and 3D-data pictures; CnScopeWnd9 is the pane the scope
// creates, which draws with Direct3D when a device can be had and with GDI otherwise. Panes get
// mouse messages only from the scope's host, in screen coordinates. Main thread only.

#include "plot/ui/Dib256.h"

#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataVector.h"

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "platform/core/Wnd.h"
#include "platform/ui/GdiClasses.h"

#include <memory>
#include <utility>
#include <vector>
#include "plot/TraceonExport.h"

class CDC;
class CVisDataItem;
class CVisDataVector;
class CVisDataPolygon;
class CnScope;
class CnScopeCurve;
class CnScopeCurveList;
class CDirect3DHelper;
class CMenu;

class TRACEON_EXPORT CnScopeWndBase : public CWnd {
public:
    static constexpr UINT PaneId = 300;
    // Posted to the scope's parent view after a curve point was edited: (curve number, commit).
    static constexpr UINT kCurveEditedMessage = 0x81F9;
    // Opens the pane's touch panel.
    static constexpr UINT kTouchPanelMessage = 0x81F3;
    // Context menus and their commands.
    static constexpr UINT kNormalMenuId = 165;
    static constexpr UINT kEditMenuId = 174;
    enum Command : UINT {
        CommandSpectrogram = 40011,
        CommandCursor1 = 40019,
        CommandCursor2 = 40014,
        CommandWhichCurve = 40020,
        CommandCopyGraphic = 40006,
        CommandSaveGraphic = 40007,
        CommandSaveTable = 40016,
        CommandPointHere = 40021,
        CommandDeletePoint = 40022,
        CommandEditPoint = 40046,
        CommandPlacePoint = 40023
    };
    // The colour index of the empty picture.
    static constexpr unsigned char kEmptyColour = 32;
    static constexpr unsigned kMaxHistoryRows = 200;

    explicit CnScopeWndBase(int number = 0);
    ~CnScopeWndBase() override;

    // Creates the pane as a hidden child of parent covering the parent's client area.
    virtual bool Erzeugen(CnScope* scope, CWnd* parent);
    // Moves the pane; from 2 x 2 pixels on the plot area is the size less the frame and the
    // transforms follow.
    virtual void PaneRechteckSetzen(CRect const& rect);
    virtual void SichtbarkeitGeaendert(bool /*visible*/) {}
    virtual void NeuMalen() {}
    // Takes the scope's x range and this pane's y range over and recomputes the factors.
    virtual void SkalierungAktualisieren();
    // Takes the ranges (the pixel offsets) over again with the factors unchanged: the step size
    // did not change.
    virtual void VerschiebungAktualisieren();
    virtual void KurvenWischen() {}
    virtual void NeueKurvenDaten(const CnScopeCurve* curve) = 0;
    virtual void KurveEntfernt(int /*number*/) {}
    // Rebuilds the picture of the running spectrogram: size, colour table, empty.
    virtual void SpektrogrammZuruecksetzen();

    // Shows or hides the pane and tells it (when the window exists).
    void PaneZeigen(bool show);
    bool IsActive() const { return Aktiv; }
    // A map curve attached to the pane forbids the running spectrogram.
    void AttachMap(bool attached);
    bool HasMap() const { return MapAttached; }
    // Refused (false) while the pane holds a map curve; switching on restarts it.
    bool SetRunningSpectrogram(bool on);
    bool IsSpectrogramRunning() const { return Spectrogram; }

    // Data span of one pixel in x and y.
    std::pair<float, float> PixelAufloesung() const;
    // The transforms below in double.
    int PosZuPixelX(double x) const;
    int PosZuPixelY(double y) const;
    int Nummer() const { return PaneNumber; }
    int PlotWidth() const { return Width; }
    int PlotHeight() const { return Hoehe; }
    double XFactor() const { return XFac; }
    double YFactor() const { return YFac; }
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
    double XStartValue() const { return XStart; }
    double XEndValue() const { return XEnd; }
    double YStartValue() const { return YStart; }
    double YEndValue() const { return YEnd; }

    // ---- Hit test ----
    // The nearest visible curve of the pane (background curves skipped, the first on ties);
    // with unchecked false only a curve near enough for the plausibility rules.
    const CnScopeCurve* KurveSuchen(float x, float y, double& distance, unsigned* pointIndex, bool unchecked) const;
    // KurveSuchen with the plausibility rules; a hit becomes the edit curve.
    const CnScopeCurve* EditKurveWaehlen(float x, float y, unsigned* pointIndex);

    // ---- Mouse state ----
    bool IsMouseInside() const { return MouseInside; }
    float MouseX() const { return MouseValueX; }
    float MouseY() const { return MouseValueY; }
    bool IsDraggingPoint() const { return EditDragging; }
    int DraggedCursorLine() const { return DraggedLine; }
    int EditCurveNumber() const { return EditCurve; }
    int EditPointIndex() const { return EditPoint; }
    CPoint ContextPoint() const { return CPoint(ContextX, ContextY); }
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
    bool Is3dDataMode() const { return MapAttached; }
    const CnScopeCurve* Data3dCurve() const { return Map3d; }
    CDib256& Picture() { return Picture256; }
    CDib256 const& Picture() const { return Picture256; }
    unsigned HistoryRowCount() const { return HistoryRows; }
    CVisDataGrid const& SpectrogramHistory() const { return History; }
    // Row r of the history, 0 the newest; null beyond the stored rows.
    const float* HistoryRow(unsigned r) const;
    int ColourTableNumber() const { return ColourTable; }

    // ---- Painting and picture export ----
    // Screen painting (GDI path) of rect.
    void PaneMalen(CDC* dc, CRect const& rect);
    // Draws the pane into a printer or picture DC within rect; fontHeight 0 derives it.
    void DruckMalen(CDC* dc, CRect const& rect, bool colour, int fontHeight, bool noXAxis);
    // Picture export to the named file, or to the clipboard when name is empty.
    void GrafikExportieren(CString name);
    // Commands 40006 (copy graphics), 40007 (save graphics: the export name and the check for
    // curves; false when there is nothing to export) and 40016 (save data as table).
    void CopyGraphic();
    bool PrepareSaveGraphic();
    void SaveDataAsTable();
    // The table of the visible curves into a file the caller named; false when nothing was
    // written (no curves, or the file could not be created).
    bool WriteTable(CString const& path);
    CString const& ExportName() const { return m_exportName; }
    // The mouse read-out and the cross-hair (mouse value position, mouse inside, edit drag).
    void SetMousePosition(float x, float y, bool inside) { MouseValueX = x, MouseValueY = y, MouseInside = inside; }
    void SetEditDragging(bool on) { EditDragging = on; }
    // The sample range of a band curve (minimum/maximum pairs) from the visible range i0 ... i1
    // of n samples: starts on a pair, one pair early from sample 4 on; ends on a pair.
    static std::pair<int, int> BandIndices(int i0, int i1, unsigned n);

protected:
    void KurveMalen(CDC* dc, CVisDataItem const* item, int colourIndex, int row, int penWidth);
    void KurveDruckMalen(CDC* dc, CVisDataItem const* item, int colourIndex);
    // A vector or polygon item with the selected pen and brush.
    void PaintData(CDC* dc, CVisDataItem const* item);
    void VektorMalen(CDC* dc, CVisDataVector const* vector);
    void PolygonMalen(CDC* dc, CVisDataPolygon const* polygon);
    // Samples i0 ... i0 + k - 1 from x s in steps e, per pixel column as its first, highest,
    // lowest and last point (all of them in columns of at most four); the number of points.
    int PaintColumns(CVisDataVector const* vector, int i0, int k, double s, double e, POINT* p) const;
    void GitterMalen(CDC* dc, int x0, int y0);
    void UeberlagerungMalen(CDC* dc, CRect const& rect, int pass);
    void CursorMalen(CDC* dc, CRect const& rect, int pass);
    void MarkenMalen(CDC* dc, CnScopeCurve const& curve, int pass);
    void BandMalen(CDC* dc, float x1, float x2, COLORREF colour);
    void SenkrechteMalen(CDC* dc, float x, COLORREF colour, int style);
    void MarkenTextMalen(CDC* dc, float x, CString const& text, COLORREF colour, int row);
    void KurvenNameMalen(CDC* dc, int line, CString const& text, COLORREF colour, UINT alignment);
    void KurvenNamenMalen(CDC* dc);
    void PaintMouseDisplay(CDC* dc);
    void SelectFont();
    // A pixel position cut toward zero; one that is no number or far out of the plot stays a
    // coordinate GDI can take.
    static int Cut(double v);
    // Curve pixels (offset form): x = round(x * x scale + x offset), y the same upwards.
    int CurvePixelX(double x) const;
    int CurvePixelY(double y) const;
    POINT* PointBuffer(size_t count);
    // The visible curves of this pane with data, in list order.
    std::vector<CnScopeCurve const*> VisibleCurvesWithData() const;
    // A curve's stored name, else its data item's.
    static CString CurveName(CnScopeCurve const& curve);

    std::vector<POINT> m_points;  // point buffer: grown, never shrunk
    CFont m_normalFont, m_boldFont, m_printFont;
    CFont* m_currentFont = nullptr;
    int m_lineHeight = 12;
    bool m_printing = false;
    CString m_exportName;
    int m_painted = 0;  // curves drawn in this paint
    // ---- end of painting and picture export ----

protected:
    void ReadRanges();
    void Redraw();
    void ComputeOffsets();

    // The point dialog of the point commands; returns the dialog's result (IDOK to apply).
    // Tests answer it without a modal loop.
    virtual INT_PTR RunPointDialog(class CnPunktKoordinatenDialog& dialog);

    // Mouse messages from the host (points in screen coordinates).
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    LRESULT OnTouch(WPARAM wParam, LPARAM lParam);
    LRESULT OnTouchPanel(WPARAM wParam, LPARAM lParam);
    void OnSpectrogram();
    void OnCursor1();
    void OnCursor2();
    void OnWhichCurve();
    void OnCopyGraphic() { CopyGraphic(); }
    void OnSaveGraphic();
    void OnSaveTable() { SaveDataAsTable(); }
    void OnPointHere();
    void OnDeletePoint();
    void OnEditPoint();
    void OnPlacePoint();

    void MausVerlassen();
    void EditPunktZiehen(UINT flags);
    void CursorUmschalten(UINT flags);
    // Cursor n set and within 2 pixels of column px.
    bool IsCursorNear(int n, int px) const;
    void CursorAtContextPoint(int n);
    // The screen point as a client point; false when the pane is hidden or the point outside.
    bool ToClientPoint(CPoint& point) const;
    void SnapToGrid(float& x, float& y) const;
    void CurveEdited(bool erase);
    void BeginCursorDrag(int cursorResource);
    void RestorePaneCursor();
    void PaintRow(const float* values, unsigned count, std::pair<float, float> xRange, bool first);
    // The item's x range as the x axis shows it.
    std::pair<float, float> ShownXRange(const CVisDataItem& item) const;
    void FollowColourTable(int colourIndex);

    int PaneNumber;
    bool Aktiv = false;
    bool MapAttached = false;
    bool Spectrogram = false;
    CnScope* m_scope = nullptr;
    CWnd* m_parent = nullptr;
    CnScopeCurveList* m_curves = nullptr;
    const CnScopeCurve* Map3d = nullptr;
    int ColourTable = 1;
    int Width = 1, Hoehe = 1;
    double XStart = 0, XEnd = 0, YStart = 0, YEnd = 0;
    // Pixels per unit; the offsets carry the half pixel the curves round with.
    double XFac = 1, YFac = 1;
    double XFacInv = 1, YFacInv = 1;
    double XOff = 0, YOff = 0;

    CDib256 Picture256;
    CVisDataVector Work1, Work2, Work3;
    CVisDataGrid History;
    unsigned HistoryRows = 0;
    unsigned HistoryStart = 0;  // the grid row of the newest vector

    float MouseValueX = 0, MouseValueY = 0;
    bool MouseInside = false, MouseWasInside = false;
    int DownX = 0, DownY = 0;
    int ContextX = 0, ContextY = 0;
    HCURSOR PaneCursor = nullptr;
    HCURSOR CursorPoint = nullptr, CursorPointShift = nullptr, CursorLine = nullptr;
    bool EditDragging = false;
    int DraggedLine = -1;
    float PreviousX = 0, PreviousY = 0;
    int EditCurve = -1;
    int EditPoint = -1;

    DECLARE_MESSAGE_MAP()
};

// The pane the scope creates.
#include "plot/ui/ScopeWnd9.h"
