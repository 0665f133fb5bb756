// The calibrator dialog on Qt's offscreen platform, driven as an operator does: on the engine's
// calibrator fixture with numpy's calibrator signals (two microphones, an accelerometer, a DC
// reference).

#include "CalibratorTestSupport.h"

#include "calibration/CalibrationSea.h"
#include "calibration/ui/CalibNodeInfo.h"
#include "calibration/ui/CalibSourceEditorDlg.h"
#include "calibration/ui/CalibratorDlg.h"
#include "calibration/ui/DisplayOptions.h"
#include "calibration/ui/MensorUiLibrary.h"

#include "FacettaTestSupport.h"

#include "evaluation/RemoteControl.h"

#include "Dunmere/QtParamInstance.h"
#include "Fundrel/Formatting.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/testing/FileBytes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace mensor_test;
using facettatest::ClickControl;
using facettatest::ControlEnabled;
using D = CCalibratorDlg;

// Each test gets its own rig, calibration file and calibrator. Tests drive the dialog through
// clicks and messages and feed the generated signal block by block, with m_next as the common
// position. Results are read from the list's cells, the calibrator's records, the application's
// parameters and the written file.
class CalibratorDialogWindow : public ::testing::Test {
public:
    static void SetUpTestSuite() { platform::ui::StartForTests(); }

protected:
    CalibratorDialogWindow() {
        // Message boxes are recorded and answered with OK, so none can stop the run waiting for an
        // operator. The hook stands before the calibrator is created, so boxes from its start are
        // recorded too.
        m_previousBox = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxes.push_back(text.GetString());
            return IDOK;
        });
        // The old factors of Mic 94, Mic 114 and the accelerometer; the tests compare new values
        // with them. The file is written before the calibrator is created.
        rig.WriteCalibrationFile(0.05f, 0.025f, 0.1f);
        figures = rig.Generate(400);
        rig.Create();
    }
    ~CalibratorDialogWindow() override {
        // The calibrator ends while the hook and the vector of boxes still exist. Left to the
        // members' destructors it would outlive boxes, since rig is declared before it.
        rig.calibrator.reset();
        platform::SetMessageBoxHook(m_previousBox);
    }

    // The dialog opened by the module's pop-up, its rows listed once the box thread has rebuilt.
    D& Open() {
        rig.calibrator->OnPopupDialog();
        D* dialog = mensorui::DialogOf(rig.calibrator.get());
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog != nullptr && dialog->IsOpen());
        // The rows are not there right after opening, so up to four blocks with a tick each are
        // fed until the list has some.
        for (unsigned i = 0; i < 4 && dialog->List().GetItemCount() == 0; ++i) {
            rig.Feed(m_next++, 1);
            rig.calibrator->OnRegularCallback();
        }
        return *dialog;
    }
    // Blocks with ticks until the run stopped.
    bool Run() {
        // Goes on from the last block fed. False means that the 400 generated blocks were used up
        // before the run stopped.
        for (; m_next < 400; ++m_next) {
            rig.Feed(m_next, 1);
            rig.calibrator->OnRegularCallback();
            platform::ui::PumpPending();
            // The icon the operator sees is noted after each tick, -1 while the row is not listed;
            // the record's own status is noted beside it so that a failure message can show both.
            statuses.push_back(Row(kMic94) >= 0 ? dialog().List().GetItemImage(Row(kMic94), D::colChannel) : -1);
            recordStatuses.push_back(rig.calibrator->Records().at(kMic94).status);
            if (rig.calibrator->Mode() == CCalibrator::modeIdle)
                return true;
        }
        return false;
    }
    // Blocks with a tick after each.
    void FeedTicks(unsigned count) {
        // The end is fixed before the loop moves m_next, so count blocks are fed from wherever the
        // last feed stopped.
        for (unsigned end = m_next + count; m_next < end; ++m_next) {
            rig.Feed(m_next, 1);
            rig.calibrator->OnRegularCallback();
            platform::ui::PumpPending();
        }
    }
    // The next blocks' samples of one channel multiplied (clipped to the words' range).
    void ScaleChannel(int signal, double by, unsigned blocks) {
        size_t const channels = rig.channelCount;
        // Index of the first word of the next block to be fed: each block holds samples times
        // channels words, with the channels interleaved.
        size_t const first = static_cast<size_t>(m_next) * rig.samples * channels;
        size_t const end = std::min(rig.words.size(), first + static_cast<size_t>(blocks) * rig.samples * channels);
        // Signal numbers start at 1, so signal 3 begins at offset 2 and its next sample follows
        // one channel count later. The other channels' words stay as they are.
        for (size_t i = first + static_cast<size_t>(signal - 1); i < end; i += channels)
            rig.words[i] = static_cast<int32_t>(std::clamp(rig.words[i] * by, -2147483647.0, 2147483647.0));
    }
    // The bar is read by its colour, the background of the level cell; the text colour is asked
    // for because the call returns both.
    COLORREF LevelBar(int signal) {
        COLORREF text = 0, back = 0;
        EXPECT_TRUE(dialog().List().GetItemColors(Row(signal), D::colLevel, text, back));
        return back;
    }
    CRect ChildRect(int id) {
        CRect rect;
        dialog().GetDlgItem(id)->GetWindowRect(&rect);
        // Relative to the dialog's client area, so rectangles taken before and after a move of the
        // window can be compared.
        dialog().ScreenToClient(&rect);
        return rect;
    }
    D& dialog() { return *mensorui::DialogOf(rig.calibrator.get()); }
    // The row is looked up by the signal number stored as its item data. Tests ask again after
    // each change, because a refill can move a row.
    int Row(int signal) { return dialog().List().FindDataItem(signal); }
    std::vector<int> ListedSignals() {
        std::vector<int> ids;
        for (int row = 0; row < dialog().List().GetItemCount(); ++row)
            ids.push_back(dialog().List().GetItemData(row));
        return ids;
    }
    CString Cell(int signal, int column) { return dialog().List().GetItemText(Row(signal), column); }
    // A click on the row's name, then the pending messages.
    void ClickRow(int signal) { ASSERT_TRUE(facettatest::ClickListRow(dialog(), D::IdList, Row(signal))); }
    std::string WrittenFile() { return platform::testing::ReadBytes(rig.folder / "Calibration.xml"); }
    float PropertyFactor(int signal) {
        CQtParamInstance params;
        // Read through a new parameter instance and not from the calibrator's records, which shows
        // that a factor has arrived in the application's parameters. The signal must have an entry
        // there.
        return params.AppSignalProperty().find(QIdx1(signal))->second.CalibrationFactor;
    }

    CalibratorRig rig;
    std::vector<std::pair<double, double>> figures;
    std::vector<std::wstring> boxes;
    std::vector<int> statuses;
    std::vector<int> recordStatuses;

