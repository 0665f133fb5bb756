// The demultiplexer's window on Qt's offscreen platform over a container on the simulated box:
// the stream positions of the first box, the block table from the module's set-up, a request
// typed into any row giving the other two, Apply handing it to the module (which sets up again
// with its next transfer, also for an unchanged value), refused text, and the module's command.

#include "VyrSystemSupport.h"
#include "platform/testing/BuildPaths.h"

#include "acquisition-box/VyrDataToMux.h"
#include "acquisition-box/VyrRpmQrt.h"
#include "acquisition-box/ui/VyrDataToMuxDlg.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"
#include "Sibrant/Description.h"

#include "FacettaTestSupport.h"

#include "platform/core/Resources.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Dlg = CVyrDataToMuxDlg;
using fenwicktest::SystemFixture;

// Drives the demultiplexer through its pop-up, its command and its stream data, and reads the
// results back from the window's lists. Each test gets a fresh simulated system, connects the box
// where it needs one, activates channels with Analog and pushes a zero-filled transfer through
// Feed, which lets the module lay out its blocks. Typed requests reach the module only through
// Apply, and the block layout follows with the transfer after that. The parameter lake, the lookup
// tables, the id display and the resource language outlive a single test, so whoever changes them
// puts them back.
std::wstring Wide(CString const& text) { return text.GetString(); }

// Stands in for the menu item that the module's update handler would tick, and keeps the last
// state it was given.
class DemuxCheckRecorder : public CCmdUI {
public:
    void SetCheck(int check) override { checked = check; }
    // -1 is neither checked nor unchecked, so a handler that never calls SetCheck fails the
    // comparisons with 1 and 0.
    int checked = -1;
};

