/*
 * Sorts posted reports into three list boxes by category and raises message boxes for the graver
 * styles. Texts wait in m_queue until kTextMessage reaches OnTextMessage, which empties the queue
 * and passes each report through Handle and AddLines to COutputList::AddLine. One index from 0 to
 * 2 names a tab, its list, its title and its first line, so the arrays and TabOfCategory must keep
 * the same order. Each list remembers between texts whether its last line is open, so one line may
 * grow from several reports.
 */
#include "limit-editor/ui/OutputWnd.h"

#include "dialog-toolkit/ui/TabPages.h"

#include "dialog-toolkit/ui/Clipboard.h"
#include "dialog-toolkit/ui/ListBoxLines.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/ContextMenuManager.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WinApp.h"

#include <algorithm>

namespace {

constexpr UINT kTabControlId = 1;
constexpr UINT kFirstListId = 2;
// The tab titles and first lines in the string table.
constexpr UINT kTabTitles[COutputWnd::kTabs] = {300, 302, 301};
constexpr UINT kFirstLines[COutputWnd::kTabs] = {501, 502, 503};
// The newest lines stay in view.
constexpr int kVisibleLines = 5;
// Tab stops of the lists, in dialog units.
constexpr int kTabStop = 20;
// The lists' storage is made for their full length of lines of this many bytes.
constexpr int kMaxLinesStored = COutputList::kMaxLines;
constexpr UINT kLineBytes = 40;

CFont* GuiFont() { return CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))); }

// The context menu, its texts from the string table.
const wchar_t* MenuText(unsigned id) { return MAKEINTRESOURCEW(id); }
// Registered while the module's statics are set up, under the id that OnContextMenu asks for. The
// list passes itself along with the request, and its message map holds the handlers of these
// commands.
const platform::ui::MenuTemplateRegistration
    g_contextMenu(COutputList::ContextMenuId, {{MF_POPUP,
                                                0,
                                                COutputList::ContextMenuName,
                                                {{MF_STRING, COutputList::CmdAddEmptyLine, MenuText(510), {}},
                                                 {MF_STRING, COutputList::CmdCopy, MenuText(511), {}},
                                                 {MF_STRING, COutputList::CmdClear, MenuText(512), {}},
                                                 {MF_STRING, COutputList::CmdClearAll, MenuText(513), {}},
                                                 {MF_STRING, COutputList::CmdHide, MenuText(514), {}}}}});

}  // namespace

// ---- COutputList ----

BEGIN_MESSAGE_MAP(COutputList, CListBox)
ON_WM_CONTEXTMENU()
ON_COMMAND(COutputList::CmdAddEmptyLine, OnAddEmptyLine)
ON_COMMAND(COutputList::CmdCopy, OnEditCopy)
ON_COMMAND(COutputList::CmdClear, OnClear)
ON_COMMAND(COutputList::CmdClearAll, OnClearAll)
ON_COMMAND(COutputList::CmdHide, OnHide)
END_MESSAGE_MAP()

void COutputList::AddLine(const wchar_t* text, bool closed) {
    const int count = GetCount();
    // An open line is replaced by itself plus the new text: "Load" followed by "ing" becomes
    // "Loading". A list box cannot change a string in place, hence the delete and add. The count
    // stays the same, so no old line has to go. AddString puts the line back at the end because
    // the lists are created without LBS_SORT.
    if (m_lastOpen && count > 0) {
        CString last;
        GetText(count - 1, last);
        DeleteString(static_cast<UINT>(count - 1));
        AddString(last + text);
    } else {
        // The oldest line is at index 0. A list of 1000 lines drops to 999 here and is back at
        // 1000 after the add.
        while (GetCount() >= kMaxLines)
            DeleteString(0);
        AddString(text);
    }
    m_lastOpen = !closed;
}

CString COutputList::CopyText() const { return list_box_lines::Text(*this, kMaxLines); }

void COutputList::OnContextMenu(CWnd*, CPoint point) {
    platform::ui::ContextMenuManager().ShowPopupMenu(ContextMenuId, point.x, point.y, this);
    SetFocus();
}

void COutputList::OnAddEmptyLine() {
    const int line = AddString(L" ");
    // The blank line counts as closed, so the next text starts below it instead of being joined to
    // it.
    m_lastOpen = false;
    // In a list with multiple selection the index -1 means every line, so the new line ends up as
    // the only one selected.
    SetSel(-1, FALSE);
    SetSel(line, TRUE);
}

