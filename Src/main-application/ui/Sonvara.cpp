// The application object's start: the frame, the base file, the seas and the whole system.

#include "main-application/ui/Sonvara.h"

#include "main-application/ui/ChildFrm.h"
#include "main-application/ui/MainFrm.h"
#include "main-application/ui/SonvaraDoc.h"
#include "main-application/ui/SonvaraView.h"
#include "main-application/ui/SonvaraStrings.h"

#include "dialog-toolkit/ui/FensterManager.h"
#include "file-services/CommandLine.h"
#include "module-framework/CommandNames.h"
#include "module-framework/ModuleTreeManager.h"

#include "Dunmere/QtParamServer.h"

#include "Runcible/CentralMessageService.h"

#include "Bellcove/LoadDll.h"
#include "Bellcove/PrWin.h"
#include "Bellcove/RegistryKey.h"
#include "Bellcove/SeaBase.h"

#include "file-services/FileOperations.h"

#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/core/UserFolders.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/ContextMenuManager.h"
#include "platform/ui/Document.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <exception>
#include <string>

#ifndef SONVARA_SOURCE_REVISION
#define SONVARA_SOURCE_REVISION "0"
#endif
#ifndef SONVARA_FILE_VERSION
#define SONVARA_FILE_VERSION "1.0.0.0"
#endif

namespace {

CSonvaraApp* g_sonvaraApp = nullptr;

constexpr int kStartLineChars = 499;

CString StringOf(UINT id) { return SonvaraLoadString(id); }

// Replaces every "%1" in the text; a text without it comes back unchanged.
CString Filled(UINT id, const CString& value) {
    CString text = StringOf(id);
    text.Replace(L"%1", value);
    return text;
}

// A null sea gives an empty string, so callers can pass the result of a CSeaBase getter unchecked.
CString SeaText(CResourceSea* sea, const wchar_t* name) {
    CString value;
    if (sea)
        sea->LookupString(lookup::readonly, name, value);
    return value;
}

}  // namespace

CSonvaraApp* SonvaraApp() { return g_sonvaraApp; }

CSonvaraApp::CSonvaraApp(const wchar_t* projectTableName) : CWinApp(L"Sonvara"), m_projectTable(projectTableName) {
    g_sonvaraApp = this;
}

CSonvaraApp::~CSonvaraApp() {
    // Clears the pointer only if it still refers to this object; an application object constructed
    // later keeps its place.
    if (g_sonvaraApp == this)
        g_sonvaraApp = nullptr;
}

// The compiler's date ("Dec  7 2026") with single blanks.
CString CSonvaraApp::BuildDate() {
    CString date(__DATE__);
    // Replace returns the number of replacements, so the loop ends when no double blank is left.
    // Three blanks become two in the first pass and one in the second.
    while (date.Replace(L"  ", L" ") > 0) {
    }
    return date;
}

CString CSonvaraApp::VersionText(const CString& fileVersion) {
    // With the default revision the part after the file version reads "XP-0, " and the date.
    return Filled(57347, fileVersion) + L"XP-" + CString(SONVARA_SOURCE_REVISION) + L", " + BuildDate();
}

CString CSonvaraApp::StartLine(const CString& defaultPath, const CString& versionText, const CString& boxSerial) {
    CString line = L" \n***** " + defaultPath + L" started with Sonvara " + versionText;
    if (!boxSerial.IsEmpty())
        line += L" and VyrBox \u2018" + boxSerial + L"\u2019";
    line += L"\n\n";
    // Cut at the end, so an overlong path costs the box serial and the closing line breaks first.
    return line.GetLength() > kStartLineChars ? line.Left(kStartLineChars) : line;
}

