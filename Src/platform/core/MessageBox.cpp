/*
 * Answers message boxes and file dialogs through hooks that other code installs, and without a
 * hook writes the question to the error output and picks an answer itself. The hooks and the
 * caption live in one shared state behind a mutex. Each question copies its hook under the lock
 * and calls the copy after releasing it, so a hook may ask another question or replace a hook
 * without a deadlock. Without hooks, opening counts as cancelled, while saving accepts the
 * proposed path unless the checks on an existing file refuse it.
 */
#include "platform/core/MessageBox.h"

#include "platform/core/CLocale.h"
#include "platform/core/Errors.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

// Built on first use: other libraries set the hooks from their static initialisers, in any order.
// Never destroyed, so exit handlers may still ask.
struct HookState {
    // Guards the other fields; hold it only to copy or swap them, as it can't be locked twice by
    // one thread.
    std::mutex mutex;
    platform::MessageBoxHook messageBox;
    platform::SaveFileHook saveFile;
    platform::OpenFileHook openFile;
    platform::OpenFilesHook openFiles;
    CString caption;
};

HookState& Hooks() {
    // A function-local static is initialised once even when several threads arrive together.
    static HookState* const state = new HookState;
    return *state;
}

const char* AnswerName(int answer) {
    switch (answer) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
    case IDTRYAGAIN: return "Try Again";
    case IDCONTINUE: return "Continue";
    default: return "?";
    }
}

void WriteToErrorOutput(const CString& text) {
    const std::string bytes = platform::ToUtf8(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fflush(stderr);
}

int ShowMessage(const CString& text, const CString& caption, UINT type) {
    // Checked before the hook is read, so a hook is called only with a type that has buttons. An
    // unknown type gives 0, which is no button's id.
    if (platform::MessageBoxButtons(type).empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    platform::MessageBoxHook hook;
    {
        std::lock_guard lock(Hooks().mutex);
        hook = Hooks().messageBox;
    }
    if (hook)
        return hook(text, caption, type);
    const int answer = platform::DefaultMessageBoxAnswer(type);
    CString line;
    // %S takes the narrow string that AnswerName returns, while %s takes the wide ones.
    line.Format(L"%s: %s [%S]\n", caption.GetString(), text.GetString(), AnswerName(answer));
    WriteToErrorOutput(line);
    return answer;
}

// The dot must come after the last separator: "a.b\c" has no extension. With neither dot nor
// separator, the searches give -1 and -1 > -1 is false.
bool HasExtension(const CString& name) {
    const int dot = name.ReverseFind(L'.');
    return dot > name.ReverseFind(L'\\') && dot > name.ReverseFind(L'/');
}

CString CurrentFolderName() {
    // The first call only asks for the size, which includes the terminating null; 0 means failure
    // and gives an empty name.
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    if (length == 0)
        return CString();
    CString folder;
    GetCurrentDirectoryW(length, folder.GetBuffer(static_cast<int>(length)));
    folder.ReleaseBuffer();
    return folder;
}

// File hooks are set and read under the lock; the question runs outside it.
platform::SaveFileHook ExchangeFileHook(platform::SaveFileHook& slot, platform::SaveFileHook hook) {
    std::lock_guard lock(Hooks().mutex);
    std::swap(hook, slot);
    return hook;
}

platform::SaveFileHook CurrentFileHook(const platform::SaveFileHook& slot) {
    std::lock_guard lock(Hooks().mutex);
    return slot;
}

// path is changed only when the hook confirms.
bool AskThroughHook(const platform::SaveFileHook& hook, const platform::FileDialogRequest& request, CString& path) {
    const platform::NumbersLocaleScope numbers;
    // The hook writes to a local, so whatever it stores before cancelling never reaches path.
    CString chosen;
    if (!hook(request, chosen))
        return false;
    path = chosen;
    return true;
}

// The proposed name in the initial folder, with the folder's separator style.
CString ProposedPath(const platform::SaveFileRequest& request) {
    CString name = request.fileName;
    // The extension comes without its dot. "report" with "txt" becomes "report.txt", while
    // "report.doc" stays as it is.
    if (!request.defaultExtension.IsEmpty() && !HasExtension(name))
        name += L"." + request.defaultExtension;
    CString folder = request.initialFolder.IsEmpty() ? CurrentFolderName() : request.initialFolder;
    if (folder.IsEmpty())
        return name;
    const wchar_t last = folder[folder.GetLength() - 1];
    // A slash is added only when the folder has slashes and no backslash: "/home/me" gets "/",
    // while "C:\data" and a plain "data" get "\".
    if (last != L'\\' && last != L'/')
        folder += folder.Find(L'/') >= 0 && folder.Find(L'\\') < 0 ? L'/' : L'\\';
    return folder + name;
}

}  // namespace

int AfxMessageBox(LPCTSTR text, UINT type, UINT help) {
    UNREFERENCED_PARAMETER(help);
    // The caption is fetched, and its lock released, before ShowMessage takes the same lock.
    return ShowMessage(CString(text), platform::GetMessageBoxCaption(), type);
}

int AfxMessageBox(UINT textId, UINT type, UINT help) {
    CString text;
    // A missing text is only traced; the box is still asked.
    if (!platform::LoadStringResource(textId, text))
        TRACE(L"AfxMessageBox: no string %u\n", textId);
    // A help value of -1 stands for the text's own id.
    return AfxMessageBox(text.GetString(), type, help == static_cast<UINT>(-1) ? textId : help);
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    UNREFERENCED_PARAMETER(owner);
    return ShowMessage(CString(text), caption ? CString(caption) : CString(L"Error"), type);
}

namespace platform {

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    std::lock_guard lock(Hooks().mutex);
    std::swap(hook, Hooks().messageBox);
    return hook;
}

// The order matters, since DefaultMessageBoxAnswer picks by index. An empty result marks an
// unknown type, which ShowMessage refuses.
std::vector<int> MessageBoxButtons(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OK: return {IDOK};
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default: return {};
    }
}

