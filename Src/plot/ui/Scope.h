#pragma once
// The scope engine: the curve list, the scaling of the x, y and z axes (nice divisions,
// autoscale, zoom, step, position, scroll, remembered scaling, minimum intervals, per-pane y
// scales) and the windows it lays out in its host: up to twelve panes in a pane window, the
// scale areas, the button area and the legends. Notifications are posted to the parent when it
// is a document view; a scope in a plain window posts nothing. Main thread only.

#include "plot/ui/CursorVerwalter.h"
#include "plot/ScaleDivision.h"
#include "plot/ScopeCurve.h"

#include "platform/core/Geometry.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>
#include "plot/TraceonExport.h"

class CResourceSea;
class CDC;
class CUnicodeFile;
class CExcelFileHelper;
class CWnd;
class CnScaleArea;
class CnScaleButtonArea;
class CnLegende;
class CnScopeWnd9;
class CnScopePropertySheet;
class CnKurvenInfoDialog;

class TRACEON_EXPORT CnScope {
    // The options pages change curves and settings the way the scope's own operations do.
    friend class CnScopePropsKurven;
    friend class CnScopePropsDarstellung;
    // The panes report cursor moves, curve questions and edits through the protected calls.
    friend class CnScopeWndBase;

public:
    using CursorData_t = ::CursorData_t;
    static constexpr int KeineDatenExceptionCode = traceon::kNoDataException;
    static constexpr int FalscherDatentypExceptionCode = traceon::kWrongDataTypeException;
    static constexpr int UnzulaessigeOperationExceptionCode = 3;
    static constexpr int MaxPanes = 12;
    static constexpr unsigned kScalingMessage = 33269;
    static constexpr unsigned kScrollBeginMessage = 33270;
    static constexpr unsigned kScrollMessage = 33271;

    CnScope();
    // The scope owns its children (curve list, windows): copies would share them.
    CnScope(CnScope const&) = delete;
    CnScope& operator=(CnScope const&) = delete;
    virtual ~CnScope();

    CnScopeCurveList& DieKurvenListe() { return KurvenListe; }
    CnScopeCurveList const& DieKurvenListe() const { return KurvenListe; }

    // ---- Windows and layout ----
    // Creates the pane window, scale areas, button area, panes and legends in parent.
    bool Create(CWnd* parent, CRect const& rect);
    void OnSize(CRect const& rect);
    // Destroys the windows; the objects stay.
    void DestroyWindows();
    void LayoutBerechnen();
    // The legend's width for a scope of that width: room for the widest line of the legends.
    int LegendenBreiteFuer(int scopeWidth) const;
    int YsaBreite() const { return LegendeSichtbar ? YSkalaBreite + LegendenBreite : YSkalaBreite; }
    int PanePosition(int n) const { return n * PaneHoehe + PaneOffset; }
    void ReduzierteFormLayout(bool reduced);
    void LegendeInPanes(bool inPanes);
    // The legend column beside the y scale shown, or the legends inside the panes.
    void LegendeZeigen(bool show);
    void WerdeUnsichtbar();
    void WerdeSichtbar();
    void WeisserHintergrund();
    void PaneZuSpektrogramm(int n, bool on);
    void KurvenNeuMalen();
    void PaneNeuMalen(int n, bool legend) const;
    void MarkierungenAktualisieren();
    void TreppenDarstellung(bool on);
    void MausPositionMarkieren(bool on);
    void Einfrieren(bool on);
    void TitelSetzen(CString const& title) { Titel = title; }
    // Palette entry n; green (entry 3) above 28.
    static uint32_t RgbFarbe(int n);
    void EinstellDialogZeigen();
    void OptionenDialogZeigen();
    void BesitzerMenuepunktSetzen(std::function<void()> action, CString const& text);
    void BesitzerAbsXAchseMoeglich(bool allowed) { AbsXAchseMoeglich = allowed; }
    void SetzePopupMenueFunktion(int code) { PopupMenueFunktion = code; }
    CWnd* PanesWindow() const { return PanesFenster.get(); }
    CnScopeWnd9* PaneWindow(unsigned n) const { return Pane(n); }
    CnScaleArea* ScaleArea(int axis) const;
    CnScaleButtonArea* ButtonArea() const { return KnopfLeiste.get(); }
    CnLegende* Legend(unsigned n) const;
    CnScopePropertySheet* Options() const { return EinstellDialog.get(); }
    CnKurvenInfoDialog* CurveInfo() const { return KurvenInfoDialog.get(); }
    CnCursorVerwalter& Cursor() { return CursorVerwalter; }
    // The marks that belong to no curve.
    CnScopeCurve const& MarksWithoutCurve() const { return MarkenKurve; }
    CWnd* Parent() const { return Elternfenster; }
    CWnd* ParentView() const { return ElternView; }

