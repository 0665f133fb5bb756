// The spectrogram areas module's window on the offscreen platform: its job and source lists from
// the parameter data and the received spectrograms, the value column, and the preview of a
// source's next spectrogram with the areas of a job drawn over it (a picture for a look).

#include "TessilWindowTesting.h"

#include "processing-modules/ui/SpektrogrammFlaechenDlgWindow.h"
#include "processing-modules/ui/TessilUiLibrary.h"

#include "module-framework/CommandNames.h"

#include "Runcible/CentralMessageService.h"

#include "Fundrel/Formatting.h"

#include "platform/testing/Waiting.h"

#include <optional>
#include <random>

namespace {

using namespace tessiltest;
using namespace tessilwindowtest;

// The number of values along the first and the second axis. The preview grid is later compared
// with the same two constants.
constexpr unsigned kAreaN1 = 40;
constexpr unsigned kAreaN2 = 32;

// Sets up the areas module with its parameter tables and a source that the tests feed by Send. The
// window is opened by each test itself, so a test can choose whether spectrograms arrive before or
// after that.
class AreasWindow : public LakeWindowTest {
protected:
    // The order matters: the tables and the lake are emptied first so that nothing from an earlier
    // test stays, then the lake is read, the tables are filled from it, and the tree is built. The
    // candidate is inserted last, because that command needs the finished tree.
    void SetUp() override {
        LakeWindowTest::SetUp();
        service.emplace();
        params.PurgeTables();
        CParameterLake::Lake().clear();
        ASSERT_TRUE(CParameterLake::Lake().read(CString((TestData() + "/spectrogram_areas.lake").c_str())));
        ASSERT_TRUE(params.ReadTablesFromCandidateLake());
        tree.Build(ChannelTree(L"CSpektrogrammFlaechen", L"Areas", {L"RunningOutput", L"ExcludeOutput"}));
        module = dynamic_cast<CSpektrogrammFlaechen*>(tree.Find(L"Areas"));
        ASSERT_NE(module, nullptr);
        tree.Manager().DoCommand(mcInsertCandidate, 0, nullptr, L"Type A;1");
    }
    // The message service was started before the tree was built and ends after the base class has
    // cleaned up, so it is still there during that clean-up.
    void TearDown() override {
        LakeWindowTest::TearDown();
        service.reset();
    }
    // A spectrogram of parameter 60 of instrument 3700: a ridge along the second axis.
    void Send(int sensor) {
        // The first axis runs fastest: the value at (i, j) lies at j * 40 + i. The ridge sits at i
        // = 4 + j / 4 in whole numbers, so it moves from 4 at j = 0 to 11 at j = 31 and stands 2.0
        // above the noise. The sensor number seeds the noise, so sending the same sensor twice
        // repeats the same data.
        std::vector<float> values(kAreaN1 * kAreaN2);
        std::mt19937 random(static_cast<unsigned>(sensor));
        std::uniform_real_distribution<float> level(0.1f, 0.5f);
        for (unsigned j = 0; j < kAreaN2; ++j)
            for (unsigned i = 0; i < kAreaN1; ++i)
                values[j * kAreaN1 + i] = level(random) + (i == 4 + j / 4 ? 2.0f : 0.0f);
        // The first axis is in orders with a step of 0.25, the second in hertz with a step of 10.
        // With 40 and 32 values that gives spans of 9.75 orders and 310 Hz.
        CSignalieee32 signal = MakeSignal(values, kAreaN1, 0.25f, CMeasuringUnit::muOrder, kAreaN2);
        signal.description().X(1).delta(10.0f);
        signal.description().X(1).unit() = CMeasuringUnit(CMeasuringUnit::muHertz, 0, 1, 1.0f, 0);
        signal.clavis().Instrument(3700);
        signal.clavis().Parameter(60);
        signal.clavis().Sensor(sensor);
        signal.set_id(3000);
        tree.Source().Send(MakeTrain({&signal, nullptr, nullptr}));
    }
    // Returns null when no window of this type belongs to the dialog, so the tests check the
    // result before they use it.
    CSpektrogrammFlaechenDlgWindow* Open() {
        module->OnPopupDialog();
        platform::ui::PumpPending();
        return dynamic_cast<CSpektrogrammFlaechenDlgWindow*>(tessilui::WindowOf(&module->Dialog()));
    }
    static std::vector<std::wstring> Column(CXListCtrl& list, int column) {
        std::vector<std::wstring> texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts.push_back(W(list.GetItemText(row, column)));
        return texts;
    }