class DemuxDialog : public ::testing::Test {
protected:
    // Runs once before the first fixture is built, so the user interface layer is up before a test
    // opens a window.
    static void SetUpTestSuite() { platform::ui::StartForTests(); }
    // The parameter list puts a module named Demux into the container. The tables are loaded here,
    // before a test opens the window or gives a channel its signal.
    DemuxDialog() : system(TwoConverters(), {{L"Box.Modules", L"CVyrDataToMux Demux Demux"}}) {
        CParameterLake::Lake().clear();
        EXPECT_TRUE(CParameterLake::Lake().read(
            CString(platform::testing::TreePath(DUNMERE_TESTDATA "/complete.lake").c_str())));
        EXPECT_TRUE(params.ReadTablesFromCandidateLake());
        // Dispatch entries from the lake file would add a second signal to the row texts; the one
        // test that wants such an entry inserts its own.
        params.SignalDispatch().clear();
        // Signal 7 of the analog kinds, so a channel can take it.
        QVAppSignalProperty record;
        record.SensorType = 3;
        // insert leaves an existing entry for key 7 as it is, so the assignment through the
        // returned iterator makes sure that this record wins whether or not the lake file already
        // had one.
        params.AppSignalProperty().insert({QIdx1(7), record}).first->second = record;
        // Only a borrowed pointer: the module lives in the system's box container, and the cast
        // gives null if the name or the type does not match.
        demux = dynamic_cast<CVyrDataToMux*>(system.box.Find(L"Demux"));
    }
    // The window is closed and its pending messages are handled while the module still exists,
    // because the members are destroyed only after this body. The shared tables and the id display
    // are then reset, so the next test does not inherit them.
    ~DemuxDialog() override {
        if (demux != nullptr && demux->Dialog() != nullptr)
            demux->Dialog()->Close();
        platform::ui::PumpPending();
        CQtParamInstance::ShowIdsInDialogs(false);
        params.SignalDispatch().clear();
        params.AppSignalProperty().clear();
        CParameterLake::Lake().clear();
    }
    // Takes the pop-up route and pumps the queue, so the lists are filled before the caller reads
    // them. The cast also checks that the module made this kind of dialog.
    Dlg& Open() {
        demux->OnPopupDialog();
        platform::ui::PumpPending();
        auto* dialog = dynamic_cast<Dlg*>(demux->Dialog());
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    // Two converters of two channels and a speed module.
    static boxsim::BoxDescription TwoConverters() {
        boxsim::BoxDescription description;
        description.modules = {{0x41, 4, 2, 12}, {0x42, 4, 2, 12}, {0x80, 1, 2, 5}};
        return description;
    }
    // The first `count` analog channels active with signal 7, the clock at `khz`.
    void Analog(unsigned count, wchar_t const* khz = L"50") {
        // The clock is the first child of the box, so the converters start at child 1 and the
        // speed module is child 3.
        dynamic_cast<CVyrClock*>(system.Box0().Child(0))->Setting().SetByName(L"ClockFrequency", khz);
        for (unsigned i = 0; i < count; ++i) {
            // Fills one converter before the next: i = 0, 1, 2, 3 gives the pairs (1,0), (1,1),
            // (2,0), (2,1).
            CVyrAdcChannel& channel = system.Channel(1 + i / 2, i % 2);
            // The list is rebuilt from the parameter tables before a source is chosen by its
            // number; the ASSERT below catches a channel that did not take signal 7.
            channel.RebuildSignalList();
            channel.SetByName(L"Active", L"true");
            channel.SetByName(L"Signal Source", L"7");
            ASSERT_EQ(channel.SignalSource(), 7);
        }
        ASSERT_TRUE(system.system.ApplyChanges());
    }
    // Words counts 32-bit values over all channels together, not per channel, while the module is
    // told bytes: 400 words are passed as 1600. Pumping afterwards lets an open window refill its
    // table.
    void Feed(unsigned words) {
        std::vector<int32_t> const transfer(words, 0);
        demux->OnStreamData(static_cast<unsigned long>(words * 4), transfer.data(), L"", nullptr);
        platform::ui::PumpPending();
    }
    // Texts come from the top row down, so for the block table the order is samples, frames,
    // latency.
    static std::vector<std::wstring> ColumnTexts(CXListCtrl& list, int column) {
        std::vector<std::wstring> texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts.push_back(Wide(list.GetItemText(row, column)));
        return texts;
    }

    // Declared first, so the message service exists before the system is built and is destroyed
    // after it.
    CCentralMessageService service;
    SystemFixture system;
    CQtParamInstance params{nullptr};
    // Looked up in the constructor body and not owned here.
    CVyrDataToMux* demux = nullptr;
};

// No Connect is called, so there is neither a channel count nor a clock to convert with. The
// samples request can still be shown as 0, while frames and latency stay empty.
TEST_F(DemuxDialog, WithoutABoxOneRowSaysSoAndOnlyTheRequestIsShown) {
    Dlg& dialog = Open();
    ASSERT_TRUE(dialog.Shown());
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(caption, L"Demux");
    ASSERT_EQ(dialog.Channels().GetItemCount(), 1);
    EXPECT_EQ(facettatest::ListRowTexts(dialog, Dlg::IdChannels, 0),
              (std::vector<std::wstring>{L"\u2014", L"", L"(no VYR box found)"}));
    EXPECT_EQ(ColumnTexts(dialog.Blocks(), 0), (std::vector<std::wstring>{L"Samples", L"Frames", L"Latency"}));
    EXPECT_EQ(Wide(dialog.Blocks().GetItemToolTipText(2, 0)), L"Latency is a output block's duration in milliseconds.");
    EXPECT_EQ(ColumnTexts(dialog.Blocks(), Dlg::ColumnInput), (std::vector<std::wstring>{L"", L"", L""}));
    EXPECT_EQ(ColumnTexts(dialog.Blocks(), Dlg::ColumnRequest), (std::vector<std::wstring>{L"0", L"", L""}));
    EXPECT_EQ(ColumnTexts(dialog.Blocks(), Dlg::ColumnOutput), (std::vector<std::wstring>{L"", L"", L""}));
    EXPECT_EQ(facettatest::ControlText(dialog, Dlg::IdActiveChannels), L"0");
    EXPECT_EQ(dialog.Tips().GetToolCount(), 1);
}

// The window in German and in English: its static texts, buttons, column heads, row labels,
// tip and the inactive text.
TEST_F(DemuxDialog, TheWindowSpeaksGermanAndEnglish) {
    // The expected texts stand in the order in which the loop below collects them, so a change in
    // one place needs the same change in the other.
    struct Case {
        LANGID language;
        std::vector<std::wstring> controls;  // heading, label, Cancel, Apply, OK
        std::vector<std::wstring> heads;     // Index, Type, Signal, Input, Request, Output
        std::vector<std::wstring> rows;
        wchar_t const* tip;
        wchar_t const* inactive;
    };
    Case const cases[] = {
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT),
         {L"Umwandlung der VYR-Rohdaten.", L"Aktive Kan\u00e4le:", L"Abbrechen", L"\u00dcbernehmen", L"OK"},
         {L"Index", L"Typ", L"Signal", L"Eingang", L"Anforderung", L"Ausgang"},
         {L"Abtastwerte", L"Frames", L"Latenz"},
         L"Die Latenz ist die Dauer eines Ausgabeblocks in Millisekunden.",
         L"(inaktiv)"},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
         {L"Conversion of VYR raw data.", L"Active channels:", L"Cancel", L"Apply", L"OK"},
         {L"Index", L"Type", L"Signal", L"Input", L"Request", L"Output"},
         {L"Samples", L"Frames", L"Latency"},
         L"Latency is a output block's duration in milliseconds.",
         L"(inactive)"},
    };
    ASSERT_TRUE(system.Connect());
    for (Case const& c : cases) {
        SCOPED_TRACE(c.language);
        // The language is set before the window is made, and each pass closes its window at the
        // end, so the texts of the next pass come from a newly made one.
        platform::SetResourceLanguage(c.language);
        Dlg& dialog = Open();
        std::vector<std::wstring> controls;
        // The casts give the list a single element type; the dialog's own ids and the plain
        // integers IDCANCEL and IDOK would not deduce to one.
        for (int id : {static_cast<int>(Dlg::IdTitle), static_cast<int>(Dlg::IdActiveLabel), IDCANCEL,
                       static_cast<int>(Dlg::IdApply), IDOK})
            controls.push_back(Wide(facettatest::ControlText(dialog, id)));
        EXPECT_EQ(controls, c.controls);
        // GetColumn writes into the local buffer, so the text is copied out before the buffer
        // goes. A column that does not exist gives a question mark and so differs from the
        // expected head.
        auto head = [](CXListCtrl& list, int index) {
            wchar_t text[64] = {};
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT;
            column.pszText = text;
            column.cchTextMax = 64;
            return list.GetColumn(index, &column) ? std::wstring(text) : std::wstring(L"?");
        };
        EXPECT_EQ((std::vector<std::wstring>{head(dialog.Channels(), 0), head(dialog.Channels(), 1),
                                             head(dialog.Channels(), 2), head(dialog.Blocks(), Dlg::ColumnInput),
                                             head(dialog.Blocks(), Dlg::ColumnRequest),
                                             head(dialog.Blocks(), Dlg::ColumnOutput)}),
                  c.heads);
        EXPECT_EQ(ColumnTexts(dialog.Blocks(), 0), c.rows);
        EXPECT_EQ(Wide(dialog.Blocks().GetItemToolTipText(2, 0)), c.tip);
        EXPECT_EQ(facettatest::ListRowTexts(dialog, Dlg::IdChannels, 0)[1], c.inactive)
            << "no channel of the box is active";
        dialog.Close();
        platform::ui::PumpPending();
    }
    // The language is a process-wide setting, and later tests compare English texts.
    platform::SetResourceLanguage(0);
}

