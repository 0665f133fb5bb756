/*
 * Exercises the Windows library calls on a Linux shared library built for these tests: loading by
 * path or Windows-style name, finding functions, asking for module paths and freeing. A failed
 * load is checked in two places, the code from GetLastError and the loader's text from
 * LastLoadError. Handles are counted, so each successful LoadLibrary here is paired with one
 * FreeLibrary, and a further one has to fail.
 */
#include "platform/core/CodePage.h"
#include "platform/core/DynamicLibrary.h"
#include "platform/core/Errors.h"

#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Also serves as a sample address inside the test program in NullModuleMeansTheProgram, so it has
// to stay a function of the program itself.
CString Wide(const std::string& text) { return CString(platform::Utf8ToWide(text)); }

using AddFunction = int (*)(int, int);
using OwnModuleFunction = HMODULE (*)();

TEST(DynamicLibrary, MissingLibraryFailsWithModNotFoundAndALoaderMessage) {
    // Cleared first, so that the code checked below can only come from the failed load.
    SetLastError(0);
    EXPECT_EQ(LoadLibrary(L"NoSuchSonvaraLibrary.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_FALSE(platform::LastLoadError().IsEmpty());
    EXPECT_EQ(LoadLibrary(L"/no/such/folder/libX.so"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(DynamicLibrary, AFileThatIsNoLibraryFailsWithBadFormat) {
    platform::testing::TempFolder folder;
    std::string path = (folder / "not-a-library.so").string();
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the load is tried.
    std::ofstream(path) << "just text";
    EXPECT_EQ(LoadLibrary(Wide(path)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
    EXPECT_NE(platform::LastLoadError().Find(Wide(path)), -1);
}

TEST(DynamicLibrary, LoadsFindsFunctionsAndFrees) {
    HMODULE module = LoadLibrary(Wide(platform::testing::BinPath(PLATFORM_TEST_LIBRARY)));
    ASSERT_NE(module, nullptr) << platform::LastLoadError().GetString();
    // A successful load has to leave no message behind from an earlier failure.
    EXPECT_TRUE(platform::LastLoadError().IsEmpty());

    auto add = reinterpret_cast<AddFunction>(GetProcAddress(module, "SonvaraTestAdd"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(2, 3), 5);
    auto own = reinterpret_cast<OwnModuleFunction>(GetProcAddress(module, "SonvaraTestOwnModule"));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own(), module);  // a handle found from inside equals the one LoadLibrary gave

    EXPECT_EQ(GetProcAddress(module, "NoSuchFunction"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    for (uintptr_t ordinal : {uintptr_t{1}, uintptr_t{0xFFFF}})  // ordinals, not text addresses
    {
        SetLastError(0);
        // The number travels in the pointer itself. It has to be recognised before anything reads
        // it as a name, since reading text at address 1 would crash.
        EXPECT_EQ(GetProcAddress(module, reinterpret_cast<LPCSTR>(ordinal)), nullptr) << ordinal;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND)) << ordinal;
    }

    wchar_t path[4096];
    DWORD length = GetModuleFileName(module, path, 4096);
    // The expected path is made canonical, as the reported one has symbolic links resolved.
    EXPECT_EQ(CString(path), Wide(fs::canonical(platform::testing::BinPath(PLATFORM_TEST_LIBRARY)).string()));
    EXPECT_EQ(length, static_cast<DWORD>(wcslen(path)));
    EXPECT_EQ(GetModuleHandle(Wide(PLATFORM_TEST_LIBRARY)), module);

    EXPECT_TRUE(FreeLibrary(module));
    // The only load was given back above, so the handle is no longer known and is refused as
    // invalid.
    EXPECT_FALSE(FreeLibrary(module));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(DynamicLibrary, WindowsLibraryNamesFindTheSharedLibrary) {
    // ".../libName.so" is found as ".../Name.dll" and as ".../Name".
    fs::path library(platform::testing::BinPath(PLATFORM_TEST_LIBRARY));
    // Drops the three letters "lib": "libName" becomes "Name".
    std::string stem = library.stem().string().substr(3);
    for (const std::string& name : {stem + ".dll", stem + ".DLL", stem}) {
        SCOPED_TRACE(name);
        CString windowsPath = Wide((library.parent_path() / name).string());
        // The whole path is turned to backslashes, so the load has to translate the separators as
        // well as the name.
        windowsPath.Replace(L'/', L'\\');
        HMODULE module = LoadLibrary(windowsPath);
        ASSERT_NE(module, nullptr) << platform::LastLoadError().GetString();
        EXPECT_NE(GetProcAddress(module, "SonvaraTestAdd"), nullptr);
        // Freed in each round, so the next spelling is not helped by a library that is still
        // loaded.
        EXPECT_TRUE(FreeLibrary(module));
    }
}

TEST(DynamicLibrary, LoadingTwiceNeedsTwoFrees) {
    HMODULE first = LoadLibrary(Wide(platform::testing::BinPath(PLATFORM_TEST_LIBRARY)));
    HMODULE second = LoadLibrary(Wide(platform::testing::BinPath(PLATFORM_TEST_LIBRARY)));
    ASSERT_NE(first, nullptr);
    // Both loads give the same handle and only raise its count, so the functions stay usable after
    // the first free and the third free fails.
    EXPECT_EQ(first, second);
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_NE(GetProcAddress(second, "SonvaraTestAdd"), nullptr);
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_FALSE(FreeLibrary(second));
}

TEST(DynamicLibrary, NullModuleMeansTheProgram) {
    HMODULE program = GetModuleHandle(nullptr);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(platform::ModuleFromAddress(reinterpret_cast<const void*>(&Wide)), program);
    wchar_t path[4096];
    ASSERT_GT(GetModuleFileName(nullptr, path, 4096), 0u);
    EXPECT_EQ(CString(path), Wide(fs::read_symlink("/proc/self/exe").string()));

    wchar_t small[4];
    // A path that is too long is cut to three characters and a terminator. The result then equals
    // the buffer size, 4, whereas a path that fits answers its length without the terminator.
    EXPECT_EQ(GetModuleFileName(nullptr, small, 4), 4u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(small[3], L'\0');
}

}  // namespace
