#pragma once
// CGRectangle, the graphic module with a place on the page: position and size in the page unit
// (y downwards), a background colour, the decision whether it needs drawing, hit tests for the
// layout view, moves that take the children along, and the undo of the last move through the
// messages sea. It also holds the readers and writers of the project's colour table, line
// widths and font settings that the other elements share.

#include "graphic-modules/GraphMod.h"

#include "platform/core/WinTypes.h"

class CExcelFileHelper;
class CResourceSea;
struct LOGFONTW;

class ORBELLE_EXPORT CGRectangle : public CGraphMod {
    DECLARE_DYNCREATE(CGRectangle)
public:
    CGRectangle();
    ~CGRectangle() override;

    void Create(CString const& name, CModule* parent) override;
    CGraphMod* Klonen(CGraphMod* newParent) override;
    CString ModuleName() const override { return L"CGRectangle"; }
    void PreDestroy() override;
    void Save() override;
    void RemoveParams() override;
    void LoadSettings(CResourceSea* sea) override;
    void Invalidate(int erase) override;
    long ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) override;
    using CGraphMod::ProcessGMCommand;
    void ParentWillBeDrawn(CDC* dc) override;
    void DrawMe(CDC* dc) override;

    virtual CRect GetUsableRect() const;
    virtual int RedrawNeeded(CDC* dc);
    virtual bool IsInside(float x, float y) const;
    virtual CRect BoundingRect(bool withChildren) const;
    virtual void OnDlbClick(UINT, CPoint) { OnPopupDialog(); }
    virtual void OnBtnDown(UINT, CPoint) {}
    virtual void OnBtnUp(UINT, CPoint) {}
    virtual void OnMouseMove(UINT, CPoint) {}
    virtual void OnMouseEnter(UINT) {}
    virtual void OnMouseLeave(UINT) {}
    virtual int OnMouseWheel(UINT, short, CPoint) { return 0; }
    virtual bool OnArrowKey(UINT, UINT) { return false; }
    virtual bool OnKeyDown(UINT, UINT) { return false; }
    // The class's entry of the context menu (SpecialMenuTextIDS).
    virtual void OnSpecial(CPoint) {}
    virtual bool ExportDatenAlsHtmlAusfuehren() { return false; }
    virtual bool ExportDatenAlsHtmlVerfuegbar() { return false; }

    // ---- Geometry ----
    void SetPos(float x, float y, bool fromPage = false);
    void ShiftPos(float dx, float dy, bool fromPage = false);
    void SetSize(float width, float height, bool fromPage = false);
    void SetWidth(float width) { SetSize(width, m_height, false); }
    void SetHeight(float height) { SetSize(m_width, height, false); }
    void Revert();
    bool RevertAvailable() const;
    void GetPos(float& x, float& y) const {
        x = m_x;
        y = m_y;
    }
    void GetWidth(float& width) const { width = m_width; }
    void GetHeight(float& height) const { height = m_height; }
    float XPos() const { return m_x; }
    float YPos() const { return m_y; }
    float Width() const { return m_width; }
    float Height() const { return m_height; }

    COLORREF Color() const { return m_colour; }
    void SetColor(COLORREF colour);
    int Transparent() const { return m_transparent; }
    void SetTransparent(int on);
    int NoBackground() const { return m_noBackground; }
    void SetNoBackground(int on) { m_noBackground = on; }
    int Mitverschieben() const { return m_moveAlong; }
    void SetMitverschieben(int on) { m_moveAlong = on; }
    int Ignorant() const { return m_ignorant; }
    void SetIgnorant(int on) { m_ignorant = on; }
    int HitAllowed() const { return m_hitAllowed; }
    void SetHitAllowed(int on) { m_hitAllowed = on; }
    void EnableTransparent(int on) { m_enableTransparent = on; }
    void EnableSize(int on) { m_enableSize = on; }
    // The width edit alone (elements whose width follows their content).
    void EnableWidth(int on) { m_enableWidth = on; }
    void EnablePosition(int on) { m_enablePosition = on; }
    int TransparentEnabled() const { return m_enableTransparent; }
    int SizeEnabled() const { return m_enableSize; }
    int WidthEnabled() const { return m_enableSize != 0 && m_enableWidth != 0 ? 1 : 0; }
    int PositionEnabled() const { return m_enablePosition; }

    CGRectangle* HitTest(float x, float y);
    int HitTestFindAll(float x, float y, CObList* list);
    void LookupParams(int mode);

    // ---- Alignment ----
    struct Alignment {
        float top = 0, left = 0, centerX = 0, centerY = 0, right = 0, bottom = 0;
        int alignRight = 0, alignBottom = 0, centerHorizontally = 0, centerVertically = 0;
        int adjustWidth = 0, adjustHeight = 0;
    };
    // Opens the alignment dialog for this element.
    void DoAlign();
    // The dialog's fields from the element's geometry, all boxes off.
    Alignment AlignmentFromElement() const;
    // Applies the dialog's values; false (nothing changed) for contradictory boxes or an empty
    // result.
    bool ApplyAlignment(Alignment& values);

    // ---- Shared project settings ----
    // The curve colour table of list "CurveColors": 29 entries read, the palette's colours kept
    // for entries 0 to 3.
    static void LookupColorTable(CResourceSea* sea, COLORREF* colours, int* flags, int& count, int max, int mode);
    void LookupColorTable(COLORREF* colours, int* flags, int& count);
    static void LookupLinewidthValues(CResourceSea* sea, float* widths, int* pointLimit, int mode);

protected:
    // The key of a setting of this module: its name followed by the suffix.
    CString Key(wchar_t const* suffix) const { return Name() + suffix; }
    // Position and size set as they are: no undo record, no redraw, children stay (defaults of
    // subclasses, placement beside another element while drawing).
    void PlaceWithoutUndo(float x, float y, float width, float height) {
        m_x = x;
        m_y = y;
        m_width = width;
        m_height = height;
    }
    // The font under the keys "<prefix>_Sizes", "_Attrib", "_Param" and "_Name"; a negative mode
    // deletes them. A face name is cut to 31 characters; a height of 0 is reported and not
    // taken.
    void LookupFontParams(int mode, LOGFONTW& font, CString const& prefix);
    void RemoveFontParams(CString const& prefix);
    // Asks for the export file (proposing the user-interface name with ".htm") and starts it
    // with that name as title; false when cancelled or not created.
    bool BeginHtmlExport(CExcelFileHelper& html) const;
    // The element's rectangle in its own coordinates, one unit larger for invalidation.
    void InvalidateOwnArea(int extra, int erase);

private:
    void WritePrevPosition(float x, float y, float height, float width);
    bool ReadPrevPosition(float& x, float& y, float& height, float& width) const;

    float m_x = 0.5F;
    float m_y = 0.5F;
    float m_width = 1.5F;
    float m_height = 1.5F;
    int m_transparent = 0;
    int m_noBackground = 0;
    int m_moveAlong = 1;
    int m_ignorant = 0;
    COLORREF m_colour = 0x808080;
    int m_hitAllowed = 1;
    int m_enableTransparent = 1;
    int m_enableSize = 1;
    int m_enableWidth = 1;
    int m_enablePosition = 1;
};
