// Reading and writing unit texts.

#include "Sibrant/MeasuringUnit.h"

#include "Bellcove/PrWin.h"
#include "Fundrel/Expression.h"
#include "platform/core/CodePage.h"

#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

// Parses a unit text as an arithmetic expression, splits off a trailing integer power and
// rebuilds the rest as an infix text with only the parentheses it needs.
class CSIUnit : public CArithExpression {
public:
    CSIUnit() { m_tables[tokSeparator].push_back(L" "); }

    // Throws std::invalid_argument with the parser's error text.
    void Process(CString const& text) override {
        CArithExpression::Process(text);
        m_power = 1;
        std::vector<token> tokens = m_postfix;
        if (tokens.size() >= 3 && isOperator(tokens.back(), "^")) {
            size_t first = exponentStart(tokens);
            m_power = exponentValue(tokens, first);
            tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(first), tokens.end());
        }
        m_infix = rebuild(tokens);
    }

    int power() const { return m_power; }
    CString const& text() const { return m_infix; }

private:
    bool isOperator(token const& tok, char const* text) const {
        return tok.first == tokOperator && *TokIdxPair2Iterator(tok) == CString(text);
    }

    bool isNumber(token const& tok) const {
        if (tok.first != tokSymbol)
            return false;
        CString const& text = *TokIdxPair2Iterator(tok);
        if (text.IsEmpty())
            return false;
        for (int i = 0; i < text.GetLength(); ++i)
            if (!std::iswdigit(static_cast<wint_t>(text[i])))
                return false;
        return true;
    }

    // The last number token before the final "^", never the first token.
    size_t exponentStart(std::vector<token> const& tokens) const {
        for (size_t i = tokens.size() - 2; i >= 1; --i)
            if (isNumber(tokens[i]))
                return i;
        throw std::invalid_argument(err_str[errOperandExpected]);
    }

    // A number, or a number and a unary minus. The power, and the largest prefix's power of ten
    // (femto) times it, must fit the record's 16-bit fields.
    int exponentValue(std::vector<token> const& tokens, size_t first) const {
        constexpr long kLargest = std::numeric_limits<int16_t>::max() / 15;
        size_t count = tokens.size() - 1 - first;
        long value = std::wcstol(TokIdxPair2Iterator(tokens[first])->GetString(), nullptr, 10);
        if (value > kLargest)
            throw std::invalid_argument(err_str[errSyntax]);
        if (count == 1)
            return static_cast<int>(value);
        if (count == 2 && isOperator(tokens[first + 1], "-"))
            return -static_cast<int>(value);
        throw std::invalid_argument(err_str[errSyntax]);
    }

    // Operator indexes bind more strongly the smaller they are ("^" 0 ... "-" 4).
    CString rebuild(std::vector<token> const& tokens) const {
        std::vector<CString> texts;
        std::vector<int> leftOps;
        std::vector<int> rightOps;
        bool lastWasOperator = false;
        for (token const& tok : tokens) {
            if (tok.first != tokOperator) {
                texts.push_back(*TokIdxPair2Iterator(tok));
                lastWasOperator = false;
                continue;
            }
            if (texts.size() < 2)
                throw std::invalid_argument(err_str[errOperandExpected]);
            if (lastWasOperator && !leftOps.empty()) {
                rightOps.push_back(leftOps.back());
                leftOps.pop_back();
            }
            CString right = texts.back();
            texts.pop_back();
            CString left = texts.back();
            texts.pop_back();
            int op = tok.second;
            if (!leftOps.empty()) {
                if (op < leftOps.back())
                    left = L"(" + left + L")";
                leftOps.pop_back();
            }
            if (!rightOps.empty()) {
                if (rightOps.back() >= op)
                    right = L"(" + right + L")";
                rightOps.pop_back();
            }
            texts.push_back(left + *TokIdxPair2Iterator(tok) + right);
            leftOps.push_back(op);
            lastWasOperator = true;
        }
        if (texts.size() != 1)
            throw std::invalid_argument(err_str[errOperatorExpected]);
        return texts.back();
    }

    int m_power = 1;
};

struct PrefixLetter {
    wchar_t letter;
    short exponent;
};

PrefixLetter const kPrefixLetters[] = {{L'G', 9},  {L'M', 6},  {L'T', 12},  {L'f', -15}, {L'k', 3},
                                       {L'm', -3}, {L'n', -9}, {L'p', -12}, {L'u', -6},  {L'\u00B5', -6}};

wchar_t const kPrefixByStep[] = {L'f', L'p', L'n', L'\u00B5', L'm', L'-', L'k', L'M', L'G', L'T'};

// The whole text is "dB(" unit ")" on one line, as the regular expression dB\((.+)\) matches it
// (ECMAScript: "." takes no line terminator), checked without the recursive matcher, which runs
// out of stack on long texts.
bool IsDecibelForm(std::wstring const& text) {
    if (text.size() < 5 || text.compare(0, 3, L"dB(") != 0 || text.back() != L')')
        return false;
    return text.find_first_of(L"\n\r\u2028\u2029", 3) == std::wstring::npos;
}

