// The settings windows of the channel modules on Qt's offscreen platform, each opened on its
// module in a module tree: controls and texts, edits driven through the controls, Apply, OK and
// Cancel against the module's settings in the application sea, and a picture of each window.

#include "TessilTestSupport.h"
#include "processing-modules/ui/tests/TessilWindowTesting.h"

#include "processing-modules/ui/AddMuxChannelsDialogWindow.h"
#include "processing-modules/ui/BalanceDlgWindow.h"
#include "processing-modules/ui/BlockZerteilerDialogWindow.h"
#include "processing-modules/ui/ChannelAverDlgWindow.h"
#include "processing-modules/ui/ChannelDiffDialogWindow.h"
#include "processing-modules/ui/ChannelModuleWindowsUi.h"
#include "processing-modules/ui/LogarithmDlgWindow.h"
#include "processing-modules/ui/MuxDentistDialogWindow.h"
#include "processing-modules/ui/MuxMittelungsDialogWindow.h"
#include "processing-modules/ui/PeakCogDlgWindow.h"
#include "processing-modules/ui/RectifyMuxChannelsDialogWindow.h"
#include "processing-modules/Geyser.h"

#include "dialog-toolkit/ui/Farbtabellen.h"

#include "module-framework/CommandNames.h"

#include "platform/ui/SliderCtrl.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace tessiltest;
using namespace tessilwindowtest;

// Builds a block of ones spaced 1/48000 s apart, so the length texts follow from the sample count:
// 1024 samples last 21.3 ms and 128 samples 2.7 ms. The samples carry no information; the tests
// tell these signals apart by their key.
CSignalieee32 ChannelWindowSignal(size_t samples, int sensor) {
    CSignalieee32 signal = MakeSignal(std::vector<float>(samples, 1.0f), static_cast<unsigned>(samples),
                                      1.0f / 48000.0f, CMeasuringUnit::muSecond);
    // The sensor is the key part that separates the signals in these tests. A test that needs more
    // parts, such as the per tooth one, sets them on the returned signal before sending it.
    signal.clavis().Sensor(sensor);
    return signal;
}

void SetCheck(CWnd& window, int id, bool checked) {
    // Sets the state directly and not through a click. The edits that use this are followed by
    // Apply or OK, which is where the module takes the value; a box that must act at once is
    // driven with Click instead.
    static_cast<CButton*>(window.GetDlgItem(id))->SetCheck(checked ? BST_CHECKED : BST_UNCHECKED);
}

// Writes the text straight into the control, without key strokes. The module sees it when Apply or
// OK reads the field, and Cancel drops it.
void SetText(CWnd& window, int id, wchar_t const* text) { window.GetDlgItem(id)->SetWindowText(text); }

bool Visible(CWnd& window, int id) {
    CWnd* control = window.GetDlgItem(id);
    // Reads the control's own WS_VISIBLE bit, so the answer does not depend on whether the parent
    // window is shown. A missing control counts as not visible, which means that a false result
    // alone does not prove the control exists.
    return control != nullptr && (control->GetStyle() & WS_VISIBLE) != 0;
}

// One edit made through the window's controls and the sea line it ends in.
struct ChannelWindowEdit {
    // Names the control in failure messages, since the checks run in a loop and would otherwise
    // not tell which edit went wrong.
    char const* control;
    std::function<void(CWnd&)> edit;
    wchar_t const* key;
    // The whole line expected after Apply, not just the changed field. The edits of a table run on
    // the same window and add up, so every line also holds the values set by the entries before
    // it, and reordering the entries changes the expected lines.
    wchar_t const* line;
};

// Fixture for the channel module windows. It turns off the display of ids so that names can be
// compared as plain texts, and finds the window that belongs to a module's dialog state. The tests
// set sea lines first, build the tree, open the dialog with OnPopupDialog and only then ask for
// the window.
class ChannelModuleWindowsTest : public LakeWindowTest {
protected:
    void SetUp() override {
        LakeWindowTest::SetUp();
        // The flag is static and outlives the test, so the value found here is kept and put back
        // in TearDown. Without that, later tests in the same process would run with the ids
        // switched off.
        m_ids = CQtParamInstance::ShowIdsInDialogs();
        CQtParamInstance::ShowIdsInDialogs(false);
    }
    void TearDown() override {
        // Restored before the base class tears down, the reverse of the order in SetUp.
        CQtParamInstance::ShowIdsInDialogs(m_ids);
        LakeWindowTest::TearDown();
    }

    template <class Window>
    Window& Opened(void const* state) {
        // Windows are found by the address of the state they were opened for. Here that is the
        // module's Dialog() object, except for the key override, whose window is registered under
        // the module itself. The lookup gives null until the dialog has been shown once, so
        // OnPopupDialog must come first.
        auto* window = dynamic_cast<Window*>(tessilui::ChannelWindowOf(state));
        // EXPECT and not ASSERT, because the fatal macros return without a value and cannot be
        // used in a function that returns a reference.
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(window != nullptr && window->IsWindow());
        return *window;
    }

    // The id display setting as it was before the test.
    bool m_ids = false;
};

// ---- channel difference ----

TEST_F(ChannelModuleWindowsTest, ChannelDifferenceShowsItsKeysOptionsAndLog) {
    // The two fields are active and relay: "1 0" opens with the active box ticked and the relay
    // box clear. The lines are put into the sea before the tree is built, so that the module
    // starts from them.
    CSeaBase::ApplicationSea()->SetLine(L"Diff-Settings", L"1 0");
    // Six key parts with -1 for the parts left open. The last one is the sensor, the second the
    // instrument.
    CSeaBase::ApplicationSea()->SetLine(L"Diff-InputClavis1", L"-1 -1 -1 -1 -1 7");
    CSeaBase::ApplicationSea()->SetLine(L"Diff-InputClavis2", L"-1 -1 -1 -1 -1 20");
    tree.Build(ChannelTree(L"CChannelDifference", L"Diff"));
    CChannelDifference& module = Module<CChannelDifference>(L"Diff");
    // A signal that matches neither source leaves a line in the log.
    CSignalieee32 stray = ChannelWindowSignal(8, 11);
    CResampInfo resampling;
    // Sent before the window exists. The log line is still there when the window opens afterwards,
    // so the log must not depend on an open window.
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
    // Active and relay as given by the settings line "1 0".
    EXPECT_EQ(static_cast<CButton*>(window.GetDlgItem(D::IdActive))->GetCheck(), BST_CHECKED);
    EXPECT_EQ(static_cast<CButton*>(window.GetDlgItem(D::IdRelay))->GetCheck(), BST_UNCHECKED);
    // Every part but the mode.
    EXPECT_EQ(window.Source1Control().GetItemCount(), 5);
    EXPECT_EQ(window.Source1Control().retrieve().Sensor(), 7);
    EXPECT_EQ(window.Source2Control().retrieve().Sensor(), 20);
    // No result key was put into the sea, so the control shows -1, the value of an unset part.
    EXPECT_EQ(window.ResultControl().retrieve().Sensor(), -1);
    std::vector<std::wstring> const log = ListBoxLines(window, D::IdLog);
    ASSERT_EQ(log.size(), 1u);
    // Six characters cover the running number in brackets and the blank behind it. The rest of the
    // line is searched for the message alone, so other details in it do not matter here.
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
    // Builds a key from two parts and leaves the others at their default. key(2600, 7) ends up in
    // the sea as "-1 2600 -1 -1 -1 7".
    auto key = [](int instrument, int sensor) {
        CClavis clavis;
        clavis.Instrument(instrument);
        clavis.Sensor(sensor);
        return clavis;
    };
    // The second edit expects "0 1" because the first one has already switched relay on. The
    // second source becomes sensor 7 with open instrument beside a first source of 2600 and 7;
    // this pair is accepted, while the same key on both sides is refused further down.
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
        // Apply is checked after every single edit, with the window still open, so that a control
        // that is not read shows up under its own name and not in a sum of changes.
        Click(window, D::IdApply);
        EXPECT_TRUE(window.IsWindow()) << e.control;
        // For this module the line is in the sea right after Apply, with no LookupParams call in
        // between as in the averaging and splitter tests.
        EXPECT_EQ(W(SeaLine(e.key)), e.line) << e.control;
    }
    // The same five edits seen from the module's side, which shows that Apply reached the settings
    // and not just the text in the sea.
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
    // The type holds button and icon flags together. The mask keeps the icon bits, so the check
    // does not depend on the buttons.
    EXPECT_EQ(boxes.Types()[0] & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_TRUE(window.IsWindow());
    // Still the second source from the last accepted Apply, not the refused 2600.
    EXPECT_EQ(W(SeaLine(L"Diff-InputClavis2")), L"-1 -1 -1 -1 -1 7");
    // Cancel closes and sets the dialog's keys back to the module's.
    Click(window, IDCANCEL);
    // IsWindow tells whether the window is open; the C++ object behind the reference lives on.
    // That is why the same reference is used again after the next OnPopupDialog.
    EXPECT_FALSE(window.IsWindow());
    EXPECT_EQ(module.Dialog().source2.Instrument(), -1);
    module.OnPopupDialog();
    // The refused 2600 must not come back with the next show: the control is filled from the
    // applied key, instrument -1 and sensor 7.
    EXPECT_EQ(window.Source2Control().retrieve().Instrument(), -1);
    EXPECT_EQ(window.Source2Control().retrieve().Sensor(), 7);
    Click(window, IDOK);
    EXPECT_FALSE(window.IsWindow());
}

