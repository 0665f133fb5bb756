// The track scope's window on the offscreen platform: a scalar track with its limit and learned
// mean (testdata inspector.lake of the evaluation library, its first test step's trigger made a
// measured dimension), drawn after a change of test step and a track point, each curve found by
// its colour at the points the plot holds, and nothing of their colours away from them.

#include "display-modules/track/TrackScopeModule.h"
#include "display-modules/ui/ScopeWindow.h"
#include "display-modules/ui/TrackScopeDialog.h"

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "dialog-toolkit/ui/Farbtabellen.h"
#include "plot/ui/ScopeView.h"
#include "plot/ui/ScopeWnd9.h"

#include "evaluation/QEvLearnStore.h"
#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "platform/testing/PictureFolder.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// Both keys name the same track and differ in the first field: 1 here, where the value and learn
// stores are filled, and 0 in kEntry, from which the module's entries are made.
const QClavis kTrack(1, 2001, 1, 1, 152, 7);
const CClavis kEntry(0, 2001, 1, 1, 152, 7);

// Each test gets its own copy of the lake, its own value and learn store and a fresh module. SetUp
// builds them in the order of their dependence, the module last, and TearDown takes them down the
// other way round. TearDown also runs after a failed assertion in SetUp, so it has to cope with
// stores and a module that were never made.
class TrackScopeWindow : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(m_main.Open());
        ASSERT_NE(panoret::GetScopeWindows(), nullptr) << "the window library fills the hook when it loads";
        std::ifstream in(platform::testing::TreePath(VERDAN_TESTDATA "/inspector.lake"), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The first test step's trigger row rising instead of both ways.
        std::string const free = "\t1 1 1 20 1 1000 5000 100 0 1 ";
        // The lake is patched as text. A row that no longer reads like this in the test data has
        // to fail here, as otherwise the tests would run on the unpatched trigger and fail far
        // from the cause. find returns the first match, so just that one row changes.
        size_t const at = text.find(free);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, free.size(), "\t1 1 1 20 1 1000 5000 100 0 2 ");
        // Signal 7 (Mic) carries the property flag of the signals the choice dialog lists first.
        std::string const mic = "\t7 0 Pa 1 8 0";
        size_t const micAt = text.find(mic);
        ASSERT_NE(micAt, std::string::npos);
        // 16 is 0x10, the property flag by which the dialog picks its first signals. Signal 7 is
        // the one the choice tests expect to find ticked.
        text.replace(micAt, mic.size(), "\t7 16 Pa 1 8 0");
        std::filesystem::path const lake = m_folder.Path() / "tracks.lake";
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before the lake reads it below.
        std::ofstream(lake, std::ios::binary) << text;
        // The lake is one object shared by the whole process; it is emptied first so that nothing
        // from another test mixes with the tables read here.
        CParameterLake::Lake().clear();
        ASSERT_TRUE(CParameterLake::Lake().read(CString(lake.wstring().c_str())));
        ASSERT_TRUE(m_instance.ReadTablesFromCandidateLake());
        m_values = std::make_unique<CQEvValueStore>();
        // The learn store is built on the value store by reference, and the servers below get
        // plain pointers while the fixture keeps the ownership. This decides the order in
        // TearDown.
        m_learn = std::make_unique<CQEvLearnStore>(*m_values, 0);
        CEvStoreServer<CQEvValueStore>::Object().RegisterDefault(nullptr, m_values.get());
        CEvStoreServer<CQEvLearnStore>::Object().RegisterDefault(nullptr, m_learn.get());
        // Ten points at the indices 0, 4, ... 36 with the values 30, 32, ... 48. Each point
        // carries its own limits, and the upper one, 85, gives the limit curve its constant
        // height.
        for (int i = 0; i < 10; ++i) {
            QEvStoreTrackPoint& point =
                m_values->TrackScalarStore().InsertValue(kTrack, 4 * i, 30.0f + 2.0f * static_cast<float>(i),
                                                         CMeasuringUnit(), 1, SignalBase::measuring_expire_t(1), 1);
            point.LimitState = 3;
            point.UpperLimit = 85.0f;
            point.LowerLimit = 10.0f;
        }
        // The track's number exists once its first value is in.
        auto& learned = m_learn->LearnedScalarTrack().Map()[m_values->TrackScalarStore().KeyOfQuinter(kTrack)];
        // The mean is learned at the same indices as the measured points, which gives the mean
        // curve its ten points as well. The last number is the mean squared, 60 * 60 = 3600; the
        // second store of the averages test follows the same pattern with 70 and 4900.
        for (int i = 0; i < 10; ++i)
            learned[4 * i] = QEvLearnSValue(0, 5, 0, 60.0f, 3600.0f);
        // The module comes after the lake and the stores, as it draws from them. Its name is also
        // the front part of its settings, such as "Track-AutoXAchse".
        m_track = std::make_unique<CTrackScopeModule>();
        m_track->SetUserIfName(L"Track");
        m_track->Create(L"Track", nullptr);
    }
    void TearDown() override {
        // The module goes first, then the messages still pending are handled while the stores
        // exist. The servers let go of their pointers before the objects behind them are freed,
        // and the learn store is freed before the value store it refers to.
        m_track.reset();
        platform::ui::PumpPending();
        CEvStoreServer<CQEvLearnStore>::Object().Release(-1);
        CEvStoreServer<CQEvValueStore>::Object().Release(-1);
        m_learn.reset();
        m_values.reset();
        m_instance.PurgeTables();
        CParameterLake::Lake().clear();
        m_main.Close();
    }

    seatest::ScopedSeas m_seas;
    facettatest::MainFrame m_main;
    platform::testing::TempFolder m_folder;
    CQtParamInstance m_instance;
    std::unique_ptr<CQEvValueStore> m_values;
    std::unique_ptr<CQEvLearnStore> m_learn;
    std::unique_ptr<CTrackScopeModule> m_track;
};