    // An optional, so that SetUp and TearDown decide when the service starts and ends rather than
    // the fixture's own lifetime.
    std::optional<CCentralMessageService> service;
    CSpektrogrammFlaechen* module = nullptr;
};

TEST_F(AreasWindow, ListsShowTheJobsTheirSourcesAndTheReceivedSpectrograms) {
    CSpektrogrammFlaechenDlgWindow* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ControlText(*window, CSpektrogrammFlaechenDlgWindow::IdRefresh), L"Vorschau aktualisieren");
    EXPECT_EQ(Column(window->Jobs(), 0),
              (std::vector<std::wstring>{L"Band max", L"Band min", L"Band track", L"Band section", L"Band smooth"}));
    EXPECT_EQ(Column(window->Jobs(), 2),
              (std::vector<std::wstring>{L"Max [(0, 0)(4, 50)]", L"Avg [(2, 100)(6, 200)] Exclude [(3, 120)(4, 150)]",
                                         L"Sum [(0, 0)(10, 300)] Track (Torque)", L"Avg [100, 200]",
                                         L"Max [(0, 0)(4, 50)] <10>"}));
    EXPECT_EQ(Column(window->Jobs(), 1)[0], L"Modulation spectrogram, Housing") << "not yet bound";
    EXPECT_EQ(window->Sources().GetItemCount(), 0);

    // Sensor 20 is sent twice and sensor 21 once, which gives the counts 2 and 1 in the source
    // list. The five jobs bind to the first sensor and are cloned for the second, so rows 0 to 4
    // belong to one and 5 to 9 to the other.
    Send(20);
    Send(20);
    Send(21);
    window->FillLists();
    std::vector<std::wstring> const sources = Column(window->Jobs(), 1);
    ASSERT_EQ(sources.size(), 10u) << "five clones for the second sensor";
    EXPECT_EQ(sources[0], L"Modulation spectrogram, Housing @ Mic left");
    EXPECT_EQ(sources[5], L"Modulation spectrogram, Housing @ Mic right");
    EXPECT_EQ(Column(window->Sources(), 1), (std::vector<std::wstring>{L"2", L"1"}));
    EXPECT_EQ(Column(window->Jobs(), CSpektrogrammFlaechenDlgWindow::kJobValueColumn)[0], L" ") << "no source chosen";
    COLORREF text = 0;
    COLORREF back = 0;
    ASSERT_TRUE(window->Jobs().GetItemColors(0, 1, text, back));
    EXPECT_EQ(back, RGB(230, 255, 230)) << "its source was received";

    // Empties the list so that FillLists has to build the rows anew, this time with a source
    // chosen and therefore with values to show.
    window->Jobs().DeleteAllItems();
    module->Dialog().SelectSource(CSpektrogrammFlaechen::SourceKey(CClavis(-1, 3700, 4, 5, 60, 20)));
    window->FillLists();
    auto const source = module->FindSource(CSpektrogrammFlaechen::SourceKey(CClavis(-1, 3700, 4, 5, 60, 20)));
    ASSERT_TRUE(source);
    std::vector<std::wstring> const values = Column(window->Jobs(), CSpektrogrammFlaechenDlgWindow::kJobValueColumn);
    // The expected text is made from the module's own stored value with the same formatting, so
    // the test does not depend on the random noise.
    EXPECT_EQ(values[0], W(Formatting::format(source->entries[0].value, 3, 6)));
    EXPECT_NE(values[0], L" ");
}

