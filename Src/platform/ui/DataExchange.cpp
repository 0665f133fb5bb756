// Dialog data exchange: values between member variables and controls, with the validation
// messages of the class library.

#include "platform/ui/Dialog.h"

#include "platform/ui/Controls.h"
#include "platform/ui/internal/Peer.h"
#include "platform/ui/PlatformUiTextIds.h"
#include "platform/core/LibraryStrings.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cwchar>
#include <cwctype>
#include <limits>
#include <vector>

namespace {

// Moves values between a dialog's member variables and its controls, in the direction that
// m_bSaveAndValidate gives: set means from control to variable, clear means from variable to
// control. UpdateData builds a CDataExchange and runs DoDataExchange, whose DDX calls each look up
// a control through PrepareCtrl or PrepareEditCtrl, which also remember it. A DDV check relies on
// that memory, so it has to follow the DDX call of its own control before another control is
// prepared. A failed conversion or check prompts and then calls Fail, whose exception ends the
// exchange and turns into FALSE in UpdateData.
CString WindowText(HWND hwnd) {
    CString text;
    // The length leaves out the terminator, so both the buffer and the count passed below are one
    // larger.
    const int length = static_cast<int>(::SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
    std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
    ::GetWindowTextW(hwnd, buffer.data(), length + 1);
    // Building from c_str() stops at the first null, so unused buffer space does not become part
    // of the string.
    return CString(buffer.c_str());
}

// A validation prompt of the window layer's table, "%1" and "%2" filled in.
void Prompt(UINT textId, const CString& first = CString(), const CString& second = CString()) {
    // Both arguments are passed for every prompt; one that the caller left out arrives as an empty
    // string.
    AfxMessageBox(platform::FormatLibraryString(textId, {first.GetString(), second.GetString()}), MB_ICONEXCLAMATION);
}

// Lets trailing blanks through after a number but nothing else: "42 " is accepted, "42x" and "4 2"
// are not.
bool OnlySpaceFrom(const wchar_t* p) {
    while (*p == L' ' || *p == L'\t')
        ++p;
    return *p == L'\0';
}

// Whole text as a signed or unsigned integer of at most 64 bits.
bool ParseSigned(const CString& text, long long minimum, long long maximum, long long* value) {
    const wchar_t* p = text.GetString();
    while (*p == L' ' || *p == L'\t')
        ++p;
    wchar_t* end = nullptr;
    // The conversion sets errno on overflow but never clears it, so an old ERANGE would reject a
    // good number.
    errno = 0;
    const long long parsed = std::wcstoll(p, &end, 10);
    // end == p means no digits were read, as for an empty field. The ERANGE test is needed besides
    // the limits: for a 64-bit target an overflowing number is clamped to the limit itself and
    // would pass the comparison.
    if (end == p || errno == ERANGE || !OnlySpaceFrom(end) || parsed < minimum || parsed > maximum)
        return false;
    *value = parsed;
    return true;
}

bool ParseUnsigned(const CString& text, unsigned long long maximum, unsigned long long* value) {
    const wchar_t* p = text.GetString();
    while (*p == L' ' || *p == L'\t')
        ++p;
    // wcstoull accepts a minus sign and wraps the result, so "-18446744073709551615" would come
    // out as 1. The sign is therefore refused before the conversion.
    if (*p == L'-')
        return false;
    wchar_t* end = nullptr;
    errno = 0;
    const unsigned long long parsed = std::wcstoull(p, &end, 10);
    if (end == p || errno == ERANGE || !OnlySpaceFrom(end) || parsed > maximum)
        return false;
    *value = parsed;
    return true;
}

// Shared by the signed integer overloads of DDX_Text. The limits of T bound the parse, so "40000"
// is refused for a short (at most 32767) rather than cut down by the cast.
template <class T>
void ExchangeSigned(CDataExchange* pDX, int nIDC, T& value) {
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long parsed = 0;
        if (!ParseSigned(WindowText(control), std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), &parsed)) {
            Prompt(platform_ui_text::EnterInteger);
            // Fail throws, so the assignment below is reached only with a parsed value and the
            // variable keeps its old content on bad input.
            pDX->Fail();
        }
        value = static_cast<T>(parsed);
        return;
    }
    CString text;
    text.Format(L"%lld", static_cast<long long>(value));
    ::SetWindowTextW(control, text);
}

