#pragma once
// CGScaleGrid, a frame that shows a two-axis coordinate system: frame or single axis lines,
// tick marks or grid lines, tick labels (number, percent, time or alternate texts) with unit
// texts, extra lines, user labels and marker lines. It maps values to places in its plot area,
// follows the scaling of other grids per axis, scales itself from the data bounds its users
// report, and scrolls and zooms by wheel and arrow keys. Main thread only.
//
// Bad ranges are kept as passed and drawn without ticks; the drawing caps the number of ticks,
// labels and marker lines it walks, so that no step, however small, makes it run for ever.

#include "graphic-modules/GFrame.h"

#include "platform/core/Time.h"
#include "platform/core/GdiTypes.h"

#include <memory>
#include <vector>

class CGScalePP;
class CGTicksNLabelsPP;

class ORBELLE_EXPORT CGScaleGrid : public CGFrame {
    DECLARE_DYNCREATE(CGScaleGrid)
public:
    // A label at a value: user and alternate labels, and the markers of the pool.
    class ORBELLE_EXPORT CUserLabel : public CObject {
    public:
        CString text;
        double value = 0.0;
        bool line = false;
        // Markers: the end of a harmonic series; <= 0 is a single marker.
        double limit = 0.0;
        COLORREF colour = 0;
    };

    // Ticks, grid lines, labels and marker lines an axis walks at most in one drawing.
    static constexpr double kMaxTicks = 1e6;
    static constexpr unsigned int kDataSourceKind = 0x2000;

    CGScaleGrid();
    ~CGScaleGrid() override;

