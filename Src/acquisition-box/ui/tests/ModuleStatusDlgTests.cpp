// The module status windows on Qt's offscreen platform over a container on the simulated box
// with a module of every family: which modules get which window, the digital audio module's
// rows from its registers 203, 205 and 206, the QRT 26 windows from the stream analysis of their
// sets (rotary: mean and spread of the frequencies; linear: position, flags and bar), and the
// 500 ms refresh through one regular callback that stops at Close.

#include "VyrModelSupport.h"
#include "VyrSystemSupport.h"

#include "acquisition-box/VyrRpmQrt.h"
#include "acquisition-box/VyrSpdif.h"
#include "acquisition-box/ui/ModuleStatusDlg.h"

#include "FacettaTestSupport.h"

#include "dialog-toolkit/ui/FensterManager.h"

#include "platform/testing/Waiting.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fenwicktest::SystemFixture;

// Collects one column from top to bottom, so that a whole column can be compared in one
// expectation and a missing or extra row also fails it.
std::vector<std::wstring> ModuleColumn(CXListCtrl& list, int column) {
    std::vector<std::wstring> texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
        texts.push_back(list.GetItemText(row, column).GetString());
    return texts;
}

// The same for the image indices; rows that carry no state image give 0.
std::vector<int> ModuleImages(CXListCtrl& list, int column) {
    std::vector<int> images;
    for (int row = 0; row < list.GetItemCount(); ++row)
        images.push_back(list.GetItemImage(row, column));
    return images;
}

// Counts the log records whose byte 1 is the module and whose byte 3 is register 205. The
// comparison adds 0 or 1 for each. The count serves as a measure of how often a window refreshed.
size_t StatusReads(std::vector<boxsim::Record> const& log, uint8_t address) {
    size_t reads = 0;
    for (boxsim::Record const& r : log)
        reads += r[1] == address && r[3] == 205;
    return reads;
}

class ModuleStatus : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::ui::StartForTests(); }
    // Connecting here means a derived fixture only has to pass another description to get a
    // different box. An expectation is used because a fatal assertion cannot return from a
    // constructor.
    explicit ModuleStatus(boxsim::BoxDescription const& description = fenwicktest::EveryFamily())
        : fixture(description) {
        EXPECT_TRUE(fixture.Connect());
    }
    // The body runs before the members are destroyed, so the windows close and their last messages
    // are delivered while the container and the message service are still there. Modules without a
    // window have a null dialog and are skipped.
    ~ModuleStatus() override {
        for (auto const& entry : fixture.box.Container().StatusDialogs())
            if (entry.dialog)
                entry.dialog->Close();
        platform::ui::PumpPending();
    }
    CVyrContainer& Container() { return fixture.box.Container(); }
    // The entry of the module at `address`.
    CVyrContainer::StatusDialogEntry const* Entry(int address) {
        // Gives null when no module has this address. The pointer leads into the container's own
        // list, so fetch it again after the windows are rebuilt or the box is disconnected.
        for (auto const& entry : Container().StatusDialogs())
            if (entry.module != nullptr && entry.module->Address() == address)
                return &entry;
        return nullptr;
    }
    // The dynamic cast also checks that the module received the expected kind of window. The
    // reference stays usable only until the container makes its windows again or drops them.
    template <class Dialog>
    Dialog& DialogOf(int address) {
        auto const* entry = Entry(address);
        EXPECT_NE(entry, nullptr);
        auto* dialog = entry != nullptr ? dynamic_cast<Dialog*>(entry->dialog.get()) : nullptr;
        EXPECT_NE(dialog, nullptr) << address;
        return *dialog;
    }
    // Relies on the module at 0x82 being a QRT 26, as it is in the default description; a fixture
    // with another box must not call it.
    CVyrRpmQrt26& Qrt26() { return *dynamic_cast<CVyrRpmQrt26*>(Entry(0x82)->module); }
    // The menu's pop-up of module status windows.
    std::vector<fenwick::MenuEntry> Popup() { return Container().ContextMenuEntries(100).back().entries; }

    // Declared before the fixture member so that it is created first and destroyed last: the
    // windows register their refresh callbacks with this service.
    CCentralMessageService service;
    SystemFixture fixture;
};

