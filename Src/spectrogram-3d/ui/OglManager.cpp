/*
 * Shows a curve array as a coloured OpenGL surface in a child window kept over the module's
 * rectangle. Arrays arrive whole or row by row and are handed to the surface, which works from a
 * snapshot of the axis windows and tick counts assembled here. Viewpoint and Render then supply
 * the matrix and the scene for whichever context is passed in. The tick counts are shared state:
 * they fix the visible ends of the axes, so they are recomputed wherever the windows may have
 * changed. The page may not exist yet when the module is made, so window creation is attempted
 * from two places and replots data that came earlier.
 */
#include "spectrogram-3d/ui/OglManager.h"

#include "spectrogram-3d/ui/OglWindow.h"

#include "graphic-modules/GOutputWndContainer.h"

#include "Sibrant/SigCurveArray.h"

#include "platform/ui/Dc.h"
#include "platform/ui/EnhMetaFile.h"
#include "platform/ui/GdiClasses.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(COglManager, CGArrayVisualizer)

int COglManager::s_instances = 0;

namespace {

// Such a context has no place for a live child window, so DrawMe renders the scene into it
// instead.
bool OglPrintsOrRecords(CDC* dc) { return dc->IsPrinting() != FALSE || dynamic_cast<CMetaFileDC*>(dc) != nullptr; }

}  // namespace

COglManager::COglManager()
    : m_surface(std::make_unique<COglSurface>(COglSurface::kSurfaceTemplate, true, 1)),
      m_window(std::make_unique<COglWindow>()) {
    // The number also becomes the child window's control id; the count is not lowered on
    // destruction, so no number is given out twice.
    m_instance = ++s_instances;
    SetArrowKeysMoveSections(true);
}

// The window goes while the surface and this object are still whole, so whatever it calls on its
// owner during teardown finds them alive.
COglManager::~COglManager() {
    if (m_window != nullptr && m_window->GetSafeHwnd() != nullptr)
        m_window->DestroyWindow();
    m_window.reset();
}

void COglManager::Create(CString const& name, CModule* parent) {
    CGArrayVisualizer::Create(name, parent);
    m_window->SetOwner(this);
    // The prefix must be set before AttachOwner, which at once reads settings under keys built
    // from it.
    m_surface->SetPrefix(Name() + L"Surface");
    m_surface->AttachOwner(this);
}

void COglManager::PostCreate() {
    CGArrayVisualizer::PostCreate();
    GetAllTicks();
    if (PageWindow() != nullptr)
        CreateOglWnd(Name());
}

void COglManager::InitialUpdate() { CreateOglWnd(Name()); }

void COglManager::LoadSettings(CResourceSea* sea) { CGArrayVisualizer::LoadSettings(sea); }

// Does nothing without a page or once the window exists, so repeated calls are harmless.
void COglManager::CreateOglWnd(CString const& name) {
    CWnd* page = PageWindow();
    if (page == nullptr || m_window->GetSafeHwnd() != nullptr)
        return;
    m_window->SetOwner(this);
    if (m_window->Create(page, name, static_cast<UINT>(m_instance)) == FALSE)
        return;
    // Display lists need a context, so an array that was set before the window existed is plotted
    // again here; without lists the surface draws nothing on screen.
    if (DieDaten() != nullptr)
        PlotSCA(DieDaten(), DieGrenzen());
    m_window->Invalidate(FALSE);
}

COglGL* COglManager::CurrentGL() { return m_window != nullptr ? m_window->MakeCurrent() : nullptr; }

void COglManager::PlotSigCurveArray(CSigCurveArray* data, CSigCurveArray* limits) {
    CGArrayVisualizer::PlotSigCurveArray(data, limits);
    GetAllTicks();
    if (PageWindow() != nullptr) {
        PlotSCA(DieDaten(), DieGrenzen());
        if (m_window->GetSafeHwnd() != nullptr)
            m_window->Invalidate(FALSE);
    }
}

void COglManager::PlotSCA(CSigCurveArray* data, CSigCurveArray* /*limits*/) { m_surface->SetData(CurrentGL(), data); }

