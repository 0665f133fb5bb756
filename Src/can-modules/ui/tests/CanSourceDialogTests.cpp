// The CAN source dialogs on Qt's offscreen platform over a module on loopback buses: every cell
// kind, FD undone on a row of a non-standard source, Apply keeping or replacing sources, cells
// that are not whole numbers refused, OK and Apply while the audio sources run, and a standard
// source's shares and rate after a burst of frames; each pictured.

#include "KorvidTestSupport.h"

#include "can-modules/ui/CanSourceDlg.h"
#include "can-modules/ui/KorvidUiLibrary.h"

#include "module-framework/CommandNames.h"

#include "Runcible/CentralMessageService.h"

#include "FacettaTestSupport.h"

#include "platform/core/Resources.h"
#include "platform/testing/Waiting.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace korvidtest {
namespace {

class CanSourceDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::ui::StartForTests(); }
};

CCanSourceDlg& OpenDialog(ModuleRig& rig) {
    rig.module->OnPopupDialog();
    platform::ui::PumpPending();
    return CanSourceDialogOf(*rig.module);
}

TEST_F(CanSourceDialog, EveryCellKindShowsTheSources) {
    ModuleRig rig({L"Engine 1 1 0 -2", L"Fd 0 2 0 -2 1 -1001 -1003"});
    rig.Lay(64, 1.0f / 51200);
    CCanSourceDlg& dlg = OpenDialog(rig);
    ASSERT_TRUE(dlg.opened());
    CXListCtrl& list = dlg.List();
    ASSERT_EQ(list.GetColumnCount(), 8);
    ASSERT_EQ(list.GetItemCount(), 2);
    int const engine = list.GetItemText(0, CCanSourceDlg::ColumnName) == L"Engine" ? 0 : 1;
    int const fd = 1 - engine;
    EXPECT_EQ(list.GetCheckbox(engine, CCanSourceDlg::ColumnActive), 1);
    EXPECT_EQ(list.GetCheckbox(fd, CCanSourceDlg::ColumnActive), 0);
    EXPECT_EQ(list.GetItemText(engine, CCanSourceDlg::ColumnType), L"Standard CAN Source");
    EXPECT_EQ(list.GetItemText(engine, CCanSourceDlg::ColumnChannel), L"1");
    EXPECT_EQ(list.GetItemText(engine, CCanSourceDlg::ColumnRate), L"500k");
    EXPECT_EQ(list.GetCheckbox(fd, CCanSourceDlg::ColumnFd), 1);
    EXPECT_EQ(list.GetItemText(fd, CCanSourceDlg::ColumnRate), L"1M") << "the arbitration rate of an FD source";
    EXPECT_EQ(list.GetItemText(fd, CCanSourceDlg::ColumnDataRate), L"4M");
    EXPECT_EQ(list.GetItemText(engine, CCanSourceDlg::ColumnSettings), L"Settings");
    EXPECT_EQ(list.GetItemData(engine), rig.Named(L"Engine")->id());
    EXPECT_EQ(facettatest::ControlText(dlg, CCanSourceDlg::IdDelay), L"0");
    dlg.add_row();
    EXPECT_EQ(list.GetItemText(2, CCanSourceDlg::ColumnName), L"<unnamed>");
    EXPECT_EQ(list.GetItemText(2, CCanSourceDlg::ColumnChannel), L"-1");
    EXPECT_EQ(list.GetItemData(2), -1);
    EXPECT_GT(facettatest::RenderPicture(dlg, "korvid-can-sources.png"), 2000u);
}

// The library speaks English only: the link and a new row's name read so in either language.
TEST_F(CanSourceDialog, TheCellTextsReadInEnglishInEitherLanguage) {
    struct Case {
        LANGID language;
        wchar_t const* settings;
        wchar_t const* unnamed;
    } const cases[] = {
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), L"Settings", L"<unnamed>"},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), L"Settings", L"<unnamed>"},
    };
    ModuleRig rig({L"Engine 1 1 0 -2"});
    rig.Lay(64, 1.0f / 51200);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.language);
        platform::SetResourceLanguage(c.language);
        CCanSourceDlg& dlg = OpenDialog(rig);
        CXListCtrl& list = dlg.List();
        ASSERT_EQ(list.GetItemCount(), 1);
        EXPECT_EQ(list.GetItemText(0, CCanSourceDlg::ColumnSettings), c.settings);
        dlg.add_row();
        EXPECT_EQ(list.GetItemText(1, CCanSourceDlg::ColumnName), c.unnamed);
        dlg.SendMessage(WM_COMMAND, IDCANCEL);
        platform::ui::PumpPending();
    }
    platform::SetResourceLanguage(0);
}

