// Takes the input as a stored archive name (UTF-8) and a search path: the name's check and the
// path's composition must hold for every text, and a name that passes stays below the path.
#include "databases/ResultDbArchiveFileService.h"

#include "platform/core/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\n');
    const CString name = platform::Utf8ToWide(input.substr(0, split)).c_str();
    const CString folder = split == std::string::npos ? CString(L"/search/")
                                                      : CString(platform::Utf8ToWide(input.substr(split + 1)).c_str());
    CString reason;
    if (CResultDbArchiveFileService::IsRelativeArchiveName(name, reason)) {
        CString path = name;
        path.Replace(L'\\', L'/');
        const std::string text =
            (std::filesystem::path("/search") / platform::ToUtf8(path)).lexically_normal().string();
        if (text != "/search" && text.rfind("/search/", 0) != 0)
            std::abort();
    }
    CResultDbArchiveFileService service;
    service.ArchivSuchpfadHinzunehmen(folder);
    service.ArchivSuchpfadHinzunehmen(folder);
    if (service.ArchivSuchpfade().GetCount() > 1)
        std::abort();
    CString found;
    service.ArchivPfadBilden(found);
    return 0;
}
