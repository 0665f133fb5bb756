/*
 * Checks the BSTR functions, the _bstr_t and _variant_t wrappers and VariantChangeType together,
 * since the wrappers' conversions are expected to follow the same rules as the plain calls. The
 * tests read results back through TextOf for text and Coerce for a conversion status, while the
 * casts of _variant_t report a failed conversion by throwing _com_error. Ownership is tested
 * beside the values: which copies share a buffer, which own one, and what the caller has to free.
 * The tests share no state, so they can run in any order.
 */
#include "platform/core/ComSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>

namespace {

// A null _bstr_t has no buffer to build a string from, so it is mapped to empty text first. The
// length is passed explicitly because a BSTR may hold zeros inside its text.
std::wstring TextOf(const _bstr_t& text) {
    return text.GetBSTR() ? std::wstring(text.GetBSTR(), text.length()) : std::wstring();
}

// The text a variant converts to, through the string's converting constructor.
std::wstring TextOf(const _variant_t& value) { return TextOf(_bstr_t(value)); }

// Source and destination are separate variants, so a test can see whether a failed conversion
// touched the destination.
HRESULT Coerce(const _variant_t& value, VARTYPE vt, _variant_t& out) { return VariantChangeType(&out, &value, 0, vt); }

TEST(ComSupport, BstrKeepsItsLengthAndEmbeddedZeros) {
    // The length 3 counts 'a', the zero and 'b'. The terminator sits at index 3, outside that
    // length, and has to be there although the caller did not supply it.
    BSTR text = SysAllocStringLen(L"a\0b", 3);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 3u);
    EXPECT_EQ(text[3], L'\0');
    SysFreeString(text);
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
}

TEST(ComSupport, BstrTSharesTextAndTreatsNullAsEmpty) {
    _bstr_t null;
    _bstr_t empty(L"");
    // Operator ! is what tells a null string from an empty one; the comparisons below treat the
    // two as equal.
    EXPECT_TRUE(!null);
    EXPECT_FALSE(!empty);
    EXPECT_TRUE(null == empty);
    EXPECT_TRUE(null == static_cast<const wchar_t*>(nullptr));
    EXPECT_TRUE(empty == L"");

    _bstr_t a(L"abc");
    _bstr_t b = a;
    // Copies share one buffer, so += has to give b a buffer of its own before appending. Otherwise
    // a would read "abcd" too.
    EXPECT_EQ(a.GetBSTR(), b.GetBSTR());
    b += L"d";
    EXPECT_EQ(TextOf(a), L"abc");
    EXPECT_EQ(TextOf(b), L"abcd");
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(a != b);
    EXPECT_EQ(TextOf(L"x" + a), L"xabc");
}

TEST(ComSupport, BstrTFromNarrowTextDecodesUtf8) {
    // Six bytes become four characters: 'g' and 'r' take one byte each, the two letters after them
    // two bytes each.
    _bstr_t text("gr\xc3\xbc\xc3\x9f");
    EXPECT_EQ(TextOf(text), L"gr\u00fc\u00df");
    EXPECT_EQ(text.length(), 4u);
}

TEST(ComSupport, BstrTOrdersAsAMapKey) {
    // The keys are ordered by text, not by buffer address. With address order, the lookup through
    // a fresh _bstr_t(L"c") would miss and insert a new entry with the value 0.
    std::map<_bstr_t, int> index{{L"b", 2}, {L"a", 1}, {L"c", 3}};
    EXPECT_EQ(index.begin()->second, 1);
    EXPECT_EQ(index[_bstr_t(L"c")], 3);
}

TEST(ComSupport, DetachHandsOverAnOwnCopy) {
    _bstr_t a(L"text");
    _bstr_t b = a;
    // b still shares its buffer with a here. The caller frees what Detach returns, so it must be a
    // separate copy, or a would be left pointing at freed memory.
    BSTR detached = b.Detach();
    EXPECT_TRUE(!b);
    EXPECT_EQ(TextOf(a), L"text");
    EXPECT_NE(detached, a.GetBSTR());
    SysFreeString(detached);
}

