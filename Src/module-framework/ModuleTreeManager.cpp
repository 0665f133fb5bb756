/*
 * Builds one module tree from a configuration list, or takes over a finished one, and sends
 * commands into it through the dispatcher that the manager owns. With a sea, Create makes the
 * modules, sets the root's links, passes them down and then broadcasts the life-cycle steps;
 * DeleteModules broadcasts the shutdown before it deletes. Repaints, additions and removals come
 * in as dispatcher commands and go out as messages posted to the attached window. Sets of modules
 * are kept in the application sea by name and class.
 */
#include "module-framework/ModuleTreeManager.h"

#include "platform/core/LibraryStrings.h"

#include "module-framework/CommandNames.h"
#include "module-framework/Module.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/ModuleWindows.h"
#include "module-framework/NodaraStrings.h"

#include "Fundrel/LibMgr.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Wnd.h"

#include <cassert>

namespace {

constexpr wchar_t kTreeInfo[] = L"The Tree Itself";
constexpr wchar_t kRootName[] = L"Root";

}  // namespace

CModuleTreeManager::CModuleTreeManager() : m_dispatcher(new CCommandDispatcher) {}

CModuleTreeManager::~CModuleTreeManager() { delete m_dispatcher; }

// Makes the root for a configuration that does not yield exactly one top module. The dispatcher is
// connected before root->Create, so it is already in place when that call runs.
CModule* CModuleTreeManager::MakeDefaultRoot() {
    auto* root = new CModule(CString(), CModule::kDefaultBitmapId);
    root->SetUserIfName(platform::LoadLibraryString(nodara_text::Base));
    root->SetBitmapId(0);
    root->ConnectCommandDispatcher(m_dispatcher);
    root->Create(kRootName, nullptr);
    return root;
}

int CModuleTreeManager::Create(CResourceSea* sea, wchar_t const* key) {
    // Without a sea nothing is built or broadcast: a root put in place through SetRoot is counted
    // and the tree commands are registered.
    if (sea == nullptr) {
        if (m_root == nullptr)
            return 0;
        // InitModuleProperties counts the modules below the root, hence the one added: five
        // sub-modules give 6.
        int const count = CModuleMaker::InitModuleProperties(m_root) + 1;
        RegisterTreeCommands();
        return count;
    }
    CResourceList list(sea, key);
    // A single line describes the root itself; no line or several lines become sub-modules of a
    // default root. Three lines without sub-modules of their own, all made, give a count of 4.
    if (list.NrElements() == 1) {
        m_root = CModuleMaker::MakeModules(sea, key, nullptr, m_dispatcher);
        // The one line could not be made: a bare root keeps the program going.
        if (m_root == nullptr)
            m_root = MakeDefaultRoot();
    } else {
        m_root = MakeDefaultRoot();
        CModuleMaker::MakeModules(sea, key, m_root, m_dispatcher);
    }
    // The root's own parent and top module must be right before InitModuleProperties passes such
    // links down to the sub-modules.
    m_root->SetParent(nullptr);
    m_root->SetTopModule(m_root);
    m_root->PostCreate();
    int const count = CModuleMaker::InitModuleProperties(m_root) + 1;
    // The whole tree must be linked by now, because modules look for each other in these steps; a
    // CRailwayStation, for one, connects its wire sub-modules in the first.
    Broadcast(ModeCreate, mcCreate);
    Broadcast(ModePostCreate, mcPostCreate);
    Broadcast(ModeIdle, mcIdle);
    RegisterTreeCommands();
    return count;
}

void CModuleTreeManager::Attach(CModule* root) {
    m_root = root;
    root->SetParent(nullptr);
    root->SetTopModule(root);
    root->ConnectCommandDispatcher(m_dispatcher);
    CModuleMaker::InitModuleProperties(root);
}

// The broadcast needs living modules, so it comes before the delete. Clearing the pointer makes
// FindModule return null afterwards.
void CModuleTreeManager::DeleteModules() {
    Broadcast(ModeShutdown, mcShutdown);
    delete m_root;
    m_root = nullptr;
}

int CModuleTreeManager::WriteBack(CResourceSea* sea, wchar_t const* key) {
    assert(m_root != nullptr);
    if (m_root == nullptr)
        return 0;
    return CModuleMaker::WriteBack(sea, key, m_root);
}

void CModuleTreeManager::ReadModuleList(CModuleList& list, wchar_t const* key) const {
    // Emptied first, so that a missing application sea or tree leaves an empty list and not the
    // old entries.
    list.RemoveAll();
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr || m_root == nullptr)
        return;
    CResourceList lines(sea, key);
    for (bool more = lines.GotoHead(); more; more = lines.GotoNext()) {
        CResourceEntry* line = lines.GetCurrentLine();
        // Here the name is field 0 and the class field 1, the reverse of the module maker's lists,
        // which start with the class.
        CString const name = line->GetString(0);
        CString const className = line->GetString(1);
        CModule* module = m_root->SubModules().FindModule(name, nullptr, -1);
        // A module removed from the configuration, or of another class now, is left out.
        if (module != nullptr && module->ClassName() == className)
            list.AddModule(module);
    }
}

