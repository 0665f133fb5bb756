/*
 * Provides the common ground of the element pages, with number texts, a colour sample and the
 * marking of changes, and builds the pages for position and size, frame and line on it. A page
 * copies its element's properties into members in Fill, which the constructor calls, and exchanges
 * them with the controls through DoDataExchange. OnApply reads the controls, calls the element's
 * setters, has the element redrawn, writes its parameters and ends with the base class.
 * CElementPage notices edits and clicks, and CColourElementPage adds the sample and the colour
 * dialog, whose choice stays in the page until Apply.
 */
#include "graphic-modules/ui/ElementPages.h"

#include "graphic-modules/OrbelleStrings.h"
#include "graphic-modules/ui/OrbelleUiImages.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/Resources.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/GdiClasses.h"

#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace {

constexpr DWORD kPageEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kPageCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
// A check box that looks like a button and stays pressed while checked; its face is the icon set
// in CGLinePP::OnInitDialog.
constexpr DWORD kPositionBox = BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_ICON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kPageButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr UINT kPageLabel = 0xFFFF;

// The colour sample is disabled because it only displays: it is still asked to draw itself, while
// clicks belong to the button below it.
const DialogTemplate kRectangleTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    220,
    132,
    MAKEINTRESOURCEW(41045),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, kPageLabel, MAKEINTRESOURCEW(41046), BS_GROUPBOX | WS_VISIBLE, 7, 5, 100, 48},
        {WC_STATIC, kPageLabel, MAKEINTRESOURCEW(41047), WS_VISIBLE, 14, 20, 20, 10},
        {WC_EDIT, CGRectanglePP::IdX, L"", kPageEdit, 40, 18, 55, 12},
        {WC_STATIC, kPageLabel, MAKEINTRESOURCEW(41048), WS_VISIBLE, 14, 36, 20, 10},
        {WC_EDIT, CGRectanglePP::IdY, L"", kPageEdit, 40, 34, 55, 12},
        {WC_BUTTON, kPageLabel, MAKEINTRESOURCEW(41049), BS_GROUPBOX | WS_VISIBLE, 113, 5, 100, 48},
        {WC_STATIC, kPageLabel, MAKEINTRESOURCEW(41050), WS_VISIBLE, 120, 20, 25, 10},
        {WC_EDIT, CGRectanglePP::IdWidth, L"", kPageEdit, 150, 18, 55, 12},
        {WC_STATIC, kPageLabel, MAKEINTRESOURCEW(41051), WS_VISIBLE, 120, 36, 25, 10},
        {WC_EDIT, CGRectanglePP::IdHeight, L"", kPageEdit, 150, 34, 55, 12},
        {WC_BUTTON, kPageLabel, MAKEINTRESOURCEW(41052), BS_GROUPBOX | WS_VISIBLE, 7, 58, 206, 52},
        {WC_BUTTON, CGRectanglePP::IdColourSample, L"", BS_OWNERDRAW | WS_DISABLED | WS_VISIBLE, 14, 70, 40, 14},
        {WC_BUTTON, CGRectanglePP::IdChangeColour, MAKEINTRESOURCEW(41053), kPageButton, 14, 89, 40, 14},
        {WC_BUTTON, CGRectanglePP::IdTransparent, MAKEINTRESOURCEW(41054), kPageCheck, 113, 70, 90, 10},
        {WC_BUTTON, CGRectanglePP::IdMoveAlong, MAKEINTRESOURCEW(41055), kPageCheck, 113, 82, 90, 10},
        {WC_BUTTON, CGRectanglePP::IdNoBackground, MAKEINTRESOURCEW(41056), kPageCheck, 113, 94, 90, 10},
        // Painted by nobody: an empty area.
        {WC_BUTTON, CGRectanglePP::IdModuleInfo, MAKEINTRESOURCEW(41287), BS_OWNERDRAW | WS_VISIBLE, 7, 114, 45, 14},
        {WC_BUTTON, CGRectanglePP::IdAlign, MAKEINTRESOURCEW(41057), kPageButton, 163, 114, 50, 14},
        {WC_BUTTON, CGRectanglePP::IdUndo, MAKEINTRESOURCEW(41058), kPageButton & ~WS_VISIBLE, 110, 114, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_rectangleTemplate(CGRectanglePP::kTemplateId, kRectangleTemplate);

const DialogTemplate kFrameTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    220,
    120,
    MAKEINTRESOURCEW(41059),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, kPageLabel, MAKEINTRESOURCEW(41059), BS_GROUPBOX | WS_VISIBLE, 7, 5, 206, 48},
        {WC_STATIC, kPageLabel, MAKEINTRESOURCEW(41060), WS_VISIBLE, 14, 20, 40, 10},
        {WC_EDIT, CGFramePP::IdWidth, L"", kPageEdit, 60, 18, 55, 12},
        {WC_STATIC, kPageLabel, MAKEINTRESOURCEW(41061), WS_VISIBLE, 14, 36, 40, 10},
        {WC_EDIT, CGFramePP::IdDistance, L"", kPageEdit, 60, 34, 55, 12},
        {WC_BUTTON, kPageLabel, MAKEINTRESOURCEW(41052), BS_GROUPBOX | WS_VISIBLE, 7, 58, 206, 52},
        {WC_BUTTON, CGFramePP::IdColourSample, L"", BS_OWNERDRAW | WS_DISABLED | WS_VISIBLE, 14, 70, 40, 14},
        {WC_BUTTON, CGFramePP::IdChangeColour, MAKEINTRESOURCEW(41053), kPageButton, 14, 89, 40, 14},
    }};
