#pragma once
// The pages of a text-box grid: "Tabelle" (counts, tolerances, re-sorting, new and deleted rows
// and columns), "Ordnen" (lining up, sizing, distributing and stretching the cells of chosen
// rows or columns) and "Stil" (the grid lines' flags, width and colour).

#include "graphic-modules/GTextBoxGrid.h"
#include "graphic-modules/OrbelleUiExport.h"
#include "graphic-modules/ui/ElementPages.h"

class ORBELLEUI_EXPORT CGTextBoxGridPP : public CElementPage {
public:
    static constexpr unsigned int kTemplateId = 199;
    static constexpr int IdColumnCount = 1092, IdRowTolerance = 1267, IdRowCount = 1091, IdColumnTolerance = 1268,
                         IdResort = 1269, IdColumnPosition = 1271, IdNewColumn = 1270, IdDeleteColumn = 1274,
                         IdRowPosition = 1273, IdNewRow = 1272, IdDeleteRow = 1275;

    explicit CGTextBoxGridPP(CGTextBoxGrid& grid);
    void Fill();
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnApply() override;
    void OnReset() override;
    CToolTipCtrl& Tips() { return m_tips; }

private:
    // The page into the grid: false, with a message, for tolerances that are no numbers of at
    // least 0 (the grid keeps its own).
    bool TakePage();
    void NewGroup(bool row);

    CGTextBoxGrid& m_grid;
    CToolTipCtrl m_tips;
    int m_columnCount = 0;
    int m_rowCount = 0;
    CString m_rowTolerance, m_columnTolerance;
    int m_columnPosition = -1;
    int m_rowPosition = -1;
};

class ORBELLEUI_EXPORT CGTextBoxGridOrdnenPP : public CElementPage {
public:
    static constexpr unsigned int kTemplateId = 203;
    // "Zeile(n)" (kind 0) and "Spalte(n)" (kind 1).
    static constexpr int IdRows = 1276, IdColumns = 1277, IdFrom = 1285, IdTo = 1286, IdAlign = 1227, IdSameSize = 1282,
                         IdDistribute = 1287, IdMaxSize = 1288;

    explicit CGTextBoxGridOrdnenPP(CGTextBoxGrid& grid);
    void Fill() {}
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnApply() override;
    int Kind() const { return m_kind; }
    int To() const { return m_to; }
    CToolTipCtrl& Tips() { return m_tips; }

private:
    void Run(int button);

    CGTextBoxGrid& m_grid;
    CToolTipCtrl m_tips;
    int m_kind = -1;
    int m_to = -1;
    int m_from = 0;
};

class ORBELLEUI_EXPORT CGTextBoxGridStylePP : public CElementPage {
public:
    static constexpr unsigned int kTemplateId = 202;
    static constexpr int IdFont = 1272, IdAlignment = 1273, IdTextColour = 1274, IdBackground = 1275;
    static constexpr int IdLines = 1093, IdHeaderRow = 1099, IdFirstColumn = 1100, IdWidth = 1094, IdColour = 1095,
                         IdSample = 1102;

    explicit CGTextBoxGridStylePP(CGTextBoxGrid& grid);
    void Fill();
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnApply() override;
    void OnReset() override;
    COLORREF Colour() const { return m_colour; }
    CToolTipCtrl& Tips() { return m_tips; }

private:
    CGTextBoxGrid& m_grid;
    CToolTipCtrl m_tips;
    COLORREF m_colour = 0;
    CString m_width;
    int m_lines = 0, m_headerRow = 0, m_firstColumn = 0;
};
