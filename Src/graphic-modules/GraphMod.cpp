// The graphic-module base: tree, users, commands, drawing passes and units.

#include "graphic-modules/GraphMod.h"

#include "graphic-modules/GOutputWndContainer.h"
#include "graphic-modules/OrbelleStrings.h"
#include "graphic-modules/OrbelleWindows.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"
#include "module-framework/RawDataWires.h"

#include "platform/core/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <stdexcept>

IMPLEMENT_DYNCREATE(CGraphMod, CModule)

float const CGraphMod::s_globalScaleFactor = 100.0F;

namespace {

// Module lists are named "<name>.Modules" in a buffer of 80 characters.
constexpr int kMaxModuleName = 71;

}  // namespace

// Copies at most kNameSize - 1 characters, which leaves the last place for the terminator. A
// longer name is cut, and Is then no longer matches it in full.
CGraphModCommand::CGraphModCommand(wchar_t const* name, int value) : constructionValue(value) {
    if (name != nullptr)
        std::wcsncpy(commandName, name, kNameSize - 1);
}

bool CGraphModCommand::Is(wchar_t const* name) const { return std::wcscmp(commandName, name) == 0; }

// Gives the reason for a refusal, or an empty string when the name can be used.
CString GraphModNameProblem(CString const& name, CModule const* parent) {
    // 71 characters, the 8 of ".Modules" and the terminator fill the 80 exactly.
    if (name.GetLength() > kMaxModuleName)
        return L"module name longer than 71 characters";
    for (CModule const* up = parent; up != nullptr; up = up->ContainerModule()) {
        if (up->Name() == name)
            return L"module name equal to that of an enclosing module";
        // A module can be its own container; without this stop the climb would not end.
        if (up->ContainerModule() == up)
            break;
    }
    // Settings are keyed by module name: two modules of one page of the same name would share
    // them, and each would build the same module list again.
    if (auto const* graphicParent = dynamic_cast<CGraphMod const*>(parent))
        if (CGraphMod* top = graphicParent->TopGraphModule()) {
            if (top->HasModuleNamed(name))
                return L"module name already on the page";
            // A page writes its own module lines under "Page", whatever its name.
            if (name == L"Page" && dynamic_cast<CGOutputWndContainer*>(top) != nullptr)
                return L"module name 'Page' is the page's own";
        }
    return CString();
}

// The application's sea is only the starting value: Create replaces both by the parent's for a
// module that has a graphic parent.
CGraphMod::CGraphMod()
    : CModule(CString(), kDefaultBitmapId), m_sea(CSeaBase::ApplicationSea()),
      m_projectSea(CSeaBase::ApplicationSea()) {}

CGraphMod::~CGraphMod() {
    if (orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows())
        windows->ModuleGoes(*this);
}

void CGraphMod::Create(CString const& name, CModule* parent) {
    // Checked before the base class runs, so a refused module has not been created when the
    // exception leaves. Callers must be ready for std::invalid_argument.
    CString const problem = GraphModNameProblem(name, parent);
    if (!problem.IsEmpty()) {
        CResourceSea* sea = nullptr;
        if (auto* graphicParent = dynamic_cast<CGraphMod*>(parent))
            sea = graphicParent->TheSea();
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: module '%s' refused: %s\n",
                      sea != nullptr ? sea->Filename().GetString() : L"?", name.GetString(), problem.GetString());
        throw std::invalid_argument("graphic module name refused");
    }
    CModule::Create(name, parent);
    auto* graphicParent = dynamic_cast<CGraphMod*>(parent);
    // Without a graphic parent the module is the top of its own tree. Otherwise it takes over the
    // parent's top and seas, so the parent must have been through Create first.
    if (graphicParent == nullptr) {
        m_topGraphModule = this;
    } else {
        m_topGraphModule = graphicParent->TopGraphModule();
        m_sea = graphicParent->TheSea();
        m_projectSea = graphicParent->TheProjectSea();
    }
    // While a build keeps its set of names, each new module enters its own, or the next duplicate
    // check would miss it.
    if (m_topGraphModule != nullptr && m_topGraphModule->m_namesOfBuild)
        m_topGraphModule->m_namesOfBuild->insert(name.GetString());
}