private:
    // The next block to feed, shared by Open, Run, FeedTicks and ScaleChannel, so that the signal
    // goes on without a gap through a test.
    unsigned m_next = 0;
    platform::MessageBoxHook m_previousBox;
};

TEST_F(CalibratorDialogWindow, RowsAsTheSettingSays) {
    D& window = Open();
    EXPECT_EQ(ListedSignals(), (std::vector<int>{kMic94, kMic114, kAcc, kDc})) << "every active channel";
    EXPECT_EQ(Cell(kMic94, D::colChannel), L"Box channel");
    EXPECT_EQ(Cell(kMic94, D::colName), L"Mic 94");
    EXPECT_EQ(std::wstring(Cell(kMic94, D::colTarget).GetString()), L"1.00");
    EXPECT_EQ(Cell(kMic94, D::colUnit), L" Pa");
    EXPECT_EQ(Cell(kMic94, D::colSource), L"Pistonphone 94");
    EXPECT_EQ(window.List().GetItemImage(Row(kMic94), D::colSource), 12) << "an AC source";
    EXPECT_EQ(window.List().GetItemImage(Row(kDc), D::colSource), 9) << "a DC source";
    EXPECT_EQ(window.List().GetItemImage(Row(kMic94), D::colName), crSource);
    EXPECT_TRUE(static_cast<CButton*>(window.GetDlgItem(D::IdAcGain))->GetCheck() == BST_CHECKED);
    // Nothing has been calibrated yet, so there is no new value to apply.
    EXPECT_FALSE(ControlEnabled(window, D::IdApply));
    CString caption;
    window.GetWindowText(caption);
    EXPECT_EQ(caption, L"Calibration Control: " + rig.calibrator->CalibrationFile());
    LVCOLUMNW column{};
    wchar_t heading[40] = {};
    // GetColumn writes into the buffer that pszText points to, so the later calls with the same
    // structure renew heading.
    column.mask = LVCF_TEXT;
    column.pszText = heading;
    column.cchTextMax = 40;
    window.List().GetColumn(D::colNew, &column);
    EXPECT_STREQ(heading, L"Factor/Offset");
    EXPECT_GT(facettatest::RenderPicture(window, "mensor-calibrator.png"), 1000u);

    // The setting is changed at the calibrator and not in the options window, so the test renews
    // the heading and the rows itself.
    rig.calibrator->SetShowAllChannels(false);
    window.UpdateModeHeading();
    window.Refill();
    EXPECT_EQ(ListedSignals(), (std::vector<int>{kMic94, kMic114, kAcc})) << "AC gain: no DC source";
    // With all channels shown the column serves both kinds and reads Factor/Offset; now that AC
    // gain alone is listed, it narrows to Factor.
    window.List().GetColumn(D::colNew, &column);
    EXPECT_STREQ(heading, L"Factor");
    // The click itself changes the kind and fills the list again: no tick lies between it and the
    // checks.
    ASSERT_TRUE(ClickControl(window, D::IdDcGain));
    EXPECT_EQ(rig.calibrator->DialogKind(), CCalibrator::modeDcFactor);
    EXPECT_EQ(ListedSignals(), (std::vector<int>{kDc}));
    window.List().GetColumn(D::colNew, &column);
    EXPECT_STREQ(heading, L"Offset");
    EXPECT_FALSE(ControlEnabled(window, D::IdCalibrate)) << "DC gain without manual selection";
    // The kind it has already: the list is not filled again.
    window.List().SetItemText(Row(kDc), D::colTarget, L"unchanged");
    ASSERT_TRUE(ClickControl(window, D::IdDcGain));
    // A refill would have written the target over this marker text, so its survival shows that the
    // second click left the list alone.
    EXPECT_EQ(std::wstring(Cell(kDc, D::colTarget).GetString()), L"unchanged");
    ASSERT_TRUE(ClickControl(window, D::IdManual));
    // Manual selection is what allows a DC gain run: the same button was disabled a few steps
    // above.
    EXPECT_TRUE(ControlEnabled(window, D::IdCalibrate));
    EXPECT_TRUE(rig.calibrator->SelectedChannelsOnly());
    for (int kind : {CCalibrator::modeZero, CCalibrator::modeIdle}) {
        // Setting the kind fills the list by itself; the test calls no Refill here. Both kinds
        // bring AC and DC sources together, unlike the two gain kinds above.
        rig.calibrator->SetDialogKind(kind);
        EXPECT_EQ(ListedSignals(), (std::vector<int>{kMic94, kMic114, kAcc, kDc}))
            << "kind " << kind << ": every channel with a source";
    }
}

