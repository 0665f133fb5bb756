// The mosaic: distribution on the grid, tile colours and text contrast by pixels, focus and the
// three events at a recording handler, the zoom animation, tooltips, the stock, and the scope
// tile with its settings in the preference sea.

#include "RavelinTestSupport.h"

#include "platform/testing/Waiting.h"

#include <QImage>

#include "result-views/ui/MosaicView.h"
#include "dialog-toolkit/ui/Farbtabellen.h"

#include "Bellcove/SeaBase.h"
#include "plot/ui/Scope.h"

#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::testing::PumpFor;
using platform::testing::PumpUntil;

using Stein = CMosaicView::Mosaikstein;

// One call of the view's handler, kept in arrival order so that tests can check the number of
// events as well as their content. The codes met below are 2 for a click that gives the focus, 0
// for a double click and 1 for the end of a zoom.
struct Event {
    Stein* tile;
    unsigned code;
    unsigned flags;
};

// Each test gets a fresh view of 800 x 600 inside a larger host. The rectangles expected below are
// worked out from that size, so changing it in SetUp breaks them.
class MosaicTest : public ::testing::Test {
protected:
    void SetUp() override {
        ravelintest::StartWindowsAndSeas();
        ASSERT_TRUE(host.Make(900, 700));
        view = static_cast<CMosaicView*>(RUNTIME_CLASS(CMosaicView)->CreateObject());
        ASSERT_TRUE(host.Place(view, 800, 600));
        // The lambda captures the fixture, which outlives the view's window: TearDown destroys the
        // window while `events` still exists.
        view->MosaikEventHandlerSetzen([this](Stein* s, unsigned code, unsigned flags) {
            events.push_back({s, code, flags});
        });
    }
    void TearDown() override {
        view->DestroyWindow();
        host.DestroyWindow();
    }
    // Brings layout and pixels up to date together. The layout is renewed first because the tests
    // read Rechteck afterwards; UpdateWindow then paints at once instead of waiting for the
    // message loop, and the short pump lets posted messages and due timers run before the picture
    // is taken.
    QImage Paint() {
        view->LayoutErneuern();
        view->Invalidate();
        view->UpdateWindow();
        PumpFor(20ms);
        return ravelintest::Grab(*view);
    }
    // Rechteck holds left, top, width and height, not right and bottom. A tile with {600, 400,
    // 200, 200} gives (700, 500); fractions are cut off by the cast.
    static QPoint Middle(const Stein* s) {
        return {static_cast<int>(s->Rechteck[0] + s->Rechteck[2] / 2),
                static_cast<int>(s->Rechteck[1] + s->Rechteck[3] / 2)};
    }
    ravelintest::Host host;
    CMosaicView* view = nullptr;
    std::vector<Event> events;
};

// A window that counts the left-button releases it receives and keeps the last point.
class ReleaseRecorder : public CWnd {
public:
    int releases = 0;
    CPoint point;

protected:
    // Stores the point exactly as it arrives, without converting it, so a test can tell which
    // coordinate system the sender used. The base class is not called, so the release ends here.
    void OnLButtonUp(UINT, CPoint at) {
        ++releases;
        point = at;
    }
    DECLARE_MESSAGE_MAP()
};

// OnLButtonUp is not virtual in CWnd; without this map entry the recorder would stay at zero
// releases.
BEGIN_MESSAGE_MAP(ReleaseRecorder, CWnd)
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

