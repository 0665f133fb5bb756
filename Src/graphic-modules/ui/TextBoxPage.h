#pragma once
// "Text/Font", the page of a text box: the text (line breaks as typed), whether a data source may
// clear it, the alignment and the font and colour. Apply writes only what changed and makes the
// box write its settings.

#include "graphic-modules/GTextBox.h"
#include "graphic-modules/OrbelleUiExport.h"
#include "graphic-modules/ui/ElementPages.h"

class ORBELLEUI_EXPORT CGTextBoxPP : public CColourElementPage {
public:
    static constexpr unsigned int kTemplateId = 102;
    static constexpr int IdText = 1013, IdAlignment = 1014, IdFont = 1015, IdSample = IdColourSample,
                         IdColour = IdChangeColour, IdClearable = 1193;

    explicit CGTextBoxPP(CGTextBox& box);
    void Fill();
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnApply() override;
    void OnReset() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CGTextBox& m_box;
    CString m_text;
    int m_clearable = 0;
    int m_alignmentIndex = 0;
    unsigned int m_loadedAlignment = 0;
    LOGFONTW m_font{};
    bool m_textChanged = false, m_fontChanged = false, m_colourChanged = false;
};
