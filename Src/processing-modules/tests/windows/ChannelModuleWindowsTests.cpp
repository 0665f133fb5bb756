// The settings windows of the channel modules on Qt's offscreen platform, each opened on its
// module in a module tree: controls and texts, edits driven through the controls, Apply, OK and
// Cancel against the module's settings in the application sea, and a picture of each window.

#include "TessilTestSupport.h"
#include "windows/TessilWindowTesting.h"

#include "processing-modules/ChannelModuleDialogWindows.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace tessiltest;
using namespace tessilwindowtest;


CSignalieee32 ChannelWindowSignal(size_t samples, int sensor) {
    CSignalieee32 signal = MakeSignal(std::vector<float>(samples, 1.0f), static_cast<unsigned>(samples),
                                      1.0f / 48000.0f, CMeasuringUnit::muSecond);
    signal.clavis().Sensor(sensor);
    return signal;
}

void SetCheck(CWnd& window, int id, bool checked) {
    static_cast<CButton*>(window.GetDlgItem(id))->SetCheck(checked ? BST_CHECKED : BST_UNCHECKED);
}

void SetText(CWnd& window, int id, wchar_t const* text) { window.GetDlgItem(id)->SetWindowText(text); }

bool Visible(CWnd& window, int id) {
    CWnd* control = window.GetDlgItem(id);
    return control != nullptr && (control->GetStyle() & WS_VISIBLE) != 0;
}

// One edit made through the window's controls and the sea line it ends in.
struct ChannelWindowEdit {
    char const* control;
    std::function<void(CWnd&)> edit;
    wchar_t const* key;
    wchar_t const* line;
};

class ChannelModuleWindowsTest : public LakeWindowTest {
protected:
    void SetUp() override {
        LakeWindowTest::SetUp();
        m_ids = CQtParamInstance::ShowIdsInDialogs();
        CQtParamInstance::ShowIdsInDialogs(false);
    }
    void TearDown() override {
        CQtParamInstance::ShowIdsInDialogs(m_ids);
        LakeWindowTest::TearDown();
    }

    template <class Window>
    Window& Opened(void const* state) {
        auto* window = dynamic_cast<Window*>(tessilui::ChannelWindowOf(state));
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(window != nullptr && window->IsWindow());
        return *window;
    }

    bool m_ids = false;
};

// ---- channel difference ----

TEST_F(ChannelModuleWindowsTest, ChannelDifferenceShowsItsKeysOptionsAndLog) {
    CSeaBase::ApplicationSea()->SetLine(L"Diff-Settings", L"1 0");
    CSeaBase::ApplicationSea()->SetLine(L"Diff-InputClavis1", L"-1 -1 -1 -1 -1 7");
    CSeaBase::ApplicationSea()->SetLine(L"Diff-InputClavis2", L"-1 -1 -1 -1 -1 20");
    tree.Build(ChannelTree(L"CChannelDifference", L"Diff"));
    CChannelDifference& module = Module<CChannelDifference>(L"Diff");
    // A signal that matches neither source leaves a line in the log.
    CSignalieee32 stray = ChannelWindowSignal(8, 11);
    CResampInfo resampling;
    tree.Source().Send(MakeTrain({&stray, &resampling, nullptr}));
    EXPECT_EQ(tessilui::ChannelWindowOf(&module.Dialog()), nullptr) << "no window before the first show";
    module.OnPopupDialog();
    auto& window = Opened<CChannelDiffDialogWindow>(&module.Dialog());
    using D = CChannelDiffDialogWindow;
    CString title;
    window.GetWindowText(title);
    EXPECT_EQ(W(title), L"Diff Parameter");
    for (auto const& [id, text] : std::vector<std::pair<int, std::wstring>>{
             {D::IdActive, L"Calculation is active"},
             {D::IdDescription, L"This module calculates 'source 1' - 'source 2'"},
             {2148, L"Source signal(s) 1"},
             {2149, L"Source signal(s) 2"},
             {2150, L"Result specification"},
             {2153, L"Options"},
             {D::IdRelay, L"relay original signals"},
             {D::IdApply, L"Apply"}})
        EXPECT_EQ(ControlText(window, id), text) << id;
    EXPECT_EQ(static_cast<CButton*>(window.GetDlgItem(D::IdActive))->GetCheck(), BST_CHECKED);
    EXPECT_EQ(static_cast<CButton*>(window.GetDlgItem(D::IdRelay))->GetCheck(), BST_UNCHECKED);
    // Every part but the mode.
    EXPECT_EQ(window.Source1Control().GetItemCount(), 5);
    EXPECT_EQ(window.Source1Control().retrieve().Sensor(), 7);
    EXPECT_EQ(window.Source2Control().retrieve().Sensor(), 20);
    EXPECT_EQ(window.ResultControl().retrieve().Sensor(), -1);
    std::vector<std::wstring> const log = ListBoxLines(window, D::IdLog);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].substr(0, 6), L"[001] ");
    EXPECT_NE(log[0].find(L"passt auf keinen der Eingangsfilter"), std::wstring::npos);
    Picture(window, "tessil-channel-difference.png");

    // The active box reaches the module at once and greys the description and the log.
    Click(window, D::IdActive);
    EXPECT_FALSE(module.Settings().active);
    EXPECT_FALSE(Enabled(window, D::IdDescription));
    EXPECT_FALSE(Enabled(window, D::IdLog));
    Click(window, D::IdActive);
    EXPECT_TRUE(module.Settings().active);
    EXPECT_TRUE(Enabled(window, D::IdLog));
}

