// The resampling windows on Qt's offscreen platform: the container's window with its stream
// list, options and reference-rotor choices, and the job window of a multi-group module with
// its set selection and job parameters; pictures of both.

#include "VarnockTestSupport.h"
#include "speed-and-resampling/ui/tests/VarnockWindowTesting.h"

#include "speed-and-resampling/resampling/ResampContainer.h"
#include "speed-and-resampling/ui/ResampContainerDlg.h"
#include "speed-and-resampling/ui/ResampMultiGroupDlg.h"
#include "speed-and-resampling/ui/ResampUi.h"

#include "Dunmere/Lake.h"

#include "FacettaTestSupport.h"
#include "TessilTestSupport.h"

#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include "platform/ui/ComboBox.h"

#include <gtest/gtest.h>

#include <QImage>

#include <map>
#include <vector>

namespace {

using namespace varnocktest;

// The value of grid row `index` as the grid shows it.
CString GridText(CMFCPropertyGridCtrl& grid, int index) { return grid.GetProperty(index)->FormatProperty(); }

// Puts the worker's two entry points in the test's hands. Both calls run synchronously on the
// test's own thread, so a test decides exactly when a block or a test step reaches the container
// and can look at the windows in between.
class WindowContainer : public CResampContainer {
public:
    void Feed(CTrain const& train) { OnTrainData(train); }
    void Mode(int mode) { ReadTables(mode); }
};

// Builds the module tree root, container, group and output wire from the tables in
// resampling.lake. The fixture keeps only plain pointers to the container and the group after
// handing them to AddModule; the windows are looked up from these modules when needed and may not
// exist yet.
class ResampWindowsTest : public VarnockWindowsTest {
protected:
    ResampWindowsTest() {
        // The lake is reached through a static call and so is shared between tests. Clearing it
        // before the read keeps tables of an earlier test from mixing with those of
        // resampling.lake.
        CParameterLake::Lake().clear();
        EXPECT_TRUE(CParameterLake::Lake().read(
            CString(platform::testing::TreePath(VARNOCK_TESTDATA "/resampling.lake").c_str())));
        EXPECT_TRUE(params.ReadTablesFromCandidateLake());
        std::set<int> jobs{1, 2};
        // Stored before the group is created, under the name the group gets in Create, so that it
        // starts with a saved selection of jobs 1 and 2. ResetMode later turns this into set 1,
        // the set that holds both jobs.
        CSeaBase::ApplicationSea()->LookupIntSet(lookup::write, L"Group-GroupIds", jobs);
        container = new WindowContainer;
        container->SetUserIfName(L"Resampling");
        container->Create(L"Resamp", &root);
        root.AddModule(container);
        group = new CResampMultiGroup;
        group->SetUserIfName(L"Orders");
        group->Create(L"Group", container);
        container->AddModule(group);
        auto* wire = new CtOutputWire;
        wire->SetUserIfName(L"Resampled");
        wire->Create(L"MuxOutput", group);
        group->AddModule(wire);
        // Comes last, when the group and its wire already hang below the container.
        container->PostCreate();
    }
    ~ResampWindowsTest() override {
        // The id display is a static switch that one of the tests turns on. Resetting it here,
        // instead of at the end of that test, also covers a test that a failed ASSERT ends early.
        CQtParamInstance::ShowIdsInDialogs(false);
        // A failed ASSERT can leave a window open, so both are closed here while their modules
        // still exist. The lookup gives null for a test that never opened the window, hence the
        // check before IsOpen.
        if (CResampContainerDlg* w = varnockui::ContainerWindowOf(*container); w != nullptr && w->IsOpen())
            w->DestroyWindow();
        if (CResampMultiGroupDlg* w = varnockui::GroupWindowOf(*group); w != nullptr && w->IsOpen())
            w->DestroyWindow();
        // Lets messages that are still queued run out before the next test sets up its own tree.
        platform::ui::PumpPending();
    }
    // A block of signals 30 and 31 with the speed lists of 20 and 12.
    void Block() {
        CDescription description;
        // One time axis of 1024 samples spaced 1/kRate apart, with three channels over it.
        // Together with the two pulse lists below, the train offers five signals, which is the
        // number of rows the container window's stream list must show.
        description.XDims(1);
        description.YDims(3);
        description.X(0).size(1024);
        description.X(0).delta(1.0f / kRate);
        for (unsigned c = 0; c < 2; ++c) {
            description.Y(c).AppSigId(static_cast<int>(30 + c));
            description.Y(c).kind(2);
        }
        // The third channel carries -1 in place of an application signal id, so the block also
        // contains a channel that no signal definition names.
        description.Y(2).AppSigId(-1);
        description.Y(2).kind(2);
        CSignalieee32 signal(description);
        signal.reshape_array();
        signal.set_id(9);
        CDzPulsListe speed, clock;
        speed.SetSignalId(20);
        clock.SetSignalId(12);
        CTrain train;
        // Speed (20) is coupled before clock (12), yet the window tests expect the clock's row
        // above the speed's row. The order of the rows therefore does not follow the order in the
        // train.
        train.couple(signal);
        train.couple(speed);
        train.couple(clock);
        container->Feed(train);
    }
    WindowContainer* container = nullptr;
    CResampMultiGroup* group = nullptr;
};

// The command state a menu update would set.
class RecordedCmdUI : public CCmdUI {
public:
    // Keeps a history of the calls, not just the last state. The container test passes the same
    // object twice, so its list grows from {1} with the window open to {1, 0} after closing.
    void SetCheck(int check) override { checks.push_back(check); }
    std::vector<int> checks;
};

// Opens the window before a test step is known, so the mode and rotor lists start empty, then
// brings in step 3, changes the reference rotors and finally edits the options. The stages build
// on each other: the refused inputs are compared with the values the Apply stage stored.
TEST_F(ResampWindowsTest, ContainerWindowShowsTheStreamOptionsAndReferenceRotors) {
    Block();
    // Set before the window opens, so the rotor list has to show stored choices: signal 20 refers
    // to rotor location 3, which is inactive in step 3, and signal 12 refers to itself through -1.
    container->SetReferenceRotor(20, 3);
    container->SetReferenceRotor(12, -1);
    container->OnPopupDialog();
    platform::ui::PumpPending();
    CResampContainerDlg* window = varnockui::ContainerWindowOf(*container);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsOpen());
    // The menu command is checked while the window is open.
    RecordedCmdUI command;
    container->OnUpdateUserIfCommand(0, &command);
    EXPECT_EQ(command.checks, std::vector<int>{1});
    EXPECT_EQ(facettatest::ControlText(*window, CResampContainerDlg::IdMode), CString(L""))
        << "no test step yet: no mode";
    EXPECT_EQ(window->Rotors().GetItemCount(), 0);
    EXPECT_EQ(facettatest::ControlText(*window, CResampContainerDlg::IdMaxRatio), CString(L"(< 1:200)"));
    CXListCtrl& stream = window->Stream();
    ASSERT_EQ(stream.GetItemCount(), 5);
    EXPECT_EQ(stream.GetItemText(0, 1), CString(L"Mic A"));
    EXPECT_EQ(stream.GetItemText(0, 2), CString(L"Microphones"));
    EXPECT_EQ(stream.GetItemText(1, 2), CString(L"Microphones, Pair"));
    EXPECT_EQ(stream.GetItemText(2, 1), CString(L"(data stream)"));
    EXPECT_EQ(stream.GetItemText(3, 1), CString(L"Clock"));
    EXPECT_EQ(stream.GetItemText(3, 2), CString(L"Speed source"));
    EXPECT_EQ(stream.GetItemText(4, 1), CString(L"Speed"));