// ---- averaging ----

TEST_F(ChannelModuleWindowsTest, AveragingControlsApplyAndPersist) {
    // The extra name connects the module's DiffOutput, which makes the window show the two diff
    // fields. The next test builds the same module without it.
    tree.Build(ChannelTree(L"CMuxMittelungsModul", L"Avg", {L"DiffOutput"}));
    CMuxMittelungsModul& module = Module<CMuxMittelungsModul>(L"Avg");
    CSignalieee32 block = ChannelWindowSignal(4, 7);
    CResampInfo resampling;
    // One block before the window opens, so that the list of received signals has a single entry
    // with the count 0001.
    tree.Source().Send(MakeTrain({&block, &resampling, nullptr}));
    module.OnPopupDialog();
    auto& window = Opened<CMuxMittelungsDialogWindow>(&module.Dialog());
    using M = CMuxMittelungsDialogWindow;
    CString title;
    window.GetWindowText(title);
    EXPECT_EQ(W(title), L"Avg Parameter");
    for (auto const& [id, text] :
         std::vector<std::pair<int, std::wstring>>{{2124, L"Calculation Parameters (in blocks)"},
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
    // Compared with the module's own answer and not with a fixed value, because the sync box is
    // shown only when AllInstrument2600 holds.
    EXPECT_EQ(Visible(window, M::IdSyncOnly), module.AllInstrument2600());
    std::vector<std::wstring> const sources = ListBoxLines(window, M::IdSources);
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0].substr(0, 4), L"0001");
    Picture(window, "tessil-averaging.png");

    // The fields of the line are time constant, suppressed blocks, ignored blocks, sync only and
    // diff suppression. From the shown values 10, 1, 0, 0, 10 each edit replaces one field, until
    // "5 3 2 1 7" is reached.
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
        // Called before the sea is read so that the line shows the module's present values. The
        // call is repeated after Cancel, where a value that had slipped into the module would
        // otherwise go unnoticed behind the old line.
        module.LookupParams(2);
        EXPECT_EQ(W(SeaLine(e.key)), e.line) << e.control;
    }
    // Cancel: the edit stays behind.
    SetText(window, M::IdTimeConstant, L"99");
    Click(window, IDCANCEL);
    EXPECT_FALSE(window.IsWindow());
    module.LookupParams(2);
    // 99 was typed but never applied, so the line is the one left by the last Apply.
    EXPECT_EQ(W(SeaLine(L"Avg-Mittelung")), L"5 3 2 1 7");
    // OK applies and closes; the next show reads the settings back.
    module.OnPopupDialog();
    // The fields are filled again on every show. The 5 is the applied value; a window that kept
    // its old texts would show 99.
    EXPECT_EQ(ControlText(window, M::IdTimeConstant), L"5");
    SetText(window, M::IdTimeConstant, L"20");
    Click(window, IDOK);
    EXPECT_FALSE(window.IsWindow());
    module.LookupParams(2);
    // Only the first field moves from 5 to 20. The other four were read back from the module on
    // opening and written out unchanged by OK.
    EXPECT_EQ(W(SeaLine(L"Avg-Mittelung")), L"20 3 2 1 7");
}

TEST_F(ChannelModuleWindowsTest, AveragingHidesTheDiffFieldsWithoutDiffOutput) {
    // Same module, but nothing is connected to DiffOutput.
    tree.Build(ChannelTree(L"CMuxMittelungsModul", L"Avg"));
    CMuxMittelungsModul& module = Module<CMuxMittelungsModul>(L"Avg");
    module.OnPopupDialog();
    auto& window = Opened<CMuxMittelungsDialogWindow>(&module.Dialog());
    EXPECT_FALSE(Visible(window, CMuxMittelungsDialogWindow::IdDiffSuppress));
    EXPECT_FALSE(Visible(window, CMuxMittelungsDialogWindow::IdDiffSuppressLabel));
    // The counterpart to the two checks above: it shows that the window has visible fields at all
    // and that just the diff ones are hidden.
    EXPECT_TRUE(Visible(window, CMuxMittelungsDialogWindow::IdTimeConstant));
}

// ---- block splitter ----

TEST_F(ChannelModuleWindowsTest, BlockSplitterControlsApplyAndPersist) {
    tree.Build(ChannelTree(L"CBlockZerteilerModul", L"Split"));
    CBlockZerteilerModul& module = Module<CBlockZerteilerModul>(L"Split");
    // The derived texts depend on a received block. With 1024 samples at 48000 per second and a
    // segment length of 128, the resolution is 48000 / 128 = 375 Hz; with an advance of 32 the
    // number of segments is 1024 / 32 = 32.
    CSignalieee32 block = ChannelWindowSignal(1024, 7);
    CResampInfo resampling;
    tree.Source().Send(MakeTrain({&block, &resampling, nullptr}));
    module.OnPopupDialog();
    auto& window = Opened<CBlockZerteilerDialogWindow>(&module.Dialog());
    using B = CBlockZerteilerDialogWindow;
    CString title;
    window.GetWindowText(title);
    EXPECT_EQ(W(title), L"Split Parameter");
    for (auto const& [id, text] :
         std::vector<std::pair<int, std::wstring>>{{2124, L"Partitioning Parameters (in samples)"},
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
    // 128 samples are 2.67 ms, shown rounded to 3.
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
    // Index 4 is an advance of 64, so 1024 / 64 gives 16 segments.
    select(window, B::IdAdvance, 4);
    EXPECT_EQ(ControlText(window, B::IdSegments), L"16");
    // Index 2 is a length of 256, so the resolution becomes 48000 / 256 = 187.5 Hz.
    select(window, B::IdLength, 2);
    EXPECT_EQ(ControlText(window, B::IdResolution), L"187.50 Hz");

    // The first edit is empty because the two selections above are still waiting to be applied:
    // length 256 and advance 64. The third field is the received block length, 0.000021 is the
    // sample distance 1/48000 in six decimals, and the last two fields are the absolute scale and
    // the ignored blocks.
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
    // The last length in the list is longer than the received 1024 samples. The message comes from
    // OK and not from the selection itself.
    select(window, B::IdLength, 5);
    Click(window, IDOK);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], L"Segement length may not be larger than block length.");
    EXPECT_TRUE(window.IsWindow());
    module.LookupParams(2);
    EXPECT_EQ(W(SeaLine(L"Split-Parameter")), L"256 128 1024 0 0 0.000021 1 3");
    Click(window, IDCANCEL);
    EXPECT_FALSE(window.IsWindow());
    // Shown again: the module's values.
    module.OnPopupDialog();
    // Indices 2 and 6 stand for the applied 256 and 128. The refused index 5 is gone after Cancel.
    EXPECT_EQ(combo(B::IdLength)->GetCurSel(), 2);
    EXPECT_EQ(combo(B::IdAdvance)->GetCurSel(), 6);
    // Index 4 is 1024, exactly the block length, and is accepted: the limit itself is allowed and
    // just longer segments are refused. The advance stays at 128.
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
    // A fatal failure leaves only this helper; the calling test goes on and fails at its next
    // check.
    ASSERT_TRUE(list.GetSubItemRect(row, column, LVIR_BOUNDS, rect));
    // Clicks close to the left edge of the cell, where the check box is drawn, and at half the
    // height of the row. A click in the middle of a wide column could miss the box.
    platform::ui::SendClick(list.m_hWnd, rect.left + 6, rect.CenterPoint().y);
    // Lets pending events run, so that the caller sees the new cell state as soon as this returns.
    platform::ui::PumpPending();
}