void COutputList::OnEditCopy() { Clipboard::StringToClipboard(CopyText()); }

void COutputList::OnClear() {
    // When DeleteSelected reports false, the command empties the whole list.
    if (!list_box_lines::DeleteSelected(*this, kMaxLines))
        OnClearAll();
}

// After clearing, the next text starts a line of its own.
void COutputList::OnClearAll() {
    ResetContent();
    m_lastOpen = false;
}

void COutputList::OnHide() {
    // The list stands in the pane's tab control.
    CDockablePane* pane = CDockablePane::Containing(this);
    CWnd* main = AfxGetMainWnd();
    if (pane == nullptr)
        return;
    pane->ShowPane(FALSE, FALSE, FALSE);
    if (main != nullptr && main->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        main->SetFocus();
        static_cast<CFrameWnd*>(main)->RecalcLayout();
    }
}

// ---- COutputWnd ----

BEGIN_MESSAGE_MAP(COutputWnd, CDockablePane)
ON_WM_CREATE()
ON_WM_SIZE()
ON_MESSAGE(COutputWnd::kTextMessage, OnTextMessage)
END_MESSAGE_MAP()

COutputWnd::COutputWnd() : m_queue(this, kTextMessage) {}

COutputWnd::~COutputWnd() {
    // The window goes while the members still exist: the tab control, the lists and the font they
    // use are destroyed only after this body.
    if (IsWindow())
        DestroyWindow();
}

int COutputWnd::TabOfCategory(int category) {
    // The category is compared as a whole value, not bit by bit: 16 gives tab 2, but 4 and 16
    // together, 20, would give tab 0.
    switch (category) {
    case PrWin::CatTestResults: return 1;
    case PrWin::CatDebugging: return 2;
    default: return 0;
    }
}

UINT COutputWnd::BoxOfStyle(int style) {
    // Zero can stand for "no box" although MB_OK is itself zero, because every box returned here
    // carries an icon flag. A style not listed still gets a box, the information one.
    switch (style) {
    case 0:
    case PrWin::StyleLine: return 0;
    case PrWin::StyleWarning: return MB_OK | MB_ICONWARNING;
    case PrWin::StyleAlarm: return MB_OK | MB_ICONERROR;
    case PrWin::StyleFatal: return MB_OK | MB_ICONERROR | MB_SYSTEMMODAL;
    default: return MB_OK | MB_ICONINFORMATION;
    }
}

int COutputWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CDockablePane::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The tab control comes first because it is the parent of the lists. Returning -1 from here
    // makes the creation of the pane fail.
    if (!m_tabs.Create(WS_CHILD | WS_VISIBLE | TCS_BOTTOM | TCS_FLATBUTTONS, CRect(0, 0, 0, 0), this, kTabControlId)) {
        TRACE(L"Failed to create output tab window\n");
        return -1;
    }
    m_fixedFont.CreateFont(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0,
                           L"Courier New");
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL |
                        LBS_USETABSTOPS | WS_TABSTOP;
    for (int tab = 0; tab < kTabs; ++tab) {
        COutputList& list = List(tab);
        if (!list.Create(style, CRect(0, 0, 0, 0), &m_tabs, kFirstListId + static_cast<UINT>(tab))) {
            TRACE(L"Fehler beim Erstellen der Ausgabefenster.\n");
            return -1;
        }
        list.InitStorage(kMaxLinesStored, kLineBytes);
        list.SetTabStops(kTabStop);
    }
    UpdateFonts();
    for (int tab = 0; tab < kTabs; ++tab) {
        m_tabs.InsertItem(TCIF_TEXT | TCIF_IMAGE, tab, platform::LoadLibraryString(kTabTitles[tab]), tab, 0);
        m_tabs.EnableTabDetach(tab, &List(tab));
    }
    // A first line whose string has no line break stays open, and the first report for that tab is
    // then joined to it.
    for (int tab = 0; tab < kTabs; ++tab)
        AddText(platform::LoadLibraryString(kFirstLines[tab]), tab);
    ShowActiveList();
    // The tab control and the lists were created with empty rectangles and get their real size
    // here.
    Layout();
    return 0;
}

