// A replay file from any bytes: it is read whole or refused with the line that cannot be done;
// what it reads are known actions on lines of the file, in order.
#include "limit-editor/KestrimReplay.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <algorithm>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > CKestrimReplay::kMaxBytes + 1)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    CKestrimReplay replay;
    CString error;
    if (!replay.Parse(text, L"r", error)) {
        FUZZ_CHECK(error.Find(L"r:") == 0);
        FUZZ_CHECK(replay.Actions().empty() || replay.Actions().size() <= size);
        return 0;
    }
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    unsigned previous = 0;
    for (const CKestrimReplay::Action& action : replay.Actions()) {
        FUZZ_CHECK(action.line > previous && action.line <= lines);
        previous = action.line;
        if (action.kind == CKestrimReplay::Action::File)
            FUZZ_CHECK(!action.path.IsEmpty());
        if (action.kind == CKestrimReplay::Action::Answer)
            FUZZ_CHECK(action.answer >= 1 && action.answer <= 7);
    }
    return 0;
}
