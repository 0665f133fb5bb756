/*
 * Draws windows through Direct3D 9: one process-wide IDirect3D9 object is shared and counted by
 * the helpers, while each helper holds its own device, surfaces, font and vertex buffers.
 * Construction probes the display mode, CreateOrResetDevice binds the helper to a window and size,
 * and PrepareDevice sets up render states and surfaces after a create or a reset. A frame can run
 * from the background surface to the offscreen surface, on to the back buffer and out through
 * Present. A reset drops surfaces and vertex buffers, so buffers must be fetched and filled again
 * afterwards.
 */
#include "plot/ui/Direct3DHelper.h"

#include "Bellcove/PrWin.h"
#include "platform/core/CString.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Wnd.h"
#include "platform/ui/Dc.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <utility>

namespace {

// The run time of this system: one adapter in a 32-bit display mode, no multisampling, and no
// device, ever.
class CStandInDirect3D final : public IDirect3D9 {
public:
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override {
        // The count is kept in a local because the member is gone once the object has deleted
        // itself.
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    UINT GetAdapterCount() override { return 1; }
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override {
        if (adapter != D3DADAPTER_DEFAULT || !mode)
            return D3DERR_INVALIDCALL;
        *mode = D3DDISPLAYMODE{};
        mode->Format = D3DFMT_X8R8G8B8;
        return D3D_OK;
    }
    // This answer leaves the shared multisampling flag false, so helpers ask for no multisampling
    // and no automatic depth buffer.
    HRESULT CheckDeviceMultiSampleType(UINT, D3DDEVTYPE, D3DFORMAT, BOOL, D3DMULTISAMPLE_TYPE,
                                       DWORD* quality) override {
        // The quality pointer is optional; the depth check in CheckDisplayMode passes null.
        if (quality)
            *quality = 0;
        return D3DERR_NOTAVAILABLE;
    }
    // CDirect3DHelper::CreateDevice takes this result as final for the process and records it in
    // notAvailable.
    HRESULT CreateDevice(UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS*, IDirect3DDevice9** device) override {
        if (device)
            *device = nullptr;
        return D3DERR_NOTAVAILABLE;
    }

private:
    // Starts at one: the pointer returned by Direct3DCreate9 already carries the caller's
    // reference.
    ULONG m_references = 1;
};

// State common to all helpers. The object lives from the first helper to the last, while the
// factory and the notAvailable flag outlast it.
struct SharedDirect3D {
    Direct3DFactory factory;
    IDirect3D9* object = nullptr;
    unsigned helpers = 0;
    D3DFORMAT displayFormat = D3DFMT_X8R8G8B8;
    bool multisampling = false;
    // Set when device creation answers D3DERR_NOTAVAILABLE, and cleared when a factory is
    // installed.
    bool notAvailable = false;
};

// The local static is built on first use, so helpers may be constructed during static
// initialisation too.
SharedDirect3D& Shared() {
    static SharedDirect3D shared;
    return shared;
}

// Takes the pointer by reference and clears it, so releasing twice does nothing the second time.
template <typename T>
void ReleaseAndClear(T*& object) {
    if (object)
        object->Release();
    object = nullptr;
}

// Debug output and a message box, as every failure of the helper is reported.
void ReportFailure(const CString& text) {
    TRACE(L"%s\n", static_cast<const wchar_t*>(text));
    AfxMessageBox(text, MB_ICONEXCLAMATION);
}

// A device that is not available is the normal state here: one line in the output window for
// the whole process rather than a box for every window that tries.
void ReportNotAvailable(const CString& text) {
    TRACE(L"%s\n", static_cast<const wchar_t*>(text));
    PrWin::Output(text, PrWin::CatInternal, PrWin::StyleLine);
}

// Null for a code without a text; FailureText then returns the heading alone.
const wchar_t* CreateFailureReason(HRESULT result) {
    switch (result) {
    case D3DERR_OUTOFVIDEOMEMORY: return L"Direct3D does not have enough display memory to perform the operation.";
    case D3DERR_NOTAVAILABLE: return L"This device or display adapter does not support the queried technique(s).";
    case D3DERR_INVALIDCALL:
        return L"The method call is invalid. For example, a method's parameter may have an invalid value.";
    default: return nullptr;
    }
}

const wchar_t* ResetFailureReason(HRESULT result) {
    switch (result) {
    case D3DERR_DEVICELOST:
        return L"The device has been lost but cannot be reset at this time. Therefore, rendering is not possible.";
    case D3DERR_INVALIDCALL:
        return L"The method call is invalid. For example, a method's parameter may have an invalid value.";
    case D3DERR_DRIVERINTERNALERROR:
        return L"Internal driver error. Applications should generally shut down when receiving this error.";
    case E_OUTOFMEMORY: return L"Direct3D could not allocate sufficient memory to complete the call.";
    case D3DERR_OUTOFVIDEOMEMORY: return L"Direct3D does not have enough display memory to perform the operation.";
    default: return nullptr;
    }
}

CString FailureText(const wchar_t* heading, const wchar_t* reason) {
    CString text(heading);
    if (reason) {
        text += L"\r\n";
        text += reason;
    }
    return text;
}

D3DMATRIX Identity() {
    D3DMATRIX m{};
    for (int i = 0; i < 4; ++i)
        m.m[i][i] = 1.0f;
    return m;
}

}  // namespace

// An installed factory takes over completely, including the version check. The caller owns the
// returned reference, and null makes InitDirect3D report a failure.
IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
    const Direct3DFactory& factory = Shared().factory;
    if (factory)
        return factory(sdkVersion);
    if (sdkVersion != D3D_SDK_VERSION)
        return nullptr;
    return new CStandInDirect3D;
}

