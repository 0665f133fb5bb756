#pragma once
// CGFrame, a rectangle with a border line of its own colour and width and an inner distance
// between border and content; subclasses draw inside GetUsableRect(). It passes "TafelWischen"
// on to all its graphic sub-modules.

#include "graphic-modules/GRectangle.h"

class ORBELLE_EXPORT CGFrame : public CGRectangle {
    DECLARE_DYNCREATE(CGFrame)
public:
    CGFrame();
    ~CGFrame() override;

    void Create(CString const& name, CModule* parent) override;
    CString ModuleName() const override { return L"CGFrame"; }
    void Save() override;
    void RemoveParams() override;
    void LoadSettings(CResourceSea* sea) override;
    long ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) override;
    using CGraphMod::ProcessGMCommand;
    void DrawMe(CDC* dc) override;
    CRect GetUsableRect() const override;
    CRect BoundingRect(bool withChildren) const override;

    void LookupParams(int mode);
    // Store the value and refresh the page; no redraw is asked for.
    void SetFrameWidth(float width);
    void SetBorder(float distance);
    float FrameWidth() const { return m_frameWidth; }
    float Border() const { return m_distance; }
    COLORREF FrameColor() const { return m_frameColour; }
    void SetFrameColor(COLORREF colour) { m_frameColour = colour; }

private:
    float m_frameWidth = 0.0F;
    float m_distance = 0.0F;
    COLORREF m_frameColour = 0;
};