TEST_F(ModuleStatus, DigitalAudioAndQrt26ModulesGetTheirWindowsAndTheMenuOpensAndClosesThem) {
    auto const& entries = Container().StatusDialogs();
    // Every module has an entry, with or without a window, so that list positions and menu
    // positions agree.
    ASSERT_EQ(entries.size(), fixture.Box0().Children().size());
    std::vector<int> withDialog;
    for (auto const& entry : entries) {
        ASSERT_NE(entry.module, nullptr);
        EXPECT_EQ(entry.moduleName, entry.module->Name());
        if (entry.dialog)
            withDialog.push_back(entry.module->Address());
    }
    EXPECT_EQ(withDialog, (std::vector<int>{0x42, 0x43, 0x82}));
    EXPECT_NE(dynamic_cast<CSPDIFStatusDlg*>(Entry(0x42)->dialog.get()), nullptr);
    EXPECT_NE(dynamic_cast<CSPDIFStatusDlg*>(Entry(0x43)->dialog.get()), nullptr);
    EXPECT_NE(dynamic_cast<CQrt26REStatusDlg*>(Entry(0x82)->dialog.get()), nullptr);

    std::vector<fenwick::MenuEntry> popup = Popup();
    ASSERT_EQ(popup.size(), entries.size());
    size_t qrt = 0;
    for (size_t i = 0; i < popup.size(); ++i) {
        EXPECT_EQ(popup[i].enabled, entries[i].dialog != nullptr) << i;
        EXPECT_FALSE(popup[i].checked);
        // Remembers the module's position, which is also its position in the pop-up.
        if (entries[i].module->Address() == 0x82)
            qrt = i;
    }
    // The pop-up's commands begin at 4, so entry i is command 4 + i. The same command opens a
    // closed window and closes an open one.
    Container().ProcessContextMenu(4 + static_cast<int>(qrt));
    EXPECT_TRUE(Entry(0x82)->dialog->Shown());
    EXPECT_TRUE(Popup()[qrt].checked);
    Container().ProcessContextMenu(4 + static_cast<int>(qrt));
    EXPECT_FALSE(Entry(0x82)->dialog->Shown());
    EXPECT_FALSE(Popup()[qrt].checked);

    // The QRT 26's window follows its mode when the windows are made again.
    struct Mode {
        int mode;
        bool linear;
        bool none;
    };
    // Rotary comes last so that the loop ends with a window in place, which the disconnect check
    // below opens.
    for (Mode const m : {Mode{CVyrRpmQrt26::LinearMode, true, false}, Mode{CVyrRpmQrt26::NoMode, false, true},
                         Mode{CVyrRpmQrt26::RotaryMode, false, false}}) {
        Qrt26().TableChannel(0)->Mode().SetListValue(m.mode);
        ASSERT_EQ(Qrt26().ModeValue(), m.mode);
        Container().BuildModuleStatusDialogs();
        // Fetched anew in every round, since rebuilding replaces the dialogs.
        auto* dialog = Entry(0x82)->dialog.get();
        EXPECT_EQ(dialog == nullptr, m.none) << m.mode;
        // A dynamic cast of null is null again, so the round without a window also counts as not
        // linear.
        EXPECT_EQ(dynamic_cast<CQrt26IEStatusDlg*>(dialog) != nullptr, m.linear) << m.mode;
        EXPECT_EQ(Popup()[qrt].enabled, !m.none);
    }
    // Disconnected, the windows go.
    Container().ProcessContextMenu(4 + static_cast<int>(qrt));
    ASSERT_TRUE(Entry(0x82)->dialog->Shown());
    // Disconnecting with a window still open must empty the list as well.
    Container().Disconnect();
    EXPECT_TRUE(Container().StatusDialogs().empty());
}