TEST_F(ChannelModuleWindowsTest, ChannelDifferenceControlsApplyAndPersist) {
    CSeaBase::ApplicationSea()->SetLine(L"Diff-InputClavis1", L"-1 -1 -1 -1 -1 7");
    CSeaBase::ApplicationSea()->SetLine(L"Diff-InputClavis2", L"-1 -1 -1 -1 -1 20");
    tree.Build(ChannelTree(L"CChannelDifference", L"Diff"));
    CChannelDifference& module = Module<CChannelDifference>(L"Diff");
    module.OnPopupDialog();
    auto& window = Opened<CChannelDiffDialogWindow>(&module.Dialog());
    using D = CChannelDiffDialogWindow;
    auto key = [](int instrument, int sensor) {
        CClavis clavis;
        clavis.Instrument(instrument);
        clavis.Sensor(sensor);
        return clavis;
    };
    ChannelWindowEdit const edits[] = {
        {"check box 2102", [](CWnd& w) { SetCheck(w, D::IdRelay, true); }, L"Diff-Settings", L"1 1"},
        {"check box 2045", [](CWnd& w) { SetCheck(w, D::IdActive, false); }, L"Diff-Settings", L"0 1"},
        {"key control 2146", [&](CWnd&) { window.Source1Control().fill(key(2600, 7)); }, L"Diff-InputClavis1",
         L"-1 2600 -1 -1 -1 7"},
        {"key control 2147", [&](CWnd&) { window.Source2Control().fill(key(-1, 7)); }, L"Diff-InputClavis2",
         L"-1 -1 -1 -1 -1 7"},
        {"key control 2145", [&](CWnd&) { window.ResultControl().fill(key(2600, -1)); }, L"Diff-OutputClavis",
         L"-1 2600 -1 -1 -1 -1"},
    };
    for (ChannelWindowEdit const& e : edits) {
        e.edit(window);
        Click(window, D::IdApply);
        EXPECT_TRUE(window.IsWindow()) << e.control;
        EXPECT_EQ(W(SeaLine(e.key)), e.line) << e.control;
    }
    ChannelDifferenceSettings const applied = module.Settings();
    EXPECT_FALSE(applied.active);
    EXPECT_TRUE(applied.relay);
    EXPECT_EQ(applied.source1.Instrument(), 2600);
    EXPECT_EQ(applied.source2.Sensor(), 7);
    EXPECT_EQ(applied.result.Instrument(), 2600);

    // Equal source keys: refused with a message, nothing written, OK leaves the window open.
    MessageBoxRecorder boxes;
    window.Source2Control().fill(key(2600, 7));
    Click(window, IDOK);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], L"Parametrierungsfehler: Quell-Clavisse sind nicht disjunkt.");
    EXPECT_EQ(boxes.Types()[0] & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_TRUE(window.IsWindow());
    EXPECT_EQ(W(SeaLine(L"Diff-InputClavis2")), L"-1 -1 -1 -1 -1 7");
    // Cancel closes and sets the dialog's keys back to the module's.
    Click(window, IDCANCEL);
    EXPECT_FALSE(window.IsWindow());
    EXPECT_EQ(module.Dialog().source2.Instrument(), -1);
    module.OnPopupDialog();
    EXPECT_EQ(window.Source2Control().retrieve().Instrument(), -1);
    EXPECT_EQ(window.Source2Control().retrieve().Sensor(), 7);
    Click(window, IDOK);
    EXPECT_FALSE(window.IsWindow());
}

