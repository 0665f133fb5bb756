// The playback file reader on any file: every line is read bounded, the lines of a file whose
// lines fit are its text again, and every line parses into a letter and an argument that is a
// part of the line.
#include "plc-port/FilePortModule.h"

#include "platform/core/CodePage.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024)
        return 0;
    std::filesystem::path const file = fuzz::WriteFile("playback.txt", data, size);
    std::ifstream in(file, std::ios::binary);
    CString line;
    bool cut = false;
    bool anyCut = false;
    std::wstring joined;
    int lines = 0;
    while (CFilePortModule::ReadPlaybackLine(in, line, cut)) {
        anyCut = anyCut || cut;
        FUZZ_CHECK(line.GetLength() <= CFilePortModule::kMaxLine);
        CString argument;
        wchar_t const letter = CFilePortModule::ParsePlaybackLine(line, L"W", argument);
        FUZZ_CHECK(letter == 0 || line.Find(argument) >= 0);
        if (lines++ > 0)
            joined += L'\n';
        joined += std::wstring(line.GetString(), static_cast<std::size_t>(line.GetLength()));
    }
    std::string const bytes(reinterpret_cast<char const*>(data), size);
    std::wstring const whole = platform::Utf8ToWide(bytes);
    std::wstring const expected = !whole.empty() && whole.back() == L'\n' ? whole.substr(0, whole.size() - 1) : whole;
    // Lines decode one by one: the round trip holds for text whose characters do not straddle lines.
    if (!anyCut && expected.find(platform::kReplacementChar) == std::wstring::npos &&
        expected.find(L'\0') == std::wstring::npos)
        FUZZ_CHECK(joined == expected);
    return 0;
}
