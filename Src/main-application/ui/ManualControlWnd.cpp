/*
 * Shows a docking pane of nine buttons that send the main window's own commands. OnCreate makes
 * the buttons without a size and OnSize places them from a computed layout, then lets
 * UpdateButtonLook choose captions, font and image position. FitCaptionFont shrinks the font until
 * the captions fit. The look already applied is remembered in m_captionsShown, m_appliedFont,
 * m_captionHeight and m_imagesSet, so that resizing repeats little work. A click is posted on to
 * the main window instead of being handled here.
 */
#include "main-application/ui/ManualControlWnd.h"

#include "main-application/ui/SonvaraStrings.h"

#include "platform/ui/Dc.h"

// Each row holds command, caption string and picture. The row index is also the index of the
// button and of its place in the layout, and index 8 is treated as a check button in several
// methods, so rows cannot be reordered on their own.
const std::array<CManualControlWnd::ButtonInfo, CManualControlWnd::kButtons> CManualControlWnd::kButtonTable = {{
    {57600, 500, 319},
    {32833, 121, 349},
    {32787, 501, 321},
    {32834, 126, 348},
    {32789, 502, 320},
    {32794, 505, 347},
    {57604, 503, 322},
    {57602, 504, 318},
    {32874, 506, 351},
}};

BEGIN_MESSAGE_MAP(CManualControlWnd, CDockablePane)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// Creation order of the buttons, which is also their tab order.
constexpr int kCreationOrder[CManualControlWnd::kButtons] = {1, 3, 0, 2, 4, 5, 6, 7, 8};

struct FontSpec {
    int height;
    int weight;
};
// Negative heights ask GDI for the character height without the internal leading. The index is the
// font number of a layout's look, and FitCaptionFont turns the sign round to count in pixels.
constexpr FontSpec kFonts[3] = {{-11, FW_NORMAL}, {-13, FW_BOLD}, {-15, FW_BOLD}};

// Band colours, vertex by vertex, on the 0 to 255 scale.
constexpr COLORREF kBandColours[6] = {RGB(50, 50, 80), RGB(100, 100, 100), RGB(100, 100, 100),
                                      RGB(80, 80, 90), RGB(80, 80, 90),    RGB(0, 0, 50)};

COLORREF ImageColour(UINT image) {
    switch (image) {
    case 319: return RGB(0, 150, 0);
    case 349: return RGB(200, 140, 0);
    case 321: return RGB(0, 90, 200);
    case 348: return RGB(0, 160, 160);
    case 320: return RGB(200, 0, 0);
    case 347: return RGB(120, 60, 160);
    case 322: return RGB(0, 110, 60);
    case 318: return RGB(150, 0, 60);
    case 350: return RGB(220, 120, 0);
    default: return RGB(90, 90, 90);
    }
}

// The button pictures, 32 x 32 at 32 bits per pixel: a coloured tile with a white mark that
// differs per picture.
HBITMAP MakeImage(UINT image) {
    constexpr int kSize = 32;
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateBitmap(kSize, kSize, 1, 32, nullptr);
    HGDIOBJ previous = ::SelectObject(memory.GetSafeHdc(), bitmap);
    memory.FillSolidRect(0, 0, kSize, kSize, ImageColour(image));
    CBrush white(RGB(255, 255, 255));
    CBrush* oldBrush = memory.SelectObject(&white);
    // The picture number picks the mark: 320 gives a disc, 321 a triangle, 322 a square and 319 a
    // bar.
    const int mark = static_cast<int>(image % 4);
    if (mark == 0)
        memory.Ellipse(8, 8, 24, 24);
    else if (mark == 1) {
        const POINT triangle[3] = {{10, 7}, {25, 16}, {10, 25}};
        memory.Polygon(triangle, 3);
    } else if (mark == 2)
        memory.FillSolidRect(9, 9, 14, 14, RGB(255, 255, 255));
    else
        memory.FillSolidRect(7, 14, 18, 4, RGB(255, 255, 255));
    // Brush and bitmap are taken out of the device context before the function ends. The local
    // brush is destroyed before the context, and a bitmap still selected in one context cannot be
    // selected into another.
    memory.SelectObject(oldBrush);
    ::SelectObject(memory.GetSafeHdc(), previous);
    return bitmap;
}

// GradientFill takes 16-bit colour values, so a byte moves into the upper half: 50 becomes 12800
// and 255 becomes 65280, which still fits.
COLOR16 Intensity(BYTE value) { return static_cast<COLOR16>(value * 256); }

}  // namespace

// The window is destroyed here, while the buttons and fonts still exist, because members are
// destroyed after this body has run.
CManualControlWnd::~CManualControlWnd() {
    if (IsWindow())
        DestroyWindow();
}

int CManualControlWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CDockablePane::OnCreate(lpCreateStruct) == -1)
        return -1;
    for (int index : kCreationOrder) {
        const ButtonInfo& info = kButtonTable[static_cast<size_t>(index)];
        // BS_CHECKBOX, unlike the automatic style, does not change its own check state on a click,
        // so the pressed look of button 8 has to be set from outside.
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_MULTILINE | BS_VCENTER |
                            (index == 8 ? BS_PUSHLIKE | BS_CHECKBOX : BS_PUSHBUTTON);
        // The command number doubles as the control id, by which OnCommand recognises the click.
        // The empty rectangle lasts until OnSize places the button.
        Button(index).Create(SonvaraLoadString(info.caption), style, CRect(0, 0, 0, 0), this, info.command);
    }
    Button(8).EnableCheckStyle(FALSE);
    // The fonts must exist before RowHeightForCaptions below measures with the first of them.
    for (size_t i = 0; i < m_fonts.size(); ++i)
        m_fonts[i].CreateFont(kFonts[i].height, 0, 0, 0, kFonts[i].weight, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0,
                              0, L"Microsoft Sans Serif");
    // Docked, at least as high as a row of buttons needs for two lines of caption in the small
    // font below their images.
    const int needed = RowHeightForCaptions() + GetCaptionHeight();
    if (GetDockSize().cy < needed)
        SetDockSize(CSize(GetDockSize().cx, needed));
    return 0;
}

int CManualControlWnd::RowHeightForCaptions() {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_fonts[0]);
    CRect line(0, 0, 0, 0);
    dc.DrawText(L"X", line, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    dc.SelectObject(old);
    // Three gaps: above the image, between image and text, and below the text.
    const int button = 3 * CMFCButton::kGap + 32 + 2 * line.Height();
    // A row's buttons are the client height less a tenth of it above and below.
    int height = button;
    while (height - 2 * static_cast<int>(static_cast<float>(height) * 0.1f) < button)
        ++height;
    // The smallest height whose truncated tenths leave enough room. For a button of 70 this is 86,
    // since 86 - 2 * 8 = 70, while 85 leaves 69.
    return height;
}

void CManualControlWnd::SetLongCaptions() {
    for (int index = 0; index < kButtons; ++index)
        Button(index).SetWindowText(SonvaraLoadString(kButtonTable[static_cast<size_t>(index)].caption));
}

// With captions hidden there is nothing to renew; UpdateButtonLook loads the texts when they are
// shown again.
void CManualControlWnd::SetButtonTexts() {
    if (m_captionsShown == 0)
        return;
    SetLongCaptions();
    // The texts of the new language may want another font to fit.
    if (m_captionsShown == 1)
        FitCaptionFont(m_layout.look);
}

