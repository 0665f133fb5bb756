#pragma once
// CGTextBoxGrid, a table built of independent text boxes: the cells are text-box modules in the
// grid's cells container, sorted by position into row and column groups (CGTextBoxGridGroup) in
// two more containers. The grid inserts and deletes rows and columns, lines up, sizes and
// distributes the cells of chosen rows or columns, keeps its frame around all cells, and passes
// its text, colour, font and alignment on to every cell.

#include "graphic-modules/GTextBoxGridGroup.h"

class ORBELLE_EXPORT CGTextBoxGrid : public CGTextBox {
    DECLARE_DYNCREATE(CGTextBoxGrid)
public:
    CGTextBoxGrid();
    ~CGTextBoxGrid() override;

    void Create(CString const& name, CModule* parent) override;
    void PostCreate() override;
    CString ModuleName() const override { return L"CGTextBoxGrid"; }
    unsigned int SupportedDataSource() const override { return 1; }
    void Save() override;
    void RemoveParams() override;
    void LoadSettings(CResourceSea* sea) override;
    void DrawMe(CDC* dc) override;
    void SetTextStr(CString text) override;
    void SetTextColor(unsigned long colour) override;
    void SetTextFont(LOGFONTW font) override;
    void SetAlignment(unsigned int alignment) override;

    int NrZeilen() const { return m_rowCount; }
    int NrSpalten() const { return m_columnCount; }
    CGTextBoxGridGroup* ZeileNr(int number);
    CGTextBoxGridGroup* SpalteNr(int number);
    CGRectangle* RowsContainer() const { return m_rows; }
    CGRectangle* ColumnsContainer() const { return m_columns; }
    CGRectangle* CellsContainer() const { return m_cells; }

    float ZeilenToleranz() const { return m_rowTolerance; }
    float SpaltenToleranz() const { return m_columnTolerance; }
    // False (nothing changed) for a negative tolerance or one that is not a number.
    bool SetToleranzen(float rows, float columns);
    int GridFlags() const { return m_gridFlags; }
    float GridWidth() const { return m_gridWidth; }
    COLORREF GridColor() const { return m_gridColour; }
    // Flags (bit 0 lines, 1 header row set off, 2 first column set off), width in page units and
    // colour of the grid lines; false (nothing changed) for a width that is no number of at least 0.
    bool SetGridLines(int flags, float width, COLORREF colour);
    // The groups the arrange operations take: places von..bis (bis -1: the last).
    void SetBereich(int from, int to) {
        m_from = from;
        m_to = to;
    }

    void NeuAufbauen() { UnterboxenNeuSortieren(); }
    // A new row or column of cells named after `name` at the position (below 0 or beyond the
    // last: appended); false (with the message "Group already exists") when the name is taken.
    bool NeueZeile(int position, CString const& name);
    bool NeueSpalte(int position, CString const& name);
    // A negative position deletes the last.
    void ZeileLoeschen(int position);
    void SpalteLoeschen(int position);
    // On the column groups (`columns`) or the row groups of the range.
    void Ausrichten(bool columns);
    void GleicheGroesse(bool columns);
    void Verteilen(bool columns);
    void MaxGroesse(bool columns);
    // The style page's copying of font, alignment and colours: does nothing.
    void EigenschaftenUebertragen(int) {}

    void UnterboxenNeuSortieren();
    void AdaptSizeAndPosition();

protected:
    void AssertContainer();
    std::vector<CGTextBoxGridGroup*> Groups(CGRectangle* container) const;
    CGTextBoxGridGroup* CreateGroup(CGRectangle* container, int& number, CString const& name, float tolerance);
    void Eingruppieren(CGRectangle* container, CGTextBoxGridGroup::Boxes& cells, CString const& name, float tolerance,
                       bool row);
    void RemoveEmptyGroups(CGRectangle* container);
    // Sorted by top (byY) or left edge, stable, then numbered from 0.
    void Ordnen(bool byY, CGRectangle* container);
    bool NeueGruppe(int position, CGRectangle* container, float tolerance, CString const& name);
    void GruppeLoeschen(int position, CGRectangle* container);

private:
    void Informieren(int mode);
    void RefreshCounts();
    // The change on every column group (which passes it to its cells), its pages refreshed.
    void ToColumns(std::function<void(CGTextBoxGridGroup&)> const& change);
    void Arrange(bool columns, void (CGTextBoxGridGroup::*operation)(CGTextBoxGridGroup::Boxes const&) const);
    void SetOrder(CGRectangle* container, std::vector<CGTextBoxGridGroup*> const& groups);

    CGRectangle* m_rows = nullptr;
    CGRectangle* m_columns = nullptr;
    CGRectangle* m_cells = nullptr;
    COLORREF m_gridColour = RGB(128, 128, 128);
    float m_gridWidth = 0.05F;
    int m_gridFlags = 0;
    float m_rowTolerance = 0.2F;
    float m_columnTolerance = 0.2F;
    int m_rowCount = 0;
    int m_columnCount = 0;
    int m_from = 0;
    int m_to = -1;
};