// One conversion of a text to the type vt; value counts only where hr is S_OK, and the failing
// rows hold 0 as a filler.
struct IntegerCase {
    const wchar_t* text;
    VARTYPE vt;
    HRESULT hr;
    long long value;
};

TEST(ComSupport, TextCoercesToIntegersWithRangeChecks) {
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. A
    // well-formed number outside the target type is an overflow and never wraps, as 32768 for
    // VT_I2 or -1 for VT_UI2 shows. Text that is not a number from end to end, blanks around it
    // aside, is a type mismatch.
    const IntegerCase cases[] = {
        {L"42", VT_I4, S_OK, 42},
        {L"  -17  ", VT_I4, S_OK, -17},
        {L"+5", VT_I2, S_OK, 5},
        {L"32767", VT_I2, S_OK, 32767},
        {L"32768", VT_I2, DISP_E_OVERFLOW, 0},
        {L"-32768", VT_I2, S_OK, -32768},
        {L"-1", VT_UI2, DISP_E_OVERFLOW, 0},
        {L"65535", VT_UI2, S_OK, 65535},
        {L"2147483648", VT_I4, DISP_E_OVERFLOW, 0},
        {L"4294967295", VT_UI4, S_OK, 4294967295LL},
        {L"9223372036854775807", VT_I8, S_OK, std::numeric_limits<long long>::max()},
        {L"99999999999999999999", VT_I8, DISP_E_OVERFLOW, 0},
        {L"2.5", VT_I4, S_OK, 2},
        {L"3.5", VT_I4, S_OK, 4},
        {L"-2.5", VT_I4, S_OK, -2},
        {L"1e3", VT_I4, S_OK, 1000},
        {L"12abc", VT_I4, DISP_E_TYPEMISMATCH, 0},
        {L"", VT_I4, DISP_E_TYPEMISMATCH, 0},
        {L"abc", VT_INT, DISP_E_TYPEMISMATCH, 0},
        {L"1,5", VT_I4, DISP_E_TYPEMISMATCH, 0},
        {L".", VT_I4, DISP_E_TYPEMISMATCH, 0},
        {L"1e", VT_I4, DISP_E_TYPEMISMATCH, 0},
    };
    for (const IntegerCase& c : cases) {
        // Made anew for each case, so VT_EMPTY after a failure proves that nothing was written; a
        // reused variant would still carry the type of the case before.
        _variant_t out;
        HRESULT hr = Coerce(_variant_t(c.text), c.vt, out);
        EXPECT_EQ(hr, c.hr) << c.text;
        if (hr == S_OK) {
            EXPECT_EQ(out.vt, c.vt) << c.text;
            EXPECT_EQ(static_cast<long long>(out), c.value) << c.text;
        } else {
            EXPECT_EQ(out.vt, VT_EMPTY) << "a failed coercion leaves the destination alone";
        }
    }
}

TEST(ComSupport, NumbersAndBooleansCoerceToText) {
    EXPECT_EQ(TextOf(_variant_t(-5)), L"-5");
    EXPECT_EQ(TextOf(_variant_t(4294967295u)), L"4294967295");
    EXPECT_EQ(TextOf(_variant_t(0.1)), L"0.1");
    EXPECT_EQ(TextOf(_variant_t(1e20)), L"1E+20");
    // A float has to be formatted with float precision: widened to double first, 3.14f would show
    // digits such as 3.1400001.
    EXPECT_EQ(TextOf(_variant_t(3.14f)), L"3.14");
    // True reads "-1" because VARIANT_TRUE is -1, not 1.
    EXPECT_EQ(TextOf(_variant_t(true)), L"-1");
    EXPECT_EQ(TextOf(_variant_t(false)), L"0");
    EXPECT_EQ(TextOf(_variant_t()), L"");
}

