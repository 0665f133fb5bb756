// Direct3D helper: the stand-in run time (no device, reported once, GDI from then on) and, over a
// recording run time, the device life cycle, surfaces, vertex buffers, font and transforms.

#include "plot/ui/Direct3DHelper.h"
#include "plot/ui/tests/FakeDirect3D.h"

#include "Bellcove/PrWin.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/Dc.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace fakedirect3d;

// Records message boxes and output-window lines while a test runs.
class Direct3DHelperTest : public ::testing::Test {
protected:
    // The hook and the output handler capture this, so TearDown must take them back; a later
    // message would otherwise write into a destroyed fixture. The hook answers IDOK without
    // showing anything, so a reported failure does not stop the run.
    void SetUp() override {
        platform::ui::StartForTests();
        SetDirect3DFactory({});
        m_previousBox = platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT type) {
            boxes.emplace_back(static_cast<const wchar_t*>(text));
            boxTypes.push_back(type);
            return IDOK;
        });
        m_previousOutput = PrWin::InstallOutputHandler(
            [this](PrWin::Category, PrWin::Style, const wchar_t* text) { outputLines.emplace_back(text); });
    }
    void TearDown() override {
        SetDirect3DFactory({});
        platform::SetMessageBoxHook(m_previousBox);
        PrWin::InstallOutputHandler(m_previousOutput);
    }
    // Call this before the first helper of a test is made, because that is when the factory is
    // asked for the Direct3D object. A version other than D3D_SDK_VERSION gets null, so a wrong
    // request shows up as a failed start.
    void UseFakeRunTime() {
        SetDirect3DFactory(
            [this](UINT version) -> IDirect3D9* { return version == D3D_SDK_VERSION ? new FakeDirect3D(r) : nullptr; });
    }

    // The fakes hold a reference to this record and write to it even while being destroyed, so the
    // helpers that own them must go first. As locals of the test bodies they do.
    Record r;
    std::vector<std::wstring> boxes;
    std::vector<UINT> boxTypes;
    std::vector<std::wstring> outputLines;

private:
    platform::MessageBoxHook m_previousBox;
    PrWin::OutputHandler m_previousOutput;
};

const wchar_t* const kNotAvailable =
    L"Direct3D CreateDevice() failed!\r\nThis device or display adapter does not support the queried technique(s).";

// The not-available flag belongs to the process and not to a helper, and it must be clear when
// this test begins. The first failed creation sets it and writes the one output line; later calls
// on either helper fail without writing again.
TEST_F(Direct3DHelperTest, StandInHasNoDeviceAndSaysSoOnceForTheProcess) {
    {
        CDirect3DHelper first;
        CDirect3DHelper second;
        EXPECT_EQ(2u, CDirect3DHelper::HelperCount());
        ASSERT_NE(nullptr, CDirect3DHelper::Direct3D());
        EXPECT_EQ(unsigned(D3DFMT_X8R8G8B8), CDirect3DHelper::DisplayFormat());
        EXPECT_FALSE(CDirect3DHelper::MultisamplingAvailable());
        EXPECT_FALSE(CDirect3DHelper::Direct3DNotAvailable());

        first.SetUseOffscreenSurface(true);
        EXPECT_FALSE(first.CreateOrResetDevice(nullptr, 300, 200));
        EXPECT_TRUE(CDirect3DHelper::Direct3DNotAvailable());
        EXPECT_FALSE(second.CreateOrResetDevice(nullptr, 100, 100));
        EXPECT_FALSE(first.CreateOrResetDevice(nullptr, 300, 200));
        EXPECT_EQ(std::vector<std::wstring>{kNotAvailable}, outputLines);
        EXPECT_TRUE(boxes.empty());

        // Every use without a device fails quietly.
        EXPECT_EQ(nullptr, first.Device());
        EXPECT_EQ(CDirect3DHelper::StateNoDevice, first.TestDevice());
        EXPECT_EQ(nullptr, first.GetOffscreenDC());
        EXPECT_EQ(nullptr, first.GetVertexBuffer(10, 16, 66, 0));
        D3DVertex v{};
        EXPECT_FALSE(first.FillVertexBuffer(&v, 1, 0));
        EXPECT_FALSE(first.Clear(0));
        EXPECT_FALSE(first.OffscreenToBackBuffer());
        EXPECT_FALSE(first.Present());
        EXPECT_FALSE(first.InitFont(L"Tahoma", 12, 400, false));
        RECT rect{0, 0, 10, 10};
        EXPECT_EQ(0, first.DrawText(L"x", &rect, 0, 0));
        first.SetDefaultPerspective();
        first.SetFlatProjection();
        // The requested size is kept although no device came of it: 300 / 200 = 1.5.
        EXPECT_EQ(300u, first.BackBufferWidth());
        EXPECT_FLOAT_EQ(1.5f, first.AspectRatio());
    }
    EXPECT_EQ(0u, CDirect3DHelper::HelperCount());
    EXPECT_EQ(nullptr, CDirect3DHelper::Direct3D());
    // The flag outlives the helpers.
    CDirect3DHelper later;
    EXPECT_TRUE(CDirect3DHelper::Direct3DNotAvailable());
    EXPECT_FALSE(later.CreateOrResetDevice(nullptr, 10, 10));
    EXPECT_EQ(1u, outputLines.size());
}