// The order matters: the registry key and profile name are set before the first profile read, the
// base file is known before its slot is claimed, and the slot is held before the seas are opened.
// Each failure after the claim has to give the slot back.
BOOL CSonvaraApp::InitInstance() {
    CWinApp::InitInstance();
    SetRegistryKey(kRegistryRoot);
    m_strProfileName = L"Sonvara";
    // Points into the buffer of m_strProfileName, so it must be set again whenever that string
    // changes.
    m_pszProfileName = m_strProfileName.GetString();
    // The frame and its panes come back as they were left.
    m_bSaveState = TRUE;
    auto* docTemplate =
        new CMultiDocTemplate(130, RUNTIME_CLASS(CSonvaraDoc), RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CSonvaraView));
    AddDocTemplate(docTemplate);
    auto* frame = new CMainFrame;
    if (!frame->LoadFrame(CMainFrame::kFrameResource, 0x00CF8000)) {
        delete frame;
        return FALSE;
    }
    m_pMainWnd = frame;
    m_mainFrame = frame;
    PreLoadState();
    frame->SetProjectSwitcher([this](const CString& baseFile) { return SwitchProject(baseFile); });
    frame->SetClosingHandler([this, frame] { OnClosingMainFrame(frame); });
    frame->DragAcceptFiles();
    // The version block of this program is the build's version.
    m_fileVersion = CString(SONVARA_FILE_VERSION);
    if (!ReadCommandLine())
        return FALSE;
    // The member's present value is the default when the profile has no entry.
    m_autoSaveAtExit = GetProfileInt(kSettingsSection, L"AutoSaveAtExit", m_autoSaveAtExit ? 1 : 0) != 0;
    CRegistryKey product;
    // If the value cannot be read, the present setting is written, so that it can be found in the
    // registry. This must come before the claim, because EnterProject passes the setting on.
    if (product.Create(kProductKey) && !product.GetIntValue(m_multipleInstancesAllowed, L"MultipleInstancesAllowed"))
        product.SetIntValue(m_multipleInstancesAllowed, L"MultipleInstancesAllowed");
    if (!ClaimProjectSlot())
        return FALSE;
    // StartSystem runs only after InitSeas has succeeded; if either fails, the slot is released.
    if (!InitSeas() || !StartSystem()) {
        ReleaseProjectSlot();
        return FALSE;
    }
    // Protection is set after the start, so StartSystem has already entered the software version
    // in the seas.
    CSeaBase::SetGlobalWriteProtectionStatus(m_autoSaveAtExit ? 0 : 1);
    frame->ShowWindow(m_nCmdShow);
    frame->UpdateWindow();
    // StartSystem has read this flag from the application sea.
    if (m_lockWindowPositions)
        CFensterManager::ActivateTouchFreeze(true);
    m_started = true;
    return TRUE;
}

void CSonvaraApp::PreLoadState() {
    // Once for the program: a later start finds them registered.
    CContextMenuManager& menus = platform::ui::ContextMenuManager();
    menus.AddMenu(StringOf(306), 119);
    menus.AddMenu(StringOf(305), 174);
}

// Arguments given beforehand are used as they are, even if the list is empty; otherwise
// m_lpCmdLine is split. The first argument is the base file, and with no argument the user is
// asked for one.
bool CSonvaraApp::ReadCommandLine() {
    std::vector<CString> arguments = m_arguments;
    if (!m_argumentsGiven && m_lpCmdLine) {
        CCommandLine line(m_lpCmdLine);
        for (INT_PTR i = 0; i < line.GetSize(); ++i)
            arguments.push_back(line[i]);
    }
    // Starts at 1 because argument 0 is taken as the base file. The start waits until the box is
    // closed.
    for (size_t i = 1; i < arguments.size(); ++i)
        if (arguments[i].CompareNoCase(L"-attachdebug") == 0)
            AfxMessageBox(SonvaraLoadString(sonvara_text::AttachDebugger), MB_OK);
    if (arguments.empty()) {
        AfxMessageBox(SonvaraLoadString(205), MB_OK | MB_ICONINFORMATION);
        return SelectBaseFile();
    }
    m_baseFile = FullBaseFile(arguments.front());
    // Tested before the content, so a missing file gets its own message instead of 204.
    if (!FileIO::FileExists(m_baseFile)) {
        AfxMessageBox(SonvaraLoadString(200), MB_OK | MB_ICONSTOP);
        return false;
    }
    if (!CSeaBase::CheckBaseSea(m_baseFile)) {
        AfxMessageBox(Filled(204, m_baseFile), MB_OK | MB_ICONSTOP);
        return false;
    }
    return true;
}

CString CSonvaraApp::ChooseBaseFile() {
    platform::OpenFileRequest request;
    request.filter = StringOf(202);
    request.title = StringOf(201).Left(99);
    request.initialFolder = platform::UserFolderOf(L"C:\\Brenlo\\Measurement\\");
    request.flags = OFN_FILEMUSTEXIST;
    // Asks again after each file that is not a base sea. An empty result means that the user
    // cancelled.
    for (;;) {
        CString path;
        if (!platform::AskOpenFileName(request, path))
            return CString();
        if (CSeaBase::CheckBaseSea(path))
            return path;
        AfxMessageBox(Filled(204, path), MB_OK | MB_ICONSTOP);
    }
}