// ---- averaging ----

TEST_F(ChannelModuleWindowsTest, AveragingControlsApplyAndPersist) {
    tree.Build(ChannelTree(L"CMuxMittelungsModul", L"Avg", {L"DiffOutput"}));
    CMuxMittelungsModul& module = Module<CMuxMittelungsModul>(L"Avg");
    CSignalieee32 block = ChannelWindowSignal(4, 7);
    CResampInfo resampling;
    tree.Source().Send(MakeTrain({&block, &resampling, nullptr}));
    module.OnPopupDialog();
    auto& window = Opened<CMuxMittelungsDialogWindow>(&module.Dialog());
    using M = CMuxMittelungsDialogWindow;
    CString title;
    window.GetWindowText(title);
    EXPECT_EQ(W(title), L"Avg Parameter");
    for (auto const& [id, text] : std::vector<std::pair<int, std::wstring>>{
             {2124, L"Calculation Parameters (in blocks)"},
             {2062, L"Averaging time constant"},
             {2063, L"Suppress output blocks after restart"},
             {2064, L"Ignore input blocks after restart"},
             {M::IdSyncOnly, L"Averaging for 'sync' channels only"},
             {M::IdDiffSuppressLabel, L"Supress output blocks for Diff Channel"},
             {2125, L"Received signals (count since last restart)"},
             {M::IdTimeConstant, L"10"},
             {M::IdSuppress, L"1"},
             {M::IdIgnore, L"0"},
             {M::IdDiffSuppress, L"10"}})
        EXPECT_EQ(ControlText(window, id), text) << id;
    EXPECT_TRUE(Visible(window, M::IdDiffSuppress)) << "DiffOutput is connected";
    EXPECT_TRUE(Visible(window, M::IdDiffSuppressLabel));
    EXPECT_EQ(Visible(window, M::IdSyncOnly), module.AllInstrument2600());
    std::vector<std::wstring> const sources = ListBoxLines(window, M::IdSources);
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0].substr(0, 4), L"0001");
    Picture(window, "tessil-averaging.png");

    ChannelWindowEdit const edits[] = {
        {"edit 2023", [](CWnd& w) { SetText(w, M::IdTimeConstant, L"5"); }, L"Avg-Mittelung", L"5 1 0 0 10"},
        {"edit 2024", [](CWnd& w) { SetText(w, M::IdSuppress, L"3"); }, L"Avg-Mittelung", L"5 3 0 0 10"},
        {"edit 2025", [](CWnd& w) { SetText(w, M::IdIgnore, L"2"); }, L"Avg-Mittelung", L"5 3 2 0 10"},
        {"check box 2102", [](CWnd& w) { SetCheck(w, M::IdSyncOnly, true); }, L"Avg-Mittelung", L"5 3 2 1 10"},
        {"edit 2090", [](CWnd& w) { SetText(w, M::IdDiffSuppress, L"7"); }, L"Avg-Mittelung", L"5 3 2 1 7"},
    };
    for (ChannelWindowEdit const& e : edits) {
        e.edit(window);
        Click(window, M::IdApply);
        EXPECT_TRUE(window.IsWindow()) << e.control;
        module.LookupParams(2);
        EXPECT_EQ(W(SeaLine(e.key)), e.line) << e.control;
    }
    // Cancel: the edit stays behind.
    SetText(window, M::IdTimeConstant, L"99");
    Click(window, IDCANCEL);
    EXPECT_FALSE(window.IsWindow());
    module.LookupParams(2);
    EXPECT_EQ(W(SeaLine(L"Avg-Mittelung")), L"5 3 2 1 7");
    // OK applies and closes; the next show reads the settings back.
    module.OnPopupDialog();
    EXPECT_EQ(ControlText(window, M::IdTimeConstant), L"5");
    SetText(window, M::IdTimeConstant, L"20");
    Click(window, IDOK);
    EXPECT_FALSE(window.IsWindow());
    module.LookupParams(2);
    EXPECT_EQ(W(SeaLine(L"Avg-Mittelung")), L"20 3 2 1 7");
}

