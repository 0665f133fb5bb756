/*
 * Runs texts through parsing, postfix conversion and evaluation, and checks what each stage leaves
 * behind. Probe opens the token and postfix sequences of whichever expression class it wraps, and
 * the tests compare them as joined texts. A token is a pair of table and entry index, so results
 * depend on the tables, which keep their symbols from one parse to the next. Tests that need a
 * clean table therefore build a new expression for each case, while others reuse one object to
 * show what carries over.
 */
#include "Fundrel/Expression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

// Exposes the token and postfix sequences as texts.
template <class Base>
class Probe : public Base {
public:
    using Base::m_eatSeparators;
    using Base::m_tables;

    // Looks each token up in the tables by its pair: first picks the table, second the entry. The
    // tilde occurs in none of the tested texts, so blanks that belong to a token stay visible, as
    // in "a ~+~ b".
    std::wstring Texts(std::vector<CExpression::token> const& tokens) const {
        std::wstring out;
        for (auto const& tok : tokens) {
            if (!out.empty())
                out += L'~';
            out += this->m_tables[tok.first][tok.second].GetString();
        }
        return out;
    }
    // The base is a template parameter, so its members are found only through this-> or a using
    // declaration.
    std::wstring Tokens() const { return Texts(this->m_tokens); }
    std::wstring PostfixText() const { return Texts(this->m_postfix); }
    std::vector<CExpression::token> const& TokenList() const { return this->m_tokens; }
};

using Arith = Probe<CArithExpression>;
using Calc = Probe<CCalcArithExpression>;

// Turns the outcome of an evaluation into a text that can be compared. When nothing is thrown, the
// returned text equals none of the expected messages, so the comparison fails. Exceptions of other
// types pass through to gtest.
std::string MessageOf(CCalcArithExpression& calc, wchar_t const* text) {
    try {
        calc.Result(text);
    } catch (std::invalid_argument const& e) {
        return e.what();
    }
    return "no exception";
}

}  // namespace

TEST(CExpression, ParseReportsBraceAndSyntaxErrors) {
    struct Case {
        wchar_t const* text;
        CExpression::error expected;
    };
    // The brace count decides the error: "((a)" leaves one brace open, "a+b)" closes one too many.
    // "(a)b" and "a+" pass here because parsing does not check that operands and operators pair
    // up; evaluation rejects both later.
    Case const cases[] = {
        {L"", CExpression::errOk},
        {L"a(b)", CExpression::errSyntax},
        {L"a+b)", CExpression::errOpeningBraceMissing},
        {L"(a+b", CExpression::errClosingBraceMissing},
        {L"((a)", CExpression::errClosingBraceMissing},
        {L"(a)b", CExpression::errOk},
        {L"a+", CExpression::errOk},
    };
    for (Case const& c : cases) {
        Arith expression;
        // The temporary wide string lives until the end of the full expression, so its pointer is
        // still valid when gtest prints it.
        EXPECT_EQ(expression.Parse(c.text), c.expected) << std::wstring(c.text).c_str();
    }
}

TEST(CExpression, EmptyTextGivesNoTokensAndAnEmptyPostfix) {
    Arith expression;
    expression.Process(L"");
    EXPECT_TRUE(expression.TokenList().empty());
    EXPECT_TRUE(expression.Postfix().empty());
}

TEST(CExpression, ErrorsLeaveTheTokensReadSoFar) {
    Arith expression;
    EXPECT_EQ(expression.Parse(L"a+b)c"), CExpression::errOpeningBraceMissing);
    // Parsing stops at the unmatched brace, so c never becomes a token, yet the infix text is kept
    // whole.
    EXPECT_EQ(expression.Tokens(), L"a~+~b");
    EXPECT_EQ(expression.Infix(), CString(L"a+b)c"));
}

TEST(CExpression, ProcessThrowsTheErrorText) {
    Arith expression;
    try {
        expression.Process(L"(a");
        // Reached only if Process does not throw; FAIL then returns from the test.
        FAIL() << "no exception";
    } catch (std::invalid_argument const& e) {
        EXPECT_STREQ(e.what(), "Closing brace missing");
    }
    EXPECT_STREQ(CExpression::err_str[CExpression::errOk], "Ok");
    EXPECT_STREQ(CExpression::err_str[CExpression::errOperandUndefined], "Operand undefined");
}

TEST(CExpression, EveryCharacterOutsideATokenBelongsToASymbol) {
    Calc expression;
    // The minus is matched as an operator even inside what looks like an exponent, so the text
    // splits into "1e", "-" and "5".
    EXPECT_EQ(expression.Parse(L"1e-5"), CExpression::errOk);
    EXPECT_EQ(expression.Tokens(), L"1e~-~5");
    EXPECT_EQ(expression.Parse(L"a + b"), CExpression::errOk);
    EXPECT_EQ(expression.Tokens(), L"a ~+~ b");
    // The first matching entry wins, not the longest.
    EXPECT_EQ(expression.Parse(L"sinus"), CExpression::errOk);
    EXPECT_EQ(expression.Tokens(), L"sin~us");
}