void COutputWnd::UpdateFonts() {
    List(0).SetFont(GuiFont());
    List(1).SetFont(GuiFont());
    // The list only refers to the font, so m_fixedFont must stay alive as long as the list's
    // window uses it.
    List(2).SetFont(&m_fixedFont);
}

void COutputWnd::OnSize(UINT nType, int cx, int cy) {
    CDockablePane::OnSize(nType, cx, cy);
    Layout();
}

void COutputWnd::Layout() { tab_pages::LayOut(*this, m_tabs, tab_pages::PagesOf(m_lists)); }

BOOL COutputWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (tab_pages::ShowOnSelectionChange(m_tabs, tab_pages::PagesOf(m_lists), lParam))
        return TRUE;
    return CDockablePane::OnNotify(wParam, lParam, pResult);
}

void COutputWnd::ShowActiveList() { tab_pages::ShowSelected(m_tabs, tab_pages::PagesOf(m_lists)); }

void COutputWnd::PostTextMessage(const wchar_t* text, PrWin::Category category, PrWin::Style style) {
    m_queue.PostTextMessage(text, category, style);
}

void COutputWnd::AddText(const CString& text, int tab) {
    if (tab < 0 || tab >= kTabs)
        return;
    AddLines(text, tab);
    ScrollToEnd(tab);
}

void COutputWnd::ScrollToEnd(int tab) {
    COutputList& list = List(tab);
    const int count = list.GetCount();
    list.SetTopIndex(count > kVisibleLines ? count - kVisibleLines : 0);
}

void COutputWnd::AddLines(const CString& text, int tab) {
    COutputList& list = List(tab);
    const std::wstring all(text.GetString());
    // A leading break ends a line left open by an earlier text: after an open "Load", the text
    // "\ndone" gives "Load " closed and "done" open. With no open line it adds a blank one.
    if (!all.empty() && all[0] == L'\n')
        list.AddLine(L" ", true);
    // Every non-empty piece between line breaks is a line, closed when a break follows it; a
    // text of line breaks only leaves an empty open line.
    bool any = false;
    for (size_t begin = 0; begin < all.size();) {
        // Without a further break, find returns npos and min turns it into the text's length;
        // begin then passes the end and the loop stops. "a\n\nb" gives "a" closed and "b" open,
        // the empty piece between them being dropped.
        const size_t end = std::min(all.find(L'\n', begin), all.size());
        if (end > begin) {
            list.AddLine(all.substr(begin, end - begin).c_str(), end < all.size());
            any = true;
        }
        begin = end + 1;
    }
    if (!any)
        list.AddLine(L"", false);
}

// A list is scrolled once for all the texts of one message: scrolling costs more than adding.
LRESULT COutputWnd::OnTextMessage(WPARAM, LPARAM) {
    CPrWinHelper::Report report;
    std::array<bool, kTabs> added{};
    // One message takes out everything waiting, so a later message may find the queue empty and
    // change nothing.
    while (m_queue.ReceiveTextMessage(report))
        Handle(std::get<0>(report), std::get<1>(report), std::get<2>(report), added);
    for (int tab = 0; tab < kTabs; ++tab)
        if (added[static_cast<size_t>(tab)])
            ScrollToEnd(tab);
    return 1;
}

void COutputWnd::Handle(const CString& text, int category, int style, std::array<bool, kTabs>& added) {
    // A hidden report is dropped altogether: it reaches neither a list nor a box.
    if ((style & PrWin::StyleHide) != 0)
        return;
    const int tab = TabOfCategory(category);
    AddLines(text, tab);
    added[static_cast<size_t>(tab)] = true;
    const UINT box = BoxOfStyle(style);
    if (box == 0)
        return;
    CString shown = text;
    shown.Trim();
    // The list shows the text before its box does.
    ScrollToEnd(tab);
    // The tab is already scrolled, so OnTextMessage need not do it again. The box runs a message
    // loop of its own, in which another kTextMessage can be handled before this call returns.
    added[static_cast<size_t>(tab)] = false;
    AfxMessageBox(shown, box);
    // The close is posted, not sent, so that it is handled after this call and not in the middle
    // of it, when the window could be destroyed under the running loop.
    if (style == PrWin::StyleFatal)
        if (CWnd* main = AfxGetMainWnd())
            main->PostMessage(WM_CLOSE, 0, 0);
}
