#pragma once
// CDirect3DHelper: one Direct3D 9 device for one window of the plot library (the scope's
// Direct3D pane, the gauges and indicators of the instruments), with its back buffer, up to two
// off-screen surfaces reachable through GDI device contexts, numbered vertex buffers, one text
// font and the projection and view transforms. All helpers of the process share one Direct3D
// object. User-interface thread only: the helper and the shared object take no locks.
//
// There is no Direct3D on this system: the interfaces below are the part of Direct3D 9 and D3DX
// the plot library calls, and the run time behind Direct3DCreate9 is a stand-in whose every
// device creation ends as D3DERR_NOTAVAILABLE. The first such failure sets the process-wide
// "not available" flag and is reported once to the output window (no message box per window);
// callers then draw with GDI. Another run time can be installed (SetDirect3DFactory).

#include "platform/core/ComSupport.h"
#include "platform/core/WinTypes.h"

#include <functional>
#include <memory>
#include <vector>
#include "plot/TraceonExport.h"

class CDC;
class CWnd;
struct HDC__;
using HDC = HDC__*;

// ---- The Direct3D 9 interface as far as the plot library uses it ------------------------------

using D3DCOLOR = DWORD;
using D3DFORMAT = unsigned;

constexpr unsigned D3D_SDK_VERSION = 32;
constexpr unsigned D3DADAPTER_DEFAULT = 0;

constexpr D3DFORMAT D3DFMT_UNKNOWN = 0;
constexpr D3DFORMAT D3DFMT_X8R8G8B8 = 22;
constexpr D3DFORMAT D3DFMT_D16 = 80;

constexpr HRESULT D3D_OK = S_OK;
constexpr HRESULT D3DERR_WRONGTEXTUREFORMAT = static_cast<HRESULT>(0x88760818);
constexpr HRESULT D3DERR_DRIVERINTERNALERROR = static_cast<HRESULT>(0x88760827);
constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017C);
constexpr HRESULT D3DERR_DEVICELOST = static_cast<HRESULT>(0x88760868);
constexpr HRESULT D3DERR_DEVICENOTRESET = static_cast<HRESULT>(0x88760869);
constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086A);
constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086C);

enum D3DDEVTYPE : unsigned {
    D3DDEVTYPE_HAL = 1,
    D3DDEVTYPE_REF = 2
};
enum D3DMULTISAMPLE_TYPE : unsigned {
    D3DMULTISAMPLE_NONE = 0,
    D3DMULTISAMPLE_4_SAMPLES = 4
};
enum D3DSWAPEFFECT : unsigned {
    D3DSWAPEFFECT_DISCARD = 1
};
enum D3DPOOL : unsigned {
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2
};
enum D3DBACKBUFFER_TYPE : unsigned {
    D3DBACKBUFFER_TYPE_MONO = 0
};
enum D3DTEXTUREFILTERTYPE : unsigned {
    D3DTEXF_NONE = 0
};
enum D3DTRANSFORMSTATETYPE : unsigned {
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    D3DTS_WORLD = 256
};
enum D3DPRIMITIVETYPE : unsigned {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6
};
enum D3DRENDERSTATETYPE : unsigned {
    D3DRS_ZENABLE = 7,
    D3DRS_FILLMODE = 8,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_LIGHTING = 137,
    D3DRS_AMBIENT = 139,
    D3DRS_BLENDOP = 171
};
constexpr DWORD D3DFILL_WIREFRAME = 2;
constexpr DWORD D3DBLEND_SRCALPHA = 5;
constexpr DWORD D3DBLEND_INVSRCALPHA = 6;
constexpr DWORD D3DBLENDOP_ADD = 1;
constexpr DWORD D3DCLEAR_TARGET = 1;
constexpr DWORD D3DCLEAR_ZBUFFER = 2;
constexpr DWORD D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL = 2;
constexpr DWORD D3DCREATE_FPU_PRESERVE = 0x02;
constexpr DWORD D3DCREATE_MULTITHREADED = 0x04;
constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr DWORD D3DFVF_XYZ = 0x002;
constexpr DWORD D3DFVF_XYZRHW = 0x004;
constexpr DWORD D3DFVF_DIFFUSE = 0x040;