TEST(CExpression, SymbolTableGrowsOnlyByNewNames) {
    Arith expression;
    expression.Parse(L"a+b");
    expression.Parse(L"b*a");
    EXPECT_EQ(expression.m_tables[CExpression::tokSymbol].size(), 2u);
    // The first parse gave a index 0 and b index 1. The second text starts with b, which is found
    // again under index 1 rather than added anew.
    EXPECT_EQ(expression.TokenList()[0], (CExpression::token{CExpression::tokSymbol, 1}));
    expression.Parse(L"c");
    EXPECT_EQ(expression.m_tables[CExpression::tokSymbol].size(), 3u);
}

namespace {

// A derived grammar: a second brace pair, a self-closing pair and blanks as separators.
class Grammar : public Probe<CArithExpression> {
public:
    // Braces pair up by their index in the two tables, so each opening brace must be pushed in the
    // same position as its closing one. The bar stands in both tables and can open or close.
    Grammar() {
        m_tables[tokOpenBrace].push_back(L"[");
        m_tables[tokCloseBrace].push_back(L"]");
        m_tables[tokOpenBrace].push_back(L"|");
        m_tables[tokCloseBrace].push_back(L"|");
        m_tables[tokSeparator].push_back(L" ");
    }
};

}  // namespace

TEST(CExpression, DerivedGrammarsMatchBracePairsAndSkipSeparators) {
    Grammar grammar;
    // The opening and closing braces have different indexes here, which gives a mismatch rather
    // than a missing brace.
    EXPECT_EQ(grammar.Parse(L"( a ]"), CExpression::errBraceMismatch);
    EXPECT_EQ(grammar.Parse(L"[a+(b)]"), CExpression::errOk);
    EXPECT_EQ(grammar.Parse(L"|a|*|b|"), CExpression::errOk);
    EXPECT_EQ(grammar.Tokens(), L"|~a~|~*~|~b~|");
    EXPECT_EQ(grammar.Parse(L"a   +  b"), CExpression::errOk);
    EXPECT_EQ(grammar.Tokens(), L"a~+~b");
    // With eating switched off, each blank becomes a token of its own. The postfix below still
    // leaves them out.
    grammar.m_eatSeparators = false;
    EXPECT_EQ(grammar.Parse(L"a  +b"), CExpression::errOk);
    EXPECT_EQ(grammar.Tokens(), L"a~ ~ ~+~b");
    grammar.Process(L"a  +b");
    EXPECT_EQ(grammar.PostfixText(), L"a~b~+");
}

// At the star in "a*b" two characters remain, so "**" is compared, fails, and the scan goes on to
// "*". In "a*" only one character remains, which is shorter than "**"; the scan ends there and the
// star joins the symbol. Table order therefore matters: shorter entries belong first unless a
// longer one starts with them.
TEST(CExpression, ATableScanStopsAtTheFirstEntryLongerThanTheRest) {
    class Stars : public Probe<CExpression> {
    public:
        Stars() {
            m_tables[tokOperator].push_back(L"**");
            m_tables[tokOperator].push_back(L"*");
        }
    } stars;
    EXPECT_EQ(stars.Parse(L"a*b"), CExpression::errOk);
    EXPECT_EQ(stars.Tokens(), L"a~*~b");
    EXPECT_EQ(stars.Parse(L"a*"), CExpression::errOk);
    EXPECT_EQ(stars.Tokens(), L"a*");
}

namespace {

struct PostfixCase {
    wchar_t const* infix;
    wchar_t const* postfix;
};

// Converts each infix text (without evaluating it) and compares the postfix sequence.
template <class Expression, std::size_t N>
void ExpectPostfix(PostfixCase const (&cases)[N]) {
    for (PostfixCase const& c : cases) {
        Expression expression;
        // The qualified call skips any override in the derived class, so the names need no values
        // here.
        expression.CArithExpression::Process(c.infix);
        EXPECT_EQ(expression.PostfixText(), c.postfix) << std::wstring(c.infix).c_str();
    }
}

}  // namespace

TEST(CArithExpression, PostfixFollowsTheUsualPrecedence) {
    // Operators of equal rank group from the left, the power sign included. The lone minus has no
    // unary form: it is emitted after its single operand.
    PostfixCase const cases[] = {
        {L"a-b+c", L"a~b~-~c~+"}, {L"a+b-c", L"a~b~+~c~-"}, {L"a*b/c", L"a~b~*~c~/"},   {L"a/b*c", L"a~b~/~c~*"},
        {L"a^b^c", L"a~b~^~c~^"}, {L"a+b*c", L"a~b~c~*~+"}, {L"(a+b)*c", L"a~b~+~c~*"}, {L"2*(a+b)", L"2~a~b~+~*"},
        {L"a^2*b", L"a~2~^~b~*"}, {L"-a", L"a~-"},
    };
    ExpectPostfix<Arith>(cases);
}

