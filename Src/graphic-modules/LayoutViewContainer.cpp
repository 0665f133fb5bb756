#include "graphic-modules/LayoutViewContainer.h"

#include "graphic-modules/OrbelleStrings.h"
#include "graphic-modules/OrbelleWindows.h"
#include "graphic-modules/SettingsLookup.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "module-framework/CommandDispatcher.h"
#include "module-framework/WindowSlots.h"

#include "platform/core/MessageBox.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Wnd.h"

#include <filesystem>
#include <system_error>

IMPLEMENT_DYNCREATE(CLayoutViewContainer, CGOutputWndContainer)

namespace {

int g_readOnlyAnswerForAll = CLayoutViewContainer::NotDecided;

std::filesystem::path PathOf(CString const& name) { return std::filesystem::path(platform::NativePath(name)); }

// The owner's write permission stands for the file's read-only attribute.
bool IsReadOnly(std::filesystem::perms perms) {
    return (perms & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
}

}  // namespace

CLayoutViewContainer::CLayoutViewContainer() = default;

CLayoutViewContainer::~CLayoutViewContainer() {
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(static_cast<CCommandDispatcherClient const*>(this));
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    if (windows == nullptr)
        return;
    if (m_open)
        windows->CloseLayoutFrame(*this);
    // Told while the page is still a page, so the window library forgets its frame.
    windows->ModuleGoes(*this);
}

int CLayoutViewContainer::ReadOnlyAnswerForAll() { return g_readOnlyAnswerForAll; }
void CLayoutViewContainer::SetReadOnlyAnswerForAll(int answer) { g_readOnlyAnswerForAll = answer; }

void CLayoutViewContainer::Create(CString const& name, CModule* parent) {
    CGOutputWndContainer::Create(name, parent);
    LookupData(lookup::read);
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(L"PrintLayoutView", this, AsCommandHandler(&CLayoutViewContainer::OnPrintLayoutView),
                              UserIfName(), nullptr);
}

long CLayoutViewContainer::OnPrintLayoutView(unsigned long, void const*, wchar_t const* text, void const*) {
    if (text != nullptr && Name() != text)
        return 0;
    if (m_open) {
        DirektDrucken(true);
        return 0;
    }
    ShowView();
    DirektDrucken(true);
    CloseView();
    return 0;
}

void CLayoutViewContainer::PostCreate() {
    CGraphMod::PostCreate();
    OpenIfWasOpen();
}

void CLayoutViewContainer::OnPopupDialog() {
    if (m_open)
        CGraphMod::OnPopupDialog();
    else
        ShowView();
}

void CLayoutViewContainer::OnUserIfCommand(int command) {
    if (command == 0) {
        if (m_open)
            CloseView();
        else
            ShowView();
    } else if (command == 1) {
        ShowView();
    } else {
        OnPopupDialog();
    }
}

void CLayoutViewContainer::OnUpdateUserIfCommand(int command, CCmdUI* ui) {
    if (command == 0 && ui != nullptr)
        nodara::CheckWindow(orbelle::GetOrbelleWindows(), ui, m_open);
}

CWnd* CLayoutViewContainer::PageWindow() {
    if (TopGraphModule() != nullptr && TopGraphModule() != this)
        return TopGraphModule()->PageWindow();
    return m_open ? m_viewWindow : CGraphMod::PageWindow();
}

int CLayoutViewContainer::WaitCursor(int on) {
    if (!m_open)
        return 0;
    if (orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows())
        windows->LayoutFrameWaitCursor(*this, on != 0);
    return 1;
}

void CLayoutViewContainer::LookupData(int mode) {
    CGOutputWndContainer::LookupData(mode);
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    orbelle::LookupSettings(sea, mode, L"Zoom", L"%d", &m_zoom);
    orbelle::LookupSettings(sea, mode, L"AutoDrucken", L"%d", &m_autoPrint);
    orbelle::LookupSettings(sea, mode, L"Gitterweite", L"%f", &m_gridWidth);
    orbelle::LookupSettings(sea, mode, L"Druckrand", L"%d %d", &m_marginX, &m_marginY);
    int editMode = EditModeValue();
    orbelle::LookupSettings(sea, mode, L"EditMode", L"%d", &editMode);
    SetEditModeValue(editMode);
}

void CLayoutViewContainer::Save() {
    CGOutputWndContainer::Save();
    LookupData(lookup::write);
}

void CLayoutViewContainer::RemoveParams() {
    CGOutputWndContainer::RemoveParams();
    if (CResourceSea* sea = TheSea())
        for (wchar_t const* key :
             {L"Zoom", L"AutoDrucken", L"Gitterweite", L"Druckrand", L"EditMode", L"SigCurvePlotDefaultPenWidths"})
            sea->Delete(key);
}

void CLayoutViewContainer::LoadSettings(CResourceSea* sea) {
    if (sea != nullptr)
        TheSea(sea);
    LookupData(lookup::read);
    CGraphMod::LoadSettings(sea);
}

void CLayoutViewContainer::SetEditMode(int on) {
    SetEditModeValue(on != 0 ? 1 : 0);
    if (orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows())
        windows->RefreshLayoutViewPage(*this);
    UpdateView();
}

void CLayoutViewContainer::OpenIfWasOpen() {
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    int open = 0;
    CString const older = Name() + L"-BeimStartOffen";
    if (sea->HasEntry(older)) {
        orbelle::LookupSettings(sea, lookup::readonly, older, L"%d", &open);
        sea->Delete(older);
        sea->Lookup(lookup::write, L"BeimStartOffen", L"%d", &open);
    } else {
        orbelle::LookupSettings(sea, lookup::readonly, L"BeimStartOffen", L"%d", &open);
    }
    if (open != 0)
        ShowView();
}

void CLayoutViewContainer::ShowView() {
    orbelle::OrbelleWindows* windows = orbelle::OrbelleWindowsOrReport(L"Layout window");
    if (windows == nullptr)
        return;
    if (m_open) {
        windows->RaiseLayoutFrame(*this);
        Invalidate(1);
        return;
    }
    m_open = true;
    m_viewWindow = windows->OpenLayoutFrame(*this);
    if (m_viewWindow == nullptr) {
        m_open = false;
        return;
    }
    m_view = windows->LayoutViewOf(m_viewWindow);
    windows->SetLayoutViewBackground(m_view, GetPaperColor());
    RegisterOutputWnd(m_viewWindow);
    OnInitialUpdate();
    UpdateView();
}

void CLayoutViewContainer::CloseView() {
    if (!m_open)
        return;
    if (orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows())
        windows->CloseLayoutFrame(*this);
}

void CLayoutViewContainer::SetPaperColor(COLORREF colour) {
    CGOutputWndContainer::SetPaperColor(colour);
    if (m_open && m_view != nullptr)
        if (orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows())
            windows->SetLayoutViewBackground(m_view, colour);
}

void CLayoutViewContainer::MinimizeView() {
    if (m_open)
        if (orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows())
            windows->ShowLayoutFrame(*this, SW_MINIMIZE);
}

void CLayoutViewContainer::MaximizeView() {
    if (m_open)
        if (orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows())
            windows->ShowLayoutFrame(*this, SW_MAXIMIZE);
}

void CLayoutViewContainer::UpdateView() {
    if (m_open && m_view != nullptr)
        if (orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows())
            windows->UpdateLayoutView(m_view);
}

void CLayoutViewContainer::DirektDrucken(bool withDialog) {
    if (!m_open || m_view == nullptr)
        return;
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    if (windows == nullptr)
        return;
    if (withDialog)
        windows->PrintLayoutView(m_view, 0);
    else if (m_autoPrint != 0)
        windows->PrintLayoutView(m_view, 1);
}

void CLayoutViewContainer::Mausbewegung(unsigned flags, CPoint screenPoint) {
    if (m_view != nullptr)
        if (orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows())
            windows->LayoutViewMouseMove(m_view, flags, screenPoint);
}

void CLayoutViewContainer::BeiFrameAbleben(bool programExiting) {
    m_open = false;
    if (CResourceSea* sea = TheSea()) {
        int open = programExiting ? 1 : 0;
        sea->Lookup(lookup::write, L"BeimStartOffen", L"%d", &open);
    }
    if (m_viewWindow != nullptr)
        UnRegisterOutputWnd(m_viewWindow);
    m_viewWindow = nullptr;
    m_view = nullptr;
}

bool CLayoutViewContainer::ObjectLeaves(CGRectangle const* module) {
    orbelle::OrbelleWindows* windows = orbelle::GetOrbelleWindows();
    return windows != nullptr && m_open && m_view != nullptr && windows->ViewObjectLeaves(m_viewWindow, module);
}

CGRectangle* CLayoutViewContainer::HitTest(CPoint logical) {
    float const x = static_cast<float>(logical.x) / 100.0F;
    float const y = static_cast<float>(logical.y) / 100.0F;
    for (CGraphMod* sub : GraphSubModules())
        if (auto* rectangle = dynamic_cast<CGRectangle*>(sub))
            if (CGRectangle* hit = rectangle->HitTest(x, y))
                return hit;
    return nullptr;
}

int CLayoutViewContainer::HitTestFindAll(CPoint logical, CObList* list) {
    float const x = static_cast<float>(logical.x) / 100.0F;
    float const y = static_cast<float>(logical.y) / 100.0F;
    int count = 0;
    for (CGraphMod* sub : GraphSubModules())
        if (auto* rectangle = dynamic_cast<CGRectangle*>(sub))
            count += rectangle->HitTestFindAll(x, y, list);
    return count;
}

bool CLayoutViewContainer::WriteSea(bool sedimentFilter) {
    CResourceSea* sea = TheSea();
    sea->MitSedimentfilter(sedimentFilter);
    if (sea->UpdateIfPossible())
        return true;
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: layout file '%s' could not be written\n", LayoutName(),
                  sea->Filename().GetString());
    return false;
}

