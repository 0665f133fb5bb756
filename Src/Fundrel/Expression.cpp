/*
 * Splits an infix text into tokens by matching it against tables of texts, reorders the tokens
 * into postfix and computes a float with an operand stack. Parse fills m_tokens, infix2postfix
 * turns them into m_postfix, and evaluate reads that into m_result; each Process override runs its
 * base version first, so the stages follow in that order. A token holds just a table type and an
 * index, so its text and value are found through m_tables and m_values. Parse reports errors as
 * codes, while Process and evaluation throw std::invalid_argument with the matching text.
 */
#include "Fundrel/Expression.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <stdexcept>

// Indexed directly by an error value, so the order must stay that of the enum.
char const* const CExpression::err_str[8] = {
    "Ok",
    "Expression Syntax",
    "Opening brace missing",
    "Closing brace missing",
    "Brace mismatch",
    "Operator expected",
    "Operand expected",
    "Operand undefined",
};

CExpression::~CExpression() = default;

void CExpression::clear() {
    m_infix.Empty();
    for (auto& table : m_tables)
        table.clear();
    m_tokens.clear();
}

// The first entry of `table` whose text stands at `position`. The scan stops at the first entry
// longer than the rest of the text; entries after it are not tried there.
std::pair<int, int> CExpression::checkElement(std::vector<CString> const& table, int position) const {
    // Table entries must not be empty: a zero-length entry matches anywhere, and the callers that
    // advance by the matched length would loop forever.
    int rest = m_infix.GetLength() - position;
    for (std::size_t i = 0; i < table.size(); ++i) {
        int length = table[i].GetLength();
        if (length > rest)
            break;
        if (std::wcsncmp(m_infix.GetString() + position, table[i].GetString(), length) == 0)
            return {position + length, static_cast<int>(i)};
    }
    return {position, -1};
}

std::pair<int, int> CExpression::checkSeparator(int position) const {
    return checkElement(m_tables[tokSeparator], position);
}

int CExpression::eatSeparators(int position) const {
    for (auto found = checkSeparator(position); found.second >= 0; found = checkSeparator(position))
        position = found.first;
    return position;
}

// The order of the types decides ties: a brace whose opening and closing texts are equal is
// reported as an opening one, and Parse sorts out which it is. The index -1 means that just this
// one character belongs to a symbol, not that a whole symbol was read.
CExpression::token CExpression::readToken(int position) const {
    for (tokenType type : {tokOpenBrace, tokCloseBrace, tokSeparator, tokOperator}) {
        int index = checkElement(m_tables[type], position).second;
        if (index >= 0)
            return {type, index};
    }
    return {tokSymbol, -1};
}

// Equal names share one index. Symbols stay in the table from one Parse to the next, so values
// bound to their indexes still apply.
int CExpression::addSymbol(CString const& name) {
    auto& symbols = m_tables[tokSymbol];
    for (std::size_t i = 0; i < symbols.size(); ++i)
        if (symbols[i] == name)
            return static_cast<int>(i);
    symbols.push_back(name);
    return static_cast<int>(symbols.size() - 1);
}

