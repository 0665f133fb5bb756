#pragma once
// The printable result report of one test object: a main header line, a result bar coloured by
// the overall result, and a table of measured values against their limits, one coloured band per
// row, drawn with GDI+ in millimetres. The rows belong to the caller and are read when the view
// paints; header texts are copied. A report longer than a page prints on further pages, each
// with the column titles again. Main thread only.

#include "dialog-toolkit/StandaloneFrame.h"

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

    void TabelleAnbinden(Tabelle* liste) { m_tabelle = liste; }
    bool TabelleIstLeer() const { return !m_tabelle || m_tabelle->empty(); }
    bool TabelleNurModeZeilen() const;
    void KopfzeileSetzen(const CString& pruefstand, const CString& typ, const CString& grundtyp,
                         const CString& seriennummer, const CString& zeit);
    void ErgebnisZeileSetzen(const CString& text, int ergebnis);
    void NeuDarstellen();
    // Prints at once on the default printer, without the print dialog.
    void Ausdrucken();
    void DruckenInSchwarzweiss(bool schwarzweiss) { m_schwarzweissGewuenscht = schwarzweiss; }
    void SchriftartSetzen(const CString& name) { m_gewuenschteSchrift = name; }
    int Schriftgroesse() const { return m_schriftgroesse; }
    int RequestedFontSize() const { return m_requestedFontSize; }
    void SchriftgroesseSetzen(int punkte) { m_requestedFontSize = punkte; }
    void BenutzerAnbinden(CStandaloneFrameUser* benutzer) { m_benutzer = benutzer; }
    void TexteNeuLaden() { m_titelNeuLaden = true; }

    // The main header line as last drawn.
    const wchar_t* HeaderLine() const { return m_headerLine.data(); }
    // Number formats: of value, limit and learned mean by the limit, and of a position.
    static const wchar_t* WertFormat(float grenze);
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
    void SchriftenErzeugen();
    void TextZeichnen(Gdiplus::Graphics& g, const CString& text, const Gdiplus::Font* font, float links, float rechts,
                      const Gdiplus::RectF& r, bool rechtsbuendig, const Gdiplus::Brush* brush);
    // Printing: the lowest y (drawing millimetres) a row may reach on a page.
    float SeitenUnterkante() const;

    CStandaloneFrameUser* m_benutzer = nullptr;
    std::unique_ptr<Gdiplus::FontFamily> m_familie;
    std::unique_ptr<Gdiplus::Font> m_kopfFont, m_notizFont, m_textFont, m_zahlFont;
    Gdiplus::StringFormat m_format;
    Gdiplus::SolidBrush m_weiss{Gdiplus::Color(255, 255, 255)};
    Gdiplus::SolidBrush m_schwarz{Gdiplus::Color(0, 0, 0)};
    Gdiplus::SolidBrush m_grau{Gdiplus::Color(100, 100, 100)};
    Gdiplus::SolidBrush m_band{Gdiplus::Color(255, 255, 255)};
    Gdiplus::Pen m_linie{Gdiplus::Color(200, 200, 200), 3.0f};  // 0.3 mm
    CString m_schrift = L"Microsoft Sans Serif";
    CString m_gewuenschteSchrift = L"Microsoft Sans Serif";
    int m_schriftgroesse = 0;
    int m_requestedFontSize = 12;
    int m_zeichenBreite = 0;
    int m_zeichenHoehe = 0;
    float m_mmProPixel = 1.0f;
    float m_seitenBreite = 1.0f;
    float m_kopfHoehe = 0;
    float m_zeilenHoehe = 0;
    float m_randLinks = 20.0f;
    float m_randOben = 15.0f;
    std::array<float, 9> m_c{};
    bool m_schwarzweiss = false;
    bool m_direktDruck = false;
    bool m_schwarzweissGewuenscht = false;
    CMenu m_contextMenu;
    std::array<wchar_t, 1000> m_headerLine{};
    CString m_pruefstand, m_typ, m_grundtyp, m_seriennummer, m_zeit;
    CString m_ergebnisText;
    int m_ergebnis = -1;
    bool m_titelNeuLaden = true;
    Tabelle* m_tabelle = nullptr;
    // Printing: the page being drawn, its height in device 0.1 mm, and the first row of the
    // next page.
    CPrintInfo* m_druck = nullptr;
    int m_seitenHoehe = 0;
    size_t m_naechsteZeile = 0;
};