    void Create(CString const& name, CModule* parent) override;
    void PostCreate() override;
    CString ModuleName() const override { return L"CGScaleGrid"; }
    unsigned int SupportedDataSource() const override { return kDataSourceKind; }
    void Save() override;
    void RemoveParams() override;
    void LoadSettings(CResourceSea* sea) override;
    void SetDialogData() override;
    void Invalidate(int erase) override;
    long ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) override;
    using CGraphMod::ProcessGMCommand;
    void DrawMe(CDC* dc) override;
    bool IsInside(float x, float y) const override;
    CRect BoundingRect(bool all) const override;
    int OnMouseWheel(UINT flags, short delta, CPoint point) override;
    bool OnArrowKey(UINT key, UINT flags) override;
    virtual void UpdatePropPages();

    // ---- Scaling ----
    void SetXScaling(double a, double b, double step);
    void SetYScaling(double a, double b, double step);
    void SetXYScaling(double x1, double x2, double xstep, double y1, double y2, double ystep);
    void GetXYScaling(double& xmin, double& xmax, double& xstep, double& ymin, double& ymax, double& ystep) const;
    void SetAutoscale(int showBoxes, int x, int y);
    void SetXAutoscale(int on);
    void SetYAutoscale(int on);
    void EnableAutoscaleCheckboxes(bool on) { m_showAutoscaleBoxes = on ? 1 : 0; }
    int AutoscaleCheckboxesShown() const { return m_showAutoscaleBoxes; }
    int XAutoscale() const { return m_xAutoscale; }
    int YAutoscale() const { return m_yAutoscale; }
    void SetMirrorX(bool on) { m_xMirrored = on ? 1 : 0; }
    bool MirrorX() const { return m_xMirrored == 1; }
    bool IsXDisabled() const { return m_xAxisVisible == 0; }
    bool IsYDisabled() const { return m_yAxisVisible == 0; }
    void SetZweidimensional(int on) { m_twoDimensional = on; }
    int Zweidimensional() const { return m_twoDimensional; }

    // ---- Appearance ----
    void SetGridProperties(int gridOn, int inForeground, float gridPenWidth);
    void SetMarksProperties(int extraXOn, float xPos, int extraYOn, float yPos);
    int ExtraXOn() const { return m_extraXOn; }
    int ExtraYOn() const { return m_extraYOn; }
    double ExtraLineX() const { return m_xExtraLine; }
    double ExtraLineY() const { return m_yExtraLine; }
    void SetAxisProperties(float axisPenWidth, float tickLength);
    void SetColors(COLORREF axisColour, COLORREF gridColour);
    void SetAxisLabelStyle(int which, int format);
    void SetXYName(CString xUnit, CString yUnit);
    CString XUnit() const { return m_xUnit; }
    CString YUnit() const { return m_yUnit; }
    COLORREF GetLabelColor() const { return m_labelColour; }
    LOGFONTW GetLabelFont() const { return m_labelFont; }
    void SetLabelTimeFormat(CString const& format) { m_timeFormat = format; }
    void SetLabelTimeScale(CTime origin, double secondsPerUnit);

    // ---- Labels ----
    void SetUserXLabel(double value, CString text);
    void SetUserYLabel(double value, CString text);
    void ClearAllUserLabels(int which);
    void SetAlternateXLabel(double value, CString text);
    void SetAlternateYLabel(double value, CString text);
    void ClearAlternateLabels(int which);

    // ---- Attached scaling ----
    void SetXAttachValues(float factor, float offset, wchar_t const* name);
    void SetYAttachValues(float factor, float offset, wchar_t const* name);
    static void SetScaleAndBoundCmd(int axis, CGraphModCommand& get, CGraphModCommand& set);
    void CallUpdateAttachedScales();

    // ---- Pages ----
    // The scale page (and the attached-scaling page) or the labelling page leave this module's
    // sheet on the first call; the page, which stays this module's, is returned for another
    // module's sheet. Null before Create and without the window library.
    CGScalePP* ExportScalePP();
    CGTicksNLabelsPP* ExportTicksNLabelsPP();
    // The axis, frame and rectangle pages leave the sheet after Create.
    void RemoveProps();
    int ScalePagesHandedOut() const { return m_scalePagesHandedOut; }
    int LabellingPageHandedOut() const { return m_labellingPageHandedOut; }
    int BasePagesRemovable() const { return m_basePagesRemovable; }
    int BasePagesRemoved() const { return m_basePagesRemoved; }
    // The scale page applied a change by the user: the next drawing keeps it instead of asking
    // the sources.
    void SetScaleChangeApplied(bool on) { m_scaleChangeApplied = on; }
    bool ScaleChangeApplied() const { return m_scaleChangeApplied; }

    // ---- Mapping ----
    CPoint ScalePoint(double x, double y, bool mirror);
    CSize ScaleSize(double dx, double dy);
    int GetPosition(CPoint point, float& x, float& y);
    CSize PlotAreaSize();
    void EnterPlotArea(CDC* dc);
    void LeavePlotArea(CDC* dc);
    int MyPlotArea(CGScaleGrid*& out);
    void CalculateTransformation(CGScaleGrid*& other, double& fx, double& ox, double& fy, double& oy);

    // ---- Drawing used by the curve plot and its cursors ----
    void DrawExtraGridlineX(CDC* dc, double x, COLORREF colour, float width);
    void DrawExtraGridlineY(CDC* dc, double y, COLORREF colour, float width);
    void DrawMarks(CDC* dc, double factor, double offset);
    void DrawMultiMarks(CDC* dc, double factor, double offset);
    void DrawMarkerLine(CDC* dc, CUserLabel& marker, unsigned set, double factor, double offset);
    void DrawMarkerLine(CDC* dc, double x, COLORREF colour);
    void DrawMarkerLineY(CDC* dc, double y, COLORREF colour);
    void InvalidateMore();

    void LookupParams(int mode);
    void LookupScaleAttachParams(int mode);

    // ---- Read access for the pages and the subclass ----
    struct AxisState {
        double min, max, step;
        int mirrored, autoscale, visible;
        int labelsBefore, labelsAfter;  // X: below, above; Y: left, right
        int format, decimals, density;
        CGraphMod* source;
        int sourceAxis, autoPosition;
        float factor, offset;
        double extraLine;
        int extraLineOn;
    };
    AxisState XAxis() const;
    AxisState YAxis() const;
    int GridOn() const { return m_gridOn; }
    int GridInForeground() const { return m_gridInForeground; }
    float GridPenWidth() const { return m_gridPenWidth; }
    float AxisPenWidth() const { return m_axisPenWidth; }
    float TickLength() const { return m_tickLength; }
    COLORREF AxisColor() const { return m_axisColour; }
    COLORREF GridColor() const { return m_gridColour; }
    CRect LabelBounds() const { return m_labelBounds; }
    int MaxOrderMarkerLines() const { return m_maxOrderMarkerLines; }
    CString TimeFormat() const { return m_timeFormat; }

    // ---- Written by the pages ----
    void SetRanges(double xmin, double xmax, double xstep, int xMirrored, double ymin, double ymax, double ystep);
    void SetAutoscaleFlags(int x, int y);
    void SetGridFields(float axisPenWidth, float gridPenWidth, float tickLength, int gridOn, int inForeground,
                       COLORREF axisColour, COLORREF gridColour, int extraXOn, double xPos, int extraYOn, double yPos);
    void SetLabelFields(int xBelow, int xAbove, int yLeft, int yRight, COLORREF colour, LOGFONTW const& font,
                        int xFormat, int xDecimals, int yFormat, int yDecimals, int xDensity, int yDensity);
    void SetAttachFields(CGraphMod* xSource, int xSourceAxis, float xFactor, float xOffset, int xAutoPosition,
                         CGraphMod* ySource, int ySourceAxis, float yFactor, float yOffset, int yAutoPosition,
                         int xVisible, int yVisible);

    // Texts of labels (the time and alternate forms included).
    static CString ConstructFormatString(int format, int decimals, CString const& timeFormat);
    CString TheXLabelStr(double value) const;
    CString TheYLabelStr(double value) const;
    CString FormatLabelStr(double value, CString const& format, int kind) const;
    static CString FindAlternateLabel(double value, CObList& list, double tolerance);

    // Moves the range by one step or zooms it; the step becomes a multiple of 0.5 of a power of
    // ten. An empty or infinite range, or a step that is not finite, is left as it is.
    static void ZoomAxis(double& lo, double& hi, double& step, int zoomIn);

    // The values of the interior ticks (grid lines) and of the labels: none for an empty,
    // reversed or infinite range, a step that is not positive, or more than kMaxTicks values.
    static std::vector<double> TickValues(double min, double max, double step);
    static std::vector<double> LabelValues(double min, double max, double step);