::testing::AssertionResult NearColour(QRgb pixel, COLORREF expected, int tolerance = 2) {
    // The channels are compared one by one because QRgb and COLORREF store red and blue in
    // opposite order, so the raw numbers cannot be compared. The limit is inclusive: with
    // tolerance 2 an expected 255 accepts 253 and rejects 252. Alpha is ignored.
    if (std::abs(qRed(pixel) - GetRValue(expected)) <= tolerance &&
        std::abs(qGreen(pixel) - GetGValue(expected)) <= tolerance &&
        std::abs(qBlue(pixel) - GetBValue(expected)) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << qRed(pixel) << "," << qGreen(pixel) << "," << qBlue(pixel)
                                         << ")";
}

TEST_F(MosaicTest, TheGridHasOneColumnAndRowMoreThanTheLargestPositions) {
    Stein* a = view->NeuenSteinSetzen(0, 0, L"A", nullptr, 0, 0, nullptr);
    // The largest positions, column 3 and row 2, make a grid of 4 x 3, so a cell is 800 / 4 by 600
    // / 3, that is 200 x 200, and this tile starts at (600, 400).
    Stein* b = view->NeuenSteinSetzen(3, 2, L"B", nullptr, 0, 0, nullptr);
    Stein* unplaced = view->NeuerMosaikstein();  // never placed
    Paint();
    EXPECT_FLOAT_EQ(0.f, a->Rechteck[0]);
    EXPECT_FLOAT_EQ(200.f, a->Rechteck[2]);
    EXPECT_FLOAT_EQ(200.f, a->Rechteck[3]);
    EXPECT_FLOAT_EQ(600.f, b->Rechteck[0]);
    EXPECT_FLOAT_EQ(400.f, b->Rechteck[1]);
    // A tile without a place lies one whole cell left of and above the grid, outside the client
    // area, and does not enlarge the grid.
    EXPECT_FLOAT_EQ(-200.f, unplaced->Rechteck[0]);
    EXPECT_FLOAT_EQ(-200.f, unplaced->Rechteck[1]);
    EXPECT_EQ(1, a->Nummer);
    EXPECT_EQ(2, b->Nummer);
    EXPECT_EQ(3, unplaced->Nummer);
    // The index counts from 1 like Nummer, so 2 finds the second tile made.
    EXPECT_EQ(b, view->SteinBeiIndex(2));
    EXPECT_EQ(2, view->FontClass());
    // The smaller of the two products, 5 and 9, wins, and the indent is returned as a negative
    // number.
    EXPECT_FLOAT_EQ(-5.f, view->Indent());  // 0.025 x 200 against 0.045 x 200
}

TEST_F(MosaicTest, AFixedFirstColumnTakesAFifth) {
    struct Case {
        int columns;
        float first;
        float other;
    };
    // A fifth of 800 is 160. With four columns the other three share the remaining 640, 213.33
    // each. With nine columns an equal share of 88.89 is already below a fifth, so the widths are
    // equal. A single column still gets 160 and leaves the rest empty; its third value is not
    // checked.
    for (const Case& c : {Case{1, 160.f, 0.f}, Case{4, 160.f, 213.33333f}, Case{9, 800.f / 9, 800.f / 9}}) {
        // Clears the tiles of the previous case; otherwise they would still count towards the
        // columns, and SteinBei could find an old tile at the same place.
        view->AlleSteineInDenVorrat();
        view->ErsteSpalteFixieren(true);
        for (int col = 0; col < c.columns; ++col)
            view->NeuenSteinSetzen(col, 0, nullptr, nullptr, 0, 0, nullptr);
        Paint();
        const Stein* first = view->SteinBei(0, 0);
        EXPECT_FLOAT_EQ(c.first, first->Rechteck[2]) << c.columns;
        if (c.columns > 1) {
            EXPECT_NEAR(c.other, view->SteinBei(1, 0)->Rechteck[2], 1e-3) << c.columns;
            // The second column starts exactly where the first ends: the rectangles touch, and the
            // visible gap comes from the indent.
            EXPECT_FLOAT_EQ(c.first, view->SteinBei(1, 0)->Rechteck[0]);
        }
    }
    // An empty mosaic is one column: the font size class follows the whole width.
    view->AlleSteineInDenVorrat();
    Paint();
    EXPECT_EQ(2, view->FontClass());
}

TEST_F(MosaicTest, TinyTilesKeepAGapOfTwoThirdsOfAPixel) {
    for (int col = 0; col < 40; ++col)
        view->NeuenSteinSetzen(col, 0, nullptr, nullptr, 0, 0, nullptr);
    Paint();
    // 40 columns make tiles 20 wide. The usual 0.025 x 20 would be 0.5, which is below the
    // minimum, so the minimum applies.
    EXPECT_FLOAT_EQ(-0.6667f, view->Indent());
    EXPECT_EQ(0, view->FontClass());
}

TEST_F(MosaicTest, ColoursAndTextContrastShowInPixels) {
    // `color` is the number written to Farbe, `colour` the pixel value it must produce.
    struct Case {
        int color;
        COLORREF colour;
    };
    // Two entries take their expected value from the table itself, so they check which table index
    // the view picks rather than a fixed colour. 39 and 120 must give the same colour.
    const Case cases[] = {{5, RGB(0, 255, 0)},
                          {24, RGB(255, 0, 0)},
                          {33, static_cast<COLORREF>(Farbtabellen::ScopeFarbe(25))},
                          {35, static_cast<COLORREF>(Farbtabellen::ScopeFarbe(24))},
                          {39, RGB(192, 192, 255)},
                          {120, RGB(192, 192, 255)}};
    std::vector<Stein*> tiles;
    int col = 0;
    for (const Case& c : cases) {
        Stein* s = view->NeuenSteinSetzen(col++, 0, nullptr, nullptr, 0, 0, nullptr);
        s->Farbe = c.color;
        tiles.push_back(s);
    }
    Stein* prepared = view->NeuenSteinVorbereiten(col, 0, 0, 0, nullptr);
    // Full block characters fill their cells, so the pure text colour covers many pixels; thin
    // letters could consist mostly of blended edge pixels.
    Stein* dark = view->NeuenSteinSetzen(0, 1, L"\u2588\u2588\u2588\u2588", nullptr, 0, 0, nullptr);
    dark->Farbe = 35;
    Stein* light = view->NeuenSteinSetzen(1, 1, L"\u2588\u2588\u2588\u2588", nullptr, 0, 0, nullptr);
    light->Farbe = 39;
    const QImage picture = Paint();
    picture.save(QString::fromStdString(ravelintest::PictureFolder() + "/mosaic-colours.png"));
    // The sample lies at three quarters of the height, well inside the tile: with two rows of 300
    // pixels that is y = 225 in the first row.
    for (size_t i = 0; i < tiles.size(); ++i)
        EXPECT_TRUE(
            NearColour(picture.pixel(QPoint(Middle(tiles[i]).x(),
                                            static_cast<int>(tiles[i]->Rechteck[1] + 3 * tiles[i]->Rechteck[3] / 4))),
                       cases[i].colour))
            << cases[i].color;
    // A prepared tile is not painted, so the background must show through exactly, hence tolerance
    // 0.
    EXPECT_TRUE(NearColour(picture.pixel(Middle(prepared)), RGB(255, 255, 255), 0));
    // Counts pixels near a colour in the upper half of a tile. The wider tolerance of 10 accepts
    // slightly blended glyph pixels.
    auto count = [&](const Stein* s, COLORREF c) {
        int n = 0;
        for (int y = static_cast<int>(s->Rechteck[1]); y < static_cast<int>(s->Rechteck[1] + s->Rechteck[3] / 2); ++y)
            for (int x = static_cast<int>(s->Rechteck[0]); x < static_cast<int>(s->Rechteck[0] + s->Rechteck[2]); ++x)
                n += NearColour(picture.pixel(x, y), c, 10) ? 1 : 0;
        return n;
    };
    EXPECT_GT(count(dark, RGB(255, 255, 255)), 20);
    EXPECT_EQ(0, count(dark, RGB(0, 0, 0)));
    EXPECT_GT(count(light, RGB(0, 0, 0)), 20);
}

TEST_F(MosaicTest, ClicksGiveTheFocusAndReportEvents) {
    Stein* a = view->NeuenSteinSetzen(0, 0, L"A", nullptr, 1, 0, nullptr);
    Stein* locked = view->NeuenSteinSetzen(1, 0, L"G", nullptr, 1, 0, nullptr);
    locked->Gesperrt = true;
    // This tile stretches the grid to three rows of 200 pixels and leaves row 1 empty, which the
    // release at (790, 290) relies on.
    view->NeuenSteinSetzen(0, 2, L"C", nullptr, 1, 0, nullptr);
    Paint();
    platform::ui::SendClick(view->GetSafeHwnd(), Middle(a).x(), Middle(a).y());
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(a, events[0].tile);
    EXPECT_EQ(2u, events[0].code);
    EXPECT_TRUE(a->Fokus);
    // The double click is sent as a bare message, without a release, so it must add exactly one
    // event. The key flags are handed through to the handler.
    view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(Middle(a).x(), Middle(a).y()));
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(0u, events[1].code);
    EXPECT_EQ(unsigned(MK_LBUTTON), events[1].flags);
    // Neither a locked tile nor empty space reports an event or takes the focus, yet after both
    // releases the tile that had the focus has lost it.
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(Middle(locked).x(), Middle(locked).y()));
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(790, 290));  // empty space in row 1
    EXPECT_EQ(2u, events.size());
    EXPECT_FALSE(a->Fokus);
    EXPECT_FALSE(locked->Fokus);
    EXPECT_FALSE(view->MosaiksteinFokus(nullptr));
}