TEST(CCalcArithExpression, SineAppliesToItsOwnOperandOnly) {
    // Sine binds tighter than the other operators, even as the right side of a power. Blanks are
    // no separators in this grammar, so " z" keeps its blank.
    PostfixCase const cases[] = {
        {L"sin(a)", L"a~sin"},       {L"sin(a)*b", L"a~sin~b~*"}, {L"b*sin(a)", L"b~a~sin~*"},
        {L"a+sin z", L"a~ z~sin~+"}, {L"a^sin(b)", L"a~b~sin~^"}, {L"sin(sin(a))", L"a~sin~sin"},
    };
    ExpectPostfix<Calc>(cases);
}

TEST(CCalcArithExpression, ResultEvaluatesByTheUsualRules) {
    struct Case {
        wchar_t const* text;
        float expected;
    };
    // With a=2, b=3 and c=4, grouping shows in the values: a^b^a is (2^3)^2 = 64, where grouping
    // from the right would give 2^9 = 512. Likewise c/a/a is 1, not 4.
    Case const cases[] = {
        {L"a-b+c", 3.0f},
        {L"a-b-c", -5.0f},
        {L"c/a/a", 1.0f},
        {L"a/b*c", 2.0f / 3.0f * 4.0f},
        {L"a*b-c/a", 4.0f},
        {L"2*(a+b)", 10.0f},
        {L"a^b", 8.0f},
        {L"a^b^a", 64.0f},
        {L"sin(a)*b", std::sin(2.0f) * 3.0f},
        {L"sin(a*b)", std::sin(6.0f)},
        {L"2.5*a", 5.0f},
        {L"10-sin(c-c)", 10.0f},
    };
    for (Case const& c : cases) {
        Calc calc;
        calc.AddSymbol(L"a", 2.0f);
        calc.AddSymbol(L"b", 3.0f);
        calc.AddSymbol(L"c", 4.0f);
        EXPECT_FLOAT_EQ(calc.Result(c.text), c.expected) << std::wstring(c.text).c_str();
    }
}

TEST(CCalcArithExpression, UnusableFormulasThrowInsteadOfGivingAValue) {
    struct Case {
        wchar_t const* text;
        char const* message;
    };
    // Three stages can fail. Braces and syntax are reported by parsing, missing operands or
    // operators by evaluation, and names without a value as undefined. ".5" falls in the last
    // group, as it is not read as a number. The empty text parses but leaves no result to return.
    Case const cases[] = {
        {L"x", "Operand undefined"},    {L".5", "Operand undefined"},   {L"(a", "Closing brace missing"},
        {L"a(b)", "Expression Syntax"}, {L"a+", "Operand expected"},    {L"-a", "Operand expected"},
        {L"", "Operand expected"},      {L"(a)b", "Operator expected"}, {L"sin", "Operand expected"},
    };
    for (Case const& c : cases) {
        Calc calc;
        calc.AddSymbol(L"a", 1.0f);
        calc.AddSymbol(L"b", 1.0f);
        EXPECT_EQ(MessageOf(calc, c.text), c.message) << std::wstring(c.text).c_str();
    }
}

TEST(CCalcArithExpression, NumbersNeedNoBindingAndNamesBindByPosition) {
    Calc calc;
    EXPECT_FLOAT_EQ(calc.Result(L"2.5"), 2.5f);

    Calc duplicate;
    duplicate.AddSymbol(L"a", 1.0f);
    duplicate.AddSymbol(L"a", 5.0f);
    // Both entries stay in the table, and a lookup stops at the first, which goes with the value
    // 1.
    EXPECT_EQ(duplicate.m_tables[CExpression::tokSymbol].size(), 2u);
    EXPECT_FLOAT_EQ(duplicate.Result(L"a"), 1.0f);

    // A symbol added by parsing takes the next index; the next value belongs to it.
    Calc late;
    late.Parse(L"q");
    // q already holds index 0, so r gets index 1, while 7 is the first value and goes with index
    // 0. That leaves r without one.
    late.AddSymbol(L"r", 7.0f);
    EXPECT_FLOAT_EQ(late.Result(L"q"), 7.0f);
    EXPECT_EQ(MessageOf(late, L"r"), "Operand undefined");
}

TEST(CCalcArithExpression, CopiesKeepTablesAndValues) {
    Calc calc;
    calc.AddSymbol(L"a", 4.0f);
    calc.Result(L"a*a");
    Calc copy(calc);
    // Evaluating through the copy must leave the source's postfix untouched, which the last check
    // confirms.
    EXPECT_FLOAT_EQ(copy.Result(L"a+1"), 5.0f);
    EXPECT_EQ(copy.PostfixText(), L"a~1~+");
    EXPECT_EQ(calc.PostfixText(), L"a~a~*");
}