bool CLayoutViewContainer::WriteReadOnlyFile(bool sedimentFilter, bool& wrote) {
    namespace fs = std::filesystem;
    fs::path const path = PathOf(TheSea()->Filename());
    std::error_code error;
    fs::perms const original = fs::status(path, error).permissions();
    fs::last_write_time(path, fs::file_time_type::clock::now(), error);
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, error);
    fs::file_status const now = fs::status(path, error);
    if (error || IsReadOnly(now.permissions()))
        return false;
    wrote = WriteSea(sedimentFilter);
    // The sea puts a new file in the old one's place: the old permissions come back either way.
    fs::permissions(path, original, fs::perm_options::replace, error);
    return true;
}

bool CLayoutViewContainer::SaveUnderOtherPath(bool sedimentFilter) {
    CResourceSea* sea = TheSea();
    std::filesystem::path const path = PathOf(sea->Filename());
    platform::SaveFileRequest request;
    request.fileName = platform::FromNativePath(path.filename().string());
    request.initialFolder = platform::FromNativePath(path.parent_path().string());
    request.filter = OrbelleLoadString(orbelle_text::LayoutFilter);
    request.title = OrbelleLoadString(orbelle_text::SaveLayoutAs);
    request.defaultExtension = L"sea";
    request.flags = OFN_OVERWRITEPROMPT | OFN_NOREADONLYRETURN;
    CString chosen;
    if (!platform::AskSaveFileName(request, chosen)) {
        m_readOnlyAnswer = DoNotSave;
        return false;
    }
    sea->MitSedimentfilter(sedimentFilter);
    if (sea->SaveAs(chosen))
        return true;
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: layout file '%s' could not be written\n", LayoutName(),
                  chosen.GetString());
    return false;
}

