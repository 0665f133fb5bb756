#pragma once
// CGLine, straight lines along the edges or the diagonals of its rectangle, any combination of
// them with one pen; a rectangle, so it keeps the background, hit tests and geometry.

#include "graphic-modules/GRectangle.h"

#include "graphic-modules/OrbelleWindows.h"

class ORBELLE_EXPORT CGLine : public CGRectangle {
    DECLARE_DYNCREATE(CGLine)
public:
    // Position bits.
    static constexpr int kTop = 1;
    static constexpr int kBottom = 2;
    static constexpr int kLeft = 4;
    static constexpr int kRight = 8;
    static constexpr int kFalling = 16;
    static constexpr int kRising = 32;

    CGLine();
    ~CGLine() override;

    void Create(CString const& name, CModule* parent) override;
    CString ModuleName() const override { return L"CGLine"; }
    void Save() override;
    void RemoveParams() override;
    void LoadSettings(CResourceSea* sea) override;
    void Invalidate(int erase) override;
    void DrawMe(CDC* dc) override;

    void LookupParams(int mode);
    // The segments of the set bits in the order 1, 2, 4, 8, 16, 32, in the element's coordinates.
    std::vector<orbelle::LineSegment> Segments() const;

    COLORREF LineColor() const { return m_lineColour; }
    void SetLineColor(COLORREF colour) { m_lineColour = colour; }
    float LineWidth() const { return m_lineWidth; }
    void SetLineWidth(float width) { m_lineWidth = width; }
    int Positions() const { return m_positions; }
    void SetPositions(int positions) { m_positions = positions; }

private:
    COLORREF m_lineColour = 0;
    float m_lineWidth = 0.03F;
    int m_positions = kFalling;
};