TEST_F(ChannelModuleWindowsTest, LogarithmCheckBoxesApplyAndPersist) {
    // The last field is the active flag and the one before it the sensor. The line gives the
    // module an inactive entry for sensor 40, next to the one that the received signal with sensor
    // 7 adds as active.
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
        // The buffer serves all three columns. Emptying it first means a column that gives no text
        // appears as an empty heading and not under the name of the one before it.
        heading[0] = 0;
        list.GetColumn(c, &column);
        columns.emplace_back(heading, list.GetColumnWidth(c));
    }
    EXPECT_EQ(columns,
              (std::vector<std::pair<std::wstring, int>>{{L"Signal", 180}, {L"log. Ref.", 65}, {L"Active", 80}}));
    EXPECT_EQ(list.GetHeaderCheckedState(L::ColumnActive), 3);
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(W(list.GetItemText(0, L::ColumnReference)), L"1");
    EXPECT_EQ(list.GetCheckbox(0, L::ColumnActive), 1) << "the received quantity";
    EXPECT_EQ(list.GetCheckbox(1, L::ColumnActive), 0) << "the quantity read from the line";
    Picture(window, "tessil-logarithm.png");

    // Each click flips one row from its present state. Row 1 goes from 0 to 1, then row 0 from 1
    // to 0 while row 1 keeps its 1, so the second entry's lines contain both changes.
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
        // Apply changes the module's table and marks it as dirty. The list lines are checked after
        // OnSpecialFileSave, and not straight after Apply as for the rectifier.
        EXPECT_TRUE(module.Dirty()) << e.control;
        module.OnSpecialFileSave();
        EXPECT_EQ(SeaListLines(L"Log-Params"), e.lines) << e.control;
    }
    // Cancel: the click stays behind.
    ClickCell(list, 1, L::ColumnActive);
    Click(window, IDCANCEL);
    EXPECT_FALSE(window.IsWindow());
    // The save after the last Apply has cleared the flag, and a cancelled click must not set it
    // again.
    EXPECT_FALSE(module.Dirty());
    // The last entry is sensor 40, shown in row 1. Its flag was applied as 1, and the cancelled
    // click would have turned it to 0.
    EXPECT_TRUE(module.Table().rbegin()->second.active);
    // OK applies and closes.
    module.OnPopupDialog();
    ASSERT_TRUE(window.IsWindow());
    // Row 0 shows the applied 0, so the click that follows switches it on again, and both lines
    // end in 1 after OK.
    EXPECT_EQ(list.GetCheckbox(0, L::ColumnActive), 0);
    ClickCell(list, 0, L::ColumnActive);
    Click(window, IDOK);
    EXPECT_FALSE(window.IsWindow());
    module.OnSpecialFileSave();
    EXPECT_EQ(SeaListLines(L"Log-Params"), (std::vector<std::wstring>{L"-1 -1 4 5 -1 7 1", L"-1 -1 4 5 -1 40 1"}));
}

TEST_F(ChannelModuleWindowsTest, LogarithmColumnsFollowTheListWhenTheWindowIsResized) {
    tree.Build(ChannelTree(L"CLogarithmModule", L"Log"));
    CLogarithmModule& module = Module<CLogarithmModule>(L"Log");
    CSignalieee32 signal = ChannelWindowSignal(2, 7);
    CResampInfo resampling;
    tree.Source().Send(MakeTrain({&signal, &resampling, nullptr}));
    module.OnPopupDialog();
    auto& window = Opened<CLogarithmDlgWindow>(&module.Dialog());
    CXListCtrl& list = window.List();
    // Measures anew on each call, because the width is needed before and after the resize.
    auto listWidth = [&list] {
        CRect area;
        list.GetWindowRect(&area);
        return area.Width();
    };
    int const before = listWidth();
    CRect frame;
    window.GetWindowRect(&frame);
    // SWP_NOMOVE makes the two zeros meaningless as a position; just the size changes.
    window.SetWindowPos(nullptr, 0, 0, frame.Width() + 300, frame.Height() + 100, SWP_NOMOVE | SWP_NOZORDER);
    // The list and its columns are measured after the pending events of the resize have run.
    platform::ui::PumpPending();
    // The window grows by 300 and the list must gain more than 200. Checked first, since the
    // column check below would say little if the list had not grown.
    ASSERT_GT(listWidth(), before + 200) << "the list widens with the window";
    int widths = 0;
    for (int column = 0; column < list.GetColumnCount(); ++column)
        widths += list.GetColumnWidth(column);
    int const available = listWidth() - 4;
    // The sum is bounded on both sides. With a list 700 wide, available is 696 and the columns
    // must add up to between 657 and 696: wider would run past the list, narrower would leave a
    // gap at the right.
    EXPECT_LE(widths, available);
    EXPECT_GT(widths, available - 40) << "the columns fill the wider list";
    Click(window, IDCANCEL);
}

// ---- rectifier ----

std::vector<std::pair<std::wstring, int>> ColumnsOf(CXListCtrl& list) {
    std::vector<std::pair<std::wstring, int>> columns;
    LVCOLUMNW column{};
    wchar_t heading[64] = {};
    column.mask = LVCF_TEXT;
    column.pszText = heading;
    // Headings of 64 characters or more would be cut off, as the length includes the closing zero.
    column.cchTextMax = 64;
    for (int c = 0; c < list.GetColumnCount(); ++c) {
        // Emptied for each column because all of them share the buffer.
        heading[0] = 0;
        list.GetColumn(c, &column);
        columns.emplace_back(heading, list.GetColumnWidth(c));
    }
    return columns;
}

std::wstring FirstListLine(wchar_t const* key) {
    std::vector<std::wstring> const lines = SeaListLines(key);
    // front() on an empty vector is undefined. An empty string makes the comparison fail with a
    // readable message when the key has no lines.
    return lines.empty() ? std::wstring() : lines.front();
}

