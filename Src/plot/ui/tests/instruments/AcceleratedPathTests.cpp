// The indicators over a recording Direct3D run time: the background pictures of the static part
// and what the value part draws with the device.

#include "InstrumentTestSupport.h"

#include "plot/ui/BarIndicator.h"
#include "plot/ui/DigitalIndicator.h"
#include "plot/ui/InstrumentDialog.h"
#include "plot/ui/PointerIndicator.h"
#include "plot/ui/ScopeImages.h"
#include "plot/ui/TrendIndicator.h"
#include "plot/ui/tests/FakeDirect3D.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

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

    template <typename Vertex>
    std::vector<Vertex> Filled() const {
        std::vector<Vertex> vertices(r.filled.size() / sizeof(Vertex));
        if (!vertices.empty())
            std::memcpy(vertices.data(), r.filled.data(), vertices.size() * sizeof(Vertex));
        return vertices;
    }
    // Range 0 to 100 with marks 70 and 30 and limits 90 and 10, as the pane hands them over.
    static void Configure(CWertAnzeigerBasis& indicator, uint32_t flags) {
        indicator.DisplayFlags = flags;
        indicator.RangeMinimum = 0.0f;
        indicator.RangeScaling = 0.01f;
        indicator.GrenzenSetzen(70, 90, 30, 10);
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

// Scheme 0: device colours 0 0xFF00FF00, 1 0xFF00C000, 4 0xFFFF1E1E, 5 0xFF961414, 6 0xFFF0F000;
// mid colours 1-2 0xFF007E14 and 5-2 0xFF4B281E; device colour 4 lightened 0xFFFE8E8E.
TEST_F(AcceleratedPath, BarStripTakesTheColoursOfItsState) {
    struct Case {
        float value;
        uint32_t flags;
        D3DCOLOR bar, dark, edge, upperLimitLine;
    };
    Case const cases[] = {
        {50, 0x10, 0xFF00FF00, 0xFF00C000, 0xFF007E14, 0xFFFF1E1E},
        {80, 0x10, 0xFFF0F000, 0xFF00C000, 0xFF007E14, 0xFFFF1E1E},  // past the mark, limit shown
        {80, 0x08, 0xFF00FF00, 0xFF00C000, 0xFF007E14, 0xFFFF1E1E},  // past the mark, no limit shown
        {95, 0x10, 0xFFFF1E1E, 0xFF961414, 0xFF4B281E, 0xFFFE8E8E},
        {20, 0x40, 0xFFF0F000, 0xFF00C000, 0xFF007E14, 0xFFFF1E1E},  // below the lower mark
        {5, 0x40, 0xFFFF1E1E, 0xFF961414, 0xFF4B281E, 0xFFFE8E8E},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " flags " << c.flags);
        CWertAnzeigerBalken bar;
        Configure(bar, c.flags);
        bar.HintergrundVorbereiten(helper.get(), true);
        bar.GeraetRessourcenAnlegen(helper.get());
        bar.WertDarstellen(helper.get(), c.value, true);
        auto const v = Filled<D3DTransformedVertex>();
        ASSERT_EQ(v.size(), 18u);
        D3DCOLOR const pairs[5] = {c.dark, c.bar, c.bar, c.dark, c.edge};
        for (unsigned i = 0; i < 10; ++i)
            EXPECT_EQ(v[i].colour, pairs[i / 2]) << i;
        EXPECT_EQ(v[10].colour, 0xFF00FF00u);
        EXPECT_EQ(v[12].colour, c.upperLimitLine);
        EXPECT_EQ(v[16].colour, 0xFFFF1E1Eu);
        bar.GeraetRessourcenFreigeben(helper.get());
        EXPECT_EQ(helper->VertexBuffer(0), nullptr);
    }
}

