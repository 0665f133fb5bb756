/*
 * Gives the filter tests files, fixture paths and captured output-window reports, swapping in a
 * handler on construction and putting the earlier one back on destruction, so nested captures must
 * end in reverse order.
 */
#include "QuillonTestSupport.h"

#include "platform/core/FileSystem.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

CString WriteFile(const TestFolder& folder, const wchar_t* name, const std::string& text) {
    const CString path = folder / name;
    WriteText(path, text);
    return path;
}

CapturedOutput::CapturedOutput() {
    // The handler holds this, so the object must stay where it is until the destructor replaces
    // the handler.
    m_previous = PrWin::InstallOutputHandler([this](PrWin::Category c, PrWin::Style s, const wchar_t* text) {
        m_reports.push_back({c, s, text});
    });
}

CapturedOutput::~CapturedOutput() {
    if (m_previous)
        PrWin::InstallOutputHandler(m_previous);
    else
        PrWin::UninstallOutputHandler();
}

CString Fixture(const std::string& name) {
    const char* folder = std::getenv("SONVARA_TESTDATA");
    const std::string path = std::string(folder ? folder : "testdata") + "/" + name;
    // With an error code, a failed lookup returns false and ends in the same exception as an
    // absent file.
    std::error_code failed;
    // Thrown, so that the test stops here with the file's name (GoogleTest reports the exception).
    if (!std::filesystem::exists(path, failed))
        throw std::runtime_error("test data missing: " + path);
    return platform::FromNativePath(path);
}