    // The test step arrives on the worker; the window refills from the posted request.
    container->Mode(3);
    platform::ui::PumpPending();
    EXPECT_EQ(facettatest::ControlText(*window, CResampContainerDlg::IdMode), CString(L"Run up"));
    CXListCtrl& rotors = window->Rotors();
    ASSERT_EQ(rotors.GetItemCount(), 2);
    EXPECT_EQ(rotors.GetItemText(0, 0), CString(L"Clock"));
    EXPECT_EQ(rotors.GetItemText(0, 1), CString(L"(self)")) << "no rotor turns with the clock";
    EXPECT_EQ(rotors.GetItemText(1, 0), CString(L"Speed"));
    // The choices are keyed by rotor location, with -1 for the sensor itself. Location 3 is listed
    // although it is inactive, so the stored choice of signal 20 can still be displayed in its
    // row.
    auto const* choices = window->ChoicesOf(20);
    ASSERT_NE(choices, nullptr);
    EXPECT_EQ(*choices,
              (std::map<int, CString>{{-1, L"(Sensor Speed)"}, {1, L"Rotor A"}, {3, L"(Rotor B, inactive)"}}));
    EXPECT_EQ(rotors.GetItemText(1, 1), CString(L"(Rotor B, inactive)"));
    // The bound is a coarse check that something was drawn; the picture is not compared with a
    // reference.
    EXPECT_GT(facettatest::RenderPicture(*window, "varnock-resampling-container.png"), 2000u);
    // Choosing the sensor itself stores -1; Rotor A its location.
    ASSERT_TRUE(rotors.SetComboSelection(1, 1, 1));
    window->RotorChosen(1);
    EXPECT_EQ(container->ReferenceRotors().at(20), 1);
    ASSERT_TRUE(rotors.SetComboSelection(1, 1, -1));
    window->RotorChosen(1);
    EXPECT_EQ(container->ReferenceRotors().at(20), -1);

