/*
 * Turns queued reports into lines of five lists and into log entries, message windows or the end
 * of the program. PostText only fills the queue; OnTextMessage empties it on the window's thread
 * and gives each report to Handle, which picks the tab, lists and logs the text and then acts on
 * the style. AddText splits a text at its line feeds, and the list's AddLine decides whether a
 * piece continues the last line or starts a new one. The lists must exist before text is added, so
 * OnCreate builds them before it adds their first lines.
 */
#include "main-application/ui/OutputWnd.h"

#include "dialog-toolkit/ui/TabPages.h"

#include "main-application/ui/SonvaraStrings.h"

#include "dialog-toolkit/ui/Clipboard.h"
#include "dialog-toolkit/ui/ListBoxLines.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/ContextMenuManager.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WinApp.h"

#include <algorithm>
#include <chrono>
#include <cwchar>
#include <string>

namespace {

wchar_t const* const kSettingsSection = L"ApplicationSettings";
wchar_t const* const kTimestampsEntry = L"OutputWndTimestamps";
// The newest lines stay in view.
constexpr int kOutputVisibleLines = 5;
// Dialog units between the lists' tab stops.
constexpr int kTabStop = 20;
// Only an estimate for reserving list memory; longer lines are still accepted.
constexpr UINT kLineBytes = 40;

// With 20 lines the top index becomes 15. If the list has room for only three lines, it is moved
// on to 17, as the newest line would otherwise lie below the edge.
void ScrollToEnd(CListBox& list) {
    const int count = list.GetCount();
    list.SetTopIndex(count > kOutputVisibleLines ? count - kOutputVisibleLines : 0);
    // A list lower than those lines still shows the newest one, at its bottom.
    const int height = count > 0 ? list.GetItemHeight(0) : 0;
    // An empty list has no item height to divide by.
    if (height <= 0)
        return;
    CRect client;
    list.GetClientRect(&client);
    // A list that has not been laid out yet has no height and counts as showing one line.
    const int shown = std::max(1, client.Height() / height);
    if (shown < kOutputVisibleLines && count > shown)
        list.SetTopIndex(count - shown);
}

// A text up to its first line feed.
CString FirstPiece(const CString& text) {
    const int end = text.Find(L'\n');
    return end < 0 ? text : text.Left(end);
}

CFont* DefaultGuiFont() { return CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))); }

// The negative height asks for characters 11 pixels high, not for a cell of that height.
bool MakeFixedFont(CFont& font, const wchar_t* face) {
    return font.CreateFont(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0,
                           face) != FALSE;
}

// The lists' context menu, its texts from the string table.
const wchar_t* MenuText(unsigned id) { return MAKEINTRESOURCEW(id); }
// The item texts are consecutive string ids from FirstListMenuText, offsets 0 to 6, so the order
// of the string table and the offsets here must be changed together.
const platform::ui::MenuTemplateRegistration
    g_contextMenu(COutputList::ContextMenuId,
                  {{MF_POPUP,
                    0,
                    COutputList::ContextMenuName,
                    {{MF_STRING, COutputList::CmdAppendEmptyLine, MenuText(sonvara_text::FirstListMenuText), {}},
                     {MF_STRING, COutputList::CmdTimeStamps, MenuText(sonvara_text::FirstListMenuText + 1), {}},
                     {MF_SEPARATOR, 0, L"", {}},
                     {MF_STRING, COutputList::CmdCopy, MenuText(sonvara_text::FirstListMenuText + 2), {}},
                     {MF_STRING, COutputList::CmdDeleteLine, MenuText(sonvara_text::FirstListMenuText + 3), {}},
                     {MF_STRING, COutputList::CmdDeleteAll, MenuText(sonvara_text::FirstListMenuText + 4), {}},
                     {MF_SEPARATOR, 0, L"", {}},
                     {MF_STRING, COutputList::CmdLogFile, MenuText(sonvara_text::FirstListMenuText + 5), {}},
                     {MF_SEPARATOR, 0, L"", {}},
                     {MF_STRING, COutputList::CmdHide, MenuText(sonvara_text::FirstListMenuText + 6), {}}}}});

}  // namespace

// ---- COutputList ----

BEGIN_MESSAGE_MAP(COutputList, CListBox)
ON_WM_CONTEXTMENU()
ON_COMMAND(COutputList::CmdAppendEmptyLine, OnAppendEmptyLine)
ON_COMMAND(COutputList::CmdTimeStamps, OnTimeStamps)
ON_UPDATE_COMMAND_UI(COutputList::CmdTimeStamps, OnUpdateTimeStamps)
ON_COMMAND(COutputList::CmdCopy, OnEditCopy)
ON_COMMAND(COutputList::CmdDeleteLine, OnDeleteLine)
ON_COMMAND(COutputList::CmdDeleteAll, OnDeleteAll)
ON_COMMAND(COutputList::CmdLogFile, OnLogFile)
ON_COMMAND(COutputList::CmdHide, OnHide)
END_MESSAGE_MAP()