TEST_F(DemuxDialog, EveryStreamSourceOfTheFirstBoxHasARowAfterTheSyncRow) {
    ASSERT_TRUE(system.Connect());
    auto& dispatch = params.SignalDispatch();
    QVSignalDispatch target{};
    // Signal 7 is passed on as signal 20, which is why the one analog row further down names two
    // signals.
    target.DispatchTarget = 20;
    dispatch.insert({QIdx1(7), target});
    // Adds the numbers in brackets to the signal names; the fixture's destructor turns this off
    // again.
    CQtParamInstance::ShowIdsInDialogs(true);
    CVyrChangeConsequence sync;
    sync.SetSystemFlag(CVyrChangeConsequence::SystemSyncOn);
    system.Box0().SetChangeConsequence(sync);
    ASSERT_TRUE(system.Box0().SyncRequested());
    Analog(1);
    Dlg& dialog = Open();
    size_t const sources = system.Box0().StreamSources().size();
    // One row more than there are sources, because the requested sync takes row 0. The first
    // source therefore has index 1.
    ASSERT_EQ(static_cast<size_t>(dialog.Channels().GetItemCount()), sources + 1);
    EXPECT_EQ(facettatest::ListRowTexts(dialog, Dlg::IdChannels, 0),
              (std::vector<std::wstring>{L"0", L"SOF", L"(Time Sync Frames)"}));
    // The box lists its sources in descending mux code: the speed set first.
    std::vector<std::wstring> types = ColumnTexts(dialog.Channels(), 1);
    std::vector<std::wstring> signals = ColumnTexts(dialog.Channels(), 2);
    std::vector<std::wstring> indexes = ColumnTexts(dialog.Channels(), 0);
    for (size_t row = 1; row <= sources; ++row)
        EXPECT_EQ(indexes[row], std::to_wstring(row));
    // The row is searched by its type instead of being fixed, so the test does not depend on where
    // the converter stands among the sources; -1 means none was found.
    int analog = -1;
    for (size_t row = 1; row <= sources; ++row)
        if (types[row] == L"A/D")
            analog = static_cast<int>(row);
    ASSERT_NE(analog, -1);
    EXPECT_EQ(signals[analog], L"Time [7] Speed [20]");
    // One analog channel was activated, so each of the other sources must read as inactive.
    EXPECT_EQ(std::count(types.begin(), types.end(), L"(inactive)"), static_cast<long>(sources - 1));
    EXPECT_GT(facettatest::RenderPicture(dialog, "vyr-demux-channels.png"), 0u);
}