    // Options: taken by Apply; unreadable input is told, keeps the window open and changes nothing.
    window->SetDlgItemText(CResampContainerDlg::IdMinSpeed, L"45.5");
    window->SetDlgItemText(CResampContainerDlg::IdWarn, L"35");
    window->CheckDlgButton(CResampContainerDlg::IdUpsampling, BST_CHECKED);
    ASSERT_TRUE(facettatest::ClickControl(*window, CResampContainerDlg::IdApply));
    ResampContainerOptions o = container->Options();
    EXPECT_FLOAT_EQ(o.minSpeedRpm, 45.5f);
    EXPECT_EQ(o.warnPercent, 35u);
    EXPECT_EQ(o.upsampling, 1);
    // Apply also stores the speed under the container's name. The default of 0 would expose a
    // missing entry, and the exact comparison holds because 45.5 has an exact binary
    // representation.
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetFloat(L"Resampling-MinDrehzahl", 0, 0.0f), 45.5f);
    struct Unread {
        wchar_t const* speed;
        wchar_t const* warn;
    };
    // Each case spoils one field and leaves the other readable. 1e39 exceeds the largest float of
    // about 3.4e38, and the twenty nines exceed 64 bits. In the last three cases the speed of 30
    // is fine but must still not be stored, so both fields have to be read before either is taken.
    for (Unread const& u : {Unread{L"fast", L"35"}, Unread{L"-1", L"35"}, Unread{L"1e39", L"35"}, Unread{L"30", L"3x"},
                            Unread{L"30", L"-5"}, Unread{L"30", L"99999999999999999999"}}) {
        window->SetDlgItemText(CResampContainerDlg::IdMinSpeed, u.speed);
        window->SetDlgItemText(CResampContainerDlg::IdWarn, u.warn);
        // Records the message instead of letting a box wait for a user. It is created anew for
        // each case, so a count of one means one message per click on OK.
        tessiltest::MessageBoxRecorder boxes;
        ASSERT_TRUE(facettatest::ClickControl(*window, IDOK));
        EXPECT_TRUE(window->IsOpen());
        ASSERT_EQ(boxes.Texts().size(), 1u) << platform::ToUtf8(u.speed) << " " << platform::ToUtf8(u.warn);
        EXPECT_EQ(boxes.Texts()[0], L"Please enter a number.");
        EXPECT_FLOAT_EQ(container->Options().minSpeedRpm, 45.5f);
        EXPECT_EQ(container->Options().warnPercent, 35u);
    }
    // The edits still hold the last refused texts, so both get readable ones before OK can close
    // the window.
    window->SetDlgItemText(CResampContainerDlg::IdWarn, L"35");
    window->SetDlgItemText(CResampContainerDlg::IdMinSpeed, L"30");
    ASSERT_TRUE(facettatest::ClickControl(*window, IDOK));
    EXPECT_FALSE(window->IsOpen());
    EXPECT_FLOAT_EQ(container->Options().minSpeedRpm, 30.0f);
    container->OnUpdateUserIfCommand(0, &command);
    EXPECT_EQ(command.checks, (std::vector<int>{1, 0}));
}

