// The text file reader on any file: the coding from its mark, every line through each of the
// three line readers (with small buffers, so lines are cut). Lines read whole, written again in
// the file's coding, must read back the same.
#include "file-services/UnicodeFile.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <cwchar>
#include <vector>

namespace {

std::vector<CString> ReadLines(const std::filesystem::path& path, unsigned int& coding, bool& cut) {
    std::vector<CString> lines;
    CUnicodeFile file;
    FUZZ_CHECK(file.OpenForRead(CString(path.c_str()), false));
    coding = file.Coding();
    CString line;
    while (file.ReadNextLine(line))
        lines.push_back(line);
    cut = file.LineOverflow();
    return lines;
}

void ReadInPieces(const std::filesystem::path& path) {
    CUnicodeFile wide;
    FUZZ_CHECK(wide.OpenForRead(CString(path.c_str()), false));
    wchar_t wideBuffer[5];
    while (wide.ReadNextLine(wideBuffer, 5)) {
    }
    CUnicodeFile narrow;
    FUZZ_CHECK(narrow.OpenForRead(CString(path.c_str()), false));
    char narrowBuffer[7];
    while (narrow.ReadNextLine(narrowBuffer, 7)) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::filesystem::path const path = fuzz::WriteFile("text.txt", data, size);
    try {
        unsigned int coding = 0;
        bool cut = false;
        std::vector<CString> const lines = ReadLines(path, coding, cut);
        ReadInPieces(path);
        if (cut)
            return 0;
        // Text that cannot come back the same in any file: an 8-bit file whose text begins with
        // the characters of a mark reads as that coding, and a line ends at a NUL when written.
        if (!lines.empty() && coding == CUnicodeFile::CodingDefault8Bit &&
            (lines[0].Find(L"\u00FF\u00FE") == 0 || lines[0].Find(L"\u00EF\u00BB\u00BF") == 0))
            return 0;
        for (CString const& line : lines) {
            if (static_cast<int>(wcslen(line.GetString())) != line.GetLength())
                return 0;
        }

        std::filesystem::path const written = fuzz::ScratchFolder() / "written.txt";
        {
            CUnicodeFile out(coding);
            FUZZ_CHECK(out.CreateForWrite(CString(written.c_str()), false));
            for (CString const& line : lines)
                out.WriteLine(line);
            out.Close();
        }
        unsigned int codingAgain = 0;
        std::vector<CString> const again = ReadLines(written, codingAgain, cut);
        FUZZ_CHECK(codingAgain == coding);
        // A line can grow in writing (an invalid byte comes back as a replacement character of
        // three bytes) beyond what one line holds: it is then read back cut.
        if (cut)
            return 0;
        FUZZ_CHECK(again == lines);
    } catch (CFileException* e) {
        e->Delete();
        FUZZ_CHECK(!"file error on a readable file");
    }
    return 0;
}
