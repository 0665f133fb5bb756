// The box status window on Qt's offscreen platform over a container on the simulated box: the
// rows from the power controller's registers, the once-a-second refresh through the central
// message service (one callback per window, none after Close), Open without a box, and Update
// resetting the box, reading its supplies and writing its settings again.

#include "VyrSystemSupport.h"

#include "acquisition-box/ui/VyrStatusDlg.h"

#include "FacettaTestSupport.h"

#include "platform/testing/Waiting.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fenwicktest::SystemFixture;
using StatusDlg = CVyrStatusDlg;

// Sets registers of the simulated power controller and checks what the status window makes of
// them, or counts the reads in the box's command log to see when the window refreshes. Each test
// first creates its own fixture, since Dialog, Open and the destructor all reach through it, and
// then connects the box if it needs one. Open goes through the container, which owns the way to
// the dialog, and Refresh reads the supplies at once without waiting for the timer. The log is
// cleared before a count, so traffic from connecting and opening does not enter it.
std::vector<std::wstring> StatusColumn(CXListCtrl& list, int column) {
    std::vector<std::wstring> texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
        texts.push_back(list.GetItemText(row, column).GetString());
    return texts;
}

// In the expected lists 2 marks a good value, 3 a bad one and 0 a row without an image.
std::vector<int> StatusImages(CXListCtrl& list) {
    std::vector<int> images;
    for (int row = 0; row < list.GetItemCount(); ++row)
        images.push_back(list.GetItemImage(row, StatusDlg::ColumnStatus));
    return images;
}

// Packs each value as two bytes with the high byte first, as the registers hold them: 676 is
// 0x02A4 and becomes 0x02, 0xA4. Bits above the sixteenth are dropped.
std::vector<uint8_t> Words(std::vector<unsigned> const& words) {
    std::vector<uint8_t> bytes;
    for (unsigned word : words) {
        bytes.push_back(static_cast<uint8_t>(word >> 8));
        bytes.push_back(static_cast<uint8_t>(word));
    }
    return bytes;
}

// Counts readings of the supplies by the accesses to register 0xCA of module 0x10. The values
// spread over 0xCA to 0xCD, so counting one register gives one per reading.
size_t SupplyReads(std::vector<boxsim::Record> const& log) {
    size_t reads = 0;
    for (boxsim::Record const& r : log)
        reads += r[1] == 0x10 && r[3] == 0xCA;
    return reads;
}

class StatusWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::ui::StartForTests(); }
    // Describes a box that reports its supply values. The kind decides how many rows follow the
    // five fixed ones: kind 4 gives 16 rows in all, kind 2 gives 13.
    static boxsim::BoxDescription Delivering(int kind) {
        boxsim::BoxDescription description = SystemFixture::Described();
        description.kind = kind;
        description.powerVersion = 10;
        description.usbLogicVersion = 15;
        return description;
    }
    // Closes the window while the fixture still exists, because the dialog is reached through its
    // container; the members go only after this body.
    ~StatusWindow() override {
        if (StatusDlg* dialog = Dialog())
            dialog->Close();
        platform::ui::PumpPending();
    }
    StatusDlg* Dialog() { return dynamic_cast<StatusDlg*>(fixture->box.Container().BoxStatusDialog()); }
    // Without a connected box this still returns the dialog object, but no window is shown.
    StatusDlg& Open() {
        fixture->box.Container().ShowBoxStatus();
        platform::ui::PumpPending();
        StatusDlg* dialog = Dialog();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }

    // Declared before the fixture, so it outlives the system and the dialog's registered callback.
    CCentralMessageService service;
    std::unique_ptr<SystemFixture> fixture;
};

TEST_F(StatusWindow, ABoxWithoutSupplyValuesShowsTheFiveFixedRows) {
    fixture = std::make_unique<SystemFixture>();
    ASSERT_TRUE(fixture->Connect());
    fixture->box.Box().SetRegister(0x10, 0xE0, {0x08});
    // 0xE7 read as a signed byte is 231 - 256 = -25, the text expected in the temperature row.
    fixture->box.Box().SetRegister(0x10, 0xC2, {0xE7});
    // The registers were changed after connecting, so the status has to be read again before the
    // window shows it.
    fixture->Box0().ReadSupplyStatus();
    StatusDlg& dialog = Open();
    ASSERT_TRUE(dialog.Shown());
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(std::wstring(caption.GetString()), L"VYR status");
    EXPECT_EQ(StatusColumn(dialog.List(), 0),
              (std::vector<std::wstring>{L"Number of modules", L"Number of ICP channels", L"ADC power supply",
                                         L"ICP power supply", L"Temperature"}));
    EXPECT_EQ(StatusColumn(dialog.List(), 1), (std::vector<std::wstring>{L"2", L"n/a", L"n/a", L"n/a", L"-25"}));
    // The image does not follow from the text: three rows read n/a, yet only the ICP supply is
    // marked bad.
    EXPECT_EQ(StatusImages(dialog.List()), (std::vector<int>{2, 2, 2, 3, 2}));
    EXPECT_EQ(dialog.Images().GetImageCount(), 8);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    wchar_t title[32] = {};
    column.pszText = title;
    column.cchTextMax = 32;
    std::vector<std::wstring> titles;
    for (int c = 0; c < 3; ++c) {
        // Each call overwrites the same buffer, so the title is copied into the vector before the
        // next column is read.
        dialog.List().GetColumn(c, &column);
        titles.push_back(title);
    }
    EXPECT_EQ(titles, (std::vector<std::wstring>{L"Name", L"Value", L"Status"}));
}

