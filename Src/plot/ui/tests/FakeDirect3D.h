/*
 * Hands the code under test a chain of fakes in place of the Direct3D run time: FakeDirect3D makes
 * a FakeDevice, which makes the surfaces, buffers and fonts. All of them write to one Record held
 * by reference, so it must outlive them. The record works in both directions: a test sets results,
 * adapter count and multisample quality before a call and reads counters, parameters and drawn
 * items after it. Constructors and destructors keep the alive counts, so a reference that was not
 * given back shows up as a count above 0.
 */
#pragma once
// A recording Direct3D 9 run time for tests: reference-counted objects that note what the plot
// library creates, sets and draws. Surfaces keep their pixels in a memory DC of their size, so a
// test can read back what was drawn into them through GDI.

#include "plot/ui/Direct3DHelper.h"

#include "platform/ui/Gdi.h"

#include <map>
#include <string>
#include <vector>

namespace fakedirect3d {

// Counts references as COM does; the object lives until its last Release.
template <typename Interface>
class Counted : public Interface {
public:
    ULONG AddRef() override { return ++references; }
    ULONG Release() override {
        // The count is copied because the members are gone after delete this.
        const ULONG left = --references;
        if (left == 0)
            delete this;
        return left;
    }
    // Starts at 1 for the creator, so the methods below hand out a new object without calling
    // AddRef.
    ULONG references = 1;
};

struct Record {
    int aliveObjects = 0;
    int aliveDevices = 0;
    int aliveSurfaces = 0;
    int aliveBuffers = 0;
    int takenDCs = 0;
    std::vector<UINT> bufferLengths;
    std::vector<DWORD> bufferFormats;
    std::map<unsigned, DWORD> renderStates;
    // The latest matrix for each state; transformHistory keeps every one in call order.
    std::map<unsigned, D3DMATRIX> transforms;
    std::vector<std::pair<unsigned, D3DMATRIX>> transformHistory;
    std::vector<std::pair<UINT, UINT>> surfaceSizes;
    std::vector<DWORD> clearFlags;
    // From the last CreateDevice or Reset, failed ones included; GetBackBuffer takes its size from
    // here.
    D3DPRESENT_PARAMETERS present;
    DWORD behaviour = 0;
    D3DXFONT_DESC font;
    int fontsCreated = 0;
    std::pair<UINT, UINT> preloaded{0, 0};
    int fontLost = 0, fontReset = 0;
    std::wstring drawnText;
    int drawnCount = 0;
    D3DCOLOR drawnColour = 0;
    int stretches = 0;
    HRESULT createResult = D3D_OK;
    HRESULT resetResult = D3D_OK;
    HRESULT cooperativeLevel = D3D_OK;
    UINT adapters = 1;
    // 0 also means that multisampling is not supported.
    DWORD multisampleQuality = 0;
    bool lockFails = false;
    // What was drawn: primitives (type, first vertex, count) with the bytes of the buffer last
    // filled, and texts of the font (text, rectangle, format, colour).
    struct Primitive {
        D3DPRIMITIVETYPE type;
        UINT start, count;
        UINT stride;
    };
    std::vector<Primitive> primitives;
    std::vector<unsigned char> filled;
    UINT stride = 0;
    struct Text {
        std::wstring text;
        RECT rect;
        DWORD format;
        D3DCOLOR colour;
    };
    std::vector<Text> texts;
};

class FakeSurface : public Counted<IDirect3DSurface9> {
public:
    FakeSurface(Record& r, UINT width, UINT height) : m_r(r) {
        ++m_r.aliveSurfaces;
        m_dc = ::CreateCompatibleDC(nullptr);
        // GDI answers a zero side with a 1 x 1 monochrome bitmap, so zero becomes 1 and the
        // surface keeps its 32-bit colours.
        m_bitmap = ::CreateBitmap(int(width ? width : 1), int(height ? height : 1), 1, 32, nullptr);
        m_previous = ::SelectObject(m_dc, m_bitmap);
    }
    // The bitmap is deselected first, because GDI does not delete one that is still selected into
    // a DC.
    ~FakeSurface() override {
        ::SelectObject(m_dc, m_previous);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
        --m_r.aliveSurfaces;
    }
    // Each call hands out the same context and raises the count, so a test notices a context that
    // was taken twice or not given back.
    HRESULT GetDC(HDC* dc) override {
        *dc = m_dc;
        ++m_r.takenDCs;
        return D3D_OK;
    }
    // The context stays alive until the surface goes, so drawn pixels can still be read after
    // this.
    HRESULT ReleaseDC(HDC) override {
        --m_r.takenDCs;
        return D3D_OK;
    }
    COLORREF Pixel(int x, int y) const { return ::GetPixel(m_dc, x, y); }
    void Fill(COLORREF colour) {
        BITMAP size{};
        ::GetObject(m_bitmap, sizeof size, &size);
        RECT const all{0, 0, size.bmWidth, size.bmHeight};
        HBRUSH brush = ::CreateSolidBrush(colour);
        ::FillRect(m_dc, &all, brush);
        ::DeleteObject(brush);
    }

private:
    Record& m_r;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
};

class FakeBuffer : public Counted<IDirect3DVertexBuffer9> {
public:
    FakeBuffer(Record& r, UINT length) : m_r(r), bytes(length) { ++m_r.aliveBuffers; }
    ~FakeBuffer() override { --m_r.aliveBuffers; }
    // Offset, size and flags are ignored: the pointer is to the first byte whatever part was asked
    // for. On failure *data is left as it was.
    HRESULT Lock(UINT, UINT, void** data, DWORD) override {
        if (m_r.lockFails)
            return D3DERR_INVALIDCALL;
        *data = bytes.data();
        return D3D_OK;
    }
    HRESULT Unlock() override {
        // A copy, so a test can still read the vertices after the buffer is released.
        m_r.filled = bytes;
        return D3D_OK;
    }