TEST_F(MosaicTest, TheTileOnTopIsTheOneThatIsHit) {
    // Three tiles share one cell, and their order of creation matters: the prepared one comes
    // first in the list, the last one made is painted on top.
    Stein* hidden = view->NeuenSteinVorbereiten(0, 0, 0, 0, nullptr);
    Stein* bottom = view->NeuenSteinSetzen(0, 0, L"unten", nullptr, 0, 0, nullptr);
    Stein* top = view->NeuenSteinSetzen(0, 0, L"oben", nullptr, 0, 0, nullptr);
    top->Farbe = 24;
    const QImage picture = Paint();
    EXPECT_TRUE(
        NearColour(picture.pixel(QPoint(Middle(top).x(), static_cast<int>(top->Rechteck[1] + top->Rechteck[3] * 0.9f))),
                   RGB(255, 0, 0)));
    // The click goes to the tile the user sees; the searches keep list order.
    EXPECT_EQ(top, view->MosaikHitTest(CPoint(Middle(top).x(), Middle(top).y())));
    // SteinBei returns the first match in the list, here the unpainted tile, so it can differ from
    // the hit test at the same place.
    EXPECT_EQ(hidden, view->SteinBei(0, 0));
    top->Spalte = 1;
    view->LayoutErneuern();
    Paint();
    // A hidden tile under a painted one is not hit; where it lies alone it is.
    EXPECT_EQ(bottom, view->MosaikHitTest(CPoint(Middle(bottom).x(), Middle(bottom).y())));
    hidden->Spalte = 2;
    view->LayoutErneuern();
    Paint();
    EXPECT_EQ(hidden, view->MosaikHitTest(CPoint(Middle(hidden).x(), Middle(hidden).y())));
    view->AlleSteineInDenVorrat();
    Stein* onlyHidden = view->NeuenSteinVorbereiten(0, 0, 0, 0, nullptr);
    Paint();
    // The single tile fills the whole 800 x 600 view, so (10, 10) lies in it, while a negative x
    // lies in no tile.
    EXPECT_EQ(onlyHidden, view->MosaikHitTest(CPoint(10, 10)));
    EXPECT_EQ(nullptr, view->MosaikHitTest(CPoint(-5, 10)));
}

