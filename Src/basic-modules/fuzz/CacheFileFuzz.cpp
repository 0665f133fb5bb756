// Cache files another program wrote, served by a lookup without database: the first byte splits
// the input into the general cache file and the type's. Whatever the bytes, the lookup answers
// 1 only with both versions present and the test bench listed, and writes no file.
#include "basic-modules/ParameterDataBaseInterfaceModule.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/CodePage.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 64 * 1024)
        return 0;
    static CSeaBase* const seas = [] {
        auto* made = new CSeaBase;
        FUZZ_CHECK(made->InitMemoryOnly());
        return made;
    }();
    static_cast<void>(seas);
    const std::filesystem::path folder = fuzz::ScratchFolder() / "cache";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const size_t split = std::min<size_t>(data[0] * (size - 1) / 255, size - 1);
    fuzz::WriteFile("cache/General.sea", data + 1, split);
    fuzz::WriteFile("cache/T.sea", data + 1 + split, size - 1 - split);
    CSeaBase::ApplicationSea()->LookupSetString(L"CachePath",
                                                CString(platform::Utf8ToWide(folder.string() + "/").c_str()));
    CSeaBase::ApplicationSea()->LookupSetString(L"PlatformName", L"Bench A");

    CParameterDatabaseOleDbModule module;
    module.Create(L"ParamDb", nullptr);
    const bool found = module.OnLookupCandidateDatabase(L"T", false);
    if (found) {
        FUZZ_CHECK(static_cast<long>(module.GeneralLake()[L"GeneralDbVersion"]) >= 1);
        FUZZ_CHECK(static_cast<long>(module.CandidateLake()[L"CandidateDbVersion"]) >= 1);
    }
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files += entry.is_regular_file() ? 1 : 0;
    FUZZ_CHECK(files == 2);
    return 0;
}
