// The value inspector dialog and the ratio archiver's Ratios page offscreen, over the type of
// testdata/inspector.lake. Pictures go to the picture folder.
#include "evaluation/ParamDbArchivator.h"
#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"
#include "evaluation/ui/ParamDbArchivatorDlg.h"
#include "evaluation/ui/ValueInspector.h"

#include "VerdanTestSupport.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"
#include "module-framework/ui/DialogModule.h"
#include "module-framework/ModuleMaker.h"

#include "Bellcove/SeaBase.h"
#include "Dunmere/QtParamServer.h"
#include "Sibrant/Clavis.h"

#include "platform/core/CodePage.h"
#include "platform/core/Resources.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Unattended.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using I = CQEvValueInspector;

// ProcessCommand takes its arguments as a bare int pointer, so the key is laid out as six
// consecutive ints in component order. The array must outlive the call that reads it.
std::array<int, 6> Parts(CClavis const& key) { return {key[0], key[1], key[2], key[3], key[4], key[5]}; }

// Both fixtures run on this ground: a main frame, the lake, a value store with one single value
// and one track, and a root module wired to the dispatcher. Tests reach the dialog mainly through
// dispatcher commands. No inspector exists until Make is called, so a derived fixture can use the
// same ground for another module.
class InspectorUiTest : public ::testing::Test {
protected:
    // The order matters: the lake has to be filled before the tables are read from it. A failed
    // ASSERT leaves SetUp early and skips the test body, yet TearDown still runs, so that must
    // cope with a half-built fixture.
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        m_seas = std::make_unique<seatest::ScopedSeas>();
        m_main = new CMDIFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(m_main->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 760)));
        AfxSetMainWnd(m_main);
        // The frame object is gone once its window is destroyed, so TearDown tests and destroys
        // this handle and leaves the pointer alone.
        m_mainHwnd = m_main->m_hWnd;
        CParameterLake::Lake().clear();
        ASSERT_TRUE(CParameterLake::Lake().read(CString(verdantest::Fixture("inspector.lake").wstring().c_str())));
        ASSERT_TRUE(m_instance.ReadTablesFromCandidateLake());
        // The server is handed the address of a fixture member, so TearDown has to release it
        // before the fixture itself is destroyed.
        CEvStoreServer<CQEvValueStore>::Object().RegisterDefault(nullptr, &m_values);
        // The single value: 12.5 for parameter 150 of 1001. In this key the fifth component is the
        // instrument parameter, which is what InstrParam() returns.
        m_values.SingleValueMap()[QClavis(1, 1001, 1, 1, 150, 7)] =
            QEvStoreSValue(12.5f, 1200.0f, QVInstrumentParam::evalUpper, 20.0f, 11.0f);
        // The track: i runs from 0 to 4 and gives values 60 to 64 at 1100 to 1500. All stay below
        // the upper limit of 70 set on each point. The report test counts on exactly five points.
        for (int i = 0; i < 5; ++i) {
            QEvStoreTrackPoint& p = m_values.TrackScalarStore().InsertValue(
                QClavis(1, 2001, 1, 1, 152, 7), 1100 + 100 * i, 60.0f + static_cast<float>(i), CMeasuringUnit(), 22,
                SignalBase::measuring_expire_t(1), 1);
            p.LimitState = 2;
            p.UpperLimit = 70.0f;
        }
        m_root.ConnectCommandDispatcher(&m_dispatcher);
        m_root.Create(L"Root", nullptr);
    }
    // Takes things down from the outside in: balloon and dialog window, module, value store,
    // tables, lake, main window, seas. The null check on the dialog covers tests that never called
    // Make; deleting a null m_module does nothing.
    void TearDown() override {
        if (m_dialog != nullptr) {
            m_dialog->Balloon().Close();
            m_dialog->CloseWindow();
        }
        // Messages posted by the closing windows are worked off here, while the module and its
        // dialog still exist.
        platform::ui::PumpPending();
        // The root lets go of its modules before the module is deleted, so it holds no pointer to
        // a deleted object.
        m_root.SubModules().RemoveAll();
        delete m_module;
        CEvStoreServer<CQEvValueStore>::Object().Release(-1);
        m_instance.PurgeTables();
        CParameterLake::Lake().clear();
        AfxSetMainWnd(nullptr);
        // IsWindow is false for a null handle too, which covers a SetUp that failed before the
        // frame was created.
        if (::IsWindow(m_mainHwnd))
            ::DestroyWindow(m_mainHwnd);
        platform::ui::PumpPending();
        // The seas outlast the module, the windows and the last round of messages, so a setting
        // looked up during the teardown still finds them.
        m_seas.reset();
    }
    // Builds the dialog module from a specification such as "CQEvValueInspector=Insp". The part
    // after the equals sign becomes the prefix of the dialog's settings, as in "Insp-Quinter".
    // Call it once per test: TearDown deletes just the module remembered last. The checks are
    // EXPECT because ASSERT needs a function returning void.
    I& Make(std::wstring const& name = L"Insp") {
        std::wstring const spec = L"CQEvValueInspector=" + name;
        CModule* module =
            CModuleMaker::CreateModule(L"CDialogModule", spec.c_str(), L"Inspector", nullptr, 12, &m_root, nullptr);
        EXPECT_NE(module, nullptr);
        m_module = dynamic_cast<CDialogModule*>(module);
        m_module->PostCreate();
        m_dialog = dynamic_cast<I*>(m_module->Dialog());
        EXPECT_NE(m_dialog, nullptr);
        return *m_dialog;
    }
    // "HalloInspektorQ" with the key, then the posted search.
    void Hallo(CClavis const& key) {
        std::array<int, 6> parts = Parts(key);
        m_dispatcher.ProcessCommand(L"HalloInspektorQ", 1, parts.data(), nullptr);
        // The command merely posts the search. Without pumping, the assertions that follow would
        // see the state before it.
        platform::ui::PumpPending();
    }
    // Reads a key setting back without writing, so that tests can check what the dialog stored
    // independently of the dialog's own state.
    CClavis Stored(wchar_t const* name) {
        CClavis key;
        key.SeaLookup(lookup::readonly, name);
        return key;
    }
    std::wstring ReportBox() { return facettatest::ControlText(*m_dialog, I::IdReport).GetString(); }

    // Held by pointer so that TearDown can choose the moment the seas end, instead of leaving it
    // to member destruction.
    std::unique_ptr<seatest::ScopedSeas> m_seas;
    CMDIFrameWnd* m_main = nullptr;
    HWND m_mainHwnd = nullptr;
    CQtParamInstance m_instance;
    // Registered with the store server by address: it must stay in place from SetUp until the
    // Release in TearDown.
    CQEvValueStore m_values;
    CCommandDispatcher m_dispatcher;
    CModule m_root;
    // Owned by the fixture and deleted in TearDown, after the root has dropped it.
    CDialogModule* m_module = nullptr;
    // Borrowed from m_module, never deleted here. It stays null until Make is called, which
    // TearDown relies on.
    I* m_dialog = nullptr;
};

}  // namespace