// The default-button bits, shifted down by 8, form a zero-based index: MB_DEFBUTTON2 gives 1, so
// MB_YESNO answers IDNO. MB_DEFBUTTON3 gives 2, which MB_OKCANCEL doesn't have, so IDOK is
// answered.
int DefaultMessageBoxAnswer(UINT type) {
    const std::vector<int> buttons = MessageBoxButtons(type);
    if (buttons.empty())
        return 0;
    // A default button beyond the box's buttons falls back to the first one.
    const size_t index = (type & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons[0];
}

void SetMessageBoxCaption(const CString& caption) {
    std::lock_guard lock(Hooks().mutex);
    Hooks().caption = caption;
}

CString GetMessageBoxCaption() {
    std::lock_guard lock(Hooks().mutex);
    // Without a caption, the program's short name from the C library is used.
    if (Hooks().caption.IsEmpty())
        return CString(program_invocation_short_name);
    return Hooks().caption;
}

OpenFileHook SetOpenFileHook(OpenFileHook hook) { return ExchangeFileHook(Hooks().openFile, std::move(hook)); }

// Without a hook the request is logged as cancelled and path stays unchanged.
bool AskOpenFileName(const OpenFileRequest& request, CString& path) {
    const OpenFileHook hook = CurrentFileHook(Hooks().openFile);
    if (hook)
        return AskThroughHook(hook, request, path);

    CString line;
    line.Format(L"%s: %s [Cancel]\n", request.title.IsEmpty() ? L"Open" : request.title.GetString(),
                ProposedPath(request).GetString());
    WriteToErrorOutput(line);
    return false;
}

OpenFilesHook SetOpenFilesHook(OpenFilesHook hook) {
    std::lock_guard lock(Hooks().mutex);
    std::swap(hook, Hooks().openFiles);
    return hook;
}

bool AskOpenFileNames(const OpenFileRequest& request, std::vector<CString>& paths) {
    // The flag is set on a copy, so the hook sees a multiple selection and the caller's request
    // stays untouched.
    OpenFileRequest multiple = request;
    multiple.flags |= OFN_ALLOWMULTISELECT;
    OpenFilesHook hook;
    {
        std::lock_guard lock(Hooks().mutex);
        hook = Hooks().openFiles;
    }
    if (hook) {
        const platform::NumbersLocaleScope numbers;
        std::vector<CString> chosen;
        // A confirmed but empty selection counts as cancelled, so true means at least one path.
        // The selection replaces the former contents of paths.
        if (!hook(multiple, chosen) || chosen.empty())
            return false;
        paths = std::move(chosen);
        return true;
    }
    CString line;
    line.Format(L"%s: %s [Cancel]\n", request.title.IsEmpty() ? L"Open" : request.title.GetString(),
                ProposedPath(request).GetString());
    WriteToErrorOutput(line);
    return false;
}

SaveFileHook SetSaveFileHook(SaveFileHook hook) { return ExchangeFileHook(Hooks().saveFile, std::move(hook)); }

bool AskSaveFileName(const SaveFileRequest& request, CString& path) {
    const SaveFileHook hook = CurrentFileHook(Hooks().saveFile);
    if (hook)
        return AskThroughHook(hook, request, path);

    // The Save button does nothing without a name: the dialog would stay open until cancelled.
    if (request.fileName.IsEmpty())
        return false;
    const CString proposed = ProposedPath(request);
    CString line;
    line.Format(L"%s: %s [Save]\n", request.title.IsEmpty() ? L"Save As" : request.title.GetString(),
                proposed.GetString());
    WriteToErrorOutput(line);

    // Invalid attributes are taken to mean that no such file exists, so there is nothing to ask.
    const DWORD attributes = GetFileAttributesW(proposed);
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        // The read-only check comes first, so no one is asked about replacing a file that would be
        // refused anyway.
        if ((request.flags & OFN_NOREADONLYRETURN) && (attributes & FILE_ATTRIBUTE_READONLY))
            return false;
        if (request.flags & OFN_OVERWRITEPROMPT) {
            CString question;
            question.Format(L"%s already exists.\nDo you want to replace it?", proposed.GetString());
            // No is the default button, so without a message box hook the answer is IDNO and an
            // existing file is not offered for replacement.
            const int answer = ShowMessage(question, request.title.IsEmpty() ? CString(L"Save As") : request.title,
                                           MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
            if (answer != IDYES)
                return false;
        }
    }
    path = proposed;
    return true;
}

}  // namespace platform
