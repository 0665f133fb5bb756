#pragma once
// The test course's tile view: one row per error group with its name, the square of the current
// test object and the course of the recent tiles (newest at the left), coloured by result, and
// under the course each tile's caption turned upright (time, type name or "[count]"). Drawn in
// millimetres; printing moves the picture by 20 and 15 mm and scales it, offsets included, to
// 80 %. A settings button in the lower left corner asks the module for its options dialog. The
// view reads the module's tiles and groups in place. Main thread only.

#include "platform/ui/Button.h"
#include "platform/ui/GdiPlus.h"
#include "platform/ui/View.h"

#include <array>
#include <memory>

#include "display-modules/PanoretUiExport.h"

class CTestVerlaufsModul;

class PANORETUI_EXPORT CSchogettenView : public CView {
    DECLARE_DYNCREATE(CSchogettenView)
public:
    static constexpr UINT kSettingsButtonId = 1331;
    static constexpr UINT kSettingsIcon = 1013;
    // The tool id of the settings button's tip.
    static constexpr UINT_PTR kButtonToolId = static_cast<UINT_PTR>(-1);
    // A tip's text holds at most this many characters.
    static constexpr int kTipLength = 79;
    static constexpr float kPrintOffsetX = 20.0f;
    static constexpr float kPrintOffsetY = 15.0f;
    static constexpr float kPrintScale = 0.8f;
    static constexpr int kBrushes = 7;

    CSchogettenView();
    ~CSchogettenView() override;

    void SetModule(CTestVerlaufsModul* module) { m_module = module; }
    // The module's display settings; the fonts are made anew at the next paint.
    void TakeSettings(bool colourByGroup, CString const& fontName, int fontSize);
    // Repaints the column of the current test object.
    void InvalidateCurrentColumn();
    void OnDraw(CDC* dc) override;

    // The layout of the last drawing, in millimetres.
    struct Layout {
        float nameWidth = 0, columnWidth = 0, gap = 5, rowHeight = 0, tileSize = 0, tileInset = 0, headerHeight = 0;
        float viewWidth = 1, viewHeight = 1, millimetresPerPixel = 1;
        float buttonMarginMm = 10;
        int buttonHeight = 40, buttonBottomMargin = 4;
    };
    Layout const& CurrentLayout() const { return m_layout; }
    CButton& SettingsButton() { return m_button; }
    CString const& ButtonTip() const { return m_buttonTip; }
    // The settings button is the only tool: its tip, by callback; elsewhere no tool (-1).
    INT_PTR OnToolHitTest(CPoint point, TTTOOLINFOW* info) const override;
    CString const& FontInUse() const { return m_fontName; }
    int FontSizeInUse() const { return m_fontSize; }
    // The ARGB colour of a result colour code (0 to 6; any other code draws as 0).
    static Gdiplus::ARGB BrushColour(int code);

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnSettingsButton();
    // The text request of the button's tip (wide and narrow).
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    DECLARE_MESSAGE_MAP()

private:
    void RecalcLayout();
    void PlaceButton();
    Gdiplus::RectF Square(float x, float y) const;
    Gdiplus::Brush const* BrushOf(int code) const;
    void DrawGroupRow(Gdiplus::Graphics& g, unsigned group, float y);
    void DrawCurrentColumn(Gdiplus::Graphics& g);
    void DrawTileCaptions(Gdiplus::Graphics& g);

    CTestVerlaufsModul* m_module = nullptr;
    CButton m_button;
    bool m_buttonShown = true;
    int m_buttonWidth = 40;
    int m_buttonLeftMargin = 4;
    CString m_buttonTip;
    bool m_layoutDirty = true;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    Layout m_layout;
    std::unique_ptr<Gdiplus::FontFamily> m_family;
    std::unique_ptr<Gdiplus::Font> m_nameFont;
    std::unique_ptr<Gdiplus::Font> m_captionFont;
    Gdiplus::StringFormat m_format;
    Gdiplus::SolidBrush m_textBrush;
    std::array<std::unique_ptr<Gdiplus::SolidBrush>, kBrushes> m_brushes;
    Gdiplus::Pen m_greyPen;
    CString m_fontName{L"Microsoft Sans Serif"};
    CString m_requestedFontName;
    int m_fontSize = 0;
    int m_requestedFontSize = 12;
    bool m_colourByGroup = false;
};