TEST_F(InspectorUiTest, HalloInspektorQOpensTheDialogOnTheKeyWithReportAndCurves) {
    I& dialog = Make();
    EXPECT_FALSE(dialog.IsOpen());
    Hallo(CClavis(1, 2001, 1, 1, 152, 7));
    ASSERT_TRUE(dialog.IsOpen());
    EXPECT_EQ(dialog.KeySelector().retrieve(), CClavis(1, 2001, 1, 1, 152, 7));
    EXPECT_EQ(dialog.ResultState(), CQEvValueInspectorLookup::stateFound);
    // The box is compared with the lookup's own text first, then searched for the point count, so
    // a wrong report and a report wrongly displayed fail on different lines.
    EXPECT_EQ(ReportBox(), std::wstring(dialog.Lookup().ReportText().GetString()));
    EXPECT_NE(ReportBox().find(L"Track with 5 points in 1 dimension(s)."), std::wstring::npos);
    EXPECT_TRUE(dialog.Balloon().OnScreen());
    EXPECT_GT(facettatest::RenderPicture(dialog, "value-inspector-track.png"), 0u);

    // "Show curves" cleared closes the balloon; set again, the lookup opens it again.
    ASSERT_TRUE(facettatest::ClickControl(dialog, I::IdShowCurves));
    EXPECT_FALSE(dialog.Balloon().OnScreen());
    ASSERT_TRUE(facettatest::ClickControl(dialog, I::IdShowCurves));
    // Clearing the box closes the balloon within the click, but reopening goes through a lookup,
    // which needs its messages pumped first.
    platform::ui::PumpPending();
    EXPECT_TRUE(dialog.Balloon().OnScreen());
}

