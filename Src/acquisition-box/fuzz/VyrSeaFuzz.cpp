// The box configuration document on any file: read (refused unless the root is "VYR"), the
// three queries, ClearTouched, the orphans deleted and the sorted save; after ClearTouched the
// untouched modules are all module elements, and the saved file reads back with as many.
#include "acquisition-box/VyrSea.h"

#include "platform/core/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::filesystem::path const path = fuzz::WriteFile("box.xml", data, size);
    CVyrSea sea;
    if (!sea.read(path.wstring().c_str()))
        return 0;
    xmlnode list;
    sea.ActiveModules(list);
    long const active = list.ListLength();
    sea.UntouchedActiveModules(list);
    FUZZ_CHECK(list.ListLength() <= active);
    sea.UntouchedModules(list);
    long const untouched = list.ListLength();
    xmlnode all = sea.ModulesElement();
    all.Find(L"./*");
    long const modules = all.ListLength();
    FUZZ_CHECK(untouched <= modules);
    sea.ClearTouched();
    sea.UntouchedModules(list);
    FUZZ_CHECK(list.ListLength() == modules);
    std::filesystem::path const saved = fuzz::ScratchFolder() / "sorted.xml";
    if (sea.write(saved.wstring().c_str())) {
        CVyrSea again;
        FUZZ_CHECK(again.read(saved.wstring().c_str()));
        again.UntouchedModules(list);
        FUZZ_CHECK(list.ListLength() == modules);
    }
    sea.UntouchedModules(list);
    CVyrSea::DeleteNodes(list);
    sea.UntouchedModules(list);
    FUZZ_CHECK(list.ListLength() == 0);
    return 0;
}
