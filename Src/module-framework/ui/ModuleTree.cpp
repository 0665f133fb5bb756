#include "module-framework/ui/ModuleTree.h"

#include "platform/core/LibraryStrings.h"
#include "module-framework/NodaraLibrary.h"

#include "module-framework/Module.h"
#include "module-framework/ui/ModuleTreeWindow.h"
#include "module-framework/NodaraStrings.h"

namespace {
constexpr unsigned int kSystemConfigurationText = 32;
}

CModuleTree::CModuleTree() = default;

CModuleTree::~CModuleTree() { CloseView(); }

void CModuleTree::Init(CModule* root) {
    SetRoot(root);
    Create(nullptr, nullptr);
}

CModuleTreeView* CModuleTree::View() const {
    if (!FrameLebt() || !m_frame || !m_frame->m_hWnd)
        return nullptr;
    return dynamic_cast<CModuleTreeView*>(m_frame->GetActiveView());
}

void CModuleTree::OpenView(bool activate) {
    if (m_title.IsEmpty())
        m_title = platform::LoadLibraryString(NodaraInstance(), kSystemConfigurationText);
    if (!FrameLebt()) {
        m_frame = new CStandaloneFrameWnd;
        m_frame->BitteUmNachricht(this);
        if (!m_frame->Erzeugen(m_title, RUNTIME_CLASS(CModuleTreeView), kFrameStyle)) {
            // The failed frame is gone and has told this tree so.
            m_frame = nullptr;
            return;
        }
    }
    if (CModuleTreeView* view = View()) {
        view->SetRootModule(RootModule());
        view->SetTreeManager(this);
        if (m_imageSize > 0)
            view->SetImages(m_imageModule, m_imageFirstBitmap, m_imageSize);
        view->FillTree();
    }
    if (activate)
        m_frame->BringWindowToTop();
    else
        ::SetWindowPos(m_frame->m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

void CModuleTree::CloseView() {
    if (FrameLebt() && m_frame && m_frame->m_hWnd)
        m_frame->DestroyWindow();
    m_frame = nullptr;
}

void CModuleTree::RepaintTree(CModule* module) {
    CModuleTreeView* view = View();
    if (!view)
        return;
    view->FillTree();
    if (module && module->TreeItem())
        view->GetTreeCtrl().EnsureVisible(module->TreeItem());
}

void CModuleTree::AddRemoveModule(CModule* module, bool add, bool expand) {
    CModuleTreeView* view = View();
    if (!view || !module)
        return;
    CModule* container = module->ContainerModule();
    if (!container) {
        RepaintTree(module);
        return;
    }
    CTreeCtrl& tree = view->GetTreeCtrl();
    if (add) {
        module->SetTreeItem(view->InsertModuleItem(container, module));
        if (expand) {
            tree.Expand(container->TreeItem(), TVE_EXPAND);
            tree.EnsureVisible(module->TreeItem());
        }
    } else {
        view->DeleteModuleItem(module);
        tree.EnsureVisible(container->TreeItem());
    }
}
