#pragma once
// The pane the scope creates: the pane base with a Direct3D path and a double-buffered paint
// handler. Here no Direct3D device can be had (CDirect3DHelper never gives one), so the pane
// paints with GDI into a memory DC of its client area; the Direct3D scene is not drawn. The
// curves' vertex data is kept as the scene would draw it.

#include "plot/ui/Direct3DHelper.h"
#include "plot/ui/ScopePane.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>
#include "plot/TraceonExport.h"

class TRACEON_EXPORT CnScopeWnd9 : public CnScopeWndBase {
public:
    explicit CnScopeWnd9(int number = 0);
    ~CnScopeWnd9() override;

    // Asks for Direct3D drawing (on by default) or switches it off; without a device the pane
    // draws with GDI.
    void Direct3DVerwenden(bool on);
    bool IsDirect3DWanted() const { return m_direct3D; }
    // True while a Direct3D device is ready.
    bool IsDrawingWithDirect3D() const;
    void PaneRechteckSetzen(CRect const& rect) override;
    // Takes the curve's points over as vertices (while Direct3D is asked for), feeds maps to the
    // 3D-data picture and a spectrogram pane's lines to its picture, and repaints.
    void NeueKurvenDaten(const CnScopeCurve* curve) override;
    // Every vertex record becomes free for the next curve; records and buffers stay.
    void KurvenWischen() override;
    void KurveEntfernt(int number) override;

    // The vertices of a curve, one per data point (z 0); the vertex buffer is number + 3.
    struct KurvenVertexDaten {
        std::vector<D3DVertex> Vertices;  // its size is the capacity
        uint32_t Kapazitaet = 0;
        uint32_t Anzahl = 0;
        int Puffer = 0;
        bool Belegt = false;
        uint32_t Farbe = 0;
    };
    static constexpr int ErsterKurvenPuffer = 3;
    KurvenVertexDaten const* VertexData(int number) const;
    size_t VertexDataCount() const { return KurvenPuffer.size(); }
    float AnimationAngle() const { return AnimationsWinkel; }

protected:
    // Nothing below 3 x 3 pixels of client or plot area, else the GDI painting through a memory
    // DC; the background is never erased (no flicker).
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    void GeraetVorbereiten();

    KurvenVertexDaten& VertexDataFor(int number);

    bool m_direct3D = true;
    std::unique_ptr<CDirect3DHelper> m_helper;
    float AnimationsSchritt = 0.05f;
    float AnimationsWinkel = 0;
    std::map<int, std::unique_ptr<KurvenVertexDaten>> KurvenPuffer;
};