TEST_F(CanSourceDialog, FdIsUndoneOnARowOfASourceThatIsNoStandardSource) {
    ModuleRig rig({L"Engine 1 1 0 -2", L"Sim 1 2 1"});
    rig.Lay(64, 1.0f / 51200);
    CCanSourceDlg& dlg = OpenDialog(rig);
    CXListCtrl& list = dlg.List();
    ASSERT_EQ(list.GetItemCount(), 2);
    int const engine = list.GetItemText(0, CCanSourceDlg::ColumnName) == L"Engine" ? 0 : 1;
    int const sim = 1 - engine;
    list.SetCheckbox(sim, CCanSourceDlg::ColumnFd, 1);
    dlg.SendMessage(WM_XLISTCTRL_CHECKBOX_CLICKED, sim, CCanSourceDlg::ColumnFd);
    EXPECT_EQ(list.GetCheckbox(sim, CCanSourceDlg::ColumnFd), 0);
    // A new row has no source yet: it keeps the box whatever type it shows.
    dlg.add_row();
    list.SetComboSelection(2, CCanSourceDlg::ColumnType, 1);
    list.SetCheckbox(2, CCanSourceDlg::ColumnFd, 1);
    dlg.SendMessage(WM_XLISTCTRL_CHECKBOX_CLICKED, 2, CCanSourceDlg::ColumnFd);
    EXPECT_EQ(list.GetCheckbox(2, CCanSourceDlg::ColumnFd), 1);
    // A standard row keeps it, and its rate column turns to the arbitration rates.
    list.SetCheckbox(engine, CCanSourceDlg::ColumnFd, 1);
    dlg.SendMessage(WM_XLISTCTRL_CHECKBOX_CLICKED, engine, CCanSourceDlg::ColumnFd);
    EXPECT_EQ(list.GetCheckbox(engine, CCanSourceDlg::ColumnFd), 1);
    EXPECT_EQ(list.GetItemText(engine, CCanSourceDlg::ColumnRate), L"500k");
    EXPECT_EQ(list.GetComboCurSel(engine, CCanSourceDlg::ColumnRate), -1000);
    EXPECT_GT(facettatest::RenderPicture(dlg, "korvid-can-sources-fd.png"), 2000u);
}

TEST_F(CanSourceDialog, ApplyKeepsUnchangedSourcesAndReplacesChangedOnes) {
    ModuleRig rig({L"Keep 1 1", L"Rename 1 2", L"Move 1 3", L"Gone 0 -1"});
    CSeaBase::ApplicationSea()->AddListLine(L"Rename-2", L"100 200 0");
    rig.Lay(64, 1.0f / 51200);
    CCanSource* const keep = rig.Named(L"Keep");
    CCanSource* const rename = rig.Named(L"Rename");
    CCanSource* const move = rig.Named(L"Move");
    CCanSourceDlg& dlg = OpenDialog(rig);
    CXListCtrl& list = dlg.List();
    auto const rowOf = [&](wchar_t const* name) {
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetItemText(row, CCanSourceDlg::ColumnName) == name)
                return row;
        return -1;
    };
    ASSERT_TRUE(dlg.apply());
    EXPECT_EQ(rig.Named(L"Keep"), keep) << "an unchanged list keeps every source";
    EXPECT_EQ(rig.Named(L"Move"), move);

    list.SetItemText(rowOf(L"Rename"), CCanSourceDlg::ColumnName, L"Renamed");
    list.SetCheckbox(rowOf(L"Keep"), CCanSourceDlg::ColumnActive, 0);
    list.SetItemText(rowOf(L"Move"), CCanSourceDlg::ColumnChannel, L"2");
    list.SetItemState(rowOf(L"Gone"), LVIS_SELECTED, LVIS_SELECTED);
    dlg.remove_selected();
    dlg.add_row();
    ASSERT_TRUE(dlg.apply());
    EXPECT_EQ(rig.Named(L"Keep"), keep);
    EXPECT_FALSE(keep->active());
    CCanSource* const renamed = rig.Named(L"Renamed");
    EXPECT_EQ(renamed, rename) << "renamed in place";
    EXPECT_EQ(rig.Named(L"Rename"), nullptr);
    // The registry knows the new name, and the filters moved to the new key.
    auto const registered = SlowSampling::CSourceInfo::SourceInfo().sources();
    ASSERT_EQ(registered.count(static_cast<unsigned>(renamed->id())), 1u);
    EXPECT_EQ(registered.at(static_cast<unsigned>(renamed->id())), renamed);
    EXPECT_EQ(ModuleRig::SeaLines(L"Renamed-2").size(), 3u);
    CCanSource* const moved = rig.Named(L"Move");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->channel(), 2);
    EXPECT_EQ(rig.Named(L"Gone"), nullptr);
    EXPECT_NE(rig.Named(L"<unnamed>"), nullptr);
    EXPECT_EQ(rig.module->sources().size(), 4u);
    EXPECT_EQ(registered.size(), 4u) << "the removed source left the registry";
    EXPECT_EQ(list.GetItemCount(), 4) << "filled again from the module";
}

