// The windows of the centre's plug-ins on Qt's offscreen platform, opened as their modules open
// them, driven by clicks and pictured to PNGs.

#include "CentreRig.h"
#include "DecoderRig.h"

#include "command-centre/dialects/RetypeDialect.h"
#include "command-centre/dialects/ShiftTestDialects.h"
#include "command-centre/plugins/SerialPlugins.h"
#include "command-centre/plugins/SgwEgwPlugin.h"
#include "command-centre/plugins/TestKindPlugins.h"
#include "command-centre/centre/ManualErrorCode.h"
#include "command-centre/ui/AutoSerialWnd.h"
#include "command-centre/ui/ManualErrorCodeWnd.h"
#include "command-centre/ui/RetypeWnd.h"
#include "command-centre/ui/SeverityTestKindWnd.h"
#include "command-centre/ui/SgwEgwPluginWnd.h"
#include "command-centre/ui/TestKindWnd.h"

#include "module-framework/TestRunState.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"

#include "FacettaTestSupport.h"

#include "module-framework/CommandNames.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Opens plug-in windows through a module command or OnPopupDialog, fetches them with DialectWindow
// and drives their controls, then checks that each click reached the plug-in, its stored settings
// or the centre. Modules that need only a parent and a dispatcher hang in a PluginWindowTree;
// those that react to decoded lines or test runs live in a CentreRig, where Settle follows a line
// whose effects must be complete before the next step. The application sea, the plug-in clock and
// the kind of measurement are shared between tests, so tests that depend on them set them first or
// clear them afterwards.
class PluginWindows : public ::testing::Test {
protected:
    void SetUp() override { facettatest::StartWindowsAndSeas(); }
};

// A minimal module tree for windows that need no running centre. The dispatcher is declared ahead
// of root, so C++ destroys root first and the address root was given stays valid until then.
struct PluginWindowTree {
    PluginWindowTree() {
        root.ConnectCommandDispatcher(&dispatcher);
        root.Create(L"Root", nullptr);
    }
    CCommandDispatcher dispatcher;
    CModule root;
};

TEST_F(PluginWindows, ManualErrorCodeSendsTheFieldAsItStands) {
    PluginWindowTree tree;
    pluvettest::StubCentre centre;
    // The stub stands in for the receiver of the window's command and records each call, so the
    // test can compare what was sent without a real centre.
    tree.dispatcher.AddClient(mcAblaufsteuerKommando, &centre, AsCommandHandler(&pluvettest::StubCentre::OnCommand),
                              L"centre", nullptr);
    auto* module = pluvettest::AddModule<CManualErrorCode>(tree.root, L"Manual", L"Manual error code");
    EXPECT_EQ(module->MinUserLevel(), 0);

    // The window is opened by command name here, not through OnPopupDialog. The second argument is
    // 0 for this ordinary opening; the later request for a modal window passes 1.
    EXPECT_EQ(tree.dispatcher.ProcessCommand(L"DefectReportManualInput", 0, nullptr, nullptr), 0);
    auto* dialog = dynamic_cast<CManualErrorCodeWnd*>(DialectWindow(*module));
    // ASSERT leaves the test at once, which matters because the following lines dereference the
    // pointer; a failed EXPECT would carry on into a null dialog.
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsWindow());
    CString title;
    dialog->GetWindowText(title);
    EXPECT_EQ(std::wstring(title.GetString()), L"Manual error code");
    EXPECT_EQ(std::wstring(facettatest::ControlText(*dialog, IDCANCEL).GetString()), L"Close");

    // Several codes go as one text, an empty field as an empty text; the window stays open.
    dialog->SetDlgItemText(CManualErrorCodeWnd::IdCode, L"12,17");
    ASSERT_TRUE(facettatest::ClickControl(*dialog, CManualErrorCodeWnd::IdSend));
    dialog->SetDlgItemText(CManualErrorCodeWnd::IdCode, L"");
    ASSERT_TRUE(facettatest::ClickControl(*dialog, CManualErrorCodeWnd::IdSend));
    // Two clicks must give two calls. If an empty field were held back, only the "12,17" call
    // would be here and the size check would stop the test before calls[1] is read.
    ASSERT_EQ(centre.calls.size(), 2u);
    EXPECT_EQ(centre.calls[0].code, 25u);
    EXPECT_EQ(centre.calls[0].text, L"12,17");
    EXPECT_EQ(centre.calls[1].text, L"");
    EXPECT_TRUE(dialog->IsWindow());
    // This text is typed but never sent, so finding it in the module after the close shows that
    // closing alone hands the field over.
    dialog->SetDlgItemText(CManualErrorCodeWnd::IdCode, L"4711");
    EXPECT_GT(facettatest::RenderPicture(*dialog, "manual-error-code.png"), 1000u);

    // A modal request over the open window opens no second one.
    EXPECT_EQ(tree.dispatcher.ProcessCommand(L"DefectReportManualInput", 1, nullptr, nullptr), 0);
    EXPECT_FALSE(dialog->Modal());
    EXPECT_TRUE(dialog->IsWindow());

    // Closed, the field keeps its text for the next opening.
    ASSERT_TRUE(facettatest::ClickControl(*dialog, IDCANCEL));
    // Only the window is gone, not the object: the same pointer is asked again after
    // OnPopupDialog, so the module has to keep the dialog object and reopen it.
    EXPECT_FALSE(dialog->IsWindow());
    EXPECT_EQ(std::wstring(module->Code().GetString()), L"4711");
    module->OnPopupDialog();
    ASSERT_TRUE(dialog->IsWindow());
    EXPECT_EQ(std::wstring(facettatest::ControlText(*dialog, CManualErrorCodeWnd::IdCode).GetString()), L"4711");
    dialog->Close();
}