// Growing the window: the stream list takes the upper two thirds of the growth, the options
// move down by two thirds of it, the labels and edits share the width half and half, and the
// extreme-downsampling box keeps its width.
TEST_F(ResampWindowsTest, ContainerWindowOptionsFollowTwoThirdsOfTheGrowth) {
    container->OnPopupDialog();
    platform::ui::PumpPending();
    CResampContainerDlg* window = varnockui::ContainerWindowOf(*container);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsOpen());
    using R = CResampContainerDlg;
    std::vector<int> const ids{R::IdStreamLabel,   R::IdModeLabel, R::IdMode,      R::IdOptions,
                               R::IdMinSpeedLabel, R::IdMinSpeed,  R::IdExtreme,   R::IdMaxRatio,
                               R::IdRestart,       R::IdWarn,      R::IdRotorLabel};
    // Converts screen positions to the window's client area, so the results show only movement
    // inside the window and not where the window itself stands.
    auto rectOf = [&](int id) {
        CRect rect;
        window->GetDlgItem(id)->GetWindowRect(&rect);
        window->ScreenToClient(&rect);
        return rect;
    };
    // Has to be filled before MoveWindow, because the checks compare each control's new edges with
    // these.
    std::map<int, CRect> before;
    for (int id : ids)
        before[id] = rectOf(id);
    CRect frame;
    window->GetWindowRect(&frame);
    constexpr int kWider = 200;
    constexpr int kTaller = 300;
    // Grows the outer frame. The borders keep their size, so the client area grows by the same 200
    // by 300 pixels.
    window->MoveWindow(frame.left, frame.top, frame.Width() + kWider, frame.Height() + kTaller);
    platform::ui::PumpPending();
    struct Row {
        int id;
        // A control's edge moves by growth times share. With 300 pixels more height, a top share
        // of 6666 gives 300 * 6666 / 10000 = 199; with 200 pixels more width, a right share of
        // 5000 gives 100. Equal left and right shares mean the control keeps its width.
        int left, top, right;  // growth shares in 1/10000
    };
    Row const rows[] = {
        {R::IdStreamLabel, 0, 0, 5000}, {R::IdModeLabel, 0, 0, 5000},        {R::IdMode, 5000, 0, 10000},
        {R::IdOptions, 0, 6666, 10000}, {R::IdMinSpeedLabel, 0, 6666, 5000}, {R::IdMinSpeed, 5000, 6666, 10000},
        {R::IdExtreme, 0, 6666, 0},     {R::IdMaxRatio, 0, 6666, 10000},     {R::IdRestart, 0, 6666, 10000},
        {R::IdWarn, 5000, 6666, 10000}, {R::IdRotorLabel, 0, 6666, 10000},
    };
    for (Row const& row : rows) {
        CRect const now = rectOf(row.id);
        CRect const& was = before[row.id];
        SCOPED_TRACE(::testing::Message() << "control " << row.id);
        // The tolerance of one pixel absorbs integer rounding in the layout and in the expected
        // value. Heights are compared exactly, since these controls move down without getting
        // taller.
        EXPECT_NEAR(now.left - was.left, kWider * row.left / 10000, 1);
        EXPECT_NEAR(now.right - was.right, kWider * row.right / 10000, 1);
        EXPECT_NEAR(now.top - was.top, kTaller * row.top / 10000, 1);
        EXPECT_EQ(now.Height(), was.Height());
    }
}

// With ids shown in dialogs, the group window's title of the test step carries them; the set
// and job names of its list stay plain.
TEST_F(ResampWindowsTest, GroupWindowListsPlainNamesWhenIdsAreShown) {
    CQtParamInstance::ShowIdsInDialogs(true);
    Block();
    group->ResetMode();
    container->Mode(3);
    group->OnPopupDialog();
    platform::ui::PumpPending();
    CResampMultiGroupDlg* window = varnockui::GroupWindowOf(*group);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsOpen());
    EXPECT_EQ(facettatest::ControlText(*window, CResampMultiGroupDlg::IdMode),
              CString(L"Test step: Run up [3] (Gear 1 [1])"));
    CXListCtrl& jobs = window->Jobs();
    // The checks below read rows up to index 3, so fewer than four rows must stop the test here.
    ASSERT_GE(jobs.GetItemCount(), 4);
    EXPECT_EQ(jobs.GetItemText(0, 1), CString(L"Standard set"));
    EXPECT_EQ(jobs.GetItemText(1, 1), CString(L"Orders"));
    EXPECT_EQ(jobs.GetItemText(1, 2), CString(L"Gear 1"));
    EXPECT_EQ(jobs.GetItemText(3, 1), CString(L"Second set"));
}

