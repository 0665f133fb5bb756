/*
 * Turns test-run commands into reports: an announced archive is copied, and the copy is run
 * through a presentation that lives in a sea of its own. The copy path links the steps:
 * post-processing sets it, the report reads it either there or after the remove, and the next
 * insert clears it. Closing a project pumps messages, so commands can arrive in the middle of it;
 * the unloading flag makes the handlers turn them away. The dialog is reached only through a
 * registered hook, which may be null and is tested at each use.
 */
#include "display-modules/report/JorvelReportGenerator.h"

#include "display-modules/PanoretStrings.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "file-services/FileNames.h"
#include "file-services/FileOperations.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "Fundrel/Formatting.h"

#include "platform/core/Errors.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/WindowMessages.h"

#include <algorithm>
#include <atomic>

// Lets the framework create the module from its runtime class, which needs the default
// constructor.
IMPLEMENT_DYNCREATE(CJorvelReportGenerator, CSpecialModeClient)

namespace {

// Not owned; whoever registers the object keeps it alive while it is registered.
std::atomic<panoret::ReportGeneratorWindows*> g_windows{nullptr};

// The system's text for an error code (one line), else the code.
CString CopyFailureReason(DWORD code) {
    CString reason = FormatWinError(code);
    reason.TrimRight();
    if (reason.IsEmpty())
        reason.Format(L"system error code %d", static_cast<int>(code));
    return reason;
}

// Hands every waiting message of the thread to its window, so closing windows finish; a quit
// request stays for the thread's own loop.
void PumpThreadMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Posting the request again keeps its exit code. The return is needed, since the loop
            // would otherwise fetch the request it has just posted, over and over.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// True only for an existing file; an empty path or a folder gives false.
bool IsFile(CString const& path) {
    DWORD const attributes = GetFileAttributesW(path);
    return !path.IsEmpty() && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

namespace panoret {

ReportGeneratorWindows::~ReportGeneratorWindows() = default;

void RegisterReportGeneratorWindows(ReportGeneratorWindows* windows) { g_windows = windows; }

ReportGeneratorWindows* GetReportGeneratorWindows() { return g_windows.load(); }

}  // namespace panoret

CJorvelReportGenerator::CJorvelReportGenerator() = default;

// The window is told first, so it lets go of the module before the members go. The presentation
// was built on the project sea and has to go before it. Nothing is saved on this path.
CJorvelReportGenerator::~CJorvelReportGenerator() {
    if (panoret::ReportGeneratorWindows* windows = panoret::GetReportGeneratorWindows())
        windows->Forget(*this);
    m_settings.open = false;
    // Without "$Shutdown" (a module deleted at run time) the project goes with the module.
    m_presentation.reset();
    m_projectSea.reset();
}

void CJorvelReportGenerator::Create(CString const& name, CModule* parent) {
    CSpecialModeClient::Create(name, parent);
    CCommandDispatcher* dispatcher = CommandDispatcher();
    // Without a dispatcher no run command arrives, and reports can be started only by hand.
    if (dispatcher == nullptr)
        return;
    CString const client = UserIfName();
    dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CJorvelReportGenerator::OnInsertCandidate), client,
                          nullptr);
    dispatcher->AddClient(mcPostRemoveCandidate, this, AsCommandHandler(&CJorvelReportGenerator::OnPostRemoveCandidate),
                          client, nullptr);
    dispatcher->AddClient(mcArchivePostProcessing::CommandText(kPostProcessingStep), this,
                          AsCommandHandler(&CJorvelReportGenerator::OnArchivePostProcessing), client, nullptr);
}

void CJorvelReportGenerator::PostCreate() { CSpecialModeClient::PostCreate(); }

void CJorvelReportGenerator::OnPopupDialog() { ShowDialog(); }

void CJorvelReportGenerator::OnUserIfCommand(int) { ShowDialog(); }

void CJorvelReportGenerator::OnUpdateUserIfCommand(int, CCmdUI* ui) {
    if (panoret::ReportGeneratorWindows* windows = panoret::GetReportGeneratorWindows())
        windows->SetCheck(ui, m_settings.open);
}

int CJorvelReportGenerator::BuildContextMenu(CMenu* menu) {
    panoret::ReportGeneratorWindows* windows = panoret::GetReportGeneratorWindows();
    if (menu == nullptr || windows == nullptr)
        return 0;
    windows->AddMenuItems(menu, PanoretLoadString(panoret_text::SettingsMenu),
                          PanoretLoadString(panoret_text::Display));
    // The number of items added. Their offsets 1 and 2 come back to ProcessContextMenu.
    return 2;
}