TEST_F(MosaicTest, TheZoomEndsAfterTenTicksWithOneEvent) {
    Stein* s = view->NeuenSteinSetzen(1, 1, L"Z", nullptr, 1, 0, nullptr);
    view->NeuenSteinSetzen(0, 0, L"O", nullptr, 1, 0, nullptr);
    Paint();
    view->ZoomAufStein(s);
    // The opacity drops as soon as the zoom starts, before the first timer tick, and is back at
    // 255 once the event has come.
    EXPECT_EQ(230, view->Opacity());
    ravelintest::Grab(*view).save(QString::fromStdString(ravelintest::PictureFolder() + "/mosaic-zoom.png"));
    PumpUntil([&] { return !events.empty(); });
    // Keeps pumping after the event so that a timer still running would show up as a second one.
    PumpFor(100ms);
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(s, events[0].tile);
    EXPECT_EQ(1u, events[0].code);
    EXPECT_EQ(255, view->Opacity());
    // Ticks by hand: nine keep the animation, the tenth ends it.
    events.clear();
    view->ZoomAufStein(s);
    // With the real timer stopped, only the ticks sent below count, which makes the number of
    // ticks exact.
    view->KillTimer(CMosaicView::kZoomTimer);
    for (int tick = 1; tick <= 10; ++tick) {
        view->SendMessage(WM_TIMER, CMosaicView::kZoomTimer, 0);
        EXPECT_EQ(tick < 10 ? 0u : 1u, events.size()) << tick;
    }
}