struct TRACEON_EXPORT D3DDISPLAYMODE {
    UINT Width = 0, Height = 0, RefreshRate = 0;
    D3DFORMAT Format = D3DFMT_UNKNOWN;
};

struct TRACEON_EXPORT D3DPRESENT_PARAMETERS {
    UINT BackBufferWidth = 0;
    UINT BackBufferHeight = 0;
    D3DFORMAT BackBufferFormat = D3DFMT_UNKNOWN;
    UINT BackBufferCount = 0;
    D3DMULTISAMPLE_TYPE MultiSampleType = D3DMULTISAMPLE_NONE;
    DWORD MultiSampleQuality = 0;
    D3DSWAPEFFECT SwapEffect = D3DSWAPEFFECT_DISCARD;
    HWND hDeviceWindow = nullptr;
    BOOL Windowed = FALSE;
    BOOL EnableAutoDepthStencil = FALSE;
    D3DFORMAT AutoDepthStencilFormat = D3DFMT_UNKNOWN;
    DWORD Flags = 0;
    UINT FullScreen_RefreshRateInHz = 0;
    UINT PresentationInterval = 0;
};

struct TRACEON_EXPORT D3DMATRIX {
    float m[4][4];
};

struct TRACEON_EXPORT D3DXFONT_DESC {
    int Height = 0;
    UINT Width = 0;
    UINT Weight = 0;
    UINT MipLevels = 0;
    BOOL Italic = FALSE;
    BYTE CharSet = 0;
    BYTE OutputPrecision = 0;
    BYTE Quality = 0;
    BYTE PitchAndFamily = 0;
    wchar_t FaceName[32] = {};
};

// Reference counted as in COM: Release deletes the object with its last reference.
struct TRACEON_EXPORT ID3DUnknown {
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~ID3DUnknown() = default;
};

struct TRACEON_EXPORT IDirect3DSurface9 : ID3DUnknown {
    virtual HRESULT GetDC(HDC* dc) = 0;
    virtual HRESULT ReleaseDC(HDC dc) = 0;
};

struct TRACEON_EXPORT IDirect3DVertexBuffer9 : ID3DUnknown {
    // sizeToLock 0 locks the whole buffer.
    virtual HRESULT Lock(UINT offsetToLock, UINT sizeToLock, void** data, DWORD flags) = 0;
    virtual HRESULT Unlock() = 0;
};

struct TRACEON_EXPORT ID3DXFont : ID3DUnknown {
    // count -1: the text up to its terminator. The result is the height of the drawn text.
    virtual int DrawTextW(void* sprite, const wchar_t* text, int count, RECT* rect, DWORD format, D3DCOLOR colour) = 0;
    // Prepares the glyphs of the characters first to last (inclusive) ahead of drawing.
    virtual HRESULT PreloadCharacters(UINT first, UINT last) = 0;
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;
};

struct TRACEON_EXPORT IDirect3DDevice9 : ID3DUnknown {
    virtual HRESULT TestCooperativeLevel() = 0;
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) = 0;
    virtual HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface) = 0;
    virtual HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                                IDirect3DSurface9** surface, HANDLE* shared) = 0;
    virtual HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                       IDirect3DVertexBuffer9** buffer, HANDLE* shared) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual HRESULT Clear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR colour, float z, DWORD stencil) = 0;
    virtual HRESULT ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR colour) = 0;
    virtual HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* target,
                                const RECT* targetRect, D3DTEXTUREFILTERTYPE filter) = 0;
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
    virtual HRESULT SetFVF(DWORD fvf) = 0;
    virtual HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) = 0;
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) = 0;
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    virtual HRESULT Present(const RECT* sourceRect, const RECT* targetRect, HWND overrideWindow,
                            const void* dirtyRegion) = 0;
    // The run time's D3DX font for this device (what D3DXCreateFont asks of it).
    virtual HRESULT CreateD3DXFont(const D3DXFONT_DESC& description, ID3DXFont** font) = 0;
};