    Record& m_r;
    std::vector<unsigned char> bytes;
};

class FakeFont : public Counted<ID3DXFont> {
public:
    explicit FakeFont(Record& r) : m_r(r) {}
    // Text and rectangle are copied, since the caller's may be gone when the test looks. A null
    // rectangle is noted as all zeros, but the text must not be null.
    int DrawTextW(void*, const wchar_t* text, int count, RECT* rect, DWORD format, D3DCOLOR colour) override {
        m_r.texts.push_back({text, rect ? *rect : RECT{}, format, colour});
        m_r.drawnText = text;
        m_r.drawnCount = count;
        m_r.drawnColour = colour;
        return 12;
    }
    HRESULT PreloadCharacters(UINT first, UINT last) override {
        m_r.preloaded = {first, last};
        return D3D_OK;
    }
    HRESULT OnLostDevice() override { return ++m_r.fontLost, D3D_OK; }
    HRESULT OnResetDevice() override { return ++m_r.fontReset, D3D_OK; }

private:
    Record& m_r;
};

class FakeDevice : public Counted<IDirect3DDevice9> {
public:
    explicit FakeDevice(Record& r) : m_r(r) { ++m_r.aliveDevices; }
    ~FakeDevice() override { --m_r.aliveDevices; }
    HRESULT TestCooperativeLevel() override { return m_r.cooperativeLevel; }
    HRESULT Reset(D3DPRESENT_PARAMETERS* p) override {
        m_r.present = *p;
        return m_r.resetResult;
    }
    // Each call makes a new surface, so two back buffers do not share pixels. It is counted as
    // alive but not listed in surfaceSizes.
    HRESULT GetBackBuffer(UINT, UINT, D3DBACKBUFFER_TYPE, IDirect3DSurface9** surface) override {
        *surface = new FakeSurface(m_r, m_r.present.BackBufferWidth, m_r.present.BackBufferHeight);
        return D3D_OK;
    }
    HRESULT CreateOffscreenPlainSurface(UINT w, UINT h, D3DFORMAT, D3DPOOL, IDirect3DSurface9** surface,
                                        HANDLE*) override {
        m_r.surfaceSizes.emplace_back(w, h);
        *surface = new FakeSurface(m_r, w, h);
        return D3D_OK;
    }
    HRESULT CreateVertexBuffer(UINT length, DWORD, DWORD fvf, D3DPOOL, IDirect3DVertexBuffer9** buffer,
                               HANDLE*) override {
        m_r.bufferLengths.push_back(length);
        m_r.bufferFormats.push_back(fvf);
        *buffer = new FakeBuffer(m_r, length);
        return D3D_OK;
    }
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override {
        m_r.renderStates[state] = value;
        return D3D_OK;
    }
    HRESULT Clear(DWORD, const RECT*, DWORD flags, D3DCOLOR, float, DWORD) override {
        // The flags are noted, but no surface changes its pixels.
        m_r.clearFlags.push_back(flags);
        return D3D_OK;
    }
    HRESULT ColorFill(IDirect3DSurface9* surface, const RECT*, D3DCOLOR colour) override {
        // D3DCOLOR is 0xAARRGGBB while GDI wants red in the low byte: 0xFF102030 becomes RGB(0x10,
        // 0x20, 0x30) and the alpha is dropped. The cast relies on the surface being one of these
        // fakes.
        if (surface)
            static_cast<FakeSurface*>(surface)->Fill(RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
        return D3D_OK;
    }
    HRESULT StretchRect(IDirect3DSurface9*, const RECT*, IDirect3DSurface9*, const RECT*,
                        D3DTEXTUREFILTERTYPE) override {
        // No pixels are copied, so a test has to read the source surface to see what was drawn.
        ++m_r.stretches;
        return D3D_OK;
    }
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* m) override {
        m_r.transforms[state] = *m;
        m_r.transformHistory.emplace_back(state, *m);
        return D3D_OK;
    }
    HRESULT SetFVF(DWORD) override { return D3D_OK; }
    HRESULT SetStreamSource(UINT, IDirect3DVertexBuffer9*, UINT, UINT stride) override {
        // Holds for the DrawPrimitive calls that follow, until it is set again.
        m_r.stride = stride;
        return D3D_OK;
    }
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count) override {
        m_r.primitives.push_back({type, start, count, m_r.stride});
        return D3D_OK;
    }
    HRESULT BeginScene() override { return D3D_OK; }
    HRESULT EndScene() override { return D3D_OK; }
    HRESULT Present(const RECT*, const RECT*, HWND, const void*) override { return D3D_OK; }
    HRESULT CreateD3DXFont(const D3DXFONT_DESC& description, ID3DXFont** font) override {
        m_r.font = description;
        ++m_r.fontsCreated;
        *font = new FakeFont(m_r);
        return D3D_OK;
    }

private:
    Record& m_r;
};

