// The indicators over a recording Direct3D run time: the background pictures of the static part
// and what the value part draws with the device.

#include "InstrumentTestSupport.h"

#include "plot/ui/BarIndicator.h"
#include "plot/ui/ScopeImages.h"
#include "plot/ui/tests/FakeDirect3D.h"

#include <memory>

namespace {

using namespace fakedirect3d;
using instrumenttest::Distance;

class AcceleratedPath : public instrumenttest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        SetDirect3DFactory([this](UINT) -> IDirect3D9* { return new FakeDirect3D(r); });
        helper = std::make_unique<CDirect3DHelper>();
        helper->SetUseOffscreenSurface(true);
        helper->SetUseBackgroundSurface(true);
        ASSERT_TRUE(helper->CreateOrResetDevice(nullptr, 300, 200));
    }
    void TearDown() override {
        helper.reset();
        SetDirect3DFactory({});
    }
    COLORREF Background(int x, int y) const {
        return static_cast<FakeSurface*>(helper->BackgroundSurface())->Pixel(x, y);
    }

    Record r;
    std::unique_ptr<CDirect3DHelper> helper;
};

TEST_F(AcceleratedPath, BackgroundPicturesAreOfTheLibrary) {
    for (UINT id : {CWertAnzeigerBasis::kBackgroundBitmap, CWertAnzeigerBasis::kTealBackgroundBitmap}) {
        HBITMAP picture = TraceonBitmap(id);
        ASSERT_NE(picture, nullptr) << id;
        BITMAP size{};
        ::GetObject(picture, sizeof size, &size);
        EXPECT_EQ(size.bmWidth, 200);
        EXPECT_EQ(size.bmHeight, 160);
        ::DeleteObject(picture);
    }
}

// A bar without name, unit or number leaves the top and the lower corners of the surface to the
// picture: the centre colour at the top middle, darker towards the lower corners; the flat
// schemes fill the surface with their background colour.
TEST_F(AcceleratedPath, StaticPartStartsFromThePictureOfTheScheme) {
    struct Case {
        int scheme;
        COLORREF top;
        bool picture;
    };
    Case const cases[] = {{0, RGB(2, 19, 107), true},
                          {2, RGB(0, 63, 86), true},
                          {4, RGB(2, 19, 107), true},
                          {5, RGB(0xCD, 0xD7, 0xCD), false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.scheme);
        CWertAnzeigerBalken bar;
        bar.FarbschemaSetzen(c.scheme);
        bar.HintergrundVorbereiten(helper.get(), true);
        EXPECT_LE(Distance(Background(150, 2), c.top), 3);
        for (int x : {1, 298}) {
            COLORREF const corner = Background(x, 198);
            if (c.picture) {
                EXPECT_LT(GetBValue(corner), GetBValue(c.top) * 6 / 10) << x;
                EXPECT_LT(GetGValue(corner), GetGValue(c.top) * 6 / 10 + 1) << x;
            } else {
                EXPECT_EQ(corner, c.top) << x;
            }
        }
        EXPECT_EQ(r.takenDCs, 0);
    }
}

}  // namespace