// Follows a selection from the stored jobs through the window to the worker, then checks the
// parameter grid for three job ids: one rotational synchronous, one with fixed frequency and one
// without a definition. The grid shows values but does not let them be changed, which the edits in
// the middle verify.
TEST_F(ResampWindowsTest, GroupWindowChoosesSetsAndShowsTheJobsParameters) {
    Block();
    // An insert turns the stored job selection into the sets of its jobs.
    group->ResetMode();
    // The stored jobs 1 and 2 both belong to set 1, so two job ids become a single set id.
    EXPECT_EQ(group->Selection().sets, (std::set<int>{1}));
    container->Mode(3);
    group->OnPopupDialog();
    platform::ui::PumpPending();
    CResampMultiGroupDlg* window = varnockui::GroupWindowOf(*group);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsOpen());
    EXPECT_EQ(facettatest::ControlText(*window, CResampMultiGroupDlg::IdMode), CString(L"Test step: Run up (Gear 1)"));
    CXListCtrl& jobs = window->Jobs();
    // Five sets, each followed by its jobs of test step 3.
    ASSERT_EQ(jobs.GetItemCount(), 5 + 12);
    EXPECT_EQ(jobs.GetItemText(0, 1), CString(L"Standard set"));
    EXPECT_EQ(jobs.GetCheckbox(0, 0), 1);
    EXPECT_EQ(jobs.GetItemText(1, 1), CString(L"Orders"));
    EXPECT_EQ(jobs.GetItemText(1, 2), CString(L"Gear 1"));
    EXPECT_EQ(jobs.GetItemText(1, 3), CString(L"Output"));
    EXPECT_EQ(jobs.GetItemText(3, 1), CString(L"Second set"));
    EXPECT_EQ(jobs.GetCheckbox(3, 0), 0);
    // Checking the second set selects its jobs; the worker takes them with its next block.
    jobs.SetCheckbox(3, 0, 1);
    // Reads the check boxes back into the group's selection. Set 2 adds jobs 3 and 4 and raises
    // the changed flag, while the group's working job list keeps its two entries until a block
    // arrives.
    window->TakeOver();
    ResampSelection const s = group->Selection();
    EXPECT_EQ(s.sets, (std::set<int>{1, 2}));
    EXPECT_EQ(s.jobs, (std::set<int>{1, 2, 3, 4}));
    EXPECT_TRUE(s.changed);
    EXPECT_EQ(group->Jobs().size(), 2u) << "not yet: the jobs belong to the worker";
    // Feeding a block plays the worker's turn: it sees the changed flag, rebuilds the jobs from
    // two to four and clears the flag.
    Block();
    EXPECT_EQ(group->Jobs().size(), 4u);
    EXPECT_FALSE(group->Selection().changed);

    window->ShowJob(1);
    CMFCPropertyGridCtrl& grid = window->Properties();
    ASSERT_EQ(grid.GetPropertyCount(), CResampMultiGroupDlg::kGridRows);
    EXPECT_FALSE(grid.IsHeaderCtrl());
    // The rows must stand in grid order, one for each of kGridRows. The values depend on one
    // another: 4 revolutions per block give a resolution of 1/4 = 0.250 orders, and 4096 samples
    // over 4 revolutions make 1024 samples per revolution.
    std::vector<std::pair<std::wstring, std::wstring>> const expected = {
        {L"Resampling type", L"rotational synchronous"},
        {L"Rotor", L"Gear 1"},
        {L"Rel. rotor frequency:", L" 1.000"},
        {L"--> min speed [UpM]:", L"16"},
        {L"--> max speed [UpM]:", L"3000"},
        {L"Speed source", L"Speed"},
        {L"Sensor(s)", L"Microphones (Mic A, Mic B)"},
        {L"Block length", L"4096"},
        {L"Rev. / block:", L"4"},
        {L"Resolution", L"0.250 Orders"},
        {L"Output advance", L"4 rotat."},
    };
    for (int i = 0; i < CResampMultiGroupDlg::kGridRows; ++i) {
        EXPECT_EQ(std::wstring(grid.GetProperty(i)->GetName()), expected[static_cast<size_t>(i)].first) << i;
        EXPECT_EQ(std::wstring(GridText(grid, i)), expected[static_cast<size_t>(i)].second) << i;
    }
    EXPECT_EQ(grid.GetProperty(0)->GetOptionCount(), 4);
    CMFCPropertyGridProperty* blocks = grid.GetProperty(7);
    // The offered lengths are the powers of two from 2^6 = 64 to 2^14 = 16384, which are nine.
    ASSERT_EQ(blocks->GetOptionCount(), 9);
    EXPECT_EQ(std::wstring(blocks->GetOption(0)), L"64");
    EXPECT_EQ(std::wstring(blocks->GetOption(8)), L"16384");
    EXPECT_GT(grid.GetProperty(6)->GetOptionCount(), 0) << "the sensor groups";
    EXPECT_GT(facettatest::RenderPicture(*window, "varnock-resampling-jobs.png"), 2000u);
    // The type row's cell starts with the type's image (the green circle of rotational
    // synchronous resampling), its text after it.
    {
        platform::testing::TempFolder temp;
        std::filesystem::path const file = temp.Path() / "grid.png";
        ASSERT_TRUE(platform::ui::RenderToPng(grid, file.wstring().c_str()));
        QImage const picture(QString::fromStdString(file.string()));
        ASSERT_FALSE(picture.isNull());
        CRect const cell = grid.ValueRect(grid.GetProperty(0));
        int green = 0;
        // Looks only at the 24 leftmost pixels of the cell and counts exact matches, so blended
        // edge pixels do not count. More than ten solid ones are enough to tell the image from an
        // empty cell.
        for (int x = cell.left; x < cell.left + 24; ++x)
            for (int y = cell.top; y < cell.bottom; ++y)
                if (picture.pixelColor(x, y) == QColor(0x1E, 0x78, 0x32))
                    ++green;
        EXPECT_GT(green, 10) << "the image of the type";
    }

    // A click on the block length opens its options; choosing another one is taken back.
    CPoint const click = grid.ValueRect(blocks).CenterPoint();
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(click.x, click.y));
    // The cast gives null both when no editor opened and when it is not a combo box, so the one
    // ASSERT covers both.
    auto* options = dynamic_cast<CComboBox*>(grid.InPlaceEditor());
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->GetCount(), 9);
    options->SetCurSel(0);
    // SetCurSel does not notify the parent by itself, so the message a user's choice would cause
    // is sent by hand. The grid then closes the editor and shows 4096 again, not the chosen 64.
    grid.SendMessage(WM_COMMAND, MAKEWPARAM(options->GetDlgCtrlID(), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(options->GetSafeHwnd()));
    EXPECT_EQ(grid.EditedProperty(), nullptr);
    EXPECT_EQ(std::wstring(GridText(grid, 7)), L"4096");
    // A text typed over the rotor is taken back too.
    CMFCPropertyGridProperty* rotor = grid.GetProperty(1);
    CPoint const rotorClick = grid.ValueRect(rotor).CenterPoint();
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rotorClick.x, rotorClick.y));
    ASSERT_NE(grid.InPlaceEditor(), nullptr);
    grid.InPlaceEditor()->SetWindowText(L"Gear 9");
    // Ending the edit succeeds even though the typed text is dropped, so the return value does not
    // tell whether a value was taken.
    EXPECT_TRUE(grid.EndEditItem(TRUE));
    EXPECT_EQ(std::wstring(GridText(grid, 1)), L"Gear 1");

    // A fixed frequency of a quarter of the base rate.
    window->ShowJob(9);
    EXPECT_EQ(std::wstring(grid.GetProperty(2)->GetName()), L"Sampling rate [kHz]:");
    EXPECT_EQ(std::wstring(GridText(grid, 0)), L"fixed frequency");
    // A quarter of the base rate is 12.80 kHz, which puts the base rate at 51.2 kHz. An advance of
    // 50 % being 512 samples means a block of 1024, and 12800 Hz / 1024 gives the resolution of
    // 12.50 Hz.
    EXPECT_EQ(std::wstring(GridText(grid, 2)), L"1/4 base f_s (12.80 kHz)");
    EXPECT_EQ(std::wstring(GridText(grid, 3)), L"0.256");
    EXPECT_EQ(std::wstring(GridText(grid, 6)), L"Pair (Mic B, Mic C)");
    EXPECT_EQ(std::wstring(GridText(grid, 9)), L"12.50 Hz");
    EXPECT_EQ(std::wstring(GridText(grid, 10)), L"50 % (512 samples)");
    // A job without a definition in this step shows nothing of the job before.
    window->ShowJob(42);
    EXPECT_EQ(std::wstring(GridText(grid, 0)), L"");
    for (int i = 1; i < CResampMultiGroupDlg::kGridRows; ++i)
        EXPECT_EQ(std::wstring(GridText(grid, i)), L"-") << i;
}

}  // namespace