TEST_F(MosaicTest, DuringTheZoomOnlyTheZoomedTileShowsItsText) {
    Stein* zoomed = view->NeuenSteinSetzen(1, 1, L"\u2588\u2588\u2588\u2588", nullptr, 0, 0, nullptr);
    zoomed->Farbe = 35;
    Stein* other = view->NeuenSteinSetzen(0, 0, L"\u2588\u2588\u2588\u2588", nullptr, 0, 0, nullptr);
    other->Farbe = 35;
    Paint();
    view->ZoomAufStein(zoomed);
    // Freezes the zoom at its start; otherwise the pumping inside Paint could advance or end it
    // before the picture is taken.
    view->KillTimer(CMosaicView::kZoomTimer);
    const QImage picture = Paint();
    // The dark colour takes white text; count it in the upper half of each tile, inside its inset.
    auto white = [&](const Stein* s) {
        const float* r = s->Rechteck;
        int n = 0;
        for (int y = static_cast<int>(r[1] + 0.05f * r[3]); y < static_cast<int>(r[1] + 0.5f * r[3]); ++y)
            for (int x = static_cast<int>(r[0] + 0.05f * r[2]); x < static_cast<int>(r[0] + 0.95f * r[2]); ++x)
                n += NearColour(picture.pixel(x, y), RGB(255, 255, 255), 10) ? 1 : 0;
        return n;
    };
    EXPECT_GT(white(zoomed), 20);
    EXPECT_EQ(0, white(other));
}

TEST_F(MosaicTest, TooltipsComeFromTheTile) {
    Stein* a = view->NeuenSteinSetzen(0, 0, L"A", nullptr, 0, 0, nullptr);
    std::wcscpy(a->Tipp, L"Ordnung 2: 74 dB");
    Stein* b = view->NeuenSteinSetzen(1, 0, L"B", nullptr, 0, 0, nullptr);
    Paint();
    TTTOOLINFOW info{};
    // The tile's Nummer serves as the tool id. A tile with an empty Tipp gives -1, which means no
    // tool in MFC.
    EXPECT_EQ(a->Nummer, view->OnToolHitTest(CPoint(Middle(a).x(), Middle(a).y()), &info));
    EXPECT_EQ(view->GetSafeHwnd(), info.hwnd);
    EXPECT_EQ(0, info.rect.left);
    EXPECT_EQ(400, info.rect.right);
    EXPECT_EQ(-1, view->OnToolHitTest(CPoint(Middle(b).x(), Middle(b).y()), &info));
    // Builds by hand the request a tooltip control sends for its text. The tile is given both by
    // number in idFrom and by pointer in lParam.
    NMTTDISPINFOW request{};
    request.hdr.hwndFrom = nullptr;
    request.hdr.idFrom = static_cast<UINT_PTR>(a->Nummer);
    request.hdr.code = TTN_NEEDTEXTW;
    request.lParam = reinterpret_cast<LPARAM>(a);
    view->SendMessage(WM_NOTIFY, request.hdr.idFrom, reinterpret_cast<LPARAM>(&request));
    EXPECT_STREQ(L"Ordnung 2: 74 dB", request.lpszText);
}

