// The windows of the processing modules on Qt's offscreen platform, each opened on its module in
// a module tree: controls and texts, OK, Apply and Cancel against the module's state and settings,
// the context-menu entries, the message server of a dialog module, and a picture of each window.

#include "TessilTestSupport.h"
#include "processing-modules/ui/tests/TessilWindowTesting.h"

#include "processing-modules/CVFilterModule.h"
#include "processing-modules/MuxFftModul.h"
#include "processing-modules/ui/MuxFftDialogWindow.h"
#include "processing-modules/ui/ProcModuleBaseDialogWindow.h"
#include "processing-modules/ui/ProcModuleDialogWindow.h"
#include "processing-modules/ui/TransformSpectraDialogWindow.h"
#include "processing-modules/RawFilter.h"
#include "processing-modules/RawFilterEditor.h"
#include "processing-modules/TessilStrings.h"
#include "processing-modules/ui/TessilUiLibrary.h"

#include "dialog-toolkit/ui/XListCtrlEditors.h"
#include "processing-modules/TransformSpectraModule.h"

#include "module-framework/ui/DialogModule.h"
#include "module-framework/ModuleMaker.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"
#include "Dunmere/QtParamServer.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include "FacettaTestSupport.h"

#include "platform/testing/TempFolder.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// A module dialog that is a thread message server, as a dialog module's dialog may be.
class CServerModuleDialog : public CModuleDialog, public CThreadMessageServer {
    // The tree text names this class as a string, so it must be creatable by name at run time.
    // CModuleDialog stays the first base, because the runtime class mechanism needs its CObject
    // part in front.
    DECLARE_DYNCREATE(CServerModuleDialog)
};
// The runtime class knows CModuleDialog as the one base. That the dialog is also a
// CThreadMessageServer shows up only through a C++ dynamic_cast, which is what the server test
// below uses.
IMPLEMENT_DYNCREATE(CServerModuleDialog, CModuleDialog)

namespace {

using namespace tessiltest;
using namespace tessilwindowtest;

// Constructed during static initialization, so the class is registered before a test builds its
// tree. The string has to match the name before the equals sign in "CServerModuleDialog=Panel".
CModuleRegister g_serverModuleDialog(RUNTIME_CLASS(CServerModuleDialog), L"CServerModuleDialog");

using ProcModuleWindowsTest = LakeWindowTest;

// ---- the generic parameter list ----

std::vector<std::pair<std::wstring, std::wstring>> ProbeTree() {
    // The module's name Probe is also the prefix of its sea keys, as in Probe-ParamList and
    // Probe%Gain; renaming it here means renaming those keys in the tests.
    return {{L"Root.Modules", L"CTessilProbe Probe Probe"}};
}

// Reads name and value of each row from top to bottom, so a comparison with the result checks the
// order of the rows as well. An empty list gives an empty vector.
std::vector<std::pair<std::wstring, std::wstring>> ListRows(CXListCtrl& list) {
    std::vector<std::pair<std::wstring, std::wstring>> rows;
    for (int row = 0; row < list.GetItemCount(); ++row)
        rows.emplace_back(W(list.GetItemText(row, 0)), W(list.GetItemText(row, 1)));
    return rows;
}

// Follows a row through its three places: the sea holds the names in Probe-ParamList and each
// value under Probe%<name>, the dialog state holds them as Rows(), and the list control shows
// them. Edits reach the state at once, but the sea only with OK.
TEST_F(ProcModuleWindowsTest, ParameterListShowsTheSeaRowsAndOkStoresNewAndEditedRows) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    sea->AddListLine(L"Probe-ParamList", L"Gain");
    sea->AddListLine(L"Probe-ParamList", L"Offset");
    sea->SetLine(L"Probe%Gain", L"2.5");
    tree.Build(ProbeTree());
    CTessilProbe& probe = Module<CTessilProbe>(L"Probe");
    CProcModuleBaseDialog& state = *probe.BaseDialog();
    EXPECT_EQ(tessilui::WindowOf(&state), nullptr) << "no window before the first show";
    probe.OnPopupDialog();
    auto* window = dynamic_cast<CProcModuleBaseDialogWindow*>(tessilui::WindowOf(&state));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    CString title;
    window->GetWindowText(title);
    EXPECT_EQ(W(title), L"Probe Parameter");
    for (auto const& [id, text] :
         std::vector<std::pair<int, std::wstring>>{{CProcModuleBaseDialogWindow::IdNew, L"&Neuer Eintrag"},
                                                   {CProcModuleBaseDialogWindow::IdRemove, L"&Entfernen"},
                                                   {CProcModuleBaseDialogWindow::IdApply, L"Anwenden"},
                                                   {IDOK, L"OK"},
                                                   {IDCANCEL, L"Abbruch"}})
        EXPECT_EQ(ControlText(*window, id), text) << id;
    CXListCtrl& list = window->List();
    ASSERT_EQ(list.GetColumnCount(), 2);
    EXPECT_EQ(list.GetColumnWidth(0), 130);
    EXPECT_EQ(list.GetColumnWidth(1), 90);
    // Offset is in the name list but has no Probe%Offset line, so its row appears with an empty
    // value instead of being left out.
    EXPECT_EQ(ListRows(list),
              (std::vector<std::pair<std::wstring, std::wstring>>{{L"Gain", L"2.5"}, {L"Offset", L""}}));
    EXPECT_TRUE(list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);

