// The command-line reader on any text (bytes taken as UTF-8). The arguments, each put in double
// quotes again, must split into the same arguments.
#include "file-services/CommandLine.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CString const text = platform::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    CCommandLine const arguments(text);

    CString quoted;
    for (INT_PTR i = 0; i < arguments.GetSize(); ++i) {
        CString const& argument = arguments[i];
        if (argument.Find(L'"') >= 0)
            return 0;  // a quote inside an unquoted argument cannot be quoted again
        quoted += L"\"" + argument + L"\" ";
    }
    CCommandLine const again(quoted);
    FUZZ_CHECK(again.GetSize() == arguments.GetSize());
    for (INT_PTR i = 0; i < arguments.GetSize(); ++i)
        FUZZ_CHECK(again[i] == arguments[i]);
    return 0;
}
