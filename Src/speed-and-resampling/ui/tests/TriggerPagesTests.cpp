// The trigger module's sheet offscreen: a page per trigger row with the conditions of the test
// step, pages matched to a changed type, a disabled trigger's empty page, and the debug menu that
// adds the trace-level choice and sets the trace levels of the triggers.

#include "TessilTestSupport.h"
#include "speed-and-resampling/ui/tests/VarnockWindowTesting.h"

#include "speed-and-resampling/triggers/TriggerModule.h"
#include "speed-and-resampling/ui/TriggerPages.h"
#include "speed-and-resampling/ui/ValueWindowsUi.h"

#include "Dunmere/Lake.h"
#include "Runcible/CentralMessageService.h"
#include "Dunmere/QtParamInstance.h"

#include "FacettaTestSupport.h"

#include "platform/testing/TempFolder.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TabCtrl.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace varnocktest {
namespace {

// (trigger, signal, kind, start, stop, step, dwell) rows of test step 3, or of `mode`.
struct TriggerRow {
    int trigger, signal, kind;
    float start, stop, step;
    int dwell;
    int mode = 3;
};

std::wstring Text(CString const& text) { return text.GetString(); }

class TriggerPagesTest : public VarnockWindowsTest {
protected:
    ~TriggerPagesTest() override { CQtParamInstance::ShowIdsInDialogs(false); }

    // The fixture lake with the triggers 1..count (names "T<id>") and the rows, inserted, step 3 begun.
    void Insert(int count, std::vector<TriggerRow> const& rows) {
        std::vector<int> ids;
        for (int id = 1; id <= count; ++id)
            ids.push_back(id);
        std::ostringstream body;
        std::map<std::pair<int, int>, int> rowOf;
        for (TriggerRow const& r : rows)
            body << "\t" << r.mode << " " << r.trigger << " " << rowOf[{r.mode, r.trigger}]++ << " " << r.signal << " "
                 << r.kind << " " << r.start << " " << r.stop << " " << r.step << " " << r.dwell << " 2 0 -1 0\n";
        ReadLakeText(TriggerLake(ids, body.str()), (m_folder.Path() / "pages.lake").string());
        State(L"InsertCandidate", 0);
        Begin(3);
    }

    void State(wchar_t const* text, long arg) {
        CThreadSynch::Key key = m_states.Command(text, arg);
        CTrain train;
        train.couple(key);
        m_module->ProcessStateOnly(train);
    }

    // Test step `mode` begins: a block with lists of the speed and the clock sets its triggers up.
    void Begin(int mode) {
        State(L"BeginMode", mode);
        CSignalieee32 block = FrameBlock(60, 256, 1024.0f);
        std::vector<CFueGroeHopListe> lists(2);
        for (size_t i = 0; i < lists.size(); ++i) {
            lists[i].SetSignalId(i == 0 ? 20 : 12);
            lists[i].SetTimeBase(1024.0f);
            lists[i].AddEntry(256, i == 0 ? 800.0f : 0.1f);
            lists[i].ListeAbschliessen(256);
        }
        CTrain train;
        train.couple(block);
        for (CFueGroeHopListe& list : lists)
            train.couple(list);
        m_module->ProcessTrain(train);
    }

    CTriggerSheet& Show() {
        m_module->OnPopupDialog();
        platform::ui::PumpPending();
        CTriggerSheet* sheet = varnockui::TriggerSheetOf(*m_module);
        EXPECT_NE(sheet, nullptr);
        return *sheet;
    }

    static std::vector<std::wstring> Columns(CXListCtrl& list) {
        std::vector<std::wstring> names;
        CHeaderCtrl* header = list.GetHeaderCtrl();
        for (int i = 0; header != nullptr && i < header->GetItemCount(); ++i) {
            wchar_t text[64] = {};
            LVCOLUMN column{};
            column.mask = LVCF_TEXT;
            column.pszText = text;
            column.cchTextMax = 64;
            list.GetColumn(i, &column);
            names.push_back(text);
        }
        return names;
    }

    // The text of tab `index` of the open sheet.
    static std::wstring TabText(CTriggerSheet& sheet, int index) {
        wchar_t text[64] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 64;
        CTabCtrl* tabs = sheet.Sheet().GetTabControl();
        if (tabs == nullptr || !tabs->GetItem(index, &item))
            return L"(no tab)";
        return text;
    }

    static std::vector<std::wstring> Row(CXListCtrl& list, int row) {
        std::vector<std::wstring> cells;
        for (int column = 0; column < 6; ++column)
            cells.push_back(Text(list.GetItemText(row, column)));
        return cells;
    }

