// The formula tokenizer and evaluator on any text (bytes taken as UTF-8). Tokens kept with
// their separators must spell the text again; evaluation gives a number or its error.
#include "Fundrel/Expression.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <stdexcept>
#include <string_view>

namespace {

class Tokens : public CArithExpression {
public:
    Tokens() { m_eatSeparators = false; }
    CString Spelled() const {
        CString text;
        for (auto const& tok : m_tokens)
            text += m_tables[tok.first][tok.second];
        return text;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CString const text = platform::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));

    Tokens tokens;
    if (tokens.Parse(text) == CExpression::errOk)
        FUZZ_CHECK(tokens.Spelled() == text);
    try {
        tokens.Process(text);
    } catch (std::invalid_argument const&) {
    }

    CCalcArithExpression calc;
    calc.AddSymbol(L"x", 1.5f);
    calc.AddSymbol(L"y", -2.0f);
    try {
        calc.Result(text);
    } catch (std::invalid_argument const&) {
    }
    return 0;
}
