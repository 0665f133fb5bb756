#pragma once
// "Listing", the page of a key text box: columns (up to how many, the least gap, separator
// lines), the box's text as header, a line under the first rows, and how the keys show their
// colours (texts, a symbol, a bar). Apply writes everything into the box and its settings.

#include "graphic-modules/GKeysTextBox.h"
#include "graphic-modules/OrbelleUiExport.h"
#include "graphic-modules/ui/ElementPages.h"

class ORBELLEUI_EXPORT CGKeysTextPP : public CElementPage {
public:
    static constexpr unsigned int kTemplateId = 207;
    static constexpr int IdMultiColumn = 1302, IdMaxColumns = 1303, IdMaxSpin = 1304, IdSetOff = 1305,
                         IdColouredTexts = 1306, IdSymbolStyle = 1307, IdSymbol = 1308, IdBarStyle = 1309, IdGap = 1310,
                         IdSeparators = 1311, IdSetOffRows = 1317, IdHeader = 1349;

    explicit CGKeysTextPP(CGKeysTextBox& box);
    void Fill();
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnApply() override;
    void OnReset() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void Enable();

    CGKeysTextBox& m_box;
    int m_multiColumn = 0;
    int m_maxColumns = 12;
    CString m_gap;
    int m_separators = 1;
    int m_header = 0;
    int m_setOff = 0;
    int m_setOffRows = 0;
    int m_style = 0;
    CString m_symbol;
};
