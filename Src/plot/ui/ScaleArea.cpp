// The scale area of an axis: creation, layout, label texts, scroll bar, zoom buttons, context
// menu, value read-outs and printing.

#include "plot/ui/ScaleArea.h"

#include "platform/core/LibraryStrings.h"
#include "plot/ui/ScopeGraphicsFileDialog.h"

#include "plot/ui/Legend.h"
#include "plot/ScaleLabels.h"
#include "plot/ui/Scope.h"
#include "plot/ui/ScopeImages.h"
#include "plot/ui/KurvenInfoDialog.h"
#include "plot/ui/ScopePropertySheet.h"
#include "plot/ui/TraceonLibrary.h"

#include "file-services/ExcelFileHelper.h"
#include "file-services/FileErrors.h"
#include "file-services/UnicodeFile.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/Menu.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwchar>

namespace {

// Icons of the buttons: zoom in, zoom out, zoom auto, and the fourth per axis.
constexpr UINT IconZoomIn = 154, IconZoomOut = 155, IconZoomAuto = 158;
// Indexed by the axis number: x, y, z. The z entry goes with the ToScaleEnd button, the other two
// with ZoomNull.
constexpr UINT IconNull[3] = {151, 152, 180};

// String-table numbers of the texts.
constexpr unsigned TextZoomIn = 22, TextZoomOut = 23, TextAutoscaleX = 11, TextAutoscaleY = 12, TextNull = 43,
                   TextToEnd = 46, TextAbsX = 62, TextYCentred = 63, TextGlobalY = 64, TextExportAs = 169;
constexpr unsigned TextNoData = 35;

// The registration keeps a reference: the items live as long as the library.
const std::vector<MenuTemplateItem> contextMenuTemplate = {
    {MF_POPUP,
     0,
     L"Scale",
     {{MF_STRING, CnScaleArea::CmdCurves, L"Curve plot settings...", {}},
      {MF_STRING, CnScaleArea::CmdOptions, L"Scope options...", {}},
      {MF_STRING, CnScaleArea::CmdOwner, L"(Besitzer-Menüpunkt)", {}},
      {MF_SEPARATOR, 0, nullptr, {}},
      {MF_STRING, CnScaleArea::CmdSteps, L"Plot as stairs", {}},
      {MF_STRING, CnScaleArea::CmdAbsX, L"Absolute x axis", {}},
      {MF_STRING, CnScaleArea::CmdMouse, L"Display mouse position", {}},
      {MF_STRING, CnScaleArea::CmdDurationY, L"Continuous y scaling", {}},
      {MF_SEPARATOR, 0, nullptr, {}},
      {MF_POPUP,
       0,
       L"Export as",
       {{MF_STRING, CnScaleArea::CmdPrint, L"Paper (print)", {}},
        {MF_STRING, CnScaleArea::CmdGraphicFile, L"Graphics (save in file)", {}},
        {MF_STRING, CnScaleArea::CmdGraphicClipboard, L"Graphics (to clipboard)", {}},
        {MF_STRING, CnScaleArea::CmdExcel, L"Excel table", {}}}}}}};
const platform::ui::MenuTemplateRegistration contextMenu(CnScaleArea::ContextMenuId, contextMenuTemplate);

// Creates the font once and leaves an existing one alone. The minus sign asks for the character
// height instead of the line cell height.
void MakeFont(CFont& font, int height, const wchar_t* face) {
    if (!font.GetSafeHandle())
        font.CreateFont(-height, 0, 0, 0, 400, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
}

// Skips windows not created yet and turns a negative extent into zero: left 30 and right 10 give
// width 0. The layout methods can therefore subtract margins from a very small area without
// testing the result.
void Platzieren(CWnd& wnd, int left, int top, int right, int bottom) {
    if (wnd.GetSafeHwnd())
        wnd.MoveWindow(left, top, std::max(0, right - left), std::max(0, bottom - top), TRUE);
}

void Zeigen(CWnd& wnd, bool show, int how = SW_SHOW) {
    if (wnd.GetSafeHwnd())
        wnd.ShowWindow(show ? how : SW_HIDE);
}

// Saturates at int's range (a scale far outside its data); NaN gives 0.
int RoundDown(double v) {
    // floor rounds towards minus infinity, so -2.5 gives -3; callers add 0.5 to round to the
    // nearest whole number. The NaN test and the clamp come before the cast because converting NaN
    // or a value outside int is undefined.
    const double f = std::floor(v);
    if (std::isnan(f))
        return 0;
    return static_cast<int>(std::clamp(f, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

}  // namespace

// The two ranges deliver every id between their end points to one handler, so an id added inside a
// range arrives there too. OnZoom and RunMenu ignore ids they have no case for.
BEGIN_MESSAGE_MAP(CnScaleArea, CWnd)
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_RBUTTONDOWN()
ON_WM_CTLCOLOR()
ON_COMMAND_RANGE(CnScaleArea::ZoomIn, CnScaleArea::ToScaleEnd, OnZoom)
ON_COMMAND_RANGE(CnScaleArea::CmdCurves, CnScaleArea::CmdOwner, OnMenuCommand)
END_MESSAGE_MAP()

CnScaleArea::CnScaleArea(int axis)
    : m_axis(axis), m_scrollbar(std::make_unique<CScrollBar>()), m_scrollThickness(GetSystemMetrics(SM_CYHSCROLL)),
      m_buttonSize(GetSystemMetrics(SM_CXHSCROLL)), m_visible(axis == 0 ? 9 : (axis == 1 ? 5 : 0)) {
    for (auto& button : m_buttons)
        button = std::make_unique<CButton>();
    // Size of the label pool, not the number shown. m_positions gets the same length, so one index
    // serves both. The x pool is fixed at 19, while AdjustYCount can replace the y pool by a
    // larger one.
    const int count = axis == 0 ? 19 : (axis == 1 ? 60 : 1);
    for (int n = 0; n < count; ++n)
        m_labels.push_back(std::make_unique<CStatic>());
    m_positions.assign(static_cast<size_t>(count), 0);
}

// Destroys the window here, while the labels, buttons and tooltip that belong to it still exist as
// members.
CnScaleArea::~CnScaleArea() {
    if (GetSafeHwnd())
        DestroyWindow();
}

// Creates the area with an empty rectangle; it gets its real size from a later OnSize.
bool CnScaleArea::Erzeugen(CWnd* parent, CnScope* scope) { return Create(scope, parent, CRect(0, 0, 0, 0)) != FALSE; }

BOOL CnScaleArea::Create(CnScope* scope, CWnd* parent, CRect const& rect) {
    // A second call on an existing window is refused, so the children are not created twice.
    if (!scope || !parent || GetSafeHwnd())
        return FALSE;
    // Set before any child is created, since the layout and the label texts read everything from
    // the scope. The destructor does not delete it, and the handlers keep using the pointer, so
    // the scope has to outlive the area.
    m_scope = scope;
    m_scrollThickness = scope->ScrollHoehe;
    m_buttonSize = scope->ScrollBreite;
    const DWORD style = WS_CHILD | (m_axis == 2 ? 0 : WS_VISIBLE);
    if (!CreateEx(0, L"STATIC", L"", style, rect, parent, AreaId))
        return FALSE;

    const DWORD barStyle =
        WS_CHILD | WS_VISIBLE | (m_axis == 0 ? SBS_HORZ | SBS_BOTTOMALIGN : SBS_VERT | SBS_RIGHTALIGN);
    m_scrollbar->Create(barStyle, CRect(0, 0, 10, 10), this, ScrollbarId);
    // The bar counts in thousandths of the data span, whatever the unit. ScrollbarSetzen converts
    // into this range and the scroll handlers convert back.
    m_scrollbar->SetScrollRange(0, 1000, FALSE);
    // Width left for labels beside the scroll bar. The legends begin one pixel to the right of it,
    // so ArrangeY and LegendenPlatzieren both depend on this value.
    if (m_axis == 1)
        m_labelWidth = scope->YSkalaBreite - scope->SkalaEinzugY - m_scrollThickness - 1;

    const UINT ids[4] = {ZoomIn, ZoomOut, ZoomAuto, m_axis == 2 ? ToScaleEnd : ZoomNull};
    const UINT icons[4] = {IconZoomIn, IconZoomOut, IconZoomAuto, IconNull[m_axis]};
    for (int n = 0; n < 4; ++n) {
        m_buttons[n]->Create(L"", WS_CHILD | WS_VISIBLE | BS_ICON, CRect(0, 0, m_buttonSize, m_buttonSize), this,
                             ids[n]);
        m_buttons[n]->SetIcon(TraceonIcon(icons[n]));
    }

    // The tooltip comes after the buttons because AddTool needs their windows.
    m_tooltip.Create(this);
    m_tooltip.Activate(TRUE);
    const unsigned tips[4] = {TextZoomIn, TextZoomOut, m_axis == 0 ? TextAutoscaleX : TextAutoscaleY,
                              m_axis == 2 ? TextToEnd : TextNull};
    for (int n = 0; n < 4; ++n)
        m_tooltip.AddTool(m_buttons[n].get(), platform::LoadLibraryOwnString(tips[n]));

    // The fonts are members because the controls merely refer to them; a font must stay alive as
    // long as a label uses it.
    MakeFont(m_fontNormal, 11, L"Arial");
    MakeFont(m_fontLong, 11, L"Arial Narrow");
    MakeFont(m_fontSmall, 9, L"Arial Narrow");
    MakeFont(m_fontZ, 10, L"Arial Narrow");
    SetFont(&m_fontNormal, FALSE);
    CFont* labelFont = m_axis == 2 ? &m_fontZ : &m_fontNormal;

    CreateLabels(static_cast<int>(m_labels.size()));
    for (auto& label : m_labels)
        label->SetFont(labelFont, FALSE);
    m_startLabel.Create(L"0", WS_CHILD | WS_VISIBLE | (m_axis == 2 ? SS_CENTER : SS_LEFT), CRect(0, 0, 20, 20), this,
                        LabelId);
    m_startLabel.SetFont(labelFont, FALSE);
    const wchar_t* titles[3] = {L"x", L"y", L"z"};
    const DWORD titleAlign[3] = {SS_RIGHT, SS_LEFT, SS_CENTER};
    m_title.Create(titles[m_axis], WS_CHILD | WS_VISIBLE | titleAlign[m_axis], CRect(0, 0, 20, 20), this, LabelId);
    m_title.SetFont(&m_fontNormal, FALSE);
    // Created without WS_VISIBLE. ArrangeY and LabelY show the unit of a pane when the panes have
    // scales of their own and there is room.
    if (m_axis == 1) {
        for (CStatic& unit : m_paneUnits) {
            unit.Create(L"y", WS_CHILD, CRect(0, 0, 20, 20), this, LabelId);
            unit.SetFont(&m_fontNormal, FALSE);
        }
    }
    // Registers the three z texts with a placeholder tip. LabelZ later replaces the text with
    // UpdateTipText, which needs a tool that is already registered.
    if (m_axis == 2) {
        for (CWnd* text :
             {static_cast<CWnd*>(m_labels[0].get()), static_cast<CWnd*>(&m_startLabel), static_cast<CWnd*>(&m_title)})
            m_tooltip.AddTool(text, L"[0, 1] z");
    }
    // A child of the title and not of the area, so its coordinates count from the title's corner
    // and it moves along with the title.
    m_exponent.Create(L"", WS_CHILD, CRect(13, -3, 23, 19), &m_title, LabelId);
    m_exponent.SetFont(&m_fontZ, FALSE);
    // Comes last because the layout skips windows that do not exist yet; a child created
    // afterwards would keep its dummy rectangle.
    OnSize(rect);
    return TRUE;
}

// Gives the labels running numbers as a first text, which stay until SkalaBeschriften writes the
// scale values.
void CnScaleArea::CreateLabels(int count) {
    const DWORD align = m_axis == 1 ? SS_LEFT : SS_CENTER;
    for (int n = 0; n < count && n < static_cast<int>(m_labels.size()); ++n) {
        CString text;
        text.Format(L"%d", n + 1);
        // Labels beyond the visible count stay hidden until the count reaches them.
        const DWORD visible = n < m_visible ? WS_VISIBLE : 0;
        m_labels[n]->Create(text, WS_CHILD | visible | align, CRect(0, 0, 20, 20), this, LabelId);
    }
}

// Returns null outside the pool, which LabelY and SkalaDrucken rely on to skip a label. The
// pointer becomes invalid when AdjustYCount rebuilds the pool, so do not keep it across a layout.
CStatic* CnScaleArea::Beschriftung(int n) const {
    return n >= 0 && n < static_cast<int>(m_labels.size()) ? m_labels[n].get() : nullptr;
}

// An index outside the list gives 0, which is also the position of the first x label.
int CnScaleArea::LabelPosition(int n) const {
    return n >= 0 && n < static_cast<int>(m_positions.size()) ? m_positions[n] : 0;
}

CStatic* CnScaleArea::PaneUnit(int pane) { return pane >= 0 && pane < 12 ? &m_paneUnits[pane] : nullptr; }

// The tooltip sees mouse messages meant for the buttons only if they are relayed before they are
// dispatched.
BOOL CnScaleArea::PreTranslateMessage(MSG* pMsg) {
    if (m_tooltip.GetSafeHwnd())
        m_tooltip.RelayEvent(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

// ---- Layout ----

void CnScaleArea::OnSize(CRect const& rect) {
    if (!GetSafeHwnd() || !m_scope)
        return;
    MoveWindow(&rect, TRUE);
    // rect is in the parent's coordinates, while the children are placed in the area's own, so
    // work starts again at 0, 0.
    CRect work(0, 0, rect.Width(), rect.Height());
    if (m_axis == 0)
        work.bottom -= m_scope->SkalaEinzugX;
    else if (m_axis == 1)
        work.right -= m_scope->SkalaEinzugY;
    else {
        work.left += (rect.Width() - m_scrollThickness) / 2;
        work.bottom -= m_scope->XSkalaHoehe;
    }
    if (m_axis == 0)
        ArrangeX(work);
    else if (m_axis == 1)
        ArrangeY(work);
    else
        ArrangeZ(work);
}

// Lays out the lower row as fourth button, scroll bar and three zoom buttons. With width 400, left
// 5 and buttons of 17 the bar runs from 22 to 349, and the zoom buttons start at 349, 366 and 383.
void CnScaleArea::ArrangeX(CRect const& work) {
    const int width = work.Width();
    const int left = m_scope->PaneEinzugLinks;
    const int barTop = work.bottom - m_scrollThickness;
    Platzieren(*m_scrollbar, left + m_buttonSize, barTop, width - 3 * m_buttonSize, work.bottom);
    const int buttonTop = barTop + 1;
    Platzieren(*m_buttons[3], left, buttonTop, left + m_buttonSize, buttonTop + m_buttonSize);
    for (int n = 0; n < 3; ++n) {
        const int x = width - (3 - n) * m_buttonSize;
        Platzieren(*m_buttons[n], x, buttonTop, x + m_buttonSize, buttonTop + m_buttonSize);
    }
    CRect client;
    GetClientRect(&client);
    // Width of one division; the lower bound of 1 avoids dividing by zero. The start label takes
    // the first half division and the others are one division wide. With left 5 and w 40 the first
    // of them spans 25 to 65, so its centre lies at 45, one division from the left edge.
    const double w = static_cast<double>(client.Width()) / std::max(1, m_scope->XTeilung);
    const int half = RoundDown(w * 0.5);
    Platzieren(m_startLabel, left, 1, left + half, m_scrollThickness + 1);
    // Has to run before the loop, which is bounded by the count it sets.
    AdjustXCount();
    for (int i = 0; i < m_visible; ++i) {
        // Each offset is rounded from the exact product, so rounding errors do not add up: with w
        // 33.4 the label for i = 3 lies at 100, while three steps of 33 would end at 99.
        const int offset = RoundDown(i * w + 0.5);
        m_positions[i] = offset;
        const int x = left + half + offset;
        Platzieren(*m_labels[i], x, 1, x + RoundDown(w), m_scrollThickness + 1);
    }
    Platzieren(m_title, width - RoundDown(w * 0.6), 1, width, m_scrollThickness + 1);
    // AdjustXCount may already have fitted the title to its old box through LabelX, so it is
    // fitted again after the new placement.
    FitXTitle();
}

// The x title's box grows to the left until its unit fits (a narrow axis would cut "mm/s²").
void CnScaleArea::FitXTitle() {
    if (!m_title.GetSafeHwnd())
        return;
    CRect box;
    m_title.GetWindowRect(&box);
    ScreenToClient(&box);
    CString text;
    m_title.GetWindowText(text);
    // The text is measured with the title's own font, so the font must be set before this method
    // is called. The previous font goes back into the device context before that is released.
    CClientDC dc(&m_title);
    CFont* previous = dc.SelectObject(m_title.GetFont());
    const int need = dc.GetTextExtent(text).cx + 1;
    dc.SelectObject(previous);
    // The box is widened here but never narrowed; ArrangeX sets the basic width again. The right
    // edge stays where it is.
    if (need > box.Width())
        Platzieren(m_title, box.right - need, box.top, box.right, box.bottom);
}

void CnScaleArea::AdjustXCount() {
    // Ten divisions have nine inner lines and therefore nine labels, as the start value has its
    // own label. The pool size is the upper limit, so further lines stay without text.
    const int wanted = std::min(m_scope->XTeilung - 1, static_cast<int>(m_labels.size()));
    if (wanted == m_visible)
        return;
    SetVisibleCount(std::max(0, wanted));
}

void CnScaleArea::SetVisibleCount(int wanted) {
    const int previous = m_visible;
    m_visible = wanted;
    for (int n = 0; n < static_cast<int>(m_labels.size()); ++n)
        Zeigen(*m_labels[n], n < m_visible);
    // Labels that have just appeared still hold their running number or an old value. m_visible is
    // already updated at this point because LabelX takes its loop bound from it.
    if (m_visible > previous)
        SkalaBeschriften();
}

// Counts the inner division lines of all active panes: 3 panes with 10 divisions need 27 labels,
// which fit in the first pool of 60. 8 panes with 10 divisions need 72, so the pool is rebuilt
// with 72. A smaller count later just hides the surplus.
void CnScaleArea::AdjustYCount() {
    const int wanted = static_cast<int>(m_scope->AktivePanes) * (m_scope->YTeilung - 1);
    if (wanted == m_visible)
        return;
    if (wanted > static_cast<int>(m_labels.size())) {
        m_visible = wanted;
        // The windows are destroyed before the objects are released. References into m_labels
        // taken before this point are dead afterwards.
        for (auto& label : m_labels)
            label->DestroyWindow();
        m_labels.clear();
        for (int n = 0; n < m_visible; ++n)
            m_labels.push_back(std::make_unique<CStatic>());
        m_positions.assign(static_cast<size_t>(m_visible), 0);
        for (int n = 0; n < m_visible; ++n) {
            CString text;
            text.Format(L"%d", n + 1);
            m_labels[n]->Create(text, WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), this, LabelId);
            m_labels[n]->SetFont(&m_fontNormal, FALSE);
        }
        // The new labels hold running numbers until this call; their rectangles are set by
        // ArrangeY, which goes on after returning from here.
        SkalaBeschriften();
        return;
    }
    SetVisibleCount(std::max(0, wanted));
}

void CnScaleArea::ArrangeVertical(int right) {
    const int h = m_scrollThickness;
    const int panes = static_cast<int>(std::max(1u, m_scope->AktivePanes));
    // The column of bar and buttons ends at the lower edge of the last active pane. With that edge
    // at 300 and buttons of 17 the bar ends at 232 and the buttons fill 232 to 300. At least one
    // pane is assumed, so that the pane index is never negative.
    const int lastBottom = m_scope->PanePosition(panes - 1) + m_scope->PaneHoehe - m_scope->PaneAbstandUnten;
    const int barBottom = lastBottom - 4 * m_buttonSize;
    Platzieren(*m_scrollbar, right - h, m_scope->PaneAbstandOben, right, barBottom);
    for (int n = 0; n < 4; ++n) {
        const int x = right - h + 1, y = barBottom + n * m_buttonSize;
        Platzieren(*m_buttons[n], x, y, x + m_buttonSize, y + m_buttonSize);
    }
}

void CnScaleArea::ArrangeY(CRect const& work) {
    const int width = work.Width();
    const int h = m_scrollThickness;
    const int panes = static_cast<int>(std::max(1u, m_scope->AktivePanes));
    const int divisions = std::max(2, m_scope->YTeilung);
    ArrangeVertical(width);

    CRect client;
    GetClientRect(&client);
    // Height that all labels would take at one bar thickness each. For 3 panes, 10 divisions and a
    // thickness of 17 that is 510. In a client height of 500 this is crowded (over 450) but not
    // very crowded (over 666).
    const int need = panes * divisions * h;
    const bool crowded = need > client.Height() * 9 / 10;
    const bool veryCrowded = need > client.Height() * 4 / 3;
    // Stored before AdjustYCount, because that call can run LabelY, which decides by this member
    // whether title or pane units are visible.
    m_veryCrowded = veryCrowded;
    // The labels stop where the legends start; without legends they reach the scroll bar.
    const int right = m_scope->LegendeSichtbar ? m_labelWidth : width - h - 2;
    const int labelHeight = crowded ? h : h + 2;
    // May replace all label objects, so no label is touched before it.
    AdjustYCount();
    CFont* font = crowded ? &m_fontSmall : &m_fontNormal;
    const double s = static_cast<double>(m_scope->PaneHoehe - m_scope->PaneAbstandUnten) / divisions;
    int index = 0;
    // Label 0 is the lowest inner line of the bottom pane; the index rises upwards through the
    // pane and then on to the pane above. LabelY and SkalaDrucken compute their indices for this
    // same order, so the three must be changed together.
    for (int p = panes - 1; p >= 0; --p) {
        // Top of the label at k = 0, nearly centred on the first line below the pane's top. With
        // the pane at 0, s 40 and h 16 this is 34, and the label for k = 1 starts at 74.
        const int base = m_scope->PanePosition(p) + RoundDown(s) - h / 2 + 2;
        for (int k = divisions - 2; k >= 0 && index < static_cast<int>(m_labels.size()); --k, ++index) {
            const int y = RoundDown(k * s + 0.5) + base;
            m_positions[index] = m_scope->PaneHoehe - y;
            CStatic& label = *m_labels[index];
            Platzieren(label, 2, y, right, y + labelHeight);
            label.SetFont(font, FALSE);
            // A very crowded axis keeps the lowest, middle and highest label of a pane; with 10
            // divisions these are k = 8, 4 and 0. This overrides the visibility that
            // SetVisibleCount has just set.
            const bool keep = !veryCrowded || k == divisions - 2 || k == divisions / 2 - 1 || k == 0;
            Zeigen(label, keep);
        }
    }
    // Goes through all twelve units and not just the active panes, so that those of panes no
    // longer in use are hidden.
    for (int p = 11; p >= 0; --p) {
        CStatic& unit = m_paneUnits[p];
        const int top = m_scope->PanePosition(p);
        Platzieren(unit, 2, top, right, top + h);
        unit.SetFont(font, FALSE);
        Zeigen(unit, !veryCrowded && !m_scope->GlobaleYAchse && p < panes);
    }
    // The lowest value appears once for the whole axis, hence only with a global scale and while
    // there is room at the bottom.
    const bool startShown = !crowded && m_scope->GlobaleYAchse;
    if (startShown)
        Platzieren(m_startLabel, 2, client.bottom - h - 2, m_labelWidth, client.bottom);  // left-aligned as the labels
    Zeigen(m_startLabel, startShown);
    // The title stands at the top of the area. It is shown exactly when the pane units are not,
    // since both give the unit.
    Platzieren(m_title, 2, m_scope->PaneAbstandOben, width - h - 1, m_scope->PaneAbstandOben + h + 2);
    Zeigen(m_title, veryCrowded || m_scope->GlobaleYAchse, SW_SHOWNORMAL);
    Platzieren(m_exponent, 13, -3, 23, 19);
}

// Stacks three rows of 11 pixels in the strip beside the x scale: upper value, unit, lower value.
// LabelZ puts the maximum into m_labels[0] and the minimum into m_startLabel to match.
void CnScaleArea::ArrangeZ(CRect const& work) {
    ArrangeVertical(work.right);
    CRect client;
    GetClientRect(&client);
    CRect column(client.left, client.bottom - m_scope->XSkalaHoehe, client.right, client.bottom);
    column.DeflateRect(1, 1);
    Platzieren(*m_labels[0], column.left, column.top, column.right, column.top + 11);
    Platzieren(m_title, column.left, column.top + 11, column.right, column.top + 22);
    Platzieren(m_startLabel, column.left, column.top + 22, column.right, column.top + 33);
    SkalaBeschriften();
}

// Stands each legend on the lower edge of its pane and lets it grow upwards by its own height. All
// MaxPanes entries are read and placed, though just those of active panes are shown, so the array
// must have that length.
void CnScaleArea::LegendenPlatzieren(CnLegende* legends) {
    if (!legends || !m_scope || m_axis != 1)
        return;
    for (int i = 0; i < CnScope::MaxPanes; ++i) {
        const int bottom = m_scope->PanePosition(i) + m_scope->PaneHoehe - m_scope->PaneAbstandUnten;
        const CRect rect(m_labelWidth + 1, bottom - legends[i].Hoehe(), m_labelWidth + m_scope->LegendenBreite - 1,
                         bottom);
        legends[i].Platzieren(rect);
        legends[i].Zeigen(static_cast<unsigned>(i) < m_scope->AktivePanes);
    }
}

// The count is ignored; the array needs MaxPanes entries even when fewer panes are active.
void CnScaleArea::ArrangeLegends(CnLegende* legends, unsigned /*count*/) { LegendenPlatzieren(legends); }

// ---- Label texts ----

void CnScaleArea::SkalaBeschriften() {
    if (!m_scope)
        return;
    if (m_axis == 0)
        LabelX();
    else if (m_axis == 1)
        LabelY();
    else
        LabelZ();
}

namespace {

// "°" on the labels of an angle axis whose prefix stays.
const wchar_t* UnitSuffix(CMeasuringUnit const& unit, int thousands) {
    return thousands == 0 && unit.unit() == CMeasuringUnit::muDegree ? L"°" : L"";
}

// The unit with its prefix moved by the factor's thousands (-1: milli, +1: kilo).
CMeasuringUnit PrefixShifted(CMeasuringUnit unit, int thousands) {
    // The unit is a copy, so the scope's own unit keeps its prefix. One step of thousands moves
    // the exponent by 3: from 0 with -1 to -3.
    unit.exponent(static_cast<short>(unit.exponent() + 3 * thousands));
    return unit;
}

void SetText(CWnd& wnd, const wchar_t* text) {
    if (wnd.GetSafeHwnd())
        wnd.SetWindowText(text);
}

}  // namespace

void CnScaleArea::LabelX() {
    CnScope& s = *m_scope;
    m_timeAxis = s.XZeitachse;
    int thousands = 0;
    // Returns the decimals and fills m_factor and thousands. A label value multiplied by the
    // factor belongs to the unit whose prefix is shifted by thousands, so number and unit must
    // come from the same call.
    m_decimals = SkalenFaktorBestimmen(s.XExponent, s.XMantisse, m_factor, thousands, m_timeAxis);
    const double step = s.XPotenz * s.XMantisse;
    // Labels count from XNullpunkt: with a scale from 105, a zero point of 100 and step 2 the
    // start label shows 5 and the next ones 7 and 9. m_start and m_end keep the values without
    // this shift.
    const double start = s.XSkalaMin - s.XNullpunkt;
    m_start = s.XSkalaMin, m_end = s.XSkalaMax;
    // Times are formatted without m_factor, so on a time axis the prefix stays unshifted here and
    // in the title.
    const wchar_t* suffix = UnitSuffix(s.XEinheit, m_timeAxis ? 0 : thousands);
    // One buffer serves all labels; each text must reach its window before the next call of format
    // overwrites it.
    wchar_t text[TextLength];
    auto format = [&](double value) {
        return m_timeAxis ? ZeitFormatieren(value, text, m_decimals, suffix, s.XDatenMax)
                          : ZahlFormatieren(value * m_factor, text, m_decimals, suffix);
    };
    SetText(m_startLabel, format(start));
    for (int i = 0; i < m_visible && i < static_cast<int>(m_labels.size()); ++i)
        SetText(*m_labels[i], format((i + 1) * step + start));
    m_unitText = PrefixShifted(s.XEinheit, m_timeAxis ? 0 : thousands).prefixunit(true);
    SetText(m_title, m_unitText);
    // Units of more than four characters get the narrow font. This precedes FitXTitle, which
    // measures with the font that is set.
    m_title.SetFont(m_unitText.GetLength() > 4 ? &m_fontLong : &m_fontNormal, FALSE);
    FitXTitle();
    ScrollbarSetzen(s.XDatenMin, s.XDatenMax, s.XSkalaMin, s.XSkalaMax);
}

// Labels all panes, either with the common scale or with a scale per pane, and works out the index
// of each label from the bottom-up order set in ArrangeY.
void CnScaleArea::LabelY() {
    CnScope& s = *m_scope;
    int thousands = 0;
    m_decimals = SkalenFaktorBestimmen(s.YExponent, s.YMantisse, m_factor, thousands, false);
    m_start = s.YSkalaMin, m_end = s.YSkalaMax;
    wchar_t text[TextLength];
    const wchar_t* suffix = UnitSuffix(s.YEinheit, thousands);
    SetText(m_startLabel, s.GlobaleYAchse ? ZahlFormatieren(s.YSkalaMin * m_factor, text, m_decimals, suffix) : L"");
    // The limit keeps p inside the per-pane arrays of the scope.
    const int panes = static_cast<int>(std::min<unsigned>(s.AktivePanes, CnScope::MaxPanes));
    const int perPane = s.YTeilung - 1;
    for (int p = 0; p < panes; ++p) {
        // Copies for this pane. With separate scales they are replaced by the pane's own values,
        // while m_factor and m_decimals stay those of the whole axis for the read-outs.
        double factor = m_factor;
        int t = thousands, d = m_decimals;
        if (!s.GlobaleYAchse)
            d = SkalenFaktorBestimmen(s.PaneYExponent[p], s.PaneYMantisse[p], factor, t, false);
        const double step = s.PaneYPotenz[p] * s.PaneYMantisse[p];
        const double start = s.PaneYSkalaMin[p];
        // With SpektrogrammRichtung 1, a pane that has a running spectrogram or a map gets empty
        // labels. Its windows stay in place, so the indices of the other panes do not move.
        const bool blank = s.SpektrogrammRichtung == 1 && (s.RunningSpectrogram[p] || s.PaneMap(p) >= 0);
        const wchar_t* paneSuffix = UnitSuffix(s.GlobaleYAchse ? s.YEinheit : s.PaneYEinheit[p], t);
        // First label of the pane. With 3 panes and 9 labels each, pane 2 at the bottom starts at
        // 0 and pane 0 at the top starts at 18.
        const int block = (panes - p - 1) * perPane;
        for (int k = 1; k <= perPane; ++k) {
            // The pool may be smaller than the scope's current division count until the next
            // layout has run.
            CStatic* label = Beschriftung(block + k - 1);
            if (!label)
                continue;
            SetText(*label, blank ? L"" : ZahlFormatieren((k * step + start) * factor, text, d, paneSuffix));
        }
        YEinheitSetzen(&m_paneUnits[p], s.PaneYEinheit[p], t);
        Zeigen(m_paneUnits[p], !s.GlobaleYAchse && !m_veryCrowded);
    }
    // Must follow the loop: each call of YEinheitSetzen overwrites m_unitText, and the read-outs
    // need the unit of the whole axis, which this last call leaves there.
    YEinheitSetzen(&m_title, s.YEinheit, thousands);
    // A very crowded axis keeps the title in place of the pane units, whatever ran last.
    Zeigen(m_title, s.GlobaleYAchse || m_veryCrowded, SW_SHOWNORMAL);
    ScrollbarSetzen(s.YDatenMin, s.YDatenMax, s.YSkalaMin, s.YSkalaMax);
}

void CnScaleArea::LabelZ() {
    CnScope& s = *m_scope;
    int thousands = 0;
    m_decimals = SkalenFaktorBestimmen(s.ZExponent, s.ZMantisse, m_factor, thousands, false);
    m_start = s.ZSkalaMin, m_end = s.ZSkalaMax;
    // Two buffers, because both texts are needed again for the tooltip.
    wchar_t top[TextLength], bottom[TextLength];
    ZahlFormatieren(s.ZSkalaMax * m_factor, top, m_decimals);
    ZahlFormatieren(s.ZSkalaMin * m_factor, bottom, m_decimals);
    SetText(*m_labels[0], top);
    SetText(m_startLabel, bottom);
    m_unitText = PrefixShifted(s.ZEinheit, thousands).prefixunit(true);
    SetText(m_title, m_unitText);
    if (m_tooltip.GetSafeHwnd()) {
        // Gives a tip such as "[0, 50] mm/s" on all three texts. Trimming takes off blanks around
        // the numbers, which would show inside the brackets.
        CString range;
        range.Format(L"[%ls, %ls] %ls", CString(bottom).Trim().GetString(), CString(top).Trim().GetString(),
                     m_unitText.GetString());
        for (CWnd* text :
             {static_cast<CWnd*>(m_labels[0].get()), static_cast<CWnd*>(&m_startLabel), static_cast<CWnd*>(&m_title)})
            m_tooltip.UpdateTipText(range, text);
    }
    ScrollbarSetzen(s.ZDatenMin, s.ZDatenMax, s.ZSkalaMin, s.ZSkalaMax);
}

// Writes the unit to the title or to a pane unit and leaves it in m_unitText for the read-outs.
// Just the title has an exponent window, so the form with a power of ten is reserved for it.
void CnScaleArea::YEinheitSetzen(CStatic* target, CMeasuringUnit unit, int thousands) {
    if (!target)
        return;
    const bool title = target == &m_title;
    // A logarithmic unit in the title shows the factor as a power of ten: for thousands = 2 the
    // text begins with "10", and the 6 goes into the small window laid over the gap that follows.
    if (thousands != 0 && unit.is_log()) {
        if (title) {
            CString text = L"10    " + unit.prefixunit(false);
            SetText(*target, text.Left(39));
            CString exponent;
            exponent.Format(L"%d", 3 * thousands);
            SetText(m_exponent, exponent);
            Zeigen(m_exponent, true);
        }
        // The read-outs have no raised exponent, so m_unitText gets the shifted prefix even where
        // the title shows the power.
        m_unitText = PrefixShifted(unit, thousands).prefixunit(true);
        if (!title)
            SetText(*target, m_unitText);
        return;
    }
    m_unitText = PrefixShifted(unit, thousands).prefixunit(false);
    SetText(*target, m_unitText);
    // Clears an exponent left from an earlier logarithmic unit; otherwise it would remain over the
    // new title.
    if (title) {
        SetText(m_exponent, L"");
        Zeigen(m_exponent, false);
    }
}

// Turns an absolute value into read-out text that agrees with the axis labels. The buffer must
// hold TextLength characters, because the unit is appended up to that limit.
wchar_t* CnScaleArea::WertFormatieren(double value, wchar_t* text, bool withUnit) const {
    if (!text)
        return text;
    // The x labels count from XNullpunkt, so a value of 105 with a zero point of 100 reads as 5. A
    // difference is free of the zero point, which is why DifferenzFormatieren does not subtract
    // it.
    if (m_axis == 0 && m_scope)
        value -= m_scope->XNullpunkt;
    return DifferenzFormatieren(value, text, withUnit);
}

wchar_t* CnScaleArea::DifferenzFormatieren(double difference, wchar_t* text, bool withUnit) const {
    if (!text)
        return text;
    // Uses the factor and decimals of the last labelling, with one decimal more than the labels,
    // so a read-out is finer than the scale.
    ZahlFormatieren(difference * m_factor, text, m_decimals + 1, L"");
    if (withUnit) {
        // The unit is appended behind the number, with the space still free as the limit.
        const size_t used = std::wcslen(text);
        std::swprintf(text + used, TextLength - used, L" %ls", m_unitText.GetString());
    }
    return text;
}

// ---- Scroll bar ----

void CnScaleArea::SetRange(double dataMin, double dataMax, double scaleMin, double scaleMax) {
    ScrollbarSetzen(dataMin, dataMax, scaleMin, scaleMax);
    m_start = scaleMin, m_end = scaleMax;
}

void CnScaleArea::ScrollbarSetzen(double dataMin, double dataMax, double scaleStart, double scaleEnd) {
    m_dataMin = dataMin, m_dataMax = dataMax;
    // An empty or reversed data range has no usable scale factor; the bar then keeps its state,
    // while the new data limits are already stored.
    if (dataMax - dataMin < 1e-20)
        return;
    const double k = 1000.0 / (dataMax - dataMin);
    // Limits are clamped because a scale may reach beyond the data. Data from 0 to 200 with a
    // scale from 50 to 100 gives s 250, e 500 and a page of 250.
    const int s = std::clamp(RoundDown((scaleStart - dataMin) * k + 0.5), 0, 1000);
    const int e = std::clamp(RoundDown((scaleEnd - dataMin) * k + 0.5), 0, 1000);
    const int page = e - s;
    if (!m_scrollbar->GetSafeHwnd())
        return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = 1000;
    info.nPage = static_cast<UINT>(std::max(0, page));
    // A vertical bar counts from the top, where the largest value lies. In the example with s 250
    // and page 250 the position is 500, which OnVScroll turns back into 100, the upper end of the
    // scale. For x it is 250, the lower end.
    info.nPos = m_axis == 0 ? s : 1000 - page - s;
    m_scrollbar->SetScrollInfo(&info, TRUE);
}

void CnScaleArea::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (m_scope && m_axis == 0) {
        CnScope& s = *m_scope;
        // Inverse of ScrollbarSetzen for x: position 250 with data from 0 to 200 gives 50, the new
        // left end of the scale.
        const double value = static_cast<int>(nPos) * (s.XDatenMax - s.XDatenMin) / 1000.0 + s.XDatenMin;
        switch (nSBCode) {
        // An arrow moves the scale by one division and a click beside the thumb by XTeilung
        // divisions, one full width.
        case SB_LINELEFT: s.SkalaSchrittAusfuehren(1, -1, -1); break;
        case SB_LINERIGHT: s.SkalaSchrittAusfuehren(1, 1, -1); break;
        case SB_PAGELEFT: s.SkalaSchrittAusfuehren(1, -s.XTeilung, -1); break;
        case SB_PAGERIGHT: s.SkalaSchrittAusfuehren(1, s.XTeilung, -1); break;
        // Comes once on releasing the thumb and sets the final position; SB_THUMBTRACK comes
        // repeatedly during the drag and takes a call of its own.
        case SB_THUMBPOSITION:
            s.PostMessageToParentView(WM_APP + 504, 1, 0);
            s.SkalaPositionAusfuehren(1, value);
            break;
        case SB_THUMBTRACK: s.SkalaPositionAusfuehrenScroll(1, value); break;
        case SB_LEFT: s.SkalaPositionAusfuehren(1, s.XDatenMin); break;
        default: break;
        }
    }
    CWnd::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CnScaleArea::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (m_scope && m_axis != 0) {
        CnScope& s = *m_scope;
        // The y and z areas share this handler, so the axis is passed on by its flag and the data
        // limits are picked to match.
        const int flag = Flag();
        const double min = m_axis == 1 ? s.YDatenMin : s.ZDatenMin;
        const double max = m_axis == 1 ? s.YDatenMax : s.ZDatenMax;
        const int divisions = m_axis == 1 ? s.YTeilung : s.ZTeilung;
        // Position 0 is the largest value, hence the subtraction from max. The result is the upper
        // end of the scale, whereas OnHScroll computes the lower end.
        const double value = max - static_cast<int>(nPos) * (max - min) / 1000.0;
        switch (nSBCode) {
        // Up means towards larger values, so the step is positive here, while the bar's position
        // falls.
        case SB_LINEUP: s.SkalaSchrittAusfuehren(flag, 1, -1); break;
        case SB_LINEDOWN: s.SkalaSchrittAusfuehren(flag, -1, -1); break;
        case SB_PAGEUP: s.SkalaSchrittAusfuehren(flag, divisions, -1); break;
        case SB_PAGEDOWN: s.SkalaSchrittAusfuehren(flag, -divisions, -1); break;
        case SB_THUMBPOSITION:
            s.PostMessageToParentView(WM_APP + 504, flag, 0);
            s.SkalaPositionAusfuehren(flag, value);
            break;
        case SB_THUMBTRACK: s.SkalaPositionAusfuehrenScroll(flag, value); break;
        case SB_TOP: s.SkalaPositionAusfuehren(flag, max); break;
        default: break;
        }
    }
    CWnd::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CnScaleArea::OnZoom(UINT id) {
    if (!m_scope)
        return;
    CnScope& s = *m_scope;
    const int flag = Flag();
    switch (id) {
    case ZoomIn: s.SkalaZoomAusfuehren(flag, 0, -1, false); break;
    case ZoomOut: s.SkalaZoomAusfuehren(flag, 1, -1, false); break;
    case ZoomAuto: s.AutoscaleAusfuehren(flag, -1); break;
    // Brings zero to the start of the scale. For x the position is the left end, so 0 is passed.
    // For y it is the upper end, so the full height is passed: 0.1 * 2 * 10 divisions = 2 puts the
    // lower end at 0.
    case ZoomNull:
        if (m_axis == 0)
            s.SkalaPositionAusfuehren(1, 0.0);
        else
            s.SkalaPositionAusfuehren(2, s.YPotenz * s.YMantisse * s.YTeilung);
        break;
    case ToScaleEnd: s.SkalaPositionAusfuehren(4, s.ZDatenMax); break;
    default: break;
    }
}

HBRUSH CnScaleArea::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    HBRUSH result = CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    // Lets the background show through behind the label texts; the brush stays the one chosen by
    // the base class.
    if (nCtlColor == CTLCOLOR_STATIC && pDC)
        pDC->SetBkMode(TRANSPARENT);
    return result;
}

// ---- Context menu ----

bool CnScaleArea::BuildContextMenu(CMenu& menu) const {
    if (!m_scope || !menu.LoadMenu(ContextMenuId))
        return false;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return false;
    // The entries in the user-interface language: the string table holds them by command id.
    for (const UINT id : {CmdCurves, CmdOptions, CmdSteps, CmdAbsX, CmdMouse, CmdDurationY, CmdPrint, CmdGraphicFile,
                          CmdGraphicClipboard, CmdExcel}) {
        // An empty string leaves the text of the template in place, and an id missing from the
        // popup is skipped.
        const CString text = platform::LoadLibraryOwnString(id);
        if (!text.IsEmpty() && popup->GetMenuState(id, MF_BYCOMMAND) != static_cast<UINT>(-1))
            popup->ModifyMenu(id, MF_BYCOMMAND | MF_STRING, id, text);
    }
    // The export submenu has no command id, so it is addressed as the last entry. If an entry were
    // added behind it, GetSubMenu would find nothing here and the text would stay untranslated.
    const int exportAt = popup->GetMenuItemCount() - 1;
    if (CMenu* exportMenu = popup->GetSubMenu(exportAt))
        popup->ModifyMenu(static_cast<UINT>(exportAt), MF_BYPOSITION | MF_POPUP | MF_STRING,
                          reinterpret_cast<UINT_PTR>(exportMenu->m_hMenu),
                          platform::LoadLibraryOwnString(TextExportAs));
    CnScope& s = *m_scope;
    // Checks and greying come after the texts, because ModifyMenu replaces an entry together with
    // its state.
    popup->CheckMenuItem(CmdSteps, MF_BYCOMMAND | (s.Treppen == 1 ? MF_CHECKED : MF_UNCHECKED));
    popup->CheckMenuItem(CmdMouse, MF_BYCOMMAND | (s.MausPositionZeigen ? MF_CHECKED : MF_UNCHECKED));
    popup->CheckMenuItem(CmdDurationY, MF_BYCOMMAND | (s.YDauerAutoscale ? MF_CHECKED : MF_UNCHECKED));
    if (s.StatischeKurven())
        popup->EnableMenuItem(CmdDurationY, MF_BYCOMMAND | MF_GRAYED);
    // One entry serves three purposes, chosen by PopupMenueFunktion: 1 centres the y zoom, 2
    // switches the global y axis, other values the absolute x axis. RunMenu makes the same choice
    // under CmdAbsX, so both places must change together.
    unsigned text = TextAbsX;
    bool checked = s.AbsoluteXAchse;
    if (s.PopupMenueFunktion == 1)
        text = TextYCentred, checked = s.YZoomZentriert;
    else if (s.PopupMenueFunktion == 2)
        text = TextGlobalY, checked = s.GlobaleYAchse;
    popup->ModifyMenu(CmdAbsX, MF_BYCOMMAND | MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED), CmdAbsX,
                      platform::LoadLibraryOwnString(text));
    // The condition AbsXAchseMoeglich concerns the absolute x axis alone, so the entry stays
    // usable in its other two roles.
    if (s.PopupMenueFunktion != 1 && s.PopupMenueFunktion != 2 && !s.AbsXAchseMoeglich)
        popup->EnableMenuItem(CmdAbsX, MF_BYCOMMAND | MF_GRAYED);
    // The owner's entry exists in the template with a dummy text, which must not appear: it is
    // either renamed or removed.
    if (s.BesitzerFunktion)
        popup->ModifyMenu(CmdOwner, MF_BYCOMMAND | MF_STRING, CmdOwner, s.BesitzerMenuetext);
    else
        popup->RemoveMenu(CmdOwner, MF_BYCOMMAND);
    if (!s.ParentView())
        popup->EnableMenuItem(CmdPrint, MF_BYCOMMAND | MF_GRAYED);
    return true;
}

void CnScaleArea::OnRButtonDown(UINT nFlags, CPoint point) {
    CWnd* parent = GetParent();
    if (m_scope && parent) {
        // PunktImFenster is given the point in the parent's coordinates, reached by way of screen
        // coordinates.
        CPoint p = point;
        ClientToScreen(&p);
        parent->ScreenToClient(&p);
        CMenu menu;
        // With this as the owner window, the chosen command arrives through the message map in
        // OnMenuCommand.
        if (m_scope->PunktImFenster(p, this) && BuildContextMenu(menu))
            menu.GetSubMenu(0)->TrackPopupMenu(TPM_RIGHTBUTTON, p.x, p.y, this);
    }
    CWnd::OnRButtonDown(nFlags, point);
}

void CnScaleArea::OnMenuCommand(UINT id) { RunMenu(id); }

void CnScaleArea::RunMenu(UINT id) {
    if (!m_scope)
        return;
    CnScope& s = *m_scope;
    switch (id) {
    case CmdCurves: s.EinstellDialogZeigen(); break;
    case CmdOptions: s.OptionenDialogZeigen(); break;
    case CmdOwner:
        // RunMenu can be given the id without the menu having been built, so the function is
        // tested again before the call.
        if (s.BesitzerFunktion)
            s.BesitzerFunktion();
        break;
    case CmdSteps: s.TreppenDarstellung(s.Treppen == 0); break;
    case CmdAbsX:
        if (s.PopupMenueFunktion == 1)
            s.YZoomZentriert = !s.YZoomZentriert;
        else if (s.PopupMenueFunktion == 2)
            s.GlobaleYAchseSetzen(!s.GlobaleYAchse);
        else
            s.AbsoluteXAchse = !s.AbsoluteXAchse;
        // The switches above change scope members that affect the drawing, so the curves are
        // repainted and the option pages are then brought to the same state.
        s.KurvenNeuMalen();
        s.Options()->SeitenAktualisieren();
        break;
    case CmdMouse: s.MausPositionMarkieren(!s.MausPositionZeigen); break;
    case CmdDurationY:
        s.YDauerAutoscale = !s.YDauerAutoscale;
        s.Options()->SeitenAktualisieren();
        break;
    case CmdPrint: s.DruckenAuslosesn(); break;
    case CmdGraphicFile:
    case CmdGraphicClipboard: {
        CString path, errorText;
        // An empty path stands for the clipboard in the shared code below. A file export that is
        // cancelled or has no name must therefore stop here, or it would end up there.
        if (id == CmdGraphicFile && (!GrafikDateinameAbfragen(&s, path, false) || path.IsEmpty()))
            break;
        if (!s.GrafikExport(path, errorText, 100))
            AfxMessageBox(errorText, MB_ICONEXCLAMATION);
        break;
    }
    case CmdExcel: ExportExcel(); break;
    default: break;
    }
}

void CnScaleArea::ExportExcel() {
    CnScope& s = *m_scope;
    // Tested before the file dialog, so the user is not asked for a name when there is nothing to
    // write.
    if (s.DieKurvenListe().IsEmpty()) {
        AfxMessageBox(platform::LoadLibraryOwnString(TextNoData), MB_ICONINFORMATION);
        return;
    }
    CString name;
    name.Format(L"%ls.htm", s.Titel.GetString());
    name = name.Left(199);
    CString path;
    if (!CExcelFileHelper::AskForHtmlFilename(path, name, platform::LoadLibraryOwnString(CmdExcel), nullptr))
        return;
    CUnicodeFile file;
    if (!file.CreateForWrite(path, true))
        return;
    // Close is inside the try because a write error may show up only when buffered data is
    // flushed. After an error Abort gives up the file before the message appears.
    try {
        s.ExcelHtmlExport(file, -1, 0);
        file.Close();
    } catch (CFileException* error) {
        file.Abort();
        FileIO::ShowWriteError(path, error);
    }
}

// ---- Printing ----

void CnScaleArea::SkalaDrucken(CDC* dc, int pane, CRect& rect, int fontHeight) {
    if (!dc || !m_scope)
        return;
    CFont font;
    // Without a given height the font follows the page: a rectangle 900 high gives 20.
    const int height = fontHeight ? fontHeight : RoundDown(rect.Height() / 45.0 + 0.5);
    font.CreateFont(height, 0, 0, 0, 400, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, L"Microsoft Sans Serif");
    CFont* old = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    // A sample text sets one box size for all labels; W and H determine the strips taken from rect
    // below.
    const CSize box = dc->GetTextExtent(CString(L"[0123456]"));
    const int W = box.cx, H = box.cy;
    const COLORREF nearWhite = RGB(250, 250, 250), black = RGB(0, 0, 0);
    auto text = [&](CWnd& wnd) {
        CString t;
        if (wnd.GetSafeHwnd())
            wnd.GetWindowText(t);
        return t;
    };
    auto draw = [&](CString const& t, CRect r, UINT format, COLORREF colour) {
        dc->SetTextColor(colour);
        dc->DrawText(t, &r, format | DT_SINGLELINE);
    };
    if (m_axis == 0) {
        const int right = rect.right;
        // Takes off the same W + 4 that the y branch removes, so the divisions refer to the width
        // beside the y scale. The old right edge is restored at the end, and only the height is
        // reduced for the caller.
        rect.right -= W + 4;
        CRect label(0, rect.bottom - H, W, rect.bottom);
        CRect lower = label;
        lower.OffsetRect(0, 1);
        draw(text(m_startLabel), lower, DT_LEFT, nearWhite);
        draw(text(m_startLabel), label, DT_LEFT, black);
        const double w = static_cast<double>(rect.Width()) / std::max(1, m_scope->XTeilung);
        // Centres the box on the first division line: w 100 and W 60 shift it by 70, so it spans
        // 70 to 130.
        label.OffsetRect(RoundDown(w) - W / 2, 0);
        for (int i = 0; i <= m_scope->XTeilung - 2 && i < static_cast<int>(m_labels.size()); ++i) {
            CRect r = label;
            r.OffsetRect(RoundDown(i * w + 0.5), 0);
            draw(text(*m_labels[i]), r, DT_CENTER, black);
        }
        draw(text(m_title), CRect(rect.right - W, rect.bottom - H, rect.right, rect.bottom), DT_RIGHT, black);
        rect.right = right;
        rect.bottom -= H + 1;
    } else if (m_axis == 1 && pane >= 0 && pane < CnScope::MaxPanes) {
        CRect label(rect.right - W, rect.top, rect.right, rect.top + H);
        const CString unit = text(m_paneUnits[pane]);
        // The near-white text goes first, so that the black one lies on top of it.
        draw(unit + L".", label, DT_LEFT, nearWhite);
        draw(unit, label, DT_LEFT, black);
        const int divisions = std::max(2, m_scope->YTeilung);
        const double s = static_cast<double>(rect.Height()) / divisions;
        label.MoveToY(rect.bottom - H);
        draw(text(m_startLabel), label, DT_LEFT, black);
        // Moves the box from the bottom edge to the first line above it. With s 50 and H 16 it
        // rises by 42, so its centre is 50 above the edge.
        label.OffsetRect(0, -(RoundDown(s + 0.5) - H / 2));
        const int panes = static_cast<int>(m_scope->AktivePanes);
        // Same bottom-up block order as in LabelY: the lowest pane starts at label 0.
        const int block = (panes - pane - 1) * (divisions - 1);
        for (int i = 0; i <= divisions - 2; ++i) {
            CStatic* l = Beschriftung(block + i);
            if (!l)
                continue;
            CRect r = label;
            r.OffsetRect(0, -RoundDown(i * s + 0.5));
            draw(text(*l) + L".", r, DT_LEFT, nearWhite);
            draw(text(*l), r, DT_LEFT, black);
        }
        // The caller's rectangle loses the strip on the right, with a gap of 4.
        rect.right -= W + 4;
    }
    // The old font goes back before the local one is destroyed at the end of the method; a font
    // still selected in a device context cannot be deleted properly.
    dc->SelectObject(old);
}