TEST_F(InspectorUiTest, AnInstrumentsOnlyParameterIsFilledInAndOneOfTwoIsNot) {
    I& dialog = Make();
    // The -1 leaves the parameter open. Instrument 2001 has one parameter here, so 152 is filled
    // in, both in the lookup's key and in the selector control.
    Hallo(CClavis(1, 2001, 1, 1, -1, 7));
    EXPECT_EQ(dialog.Lookup().Key(), CClavis(1, 2001, 1, 1, 152, 7));
    EXPECT_EQ(dialog.KeySelector().retrieve().InstrParam(), 152);
    // Instrument 1001 has more than one parameter, so there is no single choice and the -1 stays
    // in the key.
    Hallo(CClavis(1, 1001, 1, 1, -1, 7));
    EXPECT_EQ(dialog.Lookup().Key(), CClavis(1, 1001, 1, 1, -1, 7));
}

TEST_F(InspectorUiTest, TheHistoryKeepsTheSevenNewestKeysAndSettingsFollowSearchesWithResults) {
    I& dialog = Make();
    CClavis const keys[] = {{1, 1001, 1, 1, 150, 7}, {1, 1001, 1, 1, 151, 7}, {1, 1001, 1, 3, 160, 7},
                            {1, 2001, 1, 1, 152, 7}, {3, 2001, 1, 1, 152, 7}, {3, 2100, 1, 1, 154, 7},
                            {3, 2600, 1, 1, 155, 7}, {3, 3500, 1, 1, 156, 7}};
    for (CClavis const& key : keys)
        Hallo(key);
    // Eight keys went through seven places, newest first: place 0 holds keys[7], place 6 holds
    // keys[1], and keys[0] has dropped out.
    for (size_t i = 0; i < I::kHistory; ++i)
        EXPECT_EQ(dialog.History()[i], keys[7 - i]) << i;
    // A key already known stays where it is.
    Hallo(keys[4]);
    // Place 3 already held keys[4] (7 - 4 = 3). Searching it again neither moves it to the front
    // nor pushes another key out.
    EXPECT_EQ(dialog.History()[0], keys[7]);
    EXPECT_EQ(dialog.History()[3], keys[4]);
    // This setting follows the latest search that had a result, so it changes to keys[4] even
    // though the history order did not.
    EXPECT_EQ(Stored(L"Insp-Quinter"), keys[4]);
    // The settings count from 1 and the history from 0: "Insp-Letzte-1" is History()[0].
    for (unsigned i = 0; i < I::kHistory; ++i)
        EXPECT_EQ(Stored((L"Insp-Letzte-" + std::to_wstring(i + 1)).c_str()), dialog.History()[i]) << i;
    // The recent menu names the keys newest first.
    CMenu* popup = dialog.RecentMenu().GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    CString text;
    popup->GetMenuString(0, text, MF_BYPOSITION);
    // 0x3F sets all six bits, so the expected menu text covers all six components of the key.
    EXPECT_EQ(text, m_instance.FormatClavisText(keys[7], std::bitset<6>(0x3F)));
    // Item ids run on from kFirstRecent by position, which is how OnRecentChosen gets from an id
    // back to a history place.
    EXPECT_EQ(popup->GetMenuItemID(6), I::kFirstRecent + 6);

    // A search without a result writes nothing.
    Hallo(CClavis(1, 1001, 9, 9, 150, 7));
    EXPECT_EQ(dialog.ResultState(), CQEvValueInspectorLookup::stateNotParametrized);
    EXPECT_EQ(Stored(L"Insp-Quinter"), keys[4]);
    EXPECT_EQ(dialog.History()[0], keys[7]);

    // A chosen recent item is looked up; a dismissed menu (0) or an id beyond the seven is not.
    dialog.OnRecentChosen(I::kFirstRecent + 2);
    platform::ui::PumpPending();
    EXPECT_EQ(dialog.Lookup().Key(), keys[5]);
    for (int id : {0, 32772, 32780, -1}) {
        dialog.OnRecentChosen(id);
        // Pumped even though nothing should happen: a search posted by mistake would otherwise go
        // unnoticed.
        platform::ui::PumpPending();
        EXPECT_EQ(dialog.Lookup().Key(), keys[5]) << id;
    }
    // Through the button: a dismissed menu changes nothing, a chosen item is looked up.
    platform::ui::SetUnattended(true);
    ASSERT_TRUE(facettatest::ClickControl(dialog, I::IdRecent));
    platform::ui::SetUnattended(false);
    EXPECT_EQ(dialog.RecentButton().m_nMenuResult, 0);
    EXPECT_EQ(dialog.Lookup().Key(), keys[5]);
    // The choice is arranged before the click, since an open popup menu runs its own message loop
    // and Click returns only when the menu is gone. Item kFirstRecent + 1 is History()[1], that is
    // keys[6].
    platform::ui::WhenPopupMenuOpens([] { EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(I::kFirstRecent + 1)); });
    dialog.RecentButton().Click();
    platform::ui::PumpPending();
    EXPECT_EQ(dialog.RecentButton().m_nMenuResult, static_cast<int>(I::kFirstRecent + 1));
    EXPECT_EQ(dialog.Lookup().Key(), keys[6]);
}

