// The preprocessor on any source tree. The input is the base file, followed by further files each
// after a line "--- file <name>" (names of letters, digits, '.', '-' and '_'), all in one folder
// that is also the search folder. A run ends with its result or with an error of the language or
// of a file; the result always begins with the byte-order mark, and a run that ends well leaves
// whole lines.
#include "configuration-builder/ParseException.h"
#include "configuration-builder/Preprocessor.h"
#include "configuration-builder/ReplaceList.h"
#include "configuration-builder/SourceFile.h"
#include "platform/core/CodePage.h"
#include "platform/core/File.h"
#include "platform/core/FileSystem.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view kFileMark = "--- file ";
constexpr size_t kMaxFiles = 4;

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

// The files of the input: the base file first. False when a name is not a plain file name.
bool SplitFiles(std::string_view input, std::vector<std::pair<std::string, std::string>>& files) {
    std::string name = "base.sea";
    for (;;) {
        size_t mark = input.find(kFileMark);
        while (mark != std::string_view::npos && mark != 0 && input[mark - 1] != '\n')
            mark = input.find(kFileMark, mark + 1);
        files.emplace_back(name, std::string(input.substr(0, mark)));
        if (mark == std::string_view::npos || files.size() == kMaxFiles)
            return true;
        input.remove_prefix(mark + kFileMark.size());
        const size_t end = input.find('\n');
        name = std::string(input.substr(0, end));
        if (name.empty() || name == "." || name == ".." || name == "result.sea")
            return false;
        for (char c : name)
            if (!IsNameCharacter(c))
                return false;
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    }
}

// An include could name any file of the machine, a device that never ends among them: sources
// that hold a path separator are left out.
bool StaysInTheFolder(const std::string& bytes) {
    CSourceFile source(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    CString line;
    while (source.ReadLine(line))
        if (line.FindOneOf(L"/\\") >= 0)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    std::vector<std::pair<std::string, std::string>> files;
    if (!SplitFiles(std::string_view(reinterpret_cast<const char*>(data), size), files))
        return 0;
    for (const auto& file : files)
        if (!StaysInTheFolder(file.second))
            return 0;

    const std::filesystem::path folder = fuzz::ScratchFolder() / "tree";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : files)
        fuzz::WriteFile(("tree/" + name).c_str(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const std::filesystem::path result = fuzz::ScratchFolder() / "result.sea";

    bool ended = false;
    {
        CReplaceList root;
        root.Add(L"$EMPTY", L"");
        CPreprocessor preprocessor;
        try {
            preprocessor.OpenOutput(platform::FromNativePath(result.string()), &root);
            preprocessor.SetSearchFolders(platform::FromNativePath(folder.string()), L"");
            CReplaceList base(&root);
            preprocessor.ProcessFile(platform::FromNativePath((folder / "base.sea").string()), base);
            preprocessor.CloseOutput();
            ended = true;
        } catch (const CParseException&) {
        } catch (CFileException* error) {
            error->Delete();
        }
    }
    const std::string written = fuzz::ReadFile(result);
    FUZZ_CHECK(written.rfind("\xEF\xBB\xBF", 0) == 0);
    if (ended)
        FUZZ_CHECK(written.size() == 3 || written.substr(written.size() - 2) == "\r\n");
    return 0;
}
