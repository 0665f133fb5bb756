#include "main-application/ui/ProjectBackup.h"

#include "main-application/ui/SonvaraStrings.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "file-services/FileNames.h"
#include "file-services/FileOperations.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/CodePage.h"
#include "platform/core/File.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Icons.h"

#include <cwchar>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

// ---- CBackupDoc ---------------------------------------------------------------------------------

const wchar_t* const CBackupDoc::FileName = L"backup.xml";

namespace {

const wchar_t* const kDepth = L"Depth";
const wchar_t* const kSrcBaseDir = L"SrcBaseDir";
const wchar_t* const kSrcTopDir = L"SrcTopDir";
const wchar_t* const kDstBaseDir = L"DstBaseDir";
const wchar_t* const kDstTopDir = L"DstTopDir";

}  // namespace

CBackupDoc::CBackupDoc(const ProjectBackupInfo& info) {
    SetDepth(info.depth);
    SetSrcBaseDir(CSeaBase::DefaultPath());
    SetSrcTopDir(info.srcTopDir);
    SetDstBaseDir(info.dstBaseDir);
    SetDstTopDir(info.dstTopDir);
}

const _bstr_t& CBackupDoc::rootname() const {
    static const _bstr_t name(L"Backup");
    return name;
}

CString CBackupDoc::Text(const wchar_t* element) const {
    const xmlnode node = (*this)[_bstr_t(element)];
    if (!node)
        return CString();
    const _variant_t value = node;
    return value.vt == VT_BSTR && value.bstrVal != nullptr ? CString(value.bstrVal) : CString();
}

void CBackupDoc::SetDepth(int depth) { (*this)[_bstr_t(kDepth)] = depth; }

int CBackupDoc::GetDepth() const {
    const xmlnode node = (*this)[_bstr_t(kDepth)];
    if (!node)
        return 0;
    try {
        return static_cast<int>(node);
    } catch (const _com_error&) {
        return 0;
    }
}

void CBackupDoc::SetSrcBaseDir(const wchar_t* folder) { (*this)[_bstr_t(kSrcBaseDir)] = folder; }
void CBackupDoc::SetSrcTopDir(const wchar_t* folder) { (*this)[_bstr_t(kSrcTopDir)] = folder; }
CString CBackupDoc::GetSrcTopDir() const { return Text(kSrcTopDir); }
void CBackupDoc::SetDstBaseDir(const wchar_t* folder) { (*this)[_bstr_t(kDstBaseDir)] = folder; }
CString CBackupDoc::GetDstBaseDir() const { return Text(kDstBaseDir); }
void CBackupDoc::SetDstTopDir(const wchar_t* folder) { (*this)[_bstr_t(kDstTopDir)] = folder; }
CString CBackupDoc::GetDstTopDir() const { return Text(kDstTopDir); }

void CBackupDoc::GetInfo(ProjectBackupInfo& info) const {
    info.depth = GetDepth();
    info.srcTopDir = GetSrcTopDir();
    info.dstTopDir = GetDstTopDir();
    info.dstBaseDir = GetDstBaseDir();
}

bool CBackupDoc::write(const wchar_t* path) const {
    CString target(path);
    target.Replace(L'\\', L'/');
    return xmldoc::write(target);
}

// ---- CBackupDialog ------------------------------------------------------------------------------

namespace {

constexpr wchar_t kConstructionSuffix[] = L".building";

// A back-up folder still being built; it may hold its record already. The suffix is compared
// without case, as a file system that ignores case would.
bool IsBackupUnderConstruction(const CString& folder) {
    const int suffix = static_cast<int>(std::wcslen(kConstructionSuffix));
    return folder.GetLength() > suffix + 1 && folder[0] == L'.' &&
           folder.Right(suffix).CompareNoCase(kConstructionSuffix) == 0;
}

const DialogTemplate kBackupTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SHELLFONT,
    0,
    0,
    0,
    160,
    45,
    MAKEINTRESOURCEW(47037),
    L"MS Shell Dlg",
    8,
    {
        {WC_COMBOBOX, CBackupDialog::kComboId, L"",
         WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL, 7, 7, 146, 30},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(47010), WS_VISIBLE | WS_TABSTOP, 7, 24, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(47002), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 103, 24, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_backupTemplate(CBackupDialog::kTemplateId, kBackupTemplate);

}  // namespace

CBackupDialog::CBackupDialog(const wchar_t* repository, const wchar_t* markerFile)
    : CDialog3d(CDialog3d::NO_DLL, kTemplateId, nullptr), m_repository(repository), m_markerFile(markerFile) {}

CString CBackupDialog::GetBackupFolder() const { return FileIO::withSeparator(m_repository) + m_name; }

void CBackupDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, kComboId, m_combo);
    DDX_Text(pDX, kComboId, m_name);
}