const platform::ui::DialogTemplateRegistration g_frameTemplate(CGFramePP::kTemplateId, kFrameTemplate);

// The six position boxes have to keep consecutive ids from IdTop, because the page reaches them as
// IdTop + i, with i also the bit of the position.
const DialogTemplate kLineTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    220,
    120,
    MAKEINTRESOURCEW(41062),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, kPageLabel, MAKEINTRESOURCEW(41063), BS_GROUPBOX | WS_VISIBLE, 7, 5, 100, 32},
        {WC_EDIT, CGLinePP::IdWidth, L"", kPageEdit, 14, 18, 55, 12},
        {WC_BUTTON, kPageLabel, MAKEINTRESOURCEW(41052), BS_GROUPBOX | WS_VISIBLE, 113, 5, 100, 32},
        {WC_BUTTON, CGLinePP::IdColourSample, L"", BS_OWNERDRAW | WS_DISABLED | WS_VISIBLE, 120, 17, 40, 14},
        {WC_BUTTON, CGLinePP::IdChangeColour, MAKEINTRESOURCEW(41053), kPageButton, 165, 17, 40, 14},
        {WC_BUTTON, kPageLabel, MAKEINTRESOURCEW(41064), BS_GROUPBOX | WS_VISIBLE, 7, 42, 206, 36},
        {WC_BUTTON, CGLinePP::IdTop, MAKEINTRESOURCEW(41002), kPositionBox, 14, 56, 30, 14},
        {WC_BUTTON, CGLinePP::IdTop + 1, MAKEINTRESOURCEW(41007), kPositionBox, 47, 56, 30, 14},
        {WC_BUTTON, CGLinePP::IdTop + 2, MAKEINTRESOURCEW(41003), kPositionBox, 80, 56, 30, 14},
        {WC_BUTTON, CGLinePP::IdTop + 3, MAKEINTRESOURCEW(41006), kPositionBox, 113, 56, 30, 14},
        {WC_BUTTON, CGLinePP::IdTop + 4, MAKEINTRESOURCEW(41065), kPositionBox, 146, 56, 30, 14},
        {WC_BUTTON, CGLinePP::IdTop + 5, MAKEINTRESOURCEW(41066), kPositionBox, 179, 56, 30, 14},
    }};
const platform::ui::DialogTemplateRegistration g_lineTemplate(CGLinePP::kTemplateId, kLineTemplate);

// "%g" with a point whatever the locale.
CString Shown(float value) {
    char buffer[32] = {};
    // Six significant digits: 1234.567 becomes "1234.57" and 1234567 becomes "1.23457e+06". A page
    // that keeps its number as text reads this rounded value back on Apply.
    auto const result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value, std::chars_format::general, 6);
    return CString(std::string(buffer, result.ptr).c_str());
}

}  // namespace