void COglManager::EnterCurves(unsigned row, CSigCurveExt* curve, CSigCurveExt* limit) {
    CGArrayVisualizer::EnterCurves(row, curve, limit);
    EnterCrv(static_cast<int>(row), curve, limit);
    PaintWindow();
}

void COglManager::EnterCrv(int index, CSigCurveExt* /*curve*/, CSigCurveExt* /*limit*/) {
    // A surface made before the array had its rows takes the array now.
    if (!m_surface->HasData() && DieDaten() != nullptr)
        m_surface->SetData(CurrentGL(), DieDaten());
    // Curve i is the surface's row i + 1, because row 0 repeats the first curve. Marking the
    // surface dirty makes the next draw rebuild the neighbouring rows too, whose normals depend on
    // this curve.
    m_surface->BuildRow(CurrentGL(), index + 1);
    m_surface->MarkDirty();
}

// The ticks are refreshed before the base call as well, since XMaxWnd, YMaxWnd and ZMaxWnd depend
// on them.
void COglManager::Ausschnitt(int mode) {
    GetAllTicks();
    CGArrayVisualizer::Ausschnitt(mode);
    // The ticks of the windows as they now are.
    GetAllTicks();
    if (mode != 0)
        m_surface->MarkDirty();
}

int COglManager::GetTicks(float min, float max, float step) {
    if (!(std::isfinite(step) && step > 0.0F) || !std::isfinite(min) || !std::isfinite(max))
        return 1;
    // In single precision: a window of whole steps (0 .. 0.3 by 0.1) gets no extra tick.
    float const n = (max - min) / step;
    // Also catches an empty or reversed window.
    if (!(n > 0.0F))
        return 1;
    // Tested before the cast, so a huge quotient cannot overflow the int.
    if (n >= static_cast<float>(kMaxTicks))
        return kMaxTicks;
    int ticks = static_cast<int>(std::trunc(n));
    // A part step counts as a whole one: 0 to 1 by 0.3 gives 3.33, so 4 ticks, and XMaxWnd then
    // ends at 1.2.
    if (n != std::trunc(n) || (min == 0.0F && max == 0.0F))
        ++ticks;
    return std::max(ticks, 1);
}

void COglManager::GetAllTicks() {
    // The order x, value, z must match the steps in SurfaceFrame, as the surface pairs them by
    // index.
    m_ticks[0] = GetTicks(XWindow().min, XWindow().max, XWindow().step);
    m_ticks[1] = GetTicks(ValueWindow().min, ValueWindow().max, ValueWindow().step);
    m_ticks[2] = GetTicks(ZWindow().min, ZWindow().max, ZWindow().step);
}

float COglManager::XMaxWnd() const { return XWindow().min + static_cast<float>(m_ticks[0]) * XWindow().step; }

float COglManager::ZMaxWnd() const { return ZWindow().min + static_cast<float>(m_ticks[2]) * ZWindow().step; }

float COglManager::YMaxWnd() const {
    if (m_surface->Flat())
        return CGArrayVisualizer::YMaxWnd();
    return ValueWindow().min + static_cast<float>(m_ticks[1]) * ValueWindow().step;
}

COglSurface::Frame COglManager::SurfaceFrame() const {
    COglSurface::Frame f;
    // Limited while still unsigned, so the cast cannot turn a large length negative.
    f.points = static_cast<int>(std::min<unsigned>(CurveLength(), CGArrayManager::kMaxCurveLength));
    f.curves = std::max(Kurvenzahl(), 0);
    f.xMin = XMin();
    f.dx = DX();
    f.zMin = ZMin();
    f.zMax = ZMax();
    f.dz = DZ();
    f.visibleXMin = XWindow().min;
    f.xMaxWnd = XMaxWnd();
    f.visibleYMin = ValueWindow().min;
    f.visibleZMin = ZWindow().min;
    f.zMaxWnd = ZMaxWnd();
    f.ticks = m_ticks;
    f.steps = {XWindow().step, ValueWindow().step, ZWindow().step};
    return f;
}

