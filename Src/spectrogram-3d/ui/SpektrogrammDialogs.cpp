/*
 * Builds the dialog templates in code and runs the two dialogs of the spectrogram window. In the
 * first, the data ranges come in through public members, are scaled to a unit prefix when the
 * dialog opens, and pass through DoDataExchange between members and controls. The tidy buttons,
 * Apply and OK derive limits from them through TidyRange, and valuesDirty records whether the
 * values range must still be recomputed from the autoscale option. The second dialog takes its two
 * numbers as text and parses them only on OK, so unreadable input never keeps it open.
 */
#include "spectrogram-3d/ui/SpektrogrammDialogs.h"

#include "platform/core/LibraryStrings.h"

#include "spectrogram-3d/ui/TrivoltLibrary.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

using SpekW = CSpektrogrammWDialog;
using SpekS = CSpektrogrammSchnittDialog;
// Typed fields have a tab stop. The shown ones below are read-only and have none, so the Tab key
// goes through what can be changed.
constexpr DWORD kSpekEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kSpekShown = WS_BORDER | WS_VISIBLE | ES_AUTOHSCROLL | ES_READONLY;
constexpr DWORD kSpekRadio = BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kSpekPush = WS_TABSTOP | WS_VISIBLE;
// One id shared by the fixed labels and the group box, which the code never looks up. A control
// whose text is set or read needs an id of its own.
constexpr UINT kSpekLabel = 0xFFFF;

// Per row: from, to, the tidy button, the data minimum and maximum, the unit.
const DialogTemplate kWerteTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    300,
    170,
    MAKEINTRESOURCEW(45095),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kSpekLabel, MAKEINTRESOURCEW(45096), WS_VISIBLE, 50, 6, 40, 10},
        {WC_STATIC, kSpekLabel, MAKEINTRESOURCEW(45097), WS_VISIBLE, 95, 6, 40, 10},
        {WC_STATIC, kSpekLabel, MAKEINTRESOURCEW(45098), WS_VISIBLE, 170, 6, 80, 10},
        {WC_STATIC, kSpekLabel, MAKEINTRESOURCEW(45099), WS_VISIBLE, 7, 20, 40, 10},
        {WC_EDIT, SpekW::IdHorizontalFrom, L"", kSpekEdit, 50, 18, 42, 12},
        {WC_EDIT, SpekW::IdHorizontalTo, L"", kSpekEdit, 95, 18, 42, 12},
        {WC_BUTTON, SpekW::IdRoundHorizontal, MAKEINTRESOURCEW(45100), kSpekPush, 141, 18, 24, 12},
        {WC_EDIT, SpekW::IdHorizontalMin, L"", kSpekShown, 170, 18, 42, 12},
        {WC_EDIT, SpekW::IdHorizontalMax, L"", kSpekShown, 215, 18, 42, 12},
        {WC_STATIC, SpekW::IdHorizontalUnit, L"", WS_VISIBLE, 262, 20, 34, 10},
        {WC_STATIC, kSpekLabel, MAKEINTRESOURCEW(45101), WS_VISIBLE, 7, 36, 40, 10},
        {WC_EDIT, SpekW::IdVerticalFrom, L"", kSpekEdit, 50, 34, 42, 12},
        {WC_EDIT, SpekW::IdVerticalTo, L"", kSpekEdit, 95, 34, 42, 12},
        {WC_BUTTON, SpekW::IdRoundVertical, MAKEINTRESOURCEW(45100), kSpekPush, 141, 34, 24, 12},
        {WC_EDIT, SpekW::IdVerticalMin, L"", kSpekShown, 170, 34, 42, 12},
        {WC_EDIT, SpekW::IdVerticalMax, L"", kSpekShown, 215, 34, 42, 12},
        {WC_STATIC, SpekW::IdVerticalUnit, L"", WS_VISIBLE, 262, 36, 34, 10},
        {WC_STATIC, kSpekLabel, MAKEINTRESOURCEW(45025), WS_VISIBLE, 7, 52, 40, 10},
        {WC_EDIT, SpekW::IdValuesFrom, L"", kSpekEdit, 50, 50, 42, 12},
        {WC_EDIT, SpekW::IdValuesTo, L"", kSpekEdit, 95, 50, 42, 12},
        {WC_BUTTON, SpekW::IdRoundValues, MAKEINTRESOURCEW(45100), kSpekPush, 141, 50, 24, 12},
        {WC_EDIT, SpekW::IdValuesMin, L"", kSpekShown, 170, 50, 42, 12},
        {WC_EDIT, SpekW::IdValuesMax, L"", kSpekShown, 215, 50, 42, 12},
        {WC_STATIC, SpekW::IdValuesUnit, L"", WS_VISIBLE, 262, 52, 34, 10},
        {WC_BUTTON, kSpekLabel, MAKEINTRESOURCEW(45102), BS_GROUPBOX | WS_VISIBLE, 7, 70, 286, 62},
        {WC_BUTTON, SpekW::IdModeFull, MAKEINTRESOURCEW(45103), kSpekRadio | WS_GROUP, 14, 82, 120, 10},
        {WC_BUTTON, SpekW::IdModePercent, MAKEINTRESOURCEW(45104), kSpekRadio, 14, 98, 120, 10},
        {WC_EDIT, SpekW::IdPercent, L"", kSpekEdit, 140, 96, 40, 12},
        {WC_BUTTON, SpekW::IdModeBelowMaximum, MAKEINTRESOURCEW(45105), kSpekRadio, 14, 114, 120, 10},
        {WC_EDIT, SpekW::IdAmount, L"", kSpekEdit, 140, 112, 40, 12},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(45039), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 110, 148, 55, 14},
        {WC_BUTTON, SpekW::IdApply, MAKEINTRESOURCEW(45106), kSpekPush, 172, 148, 55, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(45040), kSpekPush, 234, 148, 55, 14},
    }};