// The spectrogram sent before the window opens does not serve the preview. Refresh merely records
// a request, and the next spectrogram of the chosen source fulfils and clears it.
TEST_F(AreasWindow, PreviewWaitsForTheNextSpectrogramOfTheChosenSource) {
    Send(20);
    CSpektrogrammFlaechenDlgWindow* window = Open();
    ASSERT_NE(window, nullptr);
    int const sourceKey = CSpektrogrammFlaechen::SourceKey(CClavis(-1, 3700, 4, 5, 60, 20));
    module->Dialog().SelectJob(502);
    module->Dialog().SelectSource(sourceKey);
    Click(*window, CSpektrogrammFlaechenDlgWindow::IdRefresh);
    EXPECT_EQ(module->PreviewRequest(), sourceKey);
    EXPECT_EQ(module->ExcludeJob(), 502) << "the preview's job is the job of the exclusion output";
    EXPECT_EQ(window->GridCurve(), -1) << "nothing drawn before the spectrogram arrives";
    EXPECT_GT(module->Dialog().Polygon().NPoints(), 0u);

    Send(20);
    // Waits for the curve with a pumped message queue instead of checking once, since the drawing
    // need not be finished when Send returns.
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return window->GridCurve() != -1; }));
    EXPECT_EQ(module->PreviewRequest(), -1);
    EXPECT_NE(window->PolygonCurve(), -1);
    // Job 502 is the third row, so the radio mark stands at index 2. The one source received is at
    // index 0.
    EXPECT_EQ(window->Jobs().GetActiveRadioItem(CSpektrogrammFlaechenDlgWindow::kJobPreviewColumn), 2);
    EXPECT_EQ(window->Sources().GetActiveRadioItem(CSpektrogrammFlaechenDlgWindow::kSourcePreviewColumn), 0);
    CVisDataGrid const grid = module->PreviewGrid();
    EXPECT_EQ(grid.XLen(), kAreaN1);
    EXPECT_EQ(grid.YLen(), kAreaN2);
    Picture(*window, "tessil-spectrogram-areas.png");

    // Without a source the areas alone are drawn at once.
    module->Dialog().SelectSource(-1);
    module->Dialog().SelectJob(500);
    Click(*window, CSpektrogrammFlaechenDlgWindow::IdRefresh);
    platform::ui::PumpPending();
    EXPECT_EQ(window->GridCurve(), -1);
    EXPECT_NE(window->PolygonCurve(), -1);
    EXPECT_EQ(module->PreviewRequest(), -1);

    // A job that is gone after a new insertion is no longer chosen.
    module->Dialog().SelectJob(999);
    window->FillLists();
    EXPECT_EQ(module->Dialog().SelectedJob(), -1);
    EXPECT_EQ(window->Jobs().GetActiveRadioItem(CSpektrogrammFlaechenDlgWindow::kJobPreviewColumn), -1);
}

TEST_F(AreasWindow, ColumnsFollowTheListsWhenTheWindowIsResized) {
    Send(20);
    CSpektrogrammFlaechenDlgWindow* window = Open();
    ASSERT_NE(window, nullptr);
    window->FillLists();
    auto widths = [](CXListCtrl& list) {
        int sum = 0;
        for (int column = 0; column < list.GetColumnCount(); ++column)
            sum += list.GetColumnWidth(column);
        return sum;
    };
    auto listWidth = [](CXListCtrl& list) {
        CRect area;
        list.GetWindowRect(&area);
        return area.Width();
    };
    int const before = listWidth(window->Jobs());
    CRect frame;
    window->GetWindowRect(&frame);
    // The window grows by 300 pixels, and the job list has to take more than 200 of them. This
    // makes sure there is new room before the columns are measured.
    window->SetWindowPos(nullptr, 0, 0, frame.Width() + 300, frame.Height() + 100, SWP_NOMOVE | SWP_NOZORDER);
    platform::ui::PumpPending();
    ASSERT_GT(listWidth(window->Jobs()), before + 200) << "the lists widen with the window";
    for (CXListCtrl* list : {&window->Jobs(), &window->Sources()}) {
        // The 4 pixels leave room for the list's border. The column sum may fall short by less
        // than 40 but must not exceed the space: in a list 500 wide it has to lie between 457 and
        // 496.
        int const available = listWidth(*list) - 4;
        EXPECT_LE(widths(*list), available);
        EXPECT_GT(widths(*list), available - 40) << "the columns fill the wider list";
    }
}

}  // namespace