// The first call returns the size with the terminating null, the second the length without it: a
// path of 20 characters gives 21, then 20. A second result of 0 or not below the size means
// failure, and the name is returned as it came.
CString CSonvaraApp::FullBaseFile(const CString& file) {
    const DWORD size = GetFullPathNameW(file, 0, nullptr, nullptr);
    if (size == 0)
        return file;
    CString full;
    const DWORD length = GetFullPathNameW(file, size, full.GetBuffer(static_cast<int>(size)), nullptr);
    full.ReleaseBuffer(length < size ? static_cast<int>(length) : 0);
    return length > 0 && length < size ? full : file;
}

bool CSonvaraApp::SelectBaseFile() {
    const CString path = ChooseBaseFile();
    // On cancel m_baseFile keeps its value.
    if (path.IsEmpty())
        return false;
    m_baseFile = FullBaseFile(path);
    return true;
}

bool CSonvaraApp::InitSeas() {
    // The new object is constructed before one still held from an earlier start is destroyed.
    m_seaBase = std::make_unique<CSeaBase>();
    // The write test sits between the two steps: it asks CSeaBase for the folders of this project
    // and must pass before the status sea is set up.
    return m_seaBase->Init(m_baseFile) && ProjectFoldersWritable() && m_seaBase->InitStatusSea(nullptr);
}

// The folders of the seas and of the locals (logs, status sea) take a new file; else the start
// stops with a message naming the folder and the cause.
bool CSonvaraApp::ProjectFoldersWritable() {
    for (const CString& folder : {CSeaBase::DefaultPath(), CSeaBase::DefaultLocalsPath()}) {
        if (folder.IsEmpty())
            continue;
        std::string probe = platform::NativePath(folder);
        if (probe.back() != '/')
            probe += '/';
        probe += ".sonvara-write-probe-XXXXXX";
        // Creating a real file also detects a read-only file system, which permission bits would
        // not show. mkstemp replaces the X characters in place, so probe afterwards names the file
        // to remove.
        const int fd = mkstemp(probe.data());
        if (fd >= 0) {
            close(fd);
            unlink(probe.c_str());
            continue;
        }
        CString text = StringOf(215);
        text.Replace(L"%1", folder);
        text.Replace(L"%2", platform::FromUtf8(std::strerror(errno)));
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        return false;
    }
    return true;
}

// Runs at program start and again when a project is started later, so it must cope with objects
// left from before. The language comes first, because the version text and the title are loaded
// from resources.
bool CSonvaraApp::StartSystem() {
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application) {
        uint64_t language = m_language;
        application->LookupHex(lookup::readonly, L"UserInterfaceLanguageId", language);
        // Keeps the low 16 bits: 0x10407 becomes 0x0407. The present language is the starting
        // value for the lookup.
        m_language = static_cast<unsigned short>(language);
        if (m_language != 0x0400) {
            platform::SetResourceLanguage(m_language);
            if (m_mainFrame)
                m_mainFrame->OnLanguageChanged();
        }
    }
#ifdef NDEBUG
    LoadDll(false);
#else
    LoadDll(true);
#endif
    const CString version = VersionText(m_fileVersion);
    if (application)
        application->LookupSetString(L"Software-Version", version);
    if (CResourceSea* status = CSeaBase::StatusSea())
        status->LookupSetString(L"Software-Version", version);
    m_messageService = std::make_unique<CCentralMessageService>();
    UpdateTitle();
    // The window manager may outlast a project. It is created once, and its exit flag is cleared
    // at each start.
    if (!m_windowManager)
        m_windowManager = std::make_unique<CFensterManager>(L"Mainframe", static_cast<CFensterManager::window_t>(0));
    m_windowManager->SetNowExit(false);
    // Only the value 1, also the default, turns this on. The key must keep this spelling, or saved
    // values are no longer found.
    CFensterManager::SetNurEinMonitor(GetProfileInt(kSettingsSection, L"UseOnlyMainMontior", 1) == 1);
    if (m_mainFrame)
        m_mainFrame->SetSeaBase(m_seaBase.get());
    CQtParamServer::Object().Create();
    m_treeManager = std::make_unique<CModuleTreeManager>();
    m_treeManager->Create(CSeaBase::ConfigurationSea(), L"Root.Modules");
    if (m_mainFrame)
        m_mainFrame->AttachModuleTree(m_seaBase.get(), m_treeManager.get());
    WriteStartLine();
    // Belongs to the tree manager just created, so it has to be fetched again at each start.
    m_dispatcher = m_treeManager->CommandDispatcher();
    // Starts from false and not from the member, so the lock of a previous project is not carried
    // over.
    bool lock = false;
    if (application)
        application->LookupBool(lookup::readonly, L"DenyDragInstruments", lock);
    m_lockWindowPositions = lock;
    return true;
}

