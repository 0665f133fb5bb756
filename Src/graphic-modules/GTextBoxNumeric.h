#pragma once
// CGTextBoxNumeric, a text box that shows one number or a column of numbers in a printf-style
// format the user sets, with a choice of how zero is shown. The format must read exactly one
// double (one floating-point conversion, "%%" as text): any other is refused with a message
// and the format in use stays.

#include "graphic-modules/GTextBox.h"

class CSigPairs;

class ORBELLE_EXPORT CGTextBoxNumeric : public CGTextBox {
    DECLARE_DYNCREATE(CGTextBoxNumeric)
public:
    // The format holds at most 49 characters.
    static constexpr int kFormatSize = 50;

    CGTextBoxNumeric();
    ~CGTextBoxNumeric() override;

    void Create(CString const& name, CModule* parent) override;
    CString ModuleName() const override { return L"CGTextBoxNumeric"; }
    unsigned int SupportedDataSource() const override { return 0x801; }
    void Save() override;
    void RemoveParams() override;
    void LoadSettings(CResourceSea* sea) override;

    // Zero with zero mode 1 shows "0", with mode 2 a single blank; any other value the format.
    void SetTextValue(float value);
    // The text read as a number in the "C" locale; a text that is no number gives 0.
    void SetTextValue(CString const& text);
    // One line a value; the zero mode applies to the first only. Nothing for a count below 1.
    void SetTextValues(float const* values, int count);
    // The values (non-zero `useValues`) or the points of the pairs, one line each.
    void SetTextValues(CSigPairs const* pairs, int useValues);

    // Mode 1 reads (creating a missing entry), 2 writes.
    void Informieren(int mode);

    // Takes the format, or gives the reason it is refused (and keeps the one in use).
    CString SetFormat(CString const& format);
    CString const& Format() const { return m_format; }
    int ZeroMode() const { return m_zeroMode; }
    void SetZeroMode(int mode) { m_zeroMode = mode; }
    // Why a format cannot be taken; empty when it can.
    static CString FormatProblem(CString const& format);

private:
    CString FormatValue(wchar_t const* format, double value) const;

    CString m_format = L"%f";
    int m_zeroMode = 1;
};