// Registered under the kTemplateId that the constructor hands to CDialog3d, so the two must stay
// the same. It stands after the template because statics of one source file are constructed in the
// order of their definition.
const platform::ui::DialogTemplateRegistration g_werteTemplate(SpekW::kTemplateId, kWerteTemplate);

// Per row: minimum "<" typed value "<" maximum, unit.
const DialogTemplate kSchnittTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    250,
    76,
    MAKEINTRESOURCEW(45107),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_EDIT, SpekS::IdFirstMin, L"", kSpekShown, 7, 10, 50, 12},
        {WC_STATIC, kSpekLabel, MAKEINTRESOURCEW(45108), WS_VISIBLE, 62, 12, 8, 10},
        {WC_EDIT, SpekS::IdFirstValue, L"", kSpekEdit, 72, 10, 50, 12},
        {WC_STATIC, kSpekLabel, MAKEINTRESOURCEW(45108), WS_VISIBLE, 127, 12, 8, 10},
        {WC_EDIT, SpekS::IdFirstMax, L"", kSpekShown, 137, 10, 50, 12},
        {WC_STATIC, SpekS::IdFirstUnit, L"", WS_VISIBLE, 192, 12, 50, 10},
        {WC_EDIT, SpekS::IdSecondMin, L"", kSpekShown, 7, 30, 50, 12},
        {WC_STATIC, kSpekLabel, MAKEINTRESOURCEW(45108), WS_VISIBLE, 62, 32, 8, 10},
        {WC_EDIT, SpekS::IdSecondValue, L"", kSpekEdit, 72, 30, 50, 12},
        {WC_STATIC, kSpekLabel, MAKEINTRESOURCEW(45108), WS_VISIBLE, 127, 32, 8, 10},
        {WC_EDIT, SpekS::IdSecondMax, L"", kSpekShown, 137, 30, 50, 12},
        {WC_STATIC, SpekS::IdSecondUnit, L"", WS_VISIBLE, 192, 32, 50, 10},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(45039), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 125, 54, 55, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(45040), kSpekPush, 188, 54, 55, 14},
    }};
// Control ids are unique within one dialog only: 2008 is a typed field here and the tidy button of
// the values row in the other dialog.
const platform::ui::DialogTemplateRegistration g_schnittTemplate(SpekS::kTemplateId, kSchnittTemplate);

struct SpekPrefix {
    float factor;
    wchar_t const* text;
};

