#pragma once
// CGKeysTextBox, a text box that shows a legend: a list of keys, each a line of text with its
// own colour or an index into the layout's curve colours, added by data sources under an owner
// tag and removed by it. The keys can fill several columns under the box's text as a header,
// with a line under the first rows, as coloured texts, as texts behind a coloured symbol or
// behind a coloured bar. Without keys it is a plain text box. The keys are not stored.

#include "graphic-modules/GTextBox.h"

#include <vector>

class ORBELLE_EXPORT CGKeysTextBox : public CGTextBox {
    DECLARE_DYNCREATE(CGKeysTextBox)
public:
    struct ColourKey {
        CString text;
        COLORREF colour = 0;
        int colourIndex = -1;  // -1: the own colour
        void const* owner = nullptr;
    };
    // The symbol is kept in 20 characters.
    static constexpr int kSymbolLength = 20;
    static constexpr wchar_t kBullet[] = L"\u2022";

    CGKeysTextBox();
    ~CGKeysTextBox() override;

    void Create(CString const& name, CModule* parent) override;
    unsigned int SupportedDataSource() const override { return 3; }
    void Save() override;
    void RemoveParams() override;
    void LoadSettings(CResourceSea* sea) override;
    void SetDialogData() override;
    unsigned int PrintCountPages() override;
    void PrintGotoPage(unsigned int page) override;
    long ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) override;
    using CGraphMod::ProcessGMCommand;
    void DrawMe(CDC* dc) override;
    int OnMouseWheel(UINT flags, short delta, CPoint point) override;
    bool OnArrowKey(UINT key, UINT flags) override;
    void OnSpecial(CPoint point) override;
    bool ExportDatenAlsHtmlAusfuehren() override;
    bool ExportDatenAlsHtmlVerfuegbar() override { return !m_keys.empty() || !Text().IsEmpty(); }
    // Empties the list, the header too, then sets the text.
    void SetTextStr(CString text) override;

    // ---- The key list (no redraw unless said) ----
    // With a null owner the list is emptied down to the header; else that owner's keys go.
    void ClearKeys(void const* owner);
    void CreateHeadline();
    void AddKey(CString text, unsigned long colour, void const* owner, bool update);
    void AddColorIndexKey(CString text, int colourIndex, void const* owner, bool update);
    // One key per line (runs of CR and LF part two keys once), colour indices counting up from
    // `colourIndex`; redraws.
    void SetKeysText(CString const& text, int colourIndex, void const* owner);
    void AddKeysCompleted();
    void ErsteZeileAbsetzen(int rows) { m_setOffRows = rows; }
    // The previous value.
    int UeberschriftVerwenden(int use);
    void DisplayKeys() { Invalidate(0); }

    // Direction 0 up, 1 down, 2 to the start, 3 to the end, by `rows`; whether it scrolled.
    bool TextRollenKeys(int direction, int rows);
    // The own colour, or for an index the table's entry (the own colour without a table).
    COLORREF EffectiveColour(ColourKey const& key) const;

    std::vector<ColourKey> const& Keys() const { return m_keys; }
    std::size_t Capacity() const { return m_capacity; }
    unsigned int FirstShownRow() const { return m_firstRow; }
    unsigned int Columns() const { return m_columns; }

    // ---- Layout settings ----
    void Informieren(int mode);
    int MultiColumn() const { return m_multiColumn; }
    int MaxColumns() const { return m_maxColumns; }
    int ColumnSeparators() const { return m_separators; }
    float ColumnGap() const { return m_columnGap; }
    int SetOffRows() const { return m_setOffRows; }
    int UseHeader() const { return m_useHeader; }
    int KeyStyle() const { return m_keyStyle; }
    CString const& Symbol() const { return m_symbol; }
    void SetColumns(int multiColumn, int maxColumns, int separators, float gap);
    void SetKeyStyle(int style, CString symbol);

private:
    void Append(ColourKey key, bool update);

    std::vector<ColourKey> m_keys;
    // The list's room: doubles when it is full (from 0 to 50).
    std::size_t m_capacity = 50;
    unsigned int m_firstRow = 0;
    int m_multiColumn = 0;
    int m_maxColumns = 12;
    unsigned int m_columns = 1;
    int m_useHeader = 0;
    int m_setOffRows = 0;
    int m_keyStyle = 0;
    CString m_symbol = kBullet;
    int m_separators = 1;
    float m_columnGap = 0.2F;
};
