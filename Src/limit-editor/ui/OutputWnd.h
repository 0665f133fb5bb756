#pragma once
// The limit editor's output pane: every report of the program and of the suite's libraries, in
// three tabs (General, Find, Debug), at most 1000 lines each; warnings and errors also as a
// message box, a fatal one closing the main window. PostTextMessage may be called on any
// thread; the texts are taken out and shown on the window's thread only.

#include "Bellcove/PrWin.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DockablePane.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/TabCtrl.h"

#include <array>
#include <vector>
#include "limit-editor/ui/KestrimUiExport.h"

// One tab's lines; the last line stays open while the text that made it had no line break.
class KESTRIMUI_EXPORT COutputList : public CListBox {
public:
    static constexpr int kMaxLines = 1000;
    enum : UINT {
        CmdAddEmptyLine = 32771,
        CmdCopy = 57634,
        CmdClear = 57632,
        CmdClearAll = 57633,
        CmdHide = 149
    };
    // The lists' context menu, among the frame's popup menus.
    static constexpr UINT ContextMenuId = 182;
    static constexpr const wchar_t* ContextMenuName = L"Popup";

    void AddLine(const wchar_t* text, bool closed);
    bool LastLineOpen() const { return m_lastOpen; }
    // The selected lines (at most 1000), or every line when none is selected, each with CR LF.
    CString CopyText() const;

    void OnAddEmptyLine();
    void OnEditCopy();
    void OnClear();
    void OnClearAll();
    void OnHide();

protected:
    void OnContextMenu(CWnd* pWnd, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    bool m_lastOpen = false;
};

class KESTRIMUI_EXPORT COutputWnd : public CDockablePane {
public:
    static constexpr int kTabs = 3;
    static constexpr UINT kTextMessage = 0x0400 + 1001;

    COutputWnd();
    ~COutputWnd() override;

    // Any thread.
    void PostTextMessage(const wchar_t* text, PrWin::Category category, PrWin::Style style);
    void AddText(const CString& text, int tab);
    void UpdateFonts();
    // 0 General (category 1 and every other), 1 Find (4), 2 Debug (16).
    static int TabOfCategory(int category);
    // The message box of a style: 0 none (styles 0 and 1), else its type.
    static UINT BoxOfStyle(int style);

    COutputList& List(int tab) { return m_lists[static_cast<size_t>(tab)]; }
    CTabCtrl& Tabs() { return m_tabs; }
    // Takes every queued text out now, as the window's message does.
    LRESULT OnTextMessage(WPARAM, LPARAM);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()

private:
    void Handle(const CString& text, int category, int style, std::array<bool, kTabs>& added);
    void AddLines(const CString& text, int tab);
    void ScrollToEnd(int tab);
    void ShowActiveList();
    void Layout();

    CTabCtrl m_tabs;
    std::array<COutputList, kTabs> m_lists;
    CFont m_fixedFont;
    CPrWinHelper m_queue;
};