void CJorvelReportGenerator::ProcessContextMenu(int offset) {
    if (offset == menuSettings)
        ShowDialog();
    else if (offset == menuDisplay)
        ShowReportSetup();
}

long CJorvelReportGenerator::OnSpecialCreate() {
    CSpecialModeClient::OnSpecialCreate();
    // A missing project file is passed over here, so starting up raises no error box for it.
    if (IsFile(m_settings.projectPath))
        LoadReportProject(m_settings.projectPath);
    return 0;
}

long CJorvelReportGenerator::OnSpecialFileSave() {
    // An explicit save goes ahead at protection levels below 3, while unloading writes only at
    // level 0. The presentation is told first, so that whatever it stores in the sea still reaches
    // the file.
    if (ProjectLoaded() && CSeaBase::GlobalWriteProtectionStatus() < 3) {
        m_presentation->BroadcastFileSave();
        m_projectSea->UpdateFile();
    }
    return CSpecialModeClient::OnSpecialFileSave();
}

long CJorvelReportGenerator::OnSpecialShutdown() {
    // The project goes before the copies, because Windows may refuse to delete a file that the
    // presentation still holds open.
    UnloadReportProject();
    // No insert comes after the last run: its copies go now.
    DeleteCopies();
    return CSpecialModeClient::OnSpecialShutdown();
}

CString CJorvelReportGenerator::Key(wchar_t const* suffix) const { return (Name() + suffix).Left(kMaxKeyLength); }

// One routine serves reading and writing; the mode decides the direction. The five switches share
// one entry, in columns 0 to 4, so changing a column number would misread settings already stored.
void CJorvelReportGenerator::Lookup(lookup::mode mode) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return;
    CString const active = Key(L"-ModulAktiv");
    application->LookupInt(mode, active, m_settings.active, 0);
    application->LookupInt(mode, active, m_settings.autoPrint, 1);
    application->LookupInt(mode, active, m_settings.leavePagesOpen, 2);
    application->LookupInt(mode, active, m_settings.reportDuringRemove, 3);
    application->LookupInt(mode, active, m_settings.noReportDuringWavePlayback, 4);
    CString const base = CSeaBase::DefaultPath();
    CString const templateKey = Key(L"-ReportTemplate");
    // The path is made relative before the lookup, so that a write stores it relative to the
    // default folder, and absolute again afterwards for the rest of the module. An empty path is
    // left empty, so that it still means no project.
    FileIO::makePathRelative(m_settings.projectPath, base);
    application->LookupString(mode, templateKey, m_settings.projectPath, 0);
    application->LookupString(mode, templateKey, m_settings.macroName, 1);
    if (!m_settings.projectPath.IsEmpty())
        FileIO::makePathAbsolute(m_settings.projectPath, base);
}

// ---- The project ----

bool CJorvelReportGenerator::LoadReportProject(CString const& path) {
    // A load requested from within the message pump would replace the project while it is being
    // closed.
    if (m_unloading)
        return false;
    // The new file is read into a separate sea first, so a file that fails leaves the running
    // project untouched.
    auto sea = std::make_unique<CResourceSea>(4001);
    if (!sea->Create(path)) {
        CString text;
        text.Format(L"Failed to load Report Generation Project from %s!", path.GetString());
        AfxMessageBox(text, MB_OK | MB_ICONERROR);
        return false;
    }
    UnloadReportProject();
    m_projectSea = std::move(sea);
    m_projectPath = path;
    m_presentation = panoret::MakeReportPresentation(*m_projectSea, FileIO::getFilePath(path));
    // By now the former project is gone, so a failure here leaves the module without any. The sea
    // is dropped too, since a loaded project means a presentation and its sea together.
    if (!m_presentation) {
        m_projectSea.reset();
        m_projectPath.Empty();
        return false;
    }
    return true;
}

void CJorvelReportGenerator::UnloadReportProject() {
    // The flag also stops a second unload, started by a message from the pump, from freeing the
    // objects this call is still using.
    if (!ProjectLoaded() || m_unloading)
        return;
    // The pump may deliver commands and dialog messages: they find the project going.
    m_unloading = true;
    // The order matters: the windows close, the pump lets them finish, the state is saved, and
    // only then do the presentation and the sea beneath it go.
    m_presentation->CloseWindows();
    PumpThreadMessages();
    if (CSeaBase::GlobalWriteProtectionStatus() == 0) {
        m_presentation->BroadcastFileSave();
        m_projectSea->UpdateIfPossible();
    }
    m_presentation.reset();
    m_projectSea.reset();
    m_unloading = false;
}

void CJorvelReportGenerator::ShowReportSetup() {
    if (ProjectLoaded() && !m_unloading)
        m_presentation->ShowDialog();
    else
        AfxMessageBox(L"Specify a valid project first.", MB_OK | MB_ICONERROR);
}