BOOL CBackupDialog::OnInitDialog() {
    SetDialogTitle(SonvaraLoadString(sonvara_text::BackupDialogCaption));
    CDialog3d::OnInitDialog();
    if (FileIO::FolderExists(m_repository)) {
        const CString pattern = FileIO::withSeparator(m_repository) + L"*.*";
        CFileFind finder;
        for (BOOL more = finder.FindFile(pattern); more;) {
            more = finder.FindNextFile();
            if (!finder.IsDirectory() || finder.IsDots() || IsBackupUnderConstruction(finder.GetFileName()))
                continue;
            if (FileIO::FileExists(finder.GetFilePath() + L"/" + m_markerFile))
                m_combo.AddString(finder.GetFileName());
        }
    }
    return TRUE;
}

// ---- Commands -----------------------------------------------------------------------------------

namespace {

fs::path FsPath(CString path) {
    path.Replace(L'\\', L'/');
    while (path.GetLength() > 1 && path[path.GetLength() - 1] == L'/')
        path.Truncate(path.GetLength() - 1);
    return fs::path(platform::WideToUtf8(path.GetString()));
}

// Folder texts with this system's separator: the path helpers add backslashes, which the XML
// library takes as part of a name.
CString Native(CString path) {
    path.Replace(L'\\', L'/');
    return path;
}

CString BackupWithSeparator(const CString& folder) { return Native(FileIO::withSeparator(folder)); }

bool Chosen(ProjectBackupHost& host, const CString& repository, CString& name) {
    // Without a repository the name would be taken relative to the current folder.
    if (repository.IsEmpty()) {
        AfxMessageBox(SonvaraLoadString(sonvara_text::BackupFailure), MB_OK | MB_ICONERROR);
        return false;
    }
    if (host.chooseBackup)
        return host.chooseBackup(repository, name);
    CBackupDialog dialog(repository, CBackupDoc::FileName);
    if (dialog.DoModal() != IDOK)
        return false;
    name = dialog.ChosenName();
    return true;
}

long Broadcast(ProjectBackupHost& host, const wchar_t* command, unsigned long number, const void* data,
               const wchar_t* text) {
    CCommandDispatcher* dispatcher = host.dispatcher ? host.dispatcher() : nullptr;
    return dispatcher != nullptr ? dispatcher->ProcessCommand(command, number, data, text) : 0;
}

long SaveModuleParameters(ProjectBackupHost& host) { return Broadcast(host, mcSetSpecialMode, 4, nullptr, mcFileSave); }

void ShowFailure() { AfxMessageBox(SonvaraLoadString(sonvara_text::BackupFailure), MB_OK | MB_ICONERROR); }

void RemoveTree(const fs::path& folder) {
    std::error_code error;
    fs::remove_all(folder, error);
}

// A back-up replaces only a folder of its name that is missing, empty or a back-up (it holds the
// record); never one that is or holds the running project.
bool Replaceable(const fs::path& target, const fs::path& project) {
    std::error_code error;
    if (!fs::exists(target, error))
        return true;
    const fs::path relative =
        fs::weakly_canonical(project, error).lexically_relative(fs::weakly_canonical(target, error));
    if (!relative.empty() && *relative.begin() != "..")
        return false;
    if (!fs::is_directory(target, error))
        return false;
    return fs::is_empty(target, error) ||
           fs::is_regular_file(target / platform::WideToUtf8(CBackupDoc::FileName), error);
}

// The hidden folder beside a back-up's in which its next version is built.
CString ConstructionName(const CString& name) { return L"." + name + kConstructionSuffix; }

}  // namespace