// The strip runs across the bar's thickness from its start edge to the value edge; thresholds
// are lines 2 pixels beyond the trough; no strip for a negative position or without a value.
TEST_F(AcceleratedPath, BarAndColumnDrawTheirStripAndThresholdLines) {
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical);
        std::unique_ptr<CWertAnzeigerBalken> bar(vertical ? new CWertAnzeigerSaeule : new CWertAnzeigerBalken);
        Configure(*bar, 0x04 | 0x08 | 0x10);
        bar->HintergrundVorbereiten(helper.get(), true);
        // The main font is a quarter (bar) or a twelfth (column) of the height, the helper's 5/4 of it.
        EXPECT_EQ(r.font.Height, vertical ? 200 / 12 * 5 / 4 : 200 / 4 * 5 / 4);
        EXPECT_EQ(std::wstring(r.font.FaceName), L"Impact");
        EXPECT_EQ(r.preloaded, (std::pair<UINT, UINT>{L'.', L'9'}));
        bar->GeraetRessourcenAnlegen(helper.get());
        r.texts.clear();
        r.primitives.clear();
        bar->WertDarstellen(helper.get(), 50, true);
        CRect inner = bar->Trough();
        inner.DeflateRect(1, 1);
        auto const v = Filled<D3DTransformedVertex>();
        ASSERT_EQ(v.size(), 18u);
        if (vertical) {
            EXPECT_FLOAT_EQ(v[2].x, inner.left + 0.3f * inner.Width());
            EXPECT_FLOAT_EQ(v[0].y, float(inner.bottom));
            EXPECT_FLOAT_EQ(v[1].y, inner.bottom - 0.5f * inner.Height());
            EXPECT_FLOAT_EQ(v[12].x, inner.left - 2.0f);
            EXPECT_FLOAT_EQ(v[13].x, inner.right + 2.0f);
            EXPECT_FLOAT_EQ(v[12].y, inner.bottom - 0.9f * inner.Height());
        } else {
            EXPECT_FLOAT_EQ(v[2].y, inner.top + 0.3f * inner.Height());
            EXPECT_FLOAT_EQ(v[0].x, float(inner.left));
            EXPECT_FLOAT_EQ(v[1].x, inner.left + 0.5f * inner.Width());
            EXPECT_FLOAT_EQ(v[12].y, inner.top - 2.0f);
            EXPECT_FLOAT_EQ(v[13].y, inner.bottom + 2.0f);
            EXPECT_FLOAT_EQ(v[12].x, inner.left + 0.9f * inner.Width());
        }
        for (auto const& vertex : v)
            EXPECT_EQ(vertex.rhw, 1.0f);
        ASSERT_EQ(r.primitives.size(), 3u);
        EXPECT_EQ(r.primitives[0].type, D3DPT_TRIANGLESTRIP);
        EXPECT_EQ(r.primitives[0].start, 0u);
        EXPECT_EQ(r.primitives[0].count, 8u);
        EXPECT_EQ(r.primitives[0].stride, 20u);
        EXPECT_EQ(r.primitives[1].type, D3DPT_LINELIST);
        EXPECT_EQ(r.primitives[1].start, 10u);
        EXPECT_EQ(r.primitives[2].start, 12u);
        // The value number: a shadow moved by (1, 2) in device colour 2, then the text itself.
        ASSERT_EQ(r.texts.size(), 2u);
        EXPECT_EQ(r.texts[0].text, L"50");
        EXPECT_EQ(r.texts[0].rect.left, bar->TextArea().left + 1);
        EXPECT_EQ(r.texts[0].rect.top, bar->TextArea().top + 2);
        EXPECT_EQ(r.texts[0].colour, D3DCOLOR(bar->DeviceColour(2)));
        EXPECT_EQ(r.texts[1].colour, D3DCOLOR(bar->DeviceColour(0)));
        EXPECT_NE(r.texts[1].format & DT_NOCLIP, 0u);

        for (auto [value, valid] : {std::pair{-5.0f, true}, std::pair{50.0f, false}}) {
            r.primitives.clear();
            bar->WertDarstellen(helper.get(), value, valid);
            ASSERT_EQ(r.primitives.size(), 2u);
            EXPECT_EQ(r.primitives[0].type, D3DPT_LINELIST);
        }
    }
}

