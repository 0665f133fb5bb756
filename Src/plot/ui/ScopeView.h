#pragma once
// The document view that shows one scope filling its client area. Programs put it into their
// frames through its run-time class. The view owns the scope, lays it out on every size change,
// passes keys, wheel turns and mouse input on (to the panes in screen coordinates), prints the
// scope through the standard view printing and repeats the scope's common curve operations.
// Main thread only.

#include "plot/ui/Scope.h"

#include "platform/ui/View.h"

#include <memory>
#include "plot/TraceonExport.h"

class CVisDataItem;

class TRACEON_EXPORT CnScopeView : public CView {
    DECLARE_DYNCREATE(CnScopeView)
public:
    // Posted by the scope to its parent view (WM_APP + 500): WPARAM not 0 asks for the print
    // preview, 0 for the printing.
    static constexpr UINT kPrintMessage = CnScope::kPrintMessage;

    CnScope* DasScope() { return Scope.get(); }

    void AlleKurvenAbmelden() { Scope->AlleKurvenAbmelden(); }
    void Autoscale(int axes) { Scope->AutoscaleAusfuehren(axes, -1); }
    void Einfrieren(bool on) { Scope->Einfrieren(on); }
    void KurveAbmelden(int number) { Scope->KurveAbmelden(number); }
    void KurveAusblenden(int number, bool hide) { Scope->KurveAusblenden(static_cast<unsigned>(number), hide); }
    bool KurveIstAusgeblendet(int number) const { return Scope->KurveIstAusgeblendet(number); }
    int KurvenFarbe(int number) const { return Scope->KurvenFarbe(static_cast<unsigned>(number)); }
    void KurvenFarbeSetzen(int number, unsigned colourIndex) {
        Scope->KurvenFarbeSetzen(static_cast<unsigned>(number), colourIndex);
    }
    int KurvenPane(unsigned number) const { return Scope->KurvenPane(number); }
    void KurvenPaneSetzen(unsigned number, unsigned pane) { Scope->KurvenPaneSetzen(number, pane); }
    void NeueDaten(int number, CVisDataItem const* data, bool compare) { Scope->NeueDaten(number, data, compare); }
    int NeueKurveAnmelden(CVisDataItem const* data, bool copy, unsigned colourIndex, unsigned pane, int wishedNumber) {
        return Scope->NeueKurveAnmelden(data, copy, colourIndex, pane, wishedNumber);
    }
    void SkalaAktualisieren() { Scope->SkalaAktualisieren(); }
    void SetEditMode(bool on) { Scope->SetEditMode(on); }
    void StatischeKurven(bool on) { Scope->HatStatischeKurven(on); }
    // Spectra: y zoom not centred, y autoscale not forced to include 0.
    void VorbereitenFuerSpektren();
    // Tracks: centred y zoom, y autoscale with 0, no absolute x axis, popup-menu function 1.
    void VorbereitenFuerTracks();
    // The scope's title and the view's window text.
    void TitelSetzen(CString const& title);
    // The scope's title and subtitles for printing; the window text stays.
    void DruckTexteSetzen(CString const& title, CString const& text1, CString const& text2);
    // Runs the standard print command; with direct the print dialog is skipped for this job.
    void DirektDrucken(bool direct);
    bool IsDirectPrintOn() const { return DirektDruck; }

    void AssertValid() const override;
    void Dump(CDumpContext& dc) const override;
    void OnInitialUpdate() override;
    // Draws nothing: the scope's child windows paint.
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    LRESULT OnScopePrint(WPARAM wParam, LPARAM lParam);

protected:
    CnScopeView();
    ~CnScopeView() override;
    // The message with the client point in screen coordinates to the panes.
    void SendToPanes(UINT message, UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

    std::unique_ptr<CnScope> Scope;
    bool DirektDruck = false;
};