TEST_F(ChannelModuleWindowsTest, RectifierCheckBoxesApplyAndPersist) {
    // Fields: sensor, rectify, remove DC, peak hold, clip peak, clip center. The entry for sensor
    // 12 brings the clip value 0.5 that row 1 shows.
    CSeaBase::ApplicationSea()->AddListLine(L"Rect", L"12 0 0 0 0.5 0");
    tree.Build(ChannelTree(L"CRectifyMuxChannels", L"Rect"));
    CRectifyMuxChannels& module = Module<CRectifyMuxChannels>(L"Rect");
    // Two channels with the ids 7 and 12. Sensor 12 meets the stored entry, and sensor 7 gets a
    // row of its own, which makes two rows.
    CTypedSignal<uint32_t> stream = MuxOf({{-1.0f, 2.0f}, {-3.0f, 4.0f}}, {7, 12}, 0.001f);
    tree.Source().Send(MakeTrain({nullptr, nullptr, nullptr}));
    {
        // The train lives in its own scope and is gone before the window opens. The stream it is
        // coupled to is declared outside and outlives it.
        CTrain train;
        train.couple(stream);
        tree.Source().Send(train);
    }
    module.OnPopupDialog();
    auto& window = Opened<CRectifyMuxChannelsDialogWindow>(&module.Dialog());
    using R = CRectifyMuxChannelsDialogWindow;
    CString title;
    window.GetWindowText(title);
    EXPECT_EQ(W(title), L"Rect");
    CXListCtrl& list = window.List();
    EXPECT_EQ(ColumnsOf(list), (std::vector<std::pair<std::wstring, int>>{{W(Clavis::SensorName()), 165},
                                                                          {L"DC entfernen", 70},
                                                                          {L"Peak hold", 70},
                                                                          {L"Clip peak", 70},
                                                                          {L"Clip center", 70}}));
    ASSERT_EQ(list.GetItemCount(), 2);
    // Sensor 7, shown by its name.
    EXPECT_EQ(W(list.GetItemText(0, R::ColumnRectify)), L"Time");
    EXPECT_EQ(W(list.GetItemText(1, R::ColumnClipPeak)), L"0.5");
    EXPECT_FALSE(list.GetEnabled(1, R::ColumnClipPeak)) << "clip values are shown, not edited";
    for (int column : {static_cast<int>(R::ColumnRemoveDc), static_cast<int>(R::ColumnPeakHold)})
        EXPECT_EQ(list.GetCheckbox(0, column), 2) << "the third state while not rectified";
    Picture(window, "tessil-rectifier.png");

    // Row 0 is clicked step by step. While rectify is off the two dependent boxes are in state 2
    // and a click on them changes nothing; switching rectify on brings them to 0, and from then on
    // they can be ticked.
    struct Edit {
        char const* control;
        int row, column;
        std::vector<int> checks;  // row 0: rectify, DC, peak hold
        wchar_t const* line;
    } const edits[] = {
        {"a third-state cell does nothing", 0, R::ColumnRemoveDc, {0, 2, 2}, L"\t7 0 0 0 0.000000 0.000000"},
        {"column 0 rectifies", 0, R::ColumnRectify, {1, 0, 0}, L"\t7 1 0 0 0.000000 0.000000"},
        {"column 1 removes DC", 0, R::ColumnRemoveDc, {1, 1, 0}, L"\t7 1 1 0 0.000000 0.000000"},
        {"column 2 holds peaks", 0, R::ColumnPeakHold, {1, 1, 1}, L"\t7 1 1 1 0.000000 0.000000"},
    };
    for (Edit const& e : edits) {
        ClickCell(list, e.row, e.column);
        // Read before Apply, because the boxes must follow the click at once, while the line in
        // the sea follows after Apply.
        std::vector<int> const checks = {list.GetCheckbox(0, R::ColumnRectify), list.GetCheckbox(0, R::ColumnRemoveDc),
                                         list.GetCheckbox(0, R::ColumnPeakHold)};
        EXPECT_EQ(checks, e.checks) << e.control;
        Click(window, R::IdApply);
        EXPECT_TRUE(window.IsWindow()) << e.control;
        // The written lines begin with a tab and give the clip values six decimals, unlike the
        // line put in at the start. The comparison is exact, so both matter.
        EXPECT_EQ(FirstListLine(L"Rect"), e.line) << e.control;
    }
    EXPECT_TRUE(module.Table().at(7).peakHold);
    // Cancel: the click stays behind; OK applies and closes.
    ClickCell(list, 0, R::ColumnRectify);
    Click(window, IDCANCEL);
    EXPECT_FALSE(window.IsWindow());
    // The click would have turned rectify off; the module still holds the applied value.
    EXPECT_TRUE(module.Table().at(7).rectify);
    module.OnPopupDialog();
    ASSERT_TRUE(window.IsWindow());
    EXPECT_EQ(list.GetCheckbox(0, R::ColumnRectify), 1);
    ClickCell(list, 0, R::ColumnRectify);
    // Switching rectify off puts the dependent boxes back into the third state.
    EXPECT_EQ(list.GetCheckbox(0, R::ColumnPeakHold), 2);
    Click(window, IDOK);
    EXPECT_FALSE(window.IsWindow());
    // Rectify is 0, but remove DC and peak hold keep their 1. The third state is just a display:
    // the flags underneath survive and are written out.
    EXPECT_EQ(FirstListLine(L"Rect"), L"\t7 0 1 1 0.000000 0.000000");
}

// ---- channel mixer ----

TEST_F(ChannelModuleWindowsTest, ChannelMixerControlsApplyAndPersist) {
    // Fields: square, processing, square root, channel, signal. Processing -1 is the "none"
    // button, and -1 for channel and signal means nothing chosen.
    CSeaBase::ApplicationSea()->SetLine(L"Mix-Params", L"0 -1 0 -1 -1");
    tree.Build(ChannelTree(L"CChannelAverage", L"Mix"));
    CChannelAverage& module = Module<CChannelAverage>(L"Mix");
    module.OnPopupDialog();
    auto& window = Opened<CChannelAverDlgWindow>(&module.Dialog());
    using A = CChannelAverDlgWindow;
    CString title;
    window.GetWindowText(title);
    EXPECT_EQ(W(title), L"Mix");
    for (auto const& [id, text] : std::vector<std::pair<int, std::wstring>>{{2120, L"Preprocessing"},
                                                                            {A::IdSquare, L"Square"},
                                                                            {2121, L"Processing"},
                                                                            {2090, L"none (pass unmodified data)"},
                                                                            {2085, L"Max"},
                                                                            {2086, L"Min"},
                                                                            {2087, L"Sum"},
                                                                            {2089, L"Mean"},
                                                                            {2122, L"Postprocessing"},
                                                                            {A::IdRoot, L"Square Root"},
                                                                            {2123, L"Output properties"}})
        EXPECT_EQ(ControlText(window, id), text) << id;
    // The channel box has an extra first entry for -1, the signal box has none. An unset channel
    // is therefore index 0, an unset signal index -1.
    EXPECT_EQ(ComboItems(window, A::IdChannel),
              (std::vector<std::wstring>{L"\u2014", L"Housing", L"Input shaft", L"Output"}));
    EXPECT_EQ(ComboItems(window, A::IdSignal), (std::vector<std::wstring>{L"Time", L"Clock", L"Speed"}));
    auto combo = [&](int id) { return static_cast<CComboBox*>(window.GetDlgItem(id)); };
    EXPECT_EQ(combo(A::IdChannel)->GetCurSel(), 0) << "the dash for -1";
    EXPECT_EQ(combo(A::IdSignal)->GetCurSel(), -1) << "no signal chosen";
    EXPECT_EQ(window.IsDlgButtonChecked(2090), static_cast<UINT>(BST_CHECKED));
    // With "none" chosen there is nothing to prepare or to label, so the four option controls are
    // disabled until a processing is picked.
    for (int id : {static_cast<int>(A::IdSquare), static_cast<int>(A::IdRoot), static_cast<int>(A::IdChannel),
                   static_cast<int>(A::IdSignal)})
        EXPECT_FALSE(Enabled(window, id)) << id << ": no processing";

    // The first edit picks a processing, since the options are greyed before that. In the line
    // Mean is 3, Max 0 and Sum 2. The boxes are set by index but written as ids: channel index 3
    // becomes 7 and signal index 2, Speed, becomes 20.
    ChannelWindowEdit const edits[] = {
        {"radio 2089", [](CWnd& w) { Click(w, 2089); }, L"Mix-Params", L"0 3 0 -1 -1"},
        {"check box 2083", [](CWnd& w) { SetCheck(w, A::IdSquare, true); }, L"Mix-Params", L"1 3 0 -1 -1"},
        {"check box 2084", [](CWnd& w) { SetCheck(w, A::IdRoot, true); }, L"Mix-Params", L"1 3 1 -1 -1"},
        {"radio 2085", [](CWnd& w) { Click(w, 2085); }, L"Mix-Params", L"1 0 1 -1 -1"},
        {"box 2100", [&](CWnd&) { combo(A::IdChannel)->SetCurSel(3); }, L"Mix-Params", L"1 0 1 7 -1"},
        {"box 2101", [&](CWnd&) { combo(A::IdSignal)->SetCurSel(2); }, L"Mix-Params", L"1 0 1 7 20"},
    };
    for (ChannelWindowEdit const& e : edits) {
        e.edit(window);
        Click(window, A::IdApply);
        EXPECT_TRUE(window.IsWindow()) << e.control;
        EXPECT_EQ(W(SeaLine(e.key)), e.line) << e.control;
    }
    EXPECT_TRUE(Enabled(window, A::IdSignal)) << "a processing enables the options";
    EXPECT_EQ(window.IsDlgButtonChecked(2089), static_cast<UINT>(BST_UNCHECKED)) << "one processing at a time";
    Picture(window, "tessil-channel-mixer.png");
    // Back to none: the options grey at once; Cancel keeps the module's settings.
    Click(window, 2090);
    EXPECT_FALSE(Enabled(window, A::IdSquare));
    Click(window, IDCANCEL);
    EXPECT_FALSE(window.IsWindow());
    // The module's setting is 1 where the line holds 0 for Max. The two countings differ, so a
    // value from the line must not be compared with this field directly.
    EXPECT_EQ(module.Settings().processing, 1);
    // Shown again: the module's values; OK applies and closes.
    module.OnPopupDialog();
    EXPECT_EQ(combo(A::IdChannel)->GetCurSel(), 3);
    EXPECT_EQ(combo(A::IdSignal)->GetCurSel(), 2);
    // Sum replaces Max; the boxes and check marks, read back on opening, are written out again
    // unchanged.
    Click(window, 2087);
    Click(window, IDOK);
    EXPECT_FALSE(window.IsWindow());
    EXPECT_EQ(W(SeaLine(L"Mix-Params")), L"1 2 1 7 20");
}