wchar_t g_setABuffer[256];
char g_prefixunitABuffer[256];

}  // namespace

bool CMeasuringUnit::set(wchar_t const* text) {
    clear();
    if (text == nullptr || *text == L'\0')
        return false;
    UnitStrings& table = UnitStrings::theStrings();
    if (text[1] == L'\0') {
        unit(static_cast<unsigned>(table.index(text)));
        return true;
    }

    std::wstring working = text;
    if (IsDecibelForm(working)) {
        set_log(true);
        working = working.substr(3, working.size() - 4);
    }

    int power = 1;
    try {
        CSIUnit parser;
        parser.Process(CString(working.c_str()));
        power = parser.power();
        working = parser.text().GetString();
    } catch (std::invalid_argument const& error) {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"CMeasuringUnit::set(): Invalid argument: %s caused: %s\n", text,
                      platform::Cp1252ToWide(error.what()).c_str());
        power = 1;
    }
    if (working.empty())
        return false;
    pod().power(static_cast<int16_t>(power));

    // The prefix test sees the text before "^2" and "^3" become superscripts.
    bool mayHavePrefix =
        working.size() >= 2 && std::wstring_view(L"+-*/^()").find(working[1]) == std::wstring_view::npos;
    for (auto [from, to] : {std::pair{L"^2", L"\u00B2"}, std::pair{L"^3", L"\u00B3"}})
        for (size_t at = working.find(from); at != std::wstring::npos; at = working.find(from, at + 1))
            working.replace(at, 2, to);

    // A table text that starts with a prefix letter ("mph", "pu") is taken whole.
    short prefixExponent = 0;
    bool prefixed = false;
    if (mayHavePrefix && std::as_const(table).index(working.c_str()) < 0) {
        for (PrefixLetter const& p : kPrefixLetters)
            if (working[0] == p.letter) {
                prefixExponent = p.exponent;
                prefixed = true;
                break;
            }
    }
    if (prefixed) {
        unit(static_cast<unsigned>(table.index(working.c_str() + 1)));
        pod().exponent(static_cast<int16_t>(prefixExponent * power));
    } else {
        unit(static_cast<unsigned>(table.index(working.c_str())));
        pod().exponent(0);
    }
    return true;
}

bool CMeasuringUnit::setA(char const* text) {
    std::wstring wide = platform::Cp1252ToWide(text != nullptr ? text : "");
    size_t n = std::min(wide.size(), std::size(g_setABuffer) - 1);
    wide.copy(g_setABuffer, n);
    g_setABuffer[n] = L'\0';
    return set(g_setABuffer);
}

CString CMeasuringUnit::baseunit() const { return UnitStrings::theStrings()[unit()]; }

std::pair<int, int> CMeasuringUnit::prefixidx() const {
    int e = exponent();
    int k = e >= 0 ? e / 3 : -((-e + 2) / 3);
    return {k, e - 3 * k};
}

wchar_t CMeasuringUnit::prefix(int k) { return k >= -5 && k <= 4 ? kPrefixByStep[k + 5] : L'?'; }

CString CMeasuringUnit::prefixstring() const {
    CString text = baseunit();
    short p = power();
    if (p != 1) {
        if (text.FindOneOf(L"*/^()") >= 0)
            text = L"(" + text + L")";
        if (p == 2)
            text += L"\u00B2";
        else if (p == 3)
            text += L"\u00B3";
        else if (p < 0)
            text.AppendFormat(L"^(%d)", p);
        else
            text.AppendFormat(L"^%d", p);
    }
    auto [k, r] = prefixidx();
    if (k < -5 || k > 4) {
        // No prefix letter so far out: the power of ten is written as a number.
        CString scaled;
        scaled.Format(L"1E%d", exponent());
        return scaled + text;
    }
    if (k != 0)
        text = CString(prefix(k), 1) + text;
    if (r == 1)
        text = L"10" + text;
    else if (r == 2)
        text = L"100" + text;
    return text;
}

CString CMeasuringUnit::prefixunit(bool forceExponentForm) const {
    CString text = prefixstring();
    if (!is_log())
        return text;
    if (unit() < muNewton)
        return L"log(" + text + L")";
    if (!forceExponentForm && inverse(unit()) == 0)
        return m_showUnitWithDb ? L"dB(" + text + L")" : CString(L"dB");
    return L"10^ " + text;
}

char const* CMeasuringUnit::prefixunitA(bool forceExponentForm) const {
    std::string narrow = platform::WideToCp1252(prefixunit(forceExponentForm).GetString());
    size_t n = std::min(narrow.size(), std::size(g_prefixunitABuffer) - 1);
    narrow.copy(g_prefixunitABuffer, n);
    g_prefixunitABuffer[n] = '\0';
    return g_prefixunitABuffer;
}

wchar_t const* CMeasuringUnit::UnitString(unsigned index) {
    // A copy per thread: an addition may move the table's own texts.
    static thread_local CString text;
    text = UnitStrings::theStrings()[index];
    return text.GetString();
}
