#pragma once
// The pages of a scale grid: "Scaling" (ranges, steps, automatic scaling; the only page that
// checks its values), "Attach Scaling" (other grids followed per axis, axes drawn, auto
// position), "Axis" (pens, ticks, extra lines, grid lines) and "Labelling" (label sides and
// density). Each keeps copies of what it edits: filled from the grid when attached, activated
// and on Cancel, written back on Apply, which also makes the grid write its settings.

#include "graphic-modules/GScaleGrid.h"
#include "graphic-modules/OrbelleUiExport.h"
#include "graphic-modules/ui/ElementPages.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "platform/ui/ToolTip.h"

class ORBELLEUI_EXPORT CGScalePP : public CElementPage {
public:
    static constexpr unsigned int kTemplateId = 138;
    static constexpr int IdXStart = 1030, IdXEnd = 1031, IdXStep = 1032, IdXAutoscale = 1083, IdXFiner = 1335,
                         IdXLock = 1356;
    static constexpr int IdYStart = 1033, IdYEnd = 1034, IdYStep = 1035, IdYAutoscale = 1084, IdYFiner = 1336,
                         IdYLock = 1357;

    explicit CGScalePP(CGScaleGrid& grid);
    void Fill();
    void SetLocks(bool x, bool y);
    // The finer-step buttons' icon, the lock pictures and the tool tips.
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnApply() override;
    void OnReset() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    CToolTipCtrl& Tips() { return m_tips; }

private:
    // Reads the six texts (a comma is a point), keeps them in single precision and shows them
    // again; false when one is not a finite number.
    bool Parse();
    void Enable();

    CGScaleGrid& m_grid;
    CString m_texts[6];  // X start, X end, X step, Y start, Y end, Y step
    float m_values[6] = {};
    int m_xAutoscale = 0, m_yAutoscale = 0;
    bool m_xLocked = false, m_yLocked = false;
    CToolTipCtrl m_tips;
};

class ORBELLEUI_EXPORT CGScaleAttachPP : public CElementPage {
public:
    static constexpr unsigned int kTemplateId = 195;
    static constexpr int IdXSource = 1242, IdXAxisX = 1244, IdXFactor = 1250, IdXOffset = 1251, IdXAutoPos = 1254,
                         IdXDrawn = 1197;
    static constexpr int IdYSource = 1243, IdYAxisX = 1247, IdYFactor = 1252, IdYOffset = 1253, IdYAutoPos = 1255,
                         IdYDrawn = 1198;

    CGScaleAttachPP(CGScaleGrid& grid, CGScalePP* scalePage);
    void Fill();
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnApply() override;
    void OnReset() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void FillCombos();
    void Enable();

    CGScaleGrid& m_grid;
    CGScalePP* m_scalePage;
    CGraphMod* m_xSource = nullptr;
    CGraphMod* m_ySource = nullptr;
    int m_xDrawn = 1, m_yDrawn = 1;
    int m_xSourceAxis = 0, m_ySourceAxis = 1;
    CString m_xFactor, m_xOffset, m_yFactor, m_yOffset;
    int m_xAutoPosition = 0, m_yAutoPosition = 0;
};

class ORBELLEUI_EXPORT CGGridPP : public CElementPage {
public:
    static constexpr unsigned int kTemplateId = 141;
    static constexpr int IdAxisWidth = 1057, IdTickLength = 1061, IdExtraX = 1130, IdExtraXPos = 1131, IdExtraY = 1132,
                         IdExtraYPos = 1133, IdShowGrid = 1029, IdForeground = 1030, IdGridWidth = 1058,
                         IdAxisColour = 1033, IdAxisSwatch = 1032, IdGridColour = 1060, IdGridSwatch = 1059;

    explicit CGGridPP(CGScaleGrid& grid);
    void Fill();
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnApply() override;
    void OnReset() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Enable();

    CGScaleGrid& m_grid;
    CString m_axisWidth, m_gridWidth, m_tickLength, m_xPos, m_yPos;
    int m_gridOn = 1, m_foreground = 0, m_extraX = 0, m_extraY = 0;
    COLORREF m_axisColour = 0, m_gridColour = 0;
};

// The label formats of both axes: a format (number, percent, time, alternate texts) and the
// decimals 0 to 9 each.
class ORBELLEUI_EXPORT CLabelFormatDlg : public CDialog3d {
public:
    static constexpr unsigned int kTemplateId = 156;
    static constexpr int IdXFormat = 1200, IdXDecimals = 1201, IdYFormat = 1202, IdYDecimals = 1203;

    explicit CLabelFormatDlg(CWnd* parent = nullptr);
    int xFormat = 0, xDecimals = 0, yFormat = 0, yDecimals = 0;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class ORBELLEUI_EXPORT CGTicksNLabelsPP : public CElementPage {
public:
    static constexpr unsigned int kTemplateId = 153;
    static constexpr int IdBelow = 1025, IdLeft = 1026, IdAbove = 1027, IdRight = 1028, IdXDensity = 1222,
                         IdYDensity = 1226, IdFont = 1055, IdFormat = 1056, IdColour = 1020, IdSwatch = 1019,
                         IdXUnit = 1124, IdYUnit = 1125;

    explicit CGTicksNLabelsPP(CGScaleGrid& grid);
    ~CGTicksNLabelsPP() override;
    CGTicksNLabelsPP(CGTicksNLabelsPP const&) = delete;
    CGTicksNLabelsPP& operator=(CGTicksNLabelsPP const&) = delete;
    void Fill();
    // The open labelling pages of the grid enable their X position boxes when its X axis is
    // shown and their Y position boxes when its Y axis is shown.
    static void EnablePositionBoxes(CGScaleGrid const& grid);
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnApply() override;
    void OnReset() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    LOGFONTW const& PageFont() const { return m_font; }

private:
    void EnablePositionBoxes();

    CGScaleGrid& m_grid;
    int m_below = 0, m_above = 0, m_left = 0, m_right = 0;
    int m_xDensity = 0, m_yDensity = 0;
    int m_xFormat = 0, m_xDecimals = 0, m_yFormat = 0, m_yDecimals = 0;
    COLORREF m_colour = 0;
    LOGFONTW m_font{};
    CString m_xUnit, m_yUnit;
};