    Click(*window, CProcModuleBaseDialogWindow::IdNew);
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(W(list.GetItemText(2, 0)), L"(Name)");
    EXPECT_TRUE(state.DataChanged());
    // An edit in place reaches the state; Escape discards one.
    EXPECT_TRUE(facettatest::EditListCell(list, 1, 1, L"-3", VK_RETURN));
    // Row 0, column 0 is the name Gain. Escape still counts as a handled edit for the helper, yet
    // the name in the state must stay as it was.
    EXPECT_TRUE(facettatest::EditListCell(list, 0, 0, L"Lost", VK_ESCAPE));
    // Read before OK is clicked, which shows that the edit itself updates the state and not the
    // closing of the window.
    EXPECT_EQ(W(state.Rows()[1].value), L"-3");
    EXPECT_EQ(W(state.Rows()[0].name), L"Gain");
    Picture(*window, "tessil-parameter-list.png");
    Click(*window, IDOK);
    EXPECT_FALSE(window->IsWindow());
    EXPECT_FALSE(state.IsShown());
    // One OK counts as one apply in the module, although it stores both an edited and a new row.
    EXPECT_EQ(probe.DialogApplies(), 1);
    EXPECT_EQ(W(SeaLine(L"Probe%Offset")), L"-3");
    // The new row was never edited, so its placeholders are stored like ordinary texts: the name
    // "(Name)" becomes the key Probe%(Name). Together with Gain and Offset the name list then has
    // 3 entries.
    EXPECT_EQ(W(SeaLine(L"Probe%(Name)")), L"(Wert)");
    EXPECT_EQ(CResourceList(sea, L"Probe-ParamList").NrElements(), 3u);
}

// Removing a row changes just the list at first. Cancel must leave both the value and the name
// list in the sea, while Apply takes both away.
TEST_F(ProcModuleWindowsTest, ParameterListRemovalWaitsForApplyAndCancelKeepsTheValue) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    sea->AddListLine(L"Probe-ParamList", L"Gain");
    sea->AddListLine(L"Probe-ParamList", L"Offset");
    sea->SetLine(L"Probe%Gain", L"2.5");
    sea->SetLine(L"Probe%Offset", L"1");
    tree.Build(ProbeTree());
    CTessilProbe& probe = Module<CTessilProbe>(L"Probe");
    probe.OnPopupDialog();
    auto* window = dynamic_cast<CProcModuleBaseDialogWindow*>(tessilui::WindowOf(probe.BaseDialog()));
    ASSERT_NE(window, nullptr);
    CXListCtrl& list = window->List();

    // Without a selection nothing goes.
    list.SetItemState(-1, 0, LVIS_SELECTED);
    Click(*window, CProcModuleBaseDialogWindow::IdRemove);
    EXPECT_EQ(list.GetItemCount(), 2);

    // The third argument is the mask of the bits to change and the second their new value, so this
    // selects row 0 and leaves its other state bits alone.
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    Click(*window, CProcModuleBaseDialogWindow::IdRemove);
    EXPECT_EQ(ListRows(list), (std::vector<std::pair<std::wstring, std::wstring>>{{L"Offset", L"1"}}));
    EXPECT_EQ(W(SeaLine(L"Probe%Gain")), L"2.5") << "the value stays until the list is applied";
    Click(*window, IDCANCEL);
    EXPECT_FALSE(window->IsWindow());
    EXPECT_EQ(probe.DialogApplies(), 0);
    EXPECT_EQ(W(SeaLine(L"Probe%Gain")), L"2.5");
    EXPECT_EQ(CResourceList(sea, L"Probe-ParamList").NrElements(), 2u);

    // Shown again: the sea's rows; removed and applied, the value goes.
    probe.OnPopupDialog();
    // The pointers taken at the first opening are used again: closing ends the window but keeps
    // its object, and the next show brings the same object and list control back.
    ASSERT_TRUE(window->IsWindow());
    EXPECT_EQ(list.GetItemCount(), 2);
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    Click(*window, CProcModuleBaseDialogWindow::IdRemove);
    Click(*window, CProcModuleBaseDialogWindow::IdApply);
    EXPECT_TRUE(window->IsWindow()) << "Apply keeps the window open";
    EXPECT_EQ(probe.DialogApplies(), 1);
    // An absent line reads as an empty string, so this checks that the value is gone; the next
    // line checks that its name left the list too, 2 - 1 = 1.
    EXPECT_TRUE(SeaLine(L"Probe%Gain").IsEmpty());
    EXPECT_EQ(CResourceList(sea, L"Probe-ParamList").NrElements(), 1u);
}