struct TRACEON_EXPORT IDirect3D9 : ID3DUnknown {
    virtual UINT GetAdapterCount() = 0;
    virtual HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) = 0;
    virtual HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT format, BOOL windowed,
                                               D3DMULTISAMPLE_TYPE samples, DWORD* qualityLevels) = 0;
    virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviour,
                                 D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) = 0;
};

// The Direct3D object of the installed run time; null when it cannot be created.
TRACEON_EXPORT IDirect3D9* Direct3DCreate9(UINT sdkVersion);
TRACEON_EXPORT HRESULT D3DXCreateFont(IDirect3DDevice9* device, int height, UINT width, UINT weight, UINT mipLevels,
                                      BOOL italic, DWORD charSet, DWORD outputPrecision, DWORD quality,
                                      DWORD pitchAndFamily, const wchar_t* faceName, ID3DXFont** font);

// Creates the Direct3D object for Direct3DCreate9. Installing one also clears the process-wide
// "not available" flag, which describes the run time; an empty factory restores the stand-in.
// Returns the factory installed before (empty for the stand-in).
using Direct3DFactory = std::function<IDirect3D9*(UINT sdkVersion)>;
TRACEON_EXPORT Direct3DFactory SetDirect3DFactory(Direct3DFactory factory);

// ---- The helper -------------------------------------------------------------------------------

// Vertex of 16 bytes: position and colour (D3DFVF_XYZ | D3DFVF_DIFFUSE).
struct TRACEON_EXPORT D3DVertex {
    float x, y, z;
    D3DCOLOR colour;
};
// Vertex of 20 bytes: transformed position, reciprocal w and colour (D3DFVF_XYZRHW | D3DFVF_DIFFUSE).
struct TRACEON_EXPORT D3DTransformedVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
};
static_assert(sizeof(D3DVertex) == 16 && sizeof(D3DTransformedVertex) == 20);

class TRACEON_EXPORT CDirect3DHelper {
public:
    static constexpr DWORD VertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE;                // 66
    static constexpr DWORD TransformedVertexFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;  // 68
    static constexpr unsigned VertexSize = 16;
    static constexpr unsigned TransformedVertexSize = 20;

    // Device states.
    static constexpr int StateReady = 0;
    static constexpr int StateLost = 1;      // cannot be reset now
    static constexpr int StateNoDevice = 2;  // no device, or it must be reset

    CDirect3DHelper();
    ~CDirect3DHelper();
    CDirect3DHelper(const CDirect3DHelper&) = delete;
    CDirect3DHelper& operator=(const CDirect3DHelper&) = delete;

    // COLORREF 0x00BBGGRR to the opaque 0xFFRRGGBB, or with alpha (0 ... 255) in the top byte.
    static D3DCOLOR ToD3DColor(COLORREF colour);
    static D3DCOLOR ToD3DColorAlpha(COLORREF colour, unsigned alpha);
    // Each channel (weight * a + (256 - weight) * b) / 256.
    static COLORREF MixColor(COLORREF a, COLORREF b, unsigned weight);

    // Process-wide: set by a creation that reported D3DERR_NOTAVAILABLE; users then draw with GDI.
    static bool Direct3DNotAvailable();
    static bool MultisamplingAvailable();
    static D3DFORMAT DisplayFormat();
    // Helpers sharing the Direct3D object (0 when there is none).
    static unsigned HelperCount();
    static IDirect3D9* Direct3D();

    // Set by the owner before the device is created.
    void SetUseOffscreenSurface(bool use) { m_useOffscreen = use; }
    void SetUseBackgroundSurface(bool use) { m_useBackground = use; }
    void SetWireframe(bool on) { m_wireframe = on; }
    void SetLighting(bool on) { m_lighting = on; }
    void SetDepthBuffer(bool on) { m_depthBuffer = on; }
    void SetAlphaBlending(bool on) { m_alphaBlending = on; }

    // Resets an existing device to the new size, else creates one; false (with the cause
    // reported) when that fails.
    bool CreateOrResetDevice(CWnd* wnd, unsigned width, unsigned height);
    void ReleaseDevice();
    // 0 ready, 1 lost, 2 no device or must be reset; with a device also stored as the state.
    int TestDevice();