namespace {

// Reads the number at the start of a text and ignores what follows it: "12,5 mm" gives 12.5. Comma
// and point both serve as the decimal sign, whatever the locale. On failure value is left
// untouched. A leading plus sign is not accepted, since from_chars knows only the minus.
template <class Number>
bool ParseNumber(CString text, Number& value) {
    text.Replace(L",", L".");
    std::string narrow;
    // Characters outside ASCII become '?', which ends the number. Simply cut to a byte, some would
    // turn into digits: U+0135 would read as '5'.
    for (int i = 0; i < text.GetLength(); ++i)
        narrow += text[i] < 128 ? static_cast<char>(text[i]) : '?';
    // from_chars does not skip blanks itself, so leading spaces and tabs are passed over here; a
    // text of nothing else is no number.
    size_t const start = narrow.find_first_not_of(" \t");
    if (start == std::string::npos)
        return false;
    Number parsed = 0;
    auto const [end, error] = std::from_chars(narrow.data() + start, narrow.data() + narrow.size(), parsed);
    // A number too large for the type, such as 1e50 for a float, comes back as an error. "inf" and
    // "nan" parse without one and are turned away by isfinite.
    if (error != std::errc() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

}  // namespace

bool ParsePageNumber(CString text, float& value) { return ParseNumber(std::move(text), value); }

bool ParsePageNumber(CString text, double& value) { return ParseNumber(std::move(text), value); }

// Text that is no number counts as 0, so the result does not tell "abc" from "0". A caller that
// has to refuse bad input uses ParsePageNumber, as the coloured bar's page does.
float PageNumber(CString text) {
    float value = 0.0F;
    return ParsePageNumber(text, value) ? value : 0.0F;
}

CString PageNumberText(float value) { return Shown(value); }

// Twelve significant digits for a double: 1234567.5 keeps its plain form here, where the float
// version would shorten it to "1.23457e+06".
CString PageNumberText(double value) {
    char buffer[40] = {};
    auto const result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, value, std::chars_format::general, 12);
    return CString(std::string(buffer, result.ptr).c_str());
}

// False means that the message was not for this sample, and the caller passes it on to its base
// class.
bool DrawColourSample(UINT message, WPARAM wParam, LPARAM lParam, int sampleId, COLORREF colour) {
    if (message != WM_DRAWITEM || static_cast<int>(wParam) != sampleId || lParam == 0)
        return false;
    auto const* draw = reinterpret_cast<DRAWITEMSTRUCT const*>(lParam);
    CDC* dc = CDC::FromHandle(draw->hDC);
    dc->FillSolidRect(&draw->rcItem, colour);
    return true;
}

// Converts a size in points, given as a negative number, into the height a screen font gets: -12
// becomes -16 at 96 dpi. The font is created only to ask it for that height, in tenths of a point,
// hence the factor 10. If that fails, the argument comes back unconverted.
LONG ScreenHeight(LONG negativePoints) {
    CFont font;
    LOGFONTW created{};
    // The point-font creation takes the size's magnitude.
    if (!font.CreatePointFont(static_cast<int>(negativePoints) * 10, L"Arial") || font.GetLogFont(&created) == 0)
        return negativePoints;
    return created.lfHeight;
}

// The caption id 0 leaves the tab's title to the caption in the template.
CElementPage::CElementPage(unsigned int templateId) : CPropertyPage3d(OrbelleUiDLL, templateId, 0U) {}

// Enables Apply on a change in any edit or a click on any button. Derived pages therefore handle
// buttons that change no setting themselves and do not pass them on.
BOOL CElementPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == EN_CHANGE || HIWORD(wParam) == BN_CLICKED)
        SetModified(TRUE);
    return CPropertyPage3d::OnCommand(wParam, lParam);
}

// Also called by Fill from the constructors, when there is no window: then only the colour is
// kept, and the sample shows it when first drawn.
void CColourElementPage::ShowColour(COLORREF colour) {
    m_colour = colour;
    if (GetSafeHwnd() != nullptr)
        if (CWnd* sample = GetDlgItem(IdColourSample))
            sample->Invalidate();
}

