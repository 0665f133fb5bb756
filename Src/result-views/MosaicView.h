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
    static constexpr UINT kZoomIntervall = 15;

    ~CMosaicView() override;

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;

    Mosaikstein* NeuerMosaikstein();
    Mosaikstein* NeuenSteinSetzen(int spalte, int zeile, const wchar_t* text, const wchar_t* text2, int art, int plus,
                                  const int* schluessel);
    Mosaikstein* NeuenSteinVorbereiten(int spalte, int zeile, int art, int plus, const int* schluessel);
    void AlleSteineInDenVorrat();
    std::list<Mosaikstein*>& Mosaiksteine() { return m_steine; }
    Mosaikstein* MosaikHitTest(CPoint point) const;
    bool MosaiksteinFokus(Mosaikstein* stein);
    Mosaikstein* SteinBei(int spalte, int zeile) const;
    Mosaikstein* SteinInSpaltePlus(int spalte, int plus) const;
    Mosaikstein* SteinInZeilePlus(int zeile, int plus) const;
    Mosaikstein* SteinBeiIndex(int nummer) const;
    void ErsteSpalteFixieren(bool fix) { m_ersteSpalteFix = fix; }
    void ErsteZeileFixieren(bool fix) { m_ersteZeileFix = fix; }
    void SteinMindestgroesseSetzen(float breite, float hoehe);
    void LayoutErneuern() { m_layoutFaellig = true; }
    void MosaikEventHandlerSetzen(EventHandler handler) { m_handler = std::move(handler); }
    void ScopeSteinSetzen(Mosaikstein* stein) { m_scopeStein = stein; }
    bool IstScopeStein(const Mosaikstein* stein) const { return stein == m_scopeStein; }
    CnScope* DasScope() { return m_scope.get(); }
    void SetScopePrefResName(const wchar_t* name);
    void SelectScopePrefs(unsigned selector);
    void ZoomAufStein(Mosaikstein* stein);
    void SteinNeuZeichnen(Mosaikstein* stein);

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
    void MosaikMalen(Gdiplus::Graphics& g);

protected:
    CMosaicView();
    void ScopePrefsSpeichern(bool speichern);
    void MosaiksteineVerteilen(int breite, int hoehe);
    void MosaiksteinZeichnen(const Mosaikstein& stein, Gdiplus::Graphics& g);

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
    static void Zuruecksetzen(Mosaikstein& stein);
    static void TextKopieren(wchar_t* ziel, const wchar_t* text);
    static CRect GanzzahlRechteck(const Mosaikstein& stein);
    template <class Predicate>
    Mosaikstein* Finde(Predicate predicate) const;
    void ScopeZeigen(bool zeigen);

    std::list<Mosaikstein*> m_steine;
    std::list<Mosaikstein*> m_reserve;
    EventHandler m_handler;
    bool m_layoutFaellig = true;
    float m_minBreite = 48;
    float m_minHoehe = 27;
    bool m_ersteZeileFix = false;
    bool m_ersteSpalteFix = false;
    float m_indent = -1;
    int m_opacity = 255;
    COLORREF m_hintergrund = 0xFFFFFF;
    Gdiplus::FontFamily m_familie{L"Arial"};
    int m_fontClass = 0;
    std::array<std::unique_ptr<Gdiplus::Font>, 3> m_fett;
    std::array<std::unique_ptr<Gdiplus::Font>, 3> m_normal;
    Gdiplus::SolidBrush m_weiss{Gdiplus::Color(255, 255, 255, 255)};
    Gdiplus::SolidBrush m_schwarz{Gdiplus::Color(255, 0, 0, 0)};
    Gdiplus::StringFormat m_format;
    std::unique_ptr<CnScope> m_scope;
    Mosaikstein* m_scopeStein = nullptr;
    bool m_scopeShown = false;
    unsigned m_scopeSelektor = 0;
    wchar_t m_scopeName[100] = L"MosaicView";
    Mosaikstein* m_zoomStein = nullptr;
    bool m_zoomNachAussen = true;
    CRect m_scopeRect;
};