TEST_F(DemuxDialog, AnActiveSpeedSetShowsBothSignals) {
    ASSERT_TRUE(system.Connect());
    // Child 3 comes after the clock and the two converters in the description's order.
    auto* qrt = dynamic_cast<CVyrRpmQrt24*>(system.Box0().Child(3));
    ASSERT_NE(qrt, nullptr);
    auto* set = dynamic_cast<CVyrRpmQrtChannelSet*>(qrt->Child(0));
    ASSERT_NE(set, nullptr);
    set->Channel(0)->RebuildSignalList();
    set->Channel(0)->ActiveParameter().SetFlag(true);
    set->Channel(0)->SetByName(L"Signal Source", L"20");
    // The second channel is active but gets no signal, so its half of the row must show a dash
    // instead of disappearing.
    set->Channel(1)->ActiveParameter().SetFlag(true);
    // Activates no analog channel; it is called for the ApplyChanges at its end, which brings the
    // speed set's flags and source into effect.
    Analog(0);
    Dlg& dialog = Open();
    std::vector<std::wstring> const signals = ColumnTexts(dialog.Channels(), 2);
    std::vector<std::wstring> const types = ColumnTexts(dialog.Channels(), 1);
    auto const qrtRow = std::find(types.begin(), types.end(), L"QRT");
    ASSERT_NE(qrtRow, types.end());
    EXPECT_EQ(signals[static_cast<size_t>(qrtRow - types.begin())], L"Speed | \u2014");
}