using pluvettest::CentreRig;

// Copies the text into a std::wstring before the temporary CString goes, so a field compares
// directly with a wide literal.
std::wstring Field(CWnd& window, int id) { return facettatest::ControlText(window, id).GetString(); }

// The bound catches a picture that is missing or nearly empty; what it shows is not compared.
// EXPECT lets the test go on to its remaining checks and cleanup.
void Picture(CWnd& window, char const* name) { EXPECT_GT(facettatest::RenderPicture(window, name), 2000u) << name; }

TEST_F(PluginWindows, GearShiftWindowShowsTheLastShiftAndTakesTheOption) {
    CSgwEgwPluginWnd* window = nullptr;
    {
        CCommandCenterPluginSgwEgw* plugin = nullptr;
        // The callback has to run while the rig is being built, since plugin is used right after
        // it. The centre's plug-in owns the window, while the decoder's dialect is added so that
        // the "SGW" line can be understood.
        CentreRig rig(true, true, false, false, [&](CentreRig& r) {
            plugin = r.Add<CCommandCenterPluginSgwEgw>(*r.centre, L"Shift", L"Shift");
            r.Add<CVyrDecoderPluginSgwEgw>(*r.decoder, L"ShiftDialect", L"ShiftDialect");
        });
        plugin->OnPopupDialog();
        window = dynamic_cast<CSgwEgwPluginWnd*>(DialectWindow(*plugin));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->IsWindow());
        EXPECT_EQ(Field(*window, CSgwEgwPluginWnd::IdOutName), L"");
        ASSERT_EQ(rig.Line(L"Insert:SHIFT"), std::vector<std::wstring>{L"1"});
        ASSERT_TRUE(rig.Settle());
        // Refreshed by the next "SGW" while open.
        ASSERT_EQ(rig.Line(L"SGW:2.F2 Gear9"), std::vector<std::wstring>{L"1"});
        EXPECT_EQ(Field(*window, CSgwEgwPluginWnd::IdOutName), L"2");
        EXPECT_EQ(Field(*window, CSgwEgwPluginWnd::IdOutParameter), L"Force.F2");
        EXPECT_EQ(Field(*window, CSgwEgwPluginWnd::IdInName), L"?");
        EXPECT_EQ(Field(*window, CSgwEgwPluginWnd::IdInParameter), L"Force.F1");
        Picture(*window, "sgw-egw-plugin.png");
        ASSERT_TRUE(facettatest::ClickControl(*window, CSgwEgwPluginWnd::IdSeparate));
        ASSERT_TRUE(facettatest::ClickControl(*window, IDOK));
        EXPECT_FALSE(window->IsWindow());
        EXPECT_EQ(plugin->SeparateResults(), 1);
        rig.Settle();
    }
    // The key starts with the module name passed to Add. It is deleted after the inner block has
    // destroyed the rig, so the separate-results choice does not carry over into a later test.
    CSeaBase::ApplicationSea()->Delete(L"Shift-Optionen");
}

