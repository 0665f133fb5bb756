#pragma once
// The printable result report of one test object: a main header line, a result bar coloured by
// the overall result, and a table of measured values against their limits, one coloured band per
// row, drawn with GDI+ in millimetres. The rows belong to the caller and are read when the view
// paints; header texts are copied. A report longer than a page prints on further pages, each
// with the column titles again. Main thread only.

#include "dialog-toolkit/ui/StandaloneFrame.h"

#include "platform/ui/GdiPlus.h"
#include "platform/ui/Menu.h"
#include "platform/ui/View.h"

#include <array>
#include <list>
#include <memory>
#include "result-views/RavelinExport.h"

class CPrintInfo;

class RAVELIN_EXPORT CBerichtsView : public CScrollView {
    DECLARE_DYNCREATE(CBerichtsView)
public:
    struct Tabellenzeile_t {
        CString Code;
        CString Beschreibung;
        float Wert = 0;
        float Grenze = 0;
        float LernMittelwert = 0;
        float Position = 0;
        CString Spezifikation;
        bool ModeZeile = false;
        int Ergebnis = 0;
    };
    using Tabelle = std::list<Tabellenzeile_t*>;

    static constexpr UINT ID_JETZT_DRUCKEN = 32772;
    static constexpr UINT ID_EINSTELLUNGEN = 1032;

    ~CBerichtsView() override;

    void TabelleAnbinden(Tabelle* liste) { m_table = liste; }
    bool TabelleIstLeer() const { return !m_table || m_table->empty(); }
    bool TabelleNurModeZeilen() const;
    void KopfzeileSetzen(const CString& pruefstand, const CString& typ, const CString& grundtyp,
                         const CString& seriennummer, const CString& zeit);
    void ErgebnisZeileSetzen(const CString& text, int ergebnis);
    void NeuDarstellen();
    // Prints at once on the default printer, without the print dialog.
    void Ausdrucken();
    void DruckenInSchwarzweiss(bool schwarzweiss) { m_blackAndWhiteRequested = schwarzweiss; }
    void SchriftartSetzen(const CString& name) { m_requestedFont = name; }
    int Schriftgroesse() const { return m_fontSize; }
    int RequestedFontSize() const { return m_requestedFontSize; }
    void SchriftgroesseSetzen(int punkte) { m_requestedFontSize = punkte; }
    void BenutzerAnbinden(CStandaloneFrameUser* benutzer) { m_user = benutzer; }
    void TexteNeuLaden() { m_reloadTitle = true; }

    // The main header line as last drawn.
    const wchar_t* HeaderLine() const { return m_headerLine.data(); }
    // Number formats: of value, limit and learned mean by the limit, and of a position.
    static const wchar_t* ValueFormat(float limit);
    static const wchar_t* PositionFormat(float position);
    Gdiplus::Color ErgebnisFarbe(int ergebnis, bool blass) const;
    // The context menu (built by OnInitialUpdate).
    CMenu& ContextMenu() { return m_contextMenu; }

    void OnPrepareDC(CDC* pDC, void* pInfo = nullptr) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;

protected:
    CBerichtsView();
    void LayoutBerechnen(Gdiplus::Graphics& g);
    void HauptKopfzeileSetzen(Gdiplus::Graphics& g, Gdiplus::RectF& r);
    void TabellenKopfzeileSetzen(Gdiplus::Graphics& g, Gdiplus::RectF& r);
    void TabellenZeileSetzen(Gdiplus::Graphics& g, Gdiplus::RectF& r, const Tabellenzeile_t* zeile);

    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnJetztDrucken() { OnFilePrint(); }
    void OnEinstellungen();
    DECLARE_MESSAGE_MAP()

private:
    void MakeFonts();
    void DrawCellText(Gdiplus::Graphics& g, const CString& text, const Gdiplus::Font* font, float left, float right,
                      const Gdiplus::RectF& r, bool rightAligned, const Gdiplus::Brush* brush);
    // Printing: the lowest y (drawing millimetres) a row may reach on a page.
    float PageBottom() const;

    CStandaloneFrameUser* m_user = nullptr;
    std::unique_ptr<Gdiplus::FontFamily> m_family;
    std::unique_ptr<Gdiplus::Font> m_headFont, m_noteFont, m_textFont, m_numberFont;
    Gdiplus::StringFormat m_format;
    Gdiplus::SolidBrush m_white{Gdiplus::Color(255, 255, 255)};
    Gdiplus::SolidBrush m_black{Gdiplus::Color(0, 0, 0)};
    Gdiplus::SolidBrush m_gray{Gdiplus::Color(100, 100, 100)};
    Gdiplus::SolidBrush m_band{Gdiplus::Color(255, 255, 255)};
    Gdiplus::Pen m_line{Gdiplus::Color(200, 200, 200), 3.0f};  // 0.3 mm
    CString m_fontName = L"Microsoft Sans Serif";
    CString m_requestedFont = L"Microsoft Sans Serif";
    int m_fontSize = 0;
    int m_requestedFontSize = 12;
    int m_charWidth = 0;
    int m_charHeight = 0;
    float m_mmPerPixel = 1.0f;
    float m_pageWidth = 1.0f;
    float m_headHeight = 0;
    float m_lineHeight = 0;
    float m_marginLeft = 20.0f;
    float m_marginTop = 15.0f;
    std::array<float, 9> m_c{};
    bool m_blackAndWhite = false;
    bool m_directPrint = false;
    bool m_blackAndWhiteRequested = false;
    CMenu m_contextMenu;
    std::array<wchar_t, 1000> m_headerLine{};
    CString m_testBench, m_type, m_baseType, m_serialNumber, m_time;
    CString m_resultText;
    int m_result = -1;
    bool m_reloadTitle = true;
    Tabelle* m_table = nullptr;
    // Printing: the page being drawn, its height in device 0.1 mm, and the first row of the
    // next page.
    CPrintInfo* m_print = nullptr;
    int m_pageHeight = 0;
    size_t m_nextLine = 0;
};