// Three entries made from one key are drawn into one plot, which is saved as a picture. The test
// then checks each curve twice: its data in the plot, and its colour in the picture at the pixels
// computed from that data.
TEST_F(TrackScopeWindow, TrackLimitAndMeanAreDrawnInTheirColours) {
    m_track->AddTrack(kEntry, false);
    m_track->AddTrack(CTrackScopeModule::EntryKey(kEntry, CTrackScopeModule::typeLimit), false);
    m_track->AddTrack(CTrackScopeModule::EntryKey(kEntry, CTrackScopeModule::typeMean), false);
    m_track->ViewZeigen();
    ASSERT_TRUE(m_track->Ready());
    CnScopeView* view = panoretui::ScopeViewOf(*m_track);
    ASSERT_NE(view, nullptr);
    // The step packet has an empty key apart from its first field and carries no index. The point
    // packet after it names the track and has an index. They are sent in this order, the step
    // before its first point.
    panoret::TrackPacket step;
    step.key = CClavis(1, 0, 0, 0, 0, 0);
    m_track->HandleTrackPacket(step);
    panoret::TrackPacket point;
    point.key = CClavis(1, 2001, 1, 1, 152, 7);
    point.hasIndex = true;
    m_track->HandleTrackPacket(point);

    CnScope* plot = view->DasScope();
    // A fixed scale of 0 to 100 leaves room for all three curves and for the empty heights 5 and
    // 95 probed below.
    plot->SkalierungSetzen(2, 0.0, 100.0);
    plot->PaneNeuMalen(0, false);
    platform::ui::PumpPending();
    std::string const picture = (m_folder.Path() / "track.png").string();
    ASSERT_TRUE(platform::ui::RenderToPng(*plot->PaneWindow(0), CString(picture.c_str())));
    // The conversion gives every pixel the same 32-bit layout, whatever format the PNG was stored
    // in.
    QImage const image = QImage(QString::fromStdString(picture)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull());

    // Looks for the colour in the 3 x 3 pixels around a position, with a difference below 40 in
    // each channel. This allows for a position rounded by one pixel and for edge pixels blended
    // with the background.
    auto near = [&](int x, int y, unsigned long colour) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (!image.valid(x + dx, y + dy))
                    continue;
                QRgb const pixel = image.pixel(x + dx, y + dy);
                if (std::abs(qRed(pixel) - static_cast<int>(GetRValue(colour))) < 40 &&
                    std::abs(qGreen(pixel) - static_cast<int>(GetGValue(colour))) < 40 &&
                    std::abs(qBlue(pixel) - static_cast<int>(GetBValue(colour))) < 40)
                    return true;
            }
        return false;
    };
    // Measured values 30 to 48, the upper limit 85 and the mean 60.
    struct Expected {
        int type;
        float low, high;
    };
    // For the limit and the mean, low equals high, so the two comparisons on each value below
    // demand exactly 85 and exactly 60.
    for (Expected const& e :
         {Expected{CTrackScopeModule::typeMeasured, 30.0f, 48.0f}, Expected{CTrackScopeModule::typeLimit, 85.0f, 85.0f},
          Expected{CTrackScopeModule::typeMean, 60.0f, 60.0f}}) {
        SCOPED_TRACE(e.type);
        STrackKurve entry;
        ASSERT_TRUE(m_track->FindTrack(CTrackScopeModule::EntryKey(kEntry, e.type), &entry));
        // A negative curve number means an entry without a curve in the plot; it must not reach
        // the lookups below.
        ASSERT_GE(entry.curve, 0);
        EXPECT_EQ(plot->KurvenFarbe(static_cast<unsigned>(entry.curve)), CTrackScopeModule::DefaultColour(e.type));
        auto const* line = dynamic_cast<CVisDataPolygon const*>(plot->FindeKurvenDaten(entry.curve));
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->NPoints(), 10u);
        // The curve stores the value DefaultColour gives, as checked above. ScopeFarbe turns it
        // into the RGB colour that can be compared with pixels.
        unsigned long const colour = Farbtabellen::ScopeFarbe(CTrackScopeModule::DefaultColour(e.type));
        int hits = 0;
        for (unsigned i = 0; i < line->NPoints(); ++i) {
            EXPECT_GE(line->Value(i), e.low);
            EXPECT_LE(line->Value(i), e.high);
            int const x = plot->Pos2PixelX(line->Point(i));
            int const y = plot->Pos2PixelY(line->Value(i), 0);
            hits += near(x, y, colour) ? 1 : 0;
            // The counter-check probes the same column far from the point: values above 50 at
            // height 5, the others at 95. The limit at 85 is thus probed at 5, a measured 30 at
            // 95. Without it, a picture filled with the colour would pass.
            EXPECT_FALSE(near(x, plot->Pos2PixelY(line->Value(i) > 50.0f ? 5.0f : 95.0f, 0), colour));
        }
        // Two of the ten points may be missed, for instance where something else is drawn over
        // them.
        EXPECT_GE(hits, 8) << "the curve's colour at its points";
    }
}

