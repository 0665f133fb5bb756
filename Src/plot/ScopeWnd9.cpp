#include "plot/ScopeWnd9.h"

#include "plot/Direct3DHelper.h"

#include "platform/ui/Dc.h"
#include "platform/ui/Window.h"

BEGIN_MESSAGE_MAP(CnScopeWnd9, CnScopeWndBase)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CnScopeWnd9::CnScopeWnd9(int number) : CnScopeWndBase(number) {}

CnScopeWnd9::~CnScopeWnd9() = default;

void CnScopeWnd9::Direct3DVerwenden(bool on) {
    m_direct3D = on;
    if (!on)
        m_helper.reset();
}

bool CnScopeWnd9::ZeichnetMitDirect3D() const { return m_helper && m_helper->State() == CDirect3DHelper::StateReady; }

void CnScopeWnd9::RechteckSetzen(CRect const& rect) {
    CnScopeWndBase::RechteckSetzen(rect);
    if (rect.Width() >= 2 && rect.Height() >= 2)
        GeraetVorbereiten();
}

// Once Direct3D is known to be unavailable the pane stays on GDI without asking again.
void CnScopeWnd9::GeraetVorbereiten() {
    if (!m_direct3D || !GetSafeHwnd() || CDirect3DHelper::Direct3DNotAvailable())
        return;
    if (!m_helper) {
        m_helper = std::make_unique<CDirect3DHelper>();
        m_helper->SetUseOffscreenSurface(true);
    }
    if (!m_helper->CreateOrResetDevice(this, Breite + 2, Hoehe + 2))
        m_helper.reset();
}

void CnScopeWnd9::NeueKurvenDaten(CnScopeCurve*) { Neuzeichnen(); }

void CnScopeWnd9::OnPaint() {
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    if (!Aktiv || client.Width() < 3 || client.Height() < 3 || Breite < 3 || Hoehe < 3)
        return;
    // The Direct3D scene would be drawn here with a ready device; without one GDI paints.
    CMemDC memory(paint, this);
    PaneMalen(&memory.GetDC(), client);
}

BOOL CnScopeWnd9::OnEraseBkgnd(CDC*) { return 0; }