CExpression::error CExpression::Parse(CString const& text) {
    m_infix = text;
    m_tokens.clear();
    std::vector<int> braces;
    // Start of the symbol being collected, or -1 while none is open.
    int symbolStart = -1;
    auto endSymbol = [&](int end) {
        if (symbolStart < 0)
            return;
        m_tokens.push_back({tokSymbol, addSymbol(m_infix.Mid(symbolStart, end - symbolStart))});
        symbolStart = -1;
    };

    int const length = m_infix.GetLength();
    int p = 0;
    while (p < length) {
        token tok = readToken(p);
        int index = tok.second;
        if (index < 0) {
            if (symbolStart < 0)
                symbolStart = p;
            ++p;
            continue;
        }
        switch (tok.first) {
        case tokOpenBrace: {
            // A brace whose opening and closing texts are equal closes its own open pair.
            bool closesPair = !braces.empty() && braces.back() == index &&
                              m_tables[tokCloseBrace].size() > static_cast<std::size_t>(index) &&
                              m_tables[tokOpenBrace][index] == m_tables[tokCloseBrace][index];
            // With "|" as both texts of a pair, "|a|" opens at the first bar, and at the second
            // finds its own index on top of the stack and closes.
            if (!closesPair) {
                // An opening brace directly after symbol text, as in "a(b)", is refused; after an
                // operator or another brace it is accepted.
                if (symbolStart >= 0)
                    return errSyntax;
                braces.push_back(index);
                m_tokens.push_back(tok);
                p += m_tables[tokOpenBrace][index].GetLength();
                break;
            }
            [[fallthrough]];
        }
        case tokCloseBrace:
            endSymbol(p);
            if (braces.empty())
                return errOpeningBraceMissing;
            if (braces.back() != index)
                return errBraceMismatch;
            braces.pop_back();
            m_tokens.push_back({tokCloseBrace, index});
            // The length comes from the table of tok.first because an equal-text pair arrives here
            // as tokOpenBrace.
            p += m_tables[tok.first][index].GetLength();
            break;
        case tokSeparator:
            // A separator ends the symbol before it even when it is eaten and leaves no token of
            // its own.
            endSymbol(p);
            if (m_eatSeparators)
                p = eatSeparators(p);
            else {
                m_tokens.push_back(tok);
                p += m_tables[tokSeparator][index].GetLength();
            }
            break;
        case tokOperator:
            endSymbol(p);
            m_tokens.push_back(tok);
            p += m_tables[tokOperator][index].GetLength();
            break;
        case tokSymbol: break;
        }
    }
    if (!braces.empty())
        return errClosingBraceMissing;
    // A symbol at the end of the text has no following token to close it.
    endSymbol(length);
    return errOk;
}

void CExpression::Process(CString const& text) {
    error result = Parse(text);
    if (result != errOk)
        throw std::invalid_argument(err_str[result]);
}

namespace {

// Operator indexes of the arithmetic table.
enum ArithOperator {
    // These values must equal the positions at which the constructors push the operator texts.
    opPower = 0,
    opDivide,
    opMultiply,
    opAdd,
    opSubtract,
    opSine,
};

}  // namespace

CArithExpression::CArithExpression() {
    m_tables[tokOpenBrace].push_back(L"(");
    m_tables[tokCloseBrace].push_back(L")");
    for (wchar_t const* op : {L"^", L"/", L"*", L"+", L"-"})
        m_tables[tokOperator].push_back(op);
}

void CArithExpression::Process(CString const& text) {
    CExpression::Process(text);
    infix2postfix();
}

std::vector<CString>::const_iterator CArithExpression::TokIdxPair2Iterator(token const& tok) const {
    return m_tables[tok.first].begin() + tok.second;
}

void CArithExpression::tracePostFix() const {
    for ([[maybe_unused]] token const& tok : m_postfix)
        TRACE(L"%s\n", TokIdxPair2Iterator(tok)->GetString());
}

int CArithExpression::precedence(int op) const {
    switch (op) {
    case opPower: return 0;
    case opDivide:
    case opMultiply: return 1;
    case opAdd:
    case opSubtract: return 2;
    // An operator without a case ranks by its index, 5 or more, and so binds more weakly than "+"
    // and "-".
    default: return op;
    }
}

bool CArithExpression::isPrefixFunction(int) const { return false; }

