#pragma once
// The pane windows of a scope: CnScopeWndBase holds what every pane keeps (its number, the
// shown and spectrogram state, the scales it draws with and their pixel transforms) and the
// operations the scope calls; CnScopeWnd9 is the pane the scope creates, which draws with
// Direct3D when a device can be had and with GDI otherwise. Main thread only.

#include "platform/core/Geometry.h"
#include "platform/core/Wnd.h"

#include <memory>
#include <utility>

class CnScope;
class CnScopeCurve;
class CnScopeCurveList;
class CDirect3DHelper;

class CnScopeWndBase : public CWnd {
public:
    static constexpr UINT PaneId = 300;

    explicit CnScopeWndBase(int number = 0) : PaneNummer(number) {}
    ~CnScopeWndBase() override = default;

    // Creates the pane as a hidden child of parent covering the parent's client area.
    virtual bool PaneErzeugen(CnScope* scope, CWnd* parent);
    // Moves the pane; from 2 x 2 pixels on the plot area is the size less the frame and the
    // transforms follow.
    virtual void RechteckSetzen(CRect const& rect);
    virtual void AktivierungGeaendert(bool /*active*/) {}
    virtual void DarstellungGeaendert() {}
    // Takes the scope's x range and this pane's y range over and recomputes the factors.
    virtual void SkalenUebernehmen();
    // Takes the ranges (the pixel offsets) over again with the factors unchanged: the step size
    // did not change.
    virtual void SkalenAngepasst();
    virtual void PaneWischen() {}
    virtual void NeueKurvenDaten(CnScopeCurve* curve) = 0;
    virtual void KurveEntfernt(int /*number*/) {}

    // Shows or hides the pane and tells it.
    void Aktivieren(bool active);
    bool IstAktiv() const { return Aktiv; }
    // A map curve attached to the pane forbids the running spectrogram.
    void KarteAnhaengen(bool attached);
    bool HaeltKarte() const { return Karte; }
    // Refused (false) while the pane holds a map curve; switching on restarts it.
    bool LaufendesSpektrogrammSetzen(bool on);
    bool LaeuftSpektrogramm() const { return Spektrogramm; }

    // Data span of one pixel in x and y.
    std::pair<float, float> PixelAufloesung() const;
    int PosZuPixelX(double x) const;
    int PosZuPixelY(double y) const;
    int Nummer() const { return PaneNummer; }
    int PlotBreite() const { return Breite; }
    int PlotHoehe() const { return Hoehe; }
    double XFaktor() const { return XFak; }
    double YFaktor() const { return YFak; }
    CnScope* Scope() const { return m_scope; }

protected:
    void BereicheLesen();
    void Neuzeichnen();

    int PaneNummer;
    bool Aktiv = false;
    bool Karte = false;
    bool Spektrogramm = false;
    CnScope* m_scope = nullptr;
    CnScopeCurveList* m_kurven = nullptr;
    int Breite = 0, Hoehe = 0;
    double XStart = 0, XEnde = 1, YStart = 0, YEnde = 1;
    // Pixels per unit: column = round((x - XStart) * XFak), row = height - round((y - YStart) * YFak).
    double XFak = 1, YFak = 1;
};

class CnScopeWnd9 : public CnScopeWndBase {
public:
    explicit CnScopeWnd9(int number = 0);
    ~CnScopeWnd9() override;

    // Asks for Direct3D drawing (on by default) or switches it off; without a device the pane
    // draws with GDI.
    void Direct3DVerwenden(bool on);
    bool Direct3DGewuenscht() const { return m_direct3D; }
    // True while a Direct3D device is ready.
    bool ZeichnetMitDirect3D() const;
    void RechteckSetzen(CRect const& rect) override;
    void NeueKurvenDaten(CnScopeCurve* curve) override;

private:
    void GeraetVorbereiten();

    bool m_direct3D = true;
    std::unique_ptr<CDirect3DHelper> m_helper;
};