TEST_F(ModuleStatus, WindowsOpenWhenTheProgramEndedOpenAgainWithTheBox) {
    // The program ends through the window manager of its main frame: the windows open then are
    // marked so, and the box goes while the program is ending.
    auto end = [this] {
        CFensterManager frame(L"Main", CFensterManager::mainFrame);
        // The ending mark has to be set before the positions are saved and the box goes, because
        // the open state is to be kept as that of a program end. It is taken back afterwards, so
        // that the next connect happens in a running program.
        frame.SetNowExit(true);
        frame.SaveAllPositions();
        Container().Disconnect();
        frame.SetNowExit(false);
    };
    Entry(0x82)->dialog->Display();
    ASSERT_TRUE(Entry(0x82)->dialog->Shown());
    end();
    ASSERT_TRUE(Container().StatusDialogs().empty());
    ASSERT_TRUE(fixture.Connect());
    // Connecting has made new entries, so the earlier pointer must not be reused.
    ASSERT_NE(Entry(0x82), nullptr);
    EXPECT_TRUE(Entry(0x82)->dialog->Shown());
    EXPECT_TRUE(Entry(0x82)->dialog->WasOpenAtLastEnd());
    EXPECT_FALSE(Entry(0x42)->dialog->Shown());
    EXPECT_FALSE(Entry(0x43)->dialog->Shown());
    // The distance from the start of the list is the entry's index, which the pop-up shares.
    EXPECT_TRUE(Popup()[static_cast<size_t>(Entry(0x82) - Container().StatusDialogs().data())].checked);

    // Closed when the program ended, it stays closed; the digital audio windows now open.
    Entry(0x82)->dialog->Close();
    // The roles are swapped for the second end: the QRT 26 window is closed and one digital audio
    // window is open, so stale state from the first end would be noticed.
    Entry(0x42)->dialog->Display();
    end();
    ASSERT_TRUE(fixture.Connect());
    EXPECT_FALSE(Entry(0x82)->dialog->Shown());
    EXPECT_TRUE(Entry(0x42)->dialog->Shown());
    // Both digital audio modules share the window's title, and so its stored state.
    EXPECT_TRUE(Entry(0x43)->dialog->Shown());
}

TEST_F(ModuleStatus, TheDigitalAudioWindowShowsTheRegistersAndFollowsThem) {
    boxsim::BoxCommandInterpreter& box = fixture.box.Box();
    // A zero in register 203 reads as "locked"; the value 0x04 further down reads as "not locked".
    box.SetRegister(0x42, 203, {0x00});
    // Error bits 1 and 4, 392 · 5.4545… · 5/2048 = 5.31 V, uptime 0x0102.
    box.SetRegister(0x42, 205, {0x12, 0x01, 0x88, 0x01, 0x02});
    // Shown in two rows: 3, 14 and 7 become "V3 (2014-7)", with the month unpadded, and 2 and 1
    // become "VAC2-1".
    box.SetRegister(0x42, 206, {3, 14, 7, 2, 1});
    auto& dialog = DialogOf<CSPDIFStatusDlg>(0x42);
    dialog.Display();
    ASSERT_TRUE(dialog.Shown());
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(std::wstring(caption.GetString()), L"SPDIF/SPORX Status");
    EXPECT_EQ(ModuleColumn(dialog.List(), 0),
              (std::vector<std::wstring>{L"PLL", L"Error", L"Uptime", L"Voltage", L"Firmware", L"Type"}));
    // Two-byte values have the high byte first: 0x0188 is 392 and gives 5.31 V, 0x0102 is 258 for
    // the uptime. Several error bits are joined with a bar.
    EXPECT_EQ(ModuleColumn(dialog.List(), 1), (std::vector<std::wstring>{L"locked", L"V_3V3 < 3.1V | V_rect < 5.3V",
                                                                         L"258", L"5.31", L"V3 (2014-7)", L"VAC2-1"}));
    // Image 2 marks a good state and 3 a bad one; the rows for uptime, firmware and type carry
    // none. Voltage also has a middle state, image 4, seen below.
    EXPECT_EQ(ModuleImages(dialog.List(), 1), (std::vector<int>{2, 3, 0, 2, 0, 0}));
    // 371 gives 5.02 V (amber), 367 4.97 V (red); the receiver not locked.
    box.SetRegister(0x42, 203, {0x04});
    // 0x0173 is 371. No error bit is set, so the error row reads "OK" with the good image although
    // the voltage has dropped.
    box.SetRegister(0x42, 205, {0x00, 0x01, 0x73, 0x00, 0x05});
    // Refreshes directly instead of waiting for the timer, so the comparison does not depend on
    // time.
    dialog.RefreshStatus();
    EXPECT_EQ(ModuleColumn(dialog.List(), 1)[0], L"not locked");
    EXPECT_EQ(ModuleColumn(dialog.List(), 1)[1], L"OK");
    EXPECT_EQ(ModuleColumn(dialog.List(), 1)[3], L"5.02");
    EXPECT_EQ(ModuleImages(dialog.List(), 1), (std::vector<int>{3, 2, 0, 4, 0, 0}));
    // 0x016F is 367, just four steps lower; that takes the voltage below 5 V and the image from 4
    // to 3.
    box.SetRegister(0x42, 205, {0x00, 0x01, 0x6F, 0x00, 0x05});
    dialog.RefreshStatus();
    EXPECT_EQ(ModuleColumn(dialog.List(), 1)[3], L"4.97");
    EXPECT_EQ(ModuleImages(dialog.List(), 1)[3], 3);
}