// ---- per tooth ----

TEST_F(ChannelModuleWindowsTest, PerToothRowsApplyAndPersist) {
    // The fourth field is the sensor, followed by method, averaging length, gear and a flag that
    // is 1 once the entry has been set up. Method 2 is the one shown as "Average".
    CSeaBase::ApplicationSea()->AddListLine(L"Dentist-Params", L"44 1 1 7 2 1 2 1");
    tree.Build(ChannelTree(L"CMuxDentist", L"Dentist"));
    CMuxDentist& module = Module<CMuxDentist>(L"Dentist");
    CResampInfo resampling;
    // Both signals travel with angular resampling and one revolution per block.
    resampling.ResampType(SResampInfoPOD::angular);
    resampling.RevPerBlock(1.0f);
    // Sensor 7 falls on the stored entry and sensor 8 on none, which adds an untreated one. The
    // key parts set below must fit the stored line, otherwise sensor 7 would get an entry of its
    // own and the list three rows.
    for (int sensor : {7, 8}) {
        CSignalieee32 signal = ChannelWindowSignal(230, sensor);
        signal.clavis().Mode(1);
        signal.clavis().Channel(1);
        signal.clavis().Location(1);
        tree.Source().Send(MakeTrain({&signal, &resampling, nullptr}));
    }
    module.OnPopupDialog();
    auto& window = Opened<CMuxDentistDialogWindow>(&module.Dialog());
    using T = CMuxDentistDialogWindow;
    CString title;
    window.GetWindowText(title);
    EXPECT_EQ(W(title), L"Dentist");
    EXPECT_EQ(ControlText(window, T::IdRestart), L"Restart");
    CXListCtrl& list = window.List();
    EXPECT_EQ(ColumnsOf(list),
              (std::vector<std::pair<std::wstring, int>>{{L"Gear", 100}, {L"Method", 100}, {L"Aver. len.", 80}}));
    ASSERT_EQ(list.GetItemCount(), 2);
    // Rows in reverse table order: sensor 8 first, untreated.
    CQtParamInstance names(nullptr);
    // Asked for at run time, because the name of gear 2 comes from the parameter data and not from
    // the window.
    std::wstring const gear2 = names.LocationName(2);
    EXPECT_EQ(W(list.GetItemText(0, T::ColumnGear)), L"---");
    EXPECT_EQ(W(list.GetItemText(0, T::ColumnMethod)), L"---");
    EXPECT_EQ(W(list.GetItemText(1, T::ColumnGear)), gear2);
    EXPECT_EQ(W(list.GetItemText(1, T::ColumnMethod)), L"Average");
    EXPECT_EQ(W(list.GetItemText(1, T::ColumnLength)), L"1");
    // The length can be edited even in a row that has no method yet.
    EXPECT_TRUE(list.GetItemProperty(0, T::ColumnLength, XLC_EDIT));
    Picture(window, "tessil-per-tooth.png");

    // The edits act on row 0, sensor 8, while the sea holds the lines in table order. Row 0 is
    // therefore the second line, and the first line for sensor 7 must stay the same throughout.
    struct Edit {
        char const* control;
        std::function<void()> edit;
        std::vector<std::wstring> lines;
    } const edits[] = {
        {"gear box",
         [&] { list.SetComboSelection(0, T::ColumnGear, 2); },
         {L"\t44 1 1 7 2 1 2 1", L"\t44 1 1 8 0 1 2 0"}},
        {"method box",
         [&] { list.SetComboSelection(0, T::ColumnMethod, Dentist::neighbour); },
         {L"\t44 1 1 7 2 1 2 1", L"\t44 1 1 8 1 1 2 0"}},
        {"length edit",
         [&] { list.SetItemText(0, T::ColumnLength, L"3"); },
         {L"\t44 1 1 7 2 1 2 1", L"\t44 1 1 8 1 3 2 0"}},
        {"length edit with letters",
         [&] { list.SetItemText(0, T::ColumnLength, L"x"); },
         {L"\t44 1 1 7 2 1 2 1", L"\t44 1 1 8 1 3 2 0"}},
    };
    // No block is sent during these edits, so the last field of the second line stays 0: Apply
    // stores the values but does not set the entry up. Letters typed as a length are not taken and
    // the 3 from the edit before stays.
    for (Edit const& e : edits) {
        e.edit();
        Click(window, T::IdApply);
        EXPECT_TRUE(window.IsWindow()) << e.control;
        module.LookupParams(2);
        EXPECT_EQ(SeaListLines(L"Dentist-Params"), e.lines) << e.control;
    }
    // The worker sets the applied entry up with the next block.
    CSignalieee32 block = ChannelWindowSignal(230, 8);
    // Mode, channel and location must be the same as in the first signal of sensor 8, so that the
    // block reaches the edited entry and does not create another.
    block.clavis().Mode(1);
    block.clavis().Channel(1);
    block.clavis().Location(1);
    tree.Source().Send(MakeTrain({&block, &resampling, nullptr}));
    module.LookupParams(2);
    // Compared with the last applied line just the final field has changed, from 0 to 1.
    EXPECT_EQ(SeaListLines(L"Dentist-Params")[1], L"\t44 1 1 8 1 3 2 1");
    // Cancel leaves the edit behind; OK applies and closes.
    list.SetComboSelection(0, T::ColumnMethod, Dentist::none);
    Click(window, IDCANCEL);
    EXPECT_FALSE(window.IsWindow());
    module.LookupParams(2);
    EXPECT_EQ(SeaListLines(L"Dentist-Params")[1], L"\t44 1 1 8 1 3 2 1");
    module.OnPopupDialog();
    ASSERT_TRUE(window.IsWindow());
    // The applied method, not the cancelled "none".
    EXPECT_EQ(W(list.GetItemText(0, T::ColumnMethod)), L"Neighbour");
    // Takes the gear away from an entry that is already set up.
    list.SetComboSelection(0, T::ColumnGear, -1);
    Click(window, IDOK);
    EXPECT_FALSE(window.IsWindow());
    module.LookupParams(2);
    EXPECT_EQ(SeaListLines(L"Dentist-Params")[1], L"\t44 1 1 8 1 3 -1 1") << "valid until the next set-up";
}

// ---- peak cog ----