    std::vector<int> TraceLevels() const {
        std::vector<int> levels;
        for (size_t i = 0; i < m_module->TriggerCount(); ++i)
            levels.push_back(m_module->PageTrigger(i).trace);
        return levels;
    }

    CTriggerModule* MakeModule() { return Child<CTriggerModule>(L"Trigger"); }

    platform::testing::TempFolder m_folder;
    tessiltest::States m_states;
    CTriggerModule* m_module = MakeModule();
};

std::vector<std::wstring> const kColumns{L"Signal", L"Start", L"Step", L"Stop", L"Unit", L"Dwell"};

TEST_F(TriggerPagesTest, PagesListTheConditionsAndFollowTheTriggerRows) {
    Insert(5, {{1, 20, 1, 1000, 3000, 100, 2},
               {1, 12, 1, 0.5f, 10, 0.25f, 0},
               {2, 20, 1, 500, 900, 50, 0},
               {3, 20, 1, 100, 200, 10, 0},
               {4, 20, 1, 100, 200, 10, 0},
               {5, 20, 1, 100, 200, 10, 0}});
    EXPECT_EQ(m_module->CurrentMode(), 3);
    EXPECT_TRUE(m_module->PageTrigger(0).enabled);
    CTriggerSheet& sheet = Show();
    ASSERT_EQ(sheet.Pages().size(), 5u);
    EXPECT_EQ(sheet.Sheet().GetPageCount(), 5);
    EXPECT_TRUE(sheet.Sheet().IsWindow());
    CString caption;
    sheet.Sheet().GetWindowText(caption);
    EXPECT_EQ(Text(caption), L"Trigger");
    CTriggerPP& first = *sheet.Pages()[0];
    ASSERT_TRUE(first.IsWindow());
    CXListCtrl& list = first.List();
    EXPECT_EQ(Columns(list), kColumns);
    ASSERT_EQ(list.GetItemCount(), 2);
    CQtParamInstance params(nullptr);
    std::wstring const rpm = Text(params.ApplicationSignalUnit(20).prefixunit());
    std::wstring const seconds = Text(params.ApplicationSignalUnit(12).prefixunit());
    EXPECT_EQ(Row(list, 0), (std::vector<std::wstring>{L"Speed", L"1000", L"100", L"3000", rpm, L"2"}));
    EXPECT_EQ(Row(list, 1), (std::vector<std::wstring>{L"Clock", L"0.500", L"0.250", L"10.0", seconds, L"0"}));
    // Each row carries its own signal's unit.
    EXPECT_NE(rpm, seconds);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(TabText(sheet, i), L"T" + std::to_wstring(i + 1));
    EXPECT_GT(facettatest::RenderPicture(sheet.Sheet(), "varnock-trigger-page.png"), 1000u);

    // The second page on activation lists its own trigger.
    ASSERT_TRUE(sheet.Sheet().SetActivePage(1));
    platform::ui::PumpPending();
    ASSERT_TRUE(sheet.Pages()[1]->IsWindow());
    ASSERT_EQ(sheet.Pages()[1]->List().GetItemCount(), 1);
    EXPECT_EQ(Text(sheet.Pages()[1]->List().GetItemText(0, 1)), L"500");

    // A type with two triggers: exactly two pages, retitled, the three others gone; ids shown.
    CQtParamInstance::ShowIdsInDialogs(true);
    Insert(2, {{1, 20, 1, 1000, 3000, 100, 0}, {2, 20, 1, 10, 20, 1, 0}});
    Show();
    ASSERT_EQ(sheet.Pages().size(), 2u);
    EXPECT_EQ(sheet.Sheet().GetPageCount(), 2);
    EXPECT_EQ(TabText(sheet, 0), L"T1 [1]");
    EXPECT_EQ(TabText(sheet, 1), L"T2 [2]");
}

// An open page follows the test step: the next step's conditions replace the last one's.
TEST_F(TriggerPagesTest, AnOpenPageIsRefilledForANewTestStep) {
    CCentralMessageService service;  // carries the worker's refill request to the main thread
    Insert(1, {{1, 20, 1, 1000, 3000, 100, 2}, {1, 12, 1, 0.5f, 10, 0.25f, 0}, {1, 20, 1, 400, 800, 40, 1, 4}});
    CTriggerSheet& sheet = Show();
    ASSERT_EQ(sheet.Pages().size(), 1u);
    CXListCtrl& list = sheet.Pages()[0]->List();
    ASSERT_EQ(list.GetItemCount(), 2);
    State(L"EndMode", 3);
    Begin(4);
    platform::ui::PumpPending();
    EXPECT_EQ(m_module->CurrentMode(), 4);
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(Text(list.GetItemText(0, 1)), L"400");
    EXPECT_EQ(Text(list.GetItemText(0, 3)), L"800");
}

TEST_F(TriggerPagesTest, DisabledTriggersPageStaysEmpty) {
    // Trigger 1 of kind 0 is never enabled; trigger 2 has no rows in this step.
    Insert(2, {{1, 20, 0, 1000, 3000, 100, 0}});
    CTriggerSheet& sheet = Show();
    ASSERT_EQ(sheet.Pages().size(), 2u);
    ASSERT_TRUE(sheet.Pages()[0]->IsWindow());
    EXPECT_FALSE(m_module->PageTrigger(0).enabled);
    EXPECT_EQ(sheet.Pages()[0]->List().GetItemCount(), 0);
    // Debug on: an empty page gets no choice, its trigger keeps its level.
    m_module->ProcessContextMenu(2);
    EXPECT_EQ(sheet.Pages()[0]->List().GetItemCount(), 0);
    EXPECT_EQ(TraceLevels(), (std::vector<int>{0, 1}));
}

TEST_F(TriggerPagesTest, DebugMenuAddsTheChoiceAndSetsTheTraceLevels) {
    Insert(3, {{1, 20, 1, 1000, 3000, 100, 0}, {2, 20, 1, 10, 20, 1, 0}, {3, 20, 1, 10, 20, 1, 0}});
    CTriggerSheet& sheet = Show();
    CXListCtrl& list = sheet.Pages()[0]->List();
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(Columns(list).size(), 6u);

    // The menu: "Debug" inserted on top, "Off" checked, ids counted from the menu's first entry.
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 500, L"Properties");
    EXPECT_EQ(m_module->BuildContextMenu(&menu), 1);
    ASSERT_EQ(menu.GetMenuItemCount(), 2);
    CString text;
    menu.GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(Text(text), L"Debug");
    CMenu* debug = menu.GetSubMenu(0);
    ASSERT_NE(debug, nullptr);
    ASSERT_EQ(debug->GetMenuItemCount(), 2);
    EXPECT_EQ(debug->GetMenuItemID(0), 501u);
    EXPECT_EQ(debug->GetMenuItemID(1), 502u);
    debug->GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(Text(text), L"Off");
    EXPECT_TRUE(debug->GetMenuState(0, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_FALSE(debug->GetMenuState(1, MF_BYPOSITION) & MF_CHECKED);

    // Debug on: the open page gains the column and the choice preset to its trigger's level; the
    // triggers without open page trace starts and stops.
    m_module->ProcessContextMenu(2);
    EXPECT_EQ(m_module->Debug(), 1);
    std::vector<std::wstring> withDebug = kColumns;
    withDebug.push_back(L"Debug");
    EXPECT_EQ(Columns(list), withDebug);
    EXPECT_EQ(list.GetComboCurSel(0, CTriggerPP::ColumnDebug), 0);
    EXPECT_EQ(Text(list.GetComboText(0, CTriggerPP::ColumnDebug)), L"Off");
    EXPECT_EQ(TraceLevels(), (std::vector<int>{0, 1, 1}));
    EXPECT_GT(facettatest::RenderPicture(sheet.Sheet(), "varnock-trigger-page-debug.png"), 1000u);

    // "Pulses" chosen in the list: the trigger traces at level 2 at once.
    ASSERT_TRUE(list.SetComboSelection(0, CTriggerPP::ColumnDebug, 2));
    sheet.Pages()[0]->SendMessage(WM_XLISTCTRL_COMBO_SELECTION, 0, CTriggerPP::ColumnDebug);
    EXPECT_EQ(TraceLevels(), (std::vector<int>{2, 1, 1}));

    // The menu again: "Debug" checked; choosing it keeps the page's choice.
    CMenu again;
    again.CreatePopupMenu();
    again.AppendMenu(MF_STRING, 500, L"Properties");
    m_module->BuildContextMenu(&again);
    EXPECT_TRUE(again.GetSubMenu(0)->GetMenuState(1, MF_BYPOSITION) & MF_CHECKED);
    m_module->ProcessContextMenu(2);
    EXPECT_EQ(list.GetComboCurSel(0, CTriggerPP::ColumnDebug), 2);
    EXPECT_EQ(TraceLevels(), (std::vector<int>{2, 1, 1}));

    // Debug off: six columns, no choice, nothing traced.
    m_module->ProcessContextMenu(1);
    EXPECT_EQ(m_module->Debug(), 0);
    EXPECT_EQ(Columns(list), kColumns);
    EXPECT_EQ(TraceLevels(), (std::vector<int>{0, 0, 0}));
}

}  // namespace
}  // namespace varnocktest
