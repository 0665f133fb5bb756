#pragma once
// The module tree manager of libraries that keep a module tree of their own: it shows that tree
// in a tree view inside a stand-alone frame and updates the view itself when modules are
// repainted, added or removed. Main thread only.

#include "module-framework/ModuleTreeManager.h"

#include "dialog-toolkit/ui/StandaloneFrame.h"
#include "module-framework/NodaraUiExport.h"

class CModuleTreeView;

class NODARAUI_EXPORT CModuleTree : public CModuleTreeManager, public CStandaloneFrameUser {
public:
    // The frame's window style: child, visible, overlapped window.
    static constexpr DWORD kFrameStyle = 0x50CF0000;

    CModuleTree();
    // Closes a live frame.
    ~CModuleTree() override;

    // Takes the root and counts the tree, without a broadcast.
    void Init(CModule* root);
    void OpenView(bool activate);
    void CloseView();
    int ViewIsOpen() const { return FrameLebt() ? 1 : 0; }
    void WindowTitle(wchar_t const* title) { m_title = title ? title : L""; }
    CString const& WindowTitle() const { return m_title; }
    CModule* FindModule(CString name) { return CModuleTreeManager::FindModule(name); }

    void RepaintTree(CModule* module) override;
    void AddRemoveModule(CModule* module, bool add, bool expand) override;

    CStandaloneFrameWnd* Frame() const { return FrameLebt() ? m_frame : nullptr; }
    CModuleTreeView* View() const;

    // Own icons of the owning library; used when the size is positive.
    HINSTANCE m_imageModule = nullptr;
    unsigned int m_imageFirstBitmap = 0;
    int m_imageSize = -1;

private:
    CStandaloneFrameWnd* m_frame = nullptr;
    CString m_title;
};
