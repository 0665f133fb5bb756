#pragma once
// CGSigCurvePlot, the scale grid that shows the curves, pair lists and markers of its data
// sources. A source registers one of 64 slots (slot 0 is always in use, for callers that do not
// register), enters pointers to curves it keeps owning and cancels or resets its slot before it
// frees them: the plot never copies or deletes a curve. The plot scales itself from the curves
// of the used slots, colours them from the layout's curve colour table and fills a title box
// and a legend box of its page. Main thread only.

#include "graphic-modules/GScaleGrid.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CSignal;
class CSigCurve;
class CSigCurveExt;
class CSigPairs;
class CSigCurveArray;
class CSigPairsList;
class CGTextBox;

class ORBELLE_EXPORT CGSigCurvePlot : public CGScaleGrid {
    DECLARE_DYNCREATE(CGSigCurvePlot)
public:
    static constexpr int kSlots = 64;
    // Box names are kept in fields of 120 characters.
    static constexpr int kBoxNameLength = 119;
    static constexpr unsigned int kDataSourceKind = 0x80002008;

    CGSigCurvePlot();
    ~CGSigCurvePlot() override;

    void Create(CString const& name, CModule* parent) override;
    void PostCreate() override;
    CString ModuleName() const override { return L"CGSigCurvePlot"; }
    unsigned int SupportedDataSource() const override { return kDataSourceKind; }
    void Save() override;
    void RemoveParams() override;
    void LoadSettings(CResourceSea* sea) override;
    long ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) override;
    using CGraphMod::ProcessGMCommand;
    // Every curve of the used slots as a table of index, x and y; false when cancelled or the
    // file cannot be made.
    bool ExportDatenAlsHtmlAusfuehren() override;
    bool ExportDatenAlsHtmlVerfuegbar() override { return !GetMergedCurveList().empty(); }
    void DrawMe(CDC* dc) override;
    // The rubber band with the Shift key (only while a user is registered) and the Home key.
    void OnBtnDown(UINT flags, CPoint point) override;
    void OnBtnUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseLeave(UINT flags) override;
    bool OnArrowKey(UINT key, UINT flags) override;
    // "Autoscale": the scale dialog with the present scaling and the data interval.
    void OnSpecial(CPoint point) override;
    bool Selecting() const { return m_selecting; }
    // The margin in layout units around the band's rectangle when it is drawn again.
    static constexpr float kBandMargin = 0.05F;
    // Whether a curve lies in the selected values: x1..x2 and y2 (lower) .. y1 (upper).
    static bool KurveIstSelektiert(CSigCurveExt const& curve, double x1, double x2, double y1, double y2);
    static bool KurveIstSelektiert(CSigPairs const& pairs, double x1, double x2, double y1, double y2);
    // Over the picture: the curves with a window and a curve id, and the pair lists (a list
    // with its number set adds only the segment ending at that pair).
    void DrawUpdate(CDC* dc) override;
    int RedrawNeeded(CDC* dc) override;

    // ---- Source slots ----
    // The first free slot of 1..63, now used; 0 when all are used.
    int RegisterSource();
    // Frees a slot (a negative number: 1..63) and sets it to 0; slot 0 stays.
    void CancelSource(int& slot);
    // Empties one slot, or all for a negative number; the slots stay used.
    void ResetContent(int slot);
    void EnterCurve(CSignal* curve, int slot);
    // Appends without checking that the slot is used, without scaling or legend.
    void EnterCurveDirect(CSignal* curve, int slot);
    void EnterCurveArray(CSigCurveArray* curves, int slot);
    void EnterCurveList(CSigPairsList* list, int slot);
    void EnterAreaCurves(CSigCurve* lower, CSigCurve* upper);
    void EnterSpecialPoints(CSigPairs* points, int slot);
    void EnterMarker(int slot, double x, CString const& text, int colourIndex);
    // Markers at the multiples of x up to the limit.
    void EnterOrderMarker(int slot, double x, double limit, CString const& text, int colourIndex);
    // Takes the slot's markers off the grid; its list keeps them.
    void RemoveMarkers(int slot);
    // Moves a slot's curves and markers behind every used slot; the slot names the new one.
    void DrawLast(int& slot);
    bool SlotUsed(int slot) const { return slot >= 0 && slot < kSlots && m_used[static_cast<size_t>(slot)]; }
    std::vector<CSignal*> const& SlotCurves(int slot) const { return m_curves.at(static_cast<size_t>(slot)); }
    std::vector<CUserLabel*> const& SlotMarkers(int slot) const { return m_markers.at(static_cast<size_t>(slot)); }
    CSigPairs* SpecialPoints(int slot) const { return m_specialPoints.at(static_cast<size_t>(slot)); }
    CSigCurve* LowerAreaCurve() const { return m_lowerArea; }
    CSigCurve* UpperAreaCurve() const { return m_upperArea; }
    // The curves of the used slots in slot order, each slot's in entry order.
    std::vector<CSignal*> GetMergedCurveList();
    int MergedCurveCount() const { return m_mergedCount; }

    // ---- Colours, widths, scaling ----
    // Entry `index` of the colour table; outside it, entry 0 (0 without a table).
    COLORREF ColourForIndex(int index) const;
    // The colour of a curve by its colour index, and its line width in layout units.
    COLORREF GetCurveColor(CSignal const* signal, float& width) const;
    int ColourCount() const { return m_colourCount; }
    int PointLimit() const { return m_pointLimit; }
    void PerformAutoscale() { m_autoscaleRequest = true; }
    bool AutoscaleRequested() const { return m_autoscaleRequest; }
    // The smallest lower and largest upper end of the curves' ranges; false without a curve or
    // a range that is empty or not finite.
    bool FindeXBereich(double& lo, double& hi);
    bool FindeYBereich(double& lo, double& hi);
    void SigCurveExtUpdate() { UpdateGraphMod(this); }

    // ---- Title and legend ----
    void SetPlotTitle(CString title, bool force);
    void LegendeAktualisieren();
    void SetLegendenBox(CGTextBox* box);
    void SetTitleBox(CGTextBox* box);
    // A cursor box gone before it is replaced switches the cursor readout off.
    void SetCursorBox(CGTextBox* box);
    int CursorReadout() const { return m_cursorReadout; }
    CGraphMod* TitleBox() const { return m_titleBox; }
    CGraphMod* LegendBox() const { return m_legendBox; }
    CGraphMod* CursorBox() const { return m_cursorBox; }

    // ---- Cursor ----
    // One line of the value list: the curve, its text and the value at the cursor X.
    struct CursorRow {
        CSignal* curve = nullptr;
        CString text;
        CString value;
    };
    // Row texts are kept to 499 characters.
    static constexpr int kCursorTextLength = 499;
    // The mouse position in plot values: Y always, X unless frozen. While the values page's
    // window is open the page is told, and it writes the box; otherwise, with the readout on, the
    // cursor box takes the position alone.
    void SetMousePosition(float x, float y);
    void SetCursorX(float x) { m_cursorX = x; }
    float CursorX() const { return m_cursorX; }
    float CursorY() const { return m_cursorY; }
    void SetCursorSwitches(int xFrozen, int harmonics) {
        m_xFrozen = xFrozen != 0 ? 1 : 0;
        m_harmonics = harmonics != 0 ? 1 : 0;
    }
    int XFrozen() const { return m_xFrozen; }
    bool HarmonicsOn() const { return m_harmonics == 1; }
    // The values page is the active page of the open sheet; hidden, the cursor lines go.
    void SetCursorPageShown(bool shown);
    bool CursorPageShown() const { return m_cursorPageShown; }
    void MarkCursorListStale();
    // What the values page hears while it lives: every cursor move and every change of the
    // curve list; `open` tells whether its window exists. The plot keeps it weakly and, when it
    // goes, clears `plot`.
    struct CursorPageLink {
        CGSigCurvePlot* plot = nullptr;
        std::function<void()> moved;
        std::function<void()> listStale;
        std::function<bool()> open;
    };
    void SetCursorPageLink(std::shared_ptr<CursorPageLink> const& link);
    // The rows, the curves in the reverse order of the merged list, with their values at the
    // cursor X (an em dash where a curve does not reach it).
    std::vector<CursorRow> const& CursorRows();
    void SetCursorReadout(int on) { m_cursorReadout = on != 0 ? 1 : 0; }
    void WritePositionToBox(CGraphMod* box);
    void WriteListToBox(CGraphMod* box);
    // The whole list into the cursor box, when it still exists.
    void WriteListToCursorBox();
    // The multiples 2x .. 12x of the cursor X below the X end; none for X <= 0 or when they lie
    // less than 4 pixels apart.
    std::vector<double> HarmonicPositions();
    void RemoveCursorMarks() { Invalidate(1); }
    void DrawCursorMarks(CDC* dc);

    void LookupParams(int mode);
    void ReadLineWidths();

    // False (nothing changed) for a style outside 0..3, a point style outside 0..2 or a point
    // size outside 0..100.
    bool SetPlotStyle(int plotStyle, int pointStyle, float pointSize);
    int PlotStyle() const { return m_plotStyle; }
    int PointStyle() const { return m_pointStyle; }
    float PointSize() const { return m_pointSize; }
    int TitleSwitch() const { return m_titleOn; }
    int LegendSwitch() const { return m_legendOn; }
    int CondensedSwitch() const { return m_condensed; }
    void SetLegendSwitches(int title, int legend, int condensed) {
        m_titleOn = title;
        m_legendOn = legend;
        m_condensed = condensed;
    }
    CString const& TitleBoxName() const { return m_titleBoxName; }
    CString const& LegendBoxName() const { return m_legendBoxName; }
    CString const& CursorBoxName() const { return m_cursorBoxName; }
    float LineWidth(int thicknessClass) const;

    // The samples drawn of a curve: its window (within its samples) cut to the plot's X range
    // with one sample to spare on each side, and the X step; false when nothing is left.
    bool DrawPreparation(CSigCurve const& curve, int& i0, int& i1, double& step);
    // The pen of a curve: its width in logical units, 0 (one pixel) above the point limit.
    int PenWidth(CSignal const& signal, std::size_t points, COLORREF& colour);

