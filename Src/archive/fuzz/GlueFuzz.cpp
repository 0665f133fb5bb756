// The archive gluer over any source file: a whole-file glue either appends the source unchanged
// or leaves the target as it was, and gluing measurement by measurement leaves a target whose
// catalogue lists every measurement glued and ends where the file ends.
#include "archive/GtrExtraktor.h"
#include "archive/GtrFiler.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <string>

namespace {

CString GlueFuzzWide(std::filesystem::path const& path) { return CString(path.c_str()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path source = fuzz::WriteFile("glue-source.mzq", data, size);
    const std::filesystem::path target = fuzz::ScratchFolder() / "glue-target";
    std::filesystem::remove_all(target);
    std::filesystem::create_directories(target);
    CGtrFiler filer;
    filer.m_targetDir = GlueFuzzWide(target) + L"/";
    filer.m_options[CGtrFiler::OptActive] = 1;
    filer.m_options[CGtrFiler::OptSorting] = 5;
    filer.m_options[CGtrFiler::OptKeepOriginals] = 1;
    filer.m_maxSizeKb = CGtrFiler::kMaxSizeLimit;

    const long whole = filer.Datenverarbeitung(1, GlueFuzzWide(source).GetString());
    const std::filesystem::path glued = target / "M_.mzq";
    const std::string wholeBytes = std::filesystem::exists(glued) ? fuzz::ReadFile(glued) : std::string();
    FUZZ_CHECK(whole == 1 ? wholeBytes == std::string(reinterpret_cast<char const*>(data), size) : wholeBytes.empty());
    std::filesystem::remove_all(target);
    std::filesystem::create_directories(target);

    const int count = filer.EinArchivKleben(GlueFuzzWide(source));
    if (count == 0)
        return 0;
    CGtrExtraktor reader;
    reader.Initialisieren(true);
    FUZZ_CHECK(reader.ArchivOeffnen(GlueFuzzWide(glued), nullptr));
    FUZZ_CHECK(reader.ArchivBesichtigen() == count);
    reader.ArchivSchliessen();
    return 0;
}
