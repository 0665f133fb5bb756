#include "graphic-modules/GOutputWndContainer.h"

#include "graphic-modules/OrbelleStrings.h"
#include "graphic-modules/OrbelleWindows.h"
#include "graphic-modules/SettingsLookup.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "module-framework/ModuleMaker.h"

#include "platform/core/Wnd.h"

#include <algorithm>
#include <functional>
#include <cwchar>

IMPLEMENT_DYNCREATE(CGOutputWndContainer, CGraphMod)

namespace {

constexpr wchar_t kCarbonCopyList[] = L"Page.CarbonCopyList";

void DropNonListEntries(CResourceSea& sea, CModule& module) {
    CModuleList& subs = module.SubModules();
    if (subs.IsEmpty())
        return;
    // A module list written back replaces an entry of its name that is not a list.
    sea.ReplaceNonList(module.Name() + L".Modules");
    for (POSITION position = subs.GetHeadPosition(); position != nullptr;)
        DropNonListEntries(sea, *subs.GetNextModule(position));
}

void ReportSetting(CResourceSea* sea, wchar_t const* key, wchar_t const* problem) {
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: key '%s': %s\n",
                  sea != nullptr ? sea->Filename().GetString() : L"?", key, problem);
}

}  // namespace

CGOutputWndContainer::CGOutputWndContainer() : CGraphModUser(L"OutputWndContainer") {}

CGOutputWndContainer::~CGOutputWndContainer() {
    ClearCarbonCopies();
    // Pages that show this one forget it, so none keeps a pointer to it.
    for (CGraphModUser* user : std::vector<CGraphModUser*>(Users()))
        if (auto* page = dynamic_cast<CGOutputWndContainer*>(user))
            page->ForgetCarbonCopy(this);
}

int CGOutputWndContainer::BuildContextMenu(CMenu* menu) {
    std::vector<orbelle::ContextMenuEntry> const entries{
        {OrbelleLoadString(orbelle_text::Settings), 1, true, false},
        {OrbelleLoadString(orbelle_text::NewSubModule), 2, false, false},
    };
    if (orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows())
        windows->BuildContextMenu(menu, entries);
    return 2;
}

void CGOutputWndContainer::ProcessContextMenu(int n) {
    if (n == 1)
        OnPopupDialog();
    else if (n == 2)
        NeuesSubmodul2();
}

void CGOutputWndContainer::Create(CString const& name, CModule* parent) {
    CGraphMod::Create(name, parent);
    LookupData(lookup::read);
    CResourceSea* sea = TheSea();
    if (sea != nullptr) {
        CString listName = L"Page.Modules";
        if (CResourceList(sea, listName).NrElements() == 0)
            listName = name + L".Modules";
        BeginNamesOfBuild();
        CModuleMaker::MakeModules(sea, listName, this, nullptr);
        EndNamesOfBuild();
    }
    SetUserName(m_layoutName);
}

void CGOutputWndContainer::Save() {
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    CString const own = Name();
    SetName(L"Page");
    sea->ReplaceNonList(L"Page");
    DropNonListEntries(*sea, *this);
    CModuleMaker::WriteBack(sea, L"Page", this);
    SetName(own);
    if (own != L"Page") {
        sea->Delete(own + L".Modules");
        sea->Delete(own);
    }
    LookupData(lookup::write);
}

void CGOutputWndContainer::RemoveParams() {
    if (CResourceSea* sea = TheSea()) {
        sea->Delete(L"LayoutUnitMode");
        sea->Delete(L"PageBackground_RGB");
        sea->Delete(L"PageFormat");
        sea->Delete(kCarbonCopyList);
    }
}

void CGOutputWndContainer::LoadSettings(CResourceSea* sea) {
    if (sea != nullptr)
        TheSea(sea);
    LookupData(lookup::read);
    CGraphMod::LoadSettings(sea);
}

void CGOutputWndContainer::SetLayoutName(wchar_t const* name) {
    std::wcsncpy(m_layoutName, name != nullptr ? name : L"", kLayoutNameSize - 1);
    m_layoutName[kLayoutNameSize - 1] = L'\0';
}

