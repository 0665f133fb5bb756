#pragma once
// The coloured bars: one value inside a range shown as a bar (CGColoredBar from the bottom up,
// CGColoredHBar from the left) or as a moving block (CGColoredLRBar left and right,
// CGColoredUDBar up and down), with up to 16 marker lines at fixed values and a bar colour out
// of five preset verdict colours ("OK", "ERR", "Warn", "Aux 1", "Aux 2"). Fed by the commands
// "SetBarValue", "SetBarColor", "SetRange" and "SetMarkers" or by direct calls.

#include "graphic-modules/GFrame.h"

class ORBELLE_EXPORT CGColoredBar : public CGFrame {
    DECLARE_DYNCREATE(CGColoredBar)
public:
    static constexpr int kMaxMarkers = 16;
    static constexpr int kPresetColours = 5;

    CGColoredBar();
    ~CGColoredBar() override;

    void Create(CString const& name, CModule* parent) override;
    CString ModuleName() const override { return L"CGColoredBar"; }
    unsigned int SupportedDataSource() const override { return 256; }
    void Save() override;
    void RemoveParams() override;
    void LoadSettings(CResourceSea* sea) override;
    long ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) override;
    using CGraphMod::ProcessGMCommand;
    void DrawMe(CDC* dc) override;

    // Limited to the range; redrawn (without erase) when it changed. A value that is not a
    // number is refused with a message.
    void SetBarValue(double value);
    void SetValue(double value) { SetBarValue(value); }
    // 1 for a preset index 0 to 4 (the bar takes that colour), else 0 and nothing changes.
    int SetBarColor(int index);
    // 1 when min < max, both finite with a finite span; else 0 and nothing changes.
    int SetRange(double min, double max);
    // At most 16 markers taken; 1 when no more were given, else 0.
    int SetMarkers(int count, double const* values);

    double Minimum() const { return m_min; }
    double Maximum() const { return m_max; }
    double BarValue() const { return m_value; }
    COLORREF BarColor() const { return m_barColour; }
    COLORREF PresetColor(int index) const { return m_presets[index]; }
    void SetPresetColor(int index, COLORREF colour) { m_presets[index] = colour; }
    int MarkerCount() const { return m_markerCount; }
    double MarkerValue(int index) const { return m_markers[index]; }
    float MarkerWidth() const { return m_markerWidth; }

    // Reading (mode 1) returns the bar to the range minimum in colour "OK"; writing keeps value
    // and colour.
    void LookupParams(int mode);

protected:
    enum class Kind {
        Vertical,
        Horizontal,
        LeftRight,
        UpDown
    };
    explicit CGColoredBar(Kind kind);
    // The block width of the left/right and up/down bars ("_CGColoredBar_Bar").
    void LookupBlockWidth(int mode);
    float BlockWidth() const { return m_blockWidth; }

private:
    // The share of the range the value fills, within 0 to 1.
    double Fraction() const;
    void DrawMarkers(CDC* dc, CRect const& rect);

    Kind m_kind;
    double m_min = 0.0;
    double m_max = 100.0;
    double m_value = 0.0;
    COLORREF m_presets[kPresetColours];
    COLORREF m_barColour;
    int m_markerCount = 0;
    double m_markers[kMaxMarkers] = {};
    float m_markerWidth = 0.05F;
    float m_blockWidth = 0.1F;
};

class ORBELLE_EXPORT CGColoredHBar : public CGColoredBar {
    DECLARE_DYNCREATE(CGColoredHBar)
public:
    CGColoredHBar();
    ~CGColoredHBar() override;
};

class ORBELLE_EXPORT CGColoredLRBar : public CGColoredBar {
    DECLARE_DYNCREATE(CGColoredLRBar)
public:
    CGColoredLRBar();
    ~CGColoredLRBar() override;
    void Create(CString const& name, CModule* parent) override;
    float BarWidth() const { return BlockWidth(); }
};

class ORBELLE_EXPORT CGColoredUDBar : public CGColoredBar {
    DECLARE_DYNCREATE(CGColoredUDBar)
public:
    CGColoredUDBar();
    ~CGColoredUDBar() override;
    void Create(CString const& name, CModule* parent) override;
    float BarWidth() const { return BlockWidth(); }
};
