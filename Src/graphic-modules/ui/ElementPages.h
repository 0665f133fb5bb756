#pragma once
// The property pages of the elements: "Position/Size" of every rectangle, "Frame" of frames and
// "Line" of lines. Each keeps copies of the values it edits: attaching and Cancel fill them from
// the element, Apply writes them back, redraws the element and makes it write its settings.
// Numbers are read with a point or a comma as decimal sign, whatever the process's locale.

#include "graphic-modules/GFrame.h"
#include "graphic-modules/GLine.h"
#include "graphic-modules/OrbelleUiExport.h"

#include "dialog-toolkit/ui/PropertySheet3d.h"

#include "platform/ui/ToolTip.h"

// The number of an entered text: a comma stands for the point; not a number gives 0.
ORBELLEUI_EXPORT float PageNumber(CString text);
// The same, false (value unchanged) for a text that is not a finite number.
ORBELLEUI_EXPORT bool ParsePageNumber(CString text, float& value);
ORBELLEUI_EXPORT bool ParsePageNumber(CString text, double& value);
// The height a font dialog expects for a font kept in negative points: that of an Arial point
// font of the size on the screen.
ORBELLEUI_EXPORT LONG ScreenHeight(LONG negativePoints);
// "%g" with a point whatever the locale.
ORBELLEUI_EXPORT CString PageNumberText(float value);
// "%.12g" with a point whatever the locale.
ORBELLEUI_EXPORT CString PageNumberText(double value);

// A colour sample is an owner-drawn, disabled button that its page fills with the colour: true
// when the drawing request was the sample's and it is filled.
ORBELLEUI_EXPORT bool DrawColourSample(UINT message, WPARAM wParam, LPARAM lParam, int sampleId, COLORREF colour);

// A page of an element: every edit change and button click marks it modified.
class ORBELLEUI_EXPORT CElementPage : public CPropertyPage3d {
public:
    CElementPage(unsigned int templateId);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// A page with a colour: its sample 1017 shows it, "Change..." 1018 picks it in the colour dialog.
class ORBELLEUI_EXPORT CColourElementPage : public CElementPage {
public:
    static constexpr int IdColourSample = 1017;
    static constexpr int IdChangeColour = 1018;

    using CElementPage::CElementPage;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    COLORREF Colour() const { return m_colour; }

protected:
    // Takes the colour and repaints the sample when the page is open.
    void ShowColour(COLORREF colour);

private:
    COLORREF m_colour = 0;
};

class ORBELLEUI_EXPORT CGRectanglePP : public CColourElementPage {
public:
    static constexpr unsigned int kTemplateId = 130;
    static constexpr int IdX = 1000;
    static constexpr int IdY = 1001;
    static constexpr int IdWidth = 1005;
    static constexpr int IdHeight = 1006;
    static constexpr int IdTransparent = 1020;
    static constexpr int IdNoBackground = 1021;
    static constexpr int IdMoveAlong = 1087;
    static constexpr int IdModuleInfo = 1225;
    static constexpr int IdAlign = 1227;
    static constexpr int IdUndo = 1217;

    explicit CGRectanglePP(CGRectangle& element);
    // The copies from the element, and into the controls when the page is open.
    void Fill();
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnApply() override;
    void OnReset() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    // The tips of the module-info area (the module's name) and of the undo button.
    CToolTipCtrl& Tips() { return m_tips; }

private:
    CGRectangle& m_element;
    CToolTipCtrl m_tips;
    CString m_x, m_y, m_width, m_height;
    int m_transparent = 0;
    int m_noBackground = 0;
    int m_moveAlong = 1;
};

class ORBELLEUI_EXPORT CGFramePP : public CColourElementPage {
public:
    static constexpr unsigned int kTemplateId = 131;
    static constexpr int IdWidth = 1019;
    static constexpr int IdDistance = 1020;

    explicit CGFramePP(CGFrame& frame);
    void Fill();
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnApply() override;
    void OnReset() override;

private:
    CGFrame& m_frame;
    CString m_width, m_distance;
};

class ORBELLEUI_EXPORT CGLinePP : public CColourElementPage {
public:
    static constexpr unsigned int kTemplateId = 134;
    static constexpr int IdWidth = 1008;
    // The position boxes 1289 to 1294: top, bottom, left, right, falling and rising diagonal.
    static constexpr int IdTop = 1289;

    explicit CGLinePP(CGLine& line);
    void Fill();
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnApply() override;
    void OnReset() override;

private:
    CGLine& m_line;
    float m_width = 0.0F;
    int m_boxes[6] = {};
};