void COutputList::AddLine(const wchar_t* text, bool complete) {
    const int count = GetCount();
    // A list box cannot change a string in place, so the open line is deleted and added again with
    // the new text behind it: an open "Test " followed by "ok" becomes "Test ok". The number of
    // lines stays the same, and no second time stamp is put in. AddString appends at the end
    // because the lists are created without a sorting style.
    if (m_lineOpen && count > 0) {
        CString last;
        GetText(count - 1, last);
        DeleteString(static_cast<UINT>(count - 1));
        AddString(last + text);
    } else {
        // Makes room before adding, dropping the oldest lines.
        while (GetCount() >= kMaxLines)
            DeleteString(0);
        if (m_timeStamps) {
            const CTime now = m_clock ? m_clock() : CTime::GetCurrentTime();
            // A line longer than the buffer is cut to it.
            std::swprintf(m_line, kLineBuffer, L"%ls \t%ls", now.Format(L"%y-%m-%d %H:%M:%S").GetString(), text);
            m_line[kLineBuffer - 1] = L'\0';
            AddString(m_line);
        } else
            AddString(text);
    }
    // Carries over to the next call: after an incomplete piece, the next text is joined to this
    // line.
    m_lineOpen = !complete;
}

CString COutputList::CopyText() const { return list_box_lines::Text(*this, kMaxLines); }

void COutputList::OnContextMenu(CWnd*, CPoint point) {
    CWnd* main = AfxGetMainWnd();
    if (main == nullptr || !main->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        return;
    // The list passes itself along, so one menu serves all the lists and its commands arrive in
    // this class's handlers.
    platform::ui::ContextMenuManager().ShowPopupMenu(ContextMenuId, point.x, point.y, this);
    SetFocus();
}

void COutputList::OnUpdateTimeStamps(CCmdUI* state) { state->SetCheck(m_timeStamps ? 1 : 0); }

void COutputList::OnAppendEmptyLine() {
    const int line = AddString(L" ");
    // Index -1 clears the whole selection, so that only the new line ends up selected.
    SetSel(-1, FALSE);
    SetSel(line, TRUE);
}

// Affects only lines started from now on; listed lines keep the form they have.
void COutputList::OnTimeStamps() { m_timeStamps = !m_timeStamps; }

void COutputList::OnEditCopy() { Clipboard::StringToClipboard(CopyText()); }

void COutputList::OnDeleteLine() {
    if (!list_box_lines::DeleteSelected(*this, kMaxLines))
        ResetContent();
}

void COutputList::OnDeleteAll() { ResetContent(); }

void COutputList::OnLogFile() {
    if (m_logfile != nullptr)
        m_logfile->ShowDialog();
}

void COutputList::OnHide() {
    // The list stands in the pane's tab control.
    CDockablePane* pane = CDockablePane::Containing(this);
    CWnd* main = AfxGetMainWnd();
    if (pane == nullptr || main == nullptr || !main->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        return;
    // Moves the focus out of the list before its pane is hidden, so that keyboard input does not
    // stay with an invisible window.
    main->SetFocus();
    pane->ShowPane(FALSE, FALSE, FALSE);
    static_cast<CFrameWnd*>(main)->RecalcLayout();
}

// ---- COutputWnd ----

BEGIN_MESSAGE_MAP(COutputWnd, CDockablePane)
ON_WM_CREATE()
ON_WM_SIZE()
ON_MESSAGE(COutputWnd::kTextMessage, OnTextMessage)
END_MESSAGE_MAP()

COutputWnd::COutputWnd() : m_queue(this, kTextMessage) {}

COutputWnd::~COutputWnd() {
    // Destroys the window while the lists, fonts and queue it uses are still alive.
    if (IsWindow())
        DestroyWindow();
}

int COutputWnd::TabOfCategory(int category) {
    switch (category) {
    case PrWin::CatCommunication: return 0;
    case PrWin::CatTestResults: return 2;
    case PrWin::CatParameterDataBase: return 3;
    case PrWin::CatDebugging: return 4;
    default: return 1;
    }
}

int COutputWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CDockablePane::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Registered once for all output panes.
    platform::ui::ContextMenuManager().AddMenu(COutputList::ContextMenuName, COutputList::ContextMenuId);
    MakeFixedFont(m_courier, L"Courier New");
    MakeFixedFont(m_consolas, L"Consolas");
    if (!m_tabs.Create(WS_CHILD | WS_VISIBLE | TCS_BOTTOM | TCS_FLATBUTTONS, CRect(0, 0, 0, 0), this, kTabControlId)) {
        TRACE(L"Fehler beim Erstellen des Ausgaberegisterkarten-Fensters.\n");
        return -1;
    }
    CWinApp* app = AfxGetApp();
    // Bit n stands for tab n: a value of 5 switches the stamps on for tabs 0 and 2.
    // SaveTimestampSettings writes the same form.
    const UINT mask = app != nullptr ? app->GetProfileInt(kSettingsSection, kTimestampsEntry, 0) : 0;
    const DWORD listStyle =
        WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT | LBS_USETABSTOPS;
    for (int tab = 0; tab < kTabs; ++tab) {
        COutputList& list = List(tab);
        if (!list.Create(listStyle, CRect(0, 0, 0, 0), &m_tabs, static_cast<UINT>(tab + 2))) {
            TRACE(L"Fehler beim Erstellen der Ausgabefenster.\n");
            return -1;
        }
        list.InitStorage(COutputList::kMaxLines, kLineBytes);
        list.SetFont(DefaultGuiFont());
        list.SetTabStops(kTabStop);
        list.SetLogfileDialog(&m_logfile);
        list.SetTimeStamps((mask & (1u << tab)) != 0);
    }
    // Replaces the default font set in the loop. The list keeps only the font's handle, so both
    // fonts are members that live as long as the lists.
    List(0).SetFont(&m_courier);
    List(4).SetFont(&m_consolas);
    for (int tab = 0; tab < kTabs; ++tab) {
        m_tabs.InsertItem(TCIF_TEXT | TCIF_IMAGE, tab,
                          SonvaraLoadString(sonvara_text::FirstTabLabel + static_cast<unsigned int>(tab)), tab, 0);
        m_tabs.EnableTabDetach(tab, &List(tab));
    }
    for (int tab = 0; tab < kTabs; ++tab) {
        const CString first = SonvaraLoadString(sonvara_text::FirstTabFirstLine + static_cast<unsigned int>(tab));
        AddText(first, tab);
        // Read back from the list, because AddLine may have put a time stamp in front.
        // UpdateFirstLines later compares against this exact line; the stamps must therefore be
        // set before this loop.
        List(tab).GetText(0, m_firstLines[static_cast<size_t>(tab)]);
        m_firstTexts[static_cast<size_t>(tab)] = FirstPiece(first);
    }
    ShowActiveList();
    AdjustLayout();
    return 0;
}

void COutputWnd::OnSize(UINT nType, int cx, int cy) {
    // The base lays the children out through AdjustLayout.
    CDockablePane::OnSize(nType, cx, cy);
}

void COutputWnd::AdjustLayout() { tab_pages::LayOut(*this, m_tabs, tab_pages::PagesOf(m_lists)); }

BOOL COutputWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (tab_pages::ShowOnSelectionChange(m_tabs, tab_pages::PagesOf(m_lists), lParam))
        return TRUE;
    return CDockablePane::OnNotify(wParam, lParam, pResult);
}

