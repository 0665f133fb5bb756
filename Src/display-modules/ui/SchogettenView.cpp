/*
 * Draws a module's test history as rows of coloured squares and keeps a settings button in the
 * lower left corner. OnDraw converts the client area into millimetres, has RecalcLayout rebuild
 * the measures and fonts when they are marked stale, and then paints names, history, current
 * column and captions from the module's groups and tiles. The layout record is shared state:
 * painting, the button's position and the partial repaint all work from it. OnSize and
 * TakeSettings mark it stale, so their effect on the layout comes with the next paint. The
 * button's tip takes two steps, OnToolHitTest reporting the tool and OnNotify then delivering the
 * text.
 */
#include "display-modules/ui/SchogettenView.h"

#include "display-modules/PanoretStrings.h"
#include "display-modules/course/TestVerlaufsModul.h"
#include "display-modules/ui/PanoretUiLibrary.h"

#include "dialog-toolkit/ui/Farbtabellen.h"

#include "platform/ui/Icons.h"
#include "platform/ui/ImageResources.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

IMPLEMENT_DYNCREATE(CSchogettenView, CView)

BEGIN_MESSAGE_MAP(CSchogettenView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_BN_CLICKED(CSchogettenView::kSettingsButtonId, OnSettingsButton)
END_MESSAGE_MAP()

namespace {

// Palette index of each result colour code.
constexpr int kPaletteOfCode[CSchogettenView::kBrushes] = {26, 3, 4, 5, 2, 15, 6};
// Full button height in pixels, unlike the drawing, which is in millimetres. RecalcLayout lowers
// it when the header band is too thin.
constexpr unsigned kButtonHeight = 40;
constexpr int kButtonBottomMargin = 4;

// The settings button's icon: a cog.
const char kSettingsIconXpm[] = R"(/* XPM */
static const char* settings[] = {
"16 16 2 1",
"  c None",
". c #404040",
"       ..       ",
"   .  ....  .   ",
"  ... .... ...  ",
"   ..........   ",
"    ...  ...    ",
"   ..      ..   ",
" ....      .... ",
"....        ....",
"....        ....",
" ....      .... ",
"   ..      ..   ",
"    ...  ...    ",
"   ..........   ",
"  ... .... ...  ",
"   .  ....  .   ",
"       ..       "};
)";
// A static object, so the icon is registered before OnCreate loads it by its id. The length leaves
// out the closing zero.
const platform::ui::ImageResourceRegistration g_settingsIcon(platform::ui::ImageResourceKind::Icon,
                                                             CSchogettenView::kSettingsIcon, kSettingsIconXpm,
                                                             std::strlen(kSettingsIconXpm));

}  // namespace

CSchogettenView::CSchogettenView()
    : m_textBrush(Gdiplus::Color(255, 0, 0, 0)), m_greyPen(Gdiplus::Color(255, 180, 180, 180), 0.3f) {
    // Every slot gets a brush here, so BrushOf, which maps foreign codes to slot 0, has no null to
    // return.
    for (int code = 0; code < kBrushes; ++code)
        m_brushes[static_cast<size_t>(code)] = std::make_unique<Gdiplus::SolidBrush>(Gdiplus::Color(BrushColour(code)));
    // This format serves the group names: centred in the row's height, starting at the left, and
    // cut at a character when the name is wider than its column.
    m_format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    m_format.SetAlignment(Gdiplus::StringAlignmentNear);
    m_format.SetTrimming(Gdiplus::StringTrimmingCharacter);
}

CSchogettenView::~CSchogettenView() = default;

// Static, so a colour can be asked for without a view. The code goes through the palette table
// first: code 4 gives palette index 2, and 9 is out of range and gives the 26 of code 0.
Gdiplus::ARGB CSchogettenView::BrushColour(int code) {
    int const index = code >= 0 && code < kBrushes ? kPaletteOfCode[code] : kPaletteOfCode[0];
    return static_cast<Gdiplus::ARGB>(Farbtabellen::ArgbFarbe(index, 255));
}

Gdiplus::Brush const* CSchogettenView::BrushOf(int code) const {
    return m_brushes[static_cast<size_t>(code >= 0 && code < kBrushes ? code : 0)].get();
}

// Creates the button from the layout's starting values, since nothing has been painted yet. OnSize
// and RecalcLayout move it later.
int CSchogettenView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    // Tips must be enabled for the framework to ask OnToolHitTest at all.
    EnableToolTips(TRUE);
    m_buttonTip = PanoretLoadString(panoret_text::SettingsMenu);
    CRect client;
    GetClientRect(&client);
    DWORD const style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | BS_ICON | (m_buttonShown ? WS_VISIBLE : 0);
    CRect const rect(client.left + m_buttonLeftMargin,
                     client.bottom - m_layout.buttonBottomMargin - m_layout.buttonHeight,
                     client.left + m_buttonLeftMargin + m_buttonWidth, client.bottom - m_layout.buttonBottomMargin);
    m_button.Create(L"", style, rect, this, kSettingsButtonId);
    m_button.SetIcon(::LoadIconW(PanoretUiDLL.hModule, MAKEINTRESOURCEW(kSettingsIcon)));
    return 0;
}

