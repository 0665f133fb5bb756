#pragma once
// CGTabelle, a table of fixed row and column count inside the element's rectangle: equal row
// heights, column widths from relative weights, grid lines with a set-off header row and first
// column, and one text entry per cell (CGTabellenEintrag) with alignment, title font, highlight
// and a flag that decides whether the entry is saved with the table.

#include "graphic-modules/GFrame.h"

#include "platform/core/GdiTypes.h"

#include <memory>
#include <vector>

class ORBELLE_EXPORT CGTabellenEintrag : public CObject {
public:
    enum Flags : unsigned int {
        kAlignment = 0x3,
        kHighlighted = 0x4,
        kTitle = 0x8,
        kMultiLine = 0x10,
        kSaved = 0x20,
    };

    // Makes the entry valid at the cell, with all flags cleared.
    void Position(int row, int column);
    void Eintragen(int row, int column, CString const& text);
    void Eintragen(CString const& text) { m_text = text; }
    // The value in the format ("%d" or "%f" when null).
    void Eintragen(int value, wchar_t const* format);
    void Eintragen(float value, wchar_t const* format);
    void Eintragen(double value, wchar_t const* format);

    void TextIst(CString const& text) { m_text = text; }
    CString const& Text() const { return m_text; }
    int Gueltig() const { return m_valid; }
    void WirdGueltig(int on) { m_valid = on != 0 ? 1 : 0; }
    int Zeile() const { return m_row; }
    int Spalte() const { return m_column; }
    int Breite() const { return m_width; }
    void Breite(int width) { m_width = width; }
    unsigned int Eingenschaften() const { return m_flags; }
    void SetzeEigenschaften(unsigned int flags) { m_flags = flags; }

    // 0 left, 1 centred, 2 right.
    void Ausrichtung(int alignment);
    // The text-drawing format: one line vertically centred unless multi-line, and the alignment.
    UINT Ausrichtung() const;
    void Hervorheben(int on) { SetFlag(kHighlighted, on); }
    int Hervorgehoben() const { return (m_flags & kHighlighted) != 0 ? 1 : 0; }
    void WirdTitel(int on) { SetFlag(kTitle, on); }
    int Titel() const { return (m_flags & kTitle) != 0 ? 1 : 0; }
    void WirdMehrzeilig(int on) { SetFlag(kMultiLine, on); }
    int Mehrzeilig() const { return (m_flags & kMultiLine) != 0 ? 1 : 0; }
    void SollSpeichern(int on) { SetFlag(kSaved, on); }
    int Speichern() const { return (m_flags & kSaved) != 0 ? 1 : 0; }

private:
    void SetFlag(unsigned int bit, int on) { m_flags = on != 0 ? (m_flags | bit) : (m_flags & ~bit); }

    int m_valid = 0;
    CString m_text;
    int m_row = 0;
    int m_column = 0;
    int m_width = 1;
    unsigned int m_flags = 0;
};

class ORBELLE_EXPORT CGTabelle : public CGFrame {
    DECLARE_DYNCREATE(CGTabelle)
public:
    static constexpr int kWeights = 21;
    static constexpr int kMaxCount = 1000;

    CGTabelle();
    ~CGTabelle() override;

    void Create(CString const& name, CModule* parent) override;
    CString ModuleName() const override { return L"CGTabelle"; }
    unsigned int SupportedDataSource() const override { return 512; }
    void Save() override;
    void RemoveParams() override;
    void LoadSettings(CResourceSea* sea) override;
    void DrawMe(CDC* dc) override;
    // Mode 1 reads (creating missing entries), 2 writes, -1 deletes.
    virtual void LookupParams(int mode);

    int NrZeilen() const { return m_rows; }
    int NrSpalten() const { return m_columns; }
    // False (nothing changed) for counts outside 1 to 1000.
    bool SetzeGroesse(int rows, int columns);
    int* Breiten() { return m_weights; }
    std::vector<std::unique_ptr<CGTabellenEintrag>> const& Inhalt() const { return m_entries; }

    CGTabellenEintrag* FindeEintrag(int row, int column);
    // The first invalid entry as it is, else a new one at the end.
    CGTabellenEintrag* NeuerEintrag();
    CGTabellenEintrag* TabellenEintrag(int row, int column, int create);
    void InhaltLeeren();
    void ZeileLeeren(int row, int fromColumn);
    void SpalteLeeren(int column, int fromRow);

    // The factors of the first 21 columns from their weights; they average 1 over all columns.
    // Weights that sum to 0 or less give equal columns.
    void BreitenNormalisieren();
    // The left edge and width of a column, in page units from the table's left edge.
    float SpaltenLinks(int column) const;
    float SpaltenBreite(int column) const;

    int GridFlags() const { return m_gridFlags; }
    void SetGridFlags(int flags) { m_gridFlags = flags; }
    float GridWidth() const { return m_gridWidth; }
    void SetGridWidth(float width) { m_gridWidth = width; }
    COLORREF TextColor() const { return m_textColour; }
    COLORREF GridColor() const { return m_gridColour; }
    COLORREF HighlightColor() const { return m_highlightColour; }
    void SetColors(COLORREF text, COLORREF grid, COLORREF highlight) {
        m_textColour = text;
        m_gridColour = grid;
        m_highlightColour = highlight;
    }
    LOGFONTW const& NormalFont() const { return m_normalFont; }
    LOGFONTW const& HeaderFont() const { return m_headerFont; }
    void SetFonts(LOGFONTW const& normal, LOGFONTW const& header) {
        m_normalFont = normal;
        m_headerFont = header;
    }

private:
    float Factor(int column) const { return m_factors[column < kWeights ? column : kWeights - 1]; }
    void LookupForm(CResourceSea* sea, int mode);
    void LookupWeights(CResourceSea* sea, int mode);
    void LookupContent(CResourceSea* sea, int mode);
    void DrawContents(CDC* dc);
    void DrawGrid(CDC* dc);

    int m_columns = 4;
    int m_rows = 4;
    int m_gridFlags = 7;
    LOGFONTW m_normalFont{};
    LOGFONTW m_headerFont{};
    COLORREF m_textColour = 0;
    COLORREF m_gridColour = RGB(128, 128, 128);
    COLORREF m_highlightColour = RGB(255, 0, 255);
    float m_gridWidth = 0.05F;
    int m_weights[kWeights];
    float m_factors[kWeights];
    std::vector<std::unique_ptr<CGTabellenEintrag>> m_entries;
    float m_columnUnit = 0.0F;
    int m_rowHeight = 0;
    int m_gridPixels = 0;
};