// The choice dialog through its controls: the module's context menu opens it at user level 2.
class TrackChoiceWindow : public TrackScopeWindow {
protected:
    void SetUp() override {
        TrackScopeWindow::SetUp();
        // A fatal assertion in the base SetUp leaves just that function. Without this test the
        // code below would go on with a module that may not have been made.
        if (HasFatalFailure())
            return;
        CSeaBase::ApplicationSea()->LookupSetInt(L"CurrentUserLevel", 2, 0);
        m_track->ViewZeigen();
        ASSERT_TRUE(m_track->Ready());
        panoret::TrackPacket step;
        step.key = CClavis(1, 0, 0, 0, 0, 0);
        m_track->HandleTrackPacket(step);
    }
    void TearDown() override {
        // The dialog is closed while its module still exists, and the pointer is cleared before
        // the base TearDown deletes the module.
        if (dialog != nullptr && dialog->Open())
            dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        dialog = nullptr;
        platform::ui::PumpPending();
        TrackScopeWindow::TearDown();
    }
    // Opens the dialog the way a user does and stores the pointer for the helpers below, which all
    // work on it; a test therefore calls Show before any of them. Fatal assertions need a void
    // function, hence the EXPECT checks here.
    CTrackScopeDialog& Show() {
        m_track->ProcessContextMenu(1);
        platform::ui::PumpPending();
        dialog = panoretui::TrackChoiceDialog(*m_track);
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog != nullptr && dialog->Open());
        return *dialog;
    }
    // Rows are found by key, as their position depends on the signals chosen. The result is -1
    // when the filter leaves the track out.
    int RowOf(CClavis const& key) const {
        for (int row = 0; row < dialog->Tracks().GetItemCount(); ++row)
            if (dialog->Row(row).key == key)
                return row;
        return -1;
    }
    // A mouse click on the cell's box.
    void Tick(int row, int column) {
        CXListCtrl& list = dialog->Tracks();
        CRect cell;
        // For the first column GetItemRect returns the bounds of the whole row, whose centre lies
        // in some other column. The rectangle is cut to 12 pixels at the left, so the click lands
        // 6 pixels in, on the box.
        if (column == 0) {
            list.GetItemRect(row, &cell, LVIR_BOUNDS);
            cell.right = cell.left + 12;
        } else {
            ASSERT_TRUE(list.GetSubItemRect(row, column, LVIR_BOUNDS, cell));
        }
        platform::ui::SendClick(list.GetSafeHwnd(), cell.CenterPoint().x, cell.CenterPoint().y);
        platform::ui::PumpPending();
    }
    void Press(int id) {
        ::SendMessageW(dialog->GetDlgItem(id)->GetSafeHwnd(), BM_CLICK, 0, 0);
        platform::ui::PumpPending();
    }
    void Choose(CMFCMenuButton& button, UINT command) {
        // The choice is prepared before the click because the menu runs its own message loop:
        // Click does not return until the menu has closed, and a choice made after it would come
        // too late.
        platform::ui::WhenPopupMenuOpens([command] { EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(command)); });
        button.Click();
        platform::ui::PumpPending();
    }
    // The name of the entry's curve in the plot; empty when it has none.
    CString CurveName(int type) {
        // An entry can be known to the module and yet have no curve, so both cases are tested
        // before the plot is asked.
        STrackKurve entry;
        if (!m_track->FindTrack(CTrackScopeModule::EntryKey(kEntry, type), &entry) || entry.curve < 0)
            return CString();
        CVisDataItem const* data = panoretui::ScopeViewOf(*m_track)->DasScope()->FindeKurvenDaten(entry.curve);
        return data != nullptr ? CString(data->Name()) : CString();
    }
    COLORREF TextColour(int row, int column) {
        COLORREF text = 0, back = 0;
        EXPECT_TRUE(dialog->Tracks().GetItemColors(row, column, text, back));
        return text;
    }

    // Not owned here: the module keeps the dialog and uses it again at the next opening.
    CTrackScopeDialog* dialog = nullptr;
};