// The trend's line strip joins the newest entries up to the first gap; the trailing band is a
// strip of pairs from vertex N on; one valid entry draws nothing yet.
TEST_F(AcceleratedPath, TrendDrawsItsLineAndTrailingBandFromTheHistory) {
    CWertAnzeigerVerlauf trend;
    Configure(trend, 0x04 | 0x02);
    trend.HintergrundVorbereiten(helper.get(), true);
    // The value font is a ninth of the height (200 / 9 = 22), the helper's 6/5 of it.
    EXPECT_EQ(r.font.Height, 26);
    EXPECT_EQ(std::wstring(r.font.FaceName), L"Arial");
    EXPECT_EQ(r.preloaded, (std::pair<UINT, UINT>{L'.', L'9'}));
    trend.GeraetRessourcenAnlegen(helper.get());
    unsigned const n = CWertAnzeigerVerlauf::Laenge;
    ASSERT_EQ(r.bufferLengths.back(), 3 * n * 20);

    trend.SchleppzeigerSetzen(true, 20, 40);
    trend.Advance(30, true);
    trend.WertDarstellen(helper.get(), 30, true);
    EXPECT_TRUE(r.primitives.empty());
    ASSERT_EQ(r.texts.size(), 2u);  // shadow, then the number
    EXPECT_EQ(r.texts[1].colour, D3DCOLOR(trend.DeviceColour(0)));

    trend.Advance(50, true);
    trend.Advance(70, true);
    r.primitives.clear();
    trend.WertDarstellen(helper.get(), 70, true);
    auto const v = Filled<D3DTransformedVertex>();
    ASSERT_EQ(v.size(), 3 * n);
    CRect const area = trend.TrendArea();
    float const dx = float(area.Width()) / n;
    EXPECT_FLOAT_EQ(v[0].x, float(area.right - 1));
    EXPECT_FLOAT_EQ(v[0].y, area.bottom - 0.7f * area.Height());
    EXPECT_FLOAT_EQ(v[2].x, area.right - 1 - 2 * dx);
    EXPECT_FLOAT_EQ(v[2].y, area.bottom - 0.3f * area.Height());
    EXPECT_FLOAT_EQ(v[n].y, area.bottom - 0.4f * area.Height());
    EXPECT_FLOAT_EQ(v[n + 1].y, area.bottom - 0.2f * area.Height());
    EXPECT_EQ(v[0].colour, D3DCOLOR(trend.DeviceColour(0)));
    EXPECT_EQ(v[n].colour, D3DCOLOR(trend.DeviceColour(5)));
    ASSERT_EQ(r.primitives.size(), 2u);
    EXPECT_EQ(r.primitives[0].type, D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(r.primitives[0].start, n);
    EXPECT_EQ(r.primitives[0].count, 4u);
    EXPECT_EQ(r.primitives[1].type, D3DPT_LINESTRIP);
    EXPECT_EQ(r.primitives[1].start, 0u);
    EXPECT_EQ(r.primitives[1].count, 2u);

    // A gap cuts the line; without trailing values there is no band; the flat schemes draw no
    // shadow.
    trend.SchleppzeigerSetzen(false, 0, 0);
    trend.Advance(0, false);
    trend.Advance(40, true);
    trend.Advance(60, true);
    trend.FarbschemaSetzen(5);
    r.primitives.clear();
    r.texts.clear();
    trend.WertDarstellen(helper.get(), 60, true);
    ASSERT_EQ(r.primitives.size(), 1u);
    EXPECT_EQ(r.primitives[0].type, D3DPT_LINESTRIP);
    EXPECT_EQ(r.primitives[0].count, 1u);
    EXPECT_EQ(r.texts.size(), 1u);
    trend.GeraetRessourcenFreigeben(helper.get());
    EXPECT_EQ(helper->VertexBuffer(0), nullptr);
}

// The needle is a fan of five triangles about the hub, its sides shaded by its angle: below -130
// degrees device colours 0 and 2, to -110 0 and 1, to -70 1 and 0, from there 2 and 0.
TEST_F(AcceleratedPath, NeedleIsAFanShadedByItsAngle) {
    struct Case {
        float value;
        int scheme;
        int p, q;  // device colours of vertices 1, 2 and 4, 5; -1: palette colour 0 throughout
    };
    Case const cases[] = {{0, 0, 0, 2},  {20, 0, 0, 2}, {25, 0, 0, 1},  {30, 0, 0, 1},
                          {50, 0, 1, 0}, {80, 0, 2, 0}, {120, 0, 2, 0}, {50, 5, -1, -1}};
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " scheme " << c.scheme);
        CWertAnzeigerZeiger pointer;
        Configure(pointer, 0x04);
        pointer.FarbschemaSetzen(c.scheme);
        pointer.HintergrundVorbereiten(helper.get(), true);
        EXPECT_EQ(std::wstring(r.font.FaceName), L"Times New Roman");
        pointer.GeraetRessourcenAnlegen(helper.get());
        r.primitives.clear();
        r.texts.clear();
        pointer.WertDarstellen(helper.get(), c.value, true);
        ASSERT_EQ(r.primitives.size(), 1u);
        EXPECT_EQ(r.primitives[0].type, D3DPT_TRIANGLEFAN);
        EXPECT_EQ(r.primitives[0].count, 5u);
        auto const v = Filled<D3DTransformedVertex>();
        ASSERT_EQ(v.size(), 7u);
        CRect const dial = pointer.ScaleArea();
        float const R = float(dial.Height()), hub = dial.left + dial.Width() / 2.0f;
        float const a = CWertAnzeigerZeiger::Angle(std::min(c.value, 100.0f) / 100.0f);
        EXPECT_FLOAT_EQ(v[0].x, hub);
        EXPECT_FLOAT_EQ(v[0].y, float(dial.bottom));
        float const tip = (a + 0.5f) * 0.0174533f;
        EXPECT_NEAR(v[1].x, hub + std::cos(tip) * 1.05f * R, 0.01f);
        EXPECT_NEAR(v[1].y, dial.bottom + std::sin(tip) * 1.05f * R, 0.01f);
        EXPECT_NEAR(v[3].x, hub - std::cos(a * 0.0174533f) * 0.05f * R, 0.01f);
        EXPECT_EQ(v[6].x, v[1].x);
        EXPECT_EQ(v[6].y, v[1].y);
        D3DCOLOR const lit = CWertAnzeigerBasis::Argb(pointer.PaletteColourOf(0));
        EXPECT_EQ(v[3].colour, lit);
        EXPECT_EQ(v[6].colour, lit);
        if (c.p < 0) {
            for (auto const& vertex : v)
                EXPECT_EQ(vertex.colour, lit);
            EXPECT_EQ(r.texts.size(), 1u);
        } else {
            EXPECT_EQ(v[0].colour, D3DCOLOR(pointer.LightColour()));
            EXPECT_EQ(v[1].colour, D3DCOLOR(pointer.DeviceColour(c.p)));
            EXPECT_EQ(v[2].colour, D3DCOLOR(pointer.DeviceColour(c.p)));
            EXPECT_EQ(v[4].colour, D3DCOLOR(pointer.DeviceColour(c.q)));
            EXPECT_EQ(v[5].colour, D3DCOLOR(pointer.DeviceColour(c.q)));
            EXPECT_EQ(r.texts.size(), 2u);
        }
        r.primitives.clear();
        pointer.WertDarstellen(helper.get(), c.value, false);
        EXPECT_TRUE(r.primitives.empty());
    }
}