// The hit is tested against the button's real window rectangle, so it follows each move by
// PlaceButton. The text is left to a callback, which arrives in OnNotify under the same tool id.
INT_PTR CSchogettenView::OnToolHitTest(CPoint point, TTTOOLINFOW* info) const {
    if (!m_buttonShown || m_button.GetSafeHwnd() == nullptr || info == nullptr)
        return -1;
    CRect button;
    m_button.GetWindowRect(&button);
    // GetWindowRect answers in screen coordinates while the point is in client coordinates.
    ScreenToClient(&button);
    if (!button.PtInRect(point))
        return -1;
    info->hwnd = m_hWnd;
    info->uId = kButtonToolId;
    info->rect = button;
    info->lpszText = LPSTR_TEXTCALLBACK;
    return 1;
}

// Answers just the tip text requests and passes other notifications to the base class. A request
// for a foreign tool id is left unhandled.
BOOL CSchogettenView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header == nullptr || (header->code != TTN_NEEDTEXTW && header->code != TTN_NEEDTEXTA))
        return CView::OnNotify(wParam, lParam, result);
    if (header->idFrom != kButtonToolId)
        return FALSE;
    // The text buffer in the notification has 80 places, so 79 characters and the closing zero
    // fit.
    CString const tip = m_buttonTip.Left(kTipLength);
    if (header->code == TTN_NEEDTEXTA) {
        auto* narrow = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        CStringA const text(tip);
        std::strncpy(narrow->szText, text.GetString(), kTipLength);
        // strncpy writes no closing zero when the text fills the buffer, and a narrow text can
        // need more bytes than the wide one had characters.
        narrow->szText[kTipLength] = '\0';
        narrow->lpszText = narrow->szText;
    } else {
        auto* wide = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        std::wcsncpy(wide->szText, tip.GetString(), kTipLength);
        wide->szText[kTipLength] = L'\0';
        wide->lpszText = wide->szText;
    }
    if (result != nullptr)
        *result = 0;
    return TRUE;
}

// Measures from the bottom edge: with a client height of 600, a margin of 4 and a height of 40 the
// top is at 556. Does nothing until the button window exists.
void CSchogettenView::PlaceButton() {
    if (!m_buttonShown || m_button.GetSafeHwnd() == nullptr)
        return;
    m_button.MoveWindow(m_buttonLeftMargin, m_clientHeight - m_layout.buttonBottomMargin - m_layout.buttonHeight,
                        m_buttonWidth, m_layout.buttonHeight);
}

// The button moves at once with the last known sizes. The full layout waits for OnDraw, which
// first works out the millimetre measures it is based on.
void CSchogettenView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    m_clientWidth = cx;
    m_clientHeight = cy;
    PlaceButton();
    m_layoutDirty = true;
}

void CSchogettenView::OnSettingsButton() {
    if (m_module != nullptr)
        m_module->MenueKommando(1);
}

// Stores the wishes only; the font in use stays as it is until RecalcLayout compares the two.
void CSchogettenView::TakeSettings(bool colourByGroup, CString const& fontName, int fontSize) {
    m_colourByGroup = colourByGroup;
    m_requestedFontName = fontName;
    m_requestedFontSize = fontSize;
    m_layoutDirty = true;
}

void CSchogettenView::InvalidateCurrentColumn() {
    if (GetSafeHwnd() == nullptr)
        return;
    // Guards the divisions below against a scale of zero.
    float const perPixel = m_layout.millimetresPerPixel > 0 ? m_layout.millimetresPerPixel : 1.0f;
    // The layout is in millimetres and the rectangle in pixels. One millimetre and one pixel are
    // added on the right so that rounding down does not leave an edge of the column unpainted.
    CRect const rect(static_cast<int>(m_layout.nameWidth / perPixel), 0,
                     static_cast<int>((m_layout.nameWidth + m_layout.columnWidth + 1.0f) / perPixel) + 1,
                     m_clientHeight);
    InvalidateRect(&rect, FALSE);
}

