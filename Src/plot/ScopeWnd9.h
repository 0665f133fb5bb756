#pragma once
// The pane the scope creates: the pane base with a Direct3D path and a double-buffered paint
// handler. Here no Direct3D device can be had (CDirect3DHelper never gives one), so the pane
// paints with GDI into a memory DC of its client area; the Direct3D scene is not drawn.

#include "plot/ScopePane.h"

#include <memory>

class CDirect3DHelper;
class CPaintDC;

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

protected:
    // Nothing below 3 x 3 pixels of client or plot area, else the GDI painting through a memory
    // DC; the background is never erased (no flicker).
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    void GeraetVorbereiten();

    bool m_direct3D = true;
    std::unique_ptr<CDirect3DHelper> m_helper;
};