// The sea holds one name, the New button makes it 2 rows, and the second OnPopupDialog brings the
// list back to 1, because the added row was never applied. The window stays open throughout and is
// not created a second time.
TEST_F(ProcModuleWindowsTest, ShowingTheOpenParameterListRereadsTheSeaAndDropsUnappliedRows) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    sea->AddListLine(L"Probe-ParamList", L"Gain");
    tree.Build(ProbeTree());
    CTessilProbe& probe = Module<CTessilProbe>(L"Probe");
    probe.OnPopupDialog();
    auto* window = dynamic_cast<CProcModuleBaseDialogWindow*>(tessilui::WindowOf(probe.BaseDialog()));
    ASSERT_NE(window, nullptr);
    Click(*window, CProcModuleBaseDialogWindow::IdNew);
    EXPECT_EQ(window->List().GetItemCount(), 2);
    probe.OnPopupDialog();
    EXPECT_TRUE(window->IsWindow());
    EXPECT_EQ(window->List().GetItemCount(), 1);
    EXPECT_EQ(tessilui::WindowOf(probe.BaseDialog()), window) << "one window per dialog";
}

TEST_F(ProcModuleWindowsTest, TheWindowEndsWithItsModule) {
    tree.Build(ProbeTree());
    CTessilProbe& probe = Module<CTessilProbe>(L"Probe");
    // Kept as a plain address because the dialog state dies with the module. After the tree is
    // destroyed it serves as a lookup key and must not be dereferenced.
    void const* state = probe.BaseDialog();
    probe.OnPopupDialog();
    ASSERT_NE(tessilui::WindowOf(state), nullptr);
    tree.Destroy();
    EXPECT_EQ(tessilui::WindowOf(state), nullptr);
}

// ---- the FFT settings ----

std::vector<std::pair<std::wstring, std::wstring>> FftTree() {
    // Wires meet by signal name: the source's Raw output feeds the Fft module's Raw input, and its
    // Spectra output feeds the sink. A misspelt name would leave the module without signals.
    return {
        {L"Root.Modules", L"CTessilSource Source Source"}, {L"Root.Modules", L"CMuxFftModul Fft Fft"},
        {L"Root.Modules", L"CTessilSink Sink Sink"},       {L"Source.Modules", L"CtOutputWire Out Raw 21"},
        {L"Fft.Modules", L"CtInputWire Input Raw 17"},     {L"Fft.Modules", L"CtOutputWire Output Spectra 21"},
        {L"Sink.Modules", L"CtInputWire In Spectra 17"},
    };
}

