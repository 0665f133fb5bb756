#pragma once
// A fresh folder below the system's temporary folder for one test, removed with everything in
// it when the test ends; and small file helpers for the tests.

#include "platform/core/CString.h"
#include "platform/testing/TempFolder.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

class TestFolder {
public:
    TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    // The folder, without a trailing separator.
    CString Path() const { return m_path; }
    // The folder joined with a relative name by '/'.
    CString operator/(const wchar_t* name) const { return m_path + L"/" + name; }

private:
    platform::testing::TempFolder m_folder;
    CString m_path;
};

// Whole-file access in bytes, and file times in seconds since the epoch.
std::vector<uint8_t> ReadBytes(const CString& path);
std::string ReadText(const CString& path);
void WriteBytes(const CString& path, const std::vector<uint8_t>& bytes);
void WriteText(const CString& path, const std::string& text);
bool Exists(const CString& path);
void MakeFolder(const CString& path);
void SetWriteTime(const CString& path, int64_t secondsSinceEpoch);

// Sets the resource language of the calling thread (primary language, default sublanguage) and
// returns to the process default when it ends.
class ResourceLanguage {
public:
    explicit ResourceLanguage(unsigned short primaryLanguage);
    ~ResourceLanguage();
    ResourceLanguage(const ResourceLanguage&) = delete;
    ResourceLanguage& operator=(const ResourceLanguage&) = delete;
};

// Runs python3 with the script text and arguments; returns its exit code and fills output
// with what it wrote to its standard output.
int RunPython(const std::string& script, const std::vector<std::string>& arguments, std::string& output);

// Test output shows strings as UTF-8 text.
inline void PrintTo(const CStringW& text, std::ostream* out) { *out << '"' << platform::ToUtf8(text) << '"'; }
