#pragma once
// A mosaic of rectangular tiles on a grid of columns and rows: the view lays the tiles out from
// their grid positions and the client size, paints them with GDI+ (colour, centred texts, focus
// frame), gives a tile the focus on a click, plays a short zoom animation on one tile, and reports
// double clicks, clicks and the end of the zoom to one event handler. One tile may be the scope
// tile: an embedded scope takes its place, with its settings kept in the preference sea. The view
// owns every tile; tiles leave the mosaic only for the stock, from which new tiles are taken.
// Everything runs on the thread that owns the window.

#include "platform/ui/GdiPlus.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/View.h"

#include <array>
#include <functional>
#include <list>
#include <memory>
#include "result-views/RavelinExport.h"

class CnScope;

class RAVELIN_EXPORT CMosaicView : public CView {
    DECLARE_DYNCREATE(CMosaicView)
public:
    struct Mosaikstein {
        int Spalte = -1;
        int Zeile = -1;
        int Nummer = 0;
        int Farbe = 0;
        bool Gesperrt = false;
        bool Fokus = false;
        wchar_t Text[101] = {};
        wchar_t Text2[101] = {};
        wchar_t Tipp[81] = {};
        int Art = 0;
        int Plus = 0;
        int Schluessel[6] = {-1, -1, -1, -1, -1, -1};
        float Rechteck[4] = {0, 0, 0, 0};  // x, y, width, height in client pixels
    };
    using EventHandler = std::function<void(Mosaikstein*, unsigned, unsigned)>;
    enum Event : unsigned {
        DoubleClickFocus = 0,
        ZoomEnd = 1,
        ClickFocus = 2
    };
    static constexpr UINT_PTR kZoomTimer = 99;
    static constexpr UINT kZoomInterval = 15;

    ~CMosaicView() override;

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;

    Mosaikstein* NeuerMosaikstein();
    Mosaikstein* NeuenSteinSetzen(int spalte, int zeile, const wchar_t* text, const wchar_t* text2, int kind, int plus,
                                  const int* key);
    Mosaikstein* NeuenSteinVorbereiten(int spalte, int zeile, int kind, int plus, const int* key);
    void AlleSteineInDenVorrat();
    std::list<Mosaikstein*>& Mosaiksteine() { return m_tiles; }
    Mosaikstein* MosaikHitTest(CPoint point) const;
    bool MosaiksteinFokus(Mosaikstein* tile);
    Mosaikstein* SteinBei(int spalte, int zeile) const;
    Mosaikstein* SteinInSpaltePlus(int spalte, int plus) const;
    Mosaikstein* SteinInZeilePlus(int zeile, int plus) const;
    Mosaikstein* SteinBeiIndex(int number) const;
    void ErsteSpalteFixieren(bool fix) { m_firstColumnFixed = fix; }
    void ErsteZeileFixieren(bool fix) { m_firstRowFixed = fix; }
    void SteinMindestgroesseSetzen(float width, float height);
    void LayoutErneuern() { m_layoutDue = true; }
    void MosaikEventHandlerSetzen(EventHandler handler) { m_handler = std::move(handler); }
    void ScopeSteinSetzen(Mosaikstein* tile) { m_scopeTile = tile; }
    bool IstScopeStein(const Mosaikstein* tile) const { return tile == m_scopeTile; }
    CnScope* DasScope() { return m_scope.get(); }
    void SetScopePrefResName(const wchar_t* name);
    void SelectScopePrefs(unsigned selector);
    void ZoomAufStein(Mosaikstein* tile);
    void SteinNeuZeichnen(Mosaikstein* tile);

    // State the distribution leaves, for callers and tests.
    float Indent() const { return m_indent; }
    int FontClass() const { return m_fontClass; }
    int Opacity() const { return m_opacity; }
    bool IsScopeShown() const { return m_scopeShown; }
    // Where the scope sits (client pixels) while it is shown.
    const CRect& ScopeRect() const { return m_scopeRect; }
    // The settings name "<name>-<selector>".
    CString ScopePrefsName() const;
    size_t ReserveSize() const { return m_reserve.size(); }

    void OnDraw(CDC* pDC) override;
    INT_PTR OnToolHitTest(CPoint point, TTTOOLINFOW* pTI) const override;
    // Paints every tile (the scope tile excepted) into a graphics; the view's painting uses it.
    void PaintMosaic(Gdiplus::Graphics& g);

protected:
    CMosaicView();
    void ScopePrefsSpeichern(bool save);
    void MosaiksteineVerteilen(int width, int height);
    void MosaiksteinZeichnen(const Mosaikstein& tile, Gdiplus::Graphics& g);

    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnTimer(UINT_PTR nIDEvent);
    BOOL OnGetToolTipText(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    static void Zuruecksetzen(Mosaikstein& tile);
    static void CopyText(wchar_t* target, const wchar_t* text);
    static CRect IntegerRect(const Mosaikstein& tile);
    template <class Predicate>
    Mosaikstein* Finde(Predicate predicate) const;
    void ShowScope(bool show);

    std::list<Mosaikstein*> m_tiles;
    std::list<Mosaikstein*> m_reserve;
    EventHandler m_handler;
    bool m_layoutDue = true;
    float m_minWidth = 48;
    float m_minHeight = 27;
    bool m_firstRowFixed = false;
    bool m_firstColumnFixed = false;
    float m_indent = -1;
    int m_opacity = 255;
    COLORREF m_background = 0xFFFFFF;
    Gdiplus::FontFamily m_family{L"Arial"};
    int m_fontClass = 0;
    std::array<std::unique_ptr<Gdiplus::Font>, 3> m_bold;
    std::array<std::unique_ptr<Gdiplus::Font>, 3> m_normal;
    Gdiplus::SolidBrush m_white{Gdiplus::Color(255, 255, 255, 255)};
    Gdiplus::SolidBrush m_black{Gdiplus::Color(255, 0, 0, 0)};
    Gdiplus::StringFormat m_format;
    std::unique_ptr<CnScope> m_scope;
    Mosaikstein* m_scopeTile = nullptr;
    bool m_scopeShown = false;
    unsigned m_scopeSelector = 0;
    wchar_t m_scopeName[100] = L"MosaicView";
    Mosaikstein* m_zoomTile = nullptr;
    bool m_zoomOut = true;
    CRect m_scopeRect;
};