// The power counts steps of a thousand, so 2 means a factor of 1e6. A power outside -2 to 2 gets
// factor 1 and no text, which shows the values unscaled; the factor is never 0, so it can be
// divided by.
SpekPrefix SpekPrefixOf(int power) {
    switch (power) {
    case -2: return {1e-6f, L"µ"};
    case -1: return {0.001f, L"m"};
    case 1: return {1000.0f, L"k"};
    case 2: return {1e6f, L"M"};
    default: return {1.0f, L""};
    }
}

}  // namespace

CSpektrogrammWDialog::CSpektrogrammWDialog(CWnd* parent) : CDialog3d(TrivoltDLL, kTemplateId, parent) {}

// Brings the span to 8 up to 80 by powers of ten, picks the step from that, and scales it back.
// For (7, 97) the span 90 becomes 9 with d = 10, the step is 1 * 10, and the limits are 0 and 100.
void CSpektrogrammWDialog::TidyRange(float a, float b, float& low, float& high) {
    double c = static_cast<double>(b) - a;
    double d = 1.0;
    double e = 1.0;
    // An empty, reversed or non-finite span skips the scaling, which would not end for 0 or
    // infinity, and keeps step 1: (5, 5) gives 5 and 6.
    if (c > 0.0 && std::isfinite(c)) {
        while (c >= 80.0) {
            d *= 10.0;
            c /= 10.0;
        }
        while (c < 8.0) {
            d /= 10.0;
            c *= 10.0;
        }
        // The bounds belong to different sides: exactly 50 still takes step 5, while exactly 30
        // already does. The chain relies on c lying in [8, 80), so it must follow both loops.
        e = c > 50.0 ? 8.0 : c >= 30.0 ? 5.0 : c >= 20.0 ? 3.0 : c >= 15.0 ? 2.0 : c >= 10.0 ? 1.5 : 1.0;
    }
    e *= d;
    // The low limit at or below a (rounding a to the step could start above the data: (7, 97)
    // gave 10 and the lowest values fell out of the colours).
    low = static_cast<float>(std::floor(a / e) * e);
    // trunc goes towards zero. For b >= 0 that is at or below b, so one step is added, even when b
    // already lies on a step: (0, 90) ends at 100. For negative b it already moves up: (-97, -7)
    // gives -100 and 0.
    high = static_cast<float>(std::trunc(b / e) * e + (b >= 0.0f ? e : 0.0));
}

// Only the lower end depends on the mode; the upper one always comes from the data maximum. With
// data 0 to 100, 70 percent starts at 70 and gives 70 to 105 in steps of 5, and an amount of 20
// starts at 80 and gives 78 to 102 in steps of 3.
void CSpektrogrammWDialog::AutomaticValuesRange() {
    float x = valuesMin;
    if (autoscaleMode == 1)
        x = valuesMin + (valuesMax - valuesMin) * static_cast<float>(autoscalePercent) / 100.0f;
    else if (autoscaleMode == 2)
        x = valuesMax - autoscaleAmount;
    TidyRange(x, valuesMax, valuesFrom, valuesTo);
    valuesDirty = false;
}

// The values members arrive in the plain unit and stay divided by prefixFactor from here on. With
// prefixPower 1, 12000 becomes 12 and the unit gets a "k" in front. Whoever reads valuesFrom and
// valuesTo afterwards needs prefixFactor to get back to the plain unit.
BOOL CSpektrogrammWDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_tips.Create(this);
    m_tips.Activate(TRUE);
    SpekPrefix const prefix = SpekPrefixOf(prefixPower);
    prefixFactor = prefix.factor;
    prefixText = prefix.text;
    valuesFrom /= prefixFactor;
    valuesTo /= prefixFactor;
    valuesMin /= prefixFactor;
    valuesMax /= prefixFactor;
    valuesUnitShown = prefixText + valuesUnit;
    // Must follow the division and the unit text, since it writes the members to the controls.
    UpdateData(FALSE);
    struct Row {
        int button;
        float min, max;
        CString const& unit;
    };
    // The tips are built from the members already divided, so the values row matches its prefixed
    // unit.
    for (Row const& row : {Row{IdRoundHorizontal, horizontalMin, horizontalMax, horizontalUnit},
                           Row{IdRoundVertical, verticalMin, verticalMax, verticalUnit},
                           Row{IdRoundValues, valuesMin, valuesMax, valuesUnitShown}}) {
        CString tip;
        tip.Format(L"%5.2f <-> %5.2f %s", static_cast<double>(row.min), static_cast<double>(row.max),
                   row.unit.GetString());
        if (CWnd* button = GetDlgItem(row.button))
            m_tips.AddTool(button, tip);
    }
    EnableAmounts();
    // Filling the controls is no typing by hand.
    valuesDirty = false;
    return TRUE;
}