TEST(ComSupport, BooleanCoercionAcceptsNumbersAndWords) {
    EXPECT_TRUE(static_cast<bool>(_variant_t(L"1")));
    EXPECT_TRUE(static_cast<bool>(_variant_t(L"-3")));
    // The number is compared with zero as it is. Rounded to an integer first, 0.5 would become 0
    // and so false.
    EXPECT_TRUE(static_cast<bool>(_variant_t(L"0.5")));
    EXPECT_FALSE(static_cast<bool>(_variant_t(L"0")));
    EXPECT_TRUE(static_cast<bool>(_variant_t(L"True")));
    EXPECT_FALSE(static_cast<bool>(_variant_t(L" false ")));
    EXPECT_FALSE(static_cast<bool>(_variant_t()));
    _variant_t out;
    EXPECT_EQ(Coerce(_variant_t(L"yes"), VT_BOOL, out), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Coerce(_variant_t(L"1"), VT_BOOL, out), S_OK);
    // Any true value is stored as VARIANT_TRUE, so the text "1" ends up as -1 in boolVal.
    EXPECT_EQ(out.boolVal, VARIANT_TRUE);
}

TEST(ComSupport, RealCoercionsCheckTheirRange) {
    _variant_t out;
    // Too large is an error, but too small is not: 1e-400 quietly becomes 0.
    EXPECT_EQ(Coerce(_variant_t(L"1e400"), VT_R8, out), DISP_E_OVERFLOW);
    EXPECT_EQ(Coerce(_variant_t(L"1e-400"), VT_R8, out), S_OK);
    EXPECT_EQ(out.dblVal, 0.0);
    // 1e300 fits a double, yet it exceeds both a float (about 3.4e38) and a 64-bit integer (about
    // 9.2e18).
    EXPECT_EQ(Coerce(_variant_t(1e300), VT_R4, out), DISP_E_OVERFLOW);
    EXPECT_EQ(Coerce(_variant_t(1e300), VT_I8, out), DISP_E_OVERFLOW);
    EXPECT_EQ(Coerce(_variant_t(L" 2.5e1 "), VT_R8, out), S_OK);
    EXPECT_EQ(out.dblVal, 25.0);
}

TEST(ComSupport, EmptyCoercesToZeroAndNullToNothing) {
    _variant_t empty;
    EXPECT_EQ(static_cast<int>(empty), 0);
    EXPECT_EQ(static_cast<double>(empty), 0.0);
    VARIANT null;
    VariantInit(&null);
    // VT_NULL owns no memory, so this plain VARIANT needs no clearing at the end.
    null.vt = VT_NULL;
    _variant_t out;
    EXPECT_EQ(VariantChangeType(&out, &null, 0, VT_I4), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(VariantChangeType(&out, &null, 0, VT_BSTR), DISP_E_TYPEMISMATCH);
}

TEST(ComSupport, ExtractionThrowsComErrorWithTheCoercionStatus) {
    try {
        // A cast has no way to return a status, so the HRESULT travels in the exception. FAIL is
        // reached only if the cast returned normally.
        static_cast<void>(static_cast<int>(_variant_t(L"x1")));
        FAIL() << "no exception";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), DISP_E_TYPEMISMATCH);
        EXPECT_STREQ(e.ErrorMessage(), L"Type mismatch.");
    }
    try {
        static_cast<void>(static_cast<short>(_variant_t(L"70000")));
        FAIL() << "no exception";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), DISP_E_OVERFLOW);
    }
}

TEST(ComSupport, ChangeTypeInPlaceReplacesTheText) {
    _variant_t value(L"123");
    // Source and destination are the same variant here, so the old text has to be read before it
    // is released and replaced by the number.
    value.ChangeType(VT_I4);
    EXPECT_EQ(value.vt, VT_I4);
    EXPECT_EQ(value.lVal, 123);
    value.ChangeType(VT_BSTR);
    EXPECT_EQ(value.vt, VT_BSTR);
    EXPECT_STREQ(value.bstrVal, L"123");
    EXPECT_THROW(_variant_t(L"z").ChangeType(VT_R8), _com_error);
}