void CGOutputWndContainer::LookupData(int mode) {
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    CString name = m_layoutName;
    orbelle::LookupSettings(sea, mode, L"LayoutName", L"%s", &name);
    if (name.GetLength() >= kLayoutNameSize) {
        ReportSetting(sea, L"LayoutName", L"name longer than 79 characters, cut");
        name = name.Left(kLayoutNameSize - 1);
    }
    SetLayoutName(name);
    orbelle::LookupSettings(sea, mode, L"LayoutUnitMode", L"%d", &m_unitMode);
    uint32_t paper = m_paperColour;
    orbelle::LookupSettings(sea, mode, L"PageBackground_RGB", L"%x", &paper);
    m_paperColour = paper & 0xFFFFFFU;
    float width = m_paperWidth;
    float height = m_paperHeight;
    orbelle::LookupSettings(sea, mode, L"PageFormat", L"%f %f %d %d %d", &width, &height, &m_showPageBorders,
                            &m_multiPage, &m_printScale);
    if (width > 0 && height > 0) {
        m_paperWidth = width;
        m_paperHeight = height;
    } else {
        ReportSetting(sea, L"PageFormat", L"paper size not positive, kept");
    }
    if (mode != lookup::write)
        return;
    if (m_carbonCopies.empty()) {
        sea->Delete(kCarbonCopyList);
        return;
    }
    sea->ReplaceNonList(kCarbonCopyList);
    CResourceList list(sea, kCarbonCopyList);
    list.RemoveAll();
    for (CGOutputWndContainer* page : m_carbonCopies)
        list.AddLineTail()->SetText(page->Name(), 0);
}

CRect CGOutputWndContainer::BoundingRect() {
    CRect bounds(0, 0, 0, 0);
    bool first = true;
    for (CGraphMod* sub : GraphSubModules()) {
        auto* rectangle = dynamic_cast<CGRectangle*>(sub);
        if (rectangle == nullptr)
            continue;
        CRect const rect = rectangle->BoundingRect(true);
        if (first)
            bounds = rect;
        else
            bounds.UnionRect(bounds, rect);
        first = false;
    }
    return bounds;
}

CModule* CGOutputWndContainer::SiblingParent() {
    CModule* parent = ContainerModule();
    return parent == this ? nullptr : parent;
}

int CGOutputWndContainer::FindSiblingPages(CObList* list) {
    CModule* parent = SiblingParent();
    if (parent == nullptr)
        return 0;
    int count = 0;
    CModuleList const& modules = parent->SubModules();
    for (POSITION position = modules.GetHeadPosition(); position != nullptr;) {
        auto* page = dynamic_cast<CGOutputWndContainer*>(modules.GetNextModule(position));
        if (page == nullptr || page == this)
            continue;
        ++count;
        if (list != nullptr)
            list->AddTail(page);
    }
    return count;
}

CGOutputWndContainer* CGOutputWndContainer::FindSiblingPage(wchar_t const* name) {
    CModule* parent = SiblingParent();
    if (parent == nullptr || name == nullptr || *name == L'\0')
        return nullptr;
    return dynamic_cast<CGOutputWndContainer*>(
        parent->SubModules().FindModule(name, RUNTIME_CLASS(CGOutputWndContainer), -1));
}

void CGOutputWndContainer::DurchschlagLayoutAnbinden(CGOutputWndContainer* page, bool attach) {
    // A page never shows itself.
    if (page == nullptr || page == this)
        return;
    auto const found = std::find(m_carbonCopies.begin(), m_carbonCopies.end(), page);
    if (attach) {
        if (found != m_carbonCopies.end())
            return;
        m_carbonCopies.push_back(page);
        page->RegisterGraphModUser(this);
    } else {
        if (found == m_carbonCopies.end())
            return;
        m_carbonCopies.erase(found);
        page->UnRegisterGraphModUser(this);
    }
    Invalidate(1);
}

void CGOutputWndContainer::ClearCarbonCopies() {
    std::vector<CGOutputWndContainer*> const pages = std::move(m_carbonCopies);
    m_carbonCopies.clear();
    for (CGOutputWndContainer* page : pages)
        page->UnRegisterGraphModUser(this);
}

void CGOutputWndContainer::ForgetCarbonCopy(CGOutputWndContainer* page) {
    m_carbonCopies.erase(std::remove(m_carbonCopies.begin(), m_carbonCopies.end(), page), m_carbonCopies.end());
}

void CGOutputWndContainer::SetHideCarbonCopies(int on) {
    m_hideCarbonCopies = on;
    Invalidate(1);
}

void CGOutputWndContainer::OnGraphModDestruction(CGraphMod* page) {
    auto const found = std::find(m_carbonCopies.begin(), m_carbonCopies.end(), page);
    if (found != m_carbonCopies.end()) {
        m_carbonCopies.erase(found);
        page->UnRegisterGraphModUser(this);
    }
    Invalidate(1);
}

