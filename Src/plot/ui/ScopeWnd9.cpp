/*
 * Paints one pane of the scope through GDI and keeps vertex records of its curves for Direct3D.
 * New data enters through NeueKurvenDaten, which feeds maps and spectrograms to the pane's
 * picture, fills the curve's record and asks for a redraw. The records sit in KurvenPuffer under
 * the curve's id and are marked free rather than deleted, so their memory can serve another curve.
 * The Direct3D helper may be missing at any time, and the code tests for that.
 */
#include "plot/ui/ScopeWnd9.h"

#include "plot/ui/Direct3DHelper.h"

#include "plot/ScopeCurve.h"

#include "Sibrant/VisDataPolygon.h"
#include "Sibrant/VisDataVector.h"

#include "platform/ui/Dc.h"
#include "platform/ui/Window.h"

BEGIN_MESSAGE_MAP(CnScopeWnd9, CnScopeWndBase)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CnScopeWnd9::CnScopeWnd9(int number) : CnScopeWndBase(number) {}

CnScopeWnd9::~CnScopeWnd9() = default;

// Switching off drops the helper at once; switching on creates none until the next
// PaneRechteckSetzen.
void CnScopeWnd9::Direct3DVerwenden(bool on) {
    m_direct3D = on;
    if (!on)
        m_helper.reset();
}

bool CnScopeWnd9::IsDrawingWithDirect3D() const { return m_helper && m_helper->State() == CDirect3DHelper::StateReady; }

void CnScopeWnd9::PaneRechteckSetzen(CRect const& rect) {
    CnScopeWndBase::PaneRechteckSetzen(rect);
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
    // After a failure the helper is dropped, so a later size change starts with a fresh one.
    if (!m_helper->CreateOrResetDevice(this, Width + 2, Hoehe + 2))
        m_helper.reset();
}

// Also returns a record marked free; null means that no record has this number.
CnScopeWnd9::KurvenVertexDaten const* CnScopeWnd9::VertexData(int number) const {
    auto found = KurvenPuffer.find(number);
    return found == KurvenPuffer.end() ? nullptr : found->second.get();
}

// The record of the number; else the first free one moves over to it; else a new one.
CnScopeWnd9::KurvenVertexDaten& CnScopeWnd9::VertexDataFor(int number) {
    if (auto found = KurvenPuffer.find(number); found != KurvenPuffer.end())
        return *found->second;
    for (auto it = KurvenPuffer.begin(); it != KurvenPuffer.end(); ++it)
        if (!it->second->Belegt) {
            // Taken out before erase, which would otherwise destroy the record. The return below
            // ends the loop, because the iterator is no longer valid. If record 3 is free and 7 is
            // wanted, key 3 disappears and its vertices serve 7.
            std::unique_ptr<KurvenVertexDaten> record = std::move(it->second);
            KurvenPuffer.erase(it);
            return *(KurvenPuffer[number] = std::move(record));
        }
    return *(KurvenPuffer[number] = std::make_unique<KurvenVertexDaten>());
}

void CnScopeWnd9::NeueKurvenDaten(const CnScopeCurve* curve) {
    AnimationsWinkel += AnimationsSchritt;
    CVisDataItem const* item = curve ? curve->Daten : nullptr;
    // Maps and running spectrograms take the data into the pane's picture.
    if (item && (item->DtIsArray() || item->DtIsGrid()))
        NeueDaten3d(curve);
    else if (item && IsSpectrogramRunning())
        NeueSpektrogrammZeile(curve);
    if (m_direct3D && item) {
        KurvenVertexDaten& record = VertexDataFor(curve->Id);
        record.Belegt = true;
        // Set on every call, since a record taken over from another curve still carries that
        // curve's buffer number.
        record.Puffer = curve->Id + ErsterKurvenPuffer;
        const bool vector = item->DtIsVector(), polygon = item->DtIsPolygon();
        const unsigned n = vector    ? static_cast<CVisDataVector const*>(item)->DLen()
                           : polygon ? static_cast<CVisDataPolygon const*>(item)->NPoints()
                                     : 0;
        if (n > 0) {
            // Compares with the last count, whereas the vertices grow by capacity. After 100 and
            // then 60 points, 80 points release the buffer but fit the existing vertices.
            if (n > record.Anzahl && m_helper)
                m_helper->ReleaseVertexBuffer(static_cast<unsigned>(record.Puffer));
            if (n > record.Kapazitaet) {
                record.Vertices.resize(n, D3DVertex{0, 0, 0, 0});
                record.Kapazitaet = n;
            }
            record.Anzahl = n;
            for (unsigned i = 0; i < n; ++i) {
                D3DVertex& v = record.Vertices[i];
                if (vector) {
                    auto const* data = static_cast<CVisDataVector const*>(item);
                    // Calculated from the index instead of summed up, so rounding errors do not
                    // pile up. With a start of 2 and a step of 0.5, point 3 lies at 3.5.
                    v.x = item->XRange().first + static_cast<float>(i) * data->XDelta();
                    v.y = (*data)[i];
                } else {
                    auto const* data = static_cast<CVisDataPolygon const*>(item);
                    v.x = data->Point(i);
                    v.y = data->Value(i);
                }
                v.z = 0;
            }
        }
    }
    Redraw();
}

// Frees the records for reuse but keeps their vertices and buffers.
void CnScopeWnd9::KurvenWischen() {
    for (auto& [number, record] : KurvenPuffer)
        record->Belegt = false;
}

void CnScopeWnd9::KurveEntfernt(int number) {
    auto found = KurvenPuffer.find(number);
    if (found == KurvenPuffer.end())
        return;
    if (m_helper)
        m_helper->ReleaseVertexBuffer(static_cast<unsigned>(found->second->Puffer));
    found->second->Belegt = false;
}

void CnScopeWnd9::OnPaint() {
    // Has to exist before the early return: it validates the window, and without it Windows would
    // keep sending paint messages.
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    if (!Aktiv || client.Width() < 3 || client.Height() < 3 || Width < 3 || Hoehe < 3)
        return;
    // The Direct3D scene would be drawn here with a ready device; without one GDI paints.
    CMemDC memory(paint, this);
    PaneMalen(&memory.GetDC(), client);
}

// Leaves the background alone, which avoids flicker before OnPaint copies the finished picture.
BOOL CnScopeWnd9::OnEraseBkgnd(CDC*) { return 0; }
