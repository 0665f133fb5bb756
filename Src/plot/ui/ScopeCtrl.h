#pragma once
// A scope in a dialog: a button of the dialog is subclassed as this control, which makes it
// owner drawn and creates the scope's windows as its children, filling the button's area. The
// control itself paints nothing; it lays the scope out, passes size, wheel, key and mouse input
// on and repeats the scope's common curve operations. The scope posts no notifications (the
// control is no view). Main thread only.

#include "plot/ui/Scope.h"

#include "platform/ui/Controls.h"

#include <memory>
#include "plot/TraceonExport.h"

class CVisDataItem;

class TRACEON_EXPORT CnScopeCtrl : public CButton {
public:
    CnScopeCtrl();
    ~CnScopeCtrl() override;
    CnScopeCtrl(CnScopeCtrl const&) = delete;
    CnScopeCtrl& operator=(CnScopeCtrl const&) = delete;

    // The button window, made when the control is not subclassed from a dialog.
    using CButton::Create;
    void PreSubclassWindow() override;
    // Lays the scope out in the item's rectangle; paints nothing.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // Takes effect when the scope is made: call it before Create.
    void ReduzierteFormLayout(bool reduced) { ReduziertesLayout = reduced; }
    // Makes the scope's windows inside the existing button window; a second call does nothing.
    void Create(CRect const& rect);

    CnScope* DasScope() { return Scope.get(); }
    CnScope const* DasScope() const { return Scope.get(); }

    // Forwarded to the scope, which must exist (after Create).
    void AlleKurvenAbmelden() { Scope->AlleKurvenAbmelden(); }
    void Autoscale(int axes) { Scope->AutoscaleAusfuehren(axes, -1); }
    void KurveAbmelden(int number) { Scope->KurveAbmelden(number); }
    void KurveAusblenden(int number, bool hide) { Scope->KurveAusblenden(static_cast<unsigned>(number), hide); }
    bool KurveIstAusgeblendet(int number) const { return Scope->KurveIstAusgeblendet(number); }
    int KurvenFarbe(int number) const { return Scope->KurvenFarbe(static_cast<unsigned>(number)); }
    void KurvenFarbeSetzen(int number, unsigned colourIndex) {
        Scope->KurvenFarbeSetzen(static_cast<unsigned>(number), colourIndex);
    }
    int KurvenPane(int number) const { return Scope->KurvenPane(static_cast<unsigned>(number)); }
    void KurvenPaneSetzen(int number, unsigned pane) { Scope->KurvenPaneSetzen(static_cast<unsigned>(number), pane); }
    void LegendeZeigen(bool show) { Scope->LegendeZeigen(show); }
    void NeueDaten(int number, CVisDataItem const* data) { Scope->NeueDaten(number, data, true); }
    int NeueKurveAnmelden(CVisDataItem const* data, bool copy, unsigned colourIndex, unsigned pane, int wishedNumber) {
        return Scope->NeueKurveAnmelden(data, copy, colourIndex, pane, wishedNumber);
    }
    void SetEditMode(bool on) { Scope->SetEditMode(on); }
    void SkalaAktualisieren() { Scope->SkalaAktualisieren(); }
    // These two do nothing before Create.
    void VorbereitenFuerSpektren();
    void VorbereitenFuerTracks();

    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    void OnMouseMove(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);

protected:
    DECLARE_MESSAGE_MAP()

private:
    // Makes the scope; false when there is one already.
    bool initialize();

    std::unique_ptr<CnScope> Scope;
    bool ReduziertesLayout = true;
};
