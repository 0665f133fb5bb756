#pragma once
// CGMultiValueDisplay, up to 50 named values as a bar chart with labels and value texts: as
// columns side by side or as rows growing to the right or to the left. A value may carry a
// second value, shown as a second bar, a band around the bar end, a part of the bar or a limit
// marker. Data sources register one slot per bar; the bars scale automatically, by a fixed
// factor or to a fixed interval. Exported as an HTML table.

#include "graphic-modules/GFrame.h"

#include "platform/core/GdiTypes.h"

#include <vector>

class ORBELLE_EXPORT CGMultiValueDisplay : public CGFrame {
    DECLARE_DYNCREATE(CGMultiValueDisplay)
public:
    static constexpr int kSlots = 50;

    struct Slot {
        bool inUse = false;
        CString name;
        float value = 0.0F;
        float secondValue = 0.0F;
        COLORREF colour = 0;
        COLORREF secondColour = 0;
        // 0 none, 1 band around the bar end, 2 second bar, 3 part of the bar, 4 limit marker.
        int kind = 0;
    };

    CGMultiValueDisplay();
    ~CGMultiValueDisplay() override;

    void Create(CString const& name, CModule* parent) override;
    CString ModuleName() const override { return L"CGMultiValueDisplay"; }
    unsigned int SupportedDataSource() const override { return 0x400; }
    void Save() override;
    void RemoveParams() override;
    void LoadSettings(CResourceSea* sea) override;
    long ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) override;
    using CGraphMod::ProcessGMCommand;
    void DrawMe(CDC* dc) override;
    bool ExportDatenAlsHtmlAusfuehren() override;
    bool ExportDatenAlsHtmlVerfuegbar() override { return m_countShown > 0; }

    // ---- Value sources (slots 1 to 50; other numbers are ignored) ----
    // The first free slot, cleared and named; 0 when all are in use.
    int RegisterSource(CString const& name);
    void CancelSource(int slot);
    // A value that is not a finite number is refused with a message.
    void SetValue(int slot, float value);
    void SetName(int slot, CString const& name);
    // Both colours from the colour table; black for an index beyond it; a negative index is
    // refused with a message.
    void SetColour(int slot, int index);
    void Set2ndValue(int slot, float value, int kind);
    void SetColour2(int slot, int index);
    // 1 to 50 frees that slot, 0 or less all, 51 or more nothing.
    void ResetContent(int slot);
    Slot const& SlotAt(int slot) const { return m_slots[slot - 1]; }

    // Mode 1 reads (creating missing entries), 2 writes, 7 deletes.
    void LookupParams(int mode);

    // ---- Settings ----
    struct Style {
        int orientation = 0;  // 0 columns, 1 rows growing right, 2 rows growing left
        int scaling = 0;      // 0 automatic, 1 fixed factor, 2 fixed interval
        float factor = 1.0F;
        float intervalMin = 0.0F;
        float intervalMax = 100.0F;
        int showBars = 1, showValues = 1, showLimits = 1, showLabels = 1;
        int separator = 1, grid = 0;
        int reservedBars = 0;
        int barArea = 70, labelShare = 50, barWidth = 70;
        int percent = 0, decimals = 2;
        int labelAlignment = 3, valueAlignment = 3;
    };
    Style const& GetStyle() const { return m_style; }
    void SetStyle(Style const& style) { m_style = style; }
    // The font of labels and values; its height holds minus the point size.
    LOGFONTW const& Font() const { return m_font; }
    void SetFont(LOGFONTW const& font) { m_font = font; }
    void SetColorTable(std::vector<COLORREF> const& colours);

    // The preparation of every drawing: slots shown, scaling, zero offset and formats.
    void ZeichnenVorbereiten();
    float ZeroOffset() const { return m_zeroOffset; }
    int CountShown() const { return m_countShown; }
    // The value text of a slot shown, in the formats of the last preparation.
    CString ValueText(Slot const& slot) const;

private:
    void Free(Slot& slot);
    Slot* Find(int slot) { return slot >= 1 && slot <= kSlots ? &m_slots[slot - 1] : nullptr; }
    COLORREF TableColour(int index, bool& ok) const;
    void DrawColumns(CDC* dc, int W, int H);
    void DrawRows(CDC* dc, int W, int H);
    void Bar(CDC* dc, int x, int y, int width, int height, COLORREF colour);

    Slot m_slots[kSlots];
    Style m_style;
    LOGFONTW m_font{};
    CString m_valueFormat;
    CString m_pairFormat;
    std::vector<int> m_shown;
    int m_countShown = 0;
    float m_zeroOffset = 0.0F;
    bool m_secondBars = false;
    COLORREF m_colourTable[64] = {};
    int m_colourFlags[64] = {};
    int m_colourCount = 0;
    COLORREF m_cutOut = 0;
    COLORREF m_textColour = 0;
    COLORREF m_penColour = 0;
    float m_limitWidth = 0.1F;
    int m_limitPixels = 2;
};
