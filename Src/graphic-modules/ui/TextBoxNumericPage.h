#pragma once
// "Nuber format", the page of a numeric text box: the format of its numbers and how zero is
// shown. Apply refuses an empty, too long or not one-number format with a message and keeps the
// page open; otherwise the box takes both, is redrawn and writes its text box settings. The new
// format shows with the next value set.

#include "graphic-modules/GTextBoxNumeric.h"
#include "graphic-modules/OrbelleUiExport.h"
#include "graphic-modules/ui/ElementPages.h"

class ORBELLEUI_EXPORT CGTextBoxNumericPP : public CElementPage {
public:
    static constexpr unsigned int kTemplateId = 192;
    static constexpr int IdFormat = 1218;
    // The radio buttons "accodring to format", "as 0" and "empty space": zero modes 0, 1, 2.
    static constexpr int IdZeroByFormat = 1341, IdZeroAsZero = 1342, IdZeroBlank = 1343;

    explicit CGTextBoxNumericPP(CGTextBoxNumeric& box);
    void Fill();
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnApply() override;
    void OnReset() override;

    CString const& FormatCopy() const { return m_format; }
    int ZeroModeCopy() const { return m_zeroMode; }

private:
    CGTextBoxNumeric& m_box;
    CString m_format;
    int m_zeroMode = -1;
};