TEST_F(InspectorUiTest, ANewDialogReadsItsKeysAndAClosedOneIgnoresAnInsert) {
    CClavis const last(1, 1001, 1, 1, 150, 7);
    // SeaLookup works on the key it is called on, and last is const, so a temporary copy does the
    // writing. Both settings must be written before Make, because the dialog reads them while it
    // is being created.
    CClavis(last).SeaLookup(lookup::write, L"Insp-Quinter");
    CClavis(3, 2100, 1, 1, 154, 7).SeaLookup(lookup::write, L"Insp-Letzte-2");
    I& dialog = Make();
    EXPECT_EQ(dialog.Lookup().Key(), last);
    EXPECT_EQ(dialog.History()[1], CClavis(3, 2100, 1, 1, 154, 7));
    // Just "Insp-Letzte-2" was written. It lands in place 1, and place 0 stays a default key
    // instead of being closed up.
    EXPECT_EQ(dialog.History()[0], CClavis());
    // The dialog has a key from its settings, so a search would be possible. The command must
    // still neither open it nor produce a report.
    m_dispatcher.ProcessCommand(mcInsertCandidate, 1, nullptr, nullptr);
    platform::ui::PumpPending();
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_TRUE(dialog.Lookup().ReportText().IsEmpty());
}

TEST_F(InspectorUiTest, BadInputIsRefusedWithoutReadingPastABuffer) {
    // Set up before the dialog and the command, so that the message about the missing key is
    // caught.
    verdantest::OutputCapture output;
    // With 120 characters the setting names grow to 128 ("-Quinter") and 129 ("-Letzte-1").
    // Reading them back under the full names shows that nothing was cut off.
    std::wstring const name(120, L'Q');
    I& dialog = Make(name);
    // A null argument in place of the six ints: the command reports it and leaves the dialog
    // closed.
    m_dispatcher.ProcessCommand(L"HalloInspektorQ", 1, nullptr, nullptr);
    platform::ui::PumpPending();
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_NE(output.text().find(L"without a key"), std::wstring::npos);
    Hallo(CClavis(1, 1001, 1, 1, 150, 7));
    EXPECT_EQ(Stored((name + L"-Quinter").c_str()), CClavis(1, 1001, 1, 1, 150, 7));
    EXPECT_EQ(Stored((name + L"-Letzte-1").c_str()), CClavis(1, 1001, 1, 1, 150, 7));
}