TEST_F(ProcModuleWindowsTest, FftSettingsShowTheModulesValuesAndTheReceivedKeys) {
    // In order: windowing 2, calibration 1, resolution 2 and power 1. The first two are positions
    // in their combo boxes, the third is the resolution itself; the fifth number has no control
    // checked here.
    CSeaBase::ApplicationSea()->SetLine(L"Fft-FftParams", L"2 1 2 1 1");
    CSeaBase::ApplicationSea()->SetLine(L"Fft-Clavis", L"2600 -1");
    tree.Build(FftTree());
    CMuxFftModul& module = Module<CMuxFftModul>(L"Fft");
    CSignalieee32 signal = MakeSignal(std::vector<float>(64, 1.0f), 64, 0.001f, CMeasuringUnit::muSecond);
    // Location 1, channel 2 and sensor 20 are resolved to names through the parameter tables and
    // give the received line expected below.
    signal.clavis().Location(1);
    signal.clavis().Channel(2);
    signal.clavis().Sensor(20);
    CResampInfo resampling;
    tree.Source().Send(MakeTrain({&signal, &resampling, nullptr}));
    // The switch is static and outlives this test, so the old value is kept and put back. It is
    // off while the window opens because the expected line consists of names without numbers.
    bool const ids = CQtParamInstance::ShowIdsInDialogs();
    CQtParamInstance::ShowIdsInDialogs(false);
    module.OnPopupDialog();
    CQtParamInstance::ShowIdsInDialogs(ids);
    auto* window = dynamic_cast<CMuxFftDialogWindow*>(tessilui::WindowOf(&module.Dialog()));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    CString title;
    window->GetWindowText(title);
    EXPECT_EQ(W(title), L"Fft Parameter");
    // The order of the items matters and not just their texts, since the windowing number in
    // Fft-FftParams is a position in this list.
    EXPECT_EQ(ComboItems(*window, CMuxFftDialogWindow::IdWindowing),
              (std::vector<std::wstring>{L"None", L"Hamming", L"von Hann", L"Blackman", L"Kaiser", L"Bartlett"}));
    EXPECT_EQ(ComboItems(*window, CMuxFftDialogWindow::IdCalibration), (std::vector<std::wstring>{L"Peak", L"RMS"}));
    EXPECT_EQ(ComboItems(*window, CMuxFftDialogWindow::IdResolution),
              (std::vector<std::wstring>{L"1", L"2", L"4", L"8"}));
    // Gives the position of the chosen item, not its value: the resolution 2 is the second entry
    // of 1, 2, 4, 8 and therefore position 1.
    auto selection = [&](int id) { return static_cast<CComboBox*>(window->GetDlgItem(id))->GetCurSel(); };
    EXPECT_EQ(selection(CMuxFftDialogWindow::IdWindowing), 2);
    EXPECT_EQ(selection(CMuxFftDialogWindow::IdCalibration), 1);
    EXPECT_EQ(selection(CMuxFftDialogWindow::IdResolution), 1);
    EXPECT_EQ(static_cast<CButton*>(window->GetDlgItem(CMuxFftDialogWindow::IdPower))->GetCheck(), BST_CHECKED);
    EXPECT_EQ(ControlText(*window, CMuxFftDialogWindow::IdPower), L"Calculate power spectrum");
    EXPECT_EQ(ControlText(*window, 2124), L"FFT calculation parameters");
    EXPECT_EQ(ControlText(*window, 2125), L"Received signals");
    EXPECT_EQ(ControlText(*window, CMuxFftDialogWindow::IdApply), L"Apply");
    EXPECT_EQ(ControlText(*window, IDCANCEL), L"Cancel");
    EXPECT_EQ(ListBoxLines(*window, CMuxFftDialogWindow::IdReceived),
              std::vector<std::wstring>{L"Rotor A / Input shaft / Speed"});
    // The key control shows the instrument and its parameter only.
    CQuinterCtrl& key = window->KeyControl();
    EXPECT_EQ(key.GetItemCount(), 2);
    // Both come from the line "2600 -1". The location has no row in the control and reads back as
    // -1.
    EXPECT_EQ(key.retrieve().Instrument(), 2600);
    EXPECT_EQ(key.retrieve().Location(), -1);
    Picture(*window, "tessil-fft-settings.png");

    // Shown again while open: unapplied control changes give way to the values last taken or applied.
    static_cast<CComboBox*>(window->GetDlgItem(CMuxFftDialogWindow::IdWindowing))->SetCurSel(4);
    static_cast<CButton*>(window->GetDlgItem(CMuxFftDialogWindow::IdPower))->SetCheck(BST_UNCHECKED);
    module.OnPopupDialog();
    EXPECT_EQ(selection(CMuxFftDialogWindow::IdWindowing), 2);
    EXPECT_EQ(static_cast<CButton*>(window->GetDlgItem(CMuxFftDialogWindow::IdPower))->GetCheck(), BST_CHECKED);
}

// Drives the hand-over in two steps: Apply or OK copies the controls into the dialog state, then
// LookupParams lets the module take them over and write its line to the sea. Leaving out the
// second step would make the sea checks read old lines.
TEST_F(ProcModuleWindowsTest, FftApplyHandsTheControlsToTheModuleAndCancelDoesNot) {
    tree.Build(FftTree());
    CMuxFftModul& module = Module<CMuxFftModul>(L"Fft");
    module.OnPopupDialog();
    auto* window = dynamic_cast<CMuxFftDialogWindow*>(tessilui::WindowOf(&module.Dialog()));
    ASSERT_NE(window, nullptr);
    auto combo = [&](int id) { return static_cast<CComboBox*>(window->GetDlgItem(id)); };

    // Cancel: nothing pending, the module writes its old values.
    combo(CMuxFftDialogWindow::IdWindowing)->SetCurSel(3);
    Click(*window, IDCANCEL);
    EXPECT_FALSE(window->IsWindow());
    module.LookupParams(2);
    // No Fft-FftParams line was set, so these are the module's own defaults: windowing 0,
    // calibration 0, resolution 1 and no power spectrum. The cancelled selection 3 does not
    // appear.
    EXPECT_EQ(W(SeaLine(L"Fft-FftParams")), L"0 0 1 0 1");

    module.OnPopupDialog();
    ASSERT_TRUE(window->IsWindow());
    EXPECT_EQ(combo(CMuxFftDialogWindow::IdWindowing)->GetCurSel(), 0) << "the controls show the module's values";
    combo(CMuxFftDialogWindow::IdWindowing)->SetCurSel(3);
    combo(CMuxFftDialogWindow::IdCalibration)->SetCurSel(1);
    combo(CMuxFftDialogWindow::IdResolution)->SetCurSel(3);
    static_cast<CButton*>(window->GetDlgItem(CMuxFftDialogWindow::IdPower))->SetCheck(BST_CHECKED);
    Click(*window, CMuxFftDialogWindow::IdApply);
    EXPECT_TRUE(window->IsWindow());
    // Checked before LookupParams, so these values are in the dialog state but not yet confirmed
    // in the module's template or in the sea.
    EXPECT_EQ(module.Dialog().window_index, 3);
    EXPECT_TRUE(module.Dialog().power_check);
    module.LookupParams(2);
    // Resolution position 3 is stored as its value 8, whereas windowing position 3 is stored as 3.
    EXPECT_EQ(W(SeaLine(L"Fft-FftParams")), L"3 1 8 1 1");
    EXPECT_EQ(module.FftTemplate().GetWindowType(), CIpWindow::WindowBlackman);
    EXPECT_EQ(module.FftTemplate().GetFftType(), CIpFft::FftPower);

    // Position 0 stands for resolution 1. The other controls still hold the applied values, so
    // just the third number of the line changes, from 8 to 1.
    combo(CMuxFftDialogWindow::IdResolution)->SetCurSel(0);
    Click(*window, IDOK);
    EXPECT_FALSE(window->IsWindow());
    EXPECT_FALSE(module.Dialog().IsShown());
    module.LookupParams(2);
    EXPECT_EQ(W(SeaLine(L"Fft-FftParams")), L"3 1 1 1 1");
    EXPECT_EQ(W(SeaLine(L"Fft-Clavis")), L"2500 -1");
}

