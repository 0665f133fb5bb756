#pragma once
// Two further hosts of a scope. CnScopeContainerWindow: a plain child window holding one scope
// that fills it, with its own wheel handling and an optional user that hears of double clicks,
// Ctrl + right clicks and the end of the scope. CnScopeBalloon: a pop-up scope in a stand-alone
// frame of the main frame, shown, fed and dismissed with a few calls; every operation does
// nothing once the user has closed the window. Main thread only.

#include "plot/ui/Scope.h"

#include "platform/core/Wnd.h"

#include <memory>
#include "plot/TraceonExport.h"

class CVisDataItem;
class CnScopeView;
class CStandaloneFrameWnd;
class CStandaloneFrameUser;

// Hears what happens in a container window; each operation does nothing here. Users are never
// deleted through this interface.
class TRACEON_EXPORT CnScopeContainerUser {
public:
    CnScopeContainerUser() = default;
    CnScopeContainerUser(CnScopeContainerUser const&) {}
    CnScopeContainerUser& operator=(CnScopeContainerUser const&) { return *this; }

    // The container's scope is about to be destroyed.
    virtual void OnScopeDestruction() {}
    // Left double click, point in the container's client coordinates.
    virtual void OnDblClick(unsigned flags, CPoint point) {
        static_cast<void>(flags);
        static_cast<void>(point);
    }
    // Right button pressed with Ctrl held, point in screen coordinates.
    virtual void OnRButtonDownCtrl(CPoint point) { static_cast<void>(point); }

protected:
    ~CnScopeContainerUser() = default;
};

class TRACEON_EXPORT CnScopeContainerWindow : public CWnd {
    DECLARE_DYNAMIC(CnScopeContainerWindow)
public:
    static constexpr wchar_t const* kWindowName = L"ScopeContainerWindow";

    CnScopeContainerWindow();
    ~CnScopeContainerWindow() override;
    CnScopeContainerWindow(CnScopeContainerWindow const&) = delete;
    CnScopeContainerWindow& operator=(CnScopeContainerWindow const&) = delete;

    // Registers the window class (redrawn on size changes, double clicks, no cursor, no
    // background, no icon) and creates the window; the scope is made with it. When the class
    // cannot be registered a message box says so and no window is made.
    void Create(CWnd* parent, CRect rect, unsigned long style, unsigned id);
    CnScope* DasScope() { return Scope.get(); }
    void SetUser(CnScopeContainerUser* user) { Benutzer = user; }

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    // Ctrl: zoom (out towards the user), else one scale step; Shift selects x, otherwise y.
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnDestroy();

protected:
    DECLARE_MESSAGE_MAP()

    std::unique_ptr<CnScope> Scope;
    CnScopeContainerUser* Benutzer = nullptr;
};

class TRACEON_EXPORT CnScopeBalloon {
public:
    explicit CnScopeBalloon(CString const& title = CString(), bool show = true, CStandaloneFrameUser* user = nullptr);
    // Copies refer to the same window. The window stays open when the balloon goes.
    CnScopeBalloon(CnScopeBalloon const&) = default;
    CnScopeBalloon& operator=(CnScopeBalloon const&) = default;
    ~CnScopeBalloon() = default;

    // True while the window this balloon made still exists.
    bool OnScreen() const;
    // Opens a new (empty) window when none is on screen, else brings the window to the top.
    bool EnsureVisible();
    void Close();
    // The new curve's number (the scope keeps a copy of the data); -1 when not on screen.
    int Show(CVisDataItem const* data, unsigned colourIndex, unsigned pane);
    void Update(int number, CVisDataItem const* data);
    // A negative number removes every curve.
    void Dismiss(int number);
    void TreppenDarstellung(bool on);
    void VorbereitenFuerSpektren();
    void VorbereitenFuerTracks();
    void Autoscale();
    void SetTitle(CString const& title);
    void SetTexts(CString title, CString text1, CString text2);
    void SetPrintTexts(CString text1, CString text2);
    // Prints without a print dialog.
    void Print();
    void SetCurveMoreText(int number, CString text);
    CnScope* DasScope();

private:
    bool display();

    CString Titel;
    CStandaloneFrameWnd* Rahmen = nullptr;
    CStandaloneFrameUser* Benutzer = nullptr;
    CnScopeView* View = nullptr;
    // The frame's window: OnScreen looks it up and never touches a frame that went with it.
    HWND FrameWindow = nullptr;
};