HRESULT D3DXCreateFont(IDirect3DDevice9* device, int height, UINT width, UINT weight, UINT mipLevels, BOOL italic,
                       DWORD charSet, DWORD outputPrecision, DWORD quality, DWORD pitchAndFamily,
                       const wchar_t* faceName, ID3DXFont** font) {
    if (!device || !font)
        return D3DERR_INVALIDCALL;
    D3DXFONT_DESC description;
    description.Height = height;
    description.Width = width;
    description.Weight = weight;
    description.MipLevels = mipLevels;
    description.Italic = italic;
    description.CharSet = static_cast<BYTE>(charSet);
    description.OutputPrecision = static_cast<BYTE>(outputPrecision);
    description.Quality = static_cast<BYTE>(quality);
    description.PitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (faceName)
        std::wcsncpy(description.FaceName, faceName, std::size(description.FaceName) - 1);
    return device->CreateD3DXFont(description, font);
}

// Clears the refusal so that the new factory gets its chance, and returns the old one so the
// caller can put it back. A shared object that already exists stays in use; the factory is asked
// when InitDirect3D next runs.
Direct3DFactory SetDirect3DFactory(Direct3DFactory factory) {
    Shared().notAvailable = false;
    return std::exchange(Shared().factory, std::move(factory));
}

// ---- CDirect3DHelper ------------------------------------------------------------------------

CDirect3DHelper::CDirect3DHelper() {
    // The first helper creates the shared object. If that failed, the pointer is still null and
    // the next helper tries again.
    SharedDirect3D& shared = Shared();
    if (!shared.object)
        InitDirect3D();
    // Counted even without an object, because the destructor counts down in either case.
    ++shared.helpers;
    // Must come before FillPresentParameters, which reads the format and multisampling flag found
    // here.
    CheckDisplayMode();
    m_vertexBuffers.resize(1, nullptr);
    FillPresentParameters();
}

CDirect3DHelper::~CDirect3DHelper() {
    // The device and what was made from it go first; the shared object may be released further
    // down.
    if (m_device)
        ReleaseDevice();
    ReleaseOffscreenDC();
    ReleaseBackgroundDC();
    SharedDirect3D& shared = Shared();
    // The first test keeps the unsigned count from wrapping below zero.
    if (shared.helpers > 0 && --shared.helpers == 0)
        ReleaseAndClear(shared.object);
}

