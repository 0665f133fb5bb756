// The registry store's hive file from any bytes. A hive that reads is walked whole; a change
// rewrites it, after which it reads to the same keys and values, and the rewritten file is a
// fixed point. A hive that does not read refuses changes and stays as it was.
#include "platform/core/Errors.h"
#include "platform/core/Registry.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr DWORD kNameChars = 1 << 15;

// Keys and values below `key`, depth first, as text.
void Walk(HKEY key, std::wstring& out, int depth) {
    std::vector<wchar_t> name(kNameChars);
    for (DWORD i = 0;; ++i) {
        DWORD chars = kNameChars;
        DWORD type = 0;
        DWORD bytes = 0;
        if (RegEnumValueW(key, i, name.data(), &chars, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS)
            break;
        std::wstring const valueName(name.data(), chars);
        FUZZ_CHECK(valueName.find(L'\0') == std::wstring::npos);
        std::vector<BYTE> data(bytes + 1);
        DWORD size = bytes;
        FUZZ_CHECK(RegQueryValueExW(key, valueName.c_str(), nullptr, &type, data.data(), &size) == ERROR_SUCCESS);
        FUZZ_CHECK(size == bytes);
        out += L"v" + std::to_wstring(type) + L":" + valueName + L"=";
        for (DWORD b = 0; b < size; ++b)
            out +=
                static_cast<wchar_t>(L'a' + data[b] % 16) + std::wstring(1, static_cast<wchar_t>(L'a' + data[b] / 16));
        out += L"\n";
    }
    if (depth > 32)
        return;
    for (DWORD i = 0;; ++i) {
        DWORD chars = kNameChars;
        if (RegEnumKeyExW(key, i, name.data(), &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        std::wstring const subName(name.data(), chars);
        // Names are terminated texts: a file with a NUL inside one does not read.
        FUZZ_CHECK(subName.find(L'\0') == std::wstring::npos);
        HKEY sub = nullptr;
        FUZZ_CHECK(RegOpenKeyExW(key, subName.c_str(), 0, KEY_READ, &sub) == ERROR_SUCCESS);
        out += L"[" + subName + L"\n";
        Walk(sub, out, depth + 1);
        out += L"]\n";
        RegCloseKey(sub);
    }
}

std::wstring Tree() {
    std::wstring out;
    Walk(HKEY_CURRENT_USER, out, 0);
    return out;
}

// Adds a value and takes it away again: the store writes the hive twice.
bool Touch() {
    DWORD const one = 1;
    if (RegSetValueExW(HKEY_CURRENT_USER, L"fuzz-touch", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one),
                       sizeof one) != ERROR_SUCCESS)
        return false;
    FUZZ_CHECK(RegDeleteValueW(HKEY_CURRENT_USER, L"fuzz-touch") == ERROR_SUCCESS);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool const ready = [] {
        setenv("SONVARA_REGISTRY_DIR", fuzz::ScratchFolder().c_str(), 1);
        return true;
    }();
    static_cast<void>(ready);

    // A new file each time (written beside, then moved), as another program would save it.
    std::filesystem::path const hive = platform::RegistryHiveFile(HKEY_CURRENT_USER);
    std::filesystem::path const staged = fuzz::WriteFile("staged.reg", data, size);
    std::filesystem::rename(staged, hive);

    bool const valid = platform::RegistryFileIsValid(hive);
    std::wstring const tree = Tree();
    if (!valid) {
        FUZZ_CHECK(tree.empty());
        FUZZ_CHECK(!Touch());
        FUZZ_CHECK(fuzz::ReadFile(hive) == std::string(reinterpret_cast<const char*>(data), size));
        return 0;
    }
    // A value of the same name in the file would be overwritten and then deleted.
    DWORD type = 0;
    if (RegQueryValueExW(HKEY_CURRENT_USER, L"fuzz-touch", nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS)
        return 0;
    FUZZ_CHECK(Touch());
    FUZZ_CHECK(platform::RegistryFileIsValid(hive));
    std::string const rewritten = fuzz::ReadFile(hive);
    FUZZ_CHECK(Tree() == tree);
    FUZZ_CHECK(Touch());
    FUZZ_CHECK(fuzz::ReadFile(hive) == rewritten);
    return 0;
}