protected:
    CUserLabel* SetNewMark(double value, CString const& text, COLORREF colour, double limit);
    void RemoveMark(CUserLabel* label);
    void RemoveAllMarks() { m_activeMarks = 0; }
    int ActiveMarkCount() const { return m_activeMarks; }
    void DoAutoscale();
    void SetXBounds(double min, double max);
    void SetYBounds(double min, double max);
    void InvalidateXBounds();
    void InvalidateYBounds();
    void DrawGridlines(CDC* dc);
    void DrawTickmarks(CDC* dc);

private:
    struct Source;
    void LookupFontParams(int mode);
    void FollowSources();
    void FollowSource(bool xAxis);
    void AutoposRight(CGraphMod* source);
    void AutoposBelow(CGraphMod* source);
    void AfterUserChange();
    CGraphMod* PageModule() const;
    void DrawTickmarkAtX(CDC* dc, double v, std::vector<std::pair<CPoint, CPoint>>& lines);
    void DrawTickmarkAtY(CDC* dc, double v, std::vector<std::pair<CPoint, CPoint>>& lines);
    void DrawExtraGridlines(CDC* dc);
    void DrawFrame(CDC* dc);
    void DrawLabels(CDC* dc);
    void DrawUserLabels(CDC* dc);
    void ClipToPlotArea(CDC* dc, bool elementWhenAxisHidden);
    unsigned CountMarkerSets(CUserLabel const* marker) const;
    void GrowLabelBounds(CRect const& rect);
    static void ClearList(CObList& list);

    CRect m_labelBounds;
    CSize m_plotSize;
    bool m_plotSizeInvalid = true;
    int m_insidePlotArea = 0;
    CString m_xLabelFormatString;
    CString m_yLabelFormatString;
    CObList m_xUserLabels;
    CObList m_yUserLabels;
    CObList m_xAlternateLabels;
    CObList m_yAlternateLabels;
    std::vector<std::unique_ptr<CUserLabel>> m_markerPool;
    int m_activeMarks = 0;
    int m_twoDimensional = 0;
    double m_xmin = 0, m_xmax = 10, m_xstep = 1;
    double m_xExtraLine = 0;
    int m_xMirrored = 0;
    double m_ymin = 0, m_ymax = 10, m_ystep = 1;
    double m_yExtraLine = 0;
    int m_xAutoscale = 0, m_yAutoscale = 0;
    int m_yLabelsLeft = 1, m_yLabelsRight = 0, m_xLabelsAbove = 0, m_xLabelsBelow = 1;
    int m_gridOn = 1;
    int m_gridInForeground = 0;
    int m_extraXOn = 0, m_extraYOn = 0;
    int m_ticksOutward = 0;
    int m_xAxisVisible = 1, m_yAxisVisible = 1;
    COLORREF m_axisColour = 0x808080;
    COLORREF m_labelColour = 0x000000;
    COLORREF m_gridColour = 0xB4B4B4;
    float m_gridPenWidth = 0.03F, m_axisPenWidth = 0.04F, m_tickLength = 0.04F;
    CString m_xUnit, m_yUnit;
    LOGFONTW m_labelFont{};
    int m_xLabelFormat = 0, m_xDecimals = 0, m_yLabelFormat = 0, m_yDecimals = 0;
    int m_xLabelDensity = 0, m_yLabelDensity = 0;
    CTime m_timeOrigin;
    double m_timeScale = 3600;
    CString m_timeFormat = L"%H:%M";
    int m_maxOrderMarkerLines = 10;
    CGraphMod* m_xSource = nullptr;
    CGraphMod* m_ySource = nullptr;
    float m_xOffset = 0, m_xFactor = 1, m_yOffset = 0, m_yFactor = 1;
    int m_xSourceAxis = 0, m_ySourceAxis = 1;
    int m_xAutoPosition = 0, m_yAutoPosition = 0;
    double m_xDataMin = 0, m_xDataMax = 0, m_yDataMin = 0, m_yDataMax = 0;
    int m_xBoundsValid = 0, m_xBoundsChanged = 0, m_yBoundsValid = 0, m_yBoundsChanged = 0;
    int m_labellingPageHandedOut = 1, m_scalePagesHandedOut = 1, m_basePagesRemovable = 1;
    int m_basePagesRemoved = 0;
    int m_showAutoscaleBoxes = 0;
    bool m_scaleChangeApplied = false;
    bool m_findingPlotArea = false;
    bool m_created = false;
};