protected:
    void SelektionAusgefuehrt();
    void SelektionAbgebrochen();
    void DoAutomaticScale();
    void DrawXYPlot(CDC* dc, CSigCurve const& curve);
    void DrawCurvePoints(CDC* dc, CSigCurve const& curve);
    void DrawXYPairs(CDC* dc, CSigPairs const& pairs, bool asLine, bool allPoints);
    void DrawHistogramm(CDC* dc, CSigCurve const& curve, int k);
    void DrawHistogramm(CDC* dc, CSigPairs const& pairs, int k);
    void DrawArea(CDC* dc, CSigCurve const& lower, CSigCurve const& upper, COLORREF line, COLORREF fill);
    void DrawXatPoint(CDC* dc, CPoint point, int penWidth, COLORREF colour);
    void DrawBarAtPoint(CDC* dc, CPoint point, int base, int width, int offset, int penWidth, COLORREF colour);
    void ResetFieldOfCurveLists();

private:
    // Whether the box still exists below the module that searches for it.
    CGraphMod* Verified(CGraphMod* box, CGraphMod* searcher);
    // A box name read from the settings, cut to its field with a report.
    void CutBoxName(CString& name, wchar_t const* key);
    CGTextBox* FindTextBox(CString const& name);
    struct Visible {
        int i0 = 0, i1 = 0;
        double step = 0.0;
        int pen = 0;
        COLORREF colour = 0;
    };
    // The pairs a list holds (no more than its samples) and their pen.
    struct PairPen {
        PairPen(CGSigCurvePlot& plot, CSigPairs const& pairs);
        COLORREF colour = 0;
        int count;
        int pen;
    };
    using VisibleDrawing = std::function<void(Visible const&)>;
    // Calls `draw` with the visible samples and the pen of a curve, clipped to the plot's range
    // with the device context saved; not when nothing is visible.
    // With `inArea` in the plot area the plot draws into.
    void WithVisibleSamples(CDC* dc, CSigCurve const& curve, bool inArea, VisibleDrawing const& draw);
    // Draws one entry of the merged list in the plot style.
    void DrawEntry(CDC* dc, CSignal* signal, int k, bool allPoints);
    // The pixel of a value in the plot area that the plot draws into.
    CPoint AreaPoint(double x, double y);
    // The clip to the plot's range, or with `inArea` to that of the area it draws into, whose
    // origin it then takes (the caller saves the device context).
    void ClipToRange(CDC* dc, bool inArea);

    CGScaleGrid* m_area = nullptr;
    double m_ax = 1.0, m_bx = 0.0, m_ay = 1.0, m_by = 0.0;

    std::array<std::vector<CSignal*>, kSlots> m_curves;
    std::array<std::vector<CUserLabel*>, kSlots> m_markers;
    std::array<bool, kSlots> m_used{};
    std::array<CSigPairs*, kSlots> m_specialPoints{};
    CGraphMod* m_titleBox = nullptr;
    CGraphMod* m_legendBox = nullptr;
    CGraphMod* m_cursorBox = nullptr;
    int m_mergedCount = 0;
    COLORREF m_colours[kSlots] = {};
    int m_thickness[kSlots] = {};
    int m_colourCount = 0;
    int m_pointLimit = 4100;
    CSigCurve* m_lowerArea = nullptr;
    CSigCurve* m_upperArea = nullptr;
    bool m_autoscaleRequest = false;
    int m_plotStyle = 0;
    int m_pointStyle = 0;
    float m_lineWidths[3] = {0.03F, 0.07F, 0.15F};
    float m_pointSize = 0.15F;
    CString m_titleBoxName = L"-";
    CString m_legendBoxName = L"-";
    CString m_cursorBoxName = L"-";
    int m_titleOn = 1;
    int m_legendOn = 0;
    int m_condensed = 1;
    int m_cursorReadout = 0;
    bool m_selecting = false;
    float m_cursorX = 0.0F;
    float m_cursorY = 0.0F;
    int m_xFrozen = 0;
    int m_harmonics = 0;
    bool m_cursorPageShown = false;
    bool m_cursorListStale = true;
    std::vector<CursorRow> m_cursorRows;
    std::weak_ptr<CursorPageLink> m_cursorPage;
    CPoint m_selectionStart;
    CPoint m_selectionEnd;
};