// The unsigned counterpart of ExchangeSigned. For a BYTE the maximum is 255, so "256" prompts;
// widening to unsigned long long for the output makes a BYTE print as a number and not as a
// character.
template <class T>
void ExchangeUnsigned(CDataExchange* pDX, int nIDC, T& value) {
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        unsigned long long parsed = 0;
        if (!ParseUnsigned(WindowText(control), std::numeric_limits<T>::max(), &parsed)) {
            Prompt(platform_ui_text::EnterPositiveInteger);
            pDX->Fail();
        }
        value = static_cast<T>(parsed);
        return;
    }
    CString text;
    text.Format(L"%llu", static_cast<unsigned long long>(value));
    ::SetWindowTextW(control, text);
}

// Parses as double for both types and narrows at the end. The digits argument limits the output to
// what the type holds reliably: 0.1f widened to double is about 0.10000000149, and six digits show
// it as 0.1.
template <class T>
void ExchangeFloating(CDataExchange* pDX, int nIDC, T& value, int digits) {
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        const CString text = WindowText(control);
        const wchar_t* p = text.GetString();
        while (*p == L' ' || *p == L'\t')
            ++p;
        wchar_t* end = nullptr;
        errno = 0;
        const double parsed = std::wcstod(p, &end);
        // A number such as 1e39 fits a double but not a float, so the float case needs its own
        // limit check before the narrowing cast.
        if (end == p || !OnlySpaceFrom(end) || errno == ERANGE ||
            (sizeof(T) == sizeof(float) && (parsed > FLT_MAX || parsed < -FLT_MAX))) {
            Prompt(platform_ui_text::EnterNumber);
            pDX->Fail();
        }
        value = static_cast<T>(parsed);
        return;
    }
    CString text;
    text.Format(L"%.*g", digits, static_cast<double>(value));
    ::SetWindowTextW(control, text);
}

// Common body of the DDV_MinMax functions. Both limits are inclusive, and nothing is checked while
// the controls are being filled. The DDX call has already stored the value by now, so a refused
// value stays in the variable although UpdateData returns FALSE.
template <class T>
void CheckRange(CDataExchange* pDX, T value, T minVal, T maxVal, bool integral, UINT format) {
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString low;
    CString high;
    if (integral) {
        // The choice is made at compile time so that each limit is widened with its own
        // signedness: a minimum of -5 prints as "-5", and a UINT maximum of 4294967295 stays
        // positive.
        if constexpr (std::is_signed_v<T>) {
            low.Format(L"%lld", static_cast<long long>(minVal));
            high.Format(L"%lld", static_cast<long long>(maxVal));
        } else {
            low.Format(L"%llu", static_cast<unsigned long long>(minVal));
            high.Format(L"%llu", static_cast<unsigned long long>(maxVal));
        }
    } else {
        const int digits = sizeof(T) == sizeof(float) ? FLT_DIG : DBL_DIG;
        low.Format(L"%.*g", digits, static_cast<double>(minVal));
        high.Format(L"%.*g", digits, static_cast<double>(maxVal));
    }
    Prompt(format, low, high);
    pDX->Fail();
}

}  // namespace

// ---- CDataExchange ----

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

// Throws when the dialog has no such control, so callers can use the handle without a null test.
// The remembered control changes only on success.
HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    if (!control) {
        TRACE(L"DDX: no control with id %d\n", nIDC);
        throw new CUserException;
    }
    m_idLastControl = control;
    // Cleared for each control, so that Fail and DDV_MaxChars do not send edit messages to a
    // control that is not known to be an edit.
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND control = PrepareCtrl(nIDC);
    // Must come after PrepareCtrl, which clears the flag.
    m_bEditLastControl = TRUE;
    return control;
}

// Never returns. While saving, it first moves the focus to the last prepared control and, for an
// edit, selects the whole text so that typing replaces it. While loading, it only throws.
void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_idLastControl && ::IsWindow(m_idLastControl)) {
        ::SetFocus(m_idLastControl);
        if (m_bEditLastControl)
            ::SendMessageW(m_idLastControl, EM_SETSEL, 0, -1);
    }
    throw new CUserException;
}