// During a build the set answers without a walk through the tree, which would otherwise be
// repeated for each module added. Outside a build the tree itself is searched.
bool CGraphMod::HasModuleNamed(CString const& name) {
    if (m_namesOfBuild)
        return m_namesOfBuild->count(name.GetString()) != 0;
    return FindModuleByName(name) != nullptr;
}

void CGraphMod::BeginNamesOfBuild() {
    m_namesOfBuild = std::make_unique<std::unordered_set<std::wstring>>();
    CObList all;
    // Bits 0 takes the graphic modules of the whole sub-tree, this one included, so names given
    // before the build began count as taken.
    FindGraphMods(0, &all, 0, nullptr);
    for (POSITION position = all.GetHeadPosition(); position != nullptr;)
        m_namesOfBuild->insert(static_cast<CGraphMod*>(all.GetNext(position))->Name().GetString());
}

void CGraphMod::PostCreate() {
    CModule::PostCreate();
    CModuleInputWire::FindAndConnectInWire(this, AsCommandHandler(&CGraphMod::OnGraphModCmd), UserIfName(), nullptr,
                                           true);
}

void CGraphMod::OnPopupDialog() {
    if (orbelle::OrbelleWindows* windows = orbelle::OrbelleWindowsOrReport(L"Settings"))
        windows->ShowPropertySheet(*this);
}

CGModPropSheet* CGraphMod::ExportPropSheet() {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    // The top module is null until Create has run, and there is no sheet before that.
    return windows != nullptr && m_topGraphModule != nullptr ? windows->PropSheetOf(*this) : nullptr;
}

CPropertySheet* CGraphMod::ExportPropSheetBase() {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    return windows != nullptr && m_topGraphModule != nullptr ? windows->PropSheetBaseOf(*this) : nullptr;
}

void CGraphMod::AddPropPage(CPropertyPage* page) {
    if (page == nullptr)
        return;
    // The list holds the bare pointer until RemovePropPage, and nothing here deletes the page. A
    // page about to go must be removed first.
    m_pagesBehind.push_back(page);
    if (orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows())
        windows->PropPageAdded(*this, page, false);
}

void CGraphMod::AddPropPageFront(CPropertyPage* page) {
    if (page == nullptr)
        return;
    // The latest page comes first: adding A and then B gives B, A.
    m_pagesInFront.insert(m_pagesInFront.begin(), page);
    if (orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows())
        windows->PropPageAdded(*this, page, true);
}

void CGraphMod::RemovePropPage(CPropertyPage* page) {
    if (page == nullptr)
        return;
    // Both lists are searched, so the caller need not know at which end the page was added.
    std::erase(m_pagesInFront, page);
    std::erase(m_pagesBehind, page);
    if (orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows())
        windows->PropPageRemoved(*this, page);
}

void CGraphMod::SetDialogData() {
    if (orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows())
        windows->RefreshPropertySheet(*this);
}

// The numbers of the entries are the ones ProcessContextMenu switches on, so the two must be
// changed together.
int CGraphMod::BuildContextMenu(CMenu* menu) {
    std::vector<orbelle::ContextMenuEntry> entries{
        {OrbelleLoadString(orbelle_text::Settings), 1, true, false},
        {OrbelleLoadString(orbelle_text::NewSubModule), 2, false, false},
        {OrbelleLoadString(orbelle_text::DeleteSubModule), 3, false, false},
    };
    CObList siblings;
    // Copying is offered only when the page has sibling pages to copy from.
    if (auto* top = dynamic_cast<CGOutputWndContainer*>(TopGraphModule());
        top != nullptr && top->FindSiblingPages(&siblings) > 0)
        entries.push_back({OrbelleLoadString(orbelle_text::CopyModuleFrom), 4, false, false});
    entries.push_back({CString(), 0, false, true});
    entries.push_back({OrbelleLoadString(orbelle_text::ShowRegisteredDataSources), 5, false, false});
    if (orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows())
        windows->BuildContextMenu(menu, entries);
    // The highest number in use, returned also when entry 4 is left out or nothing could be built.
    return 5;
}

