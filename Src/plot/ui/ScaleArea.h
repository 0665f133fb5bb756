#pragma once
// One axis of a scope: the x axis below the panes, the y axis beside them (a block of tick
// labels per pane, the legends in its middle column) or the z (colour) axis. It shows the tick
// values, the unit title, a scroll bar and four zoom buttons, forwards scrolling, zooming and
// its context menu to the scope, formats value read-outs and prints its texts. The scope owns
// and lays it out. Main thread only.

#include "platform/core/Geometry.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/Window.h"

#include <memory>
#include <vector>

#include "Sibrant/MeasuringUnit.h"
#include "plot/TraceonExport.h"

class CnScope;
class CnLegende;

class TRACEON_EXPORT CnScaleArea : public CWnd {
public:
    static constexpr UINT FirstId = 301;  // x, y, z: 301, 302, 303 (kept for callers)
    static constexpr UINT AreaId = 300;
    static constexpr UINT ScrollbarId = 301;
    static constexpr UINT ZoomIn = 1425, ZoomOut = 1426, ZoomAuto = 1427, ZoomNull = 1428, ToScaleEnd = 1429;
    static constexpr UINT LabelId = 0xFFFF;
    // Context menu commands.
    static constexpr UINT CmdCurves = 40002, CmdOptions = 40012, CmdOwner = 40045, CmdSteps = 40005, CmdAbsX = 40004,
                          CmdMouse = 40018, CmdDurationY = 40015, CmdPrint = 40008, CmdGraphicFile = 40009,
                          CmdGraphicClipboard = 40010, CmdExcel = 40017;
    static constexpr UINT ContextMenuId = 163;
    static constexpr int TextLength = 128;

    // Axis 0 x, 1 y, 2 z.
    explicit CnScaleArea(int axis);
    ~CnScaleArea() override;

    // Creates the area and its children in parent for the scope.
    BOOL Create(CnScope* scope, CWnd* parent, CRect const& rect);
    // Moves the area to rect and lays out its children.
    void OnSize(CRect const& rect);
    // Rewrites every label, the title and the scroll bar from the scope's scales.
    void SkalaBeschriften();
    void ScrollbarSetzen(double dataMin, double dataMax, double scaleStart, double scaleEnd);
    // y area only: places the legend of every pane beside its pane.
    void LegendenPlatzieren(CnLegende* legends);
    // Draws the texts of the axis (of one pane for y) into dc and shrinks rect by their space.
    void SkalaDrucken(CDC* dc, int pane, CRect& rect, int fontHeight);
    void YEinheitSetzen(CStatic* target, CMeasuringUnit unit, int thousands);
    // The value with the factor and one decimal more than the labels; with the unit after a
    // blank. text holds 128 characters.
    wchar_t* WertFormatieren(double value, wchar_t* text, bool withUnit) const;
    // The same for a distance on the axis: the x zero point does not move it.
    wchar_t* DifferenzFormatieren(double difference, wchar_t* text, bool withUnit) const;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Earlier names of the operations above.
    bool Erzeugen(CWnd* parent, CnScope* scope);
    void RechteckSetzen(CRect const& rect) { OnSize(rect); }
    void Recompute() { SkalaBeschriften(); }
    void SetRange(double dataMin, double dataMax, double scaleMin, double scaleMax);
    void ArrangeLegends(CnLegende* legends, unsigned count);
    wchar_t* ValueText(double value, wchar_t* buffer, bool withUnit) const {
        return WertFormatieren(value, buffer, withUnit);
    }

    int Axis() const { return m_axis; }
    // Decimals of the labels of the last update.
    int Decimals() const { return m_decimals; }
    double Factor() const { return m_factor; }
    double ScaleStart() const { return m_start; }
    double ScaleEnd() const { return m_end; }
    double DataMin() const { return m_dataMin; }
    double DataMax() const { return m_dataMax; }

    // The children, for the scope's printing and for tests.
    int VisibleLabels() const { return m_visible; }
    int CreatedLabels() const { return static_cast<int>(m_labels.size()); }
    CStatic* Beschriftung(int n) const;
    int LabelPosition(int n) const;
    CStatic& StartLabel() { return m_startLabel; }
    CStatic& TitleField() { return m_title; }
    CStatic& ExponentField() { return m_exponent; }
    CStatic* PaneUnit(int pane);
    CScrollBar& Scrollbar() { return *m_scrollbar; }
    CButton& Knopf(int n) { return *m_buttons[n]; }
    CString const& UnitText() const { return m_unitText; }
    int LabelColumnWidth() const { return m_labelWidth; }
    CToolTipCtrl& Tooltip() { return m_tooltip; }
    // Loads the context menu and prepares its first popup for the scope's state.
    bool BuildContextMenu(CMenu& menu) const;

protected:
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnRButtonDown(UINT nFlags, CPoint point);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnZoom(UINT id);
    void OnMenuCommand(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void CreateLabels(int count);
    void ArrangeX(CRect const& work);
    void FitXTitle();
    void ArrangeY(CRect const& work);
    void ArrangeZ(CRect const& work);
    // The scroll bar and the buttons of a vertical axis at the right edge.
    void ArrangeVertical(int right);
    void AdjustXCount();
    // Shows the first `wanted` labels, hides the rest; relabels when more are shown.
    void SetVisibleCount(int wanted);
    void AdjustYCount();
    void LabelX();
    void LabelY();
    void LabelZ();
    void RunMenu(UINT id);
    void ExportExcel();
    int Flag() const { return 1 << m_axis; }

    CnScope* m_scope = nullptr;
    int m_axis;
    bool m_timeAxis = false;
    std::unique_ptr<CScrollBar> m_scrollbar;
    int m_scrollThickness;
    int m_buttonSize;
    int m_labelWidth = 20;
    std::vector<int> m_positions;
    std::unique_ptr<CButton> m_buttons[4];
    std::vector<std::unique_ptr<CStatic>> m_labels;
    CStatic m_startLabel;
    CStatic m_title;
    CStatic m_paneUnits[12];
    CStatic m_exponent;
    CString m_unitText;
    int m_visible;
    bool m_veryCrowded = false;
    int m_decimals = 0;
    double m_factor = 1.0;
    CFont m_fontNormal, m_fontLong, m_fontSmall, m_fontZ;
    CToolTipCtrl m_tooltip;
    // The scales of the last update and scroll-bar call.
    double m_start = 0, m_end = 1;
    double m_dataMin = 0, m_dataMax = 1;
};