// The exchange stops at the first failure: variables handled before it keep their new values,
// later ones are untouched. Any CException from DoDataExchange gives FALSE, not only the one
// thrown by Fail.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
        return TRUE;
    } catch (CException* e) {
        // The exception was thrown as a pointer, so the handler has to release it.
        e->Delete();
        return FALSE;
    }
}

// ---- DDX ----

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = WindowText(control);
    else
        ::SetWindowTextW(control, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { ExchangeSigned(pDX, nIDC, value); }
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { ExchangeSigned(pDX, nIDC, value); }
void DDX_Text(CDataExchange* pDX, int nIDC, short& value) { ExchangeSigned(pDX, nIDC, value); }
void DDX_Text(CDataExchange* pDX, int nIDC, long long& value) { ExchangeSigned(pDX, nIDC, value); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { ExchangeUnsigned(pDX, nIDC, value); }
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) { ExchangeUnsigned(pDX, nIDC, value); }
void DDX_Text(CDataExchange* pDX, int nIDC, float& value) { ExchangeFloating(pDX, nIDC, value, FLT_DIG); }
void DDX_Text(CDataExchange* pDX, int nIDC, double& value) { ExchangeFloating(pDX, nIDC, value, DBL_DIG); }

// Carries the button's check state as a number, so a three-state box can also give
// BST_INDETERMINATE (2).
void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageW(control, BM_GETCHECK, 0, 0));
    else
        ::SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

// Maps a radio group to the zero-based position of its checked button, or -1 when none is checked.
// nIDC must name the first button of the group. Loading -1 clears the group, since no index equals
// it.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    HWND first = pDX->PrepareCtrl(nIDC);
    // The group runs from the first button to the next control that starts a group.
    std::vector<HWND> group;
    bool inGroup = false;
    for (HWND child : platform::ui::ChildWindows(pDX->m_pDlgWnd->m_hWnd)) {
        // Tested before the style because the first button usually carries WS_GROUP itself and
        // would otherwise end its own group.
        if (child == first) {
            inGroup = true;
        } else if (inGroup && (GetWindowLong(child, GWL_STYLE) & WS_GROUP)) {
            break;
        }
        if (inGroup)
            group.push_back(child);
    }
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    for (HWND button : group) {
        const LRESULT code = ::SendMessageW(button, WM_GETDLGCODE, 0, 0);
        // Other controls in the group take no index: with radio A, a label, radio B and radio C,
        // button C has index 2.
        if (!(code & DLGC_RADIOBUTTON))
            continue;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessageW(button, BM_GETCHECK, 0, 0) != 0 && value == -1)
                value = index;
        } else {
            ::SendMessageW(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

// Binds the control object once, whichever direction the exchange runs. Later UpdateData calls
// find the handle set and return, so a repeated exchange does not subclass again.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (rControl.m_hWnd)
        return;
    HWND control = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(control)) {
        TRACE(L"DDX_Control: control %d is already subclassed\n", nIDC);
        throw new CUserException;
    }
}

// No selection is CB_ERR (-1) when saving, and loading -1 clears the selection, so the value
// survives a round trip.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageW(control, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