TEST_F(Direct3DHelperTest, ColourConversions) {
    // COLORREF keeps red in the low byte and D3DCOLOR keeps blue there, so the two change places;
    // the plain conversion adds an opaque alpha of 0xFF.
    EXPECT_EQ(0xFF112233u, CDirect3DHelper::ToD3DColor(RGB(0x11, 0x22, 0x33)));
    EXPECT_EQ(0x80FF0000u, CDirect3DHelper::ToD3DColorAlpha(RGB(255, 0, 0), 0x80));
    EXPECT_EQ(0x000000FFu, CDirect3DHelper::ToD3DColorAlpha(RGB(0, 0, 255), 0));
    // The weight of the first colour runs from 0 to 256. At 192 the red is 255 * 192 / 256 =
    // 191.25 and the green 255 * 64 / 256 = 63.75, cut down to 191 and 63.
    EXPECT_EQ(RGB(255, 0, 0), CDirect3DHelper::MixColor(RGB(255, 0, 0), RGB(0, 0, 255), 256));
    EXPECT_EQ(RGB(0, 0, 255), CDirect3DHelper::MixColor(RGB(255, 0, 0), RGB(0, 0, 255), 0));
    EXPECT_EQ(RGB(191, 63, 0), CDirect3DHelper::MixColor(RGB(255, 0, 0), RGB(0, 255, 0), 192));
}

TEST_F(Direct3DHelperTest, HelpersShareOneObjectUntilTheLastGoes) {
    UseFakeRunTime();
    auto first = std::make_unique<CDirect3DHelper>();
    auto second = std::make_unique<CDirect3DHelper>();
    EXPECT_EQ(1, r.aliveObjects);
    // The object belongs to all helpers together, so the end of the one that created it must not
    // release it while another lives.
    first.reset();
    EXPECT_EQ(1, r.aliveObjects);
    second.reset();
    EXPECT_EQ(0, r.aliveObjects);
}

TEST_F(Direct3DHelperTest, RunTimeFailuresAreShownInBoxes) {
    // Each scope below ends its helper, so that the next one is again the first and asks the
    // factory set at that time.
    SetDirect3DFactory([](UINT) -> IDirect3D9* { return nullptr; });
    {
        CDirect3DHelper helper;
        EXPECT_EQ(nullptr, CDirect3DHelper::Direct3D());
        EXPECT_FALSE(helper.CreateOrResetDevice(nullptr, 10, 10));
    }
    // With no adapters the object is created but released again at once, so none is alive while
    // the helper still is. The failed device creation above adds no box of its own, hence two
    // boxes in all.
    r.adapters = 0;
    UseFakeRunTime();
    {
        CDirect3DHelper helper;
        EXPECT_EQ(0, r.aliveObjects);
    }
    EXPECT_EQ((std::vector<std::wstring>{L"Failed to initialize Direct3D 9!",
                                         L"Failed to acces video adapters via Direct3D 9!"}),
              boxes);
    EXPECT_EQ(UINT(MB_ICONEXCLAMATION), boxTypes.at(0));
}