TEST_F(CalibratorDialogWindow, OperatorRunAndApply) {
    // The microphones stand at 0.7 % of full scale: below the default threshold of 1 % they show
    // as too low in the window.
    ASSERT_TRUE(rig.calibrator->SetMinimumAmplitude(0.001f));
    D& window = Open();
    ASSERT_TRUE(ClickControl(window, D::IdCalibrate));
    EXPECT_EQ(rig.calibrator->Mode(), CCalibrator::modeFactor);
    EXPECT_EQ(facettatest::ControlText(window, D::IdCalibrate), L"Stop calibration");
    ASSERT_TRUE(Run()) << "the run ends by itself";
    EXPECT_EQ(facettatest::ControlText(window, D::IdCalibrate), L"Start calibration");
    // The status icons while the run settled: not analysed, then good.
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), csGood), statuses.end())
        << ::testing::PrintToString(statuses) << ::testing::PrintToString(recordStatuses);
    // The first row within the deviation is ticked, the later one beyond it is not.
    CXListCtrl& list = window.List();
    // The icon on the name tells how the new value compares with the old one, and the tick follows
    // from it: a value beyond the deviation is offered but has to be ticked by the operator.
    EXPECT_EQ(list.GetItemImage(Row(kMic94), D::colName), crWithin);
    EXPECT_EQ(list.GetItemImage(Row(kMic114), D::colName), crBeyond);
    // The state of the box is 1 for ticked, 0 for not ticked and -1 for a cell without a box.
    EXPECT_EQ(list.GetCheckbox(Row(kMic94), D::colApply), 1);
    EXPECT_EQ(list.GetCheckbox(Row(kMic114), D::colApply), 0);
    EXPECT_EQ(list.GetCheckbox(Row(kDc), D::colApply), -1) << "no new value, no box";
    EXPECT_TRUE(ControlEnabled(window, D::IdApply));
    // A copy, so the values of the run can still be compared after applying has changed the
    // records.
    std::map<int, SSignalInfo> const records = rig.calibrator->Records();
    float const mic94 = records.at(kMic94).newValues.factor;
    float const acc = records.at(kAcc).newValues.factor;
    EXPECT_EQ(Cell(kMic94, D::colNew), Formatting::format(mic94, 4, 6));
    // The sensitivities of the numpy script, within the downsampling prototype's flatness.
    EXPECT_NEAR(mic94, 0.05f, 0.05f * 0.025f);
    // The accelerometer has to be within 1 %, that is 0.099 to 0.101; the microphone above is
    // given 2.5 %, that is 0.04875 to 0.05125.
    EXPECT_NEAR(acc, 0.1f, 0.1f * 0.01f);

    ASSERT_TRUE(ClickControl(window, D::IdApply));
    EXPECT_FALSE(ControlEnabled(window, D::IdApply));
    EXPECT_FLOAT_EQ(PropertyFactor(kMic94), mic94);
    EXPECT_FLOAT_EQ(PropertyFactor(kAcc), acc);
    EXPECT_FLOAT_EQ(PropertyFactor(kMic114), 0.025f) << "not ticked, not applied";
    // Once applied, the row is back in the state of a channel with a source and no new value.
    EXPECT_EQ(rig.calibrator->Records().at(kMic94).result, crSource);
    // The file holds the applied factors (six significant digits).
    CCalibrationSea written;
    // Read back from disk into a new object, so the check sees the file's content and not what the
    // calibrator holds in memory.
    ASSERT_TRUE(written.read(rig.folder.File("Calibration.xml")));
    SSignalInfo read;
    ASSERT_TRUE(read.ReadCalibration(written, kMic94, L"Mic 94"));
    // Rounding to six significant digits changes a value by at most 5 millionths of itself, so a
    // tolerance of 10 millionths covers it.
    EXPECT_NEAR(read.factor, mic94, mic94 * 1e-5f);
    ASSERT_TRUE(read.ReadCalibration(written, kMic114, L"Mic 114"));
    EXPECT_FLOAT_EQ(read.factor, 0.025f);
    // Neither the run nor the applying asked or warned the operator.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CalibratorDialogWindow, EditedNewValues) {
    D& window = Open();
    ASSERT_TRUE(ClickControl(window, D::IdCalibrate));
    ASSERT_TRUE(Run());
    CXListCtrl& list = window.List();
    // The text of the cell after the run, which a refused entry has to bring back.
    CString const stored = Cell(kMic114, D::colNew);
    ClickRow(kMic114);
    ASSERT_TRUE(facettatest::EditListCell(list, Row(kMic114), D::colNew, L"abc", VK_RETURN));
    // The pending messages are handled before the cell and the record are looked at.
    platform::ui::PumpPending();
    EXPECT_EQ(Cell(kMic114, D::colNew), stored) << "no number restores the stored value";
    // 0.05 against the old 0.025 is 6 dB, beyond the 3 dB of the source: result 11, ticked.
    ClickRow(kMic114);
    ASSERT_TRUE(facettatest::EditListCell(list, Row(kMic114), D::colNew, L"0.05", VK_RETURN));
    platform::ui::PumpPending();
    SSignalInfo const edited = rig.calibrator->Records().at(kMic114);
    EXPECT_FLOAT_EQ(edited.newValues.factor, 0.05f);
    EXPECT_EQ(edited.result, crBeyond);
    // A typed value is ticked even beyond the deviation, whereas a value from a run in that state
    // is left without a tick.
    EXPECT_TRUE(edited.markedForApplying);
    EXPECT_EQ(list.GetCheckbox(Row(kMic114), D::colApply), 1);
    // Within the deviation: result 10.
    ClickRow(kMic114);
    ASSERT_TRUE(facettatest::EditListCell(list, Row(kMic114), D::colNew, L"0.026", VK_RETURN));
    platform::ui::PumpPending();
    // 0.026 against 0.025 is about 0.34 dB, well inside the 3 dB.
    EXPECT_EQ(rig.calibrator->Records().at(kMic114).result, crWithin);
    // A factor that is no usable value (0, negative, not finite) restores too.
    for (wchar_t const* refused : {L"0", L"-1", L"nan", L"inf"}) {
        ClickRow(kMic114);
        ASSERT_TRUE(facettatest::EditListCell(list, Row(kMic114), D::colNew, refused, VK_RETURN));
        platform::ui::PumpPending();
        // 0.026 was the last value accepted. The record must hold it still, and the cell must show
        // it again in place of the refused text.
        EXPECT_FLOAT_EQ(rig.calibrator->Records().at(kMic114).newValues.factor, 0.026f) << refused;
        EXPECT_EQ(std::wstring(Cell(kMic114, D::colNew).GetString()), L"0.02600") << refused;
    }
    // Unticking takes the row out of the applying.
    ASSERT_TRUE(ControlEnabled(window, D::IdApply));
    ASSERT_TRUE(list.SetCheckbox(Row(kMic114), D::colApply, 0));
    // SetCheckbox changes the cell alone. The message that tells the dialog of a click is
    // therefore sent by hand, with the row in wParam and the column in lParam.
    window.SendMessage(WM_XLISTCTRL_CHECKBOX_CLICKED, static_cast<WPARAM>(Row(kMic114)), D::colApply);
    EXPECT_FALSE(rig.calibrator->Records().at(kMic114).markedForApplying);
}