    CDC* GetOffscreenDC();
    void ReleaseOffscreenDC();
    CDC* GetBackgroundDC();
    void ReleaseBackgroundDC();
    // The same under the names the pane and instrument code uses.
    CDC* OffscreenDC() { return GetOffscreenDC(); }
    CDC* BackgroundDC() { return GetBackgroundDC(); }

    bool Clear(D3DCOLOR colour);
    bool OffscreenToBackBuffer();
    bool BackgroundToOffscreen();
    // Presents the back buffer in the device window.
    bool Present();

    // Creates the font once; true when a font exists.
    bool InitFont(const wchar_t* face, int height, unsigned weight, bool italic);
    void ReleaseFont();
    // Needs a font; the text is zero-terminated. The result is the drawn height (0 without font).
    int DrawText(const wchar_t* text, RECT* rect, unsigned format, D3DCOLOR colour);

    // Buffer n; a missing one is created with count * stride bytes (the slots grow to n + 1).
    IDirect3DVertexBuffer9* GetVertexBuffer(unsigned count, unsigned stride, unsigned fvf, unsigned n);
    void ReleaseVertexBuffer(unsigned n);
    void ReleaseVertexBuffers();
    bool FillVertexBuffer(const void* vertices, unsigned count, unsigned n);
    bool FillTransformedVertexBuffer(const void* vertices, unsigned count, unsigned n);

    void SetPerspective(float fovDegrees, float zNear, float zFar);
    void SetDefaultPerspective();
    void SetFlatProjection();
    void SetViewDistance(float z);

    IDirect3DDevice9* Device() const { return m_device; }
    int State() const { return m_state; }
    IDirect3DSurface9* BackBuffer() const { return m_backBuffer; }
    IDirect3DSurface9* OffscreenSurface() const { return m_offscreen; }
    IDirect3DSurface9* BackgroundSurface() const { return m_background; }
    unsigned BackBufferWidth() const { return m_present.BackBufferWidth; }
    unsigned BackBufferHeight() const { return m_present.BackBufferHeight; }
    float AspectRatio() const { return m_aspect; }
    const D3DPRESENT_PARAMETERS& PresentParameters() const { return m_present; }
    unsigned VertexBufferSlots() const { return static_cast<unsigned>(m_vertexBuffers.size()); }
    // Null for a missing slot or buffer.
    IDirect3DVertexBuffer9* VertexBuffer(unsigned n) const;
    ID3DXFont* Font() const { return m_font; }

private:
    struct SurfaceDC {
        HDC dc = nullptr;
        std::unique_ptr<CDC> wrapper;  // only while the context is taken
    };

    static void InitDirect3D();
    static void CheckDisplayMode();
    void FillPresentParameters();
    void SetWindowAndSize(CWnd* wnd, unsigned width, unsigned height);
    bool CreateDevice(CWnd* wnd, unsigned width, unsigned height);
    bool ResetDevice(CWnd* wnd, unsigned width, unsigned height);
    void PrepareDevice();
    void ReleaseSurfaces();
    void SetRenderStates();
    CDC* SurfaceDeviceContext(IDirect3DSurface9* surface, SurfaceDC& dc);
    void ReleaseSurfaceDeviceContext(IDirect3DSurface9* surface, SurfaceDC& dc);
    bool FillBuffer(const void* vertices, unsigned bytes, unsigned n);

    IDirect3DDevice9* m_device = nullptr;
    int m_state = StateNoDevice;
    IDirect3DSurface9* m_backBuffer = nullptr;
    IDirect3DSurface9* m_offscreen = nullptr;
    IDirect3DSurface9* m_background = nullptr;
    float m_aspect = 1.0f;
    bool m_useOffscreen = false;
    bool m_useBackground = false;
    D3DPRESENT_PARAMETERS m_present;
    bool m_wireframe = false;
    bool m_lighting = false;
    bool m_depthBuffer = false;
    bool m_alphaBlending = false;
    SurfaceDC m_offscreenDC;
    SurfaceDC m_backgroundDC;
    std::vector<IDirect3DVertexBuffer9*> m_vertexBuffers;
    ID3DXFont* m_font = nullptr;
};
