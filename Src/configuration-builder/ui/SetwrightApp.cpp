/*
 * Runs the whole program inside InitInstance: the command line is split into a start folder and
 * file, the dialog is filled, shown and evaluated, and then the program ends. The saved settings
 * are read before the dialog and written after it, under the same section and entry names. The
 * registry key has to be set before either happens, because the profile functions depend on it.
 */
#include "configuration-builder/ui/SetwrightApp.h"

#include "configuration-builder/ui/SetwrightDlg.h"

#include "platform/core/FileSystem.h"

#include <vector>

namespace {

const wchar_t kSection[] = L"LastSettings";

}  // namespace

CSetwrightApp::CSetwrightApp() : CWinApp(L"Setwright") {}

BOOL CSetwrightApp::InitInstance() {
    CWinApp::InitInstance();
    // From here on the profile functions work on the registry below this key instead of an INI
    // file.
    SetRegistryKey(L"Brenlo.Setwright");
    SplitCommandLine(m_lpCmdLine ? CString(m_lpCmdLine) : CString(), m_strStartFolder, m_strStartFile);
    CSetwrightDlg dialog;
    PrepareDialog(dialog);
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    FinishDialog(dialog);
    // FALSE ends the program without entering the message loop; the dialog has run its own.
    return FALSE;
}

void CSetwrightApp::SplitCommandLine(const CString& commandLine, CString& startFolder, CString& startFile) {
    startFolder.Empty();
    startFile.Empty();
    if (commandLine.IsEmpty())
        return;
    CString text = commandLine;
    // A quoted path loses its quotes, as the one at the end would otherwise become part of the
    // file name.
    if (text.Left(1) == L"\"")
        text = text.Mid(1);
    if (text.Right(1) == L"\"")
        text = text.Left(text.GetLength() - 1);
    int separator = text.ReverseFind(L'\\');
    if (separator < 0)
        separator = text.ReverseFind(L'/');
    if (separator > 0) {
        startFolder = text.Left(separator + 1);
        startFile = text.Mid(separator + 1);
        return;
    }
    // The first call returns the size needed with the closing NUL. The extra element keeps the
    // buffer from being empty if that call returns 0, and the folder is then an empty text.
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    std::vector<wchar_t> folder(needed + 1);
    GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
    startFolder = folder.data();
    startFile = text;
}

void CSetwrightApp::PrepareDialog(CSetwrightDlg& dialog) const {
    // Without a start file the dialog keeps its own start values, and the saved settings are not
    // read either.
    if (m_strStartFile.IsEmpty())
        return;
    dialog.m_strWorkingDir = m_strStartFolder;
    dialog.m_strBaseFile = m_strStartFile;
    // GetProfileString is not a const method, though it changes nothing kept in this class. The
    // dialog's present text is the default for an entry that was not saved yet.
    auto* self = const_cast<CSetwrightApp*>(this);
    dialog.m_strGeneralFolders = self->GetProfileString(kSection, L"StandardIncludePath", dialog.m_strGeneralFolders);
    dialog.m_strAdditionalFolders = self->GetProfileString(kSection, L"AdditionalPath", dialog.m_strAdditionalFolders);
    dialog.m_strAdditionalCommands =
        self->GetProfileString(kSection, L"AdditionalCommands", dialog.m_strAdditionalCommands);
}

void CSetwrightApp::FinishDialog(const CSetwrightDlg& dialog) {
    if (!dialog.m_strTempFileToDelete.IsEmpty())
        DeleteFileW(dialog.m_strTempFileToDelete);
    // The state is that of the last message shown, so a failed run after a successful one keeps
    // the settings from being saved.
    if (dialog.m_nResultState != CSetwrightDlg::stateSucceeded)
        return;
    WriteProfileString(kSection, L"StandardIncludePath", dialog.m_strGeneralFolders);
    WriteProfileString(kSection, L"AdditionalPath", dialog.m_strAdditionalFolders);
    WriteProfileString(kSection, L"AdditionalCommands", dialog.m_strAdditionalCommands);
}
