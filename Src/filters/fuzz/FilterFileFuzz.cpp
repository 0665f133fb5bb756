// The filter group definition file reader on any file. What reads writes back; that file reads
// again to the same filters and groups and writes back byte for byte the same.
#include "filters/FilterCollection.h"
#include "platform/core/fuzz/FuzzSupport.h"

using namespace Filter;

namespace {

CString Scratch(const char* name) { return CString((fuzz::ScratchFolder() / name).c_str()); }

// Reads the file without designing the filters (prototype files are looked for in the scratch
// folder, where there are none).
bool Read(CFilterCollection& collection, const CString& path) {
    collection.FilterGroupDefinitionFileName() = path;
    collection.BaseFolder() = Scratch("");
    return collection.ReadFilterGroupDefinitionFile(false);
}

bool WriteTo(CFilterCollection& collection, const CString& path) {
    collection.FilterGroupDefinitionFileName() = path;
    collection.Kick();
    return collection.WriteFilterGroupDefinitionFile();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    CString const input(fuzz::WriteFile("groups.xml", data, size).c_str());
    CFilterCollection collection;
    if (!Read(collection, input))
        return 0;
    FUZZ_CHECK(WriteTo(collection, Scratch("first.xml")));

    CFilterCollection again;
    FUZZ_CHECK(Read(again, Scratch("first.xml")));
    FUZZ_CHECK(again.Filters().size() == collection.Filters().size());
    for (const auto& [key, original] : collection.Filters()) {
        auto const found = again.Filters().find(key);
        FUZZ_CHECK(found != again.Filters().end());
        const CFilter& read = *found->second;
        FUZZ_CHECK(read.name() == original->name());
        FUZZ_CHECK(read.family() == original->family());
        FUZZ_CHECK(read.type() == original->type());
        FUZZ_CHECK(read.size() == original->size());
        FUZZ_CHECK(read.active() == original->active());
    }
    FUZZ_CHECK(again.FilterGroups().size() == collection.FilterGroups().size());
    FUZZ_CHECK(WriteTo(again, Scratch("second.xml")));
    FUZZ_CHECK(fuzz::ReadFile(fuzz::ScratchFolder() / "first.xml") ==
               fuzz::ReadFile(fuzz::ScratchFolder() / "second.xml"));
    return 0;
}