TEST_F(DemuxDialog, TheBlockTableFollowsTheSetUpAndATypedLatencyGivesSamplesAndFrames) {
    ASSERT_TRUE(system.Connect());
    Analog(4);
    Feed(400);
    ASSERT_EQ(demux->ChannelCount(), 4u);
    Dlg& dialog = Open();
    EXPECT_EQ(facettatest::ControlText(dialog, Dlg::IdActiveChannels), L"4");
    // 400 words of 4 channels at 50 kHz: 0.02 ms per sample.
    EXPECT_EQ(ColumnTexts(dialog.Blocks(), Dlg::ColumnInput), (std::vector<std::wstring>{L"400", L"100", L"2.0"}));
    // A request of 0 leaves the length to the module, which here chooses 1600 samples: over 4
    // channels that is 400 frames, and at 0.02 ms each 8.0 ms.
    EXPECT_EQ(ColumnTexts(dialog.Blocks(), Dlg::ColumnRequest), (std::vector<std::wstring>{L"0", L"0", L"0"}));
    EXPECT_EQ(ColumnTexts(dialog.Blocks(), Dlg::ColumnOutput), (std::vector<std::wstring>{L"1600", L"400", L"8.0"}));
    // The colours tell the column for typing, in white, from the measured input, in grey.
    COLORREF text = 0, back = 0;
    ASSERT_TRUE(dialog.Blocks().GetItemColors(2, Dlg::ColumnInput, text, back));
    EXPECT_EQ(back, RGB(220, 220, 220));
    ASSERT_TRUE(dialog.Blocks().GetItemColors(2, Dlg::ColumnRequest, text, back));
    EXPECT_EQ(back, RGB(255, 255, 255));

    // 20 ms at 0.02 ms per frame is 1000 frames, and times 4 channels 4000 samples. The typed cell
    // keeps its text "20", while a derived latency is written with one decimal.
    ASSERT_TRUE(facettatest::EditListCell(dialog.Blocks(), Dlg::RowLatency, Dlg::ColumnRequest, L"20", VK_RETURN));
    EXPECT_EQ(ColumnTexts(dialog.Blocks(), Dlg::ColumnRequest), (std::vector<std::wstring>{L"4000", L"1000", L"20"}));
    // The newest entry wins over the earlier latency: 250 frames times 4 channels is 1000 samples,
    // and 250 times 0.02 ms is 5.0 ms.
    ASSERT_TRUE(facettatest::EditListCell(dialog.Blocks(), Dlg::RowFrames, Dlg::ColumnRequest, L"250", VK_RETURN));
    EXPECT_EQ(ColumnTexts(dialog.Blocks(), Dlg::ColumnRequest), (std::vector<std::wstring>{L"1000", L"250", L"5.0"}));
    EXPECT_EQ(demux->RequestedBlockLength(), 0.0f) << "nothing is taken before Apply";
    EXPECT_GT(facettatest::RenderPicture(dialog, "vyr-demux-blocks.png"), 0u);

    ASSERT_TRUE(facettatest::ClickControl(dialog, Dlg::IdApply));
    // The module holds its request in samples over all channels, so it gets 1000 and not the 250
    // frames that were typed.
    EXPECT_EQ(demux->RequestedBlockLength(), 1000.0f);
    // Apply alone does not change the blocks. This transfer triggers the set-up, after which each
    // channel has 1000 / 4 = 250 values.
    Feed(400);
    EXPECT_EQ(demux->BlockSignal().description().X(0).size(), 250) << "set up again with the next transfer";
    EXPECT_EQ(ColumnTexts(dialog.Blocks(), Dlg::ColumnOutput), (std::vector<std::wstring>{L"1000", L"250", L"5.0"}))
        << "refilled after the set-up";
}

