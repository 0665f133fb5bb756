#pragma once
// The output window: the docking pane in which every report of the system ends up, in five
// tabs (one list per category), raising the two message windows for standard, warning and
// alarm messages, closing the program after a fatal one, and handing every message to the log
// files. PostText may be called on any thread; everything else runs on the main thread.

#include "main-application/ui/LogfileDialog.h"
#include "main-application/ui/Meldungsfenster.h"

#include "Bellcove/PrWin.h"

#include "platform/core/Time.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Frame.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/TabCtrl.h"

#include <array>
#include <functional>
#include <memory>
#include "main-application/SonvaraMainExport.h"

// One tab's list: lines appended at the end, at most 1000, an open last line continued by the
// next text, optional time stamps.
class SONVARAMAIN_EXPORT COutputList : public CListBox {
public:
    static constexpr int kMaxLines = 1000;
    // Room of a time-stamped line, terminator included.
    static constexpr int kLineBuffer = 1000;
    static constexpr UINT ContextMenuId = 182;
    static constexpr const wchar_t* ContextMenuName = L"OutputPopup";
    enum : UINT {
        CmdAppendEmptyLine = 32812,
        CmdTimeStamps = 32894,
        CmdCopy = 57634,
        CmdDeleteLine = 57632,
        CmdDeleteAll = 57633,
        CmdLogFile = 32810,
        CmdHide = 149
    };

    COutputList() = default;

    void AddLine(const wchar_t* text, bool complete);
    void SetLogfileDialog(CLogfileDialog* dialog) { m_logfile = dialog; }
    bool TimeStamps() const { return m_timeStamps; }
    void SetTimeStamps(bool on) { m_timeStamps = on; }
    bool LineOpen() const { return m_lineOpen; }
    // The selected lines, or all when none is selected, each followed by CR LF.
    CString CopyText() const;
    // Local time of the stamps; tests move it.
    void SetClock(std::function<CTime()> clock) { m_clock = std::move(clock); }

protected:
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnAppendEmptyLine();
    void OnTimeStamps();
    void OnUpdateTimeStamps(CCmdUI* state);
    void OnEditCopy();
    void OnDeleteLine();
    void OnDeleteAll();
    void OnLogFile();
    void OnHide();
    DECLARE_MESSAGE_MAP()

private:
    bool m_lineOpen = false;
    bool m_timeStamps = false;
    wchar_t m_line[kLineBuffer] = {};
    CLogfileDialog* m_logfile = nullptr;
    std::function<CTime()> m_clock;
};

class SONVARAMAIN_EXPORT COutputWnd : public CDockablePane {
public:
    static constexpr int kTabs = 5;
    static constexpr UINT kTextMessage = WM_USER + 1001;
    static constexpr UINT kPaneId = 149;
    static constexpr UINT kTabControlId = 1;

    COutputWnd();
    ~COutputWnd() override;

    // Any thread.
    void PostText(PrWin::Category category, PrWin::Style style, const wchar_t* text);
    void ActivateTab(int tab);
    void UpdateTabNames();
    void SaveTimestampSettings();
    void ShowLogfileDialog();
    CLogfileDialog& GetLogfileDialog() { return m_logfile; }

    // The tab of a category: 2 -> 0, 1 -> 1, 4 -> 2, 8 -> 3, 16 -> 4, anything else -> 1.
    static int TabOfCategory(int category);

    // For the frame and tests.
    COutputList& List(int tab) { return m_lists[static_cast<size_t>(tab)]; }
    CTabCtrl& Tabs() { return m_tabs; }
    CMeldungsfenster& WindowA() { return m_windowA; }
    CMeldungsfenster& WindowB() { return m_windowB; }
    void AddText(const CString& text, int tab);
    // Sizes the tab control to the client area and the lists to its display area.
    void AdjustLayout() override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnTextMessage(WPARAM wParam, LPARAM lParam);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()

private:
    void ShowActiveList();
    void Handle(const CString& text, int category, int style);
    void UpdateFirstLines();

    CFont m_courier;
    CFont m_consolas;
    CTabCtrl m_tabs;
    std::array<COutputList, kTabs> m_lists;
    CPrWinHelper m_queue;
    CMeldungsfenster m_windowA;
    CMeldungsfenster m_windowB;
    CLogfileDialog m_logfile;
    // Each tab's first line as listed (its time stamp too) and its text, while the list starts
    // with it: a language change gives it in the new language.
    std::array<CString, kTabs> m_firstLines;
    std::array<CString, kTabs> m_firstTexts;
};