TEST(ComSupport, VariantCopyIsDeepAndComparisonsAreByKindAndValue) {
    _variant_t a(L"text");
    _variant_t b = a;
    // Each variant owns its text, unlike _bstr_t copies, so each can free its own.
    EXPECT_NE(a.bstrVal, b.bstrVal);
    EXPECT_TRUE(a == b);
    // No conversion takes place in a comparison: an integer 1 and a double 1.0 differ in vt and
    // are therefore unequal.
    EXPECT_FALSE(_variant_t(1) == _variant_t(1.0));
    EXPECT_TRUE(_variant_t(7) == _variant_t(7));
    _variant_t moved = std::move(a);
    // The source is left empty, so the text has one owner and is freed once.
    EXPECT_EQ(a.vt, VT_EMPTY);
    EXPECT_STREQ(moved.bstrVal, L"text");
}

TEST(ComSupport, LongValuesBeyond32BitsAreKeptWhole) {
    // The value picks the type: what fits 32 bits becomes VT_I4, anything wider VT_I8.
    _variant_t small(5L);
    EXPECT_EQ(small.vt, VT_I4);
    _variant_t large(5000000000L);
    EXPECT_EQ(large.vt, VT_I8);
    EXPECT_EQ(TextOf(large), L"5000000000");
    // Reading a long is checked against 32 bits, so 5000000000 throws instead of being cut off.
    EXPECT_THROW(static_cast<void>(static_cast<long>(large)), _com_error);
}

TEST(ComSupport, ByReferenceIntSharesThePointeeAndCoercesThroughIt) {
    LONG triple[3] = {5, 2, 3};
    VARIANT raw;
    VariantInit(&raw);
    raw.vt = VT_BYREF | VT_I4;
    raw.plVal = triple;
    // 16387 is VT_BYREF (16384) plus VT_I4 (3).
    EXPECT_EQ(raw.vt, 16387);

    _variant_t copy(raw);
    ASSERT_EQ(copy.vt, VT_BYREF | VT_I4);
    EXPECT_EQ(copy.plVal, triple) << "a by-reference copy points to the sender's ints";
    EXPECT_EQ(copy.plVal[1], 2);
    EXPECT_EQ(copy.plVal[2], 3);
    EXPECT_TRUE(copy == _variant_t(raw));
    // Conversion follows the pointer and reads the first int only; the other two are reachable
    // through plVal alone.
    EXPECT_EQ(static_cast<int>(copy), 5);
    EXPECT_EQ(TextOf(copy), L"5");
    triple[0] = -7;
    EXPECT_EQ(static_cast<long>(copy), -7L);

    // Holds the same number as triple[0], so only the differing pointers can make the comparison
    // fail.
    LONG other = -7;
    _variant_t elsewhere(copy);
    elsewhere.plVal = &other;
    EXPECT_FALSE(copy == elsewhere) << "by-reference values compare by pointer";

    copy.Clear();
    EXPECT_EQ(copy.vt, VT_EMPTY);
    EXPECT_EQ(triple[0], -7) << "clearing frees nothing of the pointee";

    _variant_t null(raw);
    null.plVal = nullptr;
    _variant_t out;
    // A null pointee is reported as a status instead of being read.
    EXPECT_EQ(Coerce(null, VT_I4, out), E_POINTER);
    // A by-reference type cannot be a destination, as the result would have no int to point to.
    EXPECT_EQ(Coerce(_variant_t(3), VARTYPE(VT_BYREF | VT_I4), out), DISP_E_BADVARTYPE);
    raw.vt = VT_BYREF | VT_R8;
    EXPECT_THROW(_variant_t{raw}, _com_error) << "only the by-reference int is carried";
}

}  // namespace
