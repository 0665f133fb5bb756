#pragma once
// The scope engine: the curve list and the scaling of the x, y and z axes (nice divisions,
// autoscale, zoom, step, position, scroll, remembered scaling, minimum intervals, per-pane y
// scales). Notifications for the parent view go through the ParentMelden hook; a scope without
// one posts nothing. Main thread only.

#include "plot/ScaleDivision.h"
#include "plot/ScopeCurve.h"

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

class CResourceSea;

class CnScope
{
public:
    static constexpr int KeineDatenExceptionCode = traceon::KeineDatenException;
    static constexpr int FalscherDatentypExceptionCode = traceon::FalscherDatentypException;
    static constexpr int MaxPanes = 12;
    static constexpr unsigned MeldungSkalierung = 33269;
    static constexpr unsigned MeldungScrollBeginn = 33270;
    static constexpr unsigned MeldungScroll = 33271;

    CnScope();
    // The scope owns its children (curve list, windows): copies would share them.
    CnScope(CnScope const&) = delete;
    CnScope& operator=(CnScope const&) = delete;
    virtual ~CnScope() = default;

    CnScopeCurveList& DieKurvenListe() { return KurvenListe; }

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
    void KurvenPaneSetzen(unsigned number, unsigned pane);
    void KurveAusblenden(unsigned number, bool hide);
    void KurvenNamenSetzen(int number, CString const& name);
    void KurvenZusatzNamenSetzen(int number, CString const& text);
    void KurvenPanesAufruecken();
    void KurvenPaneEinschieben(unsigned pane);
    void PaneYEinheitenAktualisieren();
    unsigned AktivePanesZaehlen() const;
    // Number of the map curve a pane shows, -1 when none.
    int PaneKarte(unsigned pane) const { return pane < MaxPanes ? PaneKarten[pane] : -1; }

    bool KurvenMarkeSetzen(int number, float x, wchar_t const* text, int row);
    bool KurvenMarkeSetzen(int number, float x1, float x2, wchar_t const* text, int row);
    bool KurvenMarkeFarbeSetzen(int number, float x, uint32_t colour, unsigned alpha);
    bool KurvenMarkeAendernPos(int number, float x, float x1, float x2);
    bool KurvenMarkeAendernIdx(int number, unsigned index, float x1, float x2);
    bool KurvenMarkeBeschriften(int number, float x, wchar_t const* text);
    bool KurvenMarkeLoeschen(int number, float x);
    void KurvenMarkenAlleLoeschen(int number);

    // Options and scaling in a sea, under `name` plus fixed suffixes.
    void EinstellungenSpeichern(CResourceSea* sea, wchar_t const* name);
    void EinstellungenLaden(CResourceSea* sea, wchar_t const* name);
    void SkalierungSpeichern(CResourceSea* sea, wchar_t const* name);
    void SkalierungLaden(CResourceSea* sea, wchar_t const* name, bool redraw);
    // Running spectrogram of a pane; refused while the pane shows a map curve.
    bool LaufendesSpektrogrammSetzen(unsigned pane, bool on);

protected:
    void CursorbewegungMelden(unsigned cursor, float x, bool set);
    // Asks the parent view which curve is meant (when it wants to be asked).
    void KurvenInfoZeigen(CnScopeCurve const* curve, float x);
    void DruckenAuslosesn() { Melden(MeldungDrucken, 0); }
    void PostMessageToParentView(unsigned message, int wParam, int lParam);
    // The pane with the input focus; none while the panes are not windows.
    int FokusPane() const { return -1; }

public:

    // Cursor positions the zoom centres on (filled by the cursor manager).
    void CursorSetzen(int n, bool set, double position) { CursorGesetzt[n] = set; CursorPosition[n] = position; }

    // Entry n of the 29-colour scope palette as a COLORREF; 0 (black) above 28.
    static uint32_t PalettenFarbe(unsigned n);

    // Posts to the parent view; unset for a scope in a plain window, which posts nothing.
    std::function<void(unsigned message, uintptr_t wParam, intptr_t lParam)> ParentMelden;

    // Key-up and wheel input mapped to scaling operations.
    bool Tastatursteuerung(unsigned key);
    bool MausradSteuerung(unsigned keyState, int towardsUser);
    bool GetCursorPos(unsigned cursor, float& x) const;
    void SetCursorPos(unsigned cursor, float x, bool set);
    bool EditModus = false;
    bool CursorbewegungMeldenAn = false;
    bool WelcheKurveMelden = false;
    static constexpr unsigned MeldungDrucken = 33268;
    static constexpr unsigned MeldungCursor = 33274;
    static constexpr unsigned MeldungWelcheKurve = 33277;

    // Scaling state.
    double XDatenMin = 0, XDatenMax = 1, YDatenMin = 0, YDatenMax = 1, ZDatenMin = 0, ZDatenMax = 1;
    double XSkalaMin = 0, XSkalaMax = 1, YSkalaMin = 0, YSkalaMax = 1, ZSkalaMin = 0, ZSkalaMax = 1;
    double XPotenz = 1, XMantisse = 1, YPotenz = 1, YMantisse = 1, ZPotenz = 1, ZMantisse = 1;
    int XExponent = 0, YExponent = 0, ZExponent = 0;
    int XTeilung = 10, YTeilung = 6, ZTeilung = 20;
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
    uint32_t Hintergrundfarbe = PalettenFarbe(24), Gitterfarbe = PalettenFarbe(25), ZusatzFarbe = PalettenFarbe(16);
    bool LegendeSichtbar = true, LegendeInPane = false;
    int Treppen = 0;
    bool Graustufen = false;
    int SpektrogrammRichtung = 2; // 1 horizontal, 2 vertical
    int PixelProKurve = 1;
    bool GitterVorSpektrogramm = false, DoppeltippAutoscale = true, GrosseSchrift = false;
    std::array<bool, MaxPanes> LaufendesSpektrogramm{};
    bool KurvenStapelOffen = false;
    bool Eingefroren = false;
    unsigned AutoscaleIntervall = 1000; // milliseconds
    CMeasuringUnit XEinheit, YEinheit, ZEinheit;
    std::array<CMeasuringUnit, MaxPanes> PaneYEinheit;
    std::array<int, MaxPanes> PaneKarten;
    std::array<bool, 2> CursorGesetzt{};
    std::array<double, 2> CursorPosition{};

protected:
    void GlobalesMinMaxBerechnen();
    bool GlobalenYBereichBerechnen();
    void GlobaleYSkalaVerteilen();
    void GlobaleYAchseSetzen(bool on);

private:
    struct Axis;
    Axis AxisOf(int bit);
    void PaneYSetzen(int pane, traceon::SkalenTeilung const& s);
    traceon::SkalenTeilung PaneY(int pane) const;
    void PanesDurchlaufen(int pane, std::function<void(int)> const& action);
    void PaneBereicheZuruecksetzen(std::array<bool, MaxPanes>& seen);
    void Melden(unsigned message, uintptr_t wParam, intptr_t lParam = 0);
    void Gestempelt();
    void AktivePanesAnpassen();
    CnScopeCurve* Kurve(int number) const;
    void KurveAusListe(CnScopeCurve* curve);
    void EinheitenUebernehmen(CVisDataItem const& item, unsigned pane, bool onlyNonEmpty);

    CnScopeCurveList KurvenListe;
    CnObjectPool<KurvenMarke> FreieMarken{16};
    CnScopeCurve MarkenKurve;
};
