// The value-description reader on any text: the lists it yields hold only what the text holds,
// and a description without the root "aqdef" yields nothing. The file written from it holds
// nothing but K-field lines, whatever keys and values the head items bring.
#include "evaluation-modules/AqdefWriter.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"

#include "platform/core/CString.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <string>
#include <string_view>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "K", four digits, optionally '/' and digits, a blank, then anything but CR and LF.
bool IsKFieldLine(std::string_view line) {
    if (line.size() < 6 || line[0] != 'K' || !IsDigit(line[1]) || !IsDigit(line[2]) || !IsDigit(line[3]) ||
        !IsDigit(line[4]))
        return false;
    size_t at = 5;
    if (line[at] == '/') {
        size_t const start = ++at;
        while (at < line.size() && IsDigit(line[at]))
            ++at;
        if (at == start)
            return false;
    }
    return at < line.size() && line[at] == ' ' && line.find_first_of("\r\n") == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16 * 1024)
        return 0;
    static PrWin::OutputHandler const still =
        PrWin::InstallOutputHandler([](PrWin::Category, PrWin::Style, wchar_t const*) {});
    (void)still;
    CString const text = platform::FromUtf8(std::string_view(reinterpret_cast<char const*>(data), size));
    CValueDescription description;
    bool const valid = description.read_string(text.GetString());
    auto const values = description.Values();
    auto const head = description.Head();
    FUZZ_CHECK(valid || (values.empty() && head.empty()));
    FUZZ_CHECK(values.size() + head.size() <= size);
    for (auto const& item : head) {
        if (std::optional<KFieldKey> const key = KFieldKey::Parse(item.key)) {
            std::optional<KFieldKey> const again = KFieldKey::Parse(key->Text());
            FUZZ_CHECK(again && *again == *key);
        }
        FUZZ_CHECK(AqdefFieldText(item.value).Find(L'\n') < 0);
    }

    CQtParamInstance const params(nullptr);
    KFieldMap header;
    KFieldMap characteristics;
    AqdefFields(description, params, nullptr, header, characteristics);
    std::string const bytes = AqdefBytes(header, characteristics);
    size_t lines = 0;
    for (size_t start = 0; start < bytes.size(); ++lines) {
        size_t const end = bytes.find("\r\n", start);
        FUZZ_CHECK(end != std::string::npos);
        FUZZ_CHECK(IsKFieldLine(std::string_view(bytes).substr(start, end - start)));
        start = end + 2;
    }
    FUZZ_CHECK(lines == header.size() + characteristics.size());
    return 0;
}
