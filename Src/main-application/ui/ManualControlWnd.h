#pragma once
// The manual control pane: nine large buttons that issue the test-run commands of the main
// window's project menu to the main window, arranged by the pane's aspect ratio, with or
// without captions and in one of three fonts as they grow and shrink, over a three-band colour
// gradient. The pane keeps no test-run state. Main thread only.

#include "main-application/ManualControlLayout.h"

#include "platform/ui/Frame.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/MFCButton.h"

#include <array>
#include "main-application/SonvaraMainExport.h"

class SONVARAMAIN_EXPORT CManualControlWnd : public CDockablePane {
public:
    static constexpr UINT kPaneId = 150;
    static constexpr int kButtons = 9;
    struct ButtonInfo {
        UINT command;
        UINT caption;
        UINT image;
    };
    static const std::array<ButtonInfo, kButtons> kButtonTable;
    static constexpr UINT kCheckedImage = 350;

    CManualControlWnd() = default;
    ~CManualControlWnd() override;

    // Loads the captions in the current language unless the buttons show none.
    void SetButtonTexts();

    CMFCButton& Button(int index) { return m_buttons[static_cast<size_t>(index)]; }
    const manual_control::Layout& LastLayout() const { return m_layout; }
    int AppliedFont() const { return m_appliedFont; }
    // The pixel height of the captions' font: the applied font's, or less where the captions
    // would not fit their buttons in it.
    int CaptionFontHeight() const { return m_captionHeight; }
    bool CaptionsShown() const { return m_captionsShown == 1; }
    bool Landscape() const { return m_landscape; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    void UpdateButtonLook(const manual_control::Look& look);
    void SetLongCaptions();
    // Whether every caption fits the buttons of the last layout in a font of that height and weight.
    bool CaptionsFit(int height, int weight, bool wide) const;
    void FitCaptionFont(const manual_control::Look& look);
    // The client height at which a row of buttons holds two caption lines of the small font.
    int RowHeightForCaptions();

    std::array<CMFCButton, kButtons> m_buttons;
    std::array<CFont, 3> m_fonts;
    CFont m_fitted;
    int m_captionHeight = 0;
    int m_appliedFont = -1;
    int m_cx = 0;
    int m_cy = 0;
    bool m_landscape = true;
    int m_captionsShown = -1;
    bool m_imagesSet = false;
    manual_control::Layout m_layout;
};
