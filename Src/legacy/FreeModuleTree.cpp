/*
 * Builds a module tree from a resource list, runs its modules through their start and shutdown
 * modes and mirrors it in an optional window. Creation sets the top module, CallSpecial starts the
 * modules, and DeleteModules ends them. Commands reach the tree through its own dispatcher, whose
 * handlers update the window if one is open. The window belongs to the window library: the tree
 * only borrows the pointer and drops it when FrameEnded is called.
 */
#include "legacy/FreeModuleTree.h"

#include "Bellcove/PrWin.h"
#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"

#include <atomic>

namespace {

constexpr wchar_t kClientName[] = L"The Tree Itself";
constexpr int kPlaceholderBitmap = 12;

// A function-local static exists from its first use, so a library can register during its own
// static start-up whatever the order of initialisation.
std::atomic<antrel::FreeTreeWindows*>& RegisteredFreeTreeWindows() {
    static std::atomic<antrel::FreeTreeWindows*> windows{nullptr};
    return windows;
}

// The registered parameter of "AddModuleToTreeView".
int g_add = 1;

}  // namespace

void antrel::RegisterFreeTreeWindows(FreeTreeWindows* windows) { RegisteredFreeTreeWindows() = windows; }

antrel::FreeTreeWindows* antrel::GetFreeTreeWindows() { return RegisteredFreeTreeWindows().load(); }

CFreeModuleTree::CFreeModuleTree() : m_dispatcher(std::make_unique<CCommandDispatcher>()) {
    m_dispatcher->AddClient(L"RepaintTree", this, AsCommandHandler(&CFreeModuleTree::OnRepaintTree), kClientName,
                            nullptr);
    // Adding and removing share one handler. Only the parameter tells them apart: non-null means
    // add, null means remove, and the value behind it is not read.
    m_dispatcher->AddClient(L"AddModuleToTreeView", this, AsCommandHandler(&CFreeModuleTree::OnAddRemoveModule),
                            kClientName, &g_add);
    m_dispatcher->AddClient(L"RemoveModuleFromTreeView", this, AsCommandHandler(&CFreeModuleTree::OnAddRemoveModule),
                            kClientName, nullptr);
}

CFreeModuleTree::~CFreeModuleTree() {
    // Closed while the tree is still whole, because the ending window calls back into it.
    OpenView(0);
    m_dispatcher.reset();
}

int CFreeModuleTree::Create(CResourceSea* sea, wchar_t const* listName) {
    return Creation(sea, listName) == 0 ? 0 : CallSpecial();
}

int CFreeModuleTree::Creation(CResourceSea* sea, wchar_t const* listName) {
    // A tree is built only into an empty object; DeleteModules makes it empty again.
    ASSERT(m_top == nullptr);
    if (m_title.IsEmpty())
        m_title = listName ? listName : L"";
    m_top = CModuleMaker::MakeModules(sea, listName ? listName : L"", nullptr, m_dispatcher.get());
    if (m_top) {
        m_top->SetParent(nullptr);
        m_top->SetTopModule(m_top);
        m_top->PostCreate();
        return 1;
    }
    // The placeholder gives the tree a top module even after a failed build, so a view has
    // something to show. The result 0 still makes Create skip CallSpecial.
    m_top = new CModule(CString(), kPlaceholderBitmap);
    m_top->SetUserIfName(L"Empty Tree");
    m_top->SetBitmapId(0);
    m_top->Create(L"Empty", nullptr);
    return 0;
}

int CFreeModuleTree::CallSpecial() {
    const int modules = CModuleMaker::InitModuleProperties(m_top) + 1;
    // The order matters: every module is sent the create step before the post-create step, and
    // idle comes last.
    m_dispatcher->ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate);
    m_dispatcher->ProcessCommand(mcSetSpecialMode, 2, nullptr, mcPostCreate);
    m_dispatcher->ProcessCommand(mcSetSpecialMode, 5, nullptr, mcIdle);
    return modules;
}

int CFreeModuleTree::WriteBack(CResourceSea* sea, wchar_t const* listName) {
    ASSERT(m_top != nullptr);
    return m_top ? CModuleMaker::WriteBack(sea, listName, m_top) : 0;
}

void CFreeModuleTree::DeleteModules() {
    // The view would show deleted modules.
    OpenView(0);
    // Shutdown is sent while all modules still exist; deletion starts only afterwards.
    m_dispatcher->ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
    delete m_top;
    m_top = nullptr;
}

void CFreeModuleTree::BaumBebildern(HINSTANCE module, unsigned int bitmap, int count) {
    m_pictureModule = module;
    m_pictureBitmap = bitmap;
    m_pictureCount = count;
}

void CFreeModuleTree::OpenView(int open) {
    if (!open) {
        // The pointer is not cleared here; that happens when the window reports its end through
        // FrameEnded.
        if (m_window)
            m_window->Close();
        return;
    }
    if (!m_window) {
        antrel::FreeTreeWindows* windows = antrel::GetFreeTreeWindows();
        if (!windows) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: no window library loaded (AntrelUi)\n",
                          m_title.GetString());
            return;
        }
        // A window that could not be made leaves the tree without one.
        m_window = windows->OpenFreeTreeWindow(*this, m_title);
        if (!m_window)
            return;
    }
    // Also done for a window already open, since the modules may have been rebuilt. Rebuild comes
    // last so that it works with the new top module and pictures.
    m_window->SetTopModule(m_top);
    if (m_pictureCount > 0)
        m_window->SetImages(m_pictureModule, m_pictureBitmap, m_pictureCount);
    m_window->Rebuild();
}

long CFreeModuleTree::DoCommand(CString command, unsigned long value, void* data, wchar_t const* text) {
    return m_dispatcher->ProcessCommand(command, value, data, text);
}

CModule* CFreeModuleTree::FindModule(CString name) { return m_top ? m_top->FindModuleByName(name) : nullptr; }

long CFreeModuleTree::OnRepaintTree(unsigned long, void const* data, wchar_t const*, void const*) {
    if (!m_window)
        return 0;
    m_window->Rebuild();
    // The module is optional: without one the view is rebuilt but not scrolled.
    if (auto const* module = static_cast<CModule const*>(data))
        m_window->EnsureVisible(module->TreeItem());
    return 0;
}

long CFreeModuleTree::OnAddRemoveModule(unsigned long value, void const* data, wchar_t const*, void const* parameter) {
    if (!m_window)
        return 0;
    auto* module = const_cast<CModule*>(static_cast<CModule const*>(data));
    if (!module)
        return 0;
    CModule* container = module->ContainerModule();
    // A module without a container has no parent item to be placed under, so the whole view is
    // rebuilt and the answer is 0.
    if (!container)
        return OnRepaintTree(0, module, L"", nullptr);
    if (parameter) {
        module->SetTreeItem(m_window->InsertModuleItem(container, module));
        // With a value of 0 the item is inserted without expanding or scrolling the view.
        if (value) {
            m_window->Expand(container->TreeItem());
            m_window->EnsureVisible(module->TreeItem());
        }
    } else {
        m_window->RemoveModuleItem(module);
        m_window->EnsureVisible(container->TreeItem());
    }
    return 1;
}