void CManualControlWnd::OnSize(UINT nType, int cx, int cy) {
    CDockablePane::OnSize(nType, cx, cy);
    // Kept even when the layout is refused below, because OnPaint fills the background by these
    // sizes.
    m_cx = cx;
    m_cy = cy;
    const manual_control::Layout layout = manual_control::Compute(cx, cy);
    if (layout.arrangement == manual_control::Arrangement::None || Button(0).GetSafeHwnd() == nullptr) {
        Invalidate(FALSE);
        return;
    }
    // A square pane counts as not landscape, since the ratio must exceed 1.
    m_landscape = static_cast<float>(cx) / static_cast<float>(cy) > 1.0f;
    // Has to be stored before UpdateButtonLook, because CaptionsFit reads the button size from
    // m_layout.
    m_layout = layout;
    UpdateButtonLook(layout.look);
    for (int index = 0; index < kButtons; ++index)
        Button(index).SetWindowPos(nullptr, layout.x[static_cast<size_t>(index)], layout.y[static_cast<size_t>(index)],
                                   layout.buttonWidth, layout.buttonHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate(FALSE);
}

void CManualControlWnd::UpdateButtonLook(const manual_control::Look& look) {
    if (static_cast<int>(look.captions) != m_captionsShown) {
        m_captionsShown = look.captions ? 1 : 0;
        if (look.captions)
            SetLongCaptions();
        else
            for (CMFCButton& button : m_buttons)
                button.SetWindowText(L"");
    }
    // A change of font size goes back to the unshrunk font and records its height, 13 for font 1,
    // so that the fitting below starts from a known state.
    if (look.captions && look.font != m_appliedFont) {
        for (CMFCButton& button : m_buttons)
            button.SetFont(&m_fonts[static_cast<size_t>(look.font)], FALSE);
        m_appliedFont = look.font;
        m_captionHeight = -kFonts[look.font].height;
    }
    // Runs even when the font number is unchanged, since the buttons may have become narrower or
    // wider.
    if (look.captions)
        FitCaptionFont(look);
    // The pictures are made once, with the first usable layout, because MakeImage creates a new
    // bitmap on each call.
    if (!m_imagesSet) {
        for (int index = 0; index < kButtons; ++index)
            Button(index).SetImage(MakeImage(kButtonTable[static_cast<size_t>(index)].image));
        Button(8).SetCheckedImage(MakeImage(kCheckedImage));
        m_imagesSet = true;
    }
    for (CMFCButton& button : m_buttons) {
        button.m_bTopImage = look.wide ? FALSE : TRUE;
        button.Invalidate();
    }
}

bool CManualControlWnd::CaptionsFit(int height, int weight, bool wide) const {
    // The caption's room in the button as the button draws it: inside the gap, beside or below
    // the 32-pixel image.
    constexpr int kImage = 32;
    const int gap = CMFCButton::kGap;
    const int width = m_layout.buttonWidth - 2 * gap - (wide ? kImage + gap : 0);
    const int room = m_layout.buttonHeight - 2 * gap - (wide ? 0 : kImage + gap);
    if (width <= 0 || room <= 0)
        return false;
    CFont font;
    font.CreateFont(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, L"Microsoft Sans Serif");
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* old = dc.SelectObject(&font);
    bool fit = true;
    for (const ButtonInfo& info : kButtonTable) {
        CRect text(0, 0, width, 0);
        // DT_CALCRECT wraps at words but widens the rectangle for a word that is too long, so the
        // width test catches such a word and the height test catches too many lines.
        dc.DrawText(SonvaraLoadString(info.caption), text, DT_CENTER | DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
        fit = fit && text.Width() <= width && text.Height() <= room;
    }
    dc.SelectObject(old);
    return fit;
}

void CManualControlWnd::FitCaptionFont(const manual_control::Look& look) {
    // The font the size asks for where the captions fit in it, else the largest smaller one in
    // which they do (a word wider than the button, more lines than its height holds).
    constexpr int kSmallest = 8;
    const FontSpec& spec = kFonts[look.font];
    int height = -spec.height;
    // One height has to suit all captions. Starting from 13, the heights 13 down to 9 are tested;
    // 8 is accepted without a test so that the search ends with a usable font.
    while (height > kSmallest && !CaptionsFit(height, spec.weight, look.wide))
        --height;
    if (height == -spec.height) {
        if (m_captionHeight != height) {
            for (CMFCButton& button : m_buttons)
                button.SetFont(&m_fonts[static_cast<size_t>(look.font)], FALSE);
            m_captionHeight = height;
        }
        return;
    }
    // The buttons already have this size. UpdateButtonLook resets m_captionHeight when the font
    // number changes, so equal heights here also mean equal weight.
    if (height == m_captionHeight)
        return;
    CFont* previous = m_fitted.GetSafeHandle() ? &m_fitted : nullptr;
    CFont fitted;
    fitted.CreateFont(-height, 0, 0, 0, spec.weight, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0,
                      L"Microsoft Sans Serif");
    for (CMFCButton& button : m_buttons)
        button.SetFont(&fitted, FALSE);
    // The buttons hold the new font before the old one goes.
    if (previous)
        m_fitted.DeleteObject();
    // Moves the font handle into the member, so that the local object no longer deletes it at the
    // end of the method.
    m_fitted.Attach(fitted.Detach());
    // The buttons were given the local object above; this gives them the member, which outlives
    // the call.
    for (CMFCButton& button : m_buttons)
        button.SetFont(&m_fitted, FALSE);
    m_captionHeight = height;
}

void CManualControlWnd::OnPaint() {
    CPaintDC dc(this);
    TRIVERTEX vertices[6];
    GRADIENT_RECT bands[3] = {{0, 1}, {2, 3}, {4, 5}};
    // Multiplying before dividing makes neighbouring bands share their edge: a height of 100 gives
    // edges at 0, 33, 66 and 100. Landscape stacks the bands, otherwise they stand side by side.
    for (int band = 0; band < 3; ++band) {
        TRIVERTEX& from = vertices[2 * band];
        TRIVERTEX& to = vertices[2 * band + 1];
        if (m_landscape) {
            from.x = 0;
            from.y = band * m_cy / 3;
            to.x = m_cx;
            to.y = (band + 1) * m_cy / 3;
        } else {
            from.x = band * m_cx / 3;
            from.y = 0;
            to.x = (band + 1) * m_cx / 3;
            to.y = m_cy;
        }
    }
    for (int vertex = 0; vertex < 6; ++vertex) {
        vertices[vertex].Red = Intensity(GetRValue(kBandColours[vertex]));
        vertices[vertex].Green = Intensity(GetGValue(kBandColours[vertex]));
        vertices[vertex].Blue = Intensity(GetBValue(kBandColours[vertex]));
        vertices[vertex].Alpha = 0;
    }
    // The gradient direction must follow the same choice as the vertices above.
    dc.GradientFill(vertices, 6, bands, 3, m_landscape ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

BOOL CManualControlWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    for (const ButtonInfo& info : kButtonTable)
        if (info.command == id && HIWORD(wParam) == BN_CLICKED) {
            // Posted, not sent, so the button finishes its click before the command runs.
            // Notification code 0 and lParam 0 make it look like a menu command.
            if (CWnd* main = AfxGetMainWnd())
                main->PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
            return TRUE;
        }
    return CDockablePane::OnCommand(wParam, lParam);
}