TEST_F(ChannelModuleWindowsTest, AveragingHidesTheDiffFieldsWithoutDiffOutput) {
    tree.Build(ChannelTree(L"CMuxMittelungsModul", L"Avg"));
    CMuxMittelungsModul& module = Module<CMuxMittelungsModul>(L"Avg");
    module.OnPopupDialog();
    auto& window = Opened<CMuxMittelungsDialogWindow>(&module.Dialog());
    EXPECT_FALSE(Visible(window, CMuxMittelungsDialogWindow::IdDiffSuppress));
    EXPECT_FALSE(Visible(window, CMuxMittelungsDialogWindow::IdDiffSuppressLabel));
    EXPECT_TRUE(Visible(window, CMuxMittelungsDialogWindow::IdTimeConstant));
}

// ---- block splitter ----

TEST_F(ChannelModuleWindowsTest, BlockSplitterControlsApplyAndPersist) {
    tree.Build(ChannelTree(L"CBlockZerteilerModul", L"Split"));
    CBlockZerteilerModul& module = Module<CBlockZerteilerModul>(L"Split");
    CSignalieee32 block = ChannelWindowSignal(1024, 7);
    CResampInfo resampling;
    tree.Source().Send(MakeTrain({&block, &resampling, nullptr}));
    module.OnPopupDialog();
    auto& window = Opened<CBlockZerteilerDialogWindow>(&module.Dialog());
    using B = CBlockZerteilerDialogWindow;
    CString title;
    window.GetWindowText(title);
    EXPECT_EQ(W(title), L"Split Parameter");
    for (auto const& [id, text] : std::vector<std::pair<int, std::wstring>>{
             {2124, L"Partitioning Parameters (in samples)"},
             {2157, L"Block length (received):"},
             {2162, L"Revolutions/block (received):"},
             {2158, L"Segment length:"},
             {2159, L"Segment advance:"},
             {2160, L"Resulting number of segments:"},
             {2163, L"Resulting spectral resolution:"},
             {B::IdAbsolute, L"Scale to absolute x axis"},
             {2125, L"Received curves (with block lenghts)"},
             {2182, L"Ignore blocks after 'start measure':"},
             {B::IdBlockLength, L"1024 (21 ms)"},
             {B::IdRevolutions, L"0"},
             {B::IdSegments, L"32"},
             {B::IdResolution, L"375.00 Hz"},
             {B::IdXFactor, L"1"},
             {B::IdIgnore, L"1"}})
        EXPECT_EQ(ControlText(window, id), text) << id;
    std::vector<std::wstring> const lengths = ComboItems(window, B::IdLength);
    ASSERT_EQ(lengths.size(), 6u);
    EXPECT_EQ(lengths[1], L"128 (  3ms)");
    EXPECT_EQ(ComboItems(window, B::IdAdvance).size(), 13u);
    auto combo = [&](int id) { return static_cast<CComboBox*>(window.GetDlgItem(id)); };
    EXPECT_EQ(combo(B::IdLength)->GetCurSel(), 1);
    EXPECT_EQ(combo(B::IdAdvance)->GetCurSel(), 2);
    std::vector<std::wstring> const sources = ListBoxLines(window, B::IdSources);
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0].substr(0, 4), L"0001");
    EXPECT_NE(sources[0].find(L"[1024]"), std::wstring::npos);
    Picture(window, "tessil-block-splitter.png");

    // A new selection refreshes the texts at once.
    auto select = [&](CWnd& w, int id, int index) {
        combo(id)->SetCurSel(index);
        w.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo(id)->m_hWnd));
    };
    select(window, B::IdAdvance, 4);
    EXPECT_EQ(ControlText(window, B::IdSegments), L"16");
    select(window, B::IdLength, 2);
    EXPECT_EQ(ControlText(window, B::IdResolution), L"187.50 Hz");

    ChannelWindowEdit const edits[] = {
        {"combo boxes 2108 and 2109", [](CWnd&) {}, L"Split-Parameter", L"256 64 1024 0 0 0.000021 0 1"},
        {"check box 2102", [](CWnd& w) { SetCheck(w, B::IdAbsolute, true); }, L"Split-Parameter",
         L"256 64 1024 0 0 0.000021 1 1"},
        {"edit 2090", [](CWnd& w) { SetText(w, B::IdIgnore, L"3"); }, L"Split-Parameter",
         L"256 64 1024 0 0 0.000021 1 3"},
        {"combo box 2109", [&](CWnd& w) { select(w, B::IdAdvance, 6); }, L"Split-Parameter",
         L"256 128 1024 0 0 0.000021 1 3"},
    };
    for (ChannelWindowEdit const& e : edits) {
        e.edit(window);
        Click(window, B::IdApply);
        EXPECT_TRUE(window.IsWindow()) << e.control;
        module.LookupParams(2);
        EXPECT_EQ(W(SeaLine(e.key)), e.line) << e.control;
    }

    // Settings the blocks cannot carry: a message, the module keeps its values, OK stays open.
    MessageBoxRecorder boxes;
    select(window, B::IdLength, 5);
    Click(window, IDOK);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], L"Die Abschnitt-Länge darf nicht größer als die Blocklänge sein.");
    EXPECT_TRUE(window.IsWindow());
    module.LookupParams(2);
    EXPECT_EQ(W(SeaLine(L"Split-Parameter")), L"256 128 1024 0 0 0.000021 1 3");
    Click(window, IDCANCEL);
    EXPECT_FALSE(window.IsWindow());
    // Shown again: the module's values.
    module.OnPopupDialog();
    EXPECT_EQ(combo(B::IdLength)->GetCurSel(), 2);
    EXPECT_EQ(combo(B::IdAdvance)->GetCurSel(), 6);
    select(window, B::IdLength, 4);
    Click(window, IDOK);
    EXPECT_FALSE(window.IsWindow());
    module.LookupParams(2);
    EXPECT_EQ(W(SeaLine(L"Split-Parameter")), L"1024 128 1024 0 0 0.000021 1 3");
}