TEST_F(CalibratorDialogWindow, ChoosingNoSourceClearsTheRow) {
    D& window = Open();
    CXListCtrl& list = window.List();
    int const row = Row(kAcc);
    // The first entry of the source list stands for no source. As with the check boxes, setting
    // the selection does not tell the dialog, so the message follows.
    ASSERT_TRUE(list.SetComboSelection(row, D::colSource, 0));
    window.SendMessage(WM_XLISTCTRL_COMBO_SELECTION, static_cast<WPARAM>(row), D::colSource);
    SSignalInfo const acc = rig.calibrator->Records().at(kAcc);
    EXPECT_EQ(acc.sourceIndex, -1);
    EXPECT_EQ(acc.result, crNoSource);
    EXPECT_EQ(list.GetItemImage(Row(kAcc), D::colName), crNoSource);
    EXPECT_EQ(Cell(kAcc, D::colTarget), L"");
    EXPECT_EQ(Cell(kAcc, D::colNew), L"");
    // Choosing a source counts as a change to the calibration file.
    EXPECT_TRUE(rig.calibrator->FileChanged());
    // Another source by name: result 8 and its target.
    ASSERT_TRUE(list.SetComboSelection(Row(kAcc), D::colSource, 3));
    // The row is looked up again, since clearing the source may have moved it.
    window.SendMessage(WM_XLISTCTRL_COMBO_SELECTION, static_cast<WPARAM>(Row(kAcc)), D::colSource);
    EXPECT_EQ(rig.calibrator->Records().at(kAcc).sourceName, L"Shaker");
    EXPECT_EQ(rig.calibrator->Records().at(kAcc).result, crSource);
    EXPECT_EQ(std::wstring(Cell(kAcc, D::colTarget).GetString()), L"10.0");
    // The same source once more: nothing happens, the row is neither refilled nor refreshed.
    int const selected = Row(kAcc);
    // A marker text: had the dialog handled the unchanged selection as a new one, the target would
    // be written over it.
    list.SetItemText(selected, D::colTarget, L"unchanged");
    ASSERT_TRUE(list.SetComboSelection(selected, D::colSource, 3));
    window.SendMessage(WM_XLISTCTRL_COMBO_SELECTION, static_cast<WPARAM>(selected), D::colSource);
    EXPECT_EQ(Row(kAcc), selected);
    EXPECT_EQ(std::wstring(Cell(kAcc, D::colTarget).GetString()), L"unchanged");
    EXPECT_EQ(rig.calibrator->Records().at(kAcc).sourceName, L"Shaker");
}