void COutputWnd::ShowActiveList() { tab_pages::ShowSelected(m_tabs, tab_pages::PagesOf(m_lists)); }

// Touches only the queue and no control. The queue takes the text first, and Handle receives the
// parts in that same order.
void COutputWnd::PostText(PrWin::Category category, PrWin::Style style, const wchar_t* text) {
    m_queue.PostTextMessage(text, category, style);
}

void COutputWnd::ActivateTab(int tab) {
    if (tab < 0 || tab >= kTabs)
        return;
    m_tabs.SetCurSel(tab);
    // Setting the selection by code sends no selection-change notification, so OnNotify would not
    // switch the lists.
    ShowActiveList();
}

void COutputWnd::UpdateTabNames() {
    for (int tab = 0; tab < kTabs; ++tab) {
        CString label = SonvaraLoadString(sonvara_text::FirstTabLabel + static_cast<unsigned int>(tab));
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = label.GetBuffer();
        // Only the text is in the mask, so the tab keeps its image.
        m_tabs.SetItem(tab, &item);
        label.ReleaseBuffer();
    }
    UpdateFirstLines();
}

void COutputWnd::UpdateFirstLines() {
    for (int tab = 0; tab < kTabs; ++tab) {
        COutputList& list = List(tab);
        CString& shown = m_firstLines[static_cast<size_t>(tab)];
        CString& text = m_firstTexts[static_cast<size_t>(tab)];
        if (list.GetSafeHwnd() == nullptr || list.GetCount() == 0)
            continue;
        CString line;
        list.GetText(0, line);
        // Rewrites the line only while it is still the one OnCreate or the last language change
        // left there. A first line that was deleted, pushed out by newer ones or continued by a
        // later text no longer matches and is left alone.
        if (line != shown || line.Right(text.GetLength()) != text)
            continue;
        const CString fresh =
            FirstPiece(SonvaraLoadString(sonvara_text::FirstTabFirstLine + static_cast<unsigned int>(tab)));
        // Keeps whatever stands before the text. A stamp with its separator takes 19 characters,
        // so a 31-character line with a 12-character text keeps its first 19. Both stored strings
        // are renewed, or the next language change would find no match.
        shown = line.Left(line.GetLength() - text.GetLength()) + fresh;
        text = fresh;
        // Deleting and inserting a line can scroll the list, so the position is put back
        // afterwards.
        const int top = list.GetTopIndex();
        list.DeleteString(0);
        list.InsertString(0, shown);
        list.SetTopIndex(top);
    }
}

