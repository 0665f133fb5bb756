// The translator's dictionary on any sea file: the bytes up to a line "====" are
// "Dictionary.sea", the lines after it are PLC texts and decoder answers, each translated with
// both lists. A translation never fails; one of a known answer gives at most CmdLen bytes.
#include "plc-port/SerCmdTranslator.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/CodePage.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    std::string const input(reinterpret_cast<char const*>(data), size);
    std::size_t const separator = input.find("\n====\n");
    std::string const sea = input.substr(0, separator);
    std::string const texts = separator == std::string::npos ? std::string() : input.substr(separator + 6);
    std::filesystem::path const file =
        fuzz::WriteFile("Dictionary.sea", reinterpret_cast<uint8_t const*>(sea.data()), sea.size());
    CResourceSea dictionary;
    if (!dictionary.Create(CString(file.c_str())))
        return 0;
    std::size_t start = 0;
    while (start < texts.size()) {
        std::size_t end = texts.find('\n', start);
        if (end == std::string::npos)
            end = texts.size();
        std::wstring const wide = platform::Utf8ToWide(texts.substr(start, end - start));
        CString const text(wide.c_str(), static_cast<int>(wide.size()));
        static_cast<void>(CSerCmdTranslator::Translate(&dictionary, L"SpsToDec", text, L"Fuzz"));
        CString answer = CSerCmdTranslator::Translate(&dictionary, L"DecToSps", text, L"Fuzz");
        for (int i = 0; i < CSerCmdTranslator::kMaxCmdLen; ++i) {
            int const byte = CSerCmdTranslator::NextByte(answer);
            FUZZ_CHECK(byte >= 0 && byte <= 255);
        }
        start = end + 1;
    }
    return 0;
}