    // Pixel conversions of the panes.
    std::pair<float, float> PixelAufloesung() const;
    int Pos2PixelX(float x) const;
    int Pos2PixelY(float y, int pane) const;
    // Axis 1, 2 or 4: as the scale area labels; other axes "%5.2f".
    void WertFormatieren(float value, int axis, CString& text, bool withUnit) const;
    // A distance on the axis, formatted alike but not relative to the x zero point.
    void DifferenzFormatieren(float value, int axis, CString& text, bool withUnit) const;
    void SkalaAktualisieren();
    void UpdateScaleAreas(int axes);

    // ---- Settings accessors (the colours, the global y axis, the z axis and the x zero point
    // are read as the public fields of the same names) ----
    bool StatischeKurven() const { return StaticCurvesOn; }
    void HatStatischeKurven(bool on) { StaticCurvesOn = on; }
    bool InEditMode() const { return EditModus; }
    void SetEditMode(bool on) { EditModus = on; }
    void SetEditGitter(float x, float y) { EditGitterX = x, EditGitterY = y; }
    CursorData_t* GetCursorData() { return &CursorDaten; }
    void GitterfarbeSetzen(uint32_t colour) { Gitterfarbe = colour; }
    void HintergrundfarbeSetzen(uint32_t colour) { Hintergrundfarbe = colour; }
    int GrafikExportFormat() const { return GrafikFormat; }
    void GrafikExportFormatSetzen(int format) { GrafikFormat = format; }
    void HintergrundKurvenAlphaSetzen(unsigned alpha) { HintergrundKurvenAlpha = alpha; }
    void MarkenAlphaSetzen(unsigned first, unsigned second) { MarkenAlpha1 = first, MarkenAlpha2 = second; }
    void SetzeYZoomZentriert(bool on) { YZoomZentriert = on; }
    void WelcheKurveFrageMelden(bool on) { WelcheKurveMelden = on; }
    void CursorbewegungMelden(bool on) { CursorbewegungMeldenAn = on; }

    void AutoscaleAusfuehren(int axes, int pane);
    void SkalaZoomAusfuehren(int axes, int zoomOut, int pane, bool centred);
    void SkalaSchrittAusfuehren(int axes, int steps, int pane);
    void SkalaPositionAusfuehren(int axes, double position);
    void SkalaPositionAusfuehrenScroll(int axes, double position);
    void SkalaMerken();
    void SkalaWiederherstellen();
    void SkalierungSetzen(int axes, double min, double max);
    void SetzeMindestSkalaIntervall(int axes, bool on, double min, double max);
    void SetzeYAutoscaleImmerMitNull(bool on) { SetzeMindestSkalaIntervall(2, on, 0, 0); }
    bool YAutoscaleImmerMitNull() const;
    void GitterTeilungAendern(int xDivisions, int yDivisions, int zDivisions);
    void SkalaAktualisierenY();
    std::pair<double, double> Skalenbereich(int axes) const;
    void SetzeGlobaleYAchse(bool on) { GlobaleYAchseSetzen(on); }
    void SkalierungUebernehmen(CnScope const* other);
    void XNullpunktSetzen(double x);
    // Axis 1 x (the time axis follows a unit of seconds), 2 y, 4 z; other values do nothing.
    void SkalaEinheitSetzen(int axis, CMeasuringUnit const& unit);
    double XNullpunkt = 0;
    double XStep() const { return XPotenz * XMantisse; }
    double YStep() const { return YPotenz * YMantisse; }
    double YStep(int pane) const { return PaneYPotenz[pane] * PaneYMantisse[pane]; }
    double ZStep() const { return ZPotenz * ZMantisse; }