// Gives 0 when no project can take the command, so callers may send a sequence without testing
// before each step.
long CJorvelReportGenerator::Present(unsigned long code, void const* data, wchar_t const* text) {
    return ProjectLoaded() && !m_unloading ? m_presentation->Command(code, data, text) : 0;
}

void CJorvelReportGenerator::StartReportNow() {
    if (!ProjectLoaded())
        return;
    // The start by hand stops after the macro: the presentation is not hidden, and no pages are
    // printed or closed.
    Present(cmdRemoveAll);
    Present(cmdLoadArchive, nullptr, m_settings.chosenArchive);
    Present(cmdStartReport, nullptr, m_settings.macroName);
}

CString CJorvelReportGenerator::ReportTitle(CString const& file) {
    CString title = FileIO::stripFileName(file, FileIO::PartBase);
    // A base name "a.b" becomes "a_b".
    title.Replace(L'.', L'_');
    return title;
}

// The order is fixed: old archives go first so that the macro sees only this file, the file is
// loaded before the macro starts, and pages are printed before they are closed.
void CJorvelReportGenerator::ReportRun(CString const& file) {
    CString const title = ReportTitle(file);
    SetArchiveDisplayName(title);
    Present(cmdRemoveAll);
    Present(cmdLoadArchive, nullptr, file);
    Present(cmdStartReport, nullptr, m_settings.macroName);
    Present(cmdHide);
    if (m_settings.autoPrint != 0)
        Present(cmdPrintOpenPages, nullptr, title);
    if (m_settings.leavePagesOpen == 0)
        Present(cmdCloseOpenPages);
}

// ---- The test run ----

void CJorvelReportGenerator::DeleteCopies() {
    // Only what this module copied: other benches' copies in a shared outbox stay.
    std::vector<CString> kept;
    for (CString const& copy : m_copies) {
        // A copy that is already gone counts as deleted. One that cannot be deleted stays in the
        // list and is tried again at the next insert or at shutdown.
        if (GetFileAttributesW(copy) == INVALID_FILE_ATTRIBUTES || DeleteFileW(copy))
            continue;
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: could not delete '%s' (%s).\n",
                      UserIfName().GetString(), copy.GetString(), CopyFailureReason(GetLastError()).GetString());
        kept.push_back(copy);
    }
    m_copies = std::move(kept);
}

long CJorvelReportGenerator::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    if (m_unloading)
        return 0;
    if (ProjectLoaded()) {
        // The presentation drops its pages and archives before DeleteCopies runs, so it has been
        // told to let go of the copy by then.
        Present(cmdCloseOpenPages);
        Present(cmdRemoveAll);
        Present(cmdHide);
    }
    // With no copy path, a later post-remove command makes no report from the previous run.
    m_copyPath.Empty();
    m_reportedDuringRemove = false;
    DeleteCopies();
    return 0;
}

long CJorvelReportGenerator::OnArchivePostProcessing(unsigned long, void const*, wchar_t const* text, void const*) {
    if (text == nullptr || *text == L'\0' || m_unloading)
        return 0;
    CString const archive(text);
    // The folder is remembered even when reporting is switched off or no project is loaded.
    m_archiveFolder = FileIO::getFilePath(archive);
    if (m_settings.active == 0 || !ProjectLoaded() || m_settings.macroName.IsEmpty())
        return 0;
    CResourceSea* messages = CSeaBase::MessagesSea();
    // Without a messages sea, or without the entry, playback counts as not running.
    if (m_settings.noReportDuringWavePlayback != 0 && messages != nullptr &&
        messages->LookupGetBool(wpWavPlaybackRunning, 0, false))
        return 0;
    // The path helpers hold MAX_PATH characters: a longer path would give a cut copy path.
    if (archive.GetLength() > MAX_PATH) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"%s: archive path longer than %d characters, no report: '%s'\n", UserIfName().GetString(),
                      MAX_PATH, archive.GetString());
        return 0;
    }
    if (!IsFile(archive)) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"%s: target file '%s' not found! (Already moved to outbox?)\n", UserIfName().GetString(),
                      archive.GetString());
        return 0;
    }
    // The old extension is replaced, so "run1.abc" gives "run1.mz$" in the same folder.
    m_copyPath = FileIO::stripFileExt(archive) + kCopyExtension;
    m_reportedDuringRemove = false;
    // A new copy is written in place (a failed one is removed); a leftover one is replaced safely.
    bool copied = CopyFileW(archive, m_copyPath, TRUE) != FALSE;
    // Only a file that already exists is worth a second try, this time with overwriting allowed.
    // Other errors go straight to the message below.
    if (!copied && GetLastError() == ERROR_FILE_EXISTS)
        copied = CopyFileW(archive, m_copyPath, FALSE) != FALSE;
    if (!copied) {
        // The code is fetched before anything else is called, since later system calls may
        // overwrite it.
        DWORD const code = GetLastError();
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s: failed to copy '%s' to '%s' (%s).\n",
                      UserIfName().GetString(), archive.GetString(), m_copyPath.GetString(),
                      CopyFailureReason(code).GetString());
        // An empty path tells OnPostRemoveCandidate that there is nothing to report.
        m_copyPath.Empty();
        return 0;
    }
    // Processing the same archive again gives the same copy path, which is listed once.
    if (std::find(m_copies.begin(), m_copies.end(), m_copyPath) == m_copies.end())
        m_copies.push_back(m_copyPath);
    // The copy then waits for OnPostRemoveCandidate, which makes the report.
    if (m_settings.reportDuringRemove == 0)
        return 0;
    ReportRun(m_copyPath);
    m_reportedDuringRemove = true;
    return 0;
}