namespace {

// findMessage decides how a loaded value is matched with the list; saving does not use it.
void ExchangeComboString(CDataExchange* pDX, int nIDC, CString& value, UINT findMessage) {
    HWND control = pDX->PrepareCtrl(nIDC);
    // The combo type is a value in the low bits, not a set of flags: CBS_DROPDOWN is 2 and
    // CBS_DROPDOWNLIST is 3, so the masked value has to be compared as a whole.
    const bool editable = (GetWindowLong(control, GWL_STYLE) & 0x3) != CBS_DROPDOWNLIST;
    if (pDX->m_bSaveAndValidate) {
        const int index = static_cast<int>(::SendMessageW(control, CB_GETCURSEL, 0, 0));
        // Only a drop-down list is read through its selection. An editable combo may hold typed
        // text that differs from the selected entry, so its window text counts.
        if (index != CB_ERR && !editable) {
            const int length =
                static_cast<int>(::SendMessageW(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0));
            // An error result of -1 is raised to 0, which leaves room for the terminator in every
            // case.
            std::wstring buffer(static_cast<size_t>(std::max(length, 0)) + 1, L'\0');
            ::SendMessageW(control, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
            value = buffer.c_str();
        } else {
            value = WindowText(control);
        }
        return;
    }
    // Starting at -1 searches the list from its first entry.
    const LRESULT found =
        ::SendMessageW(control, findMessage, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
    if (found != CB_ERR) {
        ::SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
        return;
    }
    // Not in the list: an editable combo shows the text itself.
    ::SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    if (editable)
        ::SetWindowTextW(control, value);
}

}  // namespace

// Matches by prefix: loading "Re" can select "Red", and a drop-down list then saves "Red".
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
    ExchangeComboString(pDX, nIDC, value, CB_FINDSTRING);
}

// Needs the whole entry to match, for lists where one entry begins with another.
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
    ExchangeComboString(pDX, nIDC, value, CB_FINDSTRINGEXACT);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageW(control, LB_GETCURSEL, 0, 0));
    else
        ::SendMessageW(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Saving without a selection gives an empty string, because the value is emptied before the index
// is tested. Loading selects by prefix, as LB_SELECTSTRING does.
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        const int index = static_cast<int>(::SendMessageW(control, LB_GETCURSEL, 0, 0));
        value.Empty();
        if (index == LB_ERR)
            return;
        const int length = static_cast<int>(::SendMessageW(control, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0));
        std::wstring buffer(static_cast<size_t>(std::max(length, 0)) + 1, L'\0');
        ::SendMessageW(control, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
        value = buffer.c_str();
        return;
    }
    ::SendMessageW(control, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
}

void DDX_Slider(CDataExchange* pDX, int nIDC, int& value) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageW(control, TBM_GETPOS, 0, 0));
    else
        ::SendMessageW(control, TBM_SETPOS, TRUE, value);
}

// SB_CTL addresses the control itself as the scroll bar, not a bar on the edge of a window. If no
// window object is available, the variable and the bar stay as they are.
void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value) {
    HWND control = pDX->PrepareCtrl(nIDC);
    CWnd* bar = CWnd::FromHandle(control);
    if (!bar)
        return;
    if (pDX->m_bSaveAndValidate)
        value = bar->GetScrollPos(SB_CTL);
    else
        bar->SetScrollPos(SB_CTL, value, TRUE);
}

// ---- DDV ----

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    CheckRange(pDX, value, minVal, maxVal, true, platform_ui_text::IntegerRange);
}
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
    CheckRange(pDX, value, minVal, maxVal, true, platform_ui_text::IntegerRange);
}
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
    CheckRange(pDX, value, minVal, maxVal, true, platform_ui_text::IntegerRange);
}
void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal) {
    CheckRange(pDX, value, minVal, maxVal, true, platform_ui_text::IntegerRange);
}
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal) {
    CheckRange(pDX, value, minVal, maxVal, true, platform_ui_text::IntegerRange);
}
// Passing false for integral prints the limits with %g, so a minimum of 0.5 appears as 0.5 in the
// prompt.
void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal) {
    CheckRange(pDX, value, minVal, maxVal, false, platform_ui_text::NumberRange);
}
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal) {
    CheckRange(pDX, value, minVal, maxVal, false, platform_ui_text::NumberRange);
}
void DDV_MinMaxSlider(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal) {
    CheckRange(pDX, value, minVal, maxVal, true, platform_ui_text::IntegerRange);
}

// Works in both directions: saving refuses a longer text, loading gives the edit its input limit.
// With nChars 8, a text of 9 prompts.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    if (pDX->m_bSaveAndValidate) {
        if (value.GetLength() > nChars) {
            CString limit;
            limit.Format(L"%d", nChars);
            Prompt(platform_ui_text::MaxChars, limit);
            pDX->Fail();
        }
        return;
    }
    // Limits whichever edit was prepared last, so this call belongs directly after its DDX_Text.
    // After DDX_CBString the edit flag is clear and no limit is sent.
    if (pDX->m_idLastControl && pDX->m_bEditLastControl)
        ::SendMessageW(pDX->m_idLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
}
