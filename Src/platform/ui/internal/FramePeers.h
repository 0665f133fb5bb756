#pragma once
// Peers of windows with chrome above their client area (a frame's menu bar, a docking pane's
// caption), and the filling of Qt menus from menu handles. Internal to platform/ui.

#include "platform/ui/Menu.h"
#include "platform/ui/internal/Peer.h"

#include <functional>

class QMenu;
class QMenuBar;
class QLabel;

namespace platform::ui {

// A peer whose client area starts below a strip of chrome of TopInset() pixels.
class InsetPeer : public WndPeer {
public:
    using WndPeer::WndPeer;
    QSize ClientSize() const override;
    void LayoutFrame() override;

protected:
    virtual int TopInset() const = 0;
    // Places the chrome in the strip (0, 0, width, TopInset()).
    virtual void LayoutChrome(int width) = 0;
};

// Frame windows: the menu bar set with SetMenu.
class FramePeer : public InsetPeer {
public:
    using InsetPeer::InsetPeer;
    // Shows the menu (null: none) as the menu bar.
    void SetMenuBar(HMENU menu);

protected:
    int TopInset() const override;
    void LayoutChrome(int width) override;

private:
    QMenuBar* m_menuBar = nullptr;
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
void FillQMenu(QMenu& menu, HMENU source, HWND owner, const std::function<void(UINT)>& onChoose);

}  // namespace platform::ui