// A fixed clock for the serial examples: 3 February 2025, 14:05:09 local time. Because the fields
// are local, the expected strings are the same in every time zone.
std::time_t PictureTime() {
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, so 125 and 1 mean February 2025, written as
    // "2502" in the serials.
    local.tm_year = 125;
    local.tm_mon = 1;
    local.tm_mday = 3;
    local.tm_hour = 14;
    local.tm_min = 5;
    local.tm_sec = 9;
    // A negative value lets mktime work out daylight saving for that date; a fixed flag could
    // shift the hour in some zones.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

TEST_F(PluginWindows, AutoSerialWindowShowsExamplesAndTakesTheSettings) {
    // Set before the window opens, because the examples are already built from the clock when they
    // are first read.
    pluvet::SetPluginClock(PictureTime);
    PluginWindowTree tree;
    auto* plugin = pluvettest::AddModule<CCommandCenterPluginAutoSerial>(tree.root, L"AutoSerial", L"AutoSerial");
    // The prefix is set but not yet switched on, so the first examples must appear without "K-".
    // The counter value 7 shows as "0007", padded to four digits.
    plugin->Options().prefix = L"K-";
    plugin->SetCounter(7);
    plugin->OnPopupDialog();
    auto* window = dynamic_cast<CAutoSerialWnd*>(DialectWindow(*plugin));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    EXPECT_EQ(Field(*window, CAutoSerialWnd::IdExample0), L"250203-14.05");
    EXPECT_EQ(Field(*window, CAutoSerialWnd::IdExample1), L"250203-140509");
    EXPECT_EQ(Field(*window, CAutoSerialWnd::IdExample2), L"250203.0007");
    EXPECT_FALSE(facettatest::ControlEnabled(*window, CAutoSerialWnd::IdPrefix));
    // The prefix check box takes the values and shows the prefix in the examples.
    ASSERT_TRUE(facettatest::ClickControl(*window, CAutoSerialWnd::IdWithPrefix));
    EXPECT_TRUE(facettatest::ControlEnabled(*window, CAutoSerialWnd::IdPrefix));
    EXPECT_EQ(Field(*window, CAutoSerialWnd::IdExample1), L"K-250203-140509");
    ASSERT_TRUE(facettatest::ClickControl(*window, CAutoSerialWnd::IdResetCounter));
    EXPECT_EQ(Field(*window, CAutoSerialWnd::IdExample2), L"K-250203.0001");
    // "Apply" raises the digits to 2.
    window->SetDlgItemText(CAutoSerialWnd::IdDigits, L"1");
    // The radio buttons map to format numbers: this one gives format 2, and IdDateTime gives 0 in
    // the next test. With the digits raised from 1 to 2, the reset counter 1 shows as ".01".
    ASSERT_TRUE(facettatest::ClickControl(*window, CAutoSerialWnd::IdCounter));
    ASSERT_TRUE(facettatest::ClickControl(*window, CAutoSerialWnd::IdApply));
    EXPECT_EQ(plugin->Options().counterDigits, 2);
    EXPECT_EQ(plugin->Options().format, 2);
    EXPECT_EQ(Field(*window, CAutoSerialWnd::IdExample2), L"K-250203.01");
    Picture(*window, "auto-serial.png");
    ASSERT_TRUE(facettatest::ClickControl(*window, CAutoSerialWnd::IdGenerate));
    ASSERT_TRUE(facettatest::ClickControl(*window, IDOK));
    EXPECT_FALSE(window->IsWindow());
    EXPECT_EQ(plugin->Options().generateAtInsert, 0);
    // An empty clock replaces PictureTime; otherwise later tests in this process would still run
    // in February 2025.
    pluvet::SetPluginClock({});
}

TEST_F(PluginWindows, AutoSerialFormatWithoutSeparatorsChecksNoButtonAndStays) {
    pluvet::SetPluginClock(PictureTime);
    PluginWindowTree tree;
    auto* plugin = pluvettest::AddModule<CCommandCenterPluginAutoSerial>(tree.root, L"AutoSerial", L"AutoSerial");
    // Format 3 has no radio button in the window. GetCheckedRadioButton then returns 0, and Apply
    // must not mistake that for a choice and overwrite the 3.
    plugin->Options().format = 3;
    plugin->OnPopupDialog();
    auto* window = dynamic_cast<CAutoSerialWnd*>(DialectWindow(*plugin));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetCheckedRadioButton(CAutoSerialWnd::IdDateTime, CAutoSerialWnd::IdCounter), 0);
    ASSERT_TRUE(facettatest::ClickControl(*window, CAutoSerialWnd::IdApply));
    EXPECT_EQ(plugin->Options().format, 3);
    // The same moment as "250203-140509" but without the dash, which shows that format 3 still
    // takes effect after Apply.
    EXPECT_EQ(std::wstring(plugin->BuildSerial(nullptr, -1).GetString()), L"250203140509");
    // Once a button is picked, the hidden format gives way and OK stores 0.
    ASSERT_TRUE(facettatest::ClickControl(*window, CAutoSerialWnd::IdDateTime));
    ASSERT_TRUE(facettatest::ClickControl(*window, IDOK));
    EXPECT_EQ(plugin->Options().format, 0);
    pluvet::SetPluginClock({});
}