TEST_F(ModuleStatus, OneRefreshEvery500MsWhileShownAndNoneAfterClose) {
    auto& dialog = DialogOf<CSPDIFStatusDlg>(0x43);
    dialog.Display();
    unsigned const id = dialog.RefreshCallback();
    ASSERT_NE(id, 0u);
    // Displaying a window that is already shown, directly or through the menu command, must not
    // register another callback.
    dialog.Display();
    Container().ProcessContextMenu(0);
    EXPECT_EQ(dialog.RefreshCallback(), id) << "a second display keeps the one callback";
    // Drops the reads made by displaying, so that only the timed ones are counted.
    fixture.box.Box().ClearLog();
    // In 1300 ms a 500 ms timer is due at 500 and 1000, which makes two reads; the limits of 1 and
    // 3 leave room for a slow machine.
    platform::ui::RunMessageLoop(1300);
    size_t const reads = StatusReads(fixture.box.Box().Log(), 0x43);
    EXPECT_GE(reads, 1u);
    EXPECT_LE(reads, 3u) << "two callbacks would read about five times";
    dialog.Close();
    EXPECT_EQ(dialog.RefreshCallback(), 0u);
    // Returns false because closing has already removed this id.
    EXPECT_FALSE(CCentralMessageService::UnRegisterRegularCallback(id));
    fixture.box.Box().ClearLog();
    // 700 ms is longer than one period, so a callback that had survived the close would show up in
    // the log.
    platform::ui::RunMessageLoop(700);
    EXPECT_EQ(StatusReads(fixture.box.Box().Log(), 0x43), 0u);
    // Displayed again, it refreshes again.
    dialog.Display();
    EXPECT_TRUE(platform::testing::PumpUntil([&] { return StatusReads(fixture.box.Box().Log(), 0x43) > 0; }));
}

class UnreadableStatus : public ModuleStatus {
protected:
    // An S/PDIF module whose controller (version 6) has no status registers.
    static boxsim::BoxDescription OldSpdif() {
        // Static because it is called to build the base class's argument, before this object
        // exists.
        boxsim::BoxDescription description;
        description.modules = {{0x41, 4, 2, 12}, {0x42, 3, 3, 6}};
        return description;
    }
    UnreadableStatus() : ModuleStatus(OldSpdif()) {}
};

