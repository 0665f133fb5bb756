/*
 * Carries out the test helpers by turning each path into native form and passing the work to
 * platform::testing, std::filesystem or POSIX calls, so that tests may use either separator.
 * TestFolder and ResourceLanguage tie a temporary folder and a language setting to the life of an
 * object.
 */
#include "TestFolder.h"

#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>
#include <sys/wait.h>
#include <utime.h>

namespace fs = std::filesystem;

namespace {

// Both separators, as the file system sees them.
std::string Native(const CString& path) { return platform::NativePath(path); }

}  // namespace

// m_path is read from m_folder, so m_folder has to stay declared first.
TestFolder::TestFolder() : m_folder("scrivel-test"), m_path(m_folder.WidePath()) {}

std::vector<uint8_t> ReadBytes(const CString& path) {
    return platform::testing::ReadBytesAs<std::vector<uint8_t>>(Native(path));
}

std::string ReadText(const CString& path) { return platform::testing::ReadBytes(Native(path)); }

ResourceLanguage::ResourceLanguage(unsigned short primaryLanguage) {
    platform::SetResourceLanguage(MAKELANGID(primaryLanguage, SUBLANG_DEFAULT));
}

ResourceLanguage::~ResourceLanguage() { platform::SetResourceLanguage(0); }

void WriteBytes(const CString& path, const std::vector<uint8_t>& bytes) {
    platform::testing::WriteBytes(Native(path), bytes);
}

void WriteText(const CString& path, const std::string& text) { platform::testing::WriteBytes(Native(path), text); }

bool Exists(const CString& path) {
    std::error_code ignored;
    // symlink_status doesn't follow links, so a link without a target exists too. The error code
    // keeps a failed query from throwing.
    return fs::exists(fs::symlink_status(Native(path), ignored));
}

void MakeFolder(const CString& path) { fs::create_directories(Native(path)); }

void SetWriteTime(const CString& path, int64_t secondsSinceEpoch) {
    // Access time and write time, in that order.
    utimbuf times{static_cast<time_t>(secondsSinceEpoch), static_cast<time_t>(secondsSinceEpoch)};
    utime(Native(path).c_str(), &times);
}

int RunPython(const std::string& script, const std::vector<std::string>& arguments, std::string& output) {
    return platform::testing::RunPythonScript(script, arguments, output);
}