TEST_F(PluginWindows, RetypeWindowListsTheTableAndWritesTheSettings) {
    // Cleared before the rig creates the dialect, so it cannot start with values left by another
    // test.
    for (wchar_t const* key : {L"RetypePlugin-SernrAendern", L"RetypePlugin-AdditionalInfoName"})
        CSeaBase::ApplicationSea()->Delete(key);
    CVyrDecoderPluginRetype* dialect = nullptr;
    CentreRig rig(true, true, false, false, [&](CentreRig& r) {
        dialect = r.Add<CVyrDecoderPluginRetype>(*r.decoder, L"RetypeDialect", L"RetypeDialect");
    });
    ASSERT_EQ(rig.Line(L"Insert:SHIFT"), std::vector<std::wstring>{L"1"});
    ASSERT_TRUE(rig.Settle());
    // One key holds two values by index: 0 is whether the serial is changed, 1 is the position
    // from which it is overwritten.
    CSeaBase::ApplicationSea()->LookupSetBool(L"RetypePlugin-SernrAendern", false, 0);
    CSeaBase::ApplicationSea()->LookupSetInt(L"RetypePlugin-SernrAendern", 5, 1);
    EXPECT_EQ(dialect->SerialPosition(), 5) << "before the window shows it, the stored setting";
    dialect->OnPopupDialog();
    EXPECT_EQ(dialect->SerialPosition(), 5);
    auto* window = dynamic_cast<CRetypeWnd*>(DialectWindow(*dialect));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    auto* table = static_cast<CListBox*>(window->GetDlgItem(CRetypeWnd::IdTable));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetCount(), 4);
    CString line;
    table->GetText(2, line);
    EXPECT_EQ(std::wstring(line.GetString()), L"Typ TC bis Severity 3");
    EXPECT_EQ(Field(*window, CRetypeWnd::IdType), L"SHIFT");
    EXPECT_EQ(Field(*window, CRetypeWnd::IdInfoName), L"re-typed");
    // The position row as the dialog resource numbers it.
    EXPECT_EQ(Field(*window, 1266), L"Ab Zeichen-Position");
    EXPECT_EQ(Field(*window, 1268), L"5");
    // The label says that counting starts at 0, so the stored 5 means the sixth character of the
    // serial.
    EXPECT_EQ(Field(*window, 1269), L"(z\u00e4hlt ab 0)");
    EXPECT_EQ(Field(*window, 1267), L"mit neuen Typ-Namen \u00fcberschreiben");
    EXPECT_FALSE(facettatest::ControlEnabled(*window, CRetypeWnd::IdPosition));
    ASSERT_TRUE(facettatest::ClickControl(*window, CRetypeWnd::IdChangeSerial));
    EXPECT_TRUE(facettatest::ControlEnabled(*window, CRetypeWnd::IdPosition));
    EXPECT_TRUE(dialect->ChangeSerial()) << "the click takes the option";
    window->SetDlgItemText(CRetypeWnd::IdPosition, L"2");
    window->SetDlgItemText(CRetypeWnd::IdInfoName, L"Umcodiert");
    ASSERT_TRUE(facettatest::ClickControl(*window, CRetypeWnd::IdApply));
    EXPECT_TRUE(window->IsWindow());
    // ReadSettings is called on the class, not on the open dialect, so this checks what Apply
    // stored and not merely what the window or the object holds.
    auto const settings = CVyrDecoderPluginRetype::ReadSettings();
    EXPECT_TRUE(settings.changeSerial);
    EXPECT_EQ(settings.serialPosition, 2);
    EXPECT_EQ(std::wstring(settings.infoName.GetString()), L"Umcodiert");
    // The reply of a retype shows at once.
    ASSERT_EQ(rig.Line(L"Retype"), std::vector<std::wstring>{L"0"});
    EXPECT_EQ(Field(*window, CRetypeWnd::IdReply), L"xxx");
    EXPECT_EQ(dialect->SerialPosition(), 2);
    Picture(*window, "retype.png");
    ASSERT_TRUE(facettatest::ClickControl(*window, CRetypeWnd::IdRefresh));
    EXPECT_EQ(Field(*window, CRetypeWnd::IdReply), L"") << "a refresh empties the last reply";
    EXPECT_TRUE(dialect->LastReply().IsEmpty());
    ASSERT_TRUE(facettatest::ClickControl(*window, IDCANCEL));
    EXPECT_FALSE(window->IsWindow());
    // Longer than the list at the start: it also clears keys the test never sets by name, so
    // nothing the plug-in may have stored there remains.
    for (wchar_t const* key :
         {L"RetypePlugin-SernrAendern", L"RetypePlugin-AdditionalInfoName", L"RetypePlugin-AltesArchivSchreiben",
          L"RetypePlugin-FehlerLoeschen", L"LongResultNameRetyped"})
        CSeaBase::ApplicationSea()->Delete(key);
}