TEST_F(MosaicTest, StockedTilesAreReusedLastFirst) {
    Stein* a = view->NeuenSteinSetzen(0, 0, L"A", L"a", 3, 4, nullptr);
    Stein* b = view->NeuenSteinSetzen(1, 0, L"B", nullptr, 3, 4, nullptr);
    // Leaves a trace on the tile to show when a stocked tile is cleaned: the focus survives
    // stocking and is gone after the tile is taken again.
    b->Fokus = true;
    view->ErsteSpalteFixieren(true);
    view->ScopeSteinSetzen(a);
    view->AlleSteineInDenVorrat();
    EXPECT_TRUE(view->Mosaiksteine().empty());
    EXPECT_EQ(2u, view->ReserveSize());
    // True for null means that no scope tile is set; stocking the tiles has also dropped the scope
    // tile.
    EXPECT_TRUE(view->IstScopeStein(nullptr));
    EXPECT_TRUE(b->Fokus);  // reset only when taken again
    const int key[6] = {1, 2, 3, 4, 5, 6};
    // Longer than the tile's text can hold: 150 characters are cut to 99 plus the terminator.
    const std::wstring longText(150, L'x');
    Stein* c = view->NeuenSteinSetzen(2, 3, longText.c_str(), nullptr, 7, 8, key);
    // The stock works as a stack: b went in last and comes out first, a follows. The tiles are
    // reused objects, so old pointers refer to them under their new content.
    EXPECT_EQ(b, c);
    EXPECT_FALSE(c->Fokus);
    EXPECT_EQ(99u, std::wcslen(c->Text));
    EXPECT_EQ(0, c->Farbe);
    EXPECT_EQ(6, c->Schluessel[5]);
    // These searches match the column or the row together with the second of the two numbers given
    // when the tile was set, here 8; with 9 nothing is found.
    EXPECT_EQ(c, view->SteinInSpaltePlus(2, 8));
    EXPECT_EQ(c, view->SteinInZeilePlus(3, 8));
    EXPECT_EQ(nullptr, view->SteinInZeilePlus(3, 9));
    Stein* d = view->NeuenSteinVorbereiten(0, 0, 1, 1, nullptr);
    EXPECT_EQ(a, d);
    // A prepared tile starts with colour -1 and a set tile with 0. A null key leaves -1 in the
    // first key entry.
    EXPECT_EQ(-1, d->Farbe);
    EXPECT_EQ(-1, d->Schluessel[0]);
    EXPECT_EQ(0u, view->ReserveSize());
}

TEST_F(MosaicTest, TheScopeTileHoldsTheScopeAndItsSettings) {
    view->NeuenSteinSetzen(0, 0, L"A", nullptr, 0, 0, nullptr);
    Stein* scope = view->NeuenSteinSetzen(1, 0, nullptr, nullptr, 0, 0, nullptr);
    // The focus is set on purpose: the pixel at x 401, in the inset, must stay white even for a
    // scope tile that has the focus.
    scope->Fokus = true;
    view->ScopeSteinSetzen(scope);
    EXPECT_FALSE(view->IstScopeStein(nullptr));
    const QImage picture = Paint();
    ASSERT_TRUE(view->IsScopeShown());
    // 400 x 600 pixels at x 400; inset 0.025 x 400 = 10.
    EXPECT_EQ(CRect(410, 10, 790, 590), view->ScopeRect());
    EXPECT_TRUE(NearColour(picture.pixel(600, 300), RGB(255, 255, 255), 0));  // neither painted nor framed
    EXPECT_TRUE(NearColour(picture.pixel(401, 300), RGB(255, 255, 255), 0));
    EXPECT_EQ(0xFFFFFFu, view->DasScope()->Hintergrundfarbe);
    EXPECT_EQ(0xC0C0C0u, view->DasScope()->Gitterfarbe);

    EXPECT_EQ(CString(L"MosaicView-0"), view->ScopePrefsName());
    view->DasScope()->XTeilung = 13;
    view->SelectScopePrefs(0);  // the current selector: saves, loads nothing
    CResourceSea* sea = CSeaBase::PreferenceSea();
    ASSERT_NE(nullptr, sea->FindEntry(L"MosaicView-0-PaneOptionen"));
    // Number 0 of the entry holds XTeilung. The default of -1 keeps a missing value from passing
    // as 13.
    EXPECT_EQ(13, sea->FindEntry(L"MosaicView-0-PaneOptionen")->GetIntFb(0, -1));
    view->SelectScopePrefs(1);  // saves under 0, loads under 1
    EXPECT_EQ(CString(L"MosaicView-1"), view->ScopePrefsName());
    // A different value under the second selector proves that the two sets are kept apart: each
    // switch saves the old set before loading the new one.
    view->DasScope()->XTeilung = 7;
    view->SelectScopePrefs(0);  // saves 7 under 1, loads 13 back
    EXPECT_EQ(13, view->DasScope()->XTeilung);
    view->SelectScopePrefs(1);
    EXPECT_EQ(7, view->DasScope()->XTeilung);

    view->SetScopePrefResName(L"Auswertung");
    // The new name replaces only the first part; the selector 1 stays, so the next save goes to a
    // different entry.
    EXPECT_EQ(CString(L"Auswertung-1"), view->ScopePrefsName());
    view->ScopeSteinSetzen(nullptr);
    Paint();
    EXPECT_FALSE(view->IsScopeShown());
    EXPECT_NE(nullptr, sea->FindEntry(L"Auswertung-1-PaneOptionen"));  // saved when hidden
}