D3DCOLOR CDirect3DHelper::ToD3DColor(COLORREF colour) { return ToD3DColorAlpha(colour, 255); }

// COLORREF holds red in the lowest byte, D3DCOLOR holds blue there, so the two swap places.
// RGB(255, 128, 0) is 0x000080FF and becomes 0xFFFF8000 with alpha 255.
D3DCOLOR CDirect3DHelper::ToD3DColorAlpha(COLORREF colour, unsigned alpha) {
    const DWORD red = colour & 0xFF;
    const DWORD green = (colour >> 8) & 0xFF;
    const DWORD blue = (colour >> 16) & 0xFF;
    return ((alpha & 0xFF) << 24) | (red << 16) | (green << 8) | blue;
}

// Mixes channel by channel, with weight as the share of a in 256ths: 256 gives a, 0 gives b.
// Channels 200 and 100 with weight 64 give (12800 + 19200) / 256 = 125. The weight must stay
// within 0 to 256, as 256 - weight is unsigned.
COLORREF CDirect3DHelper::MixColor(COLORREF a, COLORREF b, unsigned weight) {
    COLORREF mixed = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned ca = (a >> shift) & 0xFF;
        const unsigned cb = (b >> shift) & 0xFF;
        mixed |= ((weight * ca + (256 - weight) * cb) / 256 & 0xFF) << shift;
    }
    return mixed;
}

bool CDirect3DHelper::Direct3DNotAvailable() { return Shared().notAvailable; }

bool CDirect3DHelper::MultisamplingAvailable() { return Shared().multisampling; }

D3DFORMAT CDirect3DHelper::DisplayFormat() { return Shared().displayFormat; }

unsigned CDirect3DHelper::HelperCount() { return Shared().helpers; }

IDirect3D9* CDirect3DHelper::Direct3D() { return Shared().object; }

void CDirect3DHelper::InitDirect3D() {
    SharedDirect3D& shared = Shared();
    shared.object = Direct3DCreate9(D3D_SDK_VERSION);
    if (!shared.object) {
        ReportFailure(L"Failed to initialize Direct3D 9!");
        return;
    }
    // Without an adapter the object is dropped again, so a null pointer is the one sign of failure
    // that later code has to test.
    if (shared.object->GetAdapterCount() == 0) {
        ReportFailure(L"Failed to acces video adapters via Direct3D 9!");
        ReleaseAndClear(shared.object);
    }
}

// Runs for each new helper, so the shared values follow the current display mode. If the mode
// cannot be read, the previous format stays.
void CDirect3DHelper::CheckDisplayMode() {
    SharedDirect3D& shared = Shared();
    IDirect3D9* d3d = shared.object;
    if (!d3d)
        return;
    D3DDISPLAYMODE mode;
    if (SUCCEEDED(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode)))
        shared.displayFormat = mode.Format;
    DWORD quality = 0;
    // The quality value is a number of levels. Level 0, which FillPresentParameters requests,
    // exists if that number is above zero.
    const bool colour =
        SUCCEEDED(d3d->CheckDeviceMultiSampleType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, shared.displayFormat, TRUE,
                                                  D3DMULTISAMPLE_4_SAMPLES, &quality)) &&
        quality > 0;
    // The depth buffer must have the same sample type as the back buffer, so four samples are used
    // if both formats support them.
    const bool depth = SUCCEEDED(d3d->CheckDeviceMultiSampleType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_D16, TRUE,
                                                                 D3DMULTISAMPLE_4_SAMPLES, nullptr));
    shared.multisampling = colour && depth;
}