TEST_F(PluginWindows, TestKindWindowEditsDefaultAndAssociations) {
    // The run's kind as a fresh start has it, whatever an earlier test left.
    McSetArtDerMessung(1);
    CSeaBase::ApplicationSea()->Delete(L"Kinds-Associations");
    // A stored association is the quoted name followed by the kind number. This one becomes row 0,
    // with entry 3 selected in its kind column.
    CSeaBase::ApplicationSea()->AddListLine(L"Kinds-Associations", L"\"Audit\" 3");
    CCommandCenterPluginTestKindSelector* plugin = nullptr;
    {
        CentreRig rig(false, true, false, false, [&](CentreRig& r) {
            plugin = r.Add<CCommandCenterPluginTestKindSelector>(*r.centre, L"Kinds", L"Kinds");
        });
        // The flow's name adds the second row, so the list shows "Audit" from the setting and
        // "Endurance" from here.
        rig.Flow(18, L"Endurance");
        plugin->OnPopupDialog();
        auto* window = dynamic_cast<CTestKindWnd*>(DialectWindow(*plugin));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->IsWindow());
        ASSERT_EQ(window->List().GetItemCount(), 2);
        EXPECT_EQ(std::wstring(window->List().GetItemText(1, 0).GetString()), L"Endurance");
        EXPECT_EQ(window->List().GetComboCurSel(0, 1), 3);
        EXPECT_EQ(Field(*window, CTestKindWnd::IdDefault), L"Production");
        Picture(*window, "test-kind-selector.png");
        std::vector<CString> boxes;
        // The hook takes the place of the help box: it keeps the text and answers IDOK, so the
        // click returns without waiting for a user.
        auto const previous = platform::SetMessageBoxHook([&](CString const& text, CString const&, UINT) {
            boxes.push_back(text);
            return IDOK;
        });
        ASSERT_TRUE(facettatest::ClickControl(*window, CTestKindWnd::IdHelp));
        // Put back as soon as the click is done, because the hook refers to the local vector
        // boxes.
        platform::SetMessageBoxHook(previous);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].Find(L"search for \u201cKinds-Associations\u201d."), -1);
        auto* box = static_cast<CComboBox*>(window->GetDlgItem(CTestKindWnd::IdDefault));
        box->SetCurSel(box->FindStringExact(-1, L"Reference"));
        // Row 1 is "Endurance" and column 1 its kind. Entry 4 comes back as kind 4 in
        // Associations()[1] after OK.
        window->List().SetComboSelection(1, 1, 4);
        ASSERT_TRUE(facettatest::ClickControl(*window, IDOK));
        EXPECT_FALSE(window->IsWindow());
        EXPECT_EQ(plugin->DefaultKind(), 2);
        EXPECT_EQ(plugin->Associations()[1], CCommandCenterPluginTestKindSelector::Association(L"Endurance", 4));
        // A kind is chosen for this run: the new default does not change it.
        EXPECT_EQ(McGetArtDerMessung(), 1);
    }
    for (wchar_t const* key : {L"Kinds-Associations", L"Kinds-OpMode", L"Kinds-DefaultTestKind"})
        CSeaBase::ApplicationSea()->Delete(key);
}