TEST_F(StatusWindow, TheSuppliesOfTheRegistersAppearInTheirOrderWithTheirImages) {
    fixture = std::make_unique<SystemFixture>(Delivering(4));
    ASSERT_TRUE(fixture->Connect());
    // U_3V3 3.30 V, U_1V2 0.98 V (bad), U_A5V 4.98 V, U_A2V7+ 2.70 V, U_A2V7- -2.70 V (good),
    // U_ICP 18.88 V (bad), U_A12V+ and - 12 V, U_DCX (no image), U_in 4.89 V (bad), I_in 293 mA.
    boxsim::BoxCommandInterpreter& box = fixture->box.Box();
    box.SetRegister(0x10, 0xCA, Words({676, 400, 0}));
    box.SetRegister(0x10, 0xCB, Words({651, 760, 520}));
    box.SetRegister(0x10, 0xCC, Words({703, 886, 786}));
    box.SetRegister(0x10, 0xCD, Words({100, 276, 300}));
    StatusDlg& dialog = Open();
    // Reads the registers just set right away, so the test need not wait for the timer.
    dialog.Refresh();
    auto const& s = fixture->Box0().Status().supply;
    // The list's float format, as the values the box computed.
    auto text = [](float v) {
        CString t;
        t.Format(L"%5.2f", v);
        return std::wstring(t.GetString());
    };
    std::vector<std::wstring> const values = StatusColumn(dialog.List(), 1);
    // Must hold before the lines below step over the five fixed rows and index up to row 10.
    ASSERT_EQ(values.size(), 16u);
    // The rows do not follow the order of the array: supply[3], the ICP voltage, comes after
    // supply[4] and supply[5]. It therefore lands in row 5 + 5 = 10, where 18.88 is expected.
    EXPECT_EQ(std::vector<std::wstring>(values.begin() + 5, values.end()),
              (std::vector<std::wstring>{text(s[0]), text(s[1]), text(s[2]), text(s[4]), text(s[5]), text(s[3]),
                                         text(s[6]), text(s[7]), text(s[8]), text(s[9]), text(s[10])}));
    // The format pads to five characters, hence the leading blank here and none in front of -2.70
    // or 18.88.
    EXPECT_EQ(values[5], L" 3.30");
    EXPECT_EQ(values[9], L"-2.70");
    EXPECT_EQ(values[10], L"18.88");
    EXPECT_EQ(StatusImages(dialog.List()), (std::vector<int>{2, 2, 2, 2, 2, 2, 3, 2, 2, 2, 3, 2, 2, 0, 3, 2}));
}

TEST_F(StatusWindow, OneRefreshPerSecondWhileOpenNoneAfterClose) {
    fixture = std::make_unique<SystemFixture>(Delivering(2));
    ASSERT_TRUE(fixture->Connect());
    StatusDlg& dialog = Open();
    unsigned const id = dialog.RefreshCallback();
    ASSERT_NE(id, 0u);
    // Opening again brings the window up and keeps the one callback.
    fixture->box.Container().ShowBoxStatus();
    fixture->box.Container().ShowBoxStatus();
    EXPECT_EQ(dialog.RefreshCallback(), id);
    fixture->box.Box().ClearLog();
    // 2.3 seconds leave room for about two refreshes; the bounds of 1 and 3 allow for timer jitter
    // and still reveal a second or third callback.
    platform::ui::RunMessageLoop(2300);
    size_t const reads = SupplyReads(fixture->box.Box().Log());
    EXPECT_GE(reads, 1u);
    EXPECT_LE(reads, 3u) << "three callbacks would read about six times";
    dialog.Close();
    EXPECT_FALSE(dialog.Shown());
    EXPECT_EQ(dialog.RefreshCallback(), 0u);
    // Unregistering the old id must fail, which shows that Close removed the callback from the
    // service and did not merely forget its number.
    EXPECT_FALSE(CCentralMessageService::UnRegisterRegularCallback(id)) << "already gone";
    fixture->box.Box().ClearLog();
    // Longer than one period, so a callback that was still registered would have fired.
    platform::ui::RunMessageLoop(1300);
    EXPECT_EQ(SupplyReads(fixture->box.Box().Log()), 0u);
    // Shown again, the window refreshes again.
    fixture->box.Container().ShowBoxStatus();
    EXPECT_TRUE(dialog.Shown());
    EXPECT_NE(dialog.RefreshCallback(), 0u);
    fixture->box.Box().ClearLog();
    // Waits for the first read instead of a fixed time, as only its arrival matters here.
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return SupplyReads(fixture->box.Box().Log()) > 0; }));
}