TEST_F(Direct3DHelperTest, CreatedDeviceGetsParametersStatesAndSurfaces) {
    struct Case {
        DWORD quality;
        bool alpha, wireframe, depth;
    } const cases[] = {{0, false, false, false}, {2, true, true, true}};
    for (const Case& c : cases) {
        // The record can be replaced here because the previous round's helper is gone, and its
        // fakes with it. It must be replaced, since the checks below look for render states that
        // were not set.
        r = Record{};
        r.multisampleQuality = c.quality;
        UseFakeRunTime();
        CDirect3DHelper helper;
        helper.SetUseOffscreenSurface(true);
        helper.SetUseBackgroundSurface(c.alpha);
        helper.SetAlphaBlending(c.alpha);
        helper.SetWireframe(c.wireframe);
        helper.SetDepthBuffer(c.depth);
        ASSERT_TRUE(helper.CreateOrResetDevice(nullptr, 400, 100));
        EXPECT_EQ(CDirect3DHelper::StateReady, helper.State());
        EXPECT_EQ(0x26u, r.behaviour);
        EXPECT_EQ(400u, r.present.BackBufferWidth);
        EXPECT_EQ(100u, r.present.BackBufferHeight);
        EXPECT_EQ(1u, r.present.BackBufferCount);
        EXPECT_EQ(TRUE, r.present.Windowed);
        // With a quality of 2 the fake reports multisampling as supported and the helper asks for
        // four samples; with 0 it asks for none.
        EXPECT_EQ(c.quality ? D3DMULTISAMPLE_4_SAMPLES : D3DMULTISAMPLE_NONE, r.present.MultiSampleType);
        EXPECT_EQ(c.quality ? TRUE : FALSE, r.present.EnableAutoDepthStencil);
        EXPECT_EQ(c.quality ? D3DFMT_D16 : D3DFMT_UNKNOWN, r.present.AutoDepthStencilFormat);
        EXPECT_EQ(c.quality ? D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL : 0u, r.present.Flags);
        EXPECT_FLOAT_EQ(4.0f, helper.AspectRatio());
        EXPECT_EQ(0xFFFFFFFFu, r.renderStates[D3DRS_AMBIENT]);
        EXPECT_EQ(c.depth ? 1u : 0u, r.renderStates[D3DRS_ZENABLE]);
        // Looked up with count, since operator[] would add the missing state. Fill mode and
        // blending are expected to be left unset when off, not set to a default.
        EXPECT_EQ(c.wireframe, r.renderStates.count(D3DRS_FILLMODE) == 1);
        EXPECT_EQ(c.alpha, r.renderStates.count(D3DRS_ALPHABLENDENABLE) == 1);
        if (c.alpha) {
            EXPECT_EQ(D3DBLEND_SRCALPHA, r.renderStates[D3DRS_SRCBLEND]);
            EXPECT_EQ(D3DBLEND_INVSRCALPHA, r.renderStates[D3DRS_DESTBLEND]);
        }
        EXPECT_NE(nullptr, helper.BackBuffer());
        EXPECT_NE(nullptr, helper.OffscreenSurface());
        EXPECT_EQ(c.alpha, helper.BackgroundSurface() != nullptr);
        EXPECT_EQ((std::pair<UINT, UINT>(400, 100)), r.surfaceSizes.at(0));
        EXPECT_TRUE(helper.Clear(0));
        // The target flag 1 plus the depth flag 2 gives 3; the depth buffer is cleared just when
        // it is in use.
        EXPECT_EQ(c.depth ? 3u : 1u, r.clearFlags.back());
        EXPECT_TRUE(helper.OffscreenToBackBuffer());
        EXPECT_EQ(c.alpha, helper.BackgroundToOffscreen());
        helper.ReleaseDevice();
        EXPECT_EQ(CDirect3DHelper::StateNoDevice, helper.State());
        // The surface count includes the back buffer, so it reaches 0 only if the helper gives
        // that back too.
        EXPECT_EQ(0, r.aliveDevices);
        EXPECT_EQ(0, r.aliveSurfaces);
    }
    EXPECT_TRUE(boxes.empty());
}

