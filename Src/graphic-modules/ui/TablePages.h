#pragma once
// The pages of a table: "Tabelle" (row and column counts, grid lines, the text, grid and
// highlight colours and the two fonts) and "Inhalt" (the entry of the cell the two sliders
// choose: text, alignment, title, highlight, save flag and the column's weight).

#include "graphic-modules/GTabelle.h"
#include "graphic-modules/OrbelleUiExport.h"
#include "graphic-modules/ui/ElementPages.h"

class ORBELLEUI_EXPORT CGTabellenPP : public CElementPage {
public:
    static constexpr unsigned int kTemplateId = 163;
    static constexpr int IdRows = 1091, IdColumns = 1092, IdLines = 1093, IdHeaderRow = 1099, IdFirstColumn = 1100,
                         IdWidth = 1094, IdGridColour = 1095, IdGridSample = 1102, IdTextColour = 1096,
                         IdTextSample = 1101, IdHighlightColour = 1103, IdHighlightSample = 1104, IdNormalFont = 1097,
                         IdHeaderFont = 1098;

    explicit CGTabellenPP(CGTabelle& table);
    void Fill();
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnApply() override;
    void OnReset() override;

    COLORREF GridColour() const { return m_gridColour; }
    COLORREF TextColour() const { return m_textColour; }
    COLORREF HighlightColour() const { return m_highlightColour; }

private:
    void ChooseColour(COLORREF& colour, int sampleId);
    void ChooseFont(LOGFONTW& font, LOGFONTW const& stored);

    CGTabelle& m_table;
    int m_rows = 4, m_columns = 4;
    int m_lines = 1, m_headerRow = 1, m_firstColumn = 1;
    CString m_width;
    COLORREF m_gridColour = 0, m_textColour = 0, m_highlightColour = 0;
    LOGFONTW m_normalFont{}, m_headerFont{};
};

class ORBELLEUI_EXPORT CGTabelleInhaltPP : public CElementPage {
public:
    static constexpr unsigned int kTemplateId = 164;
    static constexpr int IdRowSlider = 1103, IdColumnSlider = 1102, IdRowLabel = 1109, IdColumnLabel = 1110,
                         IdText = 1104, IdAlignment = 1107, IdWeight = 1113, IdTitle = 1105, IdHighlight = 1106,
                         IdSave = 1112, IdApplyEntry = 1111;

    explicit CGTabelleInhaltPP(CGTabelle& table);
    void Fill() {}
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    int Row() const { return m_row; }
    int Column() const { return m_column; }

private:
    // The current cell's entry (or nothing) into the page.
    void ShowCell();
    void TakeEntry();

    CGTabelle& m_table;
    int m_row = 0, m_column = 0;
    CString m_text;
    int m_alignment = 0;
    int m_weight = 0;
    int m_title = 0, m_highlight = 0, m_save = 0;
};