TEST_F(DemuxDialog, ApplyWithAnUnchangedValueStillSetsUpAgain) {
    ASSERT_TRUE(system.Connect());
    Analog(1);
    Feed(400);
    Dlg& dialog = Open();
    // A second channel applied behind the module's back: a transfer of the same length keeps
    // the layout of one position.
    CVyrAdcChannel& second = system.Channel(1, 1);
    second.RebuildSignalList();
    second.SetByName(L"Active", L"true");
    ASSERT_TRUE(system.system.ApplyChanges());
    Feed(400);
    // Guards the premise: the module must still work with one channel here, or the count of 2
    // after Apply would prove nothing.
    ASSERT_EQ(demux->ChannelCount(), 1u);
    // The request was not edited, so Apply hands over the value the module already has; the set-up
    // must not depend on a difference.
    ASSERT_TRUE(facettatest::ClickControl(dialog, Dlg::IdApply));
    Feed(400);
    EXPECT_EQ(demux->ChannelCount(), 2u);
    EXPECT_EQ(facettatest::ControlText(dialog, Dlg::IdActiveChannels), L"2");
}

TEST_F(DemuxDialog, TextThatIsNoLengthIsRefusedAndNothingChanges) {
    ASSERT_TRUE(system.Connect());
    Analog(2);
    Feed(400);
    // Set after the first transfer, so the blocks were laid out for a request of 0 and 64 is only
    // stored. That lets the check on the block size below notice an unwanted set-up.
    demux->SetRequestedBlockLength(64.0f);
    Dlg& dialog = Open();
    // Covers letters, a negative length, a number far too large, and a valid number followed by
    // other text, which a parser that stops at the first blank would accept.
    for (wchar_t const* bad : {L"abc", L"-8", L"1e30", L"12 words"}) {
        SCOPED_TRACE(Wide(CString(bad)));
        ASSERT_TRUE(facettatest::EditListCell(dialog.Blocks(), Dlg::RowSamples, Dlg::ColumnRequest, bad, VK_RETURN));
        // Apply on an untouched table sets up again, but after refused text it must not; it puts
        // the stored 64 back into the cell instead.
        ASSERT_TRUE(facettatest::ClickControl(dialog, Dlg::IdApply));
        EXPECT_EQ(demux->RequestedBlockLength(), 64.0f);
        EXPECT_EQ(Wide(dialog.Blocks().GetItemText(Dlg::RowSamples, Dlg::ColumnRequest)), L"64");
        Feed(400);
        // A new set-up would ask for 64 / 2 = 32 values per channel, so 400 shows that the old
        // layout is still in use.
        EXPECT_EQ(demux->BlockSignal().description().X(0).size(), 400) << "no new set-up";
    }
}

TEST_F(DemuxDialog, TheModulesCommandOpensClosesAndIsCheckedWhileOpen) {
    demux->OnUserIfCommand(0);
    platform::ui::PumpPending();
    ASSERT_NE(demux->Dialog(), nullptr);
    EXPECT_TRUE(demux->Dialog()->Shown());
    DemuxCheckRecorder ui;
    demux->OnUpdateUserIfCommand(0, &ui);
    EXPECT_EQ(ui.checked, 1);
    // The same command toggles: it opened the window above and closes it here. The dialog object
    // stays, so Dialog() can still be asked whether it is shown.
    demux->OnUserIfCommand(0);
    platform::ui::PumpPending();
    EXPECT_FALSE(demux->Dialog()->Shown());
    demux->OnUpdateUserIfCommand(0, &ui);
    EXPECT_EQ(ui.checked, 0);

    Dlg& dialog = Open();
    ASSERT_TRUE(facettatest::ClickControl(dialog, IDOK));
    EXPECT_FALSE(dialog.Shown());
    // The window itself is gone after OK, not just hidden, while the dialog object can still be
    // used.
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
}

}  // namespace