// UpdateData(TRUE) also reads the read-only minimum and maximum fields back, so the members then
// hold the numbers as shown, and the tidy limits are computed from those.
void CSpektrogrammWDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdHorizontalFrom, horizontalFrom);
    DDX_Text(pDX, IdHorizontalTo, horizontalTo);
    DDX_Text(pDX, IdVerticalFrom, verticalFrom);
    DDX_Text(pDX, IdVerticalTo, verticalTo);
    DDX_Text(pDX, IdValuesFrom, valuesFrom);
    DDX_Text(pDX, IdValuesTo, valuesTo);
    DDX_Text(pDX, IdHorizontalMin, horizontalMin);
    DDX_Text(pDX, IdHorizontalMax, horizontalMax);
    DDX_Text(pDX, IdVerticalMin, verticalMin);
    DDX_Text(pDX, IdVerticalMax, verticalMax);
    DDX_Text(pDX, IdValuesMin, valuesMin);
    DDX_Text(pDX, IdValuesMax, valuesMax);
    DDX_Text(pDX, IdHorizontalUnit, horizontalUnit);
    DDX_Text(pDX, IdVerticalUnit, verticalUnit);
    DDX_Text(pDX, IdValuesUnit, valuesUnitShown);
    int mode = autoscaleMode;
    // Gives the index within the radio group that starts at IdModeFull: 0 full, 1 percent, 2 below
    // the maximum. This needs WS_GROUP on the first button and the three buttons in this order in
    // the template.
    DDX_Radio(pDX, IdModeFull, mode);
    autoscaleMode = mode;
    DDX_Text(pDX, IdAmount, autoscaleAmount);
    DDX_Text(pDX, IdPercent, autoscalePercent);
}

void CSpektrogrammWDialog::EnableAmounts() {
    if (CWnd* percent = GetDlgItem(IdPercent))
        percent->EnableWindow(autoscaleMode == 1 ? TRUE : FALSE);
    if (CWnd* amount = GetDlgItem(IdAmount))
        amount->EnableWindow(autoscaleMode == 2 ? TRUE : FALSE);
}

// The tips see the message before the dialog handles it. The window test covers messages that
// arrive before OnInitDialog has created the tip control.
BOOL CSpektrogrammWDialog::PreTranslateMessage(MSG* message) {
    if (m_tips.GetSafeHwnd() != nullptr)
        m_tips.RelayEvent(message);
    return CDialog3d::PreTranslateMessage(message);
}