bool CLayoutViewContainer::SaveSeaFileToDisk(bool withDialog, bool sedimentFilter, int unicodeMode) {
    CResourceSea* sea = TheSea();
    if (sea == nullptr || TheProjectSea() == nullptr)
        return false;
    if (unicodeMode == 0)
        sea->SaveAsUnicode(false);
    else if (unicodeMode == 1)
        sea->SaveAsUnicode(true);
    if (g_readOnlyAnswerForAll != NotDecided)
        m_readOnlyAnswer = g_readOnlyAnswerForAll;
    int answer = m_readOnlyAnswer;

    std::error_code error;
    std::filesystem::file_status const status = std::filesystem::status(PathOf(sea->Filename()), error);
    if (error || !std::filesystem::exists(status)) {
        answer = OtherPath;
    } else if (!IsReadOnly(status.permissions())) {
        return WriteSea(sedimentFilter);
    } else if (answer == NotDecided && withDialog) {
        orbelle::OrbelleWindows* windows = orbelle::OrbelleWindowsOrReport(L"The read-only dialog");
        orbelle::ReadOnlyChoice choice;
        if (windows == nullptr || !windows->RunReadOnlyDialog(LayoutName(), sea->Filename(), choice))
            return false;
        answer = choice.option + 1;
        if (choice.forThisFile) {
            m_readOnlyAnswer = answer;
            if (choice.forAllFiles)
                g_readOnlyAnswerForAll = answer;
        }
    } else if (answer == NotDecided) {
        CString const text =
            OrbelleFormatString2(orbelle_text::LayoutReadOnly, LayoutName(), sea->Filename().GetString());
        answer = AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES ? Overwrite : OtherPath;
        m_readOnlyAnswer = answer;
    }

    if (answer == DoNotSave)
        return false;
    if (answer == Overwrite) {
        bool wrote = false;
        if (WriteReadOnlyFile(sedimentFilter, wrote))
            return wrote;
        AfxMessageBox(OrbelleLoadString(orbelle_text::CannotRemoveReadOnly), MB_OK | MB_ICONEXCLAMATION);
    }
    return SaveUnderOtherPath(sedimentFilter);
}