TEST_F(CanSourceDialog, CellsThatAreNoWholeNumbersAreRefused) {
    ModuleRig rig({L"Engine 1 1"});
    rig.Lay(64, 1.0f / 51200);
    CCanSource* const engine = rig.Named(L"Engine");
    CCanSourceDlg& dlg = OpenDialog(rig);
    CXListCtrl& list = dlg.List();
    list.SetItemText(0, CCanSourceDlg::ColumnChannel, L"x1");
    list.SetItemText(0, CCanSourceDlg::ColumnName, L"Other");
    EXPECT_FALSE(dlg.apply());
    EXPECT_EQ(rig.reports.Containing(L"the channel of row 1 is not a whole number").size(), 1u);
    EXPECT_EQ(rig.Named(L"Engine"), engine) << "nothing changed";
    list.SetItemText(0, CCanSourceDlg::ColumnChannel, L"-5");
    EXPECT_FALSE(dlg.apply());
    list.SetItemText(0, CCanSourceDlg::ColumnChannel, L"1");
    dlg.SetDlgItemText(CCanSourceDlg::IdDelay, L"1.5");
    EXPECT_FALSE(dlg.apply());
    EXPECT_EQ(rig.reports.Containing(L"the CAN bus delay is not a whole number: '1.5'").size(), 1u);
    dlg.SetDlgItemText(CCanSourceDlg::IdDelay, L"8");
    EXPECT_TRUE(dlg.apply());
    EXPECT_EQ(rig.module->delay(), 8);
    EXPECT_EQ(rig.module->can_capsule().Delay(), 8);
}

TEST_F(CanSourceDialog, OkAndApplyRestWhileTheAudioSourcesRun) {
    ModuleRig rig({L"Engine 1 1"});
    rig.Lay(64, 1.0f / 51200);
    CCanSourceDlg& dlg = OpenDialog(rig);
    EXPECT_TRUE(facettatest::ControlEnabled(dlg, IDOK));
    rig.rig.dispatcher.ProcessCommand(mcStartAudioSources, 0, nullptr, nullptr);
    EXPECT_FALSE(facettatest::ControlEnabled(dlg, IDOK));
    EXPECT_FALSE(facettatest::ControlEnabled(dlg, CCanSourceDlg::IdApply));
    EXPECT_FALSE(dlg.apply());
    rig.rig.dispatcher.ProcessCommand(mcStopAudioSources, 0, nullptr, nullptr);
    EXPECT_TRUE(facettatest::ControlEnabled(dlg, CCanSourceDlg::IdApply));
}