TEST_F(AcceleratedPath, SegmentCodesOfTheDigitalCharacterSet) {
    struct Case {
        wchar_t c;
        unsigned code;
    };
    Case const cases[] = {{L' ', 0x00}, {L'0', 0x3F}, {L'1', 0x06},      {L'8', 0x7F}, {L'9', 0x6F}, {L'A', 0x77},
                          {L'b', 0x7C}, {L'C', 0x58}, {L'd', 0x5E},      {L'E', 0x79}, {L'F', 0x71}, {L'-', 0x40},
                          {L'r', 0x50}, {L'_', 0x08}, {L'\u00B0', 0xC3}, {L'e', 0xC3}, {L'+', 0xC3}, {L'c', 0xC3}};
    for (Case const& c : cases)
        EXPECT_EQ(CWertAnzeigerDigital::SegmentCode(c.c), c.code) << int(c.c);
}

// "12.5" is three digit cells of 30 vertices and a separator cell of 12, followed by the two
// symbols of 7; each digit is six quadrilaterals and the hexagon, a separator three squares.
TEST_F(AcceleratedPath, DigitalBuildsItsNumberFromSegmentGlyphs) {
    CWertAnzeigerDigital digital;
    Configure(digital, 0x08 | 0x10);
    digital.HintergrundVorbereiten(helper.get(), true);
    digital.GeraetRessourcenAnlegen(helper.get());
    EXPECT_EQ(r.bufferLengths.back(), 150u * 16u);
    EXPECT_EQ(r.bufferFormats.back(), DWORD(D3DFVF_XYZ | D3DFVF_DIFFUSE));
    r.transformHistory.clear();
    digital.WertDarstellen(helper.get(), 12.5f, true);
    auto const v = Filled<D3DVertex>();
    ASSERT_GE(v.size(), 116u);
    D3DCOLOR const lit = 0xFF00FF00, unlit = D3DCOLOR(digital.DeviceColour(2));
    // '1' lights b and c only.
    for (unsigned j = 0; j < 30; ++j)
        EXPECT_EQ(v[j].colour, (j >= 4 && j < 12) ? lit : unlit) << j;
    EXPECT_FLOAT_EQ(v[0].x, 5.0f / 83.0f);
    EXPECT_FLOAT_EQ(v[0].y, 78.0f / 83.0f);
    EXPECT_FLOAT_EQ(v[30].x, (5.0f + 49.0f) / 83.0f);
    // The full stop lights the decimal point alone; the cell after it starts 18 units on.
    for (unsigned j = 60; j < 72; ++j)
        EXPECT_EQ(v[j].colour, j >= 68 ? lit : unlit) << j;
    EXPECT_FLOAT_EQ(v[72].x, (5.0f + 2 * 49.0f + 18.0f) / 83.0f);
    // Below both thresholds: the symbols are dim.
    EXPECT_EQ(v[102].colour, unlit);
    EXPECT_EQ(v[109].colour, unlit);

    ASSERT_EQ(r.primitives.size(), 3u * 7u + 3u + 4u);
    EXPECT_EQ(r.primitives[6].type, D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(r.primitives[6].start, 24u);
    EXPECT_EQ(r.primitives[6].count, 4u);
    EXPECT_EQ(r.primitives[14].start, 60u);
    EXPECT_EQ(r.primitives[16].start, 68u);
    EXPECT_EQ(r.primitives[17].start, 72u);
    EXPECT_EQ(r.primitives[24].type, D3DPT_TRIANGLELIST);
    EXPECT_EQ(r.primitives[24].start, 102u);
    EXPECT_EQ(r.primitives[25].start, 105u);
    EXPECT_EQ(r.primitives[26].type, D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(r.primitives[26].start, 109u);
    EXPECT_EQ(r.primitives[27].type, D3DPT_TRIANGLELIST);
    EXPECT_EQ(r.primitives[27].start, 113u);
    EXPECT_EQ(r.primitives[0].stride, 16u);

    // World transforms: the number fitted into the value area and centred in it, then each symbol
    // scaled to its area and placed at its lower left corner.
    ASSERT_EQ(r.transformHistory.size(), 3u);
    CRect const area = digital.ValueArea();
    float const w = (3 * 49.0f + 18.0f) / 83.0f, unit = 2.0f / 200.0f;
    float const s = std::min(area.Width() * unit / w, area.Height() * unit);
    D3DMATRIX const& number = r.transformHistory[0].second;
    EXPECT_EQ(r.transformHistory[0].first, unsigned(D3DTS_WORLD));
    EXPECT_FLOAT_EQ(number.m[0][0], s);
    EXPECT_FLOAT_EQ(number.m[1][1], s);
    EXPECT_FLOAT_EQ(number.m[3][0], -w / 2 * s + (area.Width() - 300) * 0.5f * unit);
    EXPECT_FLOAT_EQ(number.m[3][1], -0.5f * s + (area.Height() - 200) * 0.5f * unit);
    D3DMATRIX const& limit = r.transformHistory[2].second;
    EXPECT_FLOAT_EQ(limit.m[0][0], digital.MarkArea().Height() * unit);
    EXPECT_FLOAT_EQ(limit.m[3][0], (digital.LimitArea().left - 150) * unit);
    EXPECT_FLOAT_EQ(limit.m[3][1], (100 - digital.LimitArea().bottom) * unit);
}

TEST_F(AcceleratedPath, DigitalColoursFollowTheThresholds) {
    struct Case {
        float value;
        uint32_t flags;
        D3DCOLOR lit;
        bool mark, limit;
    };
    // The number lights in device colour 6 past a mark whose limit is shown, 4 past the upper
    // limit, 7 below the lower limit; the mark symbol lights from the mark on, the limit symbol
    // from the limit on (device colour 5).
    Case const cases[] = {
        {50, 0x18, 0xFF00FF00, false, false}, {70, 0x18, 0xFF00FF00, true, false},
        {80, 0x18, 0xFFF0F000, true, false},  {80, 0x10, 0xFF00FF00, false, false},
        {90, 0x18, 0xFFF0F000, true, true},   {95, 0x18, 0xFFFF1E1E, true, true},
        {5, 0x40, 0xFF2828B4, false, false},  {20, 0x60, 0xFFF0F000, false, false},
        {20, 0x40, 0xFF00FF00, false, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " flags " << c.flags);
        CWertAnzeigerDigital digital;
        Configure(digital, c.flags);
        digital.HintergrundVorbereiten(helper.get(), true);
        digital.GeraetRessourcenAnlegen(helper.get());
        digital.WertDarstellen(helper.get(), c.value, true);
        auto const v = Filled<D3DVertex>();
        ASSERT_GE(v.size(), 60u);
        // The digit 8 or 9 of the tens lights segment a.
        EXPECT_EQ(v[0].colour, c.lit);
        if (c.flags & 0x08) {
            EXPECT_EQ(v[60].colour, D3DCOLOR(digital.DeviceColour(c.mark ? 0 : 2)));
        }
        if ((c.flags & 0x18) == 0x18) {
            EXPECT_EQ(v[67].colour, D3DCOLOR(digital.DeviceColour(c.limit ? 5 : 2)));
        }
    }
}

// The value text "---" lights the middle segments; a longer text makes the buffer grow to 30 n +
// 14 vertices, never to shrink again; at most 40 characters are drawn.
TEST_F(AcceleratedPath, DigitalBufferGrowsWithTheText) {
    CWertAnzeigerDigital digital;
    Configure(digital, 0);
    digital.HintergrundVorbereiten(helper.get(), true);
    digital.GeraetRessourcenAnlegen(helper.get());
    digital.WertDarstellen(helper.get(), 0, false);
    auto v = Filled<D3DVertex>();
    ASSERT_EQ(v.size(), 150u);
    for (unsigned j = 0; j < 90; ++j)
        EXPECT_EQ(v[j].colour, j % 30 >= 24 ? 0xFF00FF00u : D3DCOLOR(digital.DeviceColour(2))) << j;
    digital.WertFormatSetzen(9, 0, 2);  // a field of ten
    r.bufferLengths.clear();
    digital.WertDarstellen(helper.get(), 1, true);
    EXPECT_EQ(digital.VertexCapacity(), 314u);
    ASSERT_EQ(r.bufferLengths.size(), 1u);
    EXPECT_EQ(r.bufferLengths[0], 314u * 16u);
    digital.WertFormatSetzen(0, 0, 2);
    digital.WertDarstellen(helper.get(), 1, true);
    EXPECT_EQ(digital.VertexCapacity(), 314u);
    digital.WertFormatSetzen(50, 0, 2);
    r.primitives.clear();
    digital.WertDarstellen(helper.get(), 1, true);
    EXPECT_EQ(digital.VertexCapacity(), 30u * 40u + 14u);
    EXPECT_EQ(r.primitives.size(), 40u * 7u);
}

// The pane builds the device at its size, draws the value part of its indicator in a scene and
// presents it; a change of type hands the device resources over to the new indicator.
TEST_F(AcceleratedPath, PaneDrawsThroughItsDeviceAndHandsItsResourcesOver) {
    CWnd host;
    host.CreateEx(0, L"STATIC", L"Gauges", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0);
    CAnalogAnzeigePane pane(CAnalogAnzeigePane::bar, true, true, true);
    ASSERT_TRUE(pane.Create(CRect(0, 0, 300, 200), &host));
    r.bufferLengths.clear();
    pane.Resize(300, 200);
    ASSERT_EQ(pane.Direct3D().State(), CDirect3DHelper::StateReady);
    EXPECT_EQ(r.bufferLengths, std::vector<UINT>{18u * 20u});
    pane.NeuerWert(40);
    instrumenttest::Canvas canvas(300, 200);
    DRAWITEMSTRUCT item{};
    item.hDC = canvas.Dc().GetSafeHdc();
    item.rcItem = RECT{0, 0, 300, 200};
    r.primitives.clear();
    pane.DrawItem(&item);
    ASSERT_FALSE(r.primitives.empty());
    EXPECT_EQ(r.primitives[0].type, D3DPT_TRIANGLESTRIP);

    CAnalogAnzeigerDialog& dialog = pane.SettingsDialog();
    dialog.FillFromPane();
    dialog.m_displayType = CAnalogAnzeigePane::trend;
    dialog.Apply();
    EXPECT_EQ(r.bufferLengths.back(), 3u * CWertAnzeigerVerlauf::Laenge * 20u);

    // Too small a rectangle draws nothing.
    r.primitives.clear();
    item.rcItem = RECT{0, 0, 2, 200};
    pane.DrawItem(&item);
    EXPECT_TRUE(r.primitives.empty());
}

// Switching the accelerated drawing off in the dialog releases the indicator's resources and the
// device and writes the process-wide choice; switching it on rebuilds the device at the next
// paint; loading settings with the choice off releases the device too.
TEST_F(AcceleratedPath, TheDrawingChoiceReleasesAndRebuildsTheDevice) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    ASSERT_NE(application, nullptr);
    CWnd host;
    host.CreateEx(0, L"STATIC", L"Gauges", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0);
    CAnalogAnzeigePane pane(CAnalogAnzeigePane::hand, true, true, true);
    ASSERT_TRUE(pane.Create(CRect(0, 0, 300, 200), &host));
    pane.Resize(300, 200);
    ASSERT_EQ(pane.Direct3D().State(), CDirect3DHelper::StateReady);
    ASSERT_NE(pane.Direct3D().VertexBuffer(0), nullptr);

    CAnalogAnzeigerDialog& dialog = pane.SettingsDialog();
    dialog.FillFromPane();
    dialog.m_useDirect3D = 0;
    dialog.Apply();
    EXPECT_FALSE(pane.Direct3DVerwenden());
    EXPECT_EQ(pane.Direct3D().State(), CDirect3DHelper::StateNoDevice);
    EXPECT_EQ(r.aliveBuffers, 0);
    EXPECT_FALSE(application->LookupGetBool(L"Instruments-UseDirectDraw", 0, true));

    dialog.m_useDirect3D = 1;
    dialog.Apply();
    EXPECT_TRUE(pane.IsRestartRequested());
    instrumenttest::Canvas canvas(300, 200);
    DRAWITEMSTRUCT item{};
    item.hDC = canvas.Dc().GetSafeHdc();
    item.rcItem = RECT{0, 0, 300, 200};
    pane.DrawItem(&item);
    EXPECT_FALSE(pane.IsRestartRequested());
    EXPECT_EQ(pane.Direct3D().State(), CDirect3DHelper::StateReady);
    EXPECT_TRUE(application->LookupGetBool(L"Instruments-UseDirectDraw", 0, false));

    application->LookupSetBool(L"Instruments-UseDirectDraw", false, 0);
    CResourceSea sea;
    pane.EinstellungenLaden(&sea, L"Nothing");
    EXPECT_FALSE(pane.Direct3DVerwenden());
    EXPECT_EQ(pane.Direct3D().State(), CDirect3DHelper::StateNoDevice);
    application->Delete(L"Instruments-UseDirectDraw");
}

}  // namespace