// Size and window stay zero here; SetWindowAndSize fills them in before a create or reset.
void CDirect3DHelper::FillPresentParameters() {
    const SharedDirect3D& shared = Shared();
    m_present = D3DPRESENT_PARAMETERS{};
    m_present.BackBufferFormat = shared.displayFormat;
    m_present.BackBufferCount = 1;
    m_present.MultiSampleType = shared.multisampling ? D3DMULTISAMPLE_4_SAMPLES : D3DMULTISAMPLE_NONE;
    m_present.MultiSampleQuality = 0;
    // Direct3D 9 permits multisampling with the discard swap effect only.
    m_present.SwapEffect = D3DSWAPEFFECT_DISCARD;
    m_present.Windowed = TRUE;
    if (shared.multisampling) {
        m_present.EnableAutoDepthStencil = TRUE;
        m_present.AutoDepthStencilFormat = D3DFMT_D16;
        m_present.Flags = D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL;
    }
}

void CDirect3DHelper::SetWindowAndSize(CWnd* wnd, unsigned width, unsigned height) {
    // The aspect ratio computed below goes into the projection matrices, so a projection has to be
    // set again to follow a new size. 300 by 200 gives 1.5.
    m_present.BackBufferWidth = width;
    m_present.BackBufferHeight = height;
    m_present.hDeviceWindow = wnd ? wnd->GetSafeHwnd() : nullptr;
    // A window without height (minimised) keeps a usable projection.
    m_aspect = height ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
}

// Serves both first display and resizing: an existing device is reset, which keeps the font
// object; otherwise a new one is created.
bool CDirect3DHelper::CreateOrResetDevice(CWnd* wnd, unsigned width, unsigned height) {
    return m_device ? ResetDevice(wnd, width, height) : CreateDevice(wnd, width, height);
}

bool CDirect3DHelper::CreateDevice(CWnd* wnd, unsigned width, unsigned height) {
    SharedDirect3D& shared = Shared();
    SetWindowAndSize(wnd, width, height);
    m_state = StateNoDevice;
    // Once the run time said no, nobody asks it again.
    if (!shared.object || shared.notAvailable)
        return false;
    // D3DCREATE_FPU_PRESERVE keeps the thread's floating-point precision, which Direct3D 9 would
    // otherwise lower to single for the calling code as well.
    const HRESULT result = shared.object->CreateDevice(
        D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_present.hDeviceWindow,
        D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED | D3DCREATE_FPU_PRESERVE, &m_present, &m_device);
    // Success without a device counts as failure too; the message then has no reason line.
    if (FAILED(result) || !m_device) {
        ReleaseAndClear(m_device);
        m_backBuffer = nullptr;
        const CString text = FailureText(L"Direct3D CreateDevice() failed!", CreateFailureReason(result));
        // This refusal stops attempts by all helpers. Other failures, such as lack of display
        // memory, leave the way open for another try.
        if (result == D3DERR_NOTAVAILABLE) {
            shared.notAvailable = true;
            ReportNotAvailable(text);
        } else {
            ReportFailure(text);
        }
        return false;
    }
    m_state = StateReady;
    PrepareDevice();
    return true;
}

// Needs an existing device. Reset fails while resources in D3DPOOL_DEFAULT or references to the
// back buffer remain, so they are released first and the font lets go of its own through
// OnLostDevice.
bool CDirect3DHelper::ResetDevice(CWnd* wnd, unsigned width, unsigned height) {
    ReleaseSurfaces();
    if (m_font)
        m_font->OnLostDevice();
    SetWindowAndSize(wnd, width, height);
    const HRESULT result = m_device->Reset(&m_present);
    if (FAILED(result)) {
        // The device pointer is kept after a failure, so the next CreateOrResetDevice tries a
        // reset again. Until one succeeds there are no surfaces or vertex buffers.
        m_state = (result == D3DERR_DEVICELOST || result == D3DERR_DRIVERINTERNALERROR) ? StateLost : StateNoDevice;
        ReportFailure(FailureText(L"Direct3D ResetDevice() failed!", ResetFailureReason(result)));
        return false;
    }
    m_state = StateReady;
    PrepareDevice();
    if (m_font)
        m_font->OnResetDevice();
    return true;
}

