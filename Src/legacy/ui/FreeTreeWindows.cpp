// The window library's side of the free module tree's hook: a free-standing frame with the
// tree view for each tree that opens one, registered while the library is loaded.

#include "legacy/FreeModuleTree.h"
#include "legacy/ui/FreeStandaloneFrame.h"
#include "legacy/ui/ModuleTreeView.h"

#include "dialog-toolkit/ui/StandaloneFrame.h"

#include "platform/core/HookRegistration.h"

namespace {

// One open window of a tree: the frame's user, living until the frame ends.
class FreeTreeWindow : public antrel::FreeTreeWindow, public CStandaloneFrameUser {
public:
    explicit FreeTreeWindow(CFreeModuleTree& tree) : m_tree(tree) {}

    // Null when the frame could not be made (nothing of it is left then).
    static FreeTreeWindow* Open(CFreeModuleTree& tree, CString const& title) {
        auto* window = new FreeTreeWindow(tree);
        window->m_frame = new CFreeStandaloneFrame;
        window->m_frame->BitteUmNachricht(window);
        const bool made =
            window->m_frame->Erzeugen(title, RUNTIME_CLASS(CFreeModuleTreeView)) != 0 && window->View() != nullptr;
        if (made) {
            window->m_opening = false;
            return window;
        }
        // Still opening: a frame that ends now only marks the window as ended.
        if (!window->m_ended) {
            if (window->m_frame->m_hWnd)
                window->m_frame->DestroyWindow();
            else
                delete window->m_frame;
        }
        delete window;
        return nullptr;
    }

    void SetTopModule(CModule* top) override {
        if (CFreeModuleTreeView* view = View())
            view->m_topModule = top;
    }
    void SetImages(HINSTANCE module, unsigned int firstBitmap, int count) override {
        if (CFreeModuleTreeView* view = View())
            view->SetImages(module, firstBitmap, count);
    }
    void Rebuild() override {
        if (CFreeModuleTreeView* view = View())
            view->Rebuild();
    }
    HTREEITEM InsertModuleItem(CModule* container, CModule* module) override {
        CFreeModuleTreeView* view = View();
        return view ? view->InsertModuleItem(container, module) : nullptr;
    }
    void RemoveModuleItem(CModule* module) override {
        if (CFreeModuleTreeView* view = View())
            view->RemoveModuleItem(module);
    }
    void Expand(HTREEITEM item) override {
        if (CFreeModuleTreeView* view = View())
            view->GetTreeCtrl().Expand(item, TVE_EXPAND);
    }
    void EnsureVisible(HTREEITEM item) override {
        if (CFreeModuleTreeView* view = View())
            view->GetTreeCtrl().EnsureVisible(item);
    }
    void Close() override {
        if (m_frame && m_frame->m_hWnd)
            m_frame->DestroyWindow();
    }

    CWnd* Frame() const override { return m_frame; }

    void BeiFrameAbleben() override {
        CStandaloneFrameUser::BeiFrameAbleben();
        m_ended = true;
        m_frame = nullptr;
        if (m_opening)
            return;
        m_tree.FrameEnded();
        delete this;
    }

private:
    CFreeModuleTreeView* View() const {
        return m_frame && m_frame->m_hWnd ? dynamic_cast<CFreeModuleTreeView*>(m_frame->GetActiveView()) : nullptr;
    }

    CFreeModuleTree& m_tree;
    CFreeStandaloneFrame* m_frame = nullptr;
    bool m_opening = true;
    bool m_ended = false;
};

class AntrelUiFreeTreeWindows : public antrel::FreeTreeWindows {
public:
    antrel::FreeTreeWindow* OpenFreeTreeWindow(CFreeModuleTree& tree, CString const& title) override {
        return FreeTreeWindow::Open(tree, title);
    }
};

platform::HookRegistration<
    AntrelUiFreeTreeWindows,
    platform::HookFunctions<antrel::FreeTreeWindows, antrel::RegisterFreeTreeWindows, antrel::GetFreeTreeWindows>>
    g_freeTreeWindows;

}  // namespace