TEST_F(CalibratorDialogWindow, ButtonsOpenTheOtherWindows) {
    // Declared in the test's body, so the frame ends before the fixture ends the calibrator.
    facettatest::MainFrame main;
    ASSERT_TRUE(main.Open());
    D& window = Open();
    ASSERT_TRUE(ClickControl(window, D::IdChannelInfo));
    CCalibNodeInfoFrameUser* info = mensorui::NodeInfoOf(rig.calibrator.get());
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsOpen());
    // The click makes the accelerometer the selected signal, and the editor opened next has to
    // show that signal's source, Shaker.
    ClickRow(kAcc);
    EXPECT_EQ(rig.calibrator->SelectedSignal(), kAcc);
    ASSERT_TRUE(ClickControl(window, D::IdSources));
    CCalibSourceEditorDlg* editor = mensorui::SourceEditorOf(rig.calibrator.get());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->IsOpen());
    EXPECT_EQ(editor->Record().Name, L"Shaker");
    ASSERT_TRUE(ClickControl(window, D::IdOptions));
    EXPECT_NE(mensorui::OptionsOf(rig.calibrator.get()), nullptr);
    // The tool tip of the apply button.
    NMTTDISPINFOW request{};
    request.hdr.idFrom = reinterpret_cast<UINT_PTR>(window.GetDlgItem(D::IdApply)->m_hWnd);
    request.hdr.code = TTN_NEEDTEXTW;
    // With this flag idFrom is the button's window handle and not its control id. The dialog
    // answers by setting lpszText.
    request.uFlags = TTF_IDISHWND;
    window.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
    EXPECT_STREQ(request.lpszText, L"Save selected calibration values");
    // Cancel closes; the kind survives.
    ASSERT_TRUE(ClickControl(window, D::IdZero));
    // What a click on Cancel sends: the control id in the low word, the notification in the high
    // word. The dialog object outlives the closing, so it can still be asked whether it is open.
    window.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(rig.calibrator->DialogKind(), CCalibrator::modeZero);
}

TEST_F(CalibratorDialogWindow, OptionsRenewTheList) {
    D& window = Open();
    rig.calibrator->ShowOptions();
    CDisplayOptions* options = mensorui::OptionsOf(rig.calibrator.get());
    ASSERT_NE(options, nullptr);
    // The setting was on, so one click turns it off. The open dialog renews its rows without a
    // Refill from the test.
    ASSERT_TRUE(ClickControl(*options, CDisplayOptions::IdShowAllChannels));
    EXPECT_FALSE(rig.calibrator->ShowAllChannels());
    EXPECT_EQ(ListedSignals(), (std::vector<int>{kMic94, kMic114, kAcc})) << "AC gain: no DC source";
    ASSERT_TRUE(ClickControl(*options, CDisplayOptions::IdLogScale));
    EXPECT_EQ(std::wstring(Cell(kMic94, D::colUnit).GetString()), L" dBPa") << "logarithmic, reference 20 uPa";
    // The target of 1 Pa against 20 uPa is 20 * log10(1 / 0.00002) = 93.98 dB, shown as 94.0.
    EXPECT_EQ(std::wstring(Cell(kMic94, D::colTarget).GetString()), L"94.0");
    EXPECT_TRUE(window.IsOpen());
}

