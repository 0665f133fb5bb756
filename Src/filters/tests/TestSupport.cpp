/*
 * Gives tests a private folder that is deleted with its owner, a capture of output-window reports
 * that restores the earlier handler, and helpers for fixture paths and whole-file reads.
 */
#include "TestSupport.h"

#include "platform/core/FileSystem.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

TempFolder::TempFolder()
{
    // Together with the process id this keeps folders apart, both within one process and between
    // parallel ones.
    static std::atomic<int> serial{0};
    m_path = std::filesystem::temp_directory_path() /
             ("quillon-test-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
    // A process id can come round again, so leftovers under the same name are cleared first.
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder()
{
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

CString TempFolder::file(const std::string& name) const
{
    return platform::FromNativePath((m_path / name).string());
}

CString TempFolder::write(const std::string& name, const std::string& text) const
{
    // The temporary stream closes at the end of this statement, so the text is written before the
    // path is returned.
    std::ofstream(m_path / name, std::ios::binary) << text;
    return file(name);
}

CapturedOutput::CapturedOutput()
{
    m_previous = PrWin::InstallOutputHandler([this](PrWin::Category c, PrWin::Style s, const wchar_t* text) {
        m_reports.push_back({c, s, text});
    });
}

CapturedOutput::~CapturedOutput()
{
    if (m_previous)
        PrWin::InstallOutputHandler(m_previous);
    else
        PrWin::UninstallOutputHandler();
}

CString Fixture(const std::string& name)
{
    const char* folder = std::getenv("SONVARA_TESTDATA");
    return platform::FromNativePath(std::string(folder ? folder : "testdata") + "/" + name);
}

std::string ReadText(const CString& path)
{
    // A file that cannot be opened yields an empty string, not an error.
    std::ifstream in(platform::NativePath(path), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