    // Curve registry. Curve numbers are 1 or more; -2 addresses the free-marker curve.
    int NeueKurveAnmelden(CVisDataItem const* item, bool copy, unsigned colourIndex, unsigned pane, int number);
    void NeueDaten(int number, CVisDataItem const* item, bool compare);
    void KurveAbmelden(int number);
    void KurveAbmeldenIp(int& number);
    void KurvenStapelBeginnen() { KurvenStapelOffen = true; }
    void KurvenStapelAbschliessen();
    void AlleKurvenAbmelden();
    void AlleKurvenAbmeldenAusser(int const* keep);
    CnScopeCurve const* FindeKurve(int number) const;
    CVisDataItem const* FindeKurvenDaten(int number) const;
    int KurvenId(CVisDataItem const* item) const;
    int KurvenPane(unsigned number) const;
    int KurvenFarbe(unsigned number) const;
    bool KurveIstAusgeblendet(int number) const;
    unsigned NumKurvenInPane(unsigned pane) const;
    void KurvenFarbeSetzen(unsigned number, unsigned colourIndex);
    void KurvenFarbeSetzen(CnScopeCurve* curve, unsigned colourIndex);
    void KurvenPaneSetzen(unsigned number, unsigned pane);
    void KurvenPaneSetzen(CnScopeCurve* curve, unsigned pane);
    void KurveAusblenden(unsigned number, bool hide);
    void KurvenNamenSetzen(int number, CString const& name);
    void KurvenZusatzNamenSetzen(int number, CString const& text);
    // The curve's pane (pane 0 for an unknown curve) drops the drawing data it keeps for its curves.
    void KurvenPaneWischen(unsigned number) const;
    void KurvenPanesAufruecken();
    void KurvenPaneEinschieben(unsigned pane);
    void PaneYEinheitenAktualisieren();
    unsigned AktivePanesZaehlen() const;
    // Number of the map curve a pane shows, -1 when none.
    int PaneMap(unsigned pane) const { return pane < MaxPanes ? PaneMaps[pane] : -1; }

    bool KurvenMarkeSetzen(int number, float x, wchar_t const* text, int row);
    bool KurvenMarkeSetzen(int number, float x1, float x2, wchar_t const* text, int row);
    bool KurvenMarkeFarbeSetzen(int number, float x, uint32_t colour, unsigned alpha);
    bool KurvenMarkeAendernPos(int number, float x, float x1, float x2);
    bool KurvenMarkeAendernIdx(int number, unsigned index, float x1, float x2);
    bool KurvenMarkeBeschriften(int number, float x, wchar_t const* text);
    bool KurvenMarkeLoeschen(int number, float x);
    void KurvenMarkenAlleLoeschen(int number);