namespace {

// Uses the ground of the inspector fixture without calling Make, so the dialog and module pointers
// of the base stay null and its TearDown passes over them.
class RatiosPageUiTest : public InspectorUiTest {
protected:
    // The archiver goes completely before the base releases the tables and the seas. The shutdown
    // command comes before RemoveAll, while the module still hangs below the root and can receive
    // it.
    void TearDown() override {
        if (m_archiver != nullptr) {
            // The sheet may be missing or its window already destroyed; either way there is
            // nothing to destroy here.
            if (auto* sheet = dynamic_cast<CParamDbArchivatorDlg*>(m_archiver->Sheet()); sheet && sheet->GetSafeHwnd())
                sheet->DestroyWindow();
            platform::ui::PumpPending();
            m_dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
            m_root.SubModules().RemoveAll();
            delete m_archiver;
        }
        InspectorUiTest::TearDown();
    }
    // Creates the archiver, adds it to the root, then sends the create command, which has to find
    // the module in place; the sheet is fetched after that. Settings that the page should start
    // with must be written before this call.
    CParamDbArchivatorPPRatios& Open() {
        m_archiver = new CParamDbArchivator;
        m_archiver->SetUserIfName(L"Ratio archiver");
        m_archiver->Create(L"Archiv", &m_root);
        m_root.AddModule(m_archiver);
        m_dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate);
        auto* sheet = dynamic_cast<CParamDbArchivatorDlg*>(m_archiver->Sheet());
        EXPECT_NE(sheet, nullptr);
        m_archiver->OnPopupDialog();
        platform::ui::PumpPending();
        EXPECT_NE(sheet->RatiosPage().GetSafeHwnd(), nullptr);
        return sheet->RatiosPage();
    }
    // The texts as displayed, padding included, so the expected strings must match the column
    // format to the character.
    std::vector<std::wstring> Row(CParamDbArchivatorPPRatios& page, int row) {
        std::vector<std::wstring> texts;
        for (int column = 0; column < 3; ++column)
            texts.emplace_back(page.Locations().GetItemText(row, column).GetString());
        return texts;
    }
    // Owned by the fixture. A test that takes the archiver down itself must set this to null, or
    // TearDown would delete it a second time.
    CParamDbArchivator* m_archiver = nullptr;
};

}  // namespace

// The columns are sized while the list is still empty: each keeps at least its header's width.
TEST_F(RatiosPageUiTest, TheColumnsSizedBeforeTheRowsKeepTheirHeadersReadable) {
    CParamDbArchivatorPPRatios& page = Open();
    ASSERT_EQ(page.Locations().GetItemCount(), 2);
    CString const headers[] = {Clavis::LocationName(), L"Ratio", L"BaseOrder"};
    // The widths are compared with the list's own measure of the header text, so the test does not
    // depend on font or screen resolution.
    for (int column = 0; column < 3; ++column)
        EXPECT_GE(page.Locations().GetColumnWidth(column), page.Locations().GetStringWidth(headers[column])) << column;
}

TEST_F(RatiosPageUiTest, TheRotorsAreListedTheirFiguresShownAndApplyWritesTheSettings) {
    // The setting holds location numbers, not row numbers: 3 is Rotor B, the second row, whose box
    // is therefore ticked below.
    std::set<int> selected{3};
    CSeaBase::ApplicationSea()->LookupIntSet(lookup::write, L"Archiv\u306ERatios-Locations", selected);
    CParamDbArchivatorPPRatios& page = Open();
    ASSERT_EQ(page.Locations().GetItemCount(), 2);
    EXPECT_EQ(Row(page, 0), (std::vector<std::wstring>{L"Rotor A", L"---", L"---"}));
    EXPECT_EQ(Row(page, 1), (std::vector<std::wstring>{L"Rotor B", L"---", L"---"}));
    EXPECT_EQ(page.Locations().GetCheckbox(0, 0), 0);
    EXPECT_EQ(page.Locations().GetCheckbox(1, 0), 1);
    // Bits count from the right: 0b001001 sets bits 0 and 3, making the first and fourth
    // components read-only.
    EXPECT_EQ(page.KeyControl().get_readonly_mask(), std::bitset<6>(0b001001));

    // Up to here both rows show dashes. After these two commands the ticked Rotor B has figures,
    // while the unticked Rotor A keeps its dashes.
    m_dispatcher.ProcessCommand(mcInsertCandidate, 1, nullptr, nullptr);
    m_dispatcher.ProcessCommand(mcSetNormalMode, 3, nullptr, nullptr);
    platform::ui::PumpPending();
    EXPECT_EQ(Row(page, 0), (std::vector<std::wstring>{L"Rotor A", L"---", L"---"}));
    EXPECT_EQ(Row(page, 1), (std::vector<std::wstring>{L"Rotor B", L" 2.500", L"17.000"}));
    EXPECT_EQ(page.KeyControl().retrieve(), CClavis(3, 9600, -1, 3, 9600, -1));
    EXPECT_GT(facettatest::RenderPicture(*page.GetParent(), "ratio-archiver-page.png"), 0u);

    // Rotor A ticked, the reciprocal set, applied: the three settings, read back from the file.
    page.Locations().SetCheckbox(0, 0, 1);
    // The box was set from code, so the click handler is called by hand to let the page take note
    // of it.
    page.OnCheckboxClicked(0, 0);
    // This sets the button without a click notification, so OnApply has to pick up its state by
    // itself.
    page.CheckDlgButton(CParamDbArchivatorPPRatios::IdReciprocal, BST_CHECKED);
    EXPECT_TRUE(page.OnApply());
    platform::testing::TempFolder folder;
    std::wstring const file = (folder / "application.sea").wstring();
    ASSERT_TRUE(CSeaBase::ApplicationSea()->SaveAs(file.c_str()));
    // The three settings are removed from memory between saving and merging. Whatever is read
    // afterwards can only have come from the file.
    CSeaBase::ApplicationSea()->Delete(L"Archiv\u306ERatios-Clavis");
    CSeaBase::ApplicationSea()->Delete(L"Archiv\u306ERatios-Locations");
    CSeaBase::ApplicationSea()->Delete(L"Archiv\u306ERatios-Kehrwert");
    ASSERT_TRUE(CSeaBase::ApplicationSea()->MergeFile(file.c_str(), true));
    CClavis key;
    key.SeaLookup(lookup::readonly, L"Archiv\u306ERatios-Clavis");
    EXPECT_EQ(key, CClavis(3, 9600, -1, 3, 9600, -1));
    std::set<int> locations;
    CSeaBase::ApplicationSea()->LookupIntSet(lookup::readonly, L"Archiv\u306ERatios-Locations", locations);
    // Location numbers again: 1 for the newly ticked Rotor A, 3 for Rotor B.
    EXPECT_EQ(locations, (std::set<int>{1, 3}));
    int reciprocal = 0;
    CSeaBase::ApplicationSea()->LookupInt(lookup::readonly, L"Archiv\u306ERatios-Kehrwert", reciprocal, 0);
    EXPECT_EQ(reciprocal, 1);
    // Binary mode gives the bytes untouched. The stream is declared after the folder, so it is
    // closed before the folder object is destroyed.
    std::ifstream in(folder / "application.sea", std::ios::binary);
    std::string const bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // U+306E is 0011 000001 101110 in binary, which UTF-8 encodes as E3 81 AE.
    EXPECT_NE(bytes.find("Archiv\xE3\x81\xAERatios-Kehrwert"), std::string::npos) << "UTF-8 of U+306E";
}

