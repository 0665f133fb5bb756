#pragma once
// Small controls of the system's dialogs: a flat owner-drawn button showing an icon, a slider
// drawn as a two-coloured level bar, and a list box with item-data operations that shows the
// full text of cut items as a tip.

#include "platform/ui/Controls.h"
#include "platform/ui/GdiClasses.h"

#include <list>
#include <map>
#include "dialog-toolkit/FacettaExport.h"

class CDC;

class FACETTA_EXPORT CFreeIconButton : public CButton {
    DECLARE_DYNAMIC(CFreeIconButton)
public:
    CFreeIconButton();
    HICON Icon() const { return m_icon; }
    void PreSubclassWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT draw) override;

private:
    HICON m_icon;
};

class FACETTA_EXPORT CLevelSliderCtrl : public CSliderCtrl {
    DECLARE_DYNAMIC(CLevelSliderCtrl)
public:
    CLevelSliderCtrl();
    void SetMainColor(COLORREF colour);
    void SetSecondColor(COLORREF colour);
    COLORREF MainColor() const { return m_main; }
    COLORREF SecondColor() const { return m_second; }
    COLORREF LightShade(bool main) const { return main ? m_mainLight : m_secondLight; }
    COLORREF DarkShade(bool main) const { return main ? m_mainDark : m_secondDark; }
    // The channel and thumb rectangles the slider is drawn with (client coordinates).
    CRect ChannelRect() const;
    CRect ThumbRect() const;

protected:
    void InitStandardColors();
    void DrawThumb(CDC* dc, const CRect& rect, bool selected);
    void DrawChannel(CDC* dc, const CRect& rect);
    void OnPaint();
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseLeave();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    bool Vertical() const { return (GetStyle() & TBS_VERT) != 0; }
    double Fraction() const;
    // The thumb is drawn selected while the pointer is over it or a press on it holds it.
    void SetThumbState(bool hot, bool held);

    COLORREF m_main;
    COLORREF m_second;
    COLORREF m_mainLight = 0;
    COLORREF m_mainDark = 0;
    COLORREF m_secondLight = 0;
    COLORREF m_secondDark = 0;
    CBrush m_mainBrush;
    CBrush m_mainLightBrush;
    CBrush m_secondBrush;
    TRIVERTEX m_vertices[4]{};
    bool m_thumbHot = false;
    bool m_thumbHeld = false;
};

class FACETTA_EXPORT CListBoxX : public CListBox {
    DECLARE_DYNAMIC(CListBoxX)
public:
    int AddItem(const wchar_t* text, int data);
    void FillItems(const std::list<CString>& texts, int firstData, bool clear);
    void FillItems(const std::map<int, CString>& items);
    int FindItemData(int data) const;
    int SelectItemData(int data);
    int GetSelectedItemData(int fallback) const;
    int LbxZeileZumPunkt(CPoint point, BOOL& outside) const;
    // The tip of an item text: texts longer than 79 characters show "..." and their last 76.
    static CString TipText(const CString& text);

    void PreSubclassWindow() override;
    INT_PTR OnToolHitTest(CPoint point, TTTOOLINFOW* info) const override;

protected:
    BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()
};
