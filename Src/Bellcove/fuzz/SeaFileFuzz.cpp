// The sea file reader on any file, with every value through each conversion. A sea read whole
// writes back; that file reads again to the same entries, and writes back byte for byte the same.
#include "Bellcove/ResourceSea.h"
#include "platform/core/FileSystem.h"
#include "platform/core/fuzz/FuzzSupport.h"

namespace {

// Every entry by name with its value part and list lines, in the order of the sea's table.
// Comments and lines the reader set aside are not entries.
CString Entries(CResourceSea& sea) {
    CString out;
    POSITION pos = sea.GetEntriesStartPosition();
    int named = 0;
    while (pos != nullptr) {
        CString name;
        CResourceEntry* entry = sea.GetNextEntry(name, pos);
        FUZZ_CHECK(entry != nullptr);
        CString value;
        entry->GetLineValuePart(value);
        out.AppendFormat(L"%s|%s|%d|%d\n", name.GetString(), value.GetString(), entry->IsListEntry() ? 1 : 0,
                         static_cast<int>(entry->NListLines()));
        ++named;
    }
    FUZZ_CHECK(named == sea.NrEntries());
    return out;
}

void Convert(CResourceEntry& entry) {
    // A conversion that falls back stores the fallback, so the count is taken once.
    const unsigned int values = entry.NValues();
    for (unsigned int i = 0; i <= values; ++i) {
        static_cast<void>(entry.GetStringFb(i, L"-"));
        static_cast<void>(entry.GetIntFb(i, 1));
        static_cast<void>(entry.GetLongFb(i, 1));
        static_cast<void>(entry.GetFloatFb(i, 1.0f));
        static_cast<void>(entry.GetDoubleFb(i, 1.0));
        static_cast<void>(entry.GetHexFb(i, 1));
        static_cast<void>(entry.GetBoolFb(i, true));
        static_cast<void>(entry.GetRgbColorFb(i, 1));
        static_cast<void>(entry.GetAddressFb(i, 1));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Longer than a few of the longest lines adds nothing but time.
    if (size > 64 * 1024)
        return 0;
    CString const path(fuzz::WriteFile("input.sea", data, size).c_str());
    CString const first((fuzz::ScratchFolder() / "first.sea").c_str());
    CString const second((fuzz::ScratchFolder() / "second.sea").c_str());

    CResourceSea sea;
    if (!sea.Create(path))
        return 0;
    CString const entries = Entries(sea);
    if (!sea.IsIncomplete()) {
        sea.SaveAs(first);
        CResourceSea again;
        FUZZ_CHECK(again.Create(first));
        FUZZ_CHECK(!again.IsIncomplete());
        FUZZ_CHECK(Entries(again) == entries);
        again.SaveAs(second);
        FUZZ_CHECK(fuzz::ReadFile(platform::NativePath(first)) == fuzz::ReadFile(platform::NativePath(second)));
    }
    for (int i = 0; i < sea.NrLines(); ++i)
        Convert(*sea.GetLineAt(i));
    return 0;
}