void CGraphMod::ProcessContextMenu(int n) {
    if (n == 1) {
        OnPopupDialog();
    } else if (n == 2) {
        NeuesSubmodul2();
    } else if (n == 3) {
        NeuesSubmodul();
    } else if (n == 4) {
        // The tree is repainted only when a module was really taken over, with that module as the
        // command's data.
        if (CGraphMod* copy = GraphmodUebernehmen())
            DispatchTreeCommand(L"RepaintTree", copy);
    } else if (n == 5) {
        AfxMessageBox(RegisteredUsersText(), MB_OK | MB_ICONINFORMATION);
    }
}

// Builds the text for the message box and prints the same names to the output window. Without
// users only the box text is made.
CString CGraphMod::RegisteredUsersText() {
    CString text = UserIfName();
    if (m_users.empty()) {
        text += L"\r\n";
        text += OrbelleLoadString(orbelle_text::NoRegisteredDataSources);
        return text;
    }
    CString const heading = OrbelleLoadString(orbelle_text::ShowRegisteredDataSources);
    PrWin::Output(PrWin::CatInternal, L"\n%s: %s\n", UserIfName().GetString(), heading.GetString());
    for (CGraphModUser* user : m_users) {
        text += L"\r\n";
        text += user->UserName();
        PrWin::Output(PrWin::CatInternal, L"\t%s\n", user->UserName().GetString());
    }
    PrWin::Output(PrWin::CatInternal, L"\n");
    text += L"\r\n\r\n(--> Stdout)";
    return text;
}

// Returns a list of its own, so callers can go on looping while the submodule list changes. The
// pointers are not owned, and one to a module deleted meanwhile stays in it. Submodules that are
// not graphic are left out.
std::vector<CGraphMod*> CGraphMod::GraphSubModules() const {
    std::vector<CGraphMod*> result;
    CModuleList const& list = SubModules();
    for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
        if (auto* sub = dynamic_cast<CGraphMod*>(list.GetNextModule(position)))
            result.push_back(sub);
    }
    return result;
}

CWnd* CGraphMod::PageWindow() {
    // The top module has no window at this level, and stopping here keeps it from asking itself
    // for ever.
    if (m_topGraphModule == nullptr || m_topGraphModule == this)
        return nullptr;
    return m_topGraphModule->PageWindow();
}

void CGraphMod::PreDestroy() {
    // The submodules go first, so their users are told before those of this module.
    for (CGraphMod* sub : GraphSubModules())
        sub->PreDestroy();
    // A user may unregister itself (or another) while it is told: each is told once, from a
    // copy, and only while it is still registered.
    std::vector<CGraphModUser*> const told = m_users;
    for (CGraphModUser* user : told) {
        if (std::find(m_users.begin(), m_users.end(), user) != m_users.end())
            user->OnGraphModDestruction(this);
    }
}

void CGraphMod::SaveAll(int remove) {
    // A non-zero argument deletes the settings entries of the whole sub-tree instead of writing
    // them.
    if (remove != 0)
        RemoveParams();
    else
        Save();
    for (CGraphMod* sub : GraphSubModules())
        sub->SaveAll(remove);
}

void CGraphMod::LoadSettings(CResourceSea* sea) {
    for (CGraphMod* sub : GraphSubModules()) {
        // Set before the submodule loads, since the LoadSettings of derived classes read through
        // TheSea(). A null sea leaves each submodule on the one it has.
        if (sea != nullptr)
            sub->TheSea(sea);
        sub->LoadSettings(sea);
    }
}

void CGraphMod::Invalidate(int erase) {
    // A request made by this module while it or its submodules are being drawn is dropped;
    // otherwise drawing could ask for the next drawing without end.
    if (m_drawing || m_topGraphModule == nullptr || m_topGraphModule == this)
        return;
    m_topGraphModule->Invalidate(erase);
}