    // ---- Printing and picture export ----
    void DruckTexteSetzen(CString const& title, CString const& subtitle1, CString const& subtitle2);
    // An empty text: the clock at printing time.
    void DruckZeitstempelSetzen(CString const& text);
    // Values below 0 leave the setting; returns the orientation set, or with orientation < 0
    // the default printer's (1 portrait, 2 landscape).
    int DruckerPapierformatSetzen(int orientation, int fontSize, int twoColumns);
    // Chooses the orientation of the next print job (PrintOrientation); the host's print job
    // takes it over. Other jobs keep the printer's default.
    void DruckenVorbereiten();
    short PrintOrientation = 0;  // 0 the printer's default, else DMORIENT_PORTRAIT/LANDSCAPE
    // Prints onto a printer DC in 0.1 mm units from the top left.
    void Drucken(CDC* dc);
    // Header and panes within area, in the DC's logical units.
    void DruckExport(CDC* dc, CRect area, bool withClockStamp);
    // Margins, font unit and pane rectangles of a printed page or picture.
    struct PrintPage {
        CRect Rand;  // the area less the margins
        int Einheit = 0;
        bool Portrait = true;
    };
    PrintPage ComputePrintPage(CRect const& area) const;
    struct PanePrint {
        CRect Rechteck;
        bool WithoutXAxis = false;
    };
    // The pane rectangles of the block from top to bottom within left ... right.
    std::vector<PanePrint> ComputePaneRects(PrintPage const& page, int top) const;
    // The picture of all panes into a file or (empty name) the clipboard; false with errorText.
    bool GrafikExport(CString const& fileName, CString& errorText, int sizePercent);
    // The picture area of GrafikExport for a size in percent.
    CRect GraphicArea(int sizePercent) const;

    // Spreadsheet export: the visible curves of one pane (pane >= 0) or of all panes as an HTML
    // table over a common x column; flag 1: a chapter of a larger document.
    void ExcelHtmlExport(CUnicodeFile& file, int pane, int flags);
    // One data item; flags 1 chapter, 2 value ranges, 4 key.
    static void VisDataExcelExport(CVisDataItem const* item, CExcelFileHelper* writer, int flags);

    // Options and scaling in a sea, under `name` plus fixed suffixes.
    void EinstellungenSpeichern(CResourceSea* sea, wchar_t const* name);
    void EinstellungenLaden(CResourceSea* sea, wchar_t const* name);
    void SkalierungSpeichern(CResourceSea* sea, wchar_t const* name);
    // False when the sea holds no scaling under the name (the scaling stays as it was).
    bool SkalierungLaden(CResourceSea* sea, wchar_t const* name, bool redraw);
    // Running spectrogram of a pane; refused while the pane shows a map curve.
    bool SetRunningSpectrogram(unsigned pane, bool on);

protected:
    // The windows around the panes act through the scope's protected operations.
    friend class CnScaleArea;
    friend class CnScaleButtonArea;
    friend class CnLegende;
    friend class CnTouchPaneDlg;

    void CursorbewegungMelden(unsigned cursor, float x, bool set);
    // Asks the parent view which curve is meant (when it wants to be asked).
    void KurvenInfoZeigen(CnScopeCurve const* curve, float x);
    void DruckenAuslosesn() { Notify(kPrintMessage, 0); }
    void PostMessageToParentView(unsigned message, int wParam, int lParam);
    // The lowest pane in use with the input focus; -1 when none.
    int FokusPane() const;
    CnScopeWnd9* Pane(unsigned n) const;
    void AktivePanesAnpassen();
    void ZAchseZeigen(bool show);
    void LegendenAktualisieren();
    void LegendenNeuMalen(int n);
    void HintergrundFarbenSetzen(uint32_t background, uint32_t grid);
    void RenderEngineSetzen(int engine);
    bool PaneIstSpektrogramm(int n) const;
    // Converts a point of the parent's client area to the screen; true when it lies in window.
    bool PunktImFenster(CPoint& point, CWnd* window) const;

public:
    // Places cursor n (0 or 1) through the cursor manager; the zoom centres on the cursors.
    void CursorSetzen(int n, bool set, double position);

    // Entry n of the 29-colour scope palette as a COLORREF; 0 (black) above 28.
    static uint32_t PaletteColour(unsigned n);

    // Key-up and wheel input mapped to scaling operations.
    bool Tastatursteuerung(unsigned key);
    bool MausradSteuerung(unsigned keyState, int towardsUser);
    // The point is not used.
    bool MausradSteuerung(unsigned keyState, int towardsUser, CPoint) {
        return MausradSteuerung(keyState, towardsUser);
    }
    bool GetCursorPos(unsigned cursor, float& x) const;
    void SetCursorPos(unsigned cursor, float x, bool set);
    void ShowCursorData();
    void DatenbeobachtungZeigen();
    bool EditModus = false;
    bool CursorbewegungMeldenAn = false;
    bool WelcheKurveMelden = false;
    static constexpr unsigned kPrintMessage = 33268;
    static constexpr unsigned kCursorMessage = 33274;
    static constexpr unsigned kWhichCurveMessage = 33277;

