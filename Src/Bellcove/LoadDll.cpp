#include "Bellcove/LoadDll.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"
#include "Fundrel/Formatting.h"
#include "file-services/FileNames.h"
#include "platform/core/Collections.h"
#include "platform/core/DynamicLibrary.h"
#include "platform/core/Errors.h"
#include "platform/core/LibraryTrace.h"

namespace {

// The libraries this loader loaded, in load order.
CList<HINSTANCE, HINSTANCE>& PlugInList() {
    static CList<HINSTANCE, HINSTANCE> list;
    return list;
}

// That library is loaded by the program itself, never by this loader.
constexpr wchar_t kSkippedName[] = L"Vessant";
constexpr wchar_t kExtension[] = L".dll";

bool LoadOne(const CString& file) {
    HINSTANCE module = AfxLoadLibrary(file);
    if (module != nullptr) {
        PlugInList().AddTail(module);
        return true;
    }
    CString reason = platform::LastLoadError();
    if (reason.IsEmpty())
        reason = FormatWinError(GetLastError());
    const CString text = L"Unable to load library '" + file + L"'. Reason:  " + reason;
    PrWin::Output(text, PrWin::CatDebugging, PrWin::StyleAlarm);
    return false;
}

// Start-up and end of the library itself.
const platform::LibraryTrace g_libraryTrace(L"Bellcove.DLL");

}  // namespace

namespace plugins {

CString CompletedName(const CString& name, bool debug) {
    const bool hasExtension = name.GetLength() >= 4 && name.Right(4) == kExtension;
    const CString stem = hasExtension ? name.Left(name.GetLength() - 4) : name;
    return stem + (debug ? L"D" : L"") + kExtension;
}

CString PlatformFileName(const CString& folder, const CString& completedName) {
    return folder + L"lib" + completedName.Left(completedName.GetLength() - 4) + L".so";
}

}  // namespace plugins

bool LoadDll(bool debug) {
    PlugInList().RemoveAll();
    CResourceSea* configuration = CSeaBase::ConfigurationSea();
    if (configuration == nullptr)
        return false;
    CString folder = configuration->LookupGetString(L"LoadDllPath", 0, CString());
    if (!folder.IsEmpty()) {
        // A relative folder lies in the project folder, not where the program was started.
        FileIO::makePathAbsolute(folder, CSeaBase::DefaultPath());
        FileIO::ensureLimitedPath(folder);
    }
    if (!configuration->IsListEntry(L"LoadDll")) {
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleWarning, L"No 'LoadDLL' list in Configuration Sea!\n");
        return false;
    }
    bool result = true;
    CResourceList list(configuration, L"LoadDll");
    for (list.GotoHead(); list.IsValid(); list.GotoNext()) {
        const CString name = list.GetCurrentLine()->GetString(0);
        if (name == kSkippedName)
            continue;
        const CString file = plugins::PlatformFileName(folder, plugins::CompletedName(name, debug));
        result = LoadOne(file) && result;
    }
    return result;
}

bool UnloadDll() {
    bool result = true;
    CList<HINSTANCE, HINSTANCE>& list = PlugInList();
    for (POSITION pos = list.GetTailPosition(); pos != nullptr;)
        result = AfxFreeLibrary(list.GetPrev(pos)) != FALSE && result;
    return result;
}