// The rectangle is ignored and the request goes on for the whole page. The qualified call passes
// by an Invalidate of a derived class.
void CGraphMod::InvalidateRect(RECT const*, int erase) { CGraphMod::Invalidate(erase); }

void CGraphMod::OnInitialUpdate() {
    InitialUpdate();
    for (CGraphMod* sub : GraphSubModules())
        sub->OnInitialUpdate();
}

void CGraphMod::OnDraw(CDC* dc) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    if (windows == nullptr || dc == nullptr)
        return;
    m_drawing = true;
    int const saved = windows->SaveDC(dc);
    std::vector<CGraphMod*> const subs = GraphSubModules();
    // Each submodule gets its say before the parent draws, while the parent can still take account
    // of it.
    for (CGraphMod* sub : subs)
        sub->ParentWillBeDrawn(dc);
    DrawMe(dc);
    // Undoes what ParentWillBeDrawn and DrawMe changed in the device context, so each submodule
    // starts from the state this module was given. The submodules are drawn afterwards and so lie
    // on top.
    windows->RestoreDC(dc, saved);
    for (CGraphMod* sub : subs)
        sub->OnDraw(dc);
    m_drawing = false;
}

void CGraphMod::OnDrawPlus(Gdiplus::Graphics* graphics, float scale) {
    DrawMePlus(graphics, scale);
    for (CGraphMod* sub : GraphSubModules())
        sub->OnDrawPlus(graphics, scale);
}

// The module acts on the command itself and then passes it to its graphic submodules, so
// SaveParams sent to the top saves the whole tree. A name not known here is still passed on. The
// return value is that of the last submodule, 0 without any.
long CGraphMod::ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) {
    if (command == nullptr)
        return 0;
    if (command->Is(L"GetSupportedDataSource"))
        command->intArgument = static_cast<int>(SupportedDataSource());
    else if (command->Is(L"TestSupportedDataSource"))
        command->intArgument = static_cast<int>(SupportsDataSource(static_cast<unsigned int>(command->intArgument)));
    else if (command->Is(L"SaveParams"))
        Save();
    else if (command->Is(L"RemoveParams"))
        RemoveParams();
    long result = 0;
    for (CGraphMod* sub : GraphSubModules())
        result = sub->ProcessGMCommand(command, text);
    return result;
}

void CGraphMod::UpdateGraphMod(CGraphMod* mod) {
    if (m_topGraphModule == nullptr || m_topGraphModule == this)
        return;
    m_topGraphModule->UpdateGraphMod(mod);
}

int CGraphMod::RegisterGraphModUser(CGraphModUser* user) {
    if (user == nullptr)
        return 0;
    // Registering twice keeps one entry and still returns 1, so a single UnRegisterGraphModUser is
    // enough. Users are not owned: one that goes away must unregister first, or PreDestroy would
    // call a dead object.
    if (std::find(m_users.begin(), m_users.end(), user) == m_users.end())
        m_users.push_back(user);
    return 1;
}

int CGraphMod::UnRegisterGraphModUser(CGraphModUser* user) {
    auto const found = std::find(m_users.begin(), m_users.end(), user);
    if (found == m_users.end())
        return 0;
    m_users.erase(found);
    return 1;
}

// Settings keys follow the module name, so renaming for the length of Save writes a second set of
// entries. Those under the own name stay as they are.
void CGraphMod::SaveAltName(CString name) {
    CString const own = Name();
    SetName(name);
    Save();
    SetName(own);
}

void CGraphMod::FindGraphMods(unsigned int bits, CObList* list, int fromTop, CGraphMod* exclude) {
    // Only the first call may start at the top. The recursion passes 0, as each submodule would
    // otherwise begin again at the top and the search would never end.
    CGraphMod* start = fromTop != 0 && m_topGraphModule != nullptr ? m_topGraphModule : this;
    for (CGraphMod* sub : start->GraphSubModules())
        sub->FindGraphMods(bits, list, 0, exclude);
    // A module is added after its submodules: A with B and C gives B, C, A. The excluded module is
    // left out itself, but its submodules are still listed.
    if (start != exclude && (bits == 0 || start->SupportsDataSource(bits) != 0) && list != nullptr)
        list->AddTail(start);
}