BOOL CSpektrogrammWDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    int const code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
        case IdRoundHorizontal:
            // The controls are read first, because the UpdateData(FALSE) below writes all fields
            // and would otherwise undo what was typed in the others. If a field cannot be read,
            // nothing changes.
            if (UpdateData(TRUE)) {
                TidyRange(horizontalMin, horizontalMax, horizontalFrom, horizontalTo);
                UpdateData(FALSE);
            }
            return TRUE;
        case IdRoundVertical:
            if (UpdateData(TRUE)) {
                TidyRange(verticalMin, verticalMax, verticalFrom, verticalTo);
                UpdateData(FALSE);
            }
            return TRUE;
        case IdRoundValues:
            if (UpdateData(TRUE)) {
                AutomaticValuesRange();
                UpdateData(FALSE);
                // Rewriting a field can send EN_CHANGE: a percent typed as "070" comes back as
                // "70" and would mark the range as outdated again.
                valuesDirty = false;
            }
            return TRUE;
        case IdModeFull:
        case IdModePercent:
        case IdModeBelowMaximum:
            // Relies on the three mode ids being consecutive: IdModePercent is 2020 - 2019 = 1.
            // The range itself is only marked here and recomputed by Apply, OK or the tidy button.
            autoscaleMode = id - IdModeFull;
            CheckRadioButton(IdModeFull, IdModeBelowMaximum, id);
            EnableAmounts();
            valuesDirty = true;
            return TRUE;
        case IdApply:
            if (TakeRanges() && owner != nullptr)
                owner->ApplyRanges(*this);
            return TRUE;
        default: break;
        }
    }
    // The last edit wins. A new percent or amount asks for a recomputed range, while a limit typed
    // after it cancels that, so TakeRanges keeps the typed limits.
    if (code == EN_CHANGE) {
        if (id == IdPercent || id == IdAmount)
            valuesDirty = true;
        else if (id == IdValuesFrom || id == IdValuesTo)
            valuesDirty = false;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

bool CSpektrogrammWDialog::TakeRanges() {
    if (!UpdateData(TRUE))
        return false;
    if (valuesDirty) {
        AutomaticValuesRange();
        UpdateData(FALSE);
        valuesDirty = false;
    }
    // Written as a negation so that equal limits and NaN are refused as well.
    if (!(valuesFrom < valuesTo)) {
        AfxMessageBox(platform::LoadLibraryOwnString(trivolt_text::ZRangeUnsuitable));
        return false;
    }
    return true;
}

// Ends the dialog directly, as TakeRanges has already read the controls; after a refusal the
// dialog stays open.
void CSpektrogrammWDialog::OnOK() {
    if (TakeRanges())
        EndDialog(IDOK);
}

CSpektrogrammSchnittDialog::CSpektrogrammSchnittDialog(CWnd* parent) : CDialog3d(TrivoltDLL, kTemplateId, parent) {}

// Reads the leading number and ignores what follows: "12 Hz" gives 12, and "3,5" gives 3 because
// the comma ends it. On failure `value` keeps its old content.
bool CSpektrogrammSchnittDialog::ParseNumber(CString const& text, float& value) {
    std::string narrow;
    for (int i = 0; i < text.GetLength(); ++i) {
        wchar_t const c = text[i];
        // A character outside ASCII becomes '?', which ends the number instead of turning into
        // some other digit or sign when narrowed.
        narrow.push_back(c < 128 ? static_cast<char>(c) : '?');
    }
    size_t start = narrow.find_first_not_of(" \t");
    if (start == std::string::npos)
        return false;
    // from_chars skips neither blanks nor a plus sign, so both are passed over by hand. A lone "+"
    // leaves an empty range, which it reports as an error.
    if (narrow[start] == '+')
        ++start;
    float parsed = 0.0f;
    auto const result = std::from_chars(narrow.data() + start, narrow.data() + narrow.size(), parsed);
    // from_chars also accepts "inf" and "nan", which are no usable positions; a number too large
    // for a float comes back as an error code.
    if (result.ec != std::errc() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

// The typed values are exchanged as text, not as float, so an empty or odd entry raises no
// message.
void CSpektrogrammSchnittDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdFirstMin, firstMin);
    DDX_Text(pDX, IdFirstMax, firstMax);
    DDX_Text(pDX, IdSecondMin, secondMin);
    DDX_Text(pDX, IdSecondMax, secondMax);
    DDX_Text(pDX, IdFirstUnit, firstUnit);
    DDX_Text(pDX, IdSecondUnit, secondUnit);
    DDX_Text(pDX, IdFirstValue, firstText);
    DDX_Text(pDX, IdSecondValue, secondText);
}

// Fetches just the two typed texts, so the minimum members keep their full precision for the
// fallback. With a minimum of 3, an empty field yields -7.
void CSpektrogrammSchnittDialog::OnOK() {
    GetDlgItemText(IdFirstValue, firstText);
    GetDlgItemText(IdSecondValue, secondText);
    // The process's locale stays as it is: the point is the decimal sign.
    if (!ParseNumber(firstText, firstValue))
        firstValue = firstMin - 10.0f;
    if (!ParseNumber(secondText, secondValue))
        secondValue = secondMin - 10.0f;
    EndDialog(IDOK);
}