TEST_F(RatiosPageUiTest, AClickOnTheReciprocalBoxTakesEffectBeforeApply) {
    std::set<int> selected{3};
    CSeaBase::ApplicationSea()->LookupIntSet(lookup::write, L"Archiv\u306ERatios-Locations", selected);
    CParamDbArchivatorPPRatios& page = Open();
    m_dispatcher.ProcessCommand(mcInsertCandidate, 1, nullptr, nullptr);
    page.CheckDlgButton(CParamDbArchivatorPPRatios::IdReciprocal, BST_CHECKED);
    // CheckDlgButton changes the state silently, so the notification of a real click is sent
    // along. SendMessage returns after the handler has run, hence no pumping before the next
    // check.
    page.SendMessage(WM_COMMAND, MAKEWPARAM(CParamDbArchivatorPPRatios::IdReciprocal, BN_CLICKED), 0);
    EXPECT_EQ(m_archiver->Ratios().Reciprocal(), 1);
    m_dispatcher.ProcessCommand(mcSetNormalMode, 3, nullptr, nullptr);
    platform::ui::PumpPending();
    // The reciprocal of 2.500 is 0.400. The base order is not inverted and stays 17.000. OnApply
    // was never called.
    EXPECT_EQ(Row(page, 1), (std::vector<std::wstring>{L"Rotor B", L" 0.400", L"17.000"}));
}