void CSonvaraApp::WriteStartLine() {
    if (!m_mainFrame)
        return;
    const CString line = StartLine(CSeaBase::DefaultPath(), VersionText(m_fileVersion),
                                   SeaText(CSeaBase::MessagesSea(), mcVyrSystemSerial));
    m_mainFrame->OutputWindow().GetLogfileDialog().WriteEntry(line, 1, PrWin::StyleStandard);
}

// A title in the application sea wins. Otherwise text 128 is used, followed by a blank and the
// platform name if there is one.
void CSonvaraApp::UpdateTitle() {
    CResourceSea* application = CSeaBase::ApplicationSea();
    CString title = SeaText(application, L"ApplicationWindowTitle");
    if (title.IsEmpty()) {
        title = StringOf(128);
        const CString platformName = SeaText(application, L"PlatformName");
        if (!platformName.IsEmpty())
            title.Format(L"%s %s", StringOf(128).GetString(), platformName.GetString());
    }
    m_title = title;
    if (m_title != m_strAppName) {
        // The original name is saved at the first replacement only; later it would be the title of
        // an earlier project.
        if (!m_titleReplacedName)
            m_initialAppName = m_strAppName;
        m_titleReplacedName = true;
        m_strAppName = m_title;
        m_pszAppName = m_strAppName.GetString();
        platform::SetMessageBoxCaption(m_strAppName);
    }
    if (m_mainFrame && m_mainFrame->m_hWnd)
        m_mainFrame->SetWindowText(m_title);
}

// Level 2 applies while no seas are open or there is no application sea.
int CSonvaraApp::CurrentUserLevel() const {
    if (!m_seaBase)
        return 2;
    int level = 2;
    if (CResourceSea* application = CSeaBase::ApplicationSea())
        application->LookupInt(lookup::readonly, L"CurrentUserLevel", level);
    return level;
}

// Must be called before InitInstance to take effect there; without handlers ClaimProjectSlot
// succeeds without claiming anything.
void CSonvaraApp::UseProjectTable() {
    SetProjectSlotHandlers([](CSonvaraApp& app) { return app.EnterProject(); },
                           [](CSonvaraApp& app) { app.LeaveProject(); });
}

// The :: reaches the free function, which the member of the same name hides.
bool CSonvaraApp::EnterProject() { return ::EnterProject(m_projectTable, m_baseFile, m_multipleInstancesAllowed); }

// Passes the current m_baseFile, so the slot must be released before that member changes to
// another project.
void CSonvaraApp::LeaveProject() { ::LeaveProject(m_projectTable, m_baseFile); }

bool CSonvaraApp::ClaimProjectSlot() { return !m_claimSlot || m_claimSlot(*this); }

void CSonvaraApp::ReleaseProjectSlot() {
    if (m_releaseSlot)
        m_releaseSlot(*this);
}

// A standard exception that escapes the loop is shown, then ends the process.
int CSonvaraApp::Run() {
    try {
        return CWinApp::Run();
    } catch (const std::exception& e) {
        const CString text =
            SonvaraLoadString(sonvara_text::UncaughtException) + CString(platform::Cp1252ToWide(e.what()).c_str());
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        // Rethrown so that the failure does not look like a normal return from the loop.
        // Exceptions not derived from std::exception pass through without a message.
        throw;
    }
}

// Timer ticks and the message service's callbacks start no idle processing.
BOOL CSonvaraApp::IsIdleMessage(MSG* message) {
    if (!message || !CWinApp::IsIdleMessage(message))
        return FALSE;
    // Otherwise a steady timer would bring on an idle pass after each tick.
    return message->message != 0x0113 && message->message != 0x044D && message->message != 0x044E;
}

BOOL CSonvaraApp::OnIdle(LONG lCount) { return CWinApp::OnIdle(lCount); }