void COutputWnd::SaveTimestampSettings() {
    int mask = 0;
    for (int tab = 0; tab < kTabs; ++tab)
        if (List(tab).TimeStamps())
            mask |= 1 << tab;
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(kSettingsSection, kTimestampsEntry, mask);
}

void COutputWnd::ShowLogfileDialog() { m_logfile.ShowDialog(); }

// Each piece followed by a line feed is complete; a last piece without one stays open for the next
// text. "A\n\nB" gives a complete "A" and an open "B". A leading line feed first adds a blank to
// the open line, or as a new line, and completes it.
void COutputWnd::AddText(const CString& text, int tab) {
    if (tab < 0 || tab >= kTabs)
        return;
    COutputList& list = List(tab);
    const std::wstring all(text.GetString());
    if (!all.empty() && all[0] == L'\n')
        list.AddLine(L" ", true);
    // Runs of line feeds separate pieces; no empty piece arises but the first.
    size_t begin = all.find_first_not_of(L'\n');
    // Reached for an empty text or one of line feeds only. An open line stays as it is; otherwise
    // an empty open line is started.
    if (begin == std::wstring::npos)
        list.AddLine(L"", false);
    while (begin != std::wstring::npos) {
        // Without a further line feed, find returns the largest size_t, which min turns into the
        // text's length; the piece then counts as incomplete.
        const size_t end = std::min(all.find(L'\n', begin), all.size());
        list.AddLine(all.substr(begin, end - begin).c_str(), end < all.size());
        begin = all.find_first_not_of(L'\n', end);
    }
    ScrollToEnd(list);
}

// The queued reports in batches of at most kReportBatchTime: a flood of reports leaves room for
// the messages posted behind it (a close, a signal's end of the run).
LRESULT COutputWnd::OnTextMessage(WPARAM, LPARAM) {
    constexpr auto kReportBatchTime = std::chrono::milliseconds(50);
    const auto until = std::chrono::steady_clock::now() + kReportBatchTime;
    CPrWinHelper::Report report;
    while (m_queue.ReceiveTextMessage(report)) {
        // Handled before the clock is read, so each pass gets through at least one report, however
        // slow it was.
        Handle(std::get<0>(report), std::get<1>(report), std::get<2>(report));
        if (std::chrono::steady_clock::now() >= until) {
            // The rest is fetched through a new message that queues behind those already waiting.
            // The window is checked because handling a report can run a message loop in which it
            // may be destroyed.
            if (!m_queue.empty() && GetSafeHwnd() != nullptr)
                PostMessage(kTextMessage, 0, 0);
            break;
        }
    }
    return 1;
}

void COutputWnd::Handle(const CString& text, int category, int style) {
    // Tested as a bit and ahead of everything else: such a report closes both message windows, and
    // its text is neither listed nor logged.
    if ((style & PrWin::StyleHide) != 0) {
        m_windowA.Close();
        m_windowB.Close();
        return;
    }
    const int tab = TabOfCategory(category);
    AddText(text, tab);
    m_logfile.WriteEntry(text, tab, static_cast<unsigned int>(style));
    // Compares the whole value, so a style that matches no case is only listed and logged.
    switch (style) {
    case PrWin::StyleStandard:
    case PrWin::StyleWarning:
        // The message is recorded before Display, so a window created there already shows it.
        m_windowA.AddMessage(text, style == PrWin::StyleStandard ? 0 : 2);
        m_windowA.Display();
        break;
    case PrWin::StyleAlarm:
        m_windowB.AddMessage(text, 3);
        m_windowB.Display();
        break;
    case PrWin::StyleFatal:
        // The box runs its own message loop, so further reports can be handled while it is open.
        // The close is posted only once the box has been answered, and it takes effect after this
        // handler has returned.
        AfxMessageBox(text, MB_OK | MB_ICONERROR);
        if (CWnd* main = AfxGetMainWnd())
            main->PostMessage(WM_CLOSE, 0, 0);
        break;
    default: break;
    }
}
