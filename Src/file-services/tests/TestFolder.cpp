#include "TestFolder.h"

#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"
#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>
#include <sys/wait.h>
#include <utime.h>

namespace fs = std::filesystem;

namespace {

// Both separators, as the file system sees them.
std::string Native(const CString& path) { return platform::NativePath(path); }

}  // namespace

TestFolder::TestFolder() : m_folder("scrivel-test"), m_path(m_folder.WidePath()) {}

std::vector<uint8_t> ReadBytes(const CString& path) {
    std::ifstream in(Native(path), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadText(const CString& path) {
    const std::vector<uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

ResourceLanguage::ResourceLanguage(unsigned short primaryLanguage) {
    platform::SetResourceLanguage(MAKELANGID(primaryLanguage, SUBLANG_DEFAULT));
}

ResourceLanguage::~ResourceLanguage() { platform::SetResourceLanguage(0); }

void WriteBytes(const CString& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(Native(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const CString& path, const std::string& text) {
    WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

bool Exists(const CString& path) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(Native(path), ignored));
}

void MakeFolder(const CString& path) { fs::create_directories(Native(path)); }

void SetWriteTime(const CString& path, int64_t secondsSinceEpoch) {
    utimbuf times{static_cast<time_t>(secondsSinceEpoch), static_cast<time_t>(secondsSinceEpoch)};
    utime(Native(path).c_str(), &times);
}

int RunPython(const std::string& script, const std::vector<std::string>& arguments, std::string& output) {
    return platform::testing::RunPythonScript(script, arguments, output);
}