// D3DERR_NOTAVAILABLE has to stay the last case: it sets the flag that blocks further attempts,
// while after the other failures the same helper may try again. E_FAIL has no text of its own, so
// its box ends after the first line.
TEST_F(Direct3DHelperTest, CreationFailuresNameTheirCause) {
    struct Case {
        HRESULT result;
        const wchar_t* box;  // null: reported to the output window instead
    } const cases[] = {
        {D3DERR_OUTOFVIDEOMEMORY, L"Direct3D CreateDevice() failed!\r\nDirect3D does not have enough display memory "
                                  L"to perform the operation."},
        {D3DERR_INVALIDCALL, L"Direct3D CreateDevice() failed!\r\nThe method call is invalid. For example, a "
                             L"method's parameter may have an invalid value."},
        {E_FAIL, L"Direct3D CreateDevice() failed!"},
        {D3DERR_NOTAVAILABLE, nullptr},
    };
    UseFakeRunTime();
    CDirect3DHelper helper;
    for (const Case& c : cases) {
        boxes.clear();
        outputLines.clear();
        r.createResult = c.result;
        EXPECT_FALSE(helper.CreateOrResetDevice(nullptr, 20, 20));
        EXPECT_EQ(CDirect3DHelper::StateNoDevice, helper.State());
        EXPECT_EQ(nullptr, helper.Device());
        EXPECT_EQ(c.box == nullptr, CDirect3DHelper::Direct3DNotAvailable());
        EXPECT_EQ(c.box ? std::vector<std::wstring>{c.box} : std::vector<std::wstring>{}, boxes);
        EXPECT_EQ(c.box ? 0u : 1u, outputLines.size());
    }
    // After "not available" nobody asks again.
    r.createResult = D3D_OK;
    EXPECT_FALSE(helper.CreateOrResetDevice(nullptr, 20, 20));
    EXPECT_EQ(0, r.aliveDevices);
}

// One device is reset again and again, through successes and failures. A lost device or a driver
// error gives StateLost; lack of memory or an invalid call gives StateNoDevice, yet a later call
// can still bring the device back.
TEST_F(Direct3DHelperTest, ResetAndDeviceTests) {
    struct Case {
        HRESULT result;
        int state;
        const wchar_t* reason;
    } const cases[] = {
        {D3D_OK, CDirect3DHelper::StateReady, nullptr},
        {D3DERR_DEVICELOST, CDirect3DHelper::StateLost,
         L"The device has been lost but cannot be reset at this time. Therefore, rendering is not possible."},
        {D3DERR_DRIVERINTERNALERROR, CDirect3DHelper::StateLost,
         L"Internal driver error. Applications should generally shut down when receiving this error."},
        {E_OUTOFMEMORY, CDirect3DHelper::StateNoDevice,
         L"Direct3D could not allocate sufficient memory to complete the call."},
        {D3DERR_INVALIDCALL, CDirect3DHelper::StateNoDevice,
         L"The method call is invalid. For example, a method's parameter may have an invalid value."},
    };
    UseFakeRunTime();
    CDirect3DHelper helper;
    helper.SetUseOffscreenSurface(true);
    ASSERT_TRUE(helper.CreateOrResetDevice(nullptr, 100, 50));
    ASSERT_TRUE(helper.InitFont(L"Tahoma", 12, 400, false));
    for (const Case& c : cases) {
        r.resetResult = D3D_OK;
        ASSERT_TRUE(helper.CreateOrResetDevice(nullptr, 100, 50));  // surfaces back after a failure
        boxes.clear();
        r.resetResult = c.result;
        // A buffer and a context must be held at this point, or the zero counts after the reset
        // would prove nothing.
        ASSERT_NE(nullptr, helper.GetVertexBuffer(4, 16, 66, 0));
        ASSERT_NE(nullptr, helper.GetOffscreenDC());
        EXPECT_EQ(c.result == D3D_OK, helper.CreateOrResetDevice(nullptr, 60, 30));
        EXPECT_EQ(c.state, helper.State());
        // The fake notes the parameters before it returns its result, so the new width is seen
        // even when the reset fails.
        EXPECT_EQ(60u, r.present.BackBufferWidth);
        // Buffers and surface contexts go before the reset.
        EXPECT_EQ(0, r.aliveBuffers);
        EXPECT_EQ(0, r.takenDCs);
        if (c.reason)
            EXPECT_EQ(std::vector<std::wstring>{std::wstring(L"Direct3D ResetDevice() failed!\r\n") + c.reason}, boxes);
        else
            EXPECT_TRUE(boxes.empty());
    }
    // Each of the 5 cases resets twice, so the font is told of 10 losses. The first reset succeeds
    // in all 5 and the second only for D3D_OK, which makes 6 restorations; the font itself is
    // created once and survives.
    EXPECT_EQ(10, r.fontLost);
    EXPECT_EQ(6, r.fontReset);
    EXPECT_EQ(1, r.fontsCreated);

    struct Level {
        HRESULT result;
        int state;
    } const levels[] = {
        {D3D_OK, 0}, {D3DERR_DEVICENOTRESET, 2}, {D3DERR_DEVICELOST, 1}, {D3DERR_DRIVERINTERNALERROR, 1}, {E_FAIL, 1}};
    // D3DERR_DEVICENOTRESET means that the device can be reset now and gives 2. The other failures
    // give 1, even the general E_FAIL, and the answer is also stored as the state.
    for (const Level& l : levels) {
        r.cooperativeLevel = l.result;
        EXPECT_EQ(l.state, helper.TestDevice());
        EXPECT_EQ(l.state, helper.State());
    }
}