long CJorvelReportGenerator::OnPostRemoveCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    if (!ProjectLoaded() || m_copyPath.IsEmpty() || m_unloading)
        return 0;
    // The report made during the remove sequence is not made a second time.
    if (m_reportedDuringRemove)
        return 0;
    if (IsFile(m_copyPath)) {
        ReportRun(m_copyPath);
        return 0;
    }
    PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                  L"%s: '%s' was lost after 'Remove'. (Accidentally moved to outbox?)\n", UserIfName().GetString(),
                  m_copyPath.GetString());
    // Cleared so that a further post-remove command does not repeat the message.
    m_copyPath.Empty();
    return 0;
}

// ---- The dialog ----

void CJorvelReportGenerator::ShowDialog() {
    if (panoret::ReportGeneratorWindows* windows = panoret::GetReportGeneratorWindows())
        windows->ShowDialog(*this);
}

void CJorvelReportGenerator::CloseDialog() {
    if (panoret::ReportGeneratorWindows* windows = panoret::GetReportGeneratorWindows())
        windows->CloseDialog(*this);
    m_settings.open = false;
}

// A changed path to an existing file loads that project. A path to no file falls back to the
// remembered one, if that still exists, and an open dialog is refreshed to show it. When neither
// exists the entered path stays, and the loaded project is not touched.
void CJorvelReportGenerator::ApplyDialog(CString const& rememberedPath, CString const* selectedMacro) {
    if (selectedMacro != nullptr)
        m_settings.macroName = *selectedMacro;
    bool const exists = IsFile(m_settings.projectPath);
    if (exists && m_settings.projectPath != rememberedPath) {
        LoadReportProject(m_settings.projectPath);
    } else if (!exists && IsFile(rememberedPath)) {
        m_settings.projectPath = rememberedPath;
        if (panoret::ReportGeneratorWindows* windows = panoret::GetReportGeneratorWindows(); windows && m_settings.open)
            windows->ShowValues(*this);
    }
}

void CJorvelReportGenerator::StartNowFromDialog(CString const* selectedMacro) {
    if (!ProjectLoaded() || m_settings.chosenArchive.IsEmpty() || selectedMacro == nullptr)
        return;
    // The selection is stored even when it is the placeholder; in that case only the start is left
    // out.
    m_settings.macroName = *selectedMacro;
    if (m_settings.macroName == panoret::kNoReportMacro)
        return;
    StartReportNow();
}

bool CJorvelReportGenerator::FillMacroList(void* comboBox) {
    if (!ProjectLoaded() || m_unloading)
        return false;
    // The list control travels as the command's data, and the macro name as its text, for the
    // presentation to select.
    m_presentation->Command(cmdFillMacroList, comboBox, m_settings.macroName);
    return true;
}

// The chosen archive survives only if it equals the new name. A run passes its title, so a path
// picked earlier is dropped and "Start now" does nothing until another archive is chosen.
void CJorvelReportGenerator::SetArchiveDisplayName(CString const& name) {
    if (m_settings.chosenArchive != name)
        m_settings.chosenArchive.Empty();
    panoret::ReportGeneratorWindows* windows = panoret::GetReportGeneratorWindows();
    bool const shown = windows != nullptr && m_settings.open;
    // An open dialog's edits are taken over first, since ShowValues would otherwise overwrite them
    // with older settings. The new name is set after that, so the dialog's old text cannot replace
    // it.
    if (shown)
        windows->TakeValues(*this);
    m_settings.archiveText = name;
    if (shown)
        windows->ShowValues(*this);
}