// Needs the view size and scale in the layout, which OnDraw sets before the call. Without a module
// it reckons with 20 tiles and no groups.
void CSchogettenView::RecalcLayout() {
    Layout& l = m_layout;
    float const w = l.viewWidth;
    float const h = l.viewHeight;
    unsigned const tiles = m_module != nullptr ? m_module->TilesPerRow() : 20;
    unsigned const groups = m_module != nullptr ? m_module->GroupCount() : 0;
    l.nameWidth = std::max(w * 0.1f, 30.0f);
    l.gap = 5.0f;
    // One column more than the tiles is reckoned, for the current test object. A view 245 mm wide
    // with 20 tiles has a name width of 30, so each column gets (245 - 30 - 5) / 21 = 10 mm. A
    // very narrow view would give a negative width, hence the floor of zero.
    float const column = (w - l.nameWidth - 5.0f) / static_cast<float>(tiles + 1);
    l.columnWidth = column > 0.0f ? column : 0.0f;
    // At least four rows are reckoned, so few groups do not make huge squares. The extra 1.5 rows
    // are the header band at the bottom: 110 mm and 3 groups give 110 / 5.5 = 20 mm a row and 30
    // mm for the band.
    l.rowHeight = h / (static_cast<float>(std::max(groups, 4u)) + 1.5f);
    l.headerHeight = l.rowHeight * 1.5f;
    l.tileSize = std::min(l.columnWidth, l.rowHeight);
    l.tileInset = l.tileSize * 0.05f;
    // An empty name keeps the font in use. A new one drops the family and zeroes the size, so that
    // the size comparison below also rebuilds the fonts.
    if (!m_requestedFontName.IsEmpty() && m_requestedFontName != m_fontName) {
        m_fontName = m_requestedFontName;
        m_family.reset();
        m_fontSize = 0;
    }
    if (!m_family)
        m_family = std::make_unique<Gdiplus::FontFamily>(m_fontName);
    if (m_requestedFontSize != m_fontSize || !m_nameFont) {
        m_fontSize = m_requestedFontSize;
        float const size = static_cast<float>(m_fontSize);
        m_nameFont =
            std::make_unique<Gdiplus::Font>(m_family.get(), size, Gdiplus::FontStyleItalic, Gdiplus::UnitPoint);
        m_captionFont =
            std::make_unique<Gdiplus::Font>(m_family.get(), size * 0.6f, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
    }
    l.buttonHeight = static_cast<int>(kButtonHeight);
    l.buttonBottomMargin = kButtonBottomMargin;
    int const headerPixels = l.millimetresPerPixel > 0 ? static_cast<int>(l.headerHeight / l.millimetresPerPixel) : 0;
    // 48 pixels are the full button with 4 above and below. At 46 the margin shrinks to 3; at 30
    // it would be -5, so it becomes 0 and the button takes the band's 30 pixels.
    if (headerPixels < 48) {
        l.buttonBottomMargin = (headerPixels - static_cast<int>(kButtonHeight)) / 2;
        if (l.buttonBottomMargin < 0) {
            l.buttonBottomMargin = 0;
            l.buttonHeight = headerPixels;
        }
    }
    // The captions need the margin in millimetres, to end short of the top of the band.
    l.buttonMarginMm = static_cast<float>(l.buttonBottomMargin) * l.millimetresPerPixel;
    PlaceButton();
    m_layoutDirty = false;
}

// Takes the upper left corner of a cell and centres the tile in the row's height. A 10 mm tile in
// a 20 mm row with an inset of 0.5 gives a 9 mm square, 5.5 mm below the row's top.
Gdiplus::RectF CSchogettenView::Square(float x, float y) const {
    Layout const& l = m_layout;
    float const side = l.tileSize - 2.0f * l.tileInset;
    return Gdiplus::RectF(x + l.tileInset, y + (l.rowHeight - l.tileSize) / 2.0f + l.tileInset, side, side);
}

void CSchogettenView::OnDraw(CDC* dc) {
    if (dc == nullptr)
        return;
    Gdiplus::Graphics g(dc->GetSafeHdc());
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.SetPageUnit(Gdiplus::UnitMillimeter);
    if (dc->IsPrinting()) {
        g.TranslateTransform(kPrintOffsetX, kPrintOffsetY);
        // Appending applies the scale after the shift, so the offsets on paper come to 16 and 12
        // mm.
        g.ScaleTransform(kPrintScale, kPrintScale, Gdiplus::MatrixOrderAppend);
    } else {
        CRect client;
        GetClientRect(&client);
        m_clientWidth = client.Width();
        m_clientHeight = client.Height();
        int const dpi = dc->GetDeviceCaps(LOGPIXELSX);
        // An inch is 25.4 mm, so 96 dots per inch give about 0.265 mm a pixel. Printing skips this
        // branch and keeps the measures of the last screen drawing.
        m_layout.millimetresPerPixel = 25.4f / static_cast<float>(dpi > 0 ? dpi : 96);
        m_layout.viewWidth = static_cast<float>(m_clientWidth) * m_layout.millimetresPerPixel;
        m_layout.viewHeight = static_cast<float>(m_clientHeight) * m_layout.millimetresPerPixel;
    }
    // Must come before any text is drawn, because the fonts are first made in there.
    if (m_layoutDirty)
        RecalcLayout();
    if (m_module == nullptr)
        return;
    Layout const& l = m_layout;
    float const separator = l.nameWidth + l.columnWidth + l.gap / 2.0f;
    float const bottom = l.viewHeight - l.headerHeight;
    g.DrawLine(&m_greyPen, separator, 0.0f, separator, bottom);
    g.DrawLine(&m_greyPen, 0.0f, bottom, l.viewWidth, bottom);
    for (unsigned i = 0; i < m_module->GroupCount(); ++i) {
        float const y = static_cast<float>(i) * l.rowHeight;
        CTestVerlaufsGruppe const* group = m_module->GroupAt(i);
        g.DrawString(group->name, -1, m_nameFont.get(), Gdiplus::RectF(0.0f, y, l.nameWidth, l.rowHeight), &m_format,
                     &m_textBrush);
        DrawGroupRow(g, i, y);
    }
    DrawCurrentColumn(g);
    DrawTileCaptions(g);
}

// Unlike the history, a group not yet evaluated is filled here too, with code 0.
void CSchogettenView::DrawCurrentColumn(Gdiplus::Graphics& g) {
    for (unsigned i = 0; i < m_module->GroupCount(); ++i) {
        CTestVerlaufsGruppe const* group = m_module->GroupAt(i);
        int code = group->currentColour;
        if (!m_colourByGroup)
            code = group->currentResult == QuarnDefs::result_not_evaluated ? 0
                   : group->currentResult == QuarnDefs::result_good        ? 1
                                                                           : 4;
        g.FillRectangle(BrushOf(code), Square(m_layout.nameWidth, static_cast<float>(i) * m_layout.rowHeight));
    }
}

void CSchogettenView::DrawGroupRow(Gdiplus::Graphics& g, unsigned index, float y) {
    Layout const& l = m_layout;
    CTestVerlaufsGruppe const* group = m_module->GroupAt(index);
    auto const& tiles = m_module->Tiles();
    // The module's setting is capped at the fixed size of the tile array and so bounds the history
    // index.
    unsigned const columns = std::min<unsigned>(m_module->TilesPerRow(), CTestVerlaufsModul::kTiles);
    float x = l.nameWidth + l.columnWidth + l.gap;
    for (unsigned e = 0; e < columns; ++e, x += l.columnWidth) {
        QuarnDefs::result_t const result = group->resultHistory[e];
        Gdiplus::RectF const square = Square(x, y);
        if (result == QuarnDefs::result_not_evaluated) {
            g.DrawRectangle(&m_greyPen, square);
            continue;
        }
        int code = group->colourHistory[e];
        // A type change outranks the result: a good tile with the mark gets code 6, not 1.
        if (!m_colourByGroup)
            code = tiles[e].typeChange ? 6 : result == QuarnDefs::result_good ? 1 : 4;
        g.FillRectangle(BrushOf(code), square);
    }
}

void CSchogettenView::DrawTileCaptions(Gdiplus::Graphics& g) {
    Layout const& l = m_layout;
    Gdiplus::GraphicsState const state = g.Save();
    // After the shift and the quarter turn, x runs upwards from the bottom edge and y runs to the
    // right from the first history column. Each box is therefore as long as the band is high, and
    // tile 3 with 10 mm columns starts at y = 30.
    g.TranslateTransform(l.nameWidth + l.columnWidth + l.gap, l.viewHeight);
    g.RotateTransform(-90.0f);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentFar);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    auto const& tiles = m_module->Tiles();
    unsigned const columns = std::min<unsigned>(m_module->TilesPerRow(), CTestVerlaufsModul::kTiles);
    for (unsigned e = 0; e < columns; ++e) {
        STestVerlaufsFeld const& tile = tiles[e];
        if (tile.state == QuarnDefs::result_not_evaluated)
            continue;
        wchar_t caption[STestVerlaufsFeld::kTextCapacity];
        // A good tile standing for several results shows their number, such as "[5]"; a single one
        // shows its own text.
        if (tile.state == QuarnDefs::result_good && tile.count > 1)
            std::swprintf(caption, STestVerlaufsFeld::kTextCapacity, L"[%u]", tile.count);
        else
            std::wcsncpy(caption, tile.text, STestVerlaufsFeld::kTextCapacity);
        // wcsncpy leaves the zero out when the tile's text fills the buffer.
        caption[STestVerlaufsFeld::kTextCapacity - 1] = L'\0';
        Gdiplus::RectF const box(0.0f, static_cast<float>(e) * l.columnWidth, l.headerHeight - l.buttonMarginMm,
                                 l.columnWidth);
        g.DrawString(caption, -1, m_captionFont.get(), box, &format, &m_textBrush);
    }
    g.Restore(state);
}