TEST_F(Direct3DHelperTest, VertexBuffersGrowAndFill) {
    UseFakeRunTime();
    CDirect3DHelper helper;
    EXPECT_EQ(1u, helper.VertexBufferSlots());
    ASSERT_TRUE(helper.CreateOrResetDevice(nullptr, 10, 10));
    EXPECT_FALSE(helper.FillTransformedVertexBuffer(nullptr, 0, 2));

    // The last argument is the slot. Asking for slot 3 grows the table to 4 slots without filling
    // those in between; the length is 100 * 16 = 1600 bytes.
    IDirect3DVertexBuffer9* buffer = helper.GetVertexBuffer(100, 16, 66, 3);
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ(4u, helper.VertexBufferSlots());
    EXPECT_EQ(std::vector<UINT>{1600}, r.bufferLengths);
    EXPECT_EQ(std::vector<DWORD>{66}, r.bufferFormats);
    EXPECT_EQ(nullptr, helper.VertexBuffer(1));
    // Count, vertex size and format have no effect on a filled slot, so a caller that needs a
    // larger buffer has to release the slot first.
    EXPECT_EQ(buffer, helper.GetVertexBuffer(5, 20, 68, 3));  // an existing buffer stays
    EXPECT_EQ(1u, r.bufferLengths.size());

    const D3DVertex vertices[2] = {{1, 2, 3, 0xFF00FF00}, {4, 5, 6, 0x80FF0000}};
    ASSERT_TRUE(helper.FillVertexBuffer(vertices, 2, 3));
    // This refers into the fake buffer and ends with it, so it must not be used after slot 3 is
    // released below.
    const auto& bytes = static_cast<FakeBuffer*>(buffer)->bytes;
    EXPECT_EQ(0, std::memcmp(bytes.data(), vertices, sizeof vertices));
    EXPECT_EQ(0, bytes[32]);  // nothing past the two vertices

    ASSERT_NE(nullptr, helper.GetVertexBuffer(3, 20, 68, 1));
    const D3DTransformedVertex transformed[3] = {{1, 1, 0, 1, 1}, {2, 2, 0, 1, 2}, {3, 3, 0, 1, 3}};
    EXPECT_TRUE(helper.FillTransformedVertexBuffer(transformed, 3, 1));
    EXPECT_EQ(60u, r.bufferLengths.back());
    r.lockFails = true;
    EXPECT_FALSE(helper.FillVertexBuffer(vertices, 2, 3));

    helper.ReleaseVertexBuffer(3);
    EXPECT_EQ(nullptr, helper.VertexBuffer(3));
    EXPECT_EQ(1, r.aliveBuffers);
    helper.ReleaseVertexBuffer(40);  // past the slots: nothing
    helper.ReleaseVertexBuffers();
    EXPECT_EQ(0, r.aliveBuffers);
}

TEST_F(Direct3DHelperTest, SurfaceContextsAreTakenOnceAndGivenBack) {
    UseFakeRunTime();
    CDirect3DHelper helper;
    helper.SetUseOffscreenSurface(true);
    ASSERT_TRUE(helper.CreateOrResetDevice(nullptr, 32, 16));
    EXPECT_EQ(nullptr, helper.GetBackgroundDC());  // no background surface asked for
    CDC* dc = helper.GetOffscreenDC();
    ASSERT_NE(nullptr, dc);
    EXPECT_NE(nullptr, dc->GetSafeHdc());
    // A second request hands out the same context without taking another from the surface.
    EXPECT_EQ(dc, helper.GetOffscreenDC());
    EXPECT_EQ(1, r.takenDCs);
    helper.ReleaseOffscreenDC();
    EXPECT_EQ(0, r.takenDCs);
    // A second release must do nothing; passing it on to the surface would bring the count to -1.
    helper.ReleaseOffscreenDC();
    EXPECT_EQ(0, r.takenDCs);
    ASSERT_NE(nullptr, helper.GetOffscreenDC());
    EXPECT_EQ(1, r.takenDCs);
    helper.ReleaseDevice();  // gives the context back with the surface
    EXPECT_EQ(0, r.takenDCs);
    EXPECT_EQ(0, r.aliveSurfaces);
}