TEST_F(TrackChoiceWindow, RowsOfTheFlaggedSignalsTicksActAtOnceAndCurveTracksHaveOnlyTheirBox) {
    CTrackScopeDialog& window = Show();
    CString title;
    window.GetWindowText(title);
    EXPECT_EQ(title, CString(L"Choose Order Tracks"));
    EXPECT_EQ(window.SignalChoice(), (std::set<int>{7})) << "the signals with property flag 0x10";
    CMenu* signalMenu = CMenu::FromHandle(window.SignalsButton().m_hMenu);
    ASSERT_NE(signalMenu, nullptr);
    ASSERT_EQ(signalMenu->GetMenuItemCount(), 4);
    // The command of a menu item is the signal number itself, which is why Choose can be given 8
    // to switch signal 8.
    EXPECT_EQ(signalMenu->GetMenuItemID(0), 7u);
    EXPECT_EQ(signalMenu->GetMenuItemID(3), 20u);
    EXPECT_EQ(signalMenu->GetMenuState(7, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(signalMenu->GetMenuState(8, MF_BYCOMMAND) & MF_CHECKED, 0u);

    CXListCtrl& list = window.Tracks();
    ASSERT_EQ(list.GetColumnCount(), 4);
    ASSERT_EQ(list.GetItemCount(), static_cast<int>(panoret::TrackRows(m_instance, *m_track, {7}, false).size()));
    for (int row = 0; row < list.GetItemCount(); ++row)
        EXPECT_EQ(window.Row(row).key.Sensor(), 7);
    int const row = RowOf(kEntry);
    ASSERT_GE(row, 0);
    EXPECT_EQ(list.GetItemText(row, 0), CString(L"Level track Housing, Mic"));
    // GetCheckbox gives 0 for an empty box, 1 for a ticked one and -1 for a cell that has no box.
    EXPECT_EQ(list.GetCheckbox(row, 0), 0);
    EXPECT_EQ(list.GetCheckbox(row, panoret::kLimitColumn), 0);
    EXPECT_EQ(TextColour(row, 0), CTrackScopeDialog::kHiddenText);
    EXPECT_TRUE(platform::ui::RenderToPng(
        window, CString((platform::testing::PictureFolder("Panoret") / "track-choice.png").wstring().c_str())));

    // The mean box alone draws the mean at once; the track box then the track, not the limit.
    Tick(row, panoret::kMeanColumn);
    EXPECT_EQ(list.GetCheckbox(row, panoret::kMeanColumn), 1);
    EXPECT_TRUE(m_track->FindTrack(CTrackScopeModule::EntryKey(kEntry, CTrackScopeModule::typeMean)));
    EXPECT_EQ(CurveName(CTrackScopeModule::typeMean), CString(L"Rotor A Track max mean"));
    Tick(row, 0);
    EXPECT_EQ(list.GetCheckbox(row, 0), 1);
    EXPECT_EQ(TextColour(row, 1), CTrackScopeDialog::kShownText);
    EXPECT_FALSE(CurveName(CTrackScopeModule::typeMeasured).IsEmpty());
    EXPECT_FALSE(m_track->FindTrack(CTrackScopeModule::EntryKey(kEntry, CTrackScopeModule::typeLimit)));
    // Off: track and mean go, the mean box stays ticked; on again: both come back.
    Tick(row, 0);
    EXPECT_EQ(TextColour(row, 0), CTrackScopeDialog::kHiddenText);
    EXPECT_FALSE(m_track->FindTrack(kEntry));
    EXPECT_FALSE(m_track->FindTrack(CTrackScopeModule::EntryKey(kEntry, CTrackScopeModule::typeMean)));
    EXPECT_TRUE(CurveName(CTrackScopeModule::typeMean).IsEmpty());
    EXPECT_EQ(list.GetCheckbox(row, panoret::kMeanColumn), 1);
    // The limit is ticked while the track is switched off, so switching the track on has three
    // curves to bring: measured, limit and the mean still ticked from before.
    Tick(row, panoret::kLimitColumn);
    Tick(row, 0);
    for (int type : {CTrackScopeModule::typeMeasured, CTrackScopeModule::typeLimit, CTrackScopeModule::typeMean})
        EXPECT_FALSE(CurveName(type).IsEmpty()) << type;

    // A curve track: no limit and mean boxes; its box makes a curve-track entry.
    CClavis const curves(0, 3500, 1, 1, 156, 7);
    int const curveRow = RowOf(curves);
    ASSERT_GE(curveRow, 0);
    EXPECT_EQ(list.GetCheckbox(curveRow, panoret::kLimitColumn), -1);
    EXPECT_EQ(list.GetCheckbox(curveRow, panoret::kMeanColumn), -1);
    // A click where no box is must not make an entry for a limit the curve track does not have.
    Tick(curveRow, panoret::kLimitColumn);
    EXPECT_FALSE(m_track->FindTrack(CTrackScopeModule::EntryKey(curves, CTrackScopeModule::typeLimit)));
    Tick(curveRow, 0);
    STrackKurve entry;
    ASSERT_TRUE(m_track->FindTrack(curves, &entry));
    EXPECT_TRUE(entry.curveTrack);

    // A dialog opened again shows the ticks as the module holds them.
    window.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_FALSE(window.Open());
    Show();
    // The same object again is also what keeps the references window and list usable after the
    // dialog was closed.
    ASSERT_EQ(dialog, &window) << "the module keeps one dialog";
    EXPECT_EQ(list.GetCheckbox(RowOf(kEntry), panoret::kLimitColumn), 1);
    EXPECT_EQ(list.GetCheckbox(RowOf(curves), 0), 1);
}

TEST_F(TrackChoiceWindow, SignalsMenuFiltersTheListAndAnEmptyChoiceIsRefilledAtTheNextOpening) {
    CTrackScopeDialog& window = Show();
    int const rows = window.Tracks().GetItemCount();
    ASSERT_GT(rows, 0);
    // Choosing an item switches its signal over: the first choice of 8 adds it to the 7 already
    // set, the second takes it out again.
    Choose(window.SignalsButton(), 8);
    EXPECT_EQ(window.SignalChoice(), (std::set<int>{7, 8}));
    CMenu* signalMenu = CMenu::FromHandle(window.SignalsButton().m_hMenu);
    EXPECT_EQ(signalMenu->GetMenuState(8, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(window.Tracks().GetItemCount(),
              static_cast<int>(panoret::TrackRows(m_instance, *m_track, {7, 8}, false).size()));
    Choose(window.SignalsButton(), 8);
    Choose(window.SignalsButton(), 7);
    EXPECT_TRUE(window.SignalChoice().empty());
    EXPECT_EQ(window.Tracks().GetItemCount(), 0);
    window.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    Show();
    EXPECT_EQ(window.SignalChoice(), (std::set<int>{7}));
    EXPECT_EQ(window.Tracks().GetItemCount(), rows);
}

TEST_F(TrackChoiceWindow, AveragesMenuRedrawsTheShownMeansUnderTheChosenStore) {
    // Its mean is 70 where the default store has 60, so the first value of the curve tells which
    // store was drawn. The server holds just a pointer to this local object, so the slot is
    // released at the end of the test.
    CQEvLearnStore second(*m_values, 0);
    auto& server = CEvStoreServer<CQEvLearnStore>::Object();
    int const slot = server.Register(nullptr, L"Second", &second);
    auto& learned = second.LearnedScalarTrack().Map()[m_values->TrackScalarStore().KeyOfQuinter(kTrack)];
    for (int i = 0; i < 10; ++i)
        learned[4 * i] = QEvLearnSValue(0, 5, 0, 70.0f, 4900.0f);
    CTrackScopeDialog& window = Show();
    ASSERT_TRUE(window.AveragesButton().IsWindowVisible());
    CMenu* averages = CMenu::FromHandle(window.AveragesButton().m_hMenu);
    ASSERT_NE(averages, nullptr);
    ASSERT_EQ(averages->GetMenuItemCount(), 2);
    // The command is the base number plus the store's slot. The default store is slot 0, and its
    // command is therefore the base number itself.
    EXPECT_EQ(averages->GetMenuItemID(1), CTrackScopeDialog::kMeanStoreCommand + static_cast<UINT>(slot));
    EXPECT_EQ(averages->GetMenuState(CTrackScopeDialog::kMeanStoreCommand, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    int const row = RowOf(kEntry);
    Tick(row, 0);
    Tick(row, panoret::kMeanColumn);
    EXPECT_EQ(CurveName(CTrackScopeModule::typeMean), CString(L"Rotor A Track max mean"));

    Choose(window.AveragesButton(), CTrackScopeDialog::kMeanStoreCommand + static_cast<UINT>(slot));
    EXPECT_EQ(m_track->LearnedMeanStore(), slot);
    EXPECT_EQ(averages->GetMenuState(CTrackScopeDialog::kMeanStoreCommand, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(averages->GetMenuState(CTrackScopeDialog::kMeanStoreCommand + static_cast<UINT>(slot), MF_BYCOMMAND) &
                  MF_CHECKED,
              MF_CHECKED);
    // The last word of the curve's name follows the store: "mean" for the default one, otherwise
    // the name given at Register.
    EXPECT_EQ(CurveName(CTrackScopeModule::typeMean), CString(L"Rotor A Track max Second"));
    STrackKurve mean;
    ASSERT_TRUE(m_track->FindTrack(CTrackScopeModule::EntryKey(kEntry, CTrackScopeModule::typeMean), &mean));
    auto const* line = dynamic_cast<CVisDataPolygon const*>(
        panoretui::ScopeViewOf(*m_track)->DasScope()->FindeKurvenDaten(mean.curve));
    ASSERT_NE(line, nullptr);
    ASSERT_GT(line->NPoints(), 0u);
    EXPECT_FLOAT_EQ(line->Value(0), 70.0f) << "the second store's mean";
    window.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    server.Release(slot);
}

TEST_F(TrackChoiceWindow, WithoutLearnStoresTheAveragesButtonIsHiddenAndTheDefaultStoreChosen) {
    // Slot 3 has no store registered. With the default store released as well, opening the dialog
    // has to bring the choice back to 0. TearDown releases the default store once more.
    m_track->SetLearnedMeanStore(3);
    CEvStoreServer<CQEvLearnStore>::Object().Release(-1);
    CTrackScopeDialog& window = Show();
    EXPECT_FALSE(window.AveragesButton().IsWindowVisible());
    EXPECT_EQ(m_track->LearnedMeanStore(), 0);
}

TEST_F(TrackChoiceWindow, AutoXActsAtOnceAndOkWritesTheSettingsAndRebuildsNamesAfterAChange) {
    m_track->AddTrack(kEntry, false);
    CTrackScopeDialog& window = Show();
    ASSERT_TRUE(m_track->AutoXAxis());
    // Three settings with two rules: the x axis changes as soon as its box is pressed, while the
    // multidimensional tracks and the name parts wait for OK.
    Press(CTrackScopeDialog::IdAutoX);
    EXPECT_FALSE(m_track->AutoXAxis()) << "without OK";
    Press(CTrackScopeDialog::IdMultidim);
    EXPECT_TRUE(m_track->ShowMultidimensional()) << "only at OK";
    Press(CTrackScopeDialog::IdInstrument);
    EXPECT_EQ(m_track->NameFlags(), CTrackScopeModule::kDefaultNaming);

    // Nothing changed in the names: OK leaves the entries as they are.
    panoret::TrackPacket point;
    point.key = CClavis(1, 2001, 1, 1, 152, 7);
    // The packet builds the entry and leaves its reload mark clear. Otherwise the mark found after
    // OK could have been there before.
    m_track->HandleTrackPacket(point);
    STrackKurve entry;
    ASSERT_TRUE(m_track->FindTrack(kEntry, &entry));
    ASSERT_FALSE(entry.reload);
    Press(IDOK);
    EXPECT_FALSE(window.Open());
    EXPECT_EQ(m_track->NameFlags(), CTrackScopeModule::kDefaultNaming | CTrackScopeModule::nameInstrument);
    EXPECT_FALSE(m_track->ShowMultidimensional());
    CResourceSea* application = CSeaBase::ApplicationSea();
    // The fallbacks, the last arguments, differ from the expected values in all three lookups (0
    // against 13, 1 against 0), so a setting that was not written fails the test.
    EXPECT_EQ(application->LookupGetInt(L"Track-NamenBildenAus", 0, 0), 13);
    EXPECT_EQ(application->LookupGetInt(L"Track-AutoXAchse", 0, 1), 0);
    EXPECT_EQ(application->LookupGetInt(L"Track-ZeigeMehrdimTracks", 0, 1), 0);
    ASSERT_TRUE(m_track->FindTrack(kEntry, &entry));
    EXPECT_TRUE(entry.reload) << "the name bits changed";
    // OK just marks the entry; the new name is built when the next track packet arrives.
    m_track->HandleTrackPacket(point);
    ASSERT_TRUE(m_track->FindTrack(kEntry, &entry));
    EXPECT_EQ(std::wstring(entry.name), L"Level track Rotor A Track max");

    // OK without a change of names keeps the entries as they are.
    Show();
    Press(IDOK);
    ASSERT_TRUE(m_track->FindTrack(kEntry, &entry));
    EXPECT_FALSE(entry.reload);
}

}  // namespace