TEST_F(UnreadableStatus, AWindowWhoseStatusCannotBeReadStaysEmpty) {
    auto& dialog = DialogOf<CSPDIFStatusDlg>(0x42);
    dialog.Display();
    ASSERT_TRUE(dialog.Shown());
    EXPECT_EQ(dialog.List().GetItemCount(), 0);
    // A refresh by hand must not fill the list either, and the log below shows that register 205
    // was not even requested from the module.
    dialog.RefreshStatus();
    EXPECT_EQ(dialog.List().GetItemCount(), 0);
    EXPECT_EQ(StatusReads(fixture.box.Box().Log(), 0x42), 0u);
}

// Words of one channel set: an edge of both channels (position 0) at each of `edges`.
std::vector<int> RotaryWords(std::vector<unsigned> const& edges, unsigned count) {
    // Both 16-bit halves of an edge word hold 0x00A0, one for each channel, so the two channels
    // get the same edges. The edges must be smaller than `count`, as they index the vector
    // unchecked.
    std::vector<int> words(count, 0);
    for (unsigned k : edges)
        words[k] = static_cast<int>(0x00A000A0u);
    return words;
}

TEST_F(ModuleStatus, TheRotaryWindowShowsTheMeanAndSpreadOfEachIntervalAndSwitchesTheAnalysis) {
    auto& dialog = DialogOf<CQrt26REStatusDlg>(0x82);
    CVyrRpmQrt26ChannelSet* sets[2] = {dynamic_cast<CVyrRpmQrt26ChannelSet*>(Qrt26().Child(0)),
                                       dynamic_cast<CVyrRpmQrt26ChannelSet*>(Qrt26().Child(1))};
    ASSERT_NE(sets[0], nullptr);
    ASSERT_NE(sets[1], nullptr);
    for (CVyrRpmQrt26ChannelSet* set : sets) {
        // Both sets begin at 48 kHz with the analysis off, so that finding it on later is due to
        // the display.
        set->TakeAnalysisSettings(CVyrRpmQrt26::RotaryMode, 48);
        set->SetAnalysisEnabled(false);
    }
    // Found before the window opens: dropped at the display.
    sets[0]->SetAnalysisEnabled(true);
    // Edges ten samples apart would give 4800 Hz if this data survived the opening.
    std::vector<int> const before = RotaryWords({0, 10, 20}, 30);
    sets[0]->AnalyseData(before.data(), 30, 1);
    sets[0]->SetAnalysisEnabled(false);
    dialog.Display();
    ASSERT_TRUE(dialog.Shown());
    EXPECT_TRUE(sets[0]->AnalysisEnabled());
    EXPECT_TRUE(sets[1]->AnalysisEnabled());
    std::vector<std::wstring> names;
    for (CVyrRpmQrt26ChannelSet* set : sets)
        for (auto const& channel : set->Children())
            names.push_back(channel->Name().GetString());
    EXPECT_EQ(ModuleColumn(dialog.List(), 0), names);
    // Four rows, two channels for each of two sets. The plain "0" is the starting text; a refresh
    // replaces it with six decimals.
    EXPECT_EQ(ModuleColumn(dialog.List(), 1), (std::vector<std::wstring>(4, L"0")));
    // At 48 kHz periods of 48 and 96 samples: 1000 and 500 Hz, mean 750, spread 250.
    std::vector<int> const words = RotaryWords({0, 48, 144, 192, 288}, 300);
    // Only the second set receives data, so rows 2 and 3 change while the first set's rows stay at
    // zero.
    sets[1]->AnalyseData(words.data(), 300, 1);
    dialog.RefreshStatus();
    EXPECT_EQ(ModuleColumn(dialog.List(), 1),
              (std::vector<std::wstring>{L"0.000000", L"0.000000", L"750.000000", L"750.000000"}));
    EXPECT_EQ(ModuleColumn(dialog.List(), 2),
              (std::vector<std::wstring>{L"0.000000", L"0.000000", L"250.000000", L"250.000000"}));
    // Each display covers one interval: the next starts from reset averages.
    dialog.RefreshStatus();
    EXPECT_EQ(ModuleColumn(dialog.List(), 1)[2], L"0.000000");
    // The analysis runs only while the window is open: closing turns it off for both sets, and
    // displaying again turns it on.
    dialog.Close();
    EXPECT_FALSE(sets[0]->AnalysisEnabled());
    EXPECT_FALSE(sets[1]->AnalysisEnabled());
    dialog.Display();
    EXPECT_TRUE(sets[0]->AnalysisEnabled());
    EXPECT_TRUE(sets[1]->AnalysisEnabled());
}