// ---- the spectrum transform settings ----

std::vector<std::pair<std::wstring, std::wstring>> TransformTree() {
    // The same chain of source, module and sink as for the FFT. The module name Transform is the
    // prefix of the Transform-Active and Transform-Settings lines.
    return {
        {L"Root.Modules", L"CTessilSource Source Source"},
        {L"Root.Modules", L"CTransformSpectraModule Transform Transform"},
        {L"Root.Modules", L"CTessilSink Sink Sink"},
        {L"Source.Modules", L"CtOutputWire Out Raw 21"},
        {L"Transform.Modules", L"CtInputWire Input Raw 17"},
        {L"Transform.Modules", L"CtOutputWire Output Spectra 21"},
        {L"Sink.Modules", L"CtInputWire In Spectra 17"},
    };
}

TEST_F(ProcModuleWindowsTest, TransformSettingsShowTheirControlsAndEnableThemByKind) {
    CSeaBase::ApplicationSea()->SetLine(L"Transform-Active", L"1");
    // In order: kind 1 for fixed frequencies, highest order 128, order resolution 0.5, highest
    // frequency 8000, frequency resolution 25, band width 2 and reference speed 20. Whether the
    // module is active has its own line.
    CSeaBase::ApplicationSea()->SetLine(L"Transform-Settings", L"1 128 0.5 8000 25 2 20");
    tree.Build(TransformTree());
    auto& module = Module<CTransformSpectraModule>(L"Transform");
    module.OnPopupDialog();
    auto* window = dynamic_cast<CTransformSpectraDialogWindow*>(tessilui::WindowOf(&module.Dialog()));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    using T = CTransformSpectraDialogWindow;
    CString title;
    window->GetWindowText(title);
    EXPECT_EQ(W(title), L"Transform Parameter");
    EXPECT_EQ(ControlText(*window, T::IdActive), L"Module active (generate transformed spectra)");
    EXPECT_EQ(ControlText(*window, T::IdOrders), L"Order spectra");
    EXPECT_EQ(ControlText(*window, T::IdFrequencies), L"Fixed freq. spectra");
    EXPECT_EQ(ControlText(*window, T::IdBands), L"3rd octave spectra");
    EXPECT_EQ(ControlText(*window, 2202), L"(for conversion frequency -> order)");
    EXPECT_EQ(ControlText(*window, 2127), L"Result specification:");
    EXPECT_EQ(ControlText(*window, T::IdHighestOrder), L"128");
    EXPECT_EQ(ControlText(*window, T::IdOrderResolution), L"0.5");
    EXPECT_EQ(ControlText(*window, T::IdHighestFrequency), L"8000");
    EXPECT_EQ(ControlText(*window, T::IdFrequencyResolution), L"25");
    EXPECT_EQ(static_cast<CButton*>(window->GetDlgItem(T::IdActive))->GetCheck(), BST_CHECKED);
    EXPECT_EQ(static_cast<CButton*>(window->GetDlgItem(T::IdFrequencies))->GetCheck(), BST_CHECKED);
    std::vector<std::wstring> bands;
    // The expected texts come from the dialog state itself, so this checks that the combo box
    // takes over the whole list in order, not how the texts are worded.
    for (CString const& item : CTransformSpectraDialog::BandItems())
        bands.push_back(W(item));
    EXPECT_EQ(ComboItems(*window, T::IdBandWidth), bands);
    auto* bandCombo = static_cast<CComboBox*>(window->GetDlgItem(T::IdBandWidth));
    // The band width is compared with the data attached to the item, not with its position in the
    // list.
    EXPECT_EQ(bandCombo->GetItemData(bandCombo->GetCurSel()), 2u);
    EXPECT_EQ(window->ReferenceSpeedControl().Retrieve(), 20);
    // The result key: instrument, channel and instrument parameter, "(übernehmen)" for a free part.
    CQuinterCtrl& result = window->ResultKeyControl();
    EXPECT_EQ(result.GetItemCount(), 3);
    EXPECT_EQ(W(result.TtNilText()), W(TessilLoadString(tessil_text::TakeOver)));

    // One setting of the switches with the enabled state expected for each dependent control. The
    // flags follow the order of the checks in the loop.
    struct Case {
        int active;
        int kind;
        bool order, orderResolution, frequency, frequencyResolution, band, speed;
    };
    // With kind 2, for example, the highest frequency, the band width and the reference speed are
    // enabled, and the frequency resolution is not. The last case keeps a kind but is inactive,
    // which disables the kind buttons as well.
    for (Case const& c :
         {Case{1, 0, true, true, false, false, false, true}, Case{1, 1, false, false, true, true, false, true},
          Case{1, 2, false, false, true, false, true, true}, Case{0, 1, false, false, false, false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "active " << c.active << " kind " << c.kind);
        static_cast<CButton*>(window->GetDlgItem(T::IdActive))->SetCheck(c.active ? BST_CHECKED : BST_UNCHECKED);
        // Relies on the three kind buttons having consecutive ids from IdOrders on. Each one is
        // set explicitly because SetCheck does not clear the other buttons of a group.
        for (int kind = 0; kind < 3; ++kind)
            static_cast<CButton*>(window->GetDlgItem(T::IdOrders + kind))
                ->SetCheck(kind == c.kind ? BST_CHECKED : BST_UNCHECKED);
        // SetCheck changes the button without sending a click, so the handler has to be called
        // here for the controls to be enabled anew.
        window->OnSwitch();
        EXPECT_EQ(Enabled(*window, T::IdHighestOrder), c.order);
        EXPECT_EQ(Enabled(*window, T::IdOrderResolution), c.orderResolution);
        EXPECT_EQ(Enabled(*window, T::IdHighestFrequency), c.frequency);
        EXPECT_EQ(Enabled(*window, T::IdFrequencyResolution), c.frequencyResolution);
        EXPECT_EQ(Enabled(*window, T::IdBandWidth), c.band);
        EXPECT_EQ(Enabled(*window, T::IdReferenceSpeed), c.speed);
        EXPECT_EQ(Enabled(*window, T::IdOrders), c.active == 1);
        EXPECT_EQ(Enabled(*window, T::IdResultKey), c.active == 1);
        // The last case goes from kind 2 to kind 1 while inactive, so the kind is read back even
        // when its buttons are disabled.
        EXPECT_EQ(module.Dialog().values.target_kind, c.kind) << "a click reads the controls back";
    }
    Picture(*window, "tessil-transform-settings.png");
    Click(*window, IDCANCEL);
    EXPECT_FALSE(window->IsWindow());
}

TEST_F(ProcModuleWindowsTest, TransformApplyAndOkReachTheModuleAndListTheReceivedCurves) {
    tree.Build(TransformTree());
    auto& module = Module<CTransformSpectraModule>(L"Transform");
    module.OnPopupDialog();
    auto* window = dynamic_cast<CTransformSpectraDialogWindow*>(tessilui::WindowOf(&module.Dialog()));
    ASSERT_NE(window, nullptr);
    using T = CTransformSpectraDialogWindow;
    EXPECT_TRUE(ListBoxLines(*window, T::IdReceived).empty());

    // Active is switched on first, as a user would have to do it: the kind buttons are disabled
    // while the module is inactive.
    static_cast<CButton*>(window->GetDlgItem(T::IdActive))->SetCheck(BST_CHECKED);
    window->OnSwitch();
    static_cast<CButton*>(window->GetDlgItem(T::IdOrders))->SetCheck(BST_UNCHECKED);
    static_cast<CButton*>(window->GetDlgItem(T::IdFrequencies))->SetCheck(BST_CHECKED);
    window->OnSwitch();
    window->GetDlgItem(T::IdHighestFrequency)->SetWindowText(L"12000");
    window->GetDlgItem(T::IdFrequencyResolution)->SetWindowText(L"40");
    Click(*window, T::IdApply);
    EXPECT_TRUE(window->IsWindow());
    // Apply leaves the values in the dialog state; this call makes the module take them into
    // Settings() and write the sea.
    module.LookupParams(2);
    EXPECT_TRUE(module.Settings().active);
    EXPECT_EQ(module.Settings().target_kind, 1);
    EXPECT_EQ(module.Settings().highest_frequency, 12000u);
    EXPECT_EQ(module.Settings().frequency_resolution, 40u);
    EXPECT_EQ(W(SeaLine(L"Transform-Active")), L"1");

    // A spectrum on its way fills the received lines at the next opening.
    CSignalieee32 spectrum = MakeSignal(std::vector<float>(100, 1.0f), 100, 10.0f, CMeasuringUnit::muHertz);
    spectrum.clavis().Sensor(20);
    CResampInfo resampling;
    resampling.ResampType(SResampInfoPOD::fixed_rate);
    tree.Source().Send(MakeTrain({&spectrum, &resampling, nullptr}));
    Click(*window, IDOK);
    EXPECT_FALSE(window->IsWindow());
    module.OnPopupDialog();
    ASSERT_TRUE(window->IsWindow());
    std::vector<std::wstring> lines = ListBoxLines(*window, T::IdReceived);
    std::vector<std::wstring> expected;
    for (CString const& line : module.Dialog().ReceivedLines())
        expected.push_back(W(line));
    EXPECT_EQ(lines, expected);
    // Stops the test here if lines are missing, since lines[0] below would otherwise read past the
    // end of an empty vector.
    ASSERT_GE(lines.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the line and leaves the rest of it open.
    EXPECT_EQ(lines[0].rfind(L"Max. frequency received: 1000 Hz", 0), 0u) << W(lines[0].c_str());
    LOGFONTW font{};
    window->GetDlgItem(T::IdReceived)->GetFont()->GetLogFont(&font);
    EXPECT_EQ(std::wstring(font.lfFaceName), L"Calibri");
    // A negative height means the height of the characters, without the internal leading that a
    // positive cell height includes.
    EXPECT_EQ(font.lfHeight, -10);
    Picture(*window, "tessil-transform-received.png");

    // Cancel hands nothing over.
    static_cast<CButton*>(window->GetDlgItem(T::IdActive))->SetCheck(BST_UNCHECKED);
    Click(*window, IDCANCEL);
    // Gives the module the chance to take over anything left pending, so the check shows that
    // Cancel did not queue the cleared switch.
    module.LookupParams(2);
    EXPECT_TRUE(module.Settings().active);
}

// With no parameter tables the key controls have nothing to choose from. Applying must then keep
// the reference speed and the result key that the module already had, and not replace them with
// what the empty controls return.
TEST_F(ProcModuleWindowsTest, WithoutParameterTablesApplyKeepsTheKeysTheControlsCannotShow) {
    CSeaBase::ApplicationSea()->SetLine(L"Transform-Settings", L"2 256 0.25 16000 50 0 20");
    tree.Build(TransformTree());
    auto& module = Module<CTransformSpectraModule>(L"Transform");
    // Set directly in the dialog state, while the reference speed 20 comes from the last number of
    // the sea line. Both have to be in place before the tables are cleared and the window opens.
    module.Dialog().values.result_key.Instrument(3001);
    CQtParamServer::Object().Clear();
    // If tables were still loaded, the controls could show the keys and the test would pass
    // without reaching its case.
    ASSERT_FALSE(params.Initialized());
    module.OnPopupDialog();
    auto* window = dynamic_cast<CTransformSpectraDialogWindow*>(tessilui::WindowOf(&module.Dialog()));
    ASSERT_NE(window, nullptr);
    static_cast<CButton*>(window->GetDlgItem(CTransformSpectraDialogWindow::IdActive))->SetCheck(BST_CHECKED);
    Click(*window, IDOK);
    module.LookupParams(2);
    EXPECT_TRUE(module.Settings().active);
    EXPECT_EQ(module.Settings().reference_speed, 20);
    EXPECT_EQ(module.Settings().result_key.Instrument(), 3001);
}

// ---- context menus and the message server of a dialog module ----

std::vector<std::pair<UINT, std::wstring>> MenuEntries(CMenu& menu) {
    // Goes by position because the ids are part of what is tested. The entries stay in menu order,
    // so a comparison also checks where a new entry was inserted.
    std::vector<std::pair<UINT, std::wstring>> entries;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        entries.emplace_back(menu.GetMenuItemID(i), W(text));
    }
    return entries;
}

TEST_F(ProcModuleWindowsTest, AModuleWithItsOwnServerGetsTheStatisticsEntries) {
    tree.Build(ProbeTree());
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 300, L"Module Info");
    // Returns the number of entries added. Their ids follow that of the entry already present: 300
    // leads to 301 and 302, one placed above it and one below.
    EXPECT_EQ(Module<CTessilProbe>(L"Probe").BuildContextMenu(&menu), 2);
    EXPECT_EQ(MenuEntries(menu),
              (std::vector<std::pair<UINT, std::wstring>>{
                  {301, L"Thread Statistics Info"}, {300, L"Module Info"}, {302, L"Thread Statistics Reset"}}));
    menu.DestroyMenu();
}