TEST_F(CanSourceDialog, AStandardSourceShowsSharesAndRateAfterABurst) {
    ModuleRig rig({L"Engine 1 1"});
    CSeaBase::ApplicationSea()->AddListLine(L"Engine-1", L"0 255 1");
    CSeaBase::ApplicationSea()->AddListLine(L"Engine-1", L"256 1073741823 0");
    rig.Lay(64, 1.0f / 51200);
    auto* source = dynamic_cast<CCanStandardSource*>(rig.Named(L"Engine"));
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(rig.module->start());
    std::vector<platform::can::Frame> burst;
    for (int i = 0; i < 100; ++i) {
        platform::can::Frame frame;
        frame.id = i < 30 ? 0x100 : i < 80 ? 0x50 : 0x300;
        frame.dlc = 2;
        burst.push_back(frame);
    }
    ASSERT_TRUE(platform::can::InjectLoopbackFrames(1, burst));
    ASSERT_TRUE(platform::testing::Eventually([&] {
        unsigned total = 0;
        for (auto const& entry : source->identifiers())
            total += entry.second.count;
        return total == 100;
    }));
    EXPECT_EQ(source->received_count(), 50u) << "the identifiers from 256 are blocked";
    source->open_settings();
    platform::ui::PumpPending();
    CCanStandardSrcDlg& dlg = StandardSourceDialogOf(*source);
    ASSERT_TRUE(dlg.opened());
    ASSERT_EQ(dlg.Ranges().GetItemCount(), 2);
    platform::testing::PumpFor(std::chrono::milliseconds(20));
    dlg.refresh();
    EXPECT_EQ(dlg.shares(), (std::vector<std::pair<int, float>>{{0x50, 50.0f}, {0x100, 30.0f}, {0x300, 20.0f}}));
    CXListCtrl& ids = dlg.Identifiers();
    ASSERT_EQ(ids.GetItemCount(), 3);
    EXPECT_EQ(ids.GetItemText(0, 0), L"80");
    EXPECT_EQ(ids.GetItemText(2, 0), L"768");
    CString const rate = facettatest::ControlText(dlg, CCanStandardSrcDlg::IdRate);
    EXPECT_FALSE(rate.IsEmpty());
    EXPECT_GT(std::wcstol(rate.GetString(), nullptr, 10), 0);
    EXPECT_TRUE(source->reset_requested());
    EXPECT_GT(facettatest::RenderPicture(dlg, "korvid-standard-source.png"), 2000u);

    // Ranges: a start that is no number is refused; then the edit is normalised and applied.
    dlg.Ranges().SetItemText(0, CCanStandardSrcDlg::ColumnStart, L"0x10");
    EXPECT_FALSE(dlg.apply());
    EXPECT_EQ(rig.reports.Containing(L"the start identifier of row 1").size(), 1u);
    dlg.Ranges().SetItemText(0, CCanStandardSrcDlg::ColumnStart, L"0");
    // Reversed bounds are swapped, the gap before them goes to the passing range.
    dlg.Ranges().SetItemText(1, CCanStandardSrcDlg::ColumnStart, L"400");
    dlg.Ranges().SetItemText(1, CCanStandardSrcDlg::ColumnStop, L"300");
    ASSERT_TRUE(dlg.apply());
    EXPECT_EQ(ModuleRig::SeaLines(L"Engine-1"),
              (std::vector<std::wstring>{L"0 299 1", L"300 400 0", L"401 1073741823 1"}));
    EXPECT_EQ(dlg.Ranges().GetItemCount(), 3);
    EXPECT_TRUE(source->filter_lookup(0x100));
    EXPECT_FALSE(source->filter_lookup(350));
    // Ctrl+N adds a default row, Delete takes the selected ones.
    EXPECT_TRUE(dlg.ranges_key('N', true));
    EXPECT_EQ(dlg.Ranges().GetItemCount(), 4);
    EXPECT_EQ(dlg.Ranges().GetItemText(3, CCanStandardSrcDlg::ColumnStop), CString(L"1073741823"));
    EXPECT_TRUE(dlg.ranges_key('A', true));
    EXPECT_TRUE(dlg.ranges_key(VK_DELETE, false));
    EXPECT_EQ(dlg.Ranges().GetItemCount(), 0);
}

// The block thread's refresh reaches the open settings dialog through the message service; one
// scheduled for a source that is gone before it runs finds nothing.
TEST_F(CanSourceDialog, ARefreshScheduledByTheBlocksReachesTheDialogOrNothing) {
    CCentralMessageService service;
    ModuleRig rig({L"Engine 1 1"});
    rig.Lay(64, 1.0f / 51200);
    auto* source = dynamic_cast<CCanStandardSource*>(rig.Named(L"Engine"));
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(rig.module->start());
    source->open_settings();
    platform::ui::PumpPending();
    CCanStandardSrcDlg& dlg = StandardSourceDialogOf(*source);
    ASSERT_TRUE(dlg.opened());
    auto const burst = [&](uint32_t id) {
        std::vector<platform::can::Frame> frames(150);
        for (platform::can::Frame& frame : frames)
            frame.id = id;
        ASSERT_TRUE(platform::can::InjectLoopbackFrames(1, frames));
        ASSERT_TRUE(platform::testing::Eventually([&] {
            auto const table = source->identifiers();
            auto const it = table.find(static_cast<int>(id));
            return it != table.end() && it->second.count == 150;
        }));
        // More than a second after the last refresh.
        platform::testing::PumpFor(std::chrono::milliseconds(1100));
    };
    burst(0x7);
    ASSERT_TRUE(rig.module->mux());
    EXPECT_TRUE(dlg.shares().empty()) << "not before the main thread runs it";
    platform::ui::PumpPending();
    platform::testing::PumpUntil([&] { return !dlg.shares().empty(); });
    EXPECT_EQ(dlg.shares(), (std::vector<std::pair<int, float>>{{0x7, 100.0f}}));

    burst(0x8);
    ASSERT_TRUE(rig.module->mux());
    rig.module->remove_source(source);
    platform::ui::PumpPending();
    platform::testing::PumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(rig.Named(L"Engine"), nullptr);
}

}  // namespace
}  // namespace korvidtest