TEST_F(Direct3DHelperTest, FontAndText) {
    UseFakeRunTime();
    CDirect3DHelper helper;
    ASSERT_TRUE(helper.CreateOrResetDevice(nullptr, 10, 10));
    ASSERT_TRUE(helper.InitFont(L"Tahoma", 12, 400, true));
    // The first font stays until it is released: this call succeeds but creates nothing, so the
    // record keeps showing Tahoma.
    EXPECT_TRUE(helper.InitFont(L"Impact", 30, 700, false));
    EXPECT_EQ(1, r.fontsCreated);
    EXPECT_EQ(std::wstring(L"Tahoma"), r.font.FaceName);
    EXPECT_EQ(12, r.font.Height);
    EXPECT_EQ(0u, r.font.Width);
    EXPECT_EQ(400u, r.font.Weight);
    EXPECT_EQ(1u, r.font.MipLevels);
    EXPECT_EQ(TRUE, r.font.Italic);
    EXPECT_EQ(ANTIALIASED_QUALITY, r.font.Quality);
    EXPECT_EQ(DEFAULT_CHARSET, r.font.CharSet);
    RECT rect{0, 0, 50, 20};
    // The fake returns 12 for any text. The count of -1 tells the font to take the string up to
    // its terminating null.
    EXPECT_EQ(12, helper.DrawText(L"12.5 V", &rect, 0, 0xFF102030));
    EXPECT_EQ(L"12.5 V", r.drawnText);
    EXPECT_EQ(-1, r.drawnCount);
    EXPECT_EQ(0xFF102030u, r.drawnColour);
    helper.ReleaseFont();
    EXPECT_EQ(nullptr, helper.Font());
}

TEST_F(Direct3DHelperTest, ProjectionAndViewTransforms) {
    UseFakeRunTime();
    CDirect3DHelper helper;
    ASSERT_TRUE(helper.CreateOrResetDevice(nullptr, 200, 100));

    helper.SetDefaultPerspective();
    // This and flat below name the same map entry, which the next projection overwrites, so p has
    // to be checked before SetFlatProjection runs.
    const D3DMATRIX& p = r.transforms[D3DTS_PROJECTION];
    // The vertical scale is the cotangent of half the 53.13 degree angle; the horizontal one is
    // that divided by the aspect ratio 200 / 100 = 2.
    const float yScale = 1.0f / std::tan(53.13f * 0.01745f / 2.0f);  // about 2
    EXPECT_NEAR(2.0f, yScale, 1e-3f);
    EXPECT_FLOAT_EQ(yScale, p.m[1][1]);
    EXPECT_FLOAT_EQ(yScale / 2.0f, p.m[0][0]);
    EXPECT_FLOAT_EQ(-10.0f / -11.0f, p.m[2][2]);
    EXPECT_FLOAT_EQ(1.0f, p.m[2][3]);
    EXPECT_FLOAT_EQ(10.0f / -11.0f, p.m[3][2]);
    EXPECT_FLOAT_EQ(0.0f, p.m[3][3]);
    // The view moves the scene 2 away. At that distance the scale of 2 and the division by w = 2
    // cancel out, so the plane z = 0 shows y from -1 to 1.
    EXPECT_FLOAT_EQ(2.0f, r.transforms[D3DTS_VIEW].m[3][2]);
    EXPECT_FLOAT_EQ(1.0f, r.transforms[D3DTS_VIEW].m[0][0]);

    helper.SetFlatProjection();
    const D3DMATRIX& flat = r.transforms[D3DTS_PROJECTION];
    // Here x alone is scaled, by 1 / 2 for the aspect ratio, which keeps shapes undistorted in a
    // picture twice as wide as high.
    EXPECT_FLOAT_EQ(0.5f, flat.m[0][0]);
    EXPECT_FLOAT_EQ(1.0f, flat.m[1][1]);
    EXPECT_FLOAT_EQ(1.0f, flat.m[2][2]);
    EXPECT_FLOAT_EQ(1.0f, flat.m[3][3]);
    EXPECT_FLOAT_EQ(1.0f, r.transforms[D3DTS_VIEW].m[3][2]);
}

}  // namespace