// Results of the calls are not reported; later users test the surface pointers instead.
// GetBackBuffer adds a reference, which ReleaseSurfaces gives back.
void CDirect3DHelper::PrepareDevice() {
    SetRenderStates();
    m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &m_backBuffer);
    // Both extra surfaces take the size and format of the back buffer, so the copies between them
    // need no scaling.
    const D3DFORMAT format = Shared().displayFormat;
    if (m_useOffscreen)
        m_device->CreateOffscreenPlainSurface(m_present.BackBufferWidth, m_present.BackBufferHeight, format,
                                              D3DPOOL_DEFAULT, &m_offscreen, nullptr);
    if (m_useBackground)
        m_device->CreateOffscreenPlainSurface(m_present.BackBufferWidth, m_present.BackBufferHeight, format,
                                              D3DPOOL_DEFAULT, &m_background, nullptr);
}

// Has to run after each reset, which returns render states to their defaults. Wireframe and
// blending are therefore set only when wanted.
void CDirect3DHelper::SetRenderStates() {
    m_device->SetRenderState(D3DRS_LIGHTING, m_lighting);
    m_device->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
    m_device->SetRenderState(D3DRS_ZENABLE, m_depthBuffer);
    if (m_wireframe)
        m_device->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
    if (m_alphaBlending) {
        // Ordinary transparency: source times alpha plus destination times one minus alpha. Alpha
        // 255 replaces the picture, 0 leaves it unchanged.
        m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        m_device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    }
}

// The device goes last because the other objects were created from it.
void CDirect3DHelper::ReleaseDevice() {
    ReleaseSurfaces();
    ReleaseFont();
    ReleaseAndClear(m_device);
    m_state = StateNoDevice;
}

// Leaves the device and font alive, as ResetDevice needs both. The buffer list keeps its length,
// with null entries.
void CDirect3DHelper::ReleaseSurfaces() {
    ReleaseVertexBuffers();
    // A context still taken from a surface goes back before the surface does.
    ReleaseOffscreenDC();
    ReleaseBackgroundDC();
    ReleaseAndClear(m_backBuffer);
    ReleaseAndClear(m_offscreen);
    ReleaseAndClear(m_background);
}

// D3DERR_DEVICENOTRESET means a reset is possible now and is reported as StateNoDevice, although
// the device pointer still exists. Other failures give StateLost, where the caller has to wait.
int CDirect3DHelper::TestDevice() {
    if (!m_device)
        return StateNoDevice;
    const HRESULT result = m_device->TestCooperativeLevel();
    if (SUCCEEDED(result))
        m_state = StateReady;
    else if (result == D3DERR_DEVICENOTRESET)
        m_state = StateNoDevice;
    else
        m_state = StateLost;
    return m_state;
}

// Borrows the surface's context once and hands out the same wrapper until it is released. The
// surface stays locked meanwhile, so give the context back before copying the surface.
CDC* CDirect3DHelper::SurfaceDeviceContext(IDirect3DSurface9* surface, SurfaceDC& dc) {
    if (!surface)
        return nullptr;
    if (dc.wrapper)
        return dc.wrapper.get();
    HDC handle = nullptr;
    if (FAILED(surface->GetDC(&handle)) || !handle)
        return nullptr;
    auto wrapper = std::make_unique<CDC>();
    // If attaching fails, the handle goes straight back to the surface and dc remains unchanged.
    if (!wrapper->Attach(handle)) {
        surface->ReleaseDC(handle);
        return nullptr;
    }
    dc.dc = handle;
    dc.wrapper = std::move(wrapper);
    return dc.wrapper.get();
}

// A set wrapper marks a borrowed context, so repeated calls do nothing. Detach comes first because
// the handle belongs to the surface and must not go down with the wrapper.
void CDirect3DHelper::ReleaseSurfaceDeviceContext(IDirect3DSurface9* surface, SurfaceDC& dc) {
    if (!dc.wrapper)
        return;
    dc.wrapper->Detach();
    dc.wrapper.reset();
    if (surface)
        surface->ReleaseDC(dc.dc);
    dc.dc = nullptr;
}

