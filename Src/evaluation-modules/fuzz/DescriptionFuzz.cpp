// The value-description reader on any text: the lists it yields hold only what the text holds,
// and a description without the root "aqdef" yields nothing.
#include "evaluation-modules/AqdefWriter.h"

#include "platform/core/CString.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16 * 1024)
        return 0;
    CString const text = platform::FromUtf8(std::string_view(reinterpret_cast<char const*>(data), size));
    CValueDescription description;
    bool const valid = description.read_string(text.GetString());
    auto const values = description.Values();
    auto const head = description.Head();
    FUZZ_CHECK(valid || (values.empty() && head.empty()));
    FUZZ_CHECK(values.size() + head.size() <= size);
    for (auto const& item : head) {
        KFieldKey const key = KFieldKey::Parse(item.key);
        FUZZ_CHECK(key.name.GetLength() <= item.key.GetLength());
        FUZZ_CHECK(AqdefFieldText(item.value).Find(L'\n') < 0);
    }
    return 0;
}