bool IsValidBackupName(const CString& name) {
    if (name.IsEmpty() || name == L"." || name == L"..")
        return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        const wchar_t c = name[i];
        if (c < 0x20 || wcschr(L"\\/:*?\"<>|", c) != nullptr)
            return false;
    }
    return true;
}

bool ProjectBackup(ProjectBackupHost& host) {
    const CString repository = host.repository ? host.repository() : CString();
    CString name;
    if (!Chosen(host, repository, name))
        return false;
    if (!IsValidBackupName(name)) {
        AfxMessageBox(SonvaraLoadString(sonvara_text::BadBackupName), MB_OK | MB_ICONERROR);
        return false;
    }
    // Such a back-up would be the folder in which another one is built, and removed by it.
    if (IsBackupUnderConstruction(name)) {
        AfxMessageBox(SonvaraLoadString(sonvara_text::BackupNameReserved), MB_OK | MB_ICONERROR);
        return false;
    }

    const CString projectFolder = CSeaBase::DefaultPath();
    CString srcTopDir = projectFolder;
    FileIO::oneDirUp(srcTopDir);
    srcTopDir = Native(srcTopDir);
    CString backupFolder = BackupWithSeparator(repository) + name;
    CString dstBaseDir = projectFolder;
    FileIO::makePathRelative(dstBaseDir, srcTopDir);
    FileIO::makePathAbsolute(dstBaseDir, backupFolder);
    dstBaseDir = Native(dstBaseDir);
    backupFolder = BackupWithSeparator(backupFolder);
    if (!Replaceable(FsPath(backupFolder), FsPath(projectFolder))) {
        AfxMessageBox(SonvaraLoadString(sonvara_text::BackupTargetTaken), MB_OK | MB_ICONERROR);
        return false;
    }

    ProjectBackupInfo info;
    info.depth = 1;
    info.srcTopDir = srcTopDir;
    info.dstTopDir = backupFolder;
    info.dstBaseDir = dstBaseDir;
    // The record names where the back-up lives once complete.
    const CBackupDoc document(info);

    // The new back-up is built beside the folder of its name and takes its place only when
    // complete: an old back-up of that name stays whole and offered until then, and after any
    // failure. The modules copy into the folder being built.
    const CString building = BackupWithSeparator(BackupWithSeparator(repository) + ConstructionName(name));
    ProjectBackupInfo buildingInfo = info;
    buildingInfo.dstTopDir = building;
    buildingInfo.dstBaseDir = Native(building + dstBaseDir.Mid(backupFolder.GetLength()));
    RemoveTree(FsPath(building));
    bool ok = FileIO::CreateFolder(buildingInfo.dstBaseDir);
    if (ok)
        ok = SaveModuleParameters(host) == 0;
    // The settings are saved whatever the outcome; a back-up of seas that could not be saved
    // would not hold what the user sees.
    const bool seasSaved = !host.saveSeas || host.saveSeas();
    ok = ok && seasSaved;
    if (ok) {
        CSeaBase seas;
        ok = seas.Backup(buildingInfo.dstBaseDir);
    }
    if (ok && host.backupPreferenceFiles)
        ok = host.backupPreferenceFiles(buildingInfo.dstBaseDir);
    if (ok)
        ok = Broadcast(host, mcProject, 4, &buildingInfo, buildingInfo.dstBaseDir) == 0;
    if (ok)
        ok = document.write(building + CBackupDoc::FileName);
    if (ok)
        ok = platform::PutFolderInPlace(FsPath(building).string(), FsPath(backupFolder).string());
    // After the exchange it holds the old back-up.
    RemoveTree(FsPath(building));
    if (!ok)
        ShowFailure();
    return ok;
}