CDC* CDirect3DHelper::GetOffscreenDC() { return SurfaceDeviceContext(m_offscreen, m_offscreenDC); }

void CDirect3DHelper::ReleaseOffscreenDC() { ReleaseSurfaceDeviceContext(m_offscreen, m_offscreenDC); }

CDC* CDirect3DHelper::GetBackgroundDC() { return SurfaceDeviceContext(m_background, m_backgroundDC); }

void CDirect3DHelper::ReleaseBackgroundDC() { ReleaseSurfaceDeviceContext(m_background, m_backgroundDC); }

bool CDirect3DHelper::Clear(D3DCOLOR colour) {
    if (!m_device)
        return false;
    const DWORD flags = m_depthBuffer ? D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER : D3DCLEAR_TARGET;
    return SUCCEEDED(m_device->Clear(0, nullptr, flags, colour, 1.0f, 0));
}

// False also when no offscreen surface was requested through m_useOffscreen.
bool CDirect3DHelper::OffscreenToBackBuffer() {
    if (!m_device || !m_offscreen || !m_backBuffer)
        return false;
    return SUCCEEDED(m_device->StretchRect(m_offscreen, nullptr, m_backBuffer, nullptr, D3DTEXF_NONE));
}

// Overwrites the whole offscreen surface, so drawing meant to sit on top of the background must
// follow this call.
bool CDirect3DHelper::BackgroundToOffscreen() {
    if (!m_device || !m_background || !m_offscreen)
        return false;
    return SUCCEEDED(m_device->StretchRect(m_background, nullptr, m_offscreen, nullptr, D3DTEXF_NONE));
}

// With the discard swap effect the back buffer's content is undefined afterwards, so the next
// frame has to fill it completely.
bool CDirect3DHelper::Present() {
    if (!m_device)
        return false;
    return SUCCEEDED(m_device->Present(nullptr, nullptr, nullptr, nullptr));
}

// A font that exists is kept whatever the arguments say; call ReleaseFont first to change face,
// height, weight or slant. Width 0 leaves the width to the font mapper.
bool CDirect3DHelper::InitFont(const wchar_t* face, int height, unsigned weight, bool italic) {
    if (!m_font && m_device)
        D3DXCreateFont(m_device, height, 0, weight, 1, italic ? TRUE : FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face, &m_font);
    return m_font != nullptr;
}

void CDirect3DHelper::ReleaseFont() { ReleaseAndClear(m_font); }

// Returns 0 without a font or text. The length -1 means that the text ends at its terminating
// null.
int CDirect3DHelper::DrawText(const wchar_t* text, RECT* rect, unsigned format, D3DCOLOR colour) {
    if (!m_font || !text)
        return 0;
    return m_font->DrawTextW(nullptr, text, -1, rect, format, colour);
}

IDirect3DVertexBuffer9* CDirect3DHelper::VertexBuffer(unsigned n) const {
    return n < m_vertexBuffers.size() ? m_vertexBuffers[n] : nullptr;
}

// An existing buffer is returned without comparing count, stride or format, so a slot that needs a
// larger one must be released first.
IDirect3DVertexBuffer9* CDirect3DHelper::GetVertexBuffer(unsigned count, unsigned stride, unsigned fvf, unsigned n) {
    if (IDirect3DVertexBuffer9* existing = VertexBuffer(n))
        return existing;
    if (!m_device)
        return nullptr;
    // Widened before adding one, so the largest n cannot wrap to 0. Skipped slots become null:
    // asking for 3 with one slot present adds empty slots 1 and 2.
    if (n >= m_vertexBuffers.size())
        m_vertexBuffers.resize(std::size_t(n) + 1, nullptr);
    IDirect3DVertexBuffer9* buffer = nullptr;
    // On failure the slot stays null and the next call tries again.
    if (FAILED(m_device->CreateVertexBuffer(count * stride, 0, fvf, D3DPOOL_DEFAULT, &buffer, nullptr)))
        ReleaseAndClear(buffer);
    m_vertexBuffers[n] = buffer;
    return buffer;
}