TEST_F(InspectorUiTest, TheDialogSpeaksEnglishAndGerman) {
    struct Case {
        LANGID language;
        wchar_t const *group, *recent, *search, *result, *curves;
    } const cases[] = {
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), L"Search data for:", L"Recent...", L"Search Data", L"Result",
         L"Show curves"},
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), L"Daten abrufen f\u00FCr:", L"Letzte...", L"Abrufen", L"Ergebnis:",
         L"Kurven anzeigen"},
    };
    I& dialog = Make();
    for (Case const& c : cases) {
        // The language is set before the dialog opens and the window is closed at the end of each
        // pass, so each language gets a newly opened window.
        platform::SetResourceLanguage(c.language);
        dialog.OpenDialog();
        platform::ui::PumpPending();
        CString caption;
        dialog.GetWindowText(caption);
        // The caption is the title Make passes to the module, not a translated text, so it is the
        // same in both passes.
        EXPECT_EQ(caption, CString(L"Inspector")) << c.language;
        EXPECT_EQ(facettatest::ControlText(dialog, I::IdSearchGroup), CString(c.group));
        EXPECT_EQ(facettatest::ControlText(dialog, I::IdRecent), CString(c.recent));
        EXPECT_EQ(facettatest::ControlText(dialog, I::IdSearch), CString(c.search));
        EXPECT_EQ(facettatest::ControlText(dialog, I::IdResultGroup), CString(c.result));
        EXPECT_EQ(facettatest::ControlText(dialog, I::IdShowCurves), CString(c.curves));
        dialog.CloseWindow();
        platform::ui::PumpPending();
    }
    // The setting is not tied to the dialog or fixture, so it is put back for the tests that run
    // after this one.
    platform::SetResourceLanguage(0);
}

// The scope balloon's title exists in English only: either language shows it.
TEST_F(InspectorUiTest, TheBalloonsTitleReadsInEnglishInEitherLanguage) {
    I& dialog = Make();
    // The texts of every window below the main frame.
    std::function<void(CWnd*, std::set<std::wstring>&)> collect = [&collect](CWnd* window,
                                                                             std::set<std::wstring>& found) {
        for (CWnd* child = window->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
            CString text;
            child->GetWindowText(text);
            found.insert(text.GetString());
            collect(child, found);
        }
    };
    auto titles = [&] {
        std::set<std::wstring> found;
        collect(m_main, found);
        return found;
    };
    for (LANGID language : {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
        SCOPED_TRACE(language);
        platform::SetResourceLanguage(language);
        dialog.OpenDialog();
        platform::ui::PumpPending();
        Hallo(CClavis(1, 2001, 1, 1, 152, 7));
        ASSERT_TRUE(dialog.Balloon().OnScreen());
        // A set merges equal texts, so the count is 0 or 1: this shows that the title is present,
        // not that a single window carries it.
        EXPECT_EQ(titles().count(L"Inspector's Scope"), 1u);
        // Closed in each pass, so that the next language has to bring up the balloon again and
        // cannot pass on a title left over from before.
        dialog.Balloon().Close();
        dialog.CloseWindow();
        platform::ui::PumpPending();
    }
    platform::SetResourceLanguage(0);
}

// The page's template exists in German only: either language shows it.
TEST_F(RatiosPageUiTest, ThePageReadsInGermanInEitherLanguage) {
    for (LANGID language : {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
        SCOPED_TRACE(language);
        platform::SetResourceLanguage(language);
        CParamDbArchivatorPPRatios& page = Open();
        EXPECT_EQ(facettatest::ControlText(page, CParamDbArchivatorPPRatios::IdReciprocal),
                  CString(L"Kehrwert bilden"));
        // Just the direct children of the page are read, without descending further.
        std::set<std::wstring> texts;
        for (CWnd* child = page.GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
            CString text;
            child->GetWindowText(text);
            texts.insert(text.GetString());
        }
        EXPECT_EQ(texts.count(L"\u00DCbersetzungsverh\u00E4ltnisse folgender Rotoren zur jeweiligen Referenzdrehzahl "
                              L"archivieren:"),
                  1u);
        // The leading space belongs to the label's text and has to match.
        EXPECT_EQ(texts.count(L" Clavis f\u00FCr die Archivierung:"), 1u);
        CTabCtrl* tabs = dynamic_cast<CParamDbArchivatorDlg*>(m_archiver->Sheet())->GetTabControl();
        ASSERT_NE(tabs, nullptr);
        wchar_t title[64] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = title;
        // Counts characters, not bytes, and must agree with the size of title.
        item.cchTextMax = 64;
        ASSERT_TRUE(tabs->GetItem(0, &item));
        EXPECT_EQ(std::wstring(title), L"\u00DCbersetzungen");
        auto* sheet = dynamic_cast<CParamDbArchivatorDlg*>(m_archiver->Sheet());
        // The same steps as in TearDown, done by hand because Open creates a new archiver in each
        // pass. Setting the pointer to null at the end keeps TearDown from repeating them.
        sheet->DestroyWindow();
        platform::ui::PumpPending();
        m_dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
        m_root.SubModules().RemoveAll();
        delete m_archiver;
        m_archiver = nullptr;
    }
    platform::SetResourceLanguage(0);
}
