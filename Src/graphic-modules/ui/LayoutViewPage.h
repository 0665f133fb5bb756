#pragma once
// "Layout View", the page of a layout page's sheet with its view settings: the zoom (buttons
// that act at once, or a number from 10 to 500), the grid width of the tracker, the extra
// margin, the edit mode, and the position of the pointer while edit mode is on.

#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/OrbelleUiExport.h"

#include "dialog-toolkit/ui/ColorButton.h"
#include "dialog-toolkit/ui/PropertySheet3d.h"

#include "platform/ui/ToolTip.h"

class ORBELLEUI_EXPORT CLayoutViewPP : public CPropertyPage3d {
public:
    static constexpr unsigned int kTemplateId = 161;
    static constexpr int IdEditMode = 1190;
    static constexpr int IdZoomText = 1024;
    static constexpr int IdGrid = 1088;
    static constexpr int IdMarginX = 1090;
    static constexpr int IdMarginY = 1091;
    static constexpr int IdModuleInfo = 1225;
    static constexpr int IdPosition = 1354;
    static constexpr int IdAuto = 1255;
    static constexpr int Id100 = 1256;
    static constexpr int Id25 = 1257;
    static constexpr int Id50 = 1258;
    static constexpr int Id75 = 1259;
    static constexpr int Id150 = 1260;
    static constexpr int Id200 = 1261;
    static constexpr int Id300 = 1262;

    explicit CLayoutViewPP(CLayoutViewContainer& page);
    ~CLayoutViewPP() override;
    // The page of the layout page's sheet; null while its sheet has none.
    static CLayoutViewPP* Of(CLayoutViewContainer const* page);

    // The values from the container.
    void Fill();
    // The pointer's position in layout units.
    void ShowPosition(float x, float y);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;
    void OnReset() override;

    int ZoomValue() const { return m_zoomValue; }
    CString const& ZoomText() const { return m_zoomText; }
    float GridWidth() const { return m_gridWidth; }
    CString const& PositionText() const { return m_position; }
    CColorButton const& AutoButton() const { return m_autoButton; }
    CColorButton const& HundredButton() const { return m_hundredButton; }
    // The tip of the module-info button: the page's module name.
    CToolTipCtrl& Tips() { return m_tips; }

private:
    void SetZoomAtOnce(int zoom);
    void UpdateView();
    void ShowPositionEdit();

    CLayoutViewContainer& m_page;
    CColorButton m_autoButton;
    CColorButton m_hundredButton;
    CToolTipCtrl m_tips;
    CString m_zoomText;
    float m_gridWidth = 0.1F;
    CString m_gridText;
    int m_marginX = 0;
    int m_marginY = 0;
    int m_editMode = 0;
    CString m_position = L"x/y";
    int m_zoomValue = 0;
};