// The slot itself remains, so the numbers of the other buffers do not shift.
void CDirect3DHelper::ReleaseVertexBuffer(unsigned n) {
    if (n < m_vertexBuffers.size())
        ReleaseAndClear(m_vertexBuffers[n]);
}

void CDirect3DHelper::ReleaseVertexBuffers() {
    for (IDirect3DVertexBuffer9*& buffer : m_vertexBuffers)
        ReleaseAndClear(buffer);
}

// Copies to the start of the buffer, with the whole buffer locked. The caller must keep bytes
// within the size given at creation. False if the slot is empty or the lock fails.
bool CDirect3DHelper::FillBuffer(const void* vertices, unsigned bytes, unsigned n) {
    IDirect3DVertexBuffer9* buffer = VertexBuffer(n);
    if (!buffer || !vertices)
        return false;
    void* target = nullptr;
    if (FAILED(buffer->Lock(0, 0, &target, 0)) || !target)
        return false;
    std::memcpy(target, vertices, bytes);
    buffer->Unlock();
    return true;
}

// The count is in vertices, not bytes. The two fill methods differ in vertex size, so the choice
// must match the stride and format given to GetVertexBuffer.
bool CDirect3DHelper::FillVertexBuffer(const void* vertices, unsigned count, unsigned n) {
    return FillBuffer(vertices, count * VertexSize, n);
}

bool CDirect3DHelper::FillTransformedVertexBuffer(const void* vertices, unsigned count, unsigned n) {
    return FillBuffer(vertices, count * TransformedVertexSize, n);
}

void CDirect3DHelper::SetPerspective(float fovDegrees, float zNear, float zFar) {
    if (!m_device)
        return;
    // Left-handed perspective with a vertical field of view.
    const float fov = fovDegrees * 0.01745f;
    // For 53.13 degrees half the angle has a tangent of about 0.5, so yScale is about 2.
    const float yScale = 1.0f / std::tan(fov / 2.0f);
    // Dividing by the aspect ratio keeps squares square: at 1.5 a yScale of 2 gives an xScale of
    // 1.33.
    const float xScale = yScale / m_aspect;
    D3DMATRIX m{};
    m.m[0][0] = xScale;
    m.m[1][1] = yScale;
    m.m[2][2] = zFar / (zFar - zNear);
    // Copies the view depth into w, and the division by w makes distant things smaller. The terms
    // in column 2 map zNear to depth 0 and zFar to depth 1.
    m.m[2][3] = 1.0f;
    m.m[3][2] = -zNear * zFar / (zFar - zNear);
    m_device->SetTransform(D3DTS_PROJECTION, &m);
}

void CDirect3DHelper::SetDefaultPerspective() {
    // With a yScale of about 2 and a distance of 2, the plane z = 0 shows y from -1 to 1 over the
    // full window height, as the flat projection does.
    SetPerspective(53.13f, 1.0f, -10.0f);
    SetViewDistance(2.0f);
}

// No perspective: y from -1 to 1 fills the height, and x from -m_aspect to m_aspect fills the
// width.
void CDirect3DHelper::SetFlatProjection() {
    if (!m_device)
        return;
    D3DMATRIX m = Identity();
    m.m[0][0] = 1.0f / m_aspect;
    m_device->SetTransform(D3DTS_PROJECTION, &m);
    // Moves z = 0 to depth 1, the far edge of the visible range; z = -1 lands at depth 0, the near
    // edge.
    SetViewDistance(1.0f);
}

void CDirect3DHelper::SetViewDistance(float z) {
    if (!m_device)
        return;
    D3DMATRIX m = Identity();
    // Direct3D multiplies row vectors, so a shift stands in the fourth row. A positive z moves the
    // scene away from the viewer. This replaces the whole view matrix.
    m.m[3][2] = z;
    m_device->SetTransform(D3DTS_VIEW, &m);
}