BOOL CColourElementPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The click ends here and does not reach CElementPage, which would mark the page as modified
    // even if the colour dialog is cancelled.
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IdChangeColour) {
        CColorDialog dialog(m_colour, CC_FULLOPEN, this);
        if (dialog.DoModal() == IDOK) {
            ShowColour(dialog.GetColor());
            SetModified(TRUE);
        }
        return TRUE;
    }
    return CElementPage::OnCommand(wParam, lParam);
}

// Draws the sample for the derived pages as well, provided their templates give it the id
// IdColourSample.
LRESULT CColourElementPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (DrawColourSample(message, wParam, lParam, IdColourSample, m_colour))
        return TRUE;
    return CElementPage::WindowProc(message, wParam, lParam);
}

// ---- Position/Size ----

CGRectanglePP::CGRectanglePP(CGRectangle& element) : CColourElementPage(kTemplateId), m_element(element) { Fill(); }

// The numbers are kept as text, so DDX_Text accepts whatever is typed; only OnApply turns it into
// numbers.
void CGRectanglePP::Fill() {
    ShowColour(m_element.Color());
    m_x = Shown(m_element.XPos());
    m_y = Shown(m_element.YPos());
    m_width = Shown(m_element.Width());
    m_height = Shown(m_element.Height());
    m_transparent = m_element.Transparent();
    m_noBackground = m_element.NoBackground();
    m_moveAlong = m_element.Mitverschieben();
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
}

// The base call comes first because the tips are attached to controls, which have to exist by
// then.
BOOL CGRectanglePP::OnInitDialog() {
    BOOL const result = CElementPage::OnInitDialog();
    m_tips.Create(this);
    m_tips.Activate(TRUE);
    m_tips.AddTool(GetDlgItem(IdModuleInfo), OrbelleFormatString(29, m_element.Name().GetString()));
    m_tips.AddTool(GetDlgItem(IdUndo), OrbelleLoadString(27));
    return result;
}

// Asks the element again on each activation, since what may be edited can have changed while
// another page was in front. Both coordinates depend on the same answer, whereas width and height
// have one each.
BOOL CGRectanglePP::OnSetActive() {
    BOOL const active = CPropertyPage3d::OnSetActive();
    std::pair<int, int> const enabled[] = {{IdTransparent, m_element.TransparentEnabled()},
                                           {IdWidth, m_element.WidthEnabled()},
                                           {IdHeight, m_element.SizeEnabled()},
                                           {IdX, m_element.PositionEnabled()},
                                           {IdY, m_element.PositionEnabled()}};
    for (auto const& [id, on] : enabled)
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on != 0 ? TRUE : FALSE);
    if (CWnd* undo = GetDlgItem(IdUndo))
        undo->ShowWindow(SW_HIDE);
    return active;
}

void CGRectanglePP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdX, m_x);
    DDX_Text(pDX, IdY, m_y);
    DDX_Text(pDX, IdWidth, m_width);
    DDX_Text(pDX, IdHeight, m_height);
    DDX_Check(pDX, IdTransparent, m_transparent);
    DDX_Check(pDX, IdNoBackground, m_noBackground);
    DDX_Check(pDX, IdMoveAlong, m_moveAlong);
}

BOOL CGRectanglePP::OnApply() {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return FALSE;
    m_element.SetNoBackground(m_noBackground);
    m_element.SetMitverschieben(m_moveAlong);
    m_element.SetTransparent(m_transparent);
    m_element.SetColor(Colour());
    m_element.Invalidate(1);
    // The entries are normalised and shown again, so that the page displays what the element is
    // given: "12,50" becomes 12.5, and "abc" becomes 0.
    float const x = PageNumber(m_x);
    float const y = PageNumber(m_y);
    float const width = PageNumber(m_width);
    float const height = PageNumber(m_height);
    m_x = Shown(x);
    m_y = Shown(y);
    m_width = Shown(width);
    m_height = Shown(height);
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
    m_element.SetPos(x, y, true);
    m_element.SetSize(width, height, true);
    // Written after the last setter, so that the new position and size are included.
    m_element.LookupParams(lookup::write);
    return CElementPage::OnApply();
}

void CGRectanglePP::OnReset() {
    Fill();
    CElementPage::OnReset();
}