TEST_F(ProcModuleWindowsTest, AModuleBelowADialogModuleUsesItsDialogsServerAndGetsNoEntries) {
    // The text before the equals sign names the dialog class to create. Probe and Lone differ just
    // in the dialog above them: Panel's is a thread message server, Plain's is not.
    tree.Build({{L"Root.Modules", L"CDialogModule CServerModuleDialog=Panel Panel"},
                {L"Panel.Modules", L"CTessilProbe Probe Probe"},
                {L"Root.Modules", L"CDialogModule CModuleDialog=Plain Plain"},
                {L"Plain.Modules", L"CTessilProbe Lone Lone"}});
    auto* panel = dynamic_cast<CDialogModule*>(tree.Find(L"Panel"));
    ASSERT_NE(panel, nullptr);
    CTessilProbe& probe = Module<CTessilProbe>(L"Probe");
    EXPECT_TRUE(probe.HasThreadMessageServer());
    // The cast turns the dialog into its server base, so that two pointers of the same type are
    // compared and equality means the same object.
    EXPECT_EQ(probe.ThreadMessageServer(), dynamic_cast<CThreadMessageServer*>(panel->Dialog()));
    EXPECT_FALSE(Module<CTessilProbe>(L"Lone").HasThreadMessageServer()) << "a plain module dialog is no server";
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 300, L"Module Info");
    // 0 entries added, and the menu still holds just the one it started with.
    EXPECT_EQ(probe.BuildContextMenu(&menu), 0);
    EXPECT_EQ(menu.GetMenuItemCount(), 1);
    menu.DestroyMenu();
}