TEST_F(CalibratorDialogWindow, ContextMenuEntryOpensTheOptions) {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 500, L"Properties");
    EXPECT_EQ(rig.calibrator->BuildContextMenu(&menu), 1);
    ASSERT_EQ(menu.GetMenuItemCount(), 2);
    // One above 500, the id of the entry that was first before; the new entry now stands at
    // position 0.
    EXPECT_EQ(menu.GetMenuItemID(0), 501u);
    CString text;
    menu.GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, L"Options...");
    // The number passed is the entry's place among the calibrator's own entries, not its menu id
    // 501: 1 is the options entry, and 2 belongs to no entry of the calibrator.
    rig.calibrator->ProcessContextMenu(2);
    EXPECT_EQ(mensorui::OptionsOf(rig.calibrator.get()), nullptr) << "another entry does nothing";
    rig.calibrator->ProcessContextMenu(1);
    ASSERT_NE(mensorui::OptionsOf(rig.calibrator.get()), nullptr);
}

}  // namespace

namespace {

// The German template and texts, chosen by the user-interface language.
TEST_F(CalibratorDialogWindow, GermanTemplate) {
    LANGID const before = platform::GetResourceLanguage();
    // Set before the dialog is opened, because the template is chosen when the window is created.
    // The former language is put back at the end, so that later tests find their English texts.
    platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    D& window = Open();
    CString caption;
    window.GetWindowText(caption);
    // The first 20 characters are the fixed part; the name of the calibration file follows them.
    EXPECT_EQ(std::wstring(caption.Left(20).GetString()), L"Kalibrierkontrolle: ");
    struct Case {
        int id;
        wchar_t const* text;
    } const cases[] = {{D::IdOptions, L"Optionen"},
                       {D::IdSources, L"Quellendefinitionen"},
                       {D::IdChannelInfo, L"Kanal Info"},
                       {D::IdManual, L"Manuelle Kanalwahl"},
                       {D::IdZero, L"Nullpunkt"},
                       {D::IdAcGain, L"AC-Gain"},
                       {D::IdDcGain, L"DC-Gain"},
                       {D::IdApply, L"Werte \u00fcbernehmen"},
                       {D::IdCalibrate, L"Kalibrierung beginnen"}};
    for (Case const& c : cases)
        EXPECT_EQ(std::wstring(facettatest::ControlText(window, c.id).GetString()), c.text) << c.id;
    LVCOLUMNW column{};
    wchar_t heading[40] = {};
    column.mask = LVCF_TEXT;
    column.pszText = heading;
    column.cchTextMax = 40;
    window.List().GetColumn(D::colNew, &column);
    EXPECT_STREQ(heading, L"Faktor/Offset");
    // Brings up the source editor as well, so the language is checked on a second window.
    rig.calibrator->ShowSourceOf(kMic94);
    CString editorCaption;
    mensorui::SourceEditorOf(rig.calibrator.get())->GetWindowText(editorCaption);
    EXPECT_EQ(std::wstring(editorCaption.GetString()), L"Kalibrierquellen");
    platform::SetResourceLanguage(before);
}

}  // namespace

namespace {

// "ApplyCalib" from the PLC applies through the dialog: an open one renews its rows and
// disables its apply button.
TEST_F(CalibratorDialogWindow, ApplyCalibGoesThroughTheDialog) {
    // Lowered as in OperatorRunAndApply, because the microphones lie below the default threshold.
    ASSERT_TRUE(rig.calibrator->SetMinimumAmplitude(0.001f));
    D& window = Open();
    ASSERT_TRUE(ClickControl(window, D::IdCalibrate));
    ASSERT_TRUE(Run());
    ASSERT_TRUE(ControlEnabled(window, D::IdApply));
    // Kept before the message is sent, because applying takes the new value out of the record.
    float const mic94 = rig.calibrator->Records().at(kMic94).newValues.factor;
    // No button is clicked here: the command comes in from outside, yet the dialog's button, its
    // rows and the parameters must end up as after a click on Apply.
    EXPECT_TRUE(CRemoteControl<3>::Object().Message(L""));
    EXPECT_FALSE(ControlEnabled(window, D::IdApply));
    EXPECT_EQ(window.List().GetCheckbox(Row(kMic94), D::colApply), -1) << "applied: no new value, no box";
    EXPECT_FLOAT_EQ(PropertyFactor(kMic94), mic94);
}

}  // namespace

