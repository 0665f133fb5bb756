#pragma once
// Peers of windows with chrome above their client area (a frame's menu bar, a docking pane's
// caption), and the filling of Qt menus from menu handles. Internal to platform/ui.

#include "platform/ui/Menu.h"
#include "platform/ui/internal/Peer.h"

#include <functional>

class QMenu;
class QMenuBar;
class QLabel;
class QToolButton;

namespace platform::ui {

// A peer whose client area starts below a strip of chrome of TopInset() pixels.
class InsetPeer : public WndPeer {
public:
    using WndPeer::WndPeer;
    QSize ClientSize() const override;
    void LayoutFrame() override;

protected:
    virtual int TopInset() const = 0;
    // A border around chrome and client area together (none by default).
    virtual QMargins Border() const { return {}; }
    // Places the chrome in the strip (Border().left(), Border().top(), width, TopInset()).
    virtual void LayoutChrome(int width) = 0;
};

// Frame windows: the menu bar set with SetMenu.
// A frame that is a child window (a child frame of an MDI client) draws what the system draws
// around a window of its own: a sizing border (WS_THICKFRAME) or a thin one (WS_BORDER), a
// caption with the window's text (WS_CAPTION) and a close button (WS_SYSMENU). The caption moves
// the window, the border sizes it, both bring it to the top of its siblings (WM_CHILDACTIVATE).
class FramePeer : public InsetPeer {
public:
    using InsetPeer::InsetPeer;
    ~FramePeer() override;
    // Shows the menu (null: none) as the menu bar.
    void SetMenuBar(HMENU menu);
    // A child frame's caption in the active (the active child of its MDI frame) or inactive colours.
    void ShowCaptionActive(bool active);
    // How far below the window's top its caption ends (border and caption; 0 without a caption).
    int CaptionBottom() const;

protected:
    int TopInset() const override;
    QMargins Border() const override;
    void LayoutChrome(int width) override;
    void ApplyStyle(DWORD style) override;
    void ApplyText(const QString& text) override;

private:
    class ChildChrome;
    QMenuBar* m_menuBar = nullptr;
    ChildChrome* m_chrome = nullptr;
};

// The window class name of frame windows (FramePeer) and of docking panes (caption peer).
constexpr const wchar_t* kFrameClass = L"AfxFrameWnd";
constexpr const wchar_t* kPaneClass = L"AfxDockablePane";

// A string resource of the current resource module; empty when there is none.
inline CString ResourceString(UINT id) {
    CString text;
    platform::LoadStringResource(id, text);
    return text;
}

// Fills a Qt menu from a menu handle: popups become submenus (filled when they open, after
// WM_INITMENUPOPUP to `owner`); choosing an item calls onChoose with its id.
// afterFill, when given, shapes each filled menu, its submenus first.
void FillQMenu(QMenu& menu, HMENU source, HWND owner, const std::function<void(UINT)>& onChoose,
               const std::function<void(QMenu&)>& afterFill = {});

// A bar of the frame shows the frame's menu: `show` gets the menu (null: none) whenever the
// frame's menu changes, and the frame keeps no menu row of its own. An empty `show` gives the
// menu back to the frame.
void SetMenuHost(HWND frame, std::function<void(HMENU)> show);

}  // namespace platform::ui
