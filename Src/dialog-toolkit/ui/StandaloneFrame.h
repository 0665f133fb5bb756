#pragma once
// A document-less child frame of the main program's multiple-document frame: it shows one view,
// or a static grid of views, remembers its position and open state under its title, and tells
// one registered user of menu commands, double clicks and its own end.

#include "dialog-toolkit/ui/FensterManager.h"

#include "platform/ui/Frame.h"
#include "platform/ui/Splitter.h"

#include <vector>
#include "dialog-toolkit/FacettaExport.h"

class CView;

// The owner of a frame hears through this interface; FrameLebt is true while a frame that
// registered it exists.
class FACETTA_EXPORT CStandaloneFrameUser {
public:
    CStandaloneFrameUser() = default;
    CStandaloneFrameUser(const CStandaloneFrameUser&) = default;
    CStandaloneFrameUser& operator=(const CStandaloneFrameUser&) = default;
    virtual ~CStandaloneFrameUser() = 0;

    virtual void BeiFrameAbleben() { m_frameAlive = false; }
    virtual void MenueKommando(int) {}
    virtual void FrameEreignis(int, unsigned long, void*, const wchar_t*) {}
    virtual void MausLDoppelKlick(unsigned, CPoint) {}
    virtual void MausRDoppelKlick(unsigned, CPoint) {}
    bool FrameLebt() const { return m_frameAlive; }

private:
    friend class CStandaloneFrameWnd;
    friend class CFreeStandaloneFrame;
    bool m_frameAlive = false;
};

class FACETTA_EXPORT CStandaloneFrameWnd : public CMDIChildWnd {
    DECLARE_DYNCREATE(CStandaloneFrameWnd)
public:
    CStandaloneFrameWnd();
    ~CStandaloneFrameWnd() override;
    CStandaloneFrameWnd(const CStandaloneFrameWnd&) = delete;
    CStandaloneFrameWnd& operator=(const CStandaloneFrameWnd&) = delete;

    static constexpr DWORD kDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW;

    // One view of the class in a frame of the main frame. False when there is no main frame or
    // the frame or its view fails: the frame object is then deleted (as after its window ended)
    // and the user hears of the frame's end.
    BOOL Erzeugen(const CString& title, CRuntimeClass* viewClass, DWORD style = kDefaultStyle);
    // A static grid of rows x columns views, the classes given row by row.
    BOOL SplitFrameErzeugen(const CString& title, int rows, int columns, CRuntimeClass* const* viewClasses);
    // The view of a pane; null when not split, outside the grid or not a view.
    CView* GetSplitPane(int row, int column) const;

    // One user per frame; a later call replaces the earlier one.
    void BitteUmNachricht(CStandaloneFrameUser* user);
    // The registered user; null when none is registered or it heard of the frame's end.
    CStandaloneFrameUser* User() const { return m_userRegistered ? m_user : nullptr; }
    // The size of the grid's first row and column (before SplitFrameErzeugen).
    void SetInitialPaneSize(CSize size) { m_paneSize = size; }
    // The grid's splitter; no window when the frame is not split.
    const CSplitterWnd& Splitter() const { return m_splitter; }
    CSplitterWnd& Splitter() { return m_splitter; }
    void MenueKommando(int command);
    void FensterWeg();
    void FensterpositionSpeichern();
    void FensterpositionLaden();
    void EnableCloseButton(bool enable);
    CFensterManager& FensterManager() { return m_fensterManager; }
    const CFensterManager& FensterManager() const { return m_fensterManager; }
    // The frame never shows as a tab of its own in the shell's program bar.
    virtual BOOL CanShowOnTaskBarTabs() { return FALSE; }

    static void SetTouchFreeze(bool freeze) { g_touchFreeze = freeze; }
    static bool IsInTouchFreeze() { return g_touchFreeze; }
    static bool g_touchFreeze;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void ActivateFrame(int nCmdShow = -1) override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDblClk(UINT flags, CPoint point);
    void OnMoving(UINT side, LPRECT rect);
    void OnSizing(UINT side, LPRECT rect);
    DECLARE_MESSAGE_MAP()

private:
    // Initial update, icon and the user's alive flag after the window exists.
    void Finish();
    static bool HasMainFrame();
    // Ends a frame that could not be made; the object is gone afterwards.
    BOOL Fail();

    CFensterManager m_fensterManager;
    HICON m_icon = nullptr;
    bool m_split = false;
    CSplitterWnd m_splitter;
    int m_rows = 0;
    int m_columns = 0;
    std::vector<CRuntimeClass*> m_viewClasses;
    CSize m_paneSize{100, 100};
    bool m_userRegistered = false;
    CStandaloneFrameUser* m_user = nullptr;
};