int CGraphMod::VerifyGraphMod(unsigned int bits, CGraphMod* mod, int fromTop) {
    if (mod == nullptr)
        return 0;
    CObList found;
    FindGraphMods(bits, &found, fromTop, nullptr);
    // The pointer is only compared, never followed, so one to a module already deleted can be
    // asked about.
    return found.Find(mod) != nullptr ? 1 : 0;
}

int CGraphMod::FillCombo(CComboBox& combo, CObList* list, CGraphMod* selected) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    if (windows == nullptr || list == nullptr)
        return 0;
    std::vector<CGraphMod*> modules;
    for (POSITION position = list->GetHeadPosition(); position != nullptr;)
        if (auto* module = dynamic_cast<CGraphMod*>(list->GetNext(position)))
            modules.push_back(module);
    return windows->FillModuleCombo(combo, modules, selected);
}

unsigned int CGraphMod::PrintCountPagesAll() {
    unsigned int pages = PrintCountPages();
    // The largest count wins, not the sum, because all modules turn to the same page together: 3
    // and 5 pages print as 5.
    for (CGraphMod* sub : GraphSubModules())
        pages = std::max(pages, sub->PrintCountPagesAll());
    return pages;
}

void CGraphMod::PrintGotoPageAll(unsigned int page) {
    PrintGotoPage(page);
    for (CGraphMod* sub : GraphSubModules())
        sub->PrintGotoPageAll(page);
}

// Turns page units into hundredths and keeps the result within 16 bits. 12.5 gives 1250 and 400
// gives 32767; fractions are cut towards zero, so -0.019 gives -1.
int CGraphMod::P(float x) const {
    // Comparisons with NaN are false: a NaN position lands at 0 instead of an undefined cast.
    if (std::isnan(x))
        return 0;
    // The limits are tested before the cast, which would be undefined for infinity or a value too
    // large for an int.
    if (x > 0 && x > 327.67F)
        return 32767;
    if (x <= 0 && x < -327.68F)
        return -32768;
    return static_cast<int>(x * s_globalScaleFactor);
}

// 72 points make an inch. In mode 4, 36 points are 0.5 units and give 50; mode 2 goes on to
// centimetres, so 72 points are 2.54 units. In other modes, or without a page container, a point
// counts as a whole unit and 12 give 1200.
int CGraphMod::Pt(int points) const {
    auto const* container = dynamic_cast<CGOutputWndContainer const*>(m_topGraphModule);
    if (container != nullptr && container->TheUnitMode() == 4)
        return P(static_cast<float>(points) / 72.0F);
    if (container != nullptr && container->TheUnitMode() == 2)
        return P(static_cast<float>(points * 2.54 / 72.0));
    return P(static_cast<float>(points));
}

long CGraphMod::OnGraphModCmd(unsigned long code, void const* data, wchar_t const* text, void const*) {
    // Other codes are answered with -1. For this one the sender must pass a CGraphModCommand,
    // since the pointer is cast unchecked; null gives 0.
    if (code != 128)
        return -1;
    // The const is cast away because the answer goes back to the sender in the command's
    // intArgument.
    return ProcessGMCommand(static_cast<CGraphModCommand*>(const_cast<void*>(data)), text);
}

void CGraphMod::ExportAlsGrafikDatei(int format, bool toFile, wchar_t const* fileName) {
    if (orbelle::OrbelleWindows* windows = orbelle::OrbelleWindowsOrReport(L"Picture export"))
        windows->ExportPicture(*this, format, toFile, CString(fileName != nullptr ? fileName : L""));
}

void CGraphMod::RepaintTreeView() {
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->ProcessCommand(L"RepaintTree", 1, nullptr, nullptr);
}

// Without a dispatcher the command is dropped, so modules also work where no tree view listens.
void CGraphMod::DispatchTreeCommand(wchar_t const* command, void const* data) {
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->ProcessCommand(command, 0, data, nullptr);
}
