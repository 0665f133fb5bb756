// The run state from a messages sea another program wrote: every accessor reads it, and what each
// reads, set again, reads back the same.
#include "module-framework/TestRunState.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <string>

namespace {

std::wstring Text(CString const& text) { return std::wstring(text.GetString(), static_cast<size_t>(text.GetLength())); }

// A text the accessors store as given: up to its first NUL.
void CheckText(CString (*get)(), void (*set)(wchar_t const*)) {
    std::wstring const before = get().GetString();
    set(before.c_str());
    FUZZ_CHECK(Text(get()) == before);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    // The process's seas, in memory only, for the whole run.
    static CSeaBase* const seas = [] {
        auto* made = new CSeaBase;
        FUZZ_CHECK(made->InitMemoryOnly());
        return made;
    }();
    static_cast<void>(seas);
    CResourceSea* sea = CSeaBase::MessagesSea();
    sea->PurgeDataBase();
    CString const path(fuzz::WriteFile("messages.sea", data, size).c_str());
    if (!sea->MergeFile(path, true))
        return 0;

    CheckText(McGetSerial, McSetSerial);
    CheckText(McGetType, McSetType);
    CheckText(McGetBaseType, McSetBaseType);
    static_cast<void>(McGetPlatformName());
    static_cast<void>(McGetInsertCandidateTime());
    static_cast<void>(McGetInsertCandidateTimeX());

    int const result = McGetGlobalResult();
    int const severity = McGetGlobalSeverity();
    McSetGlobalResult(result, severity);
    FUZZ_CHECK(McGetGlobalResult() == result);
    FUZZ_CHECK(McGetGlobalSeverity() == severity);

    int const kind = McGetArtDerMessung();
    if (kind >= 0) {
        McSetArtDerMessung(kind);
        FUZZ_CHECK(McGetArtDerMessung() == kind);
    }
    int const flags = McGetTestPropertyFlags();
    McAddTestPropertyFlags(0x10);
    McRemoveTestPropertyFlags(0x10);
    FUZZ_CHECK(McGetTestPropertyFlags() == (flags & ~0x10));
    McSetTestPropertyFlags(flags);
    FUZZ_CHECK(McGetTestPropertyFlags() == flags);

    int const control = McGetTestRunControl();
    McSetTestRunControl(control);
    FUZZ_CHECK(McGetTestRunControl() == control);
    unsigned int const strategy = McGetSpeicherstrategie();
    McSetSpeicherstrategie(strategy);
    FUZZ_CHECK(McGetSpeicherstrategie() == strategy);
    return 0;
}