// Extends the window fixture with what the filter editor needs: a filter definition file whose
// path is in the sea, and a main frame as parent of the filter view.
class FilterMenuTest : public ProcModuleWindowsTest {
protected:
    void SetUp() override {
        ProcModuleWindowsTest::SetUp();
        // A copy in a temporary folder, so that nothing a test does with the filters can change
        // the shared test data.
        std::filesystem::copy_file(TestData() + "/rawfilters.xml", folder.Path() / "rawfilters.xml");
        // Entered before a test builds its tree, so the path is there by the time the filter
        // modules are created.
        CSeaBase::ApplicationSea()->LookupSetString(Filter::filtergroupdef_name, folder.File("rawfilters.xml"), 0);
        // The filter view is a child of the main program's frame.
        m_main = new CMDIFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(m_main->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 700)));
        AfxSetMainWnd(m_main);
    }
    // Ends things in reverse: the modules go while the frame still exists, then the main window
    // pointer is cleared before the frame is destroyed. DestroyWindow also deletes the frame
    // object, so m_main must not be used after it.
    void TearDown() override {
        tree.Destroy();
        AfxSetMainWnd(nullptr);
        m_main->DestroyWindow();
        ProcModuleWindowsTest::TearDown();
    }

    // As a member it outlives TearDown, so the filter file remains until the tree is gone.
    platform::testing::TempFolder folder;
    CMDIFrameWnd* m_main = nullptr;
};

