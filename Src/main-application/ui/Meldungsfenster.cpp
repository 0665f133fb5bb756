/*
 * Keeps the latest message and a newest-first history in members that outlive the window, so
 * messages can be recorded while it is closed. AddMessage changes that data and Refresh copies it
 * into the controls if a window exists; OnInitDialog calls the same Refresh, so a reopened window
 * shows what came in meanwhile. OK, Cancel and Close all end in CloseWindow, which destroys the
 * window but leaves the data.
 */
#include "main-application/ui/Meldungsfenster.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dc.h"

namespace {

// SS_OWNERDRAW sends the field's painting to OnDrawItem, and LBS_USETABSTOPS lets the history
// expand the tab that AddMessage puts after the number.
const DialogTemplate kMessageTemplate{
    WS_POPUP | WS_VISIBLE | WS_BORDER | DS_CENTER | DS_SETFONT,
    0,
    0,
    0,
    316,
    119,
    L"",
    L"Microsoft Sans Serif",
    10,
    {
        // Painted by the window itself in the colour of the latest message.
        {WC_STATIC, CMeldungsfenster::IdMessage, MAKEINTRESOURCEW(47051), WS_VISIBLE | WS_GROUP | SS_OWNERDRAW, 7, 7,
         302, 43},
        {WC_LISTBOX, CMeldungsfenster::IdHistory, L"",
         WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT, 7, 54,
         302, 40},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(47002), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 133, 98, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_messageTemplate(CMeldungsfenster::kTemplateId, kMessageTemplate);

// Lines visible at the bottom of the history.
constexpr int kVisibleLines = 5;
// Tab stops of the history, in dialog units: the number, then the text.
constexpr int kHistoryTabStop = 20;

}  // namespace

BEGIN_MESSAGE_MAP(CMeldungsfenster, CDialog)
ON_WM_DRAWITEM()
ON_WM_CTLCOLOR()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CMeldungsfenster::CMeldungsfenster() : CDialog(kTemplateId, nullptr) {}

CMeldungsfenster::~CMeldungsfenster() {
    if (IsWindow())
        DestroyWindow();
}

COLORREF CMeldungsfenster::Colour(int colourIndex) {
    switch (colourIndex) {
    case 2: return kYellow;
    case 3: return kLightRed;
    default: return GetSysColor(COLOR_BTNFACE);
    }
}

// An empty or null text still replaces the shown text and colour but takes no number. The number
// goes on counting when the history is full: after 30 messages the entries run from (30) down to
// (7).
void CMeldungsfenster::AddMessage(const wchar_t* text, int colourIndex) {
    m_colour = colourIndex;
    m_text = text != nullptr ? text : L"";
    if (!m_text.IsEmpty()) {
        ++m_number;
        // Works from the oldest slot down, so each entry is copied on before it is overwritten;
        // the other direction would spread entry 0 through the array.
        for (int i = kHistory - 1; i > 0; --i)
            m_entries[static_cast<size_t>(i)] = m_entries[static_cast<size_t>(i - 1)];
        m_entries[0].Format(L"(%u)\t%s", m_number, m_text.GetString());
        if (m_count < kHistory)
            ++m_count;
    }
    Refresh();
}

void CMeldungsfenster::Display() {
    if (m_open && IsWindow()) {
        BringWindowToTop();
        return;
    }
    // A failed creation leaves the window closed; the next message tries again.
    Create(kTemplateId, nullptr);
}

void CMeldungsfenster::Close() {
    if (IsWindow())
        OnCancel();
}

BOOL CMeldungsfenster::OnInitDialog() {
    CDialog::OnInitDialog();
    m_open = true;
    // Must come before Refresh, which fills the list through m_history.
    m_history.SubclassDlgItem(IdHistory, this);
    m_history.SetFont(CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
    m_history.SetTabStops(kHistoryTabStop);
    Refresh();
    return TRUE;
}

void CMeldungsfenster::Refresh() {
    if (!IsWindow())
        return;
    m_history.ResetContent();
    // Lists the oldest entry first, so the newest stands at the bottom. Using i - 1 as the index
    // lets the unsigned counter stop at 0 without wrapping.
    for (unsigned int i = m_count; i > 0; --i)
        m_history.AddString(m_entries[i - 1]);
    const int lines = m_history.GetCount();
    m_history.SetTopIndex(lines > kVisibleLines ? lines - kVisibleLines : 0);
    SetDlgItemText(IdMessage, m_text);
    Invalidate(TRUE);
    // OnDrawItem paints from m_text and m_colour, so the field must be redrawn even when only the
    // colour has changed.
    if (CWnd* field = GetDlgItem(IdMessage))
        field->Invalidate(TRUE);
}

void CMeldungsfenster::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT item) {
    if (nIDCtl != IdMessage || item == nullptr) {
        CDialog::OnDrawItem(nIDCtl, item);
        return;
    }
    CDC* dc = CDC::FromHandle(item->hDC);
    CRect rect(item->rcItem);
    dc->FillSolidRect(rect, Colour(m_colour));
    dc->DrawEdge(rect, EDGE_SUNKEN, BF_RECT);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    CFont* previous = dc->SelectObject(GetFont());
    rect.DeflateRect(2, 2);
    dc->DrawText(m_text, rect, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    dc->SelectObject(previous);
}

HBRUSH CMeldungsfenster::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (nCtlColor != CTLCOLOR_LISTBOX || pWnd == nullptr || pWnd->GetDlgCtrlID() != IdHistory)
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    // The history lies on the button face, like the dialog around it.
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetBkColor(GetSysColor(COLOR_BTNFACE));
    return GetSysColorBrush(COLOR_BTNFACE);
}

void CMeldungsfenster::CloseWindow() {
    m_open = false;
    m_dragging = false;
    // Releases m_history from its control before that is destroyed, so that OnInitDialog can
    // subclass the new control at the next opening.
    if (m_history.GetSafeHwnd() != nullptr)
        m_history.UnsubclassWindow();
    DestroyWindow();
}

// The base handler is not called: it would end the dialog as a modal one, which hides a modeless
// window without destroying it.
void CMeldungsfenster::OnOK() { CloseWindow(); }

void CMeldungsfenster::OnCancel() { CloseWindow(); }

void CMeldungsfenster::OnLButtonDown(UINT nFlags, CPoint point) {
    if ((nFlags & (MK_SHIFT | MK_CONTROL)) == 0) {
        m_dragging = true;
        m_lastCursor = point;
        // Kept in screen coordinates, because client coordinates shift with the window while it is
        // dragged. A cursor going from (500, 300) to (510, 295) moves the window by (10, -5).
        ClientToScreen(&m_lastCursor);
        GetWindowRect(&m_windowRect);
        SetCapture();
    }
    CDialog::OnLButtonDown(nFlags, point);
}

void CMeldungsfenster::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_dragging) {
        CPoint cursor = point;
        ClientToScreen(&cursor);
        const CSize shift = cursor - m_lastCursor;
        m_lastCursor = cursor;
        m_windowRect.OffsetRect(shift);
        SetWindowPos(nullptr, m_windowRect.left, m_windowRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CDialog::OnMouseMove(nFlags, point);
}

void CMeldungsfenster::OnLButtonUp(UINT nFlags, CPoint point) {
    if (m_dragging) {
        m_dragging = false;
        ReleaseCapture();
    }
    CDialog::OnLButtonUp(nFlags, point);
}