// Align, undo and the info area are dealt with here and skip the marking in CElementPage. Aligning
// acts on the element at once, and undo takes the mark away after the element has reverted.
BOOL CGRectanglePP::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IdAlign: m_element.DoAlign(); return TRUE;
        case IdUndo:
            m_element.Revert();
            SetModified(FALSE);
            return TRUE;
        case IdModuleInfo: return TRUE;
        default: break;
        }
    }
    return CColourElementPage::OnCommand(wParam, lParam);
}

LRESULT CGRectanglePP::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The module-info area is painted by nobody.
    if (message == WM_DRAWITEM && wParam == IdModuleInfo)
        return TRUE;
    return CColourElementPage::WindowProc(message, wParam, lParam);
}

// ---- Frame ----

CGFramePP::CGFramePP(CGFrame& frame) : CColourElementPage(kTemplateId), m_frame(frame) { Fill(); }

void CGFramePP::Fill() {
    ShowColour(m_frame.FrameColor());
    m_width = Shown(m_frame.FrameWidth());
    m_distance = Shown(m_frame.Border());
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
}

void CGFramePP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdWidth, m_width);
    DDX_Text(pDX, IdDistance, m_distance);
}

BOOL CGFramePP::OnApply() {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return FALSE;
    // Treated as on the position page: "2,5" reaches the frame as 2.5, unreadable text as 0, and
    // the edits then show the numbers used.
    float const width = PageNumber(m_width);
    float const distance = PageNumber(m_distance);
    m_width = Shown(width);
    m_distance = Shown(distance);
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
    m_frame.SetFrameColor(Colour());
    m_frame.SetFrameWidth(width);
    m_frame.SetBorder(distance);
    m_frame.Invalidate(1);
    m_frame.LookupParams(lookup::write);
    return CElementPage::OnApply();
}

void CGFramePP::OnReset() {
    Fill();
    CElementPage::OnReset();
}

// ---- Line ----

CGLinePP::CGLinePP(CGLine& line) : CColourElementPage(kTemplateId), m_line(line) { Fill(); }

// Box i stands for bit i of the positions: 5, binary 101, presses boxes 0 and 2, the lines at the
// top and on the left.
void CGLinePP::Fill() {
    ShowColour(m_line.LineColor());
    m_width = m_line.LineWidth();
    for (int i = 0; i < 6; ++i)
        m_boxes[i] = (m_line.Positions() >> i) & 1;
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
}

BOOL CGLinePP::OnInitDialog() {
    BOOL const result = CColourElementPage::OnInitDialog();
    // The order has to match the bits of the positions, as the icon is all that tells the user
    // which line a box stands for.
    unsigned int const icons[6] = {orbelle_images::LineTopIcon,     orbelle_images::LineBottomIcon,
                                   orbelle_images::LineLeftIcon,    orbelle_images::LineRightIcon,
                                   orbelle_images::LineFallingIcon, orbelle_images::LineRisingIcon};
    for (int i = 0; i < 6; ++i)
        if (auto* box = static_cast<CButton*>(GetDlgItem(IdTop + i)))
            box->SetIcon(orbelle_images::Icon(icons[i]));
    return result;
}

void CGLinePP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdWidth, m_width);
    // Has to follow the DDX_Text of the same edit directly, because a failed check returns the
    // focus to the control exchanged last. It also makes UpdateData fail, so OnApply stops before
    // it changes the line. Both 0 and 1000 are allowed.
    DDV_MinMaxFloat(pDX, m_width, 0.0F, 1000.0F);
    for (int i = 0; i < 6; ++i)
        DDX_Check(pDX, IdTop + i, m_boxes[i]);
}

BOOL CGLinePP::OnApply() {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return FALSE;
    // The reverse of Fill: boxes 1 and 3 pressed give 2 + 8 = 10. The value is built from 0, so
    // only the six bits the page shows can be set.
    int positions = 0;
    for (int i = 0; i < 6; ++i)
        positions |= (m_boxes[i] != 0 ? 1 : 0) << i;
    m_line.SetLineWidth(m_width);
    m_line.SetLineColor(Colour());
    m_line.SetPositions(positions);
    m_line.Invalidate(1);
    m_line.LookupParams(lookup::write);
    return CElementPage::OnApply();
}

// Up to Apply the line itself is unchanged, so reloading the members from it is enough to drop the
// edits.
void CGLinePP::OnReset() {
    Fill();
    CElementPage::OnReset();
}
