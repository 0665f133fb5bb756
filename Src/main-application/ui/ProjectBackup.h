#pragma once
// Back-up and restore of the running project. A back-up is a named folder of the project's
// back-up repository that holds a copy of the project folder (base file, seas, preference
// files and what the modules copy on "Project" 4) and, written last, "backup.xml", which
// records where the copy came from. A restore copies a back-up over the project folder and
// restarts the project in this process ("Project" 9 to the modules afterwards).
//
// A back-up that fails leaves no "backup.xml", so it is never offered for a restore; a restore
// builds the restored folder beside the project folder and swaps it in only when complete, and
// puts the previous folder back when the restored project does not start.

#include "Fundrel/DescriptionTree.h"

#include "module-framework/ProjectBackupInfo.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "platform/core/CString.h"
#include "platform/ui/Controls.h"

#include <cstdint>
#include <functional>
#include "main-application/SonvaraMainExport.h"

class CCommandDispatcher;

// One back-up, handed by address as the data of "Project" 4 and 9 (module-framework/ProjectBackupInfo.h).

// "backup.xml": root "Backup" with Depth, SrcBaseDir, SrcTopDir, DstBaseDir, DstTopDir.
class SONVARAMAIN_EXPORT CBackupDoc : public xmldoc {
public:
    static const wchar_t* const FileName;

    CBackupDoc() = default;
    // Depth, SrcBaseDir (the project folder), SrcTopDir, DstBaseDir, DstTopDir, in this order.
    explicit CBackupDoc(const ProjectBackupInfo& info);

    void SetDepth(int depth);
    int GetDepth() const;
    void SetSrcBaseDir(const wchar_t* folder);
    void SetSrcTopDir(const wchar_t* folder);
    CString GetSrcTopDir() const;
    void SetDstBaseDir(const wchar_t* folder);
    CString GetDstBaseDir() const;
    void SetDstTopDir(const wchar_t* folder);
    CString GetDstTopDir() const;
    // Depth, srcTopDir, dstTopDir and dstBaseDir from the document.
    void GetInfo(ProjectBackupInfo& info) const;

    // Writes through a temporary file beside the target that then replaces it.
    bool write(const wchar_t* path) const override;

protected:
    const _bstr_t& rootname() const override;

private:
    CString Text(const wchar_t* element) const;
};

// Asks for the back-up name: the combo box lists the repository's folders that hold the marker
// file; a new name may be typed.
class SONVARAMAIN_EXPORT CBackupDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 338;
    static constexpr int kComboId = 1041;

    // Both texts must outlive the dialog.
    CBackupDialog(const wchar_t* repository, const wchar_t* markerFile);

    // The repository folder with a separator, followed by the chosen name.
    CString GetBackupFolder() const;
    const CString& ChosenName() const { return m_name; }
    void SetChosenName(const CString& name) { m_name = name; }
    CComboBox& Combo() { return m_combo; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    const wchar_t* m_repository;
    const wchar_t* m_markerFile;
    CComboBox m_combo;
    CString m_name;
};

// What back-up and restore need of the application and its main frame. The application fills
// it (CSonvaraApp::OnProjectBackup / OnProjectRestore).
struct SONVARAMAIN_EXPORT ProjectBackupHost {
    // The project's back-up repository folder (CSonvaraApp::GetProjectRepository).
    std::function<CString()> repository;
    // Asks for a back-up name below the repository; false when cancelled. Empty: the back-up
    // dialog, shown modally.
    std::function<bool(const CString& repository, CString& name)> chooseBackup;
    // The running project's command dispatcher; null while none runs.
    std::function<CCommandDispatcher*()> dispatcher;
    // CSonvaraApp::SaveSeas.
    std::function<bool()> saveSeas;
    // CMainFrame::BackupPreferenceFiles / RestorePreferenceFiles with a project copy's folder.
    std::function<bool(const CString& folder)> backupPreferenceFiles;
    std::function<bool(const CString& folder)> restorePreferenceFiles;
    // CSonvaraApp::StopSystem for a switch: test run reset, windows closed, seas written where
    // allowed, tree removed, registry deleted, slot cleared.
    std::function<void()> stopProject;
    // Starts the project of the unchanged base file again, as the second half of a project
    // switch: EnterProject, InitSeas, StartSystem. False when it did not start (the caller then
    // stops what was started).
    std::function<bool()> startProject;
    // Forgets the sea registry and posts the close message to the main window.
    std::function<void()> closeProgram;
};

// The name must name exactly one folder inside the repository: not empty, not "." or "..",
// none of \ / : * ? " < > | and no control character.
SONVARAMAIN_EXPORT bool IsValidBackupName(const CString& name);

// The back-up command (32843); true when the back-up is complete. Failures show message 120.
SONVARAMAIN_EXPORT bool ProjectBackup(ProjectBackupHost& host);
// The restore command (32844); true when the project was restored and restarted and the modules
// restored their data. A restore that cannot be completed leaves the project folder as it was
// and the previous project running (message 120); message 206 and the end of the program only
// when not even the previous project starts again.
SONVARAMAIN_EXPORT bool ProjectRestore(ProjectBackupHost& host);