COLORREF COglManager::GetBackcolor() const {
    if (Transparent() != 0)
        if (auto const* container = dynamic_cast<CGOutputWndContainer const*>(ContainerModule()))
            return container->GetPaperColor();
    return m_background;
}

void COglManager::PaintWindow() {
    if (m_window != nullptr)
        m_window->RenderNow();
}

void COglManager::Viewpoint(COglGL& gl) {
    // OpenGL applies the last call to a vertex first: scale, then the turns about z, y and x, then
    // the shift. Reordering the calls changes the picture.
    gl.LoadIdentity();
    gl.Translate(translation[0], translation[1], translation[2]);
    if (Orientation() == 1) {
        gl.Rotate(static_cast<float>(rotation[0]), 1.0F, 0.0F, 0.0F);
        gl.Rotate(static_cast<float>(rotation[1]), 0.0F, 1.0F, 0.0F);
        gl.Rotate(static_cast<float>(rotation[2]), 0.0F, 0.0F, 1.0F);
        gl.Scale(scale[0], scale[1], scale[2]);
    } else {
        gl.Rotate(static_cast<float>(rotation[0]), 1.0F, 0.0F, 0.0F);
        // In the other orientation the surface is turned a further 90 degrees about y and mirrored
        // in x; the default rotation of 90 thus becomes 180.
        gl.Rotate(static_cast<float>(rotation[1] + 90), 0.0F, 1.0F, 0.0F);
        gl.Rotate(static_cast<float>(rotation[2]), 0.0F, 0.0F, 1.0F);
        gl.Scale(-scale[0], scale[1], scale[2]);
    }
}

void COglManager::Render(COglGL& gl, int immediate) { m_surface->Draw(gl, immediate != 0); }

bool COglManager::MouseMove(unsigned flags, CPoint point) {
    CWnd* page = PageWindow();
    if (page == nullptr || m_window->GetSafeHwnd() == nullptr)
        return true;
    // The page hears the move at the same place on its own window.
    CPoint onPage = point;
    m_window->ClientToScreen(&onPage);
    page->ScreenToClient(&onPage);
    // The casts through short keep negative coordinates intact when the pointer is left of or
    // above the page.
    page->SendMessage(
        WM_MOUSEMOVE, flags,
        MAKELPARAM(static_cast<WORD>(static_cast<short>(onPage.x)), static_cast<WORD>(static_cast<short>(onPage.y))));
    return true;
}

int COglManager::LButtonDown(unsigned, CPoint) { return 1; }
int COglManager::LButtonUp(unsigned, CPoint) { return 1; }
int COglManager::RButtonDown(unsigned, CPoint) { return 1; }
int COglManager::RButtonUp(unsigned, CPoint) { return 1; }

void COglManager::DrawMe(CDC* dc) {
    if (dc == nullptr)
        return;
    CPoint const origin = dc->GetWindowOrg();
    // The shifted origin makes coordinates relative to the module's position; the caller's origin
    // is put back before the base class draws and again at the end.
    dc->SetWindowOrg(-P(XPos()), -P(YPos()));
    CRect const rect = GetUsableRect();
    dc->SetWindowOrg(origin);
    CGArrayVisualizer::DrawMe(dc);
    if (Color() != m_background) {
        m_background = Color();
        if (m_window->GetSafeHwnd() != nullptr)
            m_window->Invalidate(FALSE);
    }
    if (m_window->GetSafeHwnd() == nullptr)
        return;
    dc->SetWindowOrg(-P(XPos()), -P(YPos()));
    if (OglPrintsOrRecords(dc)) {
        m_window->PrintInto(dc, rect);
    } else {
        CRect device = rect;
        dc->LPtoDP(&device);
        // A mapping mode with y pointing up yields a device rectangle with top and bottom swapped.
        device.NormalizeRect();
        m_window->SetWindowPos(nullptr, device.left, device.top, device.Width(), device.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    dc->SetWindowOrg(origin);
}