// Operators wait on a stack until one that binds no tighter arrives. "2+3*4" becomes 2 3 4 * +,
// while in "8-3-2" the second minus releases the first, giving 8 3 - 2 -, which is 3. Powers group
// from the left as well, so "2^3^2" is 64.
void CArithExpression::infix2postfix() {
    m_postfix.clear();
    std::vector<token> stack;
    for (token const& tok : m_tokens) {
        switch (tok.first) {
        case tokSymbol: m_postfix.push_back(tok); break;
        case tokOpenBrace: stack.push_back(tok); break;
        case tokCloseBrace:
            while (!stack.empty() && stack.back().first != tokOpenBrace) {
                m_postfix.push_back(stack.back());
                stack.pop_back();
            }
            // Drops the opening brace itself; braces never reach the postfix list.
            if (!stack.empty())
                stack.pop_back();
            break;
        case tokOperator:
            // A function's operand is still to come, so nothing before it is complete yet.
            if (!isPrefixFunction(tok.second))
                while (!stack.empty() && stack.back().first != tokOpenBrace &&
                       (isPrefixFunction(stack.back().second) ||
                        precedence(stack.back().second) <= precedence(tok.second))) {
                    m_postfix.push_back(stack.back());
                    stack.pop_back();
                }
            stack.push_back(tok);
            break;
        case tokSeparator: break;
        }
    }
    // Parse has refused unclosed braces, so just operators are left here.
    while (!stack.empty()) {
        m_postfix.push_back(stack.back());
        stack.pop_back();
    }
}

// The base constructor has already pushed five operators, so this one lands at index 5, the value
// of opSine.
CCalcArithExpression::CCalcArithExpression() { m_tables[tokOperator].push_back(L"sin"); }

bool CCalcArithExpression::isPrefixFunction(int op) const { return op == opSine; }

// Value i belongs to symbol i, so bind names before the first Process: parsing adds the text's own
// symbols to the table without adding values, after which the two would no longer line up.
void CCalcArithExpression::AddSymbol(CString const& name, float value) {
    m_tables[tokSymbol].push_back(name);
    m_values.push_back(value);
}

void CCalcArithExpression::Process(CString const& text) {
    CArithExpression::Process(text);
    evaluate(m_postfix.begin());
}

float CCalcArithExpression::Result(CString const& text) {
    Process(text);
    return m_result;
}

// A symbol that starts with a digit is a number; any other needs a bound value.
float CCalcArithExpression::getValue(int symbol) const {
    CString const& text = m_tables[tokSymbol][symbol];
    // The digit test comes first, so a value bound to a name such as "2x" is not used.
    if (!text.IsEmpty() && std::iswdigit(static_cast<wint_t>(text[0])))
        return static_cast<float>(std::wcstod(text.GetString(), nullptr));
    // Symbols that Parse added itself lie past the end of m_values and count as undefined.
    if (static_cast<std::size_t>(symbol) < m_values.size())
        return m_values[symbol];
    throw std::invalid_argument(err_str[errOperandUndefined]);
}

std::vector<CExpression::token>::const_iterator
CCalcArithExpression::evaluate(std::vector<token>::const_iterator first) {
    std::vector<float> operands;
    auto take = [&operands] {
        if (operands.empty())
            throw std::invalid_argument(err_str[errOperandExpected]);
        float value = operands.back();
        operands.pop_back();
        return value;
    };
    auto last = m_postfix.cend();
    for (auto it = first; it != last; ++it) {
        if (it->first == tokSymbol) {
            operands.push_back(getValue(it->second));
            continue;
        }
        if (it->first != tokOperator)
            throw std::invalid_argument(err_str[errSyntax]);
        if (it->second == opSine) {
            operands.push_back(std::sin(take()));
            continue;
        }
        // The right operand was pushed last and must be taken first; for "8-3" the top is 3. A
        // leading minus, as in "-2", finds no left operand and throws.
        float right = take();
        float left = take();
        switch (it->second) {
        case opPower: operands.push_back(std::pow(left, right)); break;
        case opDivide: operands.push_back(left / right); break;
        case opMultiply: operands.push_back(left * right); break;
        case opAdd: operands.push_back(left + right); break;
        case opSubtract: operands.push_back(left - right); break;
        default: throw std::invalid_argument(err_str[errSyntax]);
        }
    }
    // Reached with an empty text or with "()", which leave no postfix tokens.
    if (operands.empty())
        throw std::invalid_argument(err_str[errOperandExpected]);
    // Operands with nothing joining them, as in "(1)(2)", end up here.
    if (operands.size() > 1)
        throw std::invalid_argument(err_str[errOperatorExpected]);
    // Set only on success; after a throw m_result keeps its earlier value.
    m_result = operands.back();
    return last;
}