namespace {

// The bar of the relative amplitude: the highlight colour below full scale, red at it.
TEST_F(CalibratorDialogWindow, LevelBarTurnsRedAtFullScale) {
    D& window = Open();
    FeedTicks(20);  // until the first frames are analysed
    // Makes sure that a level has been measured, so that the colour below belongs to a real bar.
    ASSERT_GT(rig.calibrator->Records().at(kAcc).peakLevel, 0.0f);
    EXPECT_EQ(LevelBar(kAcc), ::GetSysColor(COLOR_HIGHLIGHT)) << "1.4 V peak of 10 V";
    // A frame is analysed some blocks after its samples came in.
    ScaleChannel(kAcc, 1000.0, 12);
    FeedTicks(12);
    EXPECT_EQ(LevelBar(kAcc), RGB(255, 0, 0)) << "clipped";
    // The neighbouring channel's samples were not scaled, so its bar must keep its colour.
    EXPECT_EQ(LevelBar(kMic94), ::GetSysColor(COLOR_HIGHLIGHT));
    FeedTicks(12);
    EXPECT_EQ(LevelBar(kAcc), ::GetSysColor(COLOR_HIGHLIGHT)) << "back below full scale";
    EXPECT_TRUE(window.IsOpen());
}

// "-HoldLevelsAfterCalib": a row with new values keeps the levels it showed; rows without new
// values and every row with the setting off follow the signal.
TEST_F(CalibratorDialogWindow, HeldLevelsStayUntilTheResultChanges) {
    ASSERT_TRUE(rig.calibrator->SetMinimumAmplitude(0.001f));
    D& window = Open();
    ASSERT_TRUE(ClickControl(window, D::IdCalibrate));
    ASSERT_TRUE(Run());
    // Both conditions are needed for the comparison: one row with a new value, which is to hold
    // its level, and one without, which is not.
    ASSERT_TRUE(rig.calibrator->Records().at(kMic94).HasNewValue());
    ASSERT_FALSE(rig.calibrator->Records().at(kDc).HasNewValue());
    rig.calibrator->SetHoldLevels(true);
    // Two ticks with the setting on, before the texts to compare with are read.
    FeedTicks(2);
    CString const mic94 = Cell(kMic94, D::colValue);
    CString const dc = Cell(kDc, D::colValue);
    // 40 blocks are halved and 24 of them are fed below, so the lower level still lasts when the
    // setting is switched off.
    ScaleChannel(kMic94, 0.5, 40);
    ScaleChannel(kDc, 0.5, 40);
    FeedTicks(12);
    EXPECT_EQ(Cell(kMic94, D::colValue), mic94) << "held";
    EXPECT_NE(Cell(kDc, D::colValue), dc) << "no new value: follows the signal";
    rig.calibrator->SetHoldLevels(false);
    FeedTicks(12);
    // Without the setting the row follows the signal again, although it still has its new value.
    EXPECT_NE(Cell(kMic94, D::colValue), mic94);
}

// A double click on a row shows its signal's source in the editor; manual selection keeps a
// running calibration's signal when another row is clicked.
TEST_F(CalibratorDialogWindow, DoubleClickAndManualSelection) {
    D& window = Open();
    CRect rect;
    ASSERT_TRUE(window.List().GetItemRect(Row(kMic114), &rect, LVIR_BOUNDS));
    // The last argument makes it a double click. The point lies just inside the left edge of the
    // row, at half its height.
    platform::ui::SendClick(window.List().GetSafeHwnd(), rect.left + 5, rect.CenterPoint().y, true);
    platform::ui::PumpPending();
    CCalibSourceEditorDlg* editor = mensorui::SourceEditorOf(rig.calibrator.get());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->IsOpen());
    EXPECT_EQ(editor->Record().Name, L"Pistonphone 114");

    ASSERT_TRUE(ClickControl(window, D::IdManual));
    // With manual selection the run takes the selected row, so the row is chosen before the start.
    ClickRow(kAcc);
    ASSERT_EQ(rig.calibrator->SelectedSignal(), kAcc);
    ASSERT_TRUE(ClickControl(window, D::IdCalibrate));
    ASSERT_NE(rig.calibrator->Mode(), CCalibrator::modeIdle);
    std::map<int, SSignalInfo> const records = rig.calibrator->Records();
    EXPECT_TRUE(records.at(kAcc).selected) << "the selected row";
    // Without manual selection these would take part as well; here the run must leave them out.
    EXPECT_FALSE(records.at(kMic94).selected);
    EXPECT_FALSE(records.at(kMic114).selected);
    // During the run the click must not move the selection away from the signal being calibrated.
    ClickRow(kMic94);
    EXPECT_EQ(rig.calibrator->SelectedSignal(), kAcc) << "manual selection during a run";
    ASSERT_TRUE(ClickControl(window, D::IdCalibrate));
    // The second click on the button stops the run at once, without a tick.
    EXPECT_EQ(rig.calibrator->Mode(), CCalibrator::modeIdle);
    ClickRow(kMic94);
    EXPECT_EQ(rig.calibrator->SelectedSignal(), kMic94) << "no run: the click selects";
}