TEST_F(ChannelModuleWindowsTest, PeakCogControlsCheckTheOffsetsAndPersist) {
    // Fields: the two forward boxes, then the two offsets. The active box has a sea line of its
    // own.
    CSeaBase::ApplicationSea()->SetLine(L"Cog_AbrollMarkPars", L"1 0 10 -20");
    CSeaBase::ApplicationSea()->SetLine(L"Cog_MarkActive", L"1");
    tree.Build(ChannelTree(L"CPeakCog", L"Cog"));
    CPeakCog& module = Module<CPeakCog>(L"Cog");
    module.OnPopupDialog();
    auto& window = Opened<CPeakCogDlgWindow>(&module.Dialog());
    using P = CPeakCogDlgWindow;
    CString title;
    window.GetWindowText(title);
    EXPECT_EQ(W(title), L"Cog");
    EXPECT_EQ(window.IsDlgButtonChecked(P::IdForward0), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(window.IsDlgButtonChecked(P::IdForward1), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(window.IsDlgButtonChecked(P::IdActive), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(ControlText(window, P::IdOffset0), L"10");
    EXPECT_EQ(ControlText(window, P::IdOffset1), L"-20");
    Picture(window, "tessil-peak-cog.png");

    // Offsets outside -100 to 100: a message, nothing written, the window stays.
    struct Case {
        wchar_t const* offset;
        bool accepted;
    } const cases[] = {{L"101", false}, {L"-101", false}, {L"100", true}};
    for (Case const& c : cases) {
        // A new recorder for each case, so the expected count is 0 or 1 and does not add up over
        // the loop.
        MessageBoxRecorder boxes;
        // Called in every round, also when the refused case before has left the window open, so
        // that each case starts from the module's values.
        module.OnPopupDialog();
        // Changed together with the offset to show that a refusal is all or nothing. With 101 the
        // line stays "1 0 10 -20", without the new box; with 100 both changes arrive as "1 1 10
        // 100".
        SetCheck(window, P::IdForward1, true);
        SetText(window, P::IdOffset1, c.offset);
        Click(window, IDOK);
        // 101 and -101 lie just outside the range, and 100 is the last value inside it. IsWindow
        // returns a BOOL, hence the comparison before it is matched with a bool.
        EXPECT_EQ(window.IsWindow() != FALSE, !c.accepted) << W(CString(c.offset));
        EXPECT_EQ(boxes.Texts().size(), c.accepted ? 0u : 1u) << W(CString(c.offset));
        EXPECT_EQ(W(SeaLine(L"Cog_AbrollMarkPars")), c.accepted ? L"1 1 10 100" : L"1 0 10 -20");
    }
    // Cancel takes nothing.
    module.OnPopupDialog();
    SetCheck(window, P::IdActive, false);
    Click(window, IDCANCEL);
    EXPECT_FALSE(window.IsWindow());
    // The box was cleared but never applied.
    EXPECT_EQ(module.Settings().active, 1);
    module.OnPopupDialog();
    SetCheck(window, P::IdActive, false);
    Click(window, IDOK);
    EXPECT_EQ(W(SeaLine(L"Cog_MarkActive")), L"0");
}

// ---- key override ----

TEST_F(ChannelModuleWindowsTest, KeyOverrideDialogSetsTheKeyThatTrainsTake) {
    // With -1 in every part the module starts without an override.
    CSeaBase::ApplicationSea()->SetLine(L"Geyser", L"-1 -1 -1 -1 -1 -1");
    tree.Build(ChannelTree(L"CGeyser", L"Geyser"));
    CGeyser& module = Module<CGeyser>(L"Geyser");
    EXPECT_EQ(tessilui::ChannelWindowOf(&module), nullptr);
    module.OnPopupDialog();
    // This window is registered under the module and not under a Dialog() object. It is also asked
    // with IsDisplayed, not IsWindow, whether it is open.
    auto& window = Opened<CQuinterDialog>(&module);
    EXPECT_TRUE(window.IsDisplayed());
    CClavis key;
    key.Mode(5);
    key.Instrument(2600);
    key.Channel(2);
    window.Selector().fill(key);
    // The comparisons below use what the selector gives back and not the key put in, so they do
    // not depend on which parts the control can show. The instrument is checked on its own to be
    // sure that an edit took place at all.
    CClavis const edited = window.Selector().retrieve();
    ASSERT_EQ(edited.Instrument(), 2600);
    Picture(window, "tessil-key-override.png");
    Click(window, IDOK);
    EXPECT_FALSE(window.IsDisplayed());
    EXPECT_EQ(module.OverrideKey(), edited);
    module.LookupParams(2);
    std::wstring line;
    // Builds the expected line from the edited key, with all parts separated by single blanks.
    for (unsigned part = 0; part < CClavis::elements; ++part)
        line += (part == 0 ? L"" : L" ") + std::to_wstring(edited[part]);
    EXPECT_EQ(W(SeaLine(L"Geyser")), line);
    CSignalieee32 signal = ChannelWindowSignal(4, 40);
    tree.Source().Send(MakeTrain({&signal, nullptr, nullptr}));
    auto const got = tree.Sink().Trains();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(CClavis(got[0].signal->clavis()).Instrument(), 2600);
    // The override replaces the parts it sets and leaves the others: the signal gets instrument
    // 2600 but keeps its own sensor 40, since the key's sensor was not set.
    EXPECT_EQ(CClavis(got[0].signal->clavis()).Sensor(), 40);
    // Shown again with the new key; Cancel keeps it.
    module.OnPopupDialog();
    EXPECT_EQ(window.Selector().retrieve().Instrument(), 2600);
    // An empty key would remove the override if Cancel let it through.
    window.Selector().fill(CClavis());
    Click(window, IDCANCEL);
    EXPECT_EQ(module.OverrideKey().Instrument(), 2600);
}

// ---- channel addition ----

class ChannelAdditionWindowTest : public ChannelModuleWindowsTest {
protected:
    // Prepares one stored entry and two measured inputs. The sensor types are set before the tree
    // is built, the stored line likewise, and a first train is sent before any window opens.
    void SetUp() override {
        ChannelModuleWindowsTest::SetUp();
        // Time and Clock measured, Speed virtual.
        for (int id : {7, 12})
            params.AppSignalProperty().find(QIdx1(id))->second.SensorType = 1;
        // Fields: source 7, destination 20, second source 12, then a 0, construction 2 and balance
        // 0.25. Construction 2 is the weighted sum, so Speed is built from Time and Clock.
        CSeaBase::ApplicationSea()->AddListLine(L"Add", L"7 20 12 0 2 0.25");
        tree.Build(ChannelTree(L"CAddMuxChannels", L"Add"));
        tree.Manager().DoCommand(mcInsertCandidate, 0, nullptr, L"");
        // The list is opened after this train. Its three rows are the stored entry and one row
        // each for the incoming channels 7 and 12.
        Send();
    }

    CAddMuxChannels& AddModule() { return Module<CAddMuxChannels>(L"Add"); }

    // One train of Time = 1 and Clock = 3; the third channel of what leaves.
    float Send() {
        // With the stored balance of 0.25 the third channel is 1.25 · 1 + 0.75 · 3 = 3.5.
        std::vector<CTypedSignal<uint32_t>> stream = {MuxOf({{1.0f}, {3.0f}}, {7, 12}, 0.001f)};
        // Cleared first, so that the single train counted below is the one sent here and not one
        // from an earlier call.
        tree.Sink().Clear();
        CTrain train;
        train.couple(stream[0]);
        tree.Source().Send(train);
        auto const got = tree.Sink().Trains();
        // The size check guards the read of the third value. -1000 is far from any sum these tests
        // expect, so a missing train or channel fails the comparison instead of stopping the test
        // here.
        if (got.size() != 1 || !got[0].raw.has_value() || got[0].raw->description().YDims() < 3)
            return -1000.0f;
        float value = 0.0f;
        // The stream stores its samples as 32 bit words that hold float values. Copying the bytes
        // reads the float without a conversion of the integer and without a cast between pointer
        // types.
        std::memcpy(&value, got[0].raw->begin() + 2, sizeof(float));
        return value;
    }

    // A choice in a combo cell as the list reports it.
    static void Choose(CXListCtrl& list, int row, int column, int id) {
        list.SetComboSelection(row, column, id);
        // Setting the selection changes the cell alone. The callback tells the window about it,
        // and it is there that the table, the colours and the reports are brought up to date.
        list.m_StateCallback(row, column);
    }

    static COLORREF Back(CXListCtrl& list, int row, int column) {
        COLORREF text = 0, back = 0;
        list.GetItemColors(row, column, text, back);
        return back;
    }

    static size_t Choices(CXListCtrl& list, int row, int column) {
        // Gives 0 for a missing cell and for a cell without a list, so the result can be compared
        // without a check of its own.
        XLISTCTRLDATA const* cell = list.GetRowItemDataDirect(row, column);
        return cell != nullptr && cell->ExtraOrDefault().comboItems != nullptr
                   ? cell->ExtraOrDefault().comboItems->size()
                   : 0;
    }
};

TEST_F(ChannelAdditionWindowTest, RowsListsAndColours) {
    using A = CAddMuxChannelsDialogWindow;
    AddModule().OnPopupDialog();
    auto& window = Opened<A>(&AddModule().Dialog());
    CString title;
    window.GetWindowText(title);
    EXPECT_EQ(W(title), L"Add");
    for (auto const& [id, text] : std::vector<std::pair<int, std::wstring>>{
             {A::IdAdd, L"Add"}, {A::IdDelete, L"Delete"}, {A::IdFilter, L"Filter signals for virtuality"}})
        EXPECT_EQ(ControlText(window, id), text) << id;
    CXListCtrl& list = window.List();
    EXPECT_EQ(ColumnsOf(list),
              (std::vector<std::pair<std::wstring, int>>{
                  {L"Quelle", 78}, {L"Quelle", 78}, {L"Ziel", 78}, {L"Konstruktion", 80}, {L"Einstellungen", 80}}));
    ASSERT_EQ(list.GetItemCount(), 3);
    std::vector<std::wstring> row0;
    for (int c = 0; c < 5; ++c)
        row0.push_back(W(list.GetItemText(0, c)));
    // The weighted sum offers its balance in the settings column, as a link that opens the balance
    // window.
    EXPECT_EQ(row0, (std::vector<std::wstring>{L"Time", L"Clock", L"Speed", L"Addieren", L"Balance"}));
    EXPECT_TRUE(list.GetItemProperty(0, A::ColumnSettings, XLC_HYPERLINK));
    EXPECT_EQ(W(list.GetItemText(1, A::ColumnSource)), L"Time") << "the input channel itself";
    EXPECT_EQ(W(list.GetItemText(1, A::ColumnDestination)), L"Time");
    EXPECT_EQ(Back(list, 1, A::ColumnSource), Farbtabellen::ScopeFarbe(21));
    EXPECT_FALSE(list.GetItemProperty(1, A::ColumnSource, XLC_COMBO));
    // Filtered: measured sources, virtual destinations.
    EXPECT_EQ(window.IsDlgButtonChecked(A::IdFilter), static_cast<UINT>(BST_CHECKED));
    EXPECT_TRUE(Enabled(window, A::IdFilter));
    // One more choice than the channels that pass: Time and Clock as sources, Speed alone as
    // destination. Without the filter all three channels are offered in both columns, which gives
    // 4.
    EXPECT_EQ(Choices(list, 0, A::ColumnSource), 3u);
    EXPECT_EQ(Choices(list, 0, A::ColumnDestination), 2u);
    Click(window, A::IdFilter);
    EXPECT_EQ(Choices(list, 0, A::ColumnSource), 4u);
    EXPECT_EQ(Choices(list, 0, A::ColumnDestination), 4u);
    Picture(window, "tessil-channel-addition.png");

    // A weighted kind without second source and a destination in use show in the error colour.
    Choose(list, 0, A::ColumnSource2, -1);
    EXPECT_EQ(Back(list, 0, A::ColumnSource2), Farbtabellen::ScopeFarbe(4));
    EXPECT_EQ(Back(list, 0, A::ColumnConstruction), Farbtabellen::ScopeFarbe(4));
    Choose(list, 0, A::ColumnConstruction, SConstruction::copy);
    EXPECT_NE(Back(list, 0, A::ColumnConstruction), Farbtabellen::ScopeFarbe(4)) << "a copy needs no second source";
    EXPECT_FALSE(list.GetItemProperty(0, A::ColumnSettings, XLC_HYPERLINK));
    // Channel 12 is already the destination of its own input row, so the choice is coloured and
    // also reported by name.
    Choose(list, 0, A::ColumnDestination, 12);
    EXPECT_EQ(Back(list, 0, A::ColumnDestination), Farbtabellen::ScopeFarbe(4));
    EXPECT_EQ(reports.Containing(L"Destination signal 'Clock' already assigned").size(), 1u);
    Choose(list, 0, A::ColumnDestination, -1);
    EXPECT_EQ(reports.Containing(L"has invalid ID").size(), 1u);
    // A source chosen anew moves the entry.
    Choose(list, 0, A::ColumnSource, 12);
    // The table is ordered by source and allows several entries for one. A changed source
    // therefore means a new place in the table: the moved entry now stands beside the input row of
    // Clock, which makes two.
    EXPECT_EQ(AddModule().Dialog().Table().count(12), 2u);

    // Add copies the selected row's source with an empty destination; an input row is not deleted.
    auto rowWhere = [&](auto const& test) {
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (test(*window.EntryOf(row)))
                return row;
        return -1;
    };
    auto const inputTime = [](auto const& e) { return e.second.isInputChannel && e.first == 7; };
    int const before = list.GetItemCount();
    list.SetCurSel(rowWhere(inputTime));
    Click(window, A::IdAdd);
    ASSERT_EQ(list.GetItemCount(), before + 1);
    // The selection is dropped and made anew, so the deselection checked below is the work of
    // Delete.
    list.SetNoSelection();
    list.SetCurSel(rowWhere(inputTime));
    Click(window, A::IdDelete);
    EXPECT_EQ(list.GetItemCount(), before + 1);
    EXPECT_EQ(list.GetCurSel(), -1) << "only deselected";
    // Row 0 also has an empty destination by now, but its source was changed to 12. The source 7
    // is what singles out the added row.
    int const added =
        rowWhere([](auto const& e) { return !e.second.isInputChannel && e.second.destination == -1 && e.first == 7; });
    ASSERT_GE(added, 0);
    EXPECT_EQ(Back(list, added, A::ColumnDestination), Farbtabellen::ScopeFarbe(4));
    list.SetCurSel(added);
    Click(window, A::IdDelete);
    EXPECT_EQ(list.GetItemCount(), before);
    Click(window, IDCANCEL);
    EXPECT_FALSE(window.IsWindow());
    // The dialog works on a table of its own. Two entries for source 12 were counted there, while
    // the module's table still has just the input row.
    EXPECT_EQ(AddModule().ChannelTable().count(12), 1u) << "Cancel applies nothing";
}

TEST_F(ChannelAdditionWindowTest, ApplyChecksTheTableAndWritesIt) {
    using A = CAddMuxChannelsDialogWindow;
    AddModule().OnPopupDialog();
    auto& window = Opened<A>(&AddModule().Dialog());
    CXListCtrl& list = window.List();
    // The report is null for edits that are accepted. The line is the first one in the sea after
    // Apply, so for the refused edit it must equal the line before it.
    struct Edit {
        char const* control;
        std::function<void()> edit;
        bool accepted;
        wchar_t const* report;
        wchar_t const* line;  // the table's first line after Apply
    } const edits[] = {
        {"construction subtract", [&] { Choose(list, 0, A::ColumnConstruction, SConstruction::subtract); }, true,
         nullptr, L"7 20 12 0 3 0.25"},
        {"second source none", [&] { Choose(list, 0, A::ColumnSource2, -1); }, false,
         L"Sources of destination signal 'Speed' not defined.", L"7 20 12 0 3 0.25"},
        {"second source Clock", [&] { Choose(list, 0, A::ColumnSource2, 12); }, true, nullptr, L"7 20 12 0 3 0.25"},
        {"filter off", [&] { Click(window, A::IdFilter); }, true, nullptr, L"7 20 12 0 3 0.25"},
    };
    for (Edit const& e : edits) {
        // Counted before the edit, so exactly one new report is expected from the edit and its
        // Apply together, whatever was reported earlier.
        size_t const reported = e.report != nullptr ? reports.Containing(e.report).size() : 0;
        e.edit();
        Click(window, A::IdApply);
        EXPECT_TRUE(window.IsWindow()) << e.control;
        if (e.report != nullptr) {
            EXPECT_EQ(reports.Containing(e.report).size(), reported + 1) << e.control;
        }
        // Stops the test before front() would be called on an empty list.
        ASSERT_FALSE(SeaListLines(L"Add").empty()) << e.control;
        EXPECT_EQ(SeaListLines(L"Add").front(), e.line) << e.control;
    }
    AddModule().LookupParams(2);
    EXPECT_EQ(W(SeaLine(L"Add-Params")), L"0");
    // Subtract turns the sign of the second part: 1.25 - 2.25 = -1.
    EXPECT_FLOAT_EQ(Send(), 1.25f * 1.0f - 0.75f * 3.0f) << "trains take the applied table";
    // OK closes.
    Click(window, IDOK);
    EXPECT_FALSE(window.IsWindow());
    EXPECT_FALSE(AddModule().Dialog().IsShown());
}

TEST_F(ChannelAdditionWindowTest, BalanceWindowChangesTheRunningEntry) {
    using A = CAddMuxChannelsDialogWindow;
    using B = CBalanceDlgWindow;
    AddModule().OnPopupDialog();
    auto& window = Opened<A>(&AddModule().Dialog());
    CXListCtrl& list = window.List();
    CBalanceDlgWindow& balance = window.Balance();
    EXPECT_FALSE(balance.IsOpen());
    // The settings cell is a link; a real click on it opens the balance window for the row's
    // destination.
    ClickCell(list, 0, A::ColumnSettings);
    ASSERT_TRUE(balance.IsOpen());
    EXPECT_EQ(balance.Destination(), 20);
    auto* slider = static_cast<CSliderCtrl*>(balance.GetDlgItem(B::IdSlider));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(ControlText(balance, B::IdSource1), L"Time");
    EXPECT_EQ(ControlText(balance, B::IdSource2), L"Clock");
    // The slider counts in thousandths, so position 250 is a balance of 0.250 and the ends are -1
    // and 1.
    EXPECT_EQ(slider->GetRangeMin(), -1000);
    EXPECT_EQ(slider->GetRangeMax(), 1000);
    EXPECT_EQ(slider->GetPageSize(), 10);
    EXPECT_EQ(slider->GetPos(), 250);
    EXPECT_EQ(ControlText(balance, B::IdValue), L"0.250");
    Picture(balance, "tessil-balance.png");

    // Real key strokes, so the slider reports the move itself. The lambda holds the pointer
    // variable by reference and follows it when it is set again further down.
    auto move = [&](UINT key) {
        platform::ui::SendKey(slider->m_hWnd, key);
        platform::ui::PumpPending();
    };
    // The steps run on the same slider. At 1 the second source drops out and 2 · 1 remains, at 0
    // both count once and give 4, at -1 the first drops out and 2 · 3 remains.
    struct Step {
        char const* control;
        std::function<void()> act;
        wchar_t const* text;
        float sum;  // (1 + b)·1 + (1 − b)·3
    } const steps[] = {
        {"slider to the end", [&] { move(VK_END); }, L"1.000", 2.0f},
        {"Reset", [&] { Click(balance, B::IdReset); }, L"0.000", 4.0f},
        {"slider to the start", [&] { move(VK_HOME); }, L"-1.000", 6.0f},
    };
    for (Step const& s : steps) {
        s.act();
        EXPECT_EQ(ControlText(balance, B::IdValue), s.text) << s.control;
        // No Apply has been clicked yet; the sum shows that the module's running entry already has
        // the new balance.
        EXPECT_FLOAT_EQ(Send(), s.sum) << s.control << ": the running trains take it at once";
    }
    // Apply takes the live balance into the table and keeps the window open on its destination.
    Click(window, A::IdApply);
    EXPECT_EQ(SeaListLines(L"Add").front(), L"7 20 12 0 2 -1");
    EXPECT_TRUE(balance.IsOpen());
    // Cancel sets the running entry back to the dialog's table and closes both.
    slider = static_cast<CSliderCtrl*>(balance.GetDlgItem(B::IdSlider));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetPos(), -1000);
    // Moves the running entry away from the applied -1, so that Cancel has something to take back.
    move(VK_END);
    EXPECT_FLOAT_EQ(AddModule().ChannelTable().begin()->second.balance, 1.0f);
    Click(window, IDCANCEL);
    EXPECT_FALSE(window.IsWindow());
    EXPECT_FALSE(balance.IsOpen());
    // Back to -1, the value of the last Apply, and not to the 0.25 from the start.
    EXPECT_FLOAT_EQ(AddModule().ChannelTable().begin()->second.balance, -1.0f);
    // 0 · 1 + 2 · 3: the trains follow the restored balance as well.
    EXPECT_FLOAT_EQ(Send(), 6.0f);
}

TEST_F(ChannelAdditionWindowTest, ARefusedApplyKeepsTheBalanceCancelRestores) {
    using A = CAddMuxChannelsDialogWindow;
    using B = CBalanceDlgWindow;
    AddModule().OnPopupDialog();
    auto& window = Opened<A>(&AddModule().Dialog());
    CXListCtrl& list = window.List();
    CBalanceDlgWindow& balance = window.Balance();
    ClickCell(list, 0, A::ColumnSettings);
    ASSERT_TRUE(balance.IsOpen());
    auto* slider = static_cast<CSliderCtrl*>(balance.GetDlgItem(B::IdSlider));
    ASSERT_NE(slider, nullptr);
    platform::ui::SendKey(slider->m_hWnd, VK_END);
    platform::ui::PumpPending();
    // At this point the running entry has 1 while the dialog's table still holds 0.25. The rest of
    // the test is about keeping these two apart.
    EXPECT_FLOAT_EQ(AddModule().ChannelTable().begin()->second.balance, 1.0f);
    // Refused: the dialog's table keeps the balance it had.
    Choose(list, 0, A::ColumnSource2, -1);
    Click(window, A::IdApply);
    EXPECT_EQ(reports.Containing(L"Sources of destination signal 'Speed' not defined.").size(), 1u);
    // Searched by destination, since 20 occurs once in this table and the position of an entry is
    // not fixed.
    auto const entry = std::find_if(AddModule().Dialog().Table().begin(), AddModule().Dialog().Table().end(),
                                    [](auto const& e) { return e.second.destination == 20; });
    ASSERT_NE(entry, AddModule().Dialog().Table().end());
    // A refused Apply must not copy the live balance into the table. If it did, Cancel would
    // restore 1 and the old 0.25 would be lost.
    EXPECT_FLOAT_EQ(entry->second.balance, 0.25f);
    Click(window, IDCANCEL);
    EXPECT_FALSE(window.IsWindow());
    EXPECT_FLOAT_EQ(AddModule().ChannelTable().begin()->second.balance, 0.25f);
    // 1.25 + 2.25 = 3.5, the same sum as before the slider was moved.
    EXPECT_FLOAT_EQ(Send(), 1.25f * 1.0f + 0.75f * 3.0f);
}

TEST_F(ChannelModuleWindowsTest, TheWindowEndsWithItsModule) {
    tree.Build(ChannelTree(L"CBlockZerteilerModul", L"Split"));
    // Kept as a bare address. After the tree is destroyed it serves as a key for the lookup and is
    // not dereferenced.
    void const* state = &Module<CBlockZerteilerModul>(L"Split").Dialog();
    Module<CBlockZerteilerModul>(L"Split").OnPopupDialog();
    // Makes sure there was a window to begin with, otherwise the null check at the end would hold
    // without proving anything.
    ASSERT_NE(tessilui::ChannelWindowOf(state), nullptr);
    // Destroys the module while its window is still open; the window must go with it and leave no
    // entry behind under the old address.
    tree.Destroy();
    EXPECT_EQ(tessilui::ChannelWindowOf(state), nullptr);
}

}  // namespace