long CGOutputWndContainer::ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) {
    if (command != nullptr && command->Is(L"DurchschlägeLaden")) {
        ClearCarbonCopies();
        CResourceSea* sea = TheSea();
        if (sea != nullptr && sea->IsListEntry(kCarbonCopyList)) {
            CResourceList list(sea, kCarbonCopyList);
            for (bool more = list.GotoHead(); more; more = list.GotoNext())
                if (CGOutputWndContainer* page = FindSiblingPage(list.GetCurrentLine()->GetString(0)))
                    DurchschlagLayoutAnbinden(page, true);
        }
        return static_cast<long>(m_carbonCopies.size());
    }
    if (command != nullptr && command->Is(L"DurchschlagLöschen")) {
        DurchschlagLayoutAnbinden(static_cast<CGOutputWndContainer*>(command->pointerArgument), false);
        return static_cast<long>(m_carbonCopies.size());
    }
    return CGraphMod::ProcessGMCommand(command, text);
}

int CGOutputWndContainer::RegisterOutputWnd(CWnd* window) {
    if (window != nullptr && std::find(m_windows.begin(), m_windows.end(), window) == m_windows.end())
        m_windows.push_back(window);
    return 1;
}

int CGOutputWndContainer::UnRegisterOutputWnd(CWnd* window) {
    auto const found = std::find(m_windows.begin(), m_windows.end(), window);
    if (found == m_windows.end())
        return 0;
    m_windows.erase(found);
    return 1;
}

void CGOutputWndContainer::SetupDC(CDC* dc, CRect client) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    if (windows == nullptr || dc == nullptr)
        return;
    SIZE const windowExtent{std::max(P(m_paperWidth), 1), std::max(P(m_paperHeight), 1)};
    SIZE const viewportExtent{std::max(client.Width(), 10), std::max(client.Height(), 10)};
    windows->SetIsotropicMapping(dc, windowExtent, client.TopLeft(), viewportExtent);
}

void CGOutputWndContainer::SetPaperColor(COLORREF colour) {
    m_paperColour = colour;
    Invalidate(1);
}

void CGOutputWndContainer::PrepareWindowDC(CWnd* window, CDC* dc) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    if (windows->PrepareViewDC(window, dc))
        return;
    CRect client;
    windows->ClientRect(window, client);
    SetupDC(dc, client);
}

void CGOutputWndContainer::Invalidate(int erase) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    if (windows == nullptr)
        return;
    for (CWnd* window : m_windows)
        if (window->GetSafeHwnd() != nullptr)
            windows->InvalidateWindow(window, erase);
}

void CGOutputWndContainer::ForEachWindowDC(std::function<void(CWnd*, CDC*)> const& act) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    if (windows == nullptr)
        return;
    for (CWnd* window : std::vector<CWnd*>(m_windows)) {
        if (window->GetSafeHwnd() == nullptr)
            continue;
        windows->WithWindowDC(window, [&](CDC* dc) {
            PrepareWindowDC(window, dc);
            act(window, dc);
        });
    }
}

void CGOutputWndContainer::InvalidateRect(RECT const* rect, int erase) {
    if (rect == nullptr)
        return;
    ForEachWindowDC([&](CWnd* window, CDC* dc) {
        orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
        CRect device(*rect);
        windows->LPtoDP(dc, device);
        device.NormalizeRect();
        windows->InvalidateWindowRect(window, device, erase);
    });
}

void CGOutputWndContainer::UpdateGraphMod(CGraphMod* mod) {
    if (mod != nullptr)
        ForEachWindowDC([&](CWnd*, CDC* dc) { mod->DrawUpdate(dc); });
}

void CGOutputWndContainer::OnDraw(CDC* dc) {
    if (m_drawingPage)
        return;
    m_drawingPage = true;
    if (m_hideCarbonCopies == 0 && m_editMode == 0)
        for (CGOutputWndContainer* page : std::vector<CGOutputWndContainer*>(m_carbonCopies))
            page->OnDraw(dc);
    CGraphMod::OnDraw(dc);
    m_drawingPage = false;
}

void CGOutputWndContainer::OnDrawPlus(Gdiplus::Graphics* graphics, float scale) {
    if (m_drawingPage)
        return;
    m_drawingPage = true;
    if (m_hideCarbonCopies == 0 && m_editMode == 0)
        for (CGOutputWndContainer* page : std::vector<CGOutputWndContainer*>(m_carbonCopies))
            page->OnDrawPlus(graphics, scale);
    CGraphMod::OnDrawPlus(graphics, scale);
    m_drawingPage = false;
}