// Runs the same menu checks on two different module classes against the one editor of the filter
// hub. Values needs no wires, because no signal is sent in this test.
TEST_F(FilterMenuTest, BothFilterModulesOfferTheEditorAndTheFilterViewChecked) {
    tree.Build({{L"Root.Modules", L"CTessilSource Source Source"},
                {L"Root.Modules", L"CRawFilter Filter Filter"},
                {L"Root.Modules", L"CTessilSink Sink Sink"},
                {L"Source.Modules", L"CtOutputWire Out Raw 21"},
                {L"Filter.Modules", L"CtInputWire Input Raw 17"},
                {L"Filter.Modules", L"CtOutputWire Output Filtered 21"},
                {L"Sink.Modules", L"CtInputWire In Filtered 17"},
                {L"Root.Modules", L"CCVFilterModule Values Values"}});
    CRawFilterEditor* editor = CFilterHub::Instance().Editor();
    ASSERT_NE(editor, nullptr);
    std::wstring const filter = W(TessilLoadString(tessil_text::Filter)) + L"...";
    std::wstring const inUse = W(TessilLoadString(tessil_text::FiltersInUse));
    // A text that failed to load would be empty and could match an equally empty menu entry
    // further down.
    EXPECT_FALSE(inUse.empty());
    for (CModule* module : {tree.Find(L"Filter"), tree.Find(L"Values")}) {
        SCOPED_TRACE(W(module->Name()));
        for (bool open : {false, true}) {
            // Entry 2 toggles the view, so it is called only when the state differs. For each
            // module the first pass finds the view closed and does nothing, and the second opens
            // it.
            if (open != editor->FilterViewOpen())
                module->ProcessContextMenu(2);
            ASSERT_EQ(editor->FilterViewOpen(), open) << "entry 2 switches the filter view";
            CMenu menu;
            ASSERT_TRUE(menu.CreatePopupMenu());
            menu.AppendMenu(MF_STRING, 700, L"Module Info");
            EXPECT_EQ(module->BuildContextMenu(&menu), 2);
            EXPECT_EQ(MenuEntries(menu),
                      (std::vector<std::pair<UINT, std::wstring>>{{701, filter}, {700, L"Module Info"}, {702, inUse}}));
            // Looked up by id, since the checked entry is the one numbered 702. The mark has to
            // follow the view: absent in the first pass, present in the second.
            EXPECT_EQ((menu.GetMenuState(702, MF_BYCOMMAND) & MF_CHECKED) != 0, open);
            menu.DestroyMenu();
        }
        // Closes the view again, so that the next module also starts from the closed state its
        // first pass expects.
        module->ProcessContextMenu(2);
    }
    // The popup shows the editor's sheet.
    tree.Find(L"Values")->OnPopupDialog();
    EXPECT_TRUE(editor->SheetVisible());
}

}  // namespace
