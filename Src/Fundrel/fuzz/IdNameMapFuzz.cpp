// The id/name map's binary form from any file. A map that was read must write itself again,
// and that form must read back to the same map.
#include "Fundrel/IdNameDoubleMap.h"
#include "platform/core/File.h"
#include "platform/core/fuzz/FuzzSupport.h"

namespace {

bool ReadMap(const std::filesystem::path& path, CIdNameDoubleMap& map) {
    CFile file;
    if (!file.Open(CString(path.c_str()), CFile::modeRead))
        return false;
    return map.from_file(file);
}

bool WriteMap(const std::filesystem::path& path, const CIdNameDoubleMap& map) {
    CFile file;
    if (!file.Open(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite))
        return false;
    return map.to_file(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CIdNameDoubleMap map;
    map.insert(7, L"kept only on failure");
    CIdNameDoubleMap const before(map);
    if (!ReadMap(fuzz::WriteFile("map.bin", data, size), map)) {
        FUZZ_CHECK(map.TheIdNameMap() == before.TheIdNameMap());
        return 0;
    }
    // Two ids may carry one name (the name keeps its first id); every name leads to an id of it.
    for (auto const& [name, id] : map.TheNameIdMap())
        FUZZ_CHECK(map.get_name(id) == name);

    std::filesystem::path const written = fuzz::ScratchFolder() / "map-written.bin";
    if (!WriteMap(written, map))
        return 0;  // a name grew past the binary form's limit in UTF-8
    CIdNameDoubleMap again;
    FUZZ_CHECK(ReadMap(written, again));
    FUZZ_CHECK(again.TheIdNameMap() == map.TheIdNameMap());
    return 0;
}
