#pragma once
// Helpers of the builder's tests: fresh folders, whole files as bytes, and runs of the
// preprocessor as the builder drives it.

#include "platform/core/CString.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace setwrighttest {

using platform::testing::TempFolder;

using platform::testing::ReadBytes;
// Makes the file's folder first.
void WriteBytes(const std::string& path, const std::string& bytes);
std::string TestData(const std::string& name);
CString Wide(const std::string& utf8);
std::string Utf8(const CString& text);
// BOM + every line + CR LF.
std::string ResultBytes(const std::vector<std::string>& lines);

struct RunOutcome {
    bool produced = false;
    bool failed = false;
    std::string error;   // the message of a CParseException or a file error, UTF-8
    std::string result;  // bytes of the result file
};

// One run as the builder does it: root list with "$EMPTY", base list, additional commands, base file.
RunOutcome RunPreprocessor(const std::string& resultPath, const std::string& basePath, const std::string& general,
                           const std::string& additional, const std::string& commands);

}  // namespace setwrighttest
