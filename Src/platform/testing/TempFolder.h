#pragma once
// A fresh folder below the system's temporary folder for one test, named after the running test
// and removed with everything in it (read-only items too) when the object ends.

#include "platform/core/CString.h"

#include <filesystem>
#include <string>
#include "platform/testing/PlatformTestingExport.h"

namespace platform::testing {

class PLATFORMTESTING_EXPORT TempFolder {
public:
    // `prefix` starts the folder's name, before the test's name, the process id and a counter.
    explicit TempFolder(const std::string& prefix = "sonvara");
    // The same below `base` instead of the system's temporary folder.
    TempFolder(const std::string& prefix, const std::filesystem::path& base);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // An item in the folder.
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }
    // The folder, and a file in it, as the system's wide paths (no trailing separator).
    CString WidePath() const;
    CString File(const char* name) const;

private:
    std::filesystem::path m_path;
};

}  // namespace platform::testing