void CModuleTreeManager::WriteModuleList(CModuleList& list, wchar_t const* key) const {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    // The stored lines are replaced as a whole: the key is made a list if need be and emptied
    // before the new lines go in.
    sea->ReplaceNonList(key);
    CResourceList lines(sea, key);
    lines.RemoveAll();
    for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
        // GetNextModule also moves the position on, so the continue below cannot meet the same
        // entry again.
        CModule* module = list.GetNextModule(position);
        // The check must come before Name and ClassName are called, since the list may hold
        // modules that are not in this tree. Without a root each entry is skipped and the stored
        // list ends up empty.
        if (m_root == nullptr || !m_root->SubModules().VerifyModule(module))
            continue;
        CResourceEntry* line = lines.AddLineTail();
        line->SetText(module->Name(), 0);
        line->SetText(module->ClassName(), 1);
    }
}

long CModuleTreeManager::DoCommand(CString command, unsigned long number, void const* data, wchar_t const* text) {
    return m_dispatcher->ProcessCommand(command, number, data, text);
}

CModule* CModuleTreeManager::FindModule(CString const& name) {
    return m_root != nullptr ? m_root->FindModuleByName(name) : nullptr;
}

long CModuleTreeManager::OnRepaintTree(unsigned long, void const* data, wchar_t const*, void const*) {
    RepaintTree(static_cast<CModule*>(const_cast<void*>(data)));
    return 0;
}

// Serves both the add and the remove command; the user data given at registration tells them
// apart. With 1 as user data, add is true and the window gets notice 1; with null it gets 2.
long CModuleTreeManager::OnAddRemoveModule(unsigned long number, void const* data, wchar_t const*,
                                           void const* userData) {
    AddRemoveModule(static_cast<CModule*>(const_cast<void*>(data)), userData != nullptr, number != 0);
    return 0;
}

void CModuleTreeManager::RepaintTree(CModule* module) { PostChange(0, module); }

void CModuleTreeManager::AddRemoveModule(CModule* module, bool add, bool) { PostChange(add ? 1 : 2, module); }

// The notice is posted, so this returns before the window handles it, and the receiver cannot
// assume that a removed module still exists. Without a live window the change is dropped.
void CModuleTreeManager::PostChange(unsigned int what, CModule* module) {
    if (m_window == nullptr || !m_window->IsWindow())
        return;
    m_window->PostMessage(kChangeNotice, what, reinterpret_cast<LPARAM>(module));
}

void CModuleTreeManager::CallModulePopupCommand(CModule* module, unsigned int command) {
    if (module == nullptr)
        return;
    if (command == 0 || command == 100)
        AfxMessageBox(module->InfoText(), MB_ICONINFORMATION);
    else
        module->ProcessContextMenu(static_cast<int>(command));
}

CMenu* CModuleTreeManager::BuildModulePopupMenu(CMenu& menu, CModule* module, int favouriteMode) {
    nodara::ModuleWindows* windows = nodara::ModuleWindowsOrReport(L"Module menu");
    return windows != nullptr ? windows->BuildModulePopupMenu(menu, module, favouriteMode) : nullptr;
}

void CModuleTreeManager::CallModulePopupMenu(CModule* module, CPoint point, CWnd* owner, int favouriteMode) {
    if (nodara::ModuleWindows* windows = nodara::ModuleWindowsOrReport(L"Module menu"))
        windows->TrackModulePopupMenu(module, point, owner, favouriteMode);
}

// The step travels twice, as number and as text: the first broadcast of Create carries 1 together
// with mcCreate.
void CModuleTreeManager::Broadcast(SpecialMode code, wchar_t const* text) {
    DoCommand(mcSetSpecialMode, code, nullptr, text);
}

void CModuleTreeManager::RegisterTreeCommands() {
    m_dispatcher->AddClient(L"RepaintTree", this, AsCommandHandler(&CModuleTreeManager::OnRepaintTree), kTreeInfo,
                            nullptr);
    // The 1 is only a non-null mark for OnAddRemoveModule and is never used as an address.
    m_dispatcher->AddClient(L"AddModuleToTreeView", this, AsCommandHandler(&CModuleTreeManager::OnAddRemoveModule),
                            kTreeInfo, reinterpret_cast<void*>(1));
    m_dispatcher->AddClient(L"RemoveModuleFromTreeView", this, AsCommandHandler(&CModuleTreeManager::OnAddRemoveModule),
                            kTreeInfo, nullptr);
}