// ---- logarithm ----


// A real click on a cell of the list.
void ClickCell(CXListCtrl& list, int row, int column) {
    CRect rect;
    ASSERT_TRUE(list.GetSubItemRect(row, column, LVIR_BOUNDS, rect));
    platform::ui::SendClick(list.m_hWnd, rect.left + 6, rect.CenterPoint().y);
    platform::ui::PumpPending();
}

TEST_F(ChannelModuleWindowsTest, LogarithmCheckBoxesApplyAndPersist) {
    CSeaBase::ApplicationSea()->AddListLine(L"Log-Params", L"-1 -1 4 5 -1 40 0");
    tree.Build(ChannelTree(L"CLogarithmModule", L"Log"));
    CLogarithmModule& module = Module<CLogarithmModule>(L"Log");
    CSignalieee32 signal = ChannelWindowSignal(2, 7);
    CResampInfo resampling;
    tree.Source().Send(MakeTrain({&signal, &resampling, nullptr}));
    module.OnPopupDialog();
    auto& window = Opened<CLogarithmDlgWindow>(&module.Dialog());
    using L = CLogarithmDlgWindow;
    CString title;
    window.GetWindowText(title);
    EXPECT_EQ(W(title), L"Log");
    CXListCtrl& list = window.List();
    ASSERT_EQ(list.GetColumnCount(), 3);
    LVCOLUMNW column{};
    wchar_t heading[32] = {};
    column.mask = LVCF_TEXT;
    column.pszText = heading;
    column.cchTextMax = 32;
    std::vector<std::pair<std::wstring, int>> columns;
    for (int c = 0; c < 3; ++c) {
        heading[0] = 0;
        list.GetColumn(c, &column);
        columns.emplace_back(heading, list.GetColumnWidth(c));
    }
    EXPECT_EQ(columns, (std::vector<std::pair<std::wstring, int>>{{L"Signal", 180}, {L"log. Ref.", 65}, {L"Aktiv", 80}}));
    EXPECT_EQ(list.GetHeaderCheckedState(L::ColumnActive), 3);
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(W(list.GetItemText(0, L::ColumnReference)), L"1");
    EXPECT_EQ(list.GetCheckbox(0, L::ColumnActive), 1) << "the received quantity";
    EXPECT_EQ(list.GetCheckbox(1, L::ColumnActive), 0) << "the quantity read from the line";
    Picture(window, "tessil-logarithm.png");

    struct Edit {
        char const* control;
        int row;
        std::vector<std::wstring> lines;
    } const edits[] = {
        {"list 2144, row 1, column 2", 1, {L"-1 -1 4 5 -1 7 1", L"-1 -1 4 5 -1 40 1"}},
        {"list 2144, row 0, column 2", 0, {L"-1 -1 4 5 -1 7 0", L"-1 -1 4 5 -1 40 1"}},
    };
    for (Edit const& e : edits) {
        ClickCell(list, e.row, L::ColumnActive);
        Click(window, L::IdApply);
        EXPECT_TRUE(window.IsWindow()) << e.control;
        EXPECT_TRUE(module.Dirty()) << e.control;
        module.OnSpecialFileSave();
        EXPECT_EQ(SeaListLines(L"Log-Params"), e.lines) << e.control;
    }
    // Cancel: the click stays behind.
    ClickCell(list, 1, L::ColumnActive);
    Click(window, IDCANCEL);
    EXPECT_FALSE(window.IsWindow());
    EXPECT_FALSE(module.Dirty());
    EXPECT_TRUE(module.Table().rbegin()->second.active);
    // OK applies and closes.
    module.OnPopupDialog();
    ASSERT_TRUE(window.IsWindow());
    EXPECT_EQ(list.GetCheckbox(0, L::ColumnActive), 0);
    ClickCell(list, 0, L::ColumnActive);
    Click(window, IDOK);
    EXPECT_FALSE(window.IsWindow());
    module.OnSpecialFileSave();
    EXPECT_EQ(SeaListLines(L"Log-Params"), (std::vector<std::wstring>{L"-1 -1 4 5 -1 7 1", L"-1 -1 4 5 -1 40 1"}));
}

TEST_F(ChannelModuleWindowsTest, TheWindowEndsWithItsModule) {
    tree.Build(ChannelTree(L"CBlockZerteilerModul", L"Split"));
    void const* state = &Module<CBlockZerteilerModul>(L"Split").Dialog();
    Module<CBlockZerteilerModul>(L"Split").OnPopupDialog();
    ASSERT_NE(tessilui::ChannelWindowOf(state), nullptr);
    tree.Destroy();
    EXPECT_EQ(tessilui::ChannelWindowOf(state), nullptr);
}

}  // namespace