// A size change lays the controls out by their anchors and sizes the columns to their content.
TEST_F(CalibratorDialogWindow, SizeChangeFollowsTheAnchorsAndRefitsTheColumns) {
    D& window = Open();
    // Taken before the size changes; each rectangle below is the old one moved or stretched by the
    // 120 and 80 pixels added.
    CRect const list = ChildRect(D::IdList), cancel = ChildRect(IDCANCEL), options = ChildRect(D::IdOptions),
                sources = ChildRect(D::IdSources), manual = ChildRect(D::IdManual), progress = ChildRect(D::IdProgress);
    auto widths = [&window] {
        int sum = 0;
        for (int c = 0; c < window.List().GetColumnCount(); ++c)
            sum += window.List().GetColumnWidth(c);
        return sum;
    };
    int const fitted = widths();
    // One column is made far too narrow, so that the refit shows in its width as well as in the
    // sum.
    window.List().SetColumnWidth(D::colName, 4);
    CRect frame;
    window.GetWindowRect(&frame);
    window.MoveWindow(frame.left, frame.top, frame.Width() + 120, frame.Height() + 80);
    platform::ui::PumpPending();
    // The list grows with both edges. Cancel moves with the lower right corner, the options button
    // stays, the sources button moves right, manual selection moves down, and the progress bar
    // moves down and grows wider.
    EXPECT_EQ(ChildRect(D::IdList), CRect(list.left, list.top, list.right + 120, list.bottom + 80));
    EXPECT_EQ(ChildRect(IDCANCEL), CRect(cancel.left + 120, cancel.top + 80, cancel.right + 120, cancel.bottom + 80));
    EXPECT_EQ(ChildRect(D::IdOptions), options);
    EXPECT_EQ(ChildRect(D::IdSources), CRect(sources.left + 120, sources.top, sources.right + 120, sources.bottom));
    EXPECT_EQ(ChildRect(D::IdManual), CRect(manual.left, manual.top + 80, manual.right, manual.bottom + 80));
    EXPECT_EQ(ChildRect(D::IdProgress),
              CRect(progress.left, progress.top + 80, progress.right + 120, progress.bottom + 80));
    // The sum grows by exactly the width the list has gained, although one column had been
    // narrowed in between.
    EXPECT_EQ(widths(), fitted + 120) << "the columns fill the wider list";
    EXPECT_GT(window.List().GetColumnWidth(D::colName), 4);
}

}  // namespace

namespace {

// "-AutoInsertRemove" without a test object: "Calibrate" asks for the insert and stays pressed;
// the run starts with the dialog's kind once the test object has arrived.
TEST_F(CalibratorDialogWindow, CalibrateWaitsForTheRepeatedInsert) {
    rig.calibrator->SetAutoInsertRemove(true);
    D& window = Open();
    // The end of the test takes the test object away, which is the state the waiting is meant for.
    rig.calibrator->OnEndOfTest(0, nullptr, nullptr, nullptr);
    ASSERT_FALSE(rig.calibrator->TestObjectPresent());
    ASSERT_TRUE(ClickControl(window, D::IdCalibrate));
    FeedTicks(2);
    EXPECT_EQ(rig.calibrator->Mode(), CCalibrator::modeIdle) << "no test object yet";
    // The pressed button is the operator's sign that the request is still pending, although no run
    // is going.
    EXPECT_TRUE(static_cast<CButton*>(window.GetDlgItem(D::IdCalibrate))->GetCheck() == BST_CHECKED);
    rig.calibrator->OnInsertCandidate(0, nullptr, nullptr, nullptr);
    // The insert alone does not have to start the run; the ticks after it may do so.
    FeedTicks(2);
    EXPECT_EQ(rig.calibrator->Mode(), CCalibrator::modeFactor) << "started after the insert";
    EXPECT_EQ(facettatest::ControlText(window, D::IdCalibrate), L"Stop calibration");

    // Without the setting the click is taken back.
    ASSERT_TRUE(ClickControl(window, D::IdCalibrate));
    // The insert above left a test object behind, so it is taken away again before the click
    // without the setting is tried.
    rig.calibrator->OnEndOfTest(0, nullptr, nullptr, nullptr);
    rig.calibrator->SetAutoInsertRemove(false);
    ASSERT_TRUE(ClickControl(window, D::IdCalibrate));
    // Nothing would bring a test object now, so the button must not stay pressed as if a run were
    // waiting.
    EXPECT_FALSE(static_cast<CButton*>(window.GetDlgItem(D::IdCalibrate))->GetCheck() == BST_CHECKED);
    EXPECT_EQ(rig.calibrator->Mode(), CCalibrator::modeIdle);
}

}  // namespace
