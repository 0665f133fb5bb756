// Hands the input, as text, to the decoder of sealed secrets under a key file of its own: every
// input is opened, passed on as a clear value or refused, never more.
#include "platform/secrets/SealedSecret.h"

#include "platform/core/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool keyed = [] {
        char folder[] = "/tmp/sonvara-secret-fuzz-XXXXXX";
        if (!::mkdtemp(folder))
            std::abort();
        platform::secrets::SetKeyFile(platform::Utf8ToWide(std::string(folder) + "/secret.key"));
        std::wstring sealed, failure;
        return platform::secrets::Seal(L"80716", sealed, failure);
    }();
    if (!keyed)
        std::abort();
    const std::wstring text = platform::Utf8ToWide(std::string(reinterpret_cast<const char*>(data), size));
    std::wstring plain, failure;
    const auto result = platform::secrets::Open(std::wstring(platform::secrets::kSealedPrefix) + text, plain, failure);
    if (result == platform::secrets::OpenResult::Refused && (!plain.empty() || failure.empty()))
        std::abort();
    platform::secrets::Open(text, plain, failure);
    return 0;
}