TEST_F(MosaicTest, TheScopeWindowSitsOnTheScopeTileLessTheInset) {
    // The panes window exists before any tile does, so its visibility, not its existence, tells
    // whether a tile holds the scope.
    CWnd* panes = view->DasScope()->PanesWindow();
    ASSERT_NE(nullptr, panes);
    ASSERT_NE(nullptr, panes->GetSafeHwnd()) << "made with the view";
    EXPECT_EQ(view, panes->GetParent());
    EXPECT_FALSE(panes->IsWindowVisible()) << "hidden while no tile holds it";

    view->NeuenSteinSetzen(0, 0, L"A", nullptr, 0, 0, nullptr);
    view->NeuenSteinSetzen(0, 1, L"B", nullptr, 0, 0, nullptr);
    Stein* scope = view->NeuenSteinSetzen(1, 1, nullptr, nullptr, 0, 0, nullptr);
    view->ScopeSteinSetzen(scope);
    Paint();
    // The tile is 400 x 300 at (400, 300); inset min(0.025 x 400, 0.045 x 300) = 10.
    const CRect expected(410, 310, 790, 590);
    EXPECT_EQ(expected, view->ScopeRect());
    EXPECT_EQ(expected, view->DasScope()->GesamtRect);
    EXPECT_TRUE(panes->IsWindowVisible());
    CRect placed;
    panes->GetWindowRect(&placed);
    // GetWindowRect gives screen coordinates, while the expected rectangle is in the view's client
    // coordinates.
    view->ScreenToClient(&placed);
    // Needed before the intersection test: an empty rectangle at the origin would equal its empty
    // intersection and pass without proving anything.
    EXPECT_FALSE(placed.IsRectEmpty());
    CRect inside;
    inside.IntersectRect(placed, expected);
    EXPECT_EQ(placed, inside) << "the panes lie within the tile";

    view->ScopeSteinSetzen(nullptr);
    Paint();
    EXPECT_FALSE(panes->IsWindowVisible());
}

TEST_F(MosaicTest, AReleaseOutsideEveryTileReachesTheDirectChildrenOfTheScopePanes) {
    view->NeuenSteinSetzen(0, 0, L"A", nullptr, 0, 0, nullptr);
    Stein* scope = view->NeuenSteinSetzen(1, 1, nullptr, nullptr, 0, 0, nullptr);
    view->ScopeSteinSetzen(scope);
    Paint();
    CWnd* panes = view->DasScope()->PanesWindow();
    ASSERT_NE(nullptr, panes);
    ReleaseRecorder child, grandchild;
    // The windows are created without WS_VISIBLE; a message sent straight to a window arrives even
    // when it is hidden.
    ASSERT_TRUE(child.CreateEx(0, nullptr, L"", WS_CHILD, 0, 0, 5, 5, panes->GetSafeHwnd(), nullptr));
    ASSERT_TRUE(grandchild.CreateEx(0, nullptr, L"", WS_CHILD, 0, 0, 5, 5, child.GetSafeHwnd(), nullptr));
    // (100, 450) lies in column 0, row 1: no tile there.
    view->SendMessage(WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(100, 450));
    // The message carries client coordinates, so the same point is converted here to compare it
    // with what the child received.
    CPoint screen(100, 450);
    view->ClientToScreen(&screen);
    EXPECT_EQ(1, child.releases);
    EXPECT_EQ(screen, child.point) << "the panes expect screen points";
    EXPECT_EQ(0, grandchild.releases) << "direct children only";
    EXPECT_TRUE(events.empty());
    // A release on a tile gives it the focus and goes no further.
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
    EXPECT_EQ(1, child.releases);
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(static_cast<unsigned>(CMosaicView::ClickFocus), events[0].code);
    // Both windows are destroyed, the inner one first, before their C++ objects leave scope and
    // while the panes window still exists.
    grandchild.DestroyWindow();
    child.DestroyWindow();
}

}  // namespace