TEST_F(StatusWindow, OpenWithoutABoxMakesNoWindowButTheRefreshWaitsForOne) {
    fixture = std::make_unique<SystemFixture>(Delivering(2));
    StatusDlg& dialog = Open();
    EXPECT_FALSE(dialog.Shown());
    // The callback is registered even though no window could be made.
    EXPECT_NE(dialog.RefreshCallback(), 0u);
    dialog.Refresh();
    EXPECT_TRUE(fixture->box.Box().Log().empty()) << "nothing to read without a box";
    ASSERT_TRUE(fixture->Connect());
    dialog.Refresh();
    EXPECT_EQ(SupplyReads(fixture->box.Box().Log()), 1u);
    EXPECT_TRUE(fixture->Box0().Status().delivered[0]);
    // Refreshing updates the box's status but does not bring up a window; that takes another call
    // of ShowBoxStatus.
    EXPECT_FALSE(dialog.Shown());
    // The next Open makes the window.
    fixture->box.Container().ShowBoxStatus();
    EXPECT_TRUE(dialog.Shown());
    EXPECT_EQ(dialog.List().GetItemCount(), 13);
}

TEST_F(StatusWindow, UpdateResetsTheBoxReadsItsSuppliesAndWritesItsSettingsAgain) {
    fixture = std::make_unique<SystemFixture>(Delivering(2));
    ASSERT_TRUE(fixture->Connect());
    fixture->Activate();
    ASSERT_TRUE(fixture->system.ApplyChanges());
    StatusDlg& dialog = Open();
    unsigned const id = dialog.RefreshCallback();
    // Row 6 is the second supply after the five fixed rows. Its register has not been set, so it
    // reads 0 V and is marked bad until Update fetches the new words.
    ASSERT_EQ(StatusImages(dialog.List())[6], 3) << "U_1V2 of 0 V";
    fixture->box.Box().SetRegister(0x10, 0xCA, Words({676, 500, 0}));
    fixture->box.Box().ClearLog();
    // SendMessage returns only after the button's handler has run, so the log copied next holds
    // the whole sequence.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(StatusDlg::IdUpdate, BN_CLICKED), 0);
    std::vector<boxsim::Record> const log = fixture->box.Box().Log();
    auto first = [&](auto match) {
        for (size_t i = 0; i < log.size(); ++i)
            if (match(log[i]))
                return static_cast<long>(i);
        return -1L;
    };
    // Counts down with the decrement inside the condition, because an unsigned index can never be
    // less than zero.
    auto last = [&](auto match) {
        for (size_t i = log.size(); i-- > 0;)
            if (match(log[i]))
                return static_cast<long>(i);
        return -1L;
    };
    long const reset = first([](auto const& r) { return r[1] == 0x00 && r[2] == 0x03 && r[3] == 0xF2; });
    // The last read is taken, since an earlier one would not show that the supplies were read
    // after the settings had been written.
    long const read = last([](auto const& r) { return r[1] == 0x10 && r[3] == 0xCA; });
    long const settings = last([](auto const& r) { return r[1] == 0x41 && r[2] == 0x03 && r[3] == 8; });
    // A search without a match gives -1. Requiring the reset first and then strictly rising
    // positions also catches settings or a read that never happened.
    ASSERT_GE(reset, 0) << "the box is reset";
    ASSERT_GT(settings, reset) << "the reset settings are written again";
    ASSERT_GT(read, settings) << "the supplies are read after the reset";
    EXPECT_EQ(dialog.RefreshCallback(), id) << "the refresh goes on";
    EXPECT_EQ(StatusColumn(dialog.List(), 0).size(), 13u);
    EXPECT_EQ(StatusImages(dialog.List())[6], 2) << "U_1V2 of the new words: 1.22 V";
}

}  // namespace
