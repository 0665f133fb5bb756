/*
 * Formats floats through a printf-style string and hands the text to the base text box, as one
 * line or a column. The string goes to CString::Format as the format itself, so FormatProblem
 * checks it before it reaches m_format, from a caller and from the settings alike. Create and
 * LoadSettings read the entry after the base class has run.
 */
#include "graphic-modules/GTextBoxNumeric.h"

#include "graphic-modules/OrbelleStrings.h"
#include "graphic-modules/SettingsLookup.h"

#include "Bellcove/ResourceSea.h"
#include "Fundrel/Formatting.h"
#include "Sibrant/SigPairs.h"

#include "platform/core/CLocale.h"

#include <cwchar>

IMPLEMENT_DYNCREATE(CGTextBoxNumeric, CGTextBox)

CGTextBoxNumeric::CGTextBoxNumeric() = default;
CGTextBoxNumeric::~CGTextBoxNumeric() = default;

void CGTextBoxNumeric::Create(CString const& name, CModule* parent) {
    CGTextBox::Create(name, parent);
    Informieren(lookup::read);
}

void CGTextBoxNumeric::Save() {
    CGTextBox::Save();
    Informieren(lookup::write);
}

void CGTextBoxNumeric::LoadSettings(CResourceSea* sea) {
    CGTextBox::LoadSettings(sea);
    Informieren(lookup::read);
}

void CGTextBoxNumeric::RemoveParams() {
    CGTextBox::RemoveParams();
    if (CResourceSea* sea = TheSea())
        sea->Delete(Key(L"_CGTextBoxNumeric_FormatString"));
}

// An empty result means accepted. "%.2f V" passes; "%f %f" is refused by the last test.
CString CGTextBoxNumeric::FormatProblem(CString const& format) {
    if (format.IsEmpty())
        return OrbelleLoadString(orbelle_text::FormatEmpty);
    if (format.GetLength() >= kFormatSize)
        return OrbelleLoadString(orbelle_text::FormatTooLong);
    if (!Formatting::holds_one_float_conversion(format))
        return OrbelleLoadString(orbelle_text::FormatNotOneNumber);
    return CString();
}

CString CGTextBoxNumeric::SetFormat(CString const& format) {
    CString problem = FormatProblem(format);
    if (problem.IsEmpty())
        m_format = format;
    return problem;
}

// Reads into copies, so a refused format leaves both members alone; the zero mode read with it is
// dropped too.
void CGTextBoxNumeric::Informieren(int mode) {
    CResourceSea* sea = TheSea();
    if (sea == nullptr)
        return;
    CString const key = Key(L"_CGTextBoxNumeric_FormatString");
    CString format = m_format;
    int zeroMode = m_zeroMode;
    orbelle::LookupSettings(sea, mode, key, L"%s %d", &format, &zeroMode);
    if (mode == lookup::write)
        return;
    CString const problem = FormatProblem(format);
    if (!problem.IsEmpty()) {
        orbelle::ReportEntry(*sea, key, L"format \"" + format + L"\" refused: " + problem);
        return;
    }
    m_format = format;
    m_zeroMode = zeroMode;
}

CString CGTextBoxNumeric::FormatValue(wchar_t const* format, double value) const {
    CString text;
    text.Format(format, value);
    return text;
}

// The test is on the value, not on its text: with "%.1f" and mode 1, 0 shows "0" but 0.01 shows
// "0.0".
void CGTextBoxNumeric::SetTextValue(float value) {
    if (value == 0.0F && m_zeroMode == 1)
        SetTextStr(L"0");
    else if (value == 0.0F && m_zeroMode == 2)
        SetTextStr(L" ");
    else
        SetTextStr(FormatValue(m_format, static_cast<double>(value)));
}

void CGTextBoxNumeric::SetTextValue(CString const& text) {
    float value = 0.0F;
    {
        // The scope covers the scan alone and ends before the value is formatted. In this locale
        // "1.5" reads as 1.5, while "1,5" stops at the comma and gives 1.
        platform::ThreadLocaleScope const c;
        if (std::swscanf(text.GetString(), L"%f", &value) != 1)
            value = 0.0F;
    }
    SetTextValue(value);
}

void CGTextBoxNumeric::SetTextValues(float const* values, int count) {
    if (values == nullptr || count < 1)
        return;
    SetTextValue(values[0]);
    if (count == 1)
        return;
    // The line break goes in front of each further value, so none trails: 1 and 2.5 with "%.1f"
    // give "1.0", a break, "2.5".
    CString const lineFormat = L"\r\n" + m_format;
    for (int i = 1; i < count; ++i)
        AddTextStr(FormatValue(lineFormat, static_cast<double>(values[i])));
    Invalidate(1);
}

void CGTextBoxNumeric::SetTextValues(CSigPairs const* pairs, int useValues) {
    if (pairs == nullptr || pairs->NPaare() == 0)
        return;
    unsigned int const count = pairs->NPaare();
    auto const number = [&](unsigned int i) { return useValues != 0 ? pairs->Wert(i) : pairs->Punkt(i); };
    SetTextValue(number(0));
    if (count == 1)
        return;
    CString const lineFormat = L"\r\n" + m_format;
    for (unsigned int i = 1; i < count; ++i)
        AddTextStr(FormatValue(lineFormat, static_cast<double>(number(i))));
    Invalidate(1);
}
