/*
 * Carries out one preprocessor run for a test and turns everything it leaves behind into plain
 * strings. RunPreprocessor sets up the definition lists, runs the commands and then the base file,
 * and reports either kind of exception as a failed run with its message. The result file is read
 * afterwards in each case, so that a test can also look at what a failed run wrote. The other
 * helpers prepare input files, find test data and convert between UTF-8 and CString.
 */
#include "SetwrightTestSupport.h"

#include "configuration-builder/ParseException.h"
#include "configuration-builder/Preprocessor.h"

#include "platform/core/CodePage.h"
#include "platform/core/File.h"
#include "platform/testing/FileBytes.h"

#include <cstdlib>

namespace setwrighttest {

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    platform::testing::WriteBytes(path, bytes);
}

std::string TestData(const std::string& name) {
    // Without the variable the data is looked for in "testdata" below the current directory.
    const char* root = std::getenv("SONVARA_TESTDATA");
    return std::string(root ? root : "testdata") + "/" + name;
}

CString Wide(const std::string& utf8) { return CString(platform::Utf8ToWide(utf8).c_str()); }

std::string Utf8(const CString& text) { return platform::WideToUtf8(text.GetString()); }

std::string ResultBytes(const std::vector<std::string>& lines) {
    std::string bytes = "\xEF\xBB\xBF";
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

RunOutcome RunPreprocessor(const std::string& resultPath, const std::string& basePath, const std::string& general,
                           const std::string& additional, const std::string& commands) {
    RunOutcome outcome;
    CReplaceList root;
    root.Add(L"$EMPTY", L"");
    try {
        CPreprocessor preprocessor;
        preprocessor.OpenOutput(Wide(resultPath), &root);
        preprocessor.SetSearchFolders(Wide(general), Wide(additional));
        CReplaceList base(&root);
        int level = 0;
        // The commands run before the base file and on the same list, so what they define there
        // holds for the file.
        preprocessor.ExecuteStatements(Wide(commands), base, level);
        outcome.produced = preprocessor.ProcessFile(Wide(basePath), base);
        preprocessor.CloseOutput();
    } catch (const CParseException& error) {
        outcome.failed = true;
        outcome.error = Utf8(error.GetMessage());
    } catch (CFileException* error) {
        outcome.failed = true;
        wchar_t text[1024] = {};
        error->GetErrorMessage(text, 1024);
        outcome.error = Utf8(text);
        // A CFileException is thrown as a pointer, and whoever catches it has to release it.
        error->Delete();
    }
    // At this point the preprocessor is destroyed, whether the run ended normally or by an
    // exception.
    outcome.result = ReadBytes(resultPath);
    return outcome;
}

}  // namespace setwrighttest