    // Scaling state.
    double XDatenMin = 0, XDatenMax = 1, YDatenMin = 0, YDatenMax = 1, ZDatenMin = 0, ZDatenMax = 1;
    double XSkalaMin = 0, XSkalaMax = 1, YSkalaMin = 0, YSkalaMax = 1, ZSkalaMin = 0, ZSkalaMax = 1;
    double XPotenz = 1, XMantisse = 1, YPotenz = 1, YMantisse = 1, ZPotenz = 1, ZMantisse = 1;
    int XExponent = 0, YExponent = 0, ZExponent = 0;
    int XTeilung = 10, YTeilung = 6, ZTeilung = 20;
    // The z divisions the options page offers.
    static constexpr int kMinZDivisions = 5, kMaxZDivisions = 40;
    std::array<double, MaxPanes> PaneYDatenMin{}, PaneYDatenMax{}, PaneYSkalaMin{}, PaneYSkalaMax{};
    std::array<double, MaxPanes> PaneYPotenz{}, PaneYMantisse{};
    std::array<int, MaxPanes> PaneYExponent{};
    bool GlobaleYAchse = true;
    double GemerktXPotenz = 1, GemerktXMantisse = 1, GemerktYPotenz = 1, GemerktYMantisse = 1;
    double GemerktZPotenz = 1, GemerktZMantisse = 1;
    int GemerktXExponent = 0, GemerktYExponent = 0, GemerktZExponent = 0;
    double GemerktXMin = 0, GemerktYMin = 0, GemerktZMin = 0;
    bool SkalierungGemerkt = false;
    bool AbsoluteXAchse = false;
    bool YDauerAutoscale = false;
    std::array<bool, 3> MindestIntervallAktiv{};
    std::array<double, 3> MindestIntervallMin{}, MindestIntervallMax{};
    double YMindestBereich = 1.0;
    bool YZoomZentriert = true;
    bool XZeitachse = false;
    bool ZAchseSichtbar = false;
    unsigned AktivePanes = 1;
    unsigned LetzteSkalierung = 0;
    bool ScrollLaeuft = false;
    bool NulllinieZeichnen = true;
    uint32_t Hintergrundfarbe = PaletteColour(24), Gitterfarbe = PaletteColour(25), ZusatzFarbe = PaletteColour(16);
    bool LegendeSichtbar = true, LegendeInPane = false;
    int Treppen = 0;
    bool Graustufen = false;
    int SpektrogrammRichtung = 2;  // 1 horizontal, 2 vertical
    int PixelProKurve = 1;
    bool GitterVorSpektrogramm = false, DoppeltippAutoscale = true, GrosseSchrift = false;
    std::array<bool, MaxPanes> RunningSpectrogram{};
    bool KurvenStapelOffen = false;
    bool Eingefroren = false;
    unsigned AutoscaleIntervall = 1000;  // milliseconds
    CMeasuringUnit XEinheit, YEinheit, ZEinheit;
    std::array<CMeasuringUnit, MaxPanes> PaneYEinheit;
    std::array<int, MaxPanes> PaneMaps;

    // Layout sizes in pixels (the reduced layout's in ReduzierteFormLayout).
    int XSkalaHoehe = 40, YSkalaBreite = 55, ZSkalaBreite = 24, PaneAbstandOben = 5, PaneEinzugLinks = 5;
    int SkalaEinzugY = 4, SkalaEinzugX = 4, PaneAbstandUnten = 2, LegendenBreite = 55;
    // The legend's width of the layout; the legend takes more, up to a quarter of the scope's
    // width, where its lines need it (LegendenBreiteFuer).
    int LegendenGrundbreite = 55;
    int ScrollHoehe = 0, ScrollBreite = 0;
    CRect GesamtRect, PanesRect, XSkalaRect, YSkalaRect, ZSkalaRect, KnopfRect;
    int PaneHoehe = 0, PaneOffset = 0;
    bool ReduzierteForm = false;