TEST_F(ModuleStatus, TheLinearWindowShowsThePositionItsFlagsAndTheBar) {
    // The kind of window is chosen when the windows are made, so the mode has to be set before the
    // rebuild.
    Qrt26().TableChannel(0)->Mode().SetListValue(CVyrRpmQrt26::LinearMode);
    Container().BuildModuleStatusDialogs();
    auto& dialog = DialogOf<CQrt26IEStatusDlg>(0x82);
    CVyrRpmQrt26ChannelSet* set = dialog.Set(1);
    ASSERT_NE(set, nullptr);
    set->TakeAnalysisSettings(CVyrRpmQrt26::LinearMode, 48);
    dialog.Display();
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(std::wstring(caption.GetString()), L"Qrt26 IE Status");
    EXPECT_EQ(ModuleColumn(dialog.List(), 0),
              (std::vector<std::wstring>{dialog.Set(0)->Name().GetString(), set->Name().GetString()}));
    EXPECT_EQ(ModuleColumn(dialog.List(), 1), (std::vector<std::wstring>{L"0", L"0"}));
    // Reads two numbers from the bar's cell: the filling from 0 to 100 and the signed percentage
    // shown as its text.
    auto bar = [&](int row) {
        XLISTCTRLDATA const* cell = dialog.List().GetRowItemDataDirect(row, CQrt26IEStatusDlg::ColumnBar);
        return std::pair<int, int>(cell->ExtraOrDefault().progress, cell->ExtraOrDefault().progressTextValue);
    };
    struct Case {
        int position;
        unsigned flags;
        std::vector<int> images;
        int bar;
        int shown;
    };
    // The full range -8388607 to 8388607 maps to a filling of 0 to 100 and a text of -100 to 100,
    // so 4194304, half the positive range, gives 75 and 50. Flag 0x80 changes the first image,
    // 0x50 the second and fourth, and 0x08 and 0x20 each the third.
    Case const cases[] = {
        {8388607, 0x80, {2, 1, 1, 1}, 100, 100}, {-8388607, 0x50, {1, 3, 1, 2}, 0, -100},
        {0, 0x08, {1, 1, 3, 1}, 50, 0},          {0, 0x20, {1, 1, 3, 1}, 50, 0},
        {4194304, 0x00, {1, 1, 1, 1}, 75, 50},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.position);
        // The position takes the upper 24 bits and the flags the low byte. The shift is done
        // unsigned, so negative positions keep their bit pattern: -8388607 with 0x50 becomes
        // 0x80000150.
        int const word = static_cast<int>(static_cast<uint32_t>(c.position) << 8 | c.flags);
        set->AnalyseData(&word, 1, 1);
        dialog.RefreshStatus();
        EXPECT_EQ(ModuleColumn(dialog.List(), 1)[1], std::to_wstring(c.position));
        std::vector<int> images;
        // Walks from the reference to the reset column, so these enumerators must stay adjacent
        // and in this order for the four expected images to match.
        for (int column = CQrt26IEStatusDlg::ColumnReference; column <= CQrt26IEStatusDlg::ColumnReset; ++column)
            images.push_back(dialog.List().GetItemImage(1, column));
        EXPECT_EQ(images, c.images);
        EXPECT_EQ(bar(1), std::make_pair(c.bar, c.shown));
        // The other set saw nothing: its row keeps its start.
        EXPECT_EQ(ModuleColumn(dialog.List(), 1)[0], L"0");
    }
    // Without a change the row stays as it was.
    dialog.RefreshStatus();
    // No new word arrived since the last case, so the refresh leaves 4194304 standing, unlike the
    // rotary window, which falls back to zero.
    EXPECT_EQ(ModuleColumn(dialog.List(), 1)[1], L"4194304");
}

}  // namespace
