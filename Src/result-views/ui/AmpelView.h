#pragma once
// The traffic light of a test run: one rounded, gradient-lit field per test step, coloured by the
// step's result code, with the step's name in it. The view draws the caller's list when it
// paints; the caller keeps the list alive and unchanged until it hands over the next one.
// Main thread only.

#include "platform/core/CString.h"
#include "platform/ui/Dc.h"
#include "platform/ui/View.h"

#include <array>
#include <list>
#include "result-views/RavelinExport.h"

class RAVELIN_EXPORT CAmpelView : public CView {
    DECLARE_DYNCREATE(CAmpelView)
public:
    struct ModeErgebnis_t {
        int Mode = 0;
        CString Bezeichnung;
        bool Aktiv = false;
        int Ergebnis = 0;
    };

    ~CAmpelView() override;

    // Keeps the pointer (no copy) and repaints the whole view.
    void NeueErgebnisse(std::list<ModeErgebnis_t>* liste);
    // Fill order: true row by row, false column by column. No repaint.
    void Zeilenweise(bool zeilenweise) { m_lineByLine = zeilenweise; }
    // Columns, cell size and fonts for the current client size; expects a non-empty list.
    void LayoutBerechnen(CDC* dc);
    void EinFeldMalen(CDC* dc, unsigned zeile, unsigned spalte, const wchar_t* text, int ergebnis, bool kursiv);
    void OnDraw(CDC* dc) override;

    // Layout results, for callers that place things over the fields.
    int Spalten() const { return m_columns; }
    float CellWidth() const { return m_cellWidth; }
    float CellHeight() const { return m_cellHeight; }
    int FontHeight() const { return m_fontHeight; }
    const CString& LongestText() const { return m_longestText; }

protected:
    CAmpelView();
    void FindeMaxText();

private:
    void MakeFont(CFont& font, bool kursiv);

    std::list<ModeErgebnis_t>* m_list = nullptr;
    std::array<CBrush, 7> m_brushes;
    std::array<CPen, 7> m_pens;
    CPen m_shadowPen;
    CFont m_font;
    CFont m_fontItalic;
    int m_fontHeight = 12;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_columns = 2;
    bool m_lineByLine = true;
    float m_cellWidth = 0;
    float m_cellHeight = 0;
    CString m_longestText;
    std::array<TRIVERTEX, 10> m_vertices{};
};
