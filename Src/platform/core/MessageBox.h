#pragma once
// Questions to the user from libraries without windows: AfxMessageBox, a save-file and an
// open-file dialog. All go through hooks that the windowed layer fills in; without a hook the text goes to the
// error output and the answer is the one the dialog's default button gives.

#include "platform/core/CString.h"

#include <functional>
#include <vector>
#include "platform/core/PlatformCoreExport.h"

// Buttons.
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_CANCELTRYCONTINUE 0x00000006L
// Icons.
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_USERICON 0x00000080L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONSTOP MB_ICONHAND
// Default button.
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_DEFBUTTON4 0x00000300L
// Modality and others.
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_HELP 0x00004000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONMASK 0x000000F0L
#define MB_DEFMASK 0x00000F00L

// Answers.
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9
#define IDTRYAGAIN 10
#define IDCONTINUE 11

// File-dialog options.
#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_EXPLORER 0x00080000
#define OFN_ENABLESIZING 0x00800000

// The answer (IDOK ...), or 0 for an invalid button type. help is a help context id.
PLATFORMCORE_EXPORT int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT help = 0);
// The text is the string id of the current resource library.
PLATFORMCORE_EXPORT int AfxMessageBox(UINT textId, UINT type = MB_OK, UINT help = static_cast<UINT>(-1));
PLATFORMCORE_EXPORT int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

namespace platform {

using MessageBoxHook = std::function<int(const CString& text, const CString& caption, UINT type)>;
// Installs the hook (an empty function removes it); returns the previous one.
PLATFORMCORE_EXPORT MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// The answer a message box of this type gives when its default button is pressed; 0 for an
// invalid type.
PLATFORMCORE_EXPORT int DefaultMessageBoxAnswer(UINT type);

// The buttons of a message box type, left to right; empty for an invalid type.
PLATFORMCORE_EXPORT std::vector<int> MessageBoxButtons(UINT type);

// Caption of AfxMessageBox: the application's name (the program's name until it is set).
PLATFORMCORE_EXPORT void SetMessageBoxCaption(const CString& caption);
PLATFORMCORE_EXPORT CString GetMessageBoxCaption();

// What a save-file or open-file dialog is asked to show.
struct PLATFORMCORE_EXPORT FileDialogRequest {
    CString fileName;          // proposed name, without folder
    CString filter;            // "Description|*.ext|...||"
    CString title;             // dialog title; empty for the standard one
    CString initialFolder;     // empty for the current folder
    CString defaultExtension;  // appended to names without extension; empty for none
    DWORD flags = 0;           // OFN_*
    DWORD nameChars = 0;       // the dialog's name buffer in characters; 0 for its own
};
using SaveFileRequest = FileDialogRequest;
using OpenFileRequest = FileDialogRequest;

// Fills path with the chosen full path and returns true, or returns false when cancelled.
using SaveFileHook = std::function<bool(const SaveFileRequest& request, CString& path)>;
PLATFORMCORE_EXPORT SaveFileHook SetSaveFileHook(SaveFileHook hook);

// Asks for a file name to save to. Without a hook the request is written to the error output
// and answered as by the dialog's Save button: the proposed name in the initial folder. With
// OFN_OVERWRITEPROMPT an existing file is confirmed through AfxMessageBox (default answer No,
// which cancels); with OFN_NOREADONLYRETURN a read-only existing file cancels. path is changed
// only when the answer is true.
PLATFORMCORE_EXPORT bool AskSaveFileName(const SaveFileRequest& request, CString& path);

// Fills path with the chosen full path and returns true, or returns false when cancelled.
using OpenFileHook = std::function<bool(const OpenFileRequest& request, CString& path)>;
PLATFORMCORE_EXPORT OpenFileHook SetOpenFileHook(OpenFileHook hook);

// Asks for an existing file to open. Without a hook the request is written to the error output
// and answered as cancelled: a program without windows cannot choose a file. path is changed
// only when the answer is true.
PLATFORMCORE_EXPORT bool AskOpenFileName(const OpenFileRequest& request, CString& path);

// Fills paths with the chosen full paths, in the dialog's order, and returns true, or returns
// false when cancelled.
using OpenFilesHook = std::function<bool(const OpenFileRequest& request, std::vector<CString>& paths)>;
PLATFORMCORE_EXPORT OpenFilesHook SetOpenFilesHook(OpenFilesHook hook);

// Asks for one or more existing files (OFN_ALLOWMULTISELECT is added to the request's flags).
// Without a hook, as AskOpenFileName: written to the error output and answered as cancelled.
// paths is changed only when the answer is true with at least one path.
PLATFORMCORE_EXPORT bool AskOpenFileNames(const OpenFileRequest& request, std::vector<CString>& paths);

}  // namespace platform