TEST_F(PluginWindows, SeverityKindWindowColoursTheKindsAndShowsTheLastTest) {
    CSeaBase::ApplicationSea()->Delete(L"Severity-ResultingTestKinds");
    CCommandCenterPluginSeverityTestKind* plugin = nullptr;
    CentreRig rig(true, true, false, false, [&](CentreRig& r) {
        plugin = r.Add<CCommandCenterPluginSeverityTestKind>(*r.centre, L"Severity", L"Severity kinds");
    });
    // Each pair is a severity and its kind, and the rows follow the same order: changing row 3
    // below changes KindOf(3) from 4 to 12.
    plugin->Kinds() = {{0, 1}, {1, 2}, {2, 13}, {3, 4}};
    ASSERT_EQ(rig.Line(L"Insert:SHIFT"), std::vector<std::wstring>{L"1"});
    ASSERT_TRUE(rig.Settle());
    plugin->OnPopupDialog();
    auto* window = dynamic_cast<CSeverityTestKindWnd*>(DialectWindow(*plugin));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsWindow());
    ASSERT_EQ(window->List().GetItemCount(), 4);
    // Both start at 1, which is neither expected background, so a call that left back untouched
    // would fail the comparison.
    COLORREF text = 1;
    COLORREF back = 1;
    ASSERT_TRUE(window->List().GetItemColors(1, 1, text, back));
    // A COLORREF is laid out as 0x00BBGGRR, so this is full red and green with blue 0x64: a light
    // yellow. Row 2 below stays white.
    EXPECT_EQ(back, 0x64FFFFu);
    ASSERT_TRUE(window->List().GetItemColors(2, 1, text, back));
    EXPECT_EQ(back, 0xFFFFFFu);
    // The threshold 5 names no severity group of the type: nothing selected.
    auto* threshold = static_cast<CComboBox*>(window->GetDlgItem(CSeverityTestKindWnd::IdThreshold));
    EXPECT_EQ(threshold->GetCurSel(), -1);
    EXPECT_EQ(threshold->GetCount(), 4);
    // The last test's severities and kind show in the open window.
    rig.shop.DismissErrors();
    // Errors are dismissed first, so this single entry decides the severity shown after the test
    // ends.
    rig.shop.AddErrorEntry(QClavis(1, 2000, -1, -1, -1, -1), 12, 1, 1, 0, 0);
    ASSERT_EQ(rig.Line(L"EndOfTest"), std::vector<std::wstring>{L"1"});
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(Field(*window, CSeverityTestKindWnd::IdLastSeverity), L"2: Limit violated");
    EXPECT_EQ(Field(*window, CSeverityTestKindWnd::IdLastKind), L"Reference");
    Picture(*window, "severity-test-kind.png");
    // The box has four entries, so its index is at most 3; the 7 expected after Apply must come
    // from the entry's severity number, not its place in the list.
    threshold->SetCurSel(threshold->FindStringExact(-1, L"7: Worn"));
    window->List().SetComboSelection(3, 1, 12);
    ASSERT_TRUE(facettatest::ClickControl(*window, CSeverityTestKindWnd::IdApply));
    EXPECT_EQ(plugin->Threshold(), 7);
    EXPECT_EQ(plugin->KindOf(3), 12);
    EXPECT_EQ(CSeaBase::ApplicationSea()->IsListEntry(L"Severity-ResultingTestKinds"), true);
    ASSERT_TRUE(facettatest::ClickControl(*window, IDCANCEL));
    EXPECT_FALSE(window->IsWindow());
    CSeaBase::ApplicationSea()->Delete(L"Severity-ResultingTestKinds");
}

}  // namespace