class FakeDirect3D : public Counted<IDirect3D9> {
public:
    explicit FakeDirect3D(Record& r) : m_r(r) { ++m_r.aliveObjects; }
    ~FakeDirect3D() override { --m_r.aliveObjects; }
    UINT GetAdapterCount() override { return m_r.adapters; }
    HRESULT GetAdapterDisplayMode(UINT, D3DDISPLAYMODE* mode) override {
        mode->Format = D3DFMT_X8R8G8B8;
        return D3D_OK;
    }
    HRESULT CheckDeviceMultiSampleType(UINT, D3DDEVTYPE, D3DFORMAT, BOOL, D3DMULTISAMPLE_TYPE,
                                       DWORD* quality) override {
        // The quality pointer may be null. One value drives both answers: 2 gives D3D_OK with
        // quality 2, and 0 gives D3DERR_NOTAVAILABLE.
        if (quality)
            *quality = m_r.multisampleQuality;
        return m_r.multisampleQuality ? D3D_OK : D3DERR_NOTAVAILABLE;
    }
    HRESULT CreateDevice(UINT, D3DDEVTYPE, HWND, DWORD behaviour, D3DPRESENT_PARAMETERS* p,
                         IDirect3DDevice9** device) override {
        // Noted before the failure check, so a refused attempt leaves its parameters in the
        // record; *device is then untouched.
        m_r.behaviour = behaviour;
        m_r.present = *p;
        if (FAILED(m_r.createResult))
            return m_r.createResult;
        *device = new FakeDevice(m_r);
        return D3D_OK;
    }

private:
    Record& m_r;
};

}  // namespace fakedirect3d
