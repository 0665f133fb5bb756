#pragma once
// A table-driven expression toolkit: CExpression splits a text into braces, separators, operators
// and symbols from token tables its derived classes fill; CArithExpression converts arithmetic
// into postfix order; CCalcArithExpression binds symbols to values and computes a result.

#include "platform/core/CString.h"

#include <utility>
#include <vector>
#include "Fundrel/FundrelExport.h"

class FUNDREL_EXPORT CExpression {
public:
    // The value is also the index of the token table of that type.
    enum tokenType {
        tokOpenBrace = 0,
        tokCloseBrace = 1,
        tokSeparator = 2,
        tokOperator = 3,
        tokSymbol = 4,
    };
    enum error {
        errOk = 0,
        errSyntax,
        errOpeningBraceMissing,
        errClosingBraceMissing,
        errBraceMismatch,
        errOperatorExpected,
        errOperandExpected,
        errOperandUndefined,
    };
    // A token: its type and the index of its text in the table of that type.
    using token = std::pair<tokenType, int>;

    // Message texts by error value.
    static char const* const err_str[8];

    CExpression() = default;
    CExpression(CExpression const&) = default;
    CExpression& operator=(CExpression const&) = default;
    virtual ~CExpression() = 0;

    // Tokenizes `text` into m_tokens; the first brace or syntax error, or errOk. Never throws.
    virtual error Parse(CString const& text);
    // Parse, throwing std::invalid_argument with the error's text on failure.
    virtual void Process(CString const& text);

    CString Infix() const { return m_infix; }

protected:
    virtual void clear();

    CString m_infix;
    std::vector<CString> m_tables[5];
    std::vector<token> m_tokens;
    bool m_eatSeparators = true;

private:
    token readToken(int position) const;
    // Position after the entry of `table` that matches at `position`, and the entry's index.
    std::pair<int, int> checkElement(std::vector<CString> const& table, int position) const;
    std::pair<int, int> checkSeparator(int position) const;
    int eatSeparators(int position) const;
    int addSymbol(CString const& name);
};

class FUNDREL_EXPORT CArithExpression : public CExpression {
public:
    CArithExpression();

    // Parses, then converts the tokens into postfix order.
    void Process(CString const& text) override;
    std::vector<token> const& Postfix() const { return m_postfix; }
    // Writes the text of every postfix token to the debug trace, one per line.
    void tracePostFix() const;

protected:
    std::vector<CString>::const_iterator TokIdxPair2Iterator(token const& tok) const;

    // Binding strength of an operator: a lower rank binds more tightly; equal ranks group from
    // the left. "^" ranks before "*" and "/", which rank before "+" and "-".
    virtual int precedence(int op) const;
    // Whether an operator is a function written before its single operand (binds most tightly).
    virtual bool isPrefixFunction(int op) const;

    std::vector<token> m_postfix;

private:
    void infix2postfix();
};

class FUNDREL_EXPORT CCalcArithExpression : public CArithExpression {
public:
    CCalcArithExpression();

    // Binds a value to the next symbol index; earlier entries of the same name are not looked up.
    void AddSymbol(CString const& name, float value);
    void Process(CString const& text) override;
    // The value of `text`; std::invalid_argument on a parse error or an unusable operand.
    float Result(CString const& text);

protected:
    bool isPrefixFunction(int op) const override;

    std::vector<float> m_values;
    float m_result = 0.0f;

private:
    float getValue(int symbol) const;
    std::vector<token>::const_iterator evaluate(std::vector<token>::const_iterator first);
};