namespace {

// The previous project starts again after a restore that could not be completed; when even
// that fails, the program ends.
bool RestartPrevious(ProjectBackupHost& host) {
    if (host.startProject && host.startProject()) {
        ShowFailure();
        return false;
    }
    if (host.stopProject)
        host.stopProject();
    AfxMessageBox(SonvaraLoadString(sonvara_text::ProjectStartFailure), MB_OK | MB_ICONSTOP);
    if (host.closeProgram)
        host.closeProgram();
    return false;
}

// Copies the back-up's base file and seas over a copy of the project folder in `staging`.
bool BuildRestoredFolder(const fs::path& project, const fs::path& staging, const CString& candidate) {
    RemoveTree(staging);
    std::error_code error;
    fs::copy(project, staging, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (error)
        return false;
    CSeaBase seas;
    const CString target(platform::Utf8ToWide(staging.string() + "/").c_str());
    const bool restored = seas.Restore(candidate, target);
    seas.Cleanup();
    return restored;
}

// Exchanges the project folder and the restored one; the project folder's old content goes to
// `previous`. Undone when the second step fails.
bool SwapIn(const fs::path& project, const fs::path& staging, const fs::path& previous) {
    RemoveTree(previous);
    std::error_code error;
    fs::rename(project, previous, error);
    if (error)
        return false;
    fs::rename(staging, project, error);
    if (error) {
        fs::rename(previous, project, error);
        return false;
    }
    return true;
}

}  // namespace

bool ProjectRestore(ProjectBackupHost& host) {
    // The base file relative to the parent of the project folder: "Gearbox/project.bse".
    CString relativeBase = CSeaBase::BaseFileName();
    if (!FileIO::isAbsolutePath(relativeBase))
        FileIO::makePathAbsolute(relativeBase, CSeaBase::DefaultPath());
    CString topFolder = FileIO::getFilePath(relativeBase);
    FileIO::oneDirUp(topFolder);
    FileIO::makePathRelative(relativeBase, topFolder);

    const CString repository = host.repository ? host.repository() : CString();
    CString candidate;
    CString backupFolder;
    for (;;) {
        CString name;
        if (!Chosen(host, repository, name))
            return false;
        if (!IsValidBackupName(name)) {
            AfxMessageBox(SonvaraLoadString(sonvara_text::BadBackupName), MB_OK | MB_ICONERROR);
            continue;
        }
        backupFolder = BackupWithSeparator(repository) + name;
        candidate = relativeBase;
        FileIO::makePathAbsolute(candidate, backupFolder);
        candidate = Native(candidate);
        if (FileIO::FileExists(candidate))
            break;
    }
    // Only a complete back-up (one with its record) is restored; the project is not touched
    // otherwise.
    CBackupDoc document;
    ProjectBackupInfo info;
    if (!document.read(BackupWithSeparator(backupFolder) + CBackupDoc::FileName)) {
        ShowFailure();
        return false;
    }
    document.GetInfo(info);

    SaveModuleParameters(host);
    CWaitCursor wait;
    const CString projectFolder = CSeaBase::DefaultPath();
    const fs::path project = FsPath(projectFolder);
    const fs::path staging = project.parent_path() / ("." + project.filename().string() + ".restoring");
    const fs::path previous = project.parent_path() / ("." + project.filename().string() + ".previous");
    if (host.stopProject)
        host.stopProject();

    if (!BuildRestoredFolder(project, staging, candidate) || !SwapIn(project, staging, previous)) {
        RemoveTree(staging);
        return RestartPrevious(host);
    }
    SetCurrentDirectoryW(projectFolder);
    if (!(host.startProject && host.startProject())) {
        // The restored project does not start: the previous folder goes back.
        if (host.stopProject)
            host.stopProject();
        std::error_code error;
        fs::rename(project, staging, error);
        if (!error)
            fs::rename(previous, project, error);
        RemoveTree(staging);
        SetCurrentDirectoryW(projectFolder);
        return RestartPrevious(host);
    }
    RemoveTree(previous);

    const CString backupProjectFolder = FileIO::getFilePath(candidate);
    bool ok = !host.restorePreferenceFiles || host.restorePreferenceFiles(backupProjectFolder);
    if (ok)
        ok = Broadcast(host, mcProject, 9, &info, backupProjectFolder) == 0;
    if (!ok)
        ShowFailure();
    return ok;
}