    // Plain options (read by the options sheet, printing and export).
    bool StaticCurvesOn = false;
    float EditGitterX = 1, EditGitterY = 1;
    unsigned HintergrundKurvenAlpha = 170, MarkenAlpha1 = 130, MarkenAlpha2 = 100;
    bool MausPositionZeigen = false;
    bool CursorBereichSchattieren = true;
    int RenderEngine = 0;
    CString Titel = L"Scope", Untertitel1, Untertitel2, ZeitstempelText;
    bool ZeitstempelAutomatisch = true;
    int GrafikFormat = 1;  // 0 WMF, 1 PNG, 2 PNG in high resolution
    bool DruckLaeuft = false;
    int Papierformat = 0;  // 0 automatic, 1 portrait, 2 landscape
    bool ZweiSpalten = true;
    bool FarbenFuerWeiss = true;
    int Linienbreite = 2;
    int SchriftGroesse = 33;
    std::function<void()> BesitzerFunktion;
    CString BesitzerMenuetext;
    int PopupMenueFunktion = 0;
    bool AbsXAchseMoeglich = true;

protected:
    void GlobalesMinMaxBerechnen();
    bool GlobalenYBereichBerechnen();
    void GlobaleYSkalaVerteilen();
    void GlobaleYAchseSetzen(bool on);

private:
    struct Axis;
    Axis AxisOf(int bit);
    void SetPaneY(int pane, traceon::ScaleDivision const& s);
    traceon::ScaleDivision PaneY(int pane) const;
    void ForEachPane(int pane, std::function<void(int)> const& action);
    void ResetPaneRanges(std::array<bool, MaxPanes>& seen);
    void Notify(unsigned message, uintptr_t wParam, intptr_t lParam = 0);
    void Stamped();
    CnScopeCurve* Curve(int number) const;
    void RemoveCurveFromList(CnScopeCurve* curve);
    void TakeOverUnits(CVisDataItem const& item, unsigned pane, bool onlyNonEmpty);

    void CreateWindowObjects();
    // After curves came or went: panes repainted, sheet refreshed, cursor values of the curve
    // (or all, for -1) recomputed.
    void CurvesChanged(int number);
    void PanesTakeOverScales();
    void PanesScalesAdjusted();
    void RepaintAllPanes() const;
    // The pane rebuilds its prepared drawing (legend inside the pane, colours, names).
    void PaneDarstellungGeaendert(unsigned pane) const;
    // After a scaling: the scale areas of the axes recompute (z when shown), the panes take
    // over new steps or only the new position, panes and (for y) legends repaint.
    void ShowScales(int axes, bool newSteps);
    // A scope on the screen relabels its scales, refreshes its panes and lays itself out again.
    void ShowLoadedScaling();

    CnScopeCurveList KurvenListe;
    CnObjectPool<KurvenMarke> FreeMarks{16};
    CnScopeCurve MarkenKurve;
    CursorData_t CursorDaten;
    CnCursorVerwalter CursorVerwalter{this, CursorDaten};

    CWnd* Elternfenster = nullptr;
    CWnd* ElternView = nullptr;
    std::unique_ptr<CWnd> PanesFenster;
    std::unique_ptr<CnScaleArea> XSkala, YSkala, ZSkala;
    std::unique_ptr<CnScaleButtonArea> KnopfLeiste;
    std::unique_ptr<CnScopePropertySheet> EinstellDialog;
    std::unique_ptr<CnKurvenInfoDialog> KurvenInfoDialog;
    std::array<std::unique_ptr<CnScopeWnd9>, MaxPanes> Panes;
    std::unique_ptr<CnLegende[]> Legenden;
};
