/*
 * Drives the dialog that starts a test run, from the configured entries through its list rows and
 * back into the seas. The fixture writes field definitions to the application sea, Open creates
 * the dialog from them, and the tests then read or edit cells and press buttons by message. Values
 * come from and return to three shared seas, so their keys are cleared before a test. Definitions
 * must be in place before Open, because the rows are built from them while the dialog is being
 * created.
 */
#include "MainTestSupport.h"
#include "SeaTestSupport.h"

#include "main-application/ui/InsertCandidateDialog.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "module-framework/CommandDispatcher.h"
#include "module-framework/ModuleTreeManager.h"
#include "module-framework/TestRunState.h"

#include "platform/ui/Icons.h"

#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

namespace {

using maintest::App;
CResourceSea& Messages() { return *CSeaBase::MessagesSea(); }
CResourceSea& Status() { return *CSeaBase::StatusSea(); }

// "Gear_|_ValueList" holds the choices for the field "Gear": the field name followed by a fixed
// suffix. A test that writes a new application key should add it here, since both SetUp and
// TearDown clear by this list.
const std::vector<const wchar_t*> kAppKeys = {L"AdditionalArchiveInfos",
                                              L"AdditionalArchiveInfosKeepComment",
                                              L"AdditionalArchiveInfosKeepSerial",
                                              L"AdditionalArchiveInfosKeepTestKind",
                                              L"F5ShowTestKindSelection",
                                              L"F5VisibleTestPropertyFlags",
                                              L"Gear_|_ValueList",
                                              L"Gear",
                                              L"Operator"};

class InsertCandidate : public ::testing::Test {
protected:
    void SetUp() override {
        maintest::StartWindowsAndSeas();
        maintest::ForgetEntries(kAppKeys);
        for (const wchar_t* key : {L"Line.No", L"ArchiveInfosComment"})
            Messages().Delete(key);
        for (const wchar_t* key : {L"Shift", L"FinalTypeName"})
            Status().Delete(key);
        // A fixed map replaces the real source of types. GearboxB comes second, so its index in
        // the box is 1.
        m_dialog.SetTypeSource([] { return std::map<int, CString>{{1, L"GearboxA"}, {2, L"GearboxB"}}; });
    }
    void TearDown() override {
        // Some tests have closed the window already, hence the check.
        if (m_dialog.IsWindow())
            m_dialog.DestroyWindow();
        maintest::ForgetEntries(kAppKeys);
    }

    // Appends one definition line; the fields go to columns 0 upwards as name, letter, flags and
    // value.
    static void Info(std::initializer_list<CString> fields) {
        CResourceList list(&App(), L"AdditionalArchiveInfos");
        CResourceEntry* line = list.AddLineTail();
        unsigned int index = 0;
        for (const CString& field : fields)
            line->SetText(field, index++);
    }

    // The letter picks the sea of a value: A the application sea, M messages, S status; Q is
    // illegal. In the flags 1 keeps the value, 2 locks the row and 4 hides it. "Comment" and
    // "Serial:" are reserved names, and "Gear" has a value outside its choices, so these eight
    // lines cover the special cases as well.
    void Configure() {
        Info({L"Operator:", L"A", L"1", L"Smith"});
        Info({L"Line:No", L"M", L"0", L""});
        Info({L"Shift", L"S", L"2", L"Night"});
        Info({L"Hidden", L"A", L"4", L"x"});
        Info({L"Comment", L"A", L"0", L""});
        Info({L"Serial:", L"A", L"0", L""});
        Info({L"Bad", L"Q", L"0", L""});
        Info({L"Gear", L"A", L"0", L""});
        CResourceList choices(&App(), L"Gear_|_ValueList");
        for (const wchar_t* choice : {L"P", L"R", L"N"})
            choices.AddLineTail()->SetText(choice, 0);
        App().LookupSetString(L"Gear", L"D", 0);
        Messages().LookupSetString(L"Line.No", L"L7", 0);
        App().LookupSetInt(L"F5ShowTestKindSelection", 1, 0);
        // Bits 1 and 5 bring the rows "Repair" and "External OK"; bit 20 brings none. Bit 5 is
        // also set as the current property below, so "External OK" starts ticked.
        App().LookupSetInt(L"F5VisibleTestPropertyFlags", (1 << 1) | (1 << 5) | (1 << 20), 0);
        McSetArtDerMessung(7);
        McSetTestPropertyFlags(1 << 5);
        Status().LookupSetString(L"FinalTypeName", L"GearboxB", 0);
    }

    // Init and SetMode come before Create, which builds the controls and rows according to them.
    void Open(bool additional, bool administrator, CModuleTreeManager* tree = nullptr) {
        m_dialog.Init(tree);
        m_dialog.SetMode(additional, administrator);
        m_dialog.m_headline = L"Choose type/test instruction and start test run";
        ASSERT_TRUE(m_dialog.Create(CInsertCandidateDialog::kTemplateId, nullptr));
        platform::ui::PumpPending();
    }

    CXListCtrl& List() { return m_dialog.List(); }
    // GetItemColors returns both colours through its arguments; the text colour is dropped.
    COLORREF Background(int row, int column) {
        COLORREF text = 0;
        COLORREF back = 0;
        List().GetItemColors(row, column, text, back);
        return back;
    }

    CInsertCandidateDialog m_dialog;
};

}  // namespace

TEST(InsertCandidateNames, NormalisationAndReservedNames) {
    struct Case {
        const wchar_t* raw;
        const wchar_t* normal;
        // The name is normalised first: outer colons go and inner ones become dots, so
        // "::Line:No:" gives "Line.No". The reserved check then ignores case but needs the whole
        // name, which is why "Comments" stays free.
        bool reserved;
    } const cases[] = {{L"Operator:", L"Operator", false},
                       {L"::Line:No:", L"Line.No", false},
                       {L"Serial:", L"Serial", true},
                       {L"comment", L"comment", true},
                       {L"Kommentar", L"Kommentar", true},
                       {L"SERIENNUMMER", L"SERIENNUMMER", true},
                       {L"ArchiveInfosComment", L"ArchiveInfosComment", true},
                       {L"Comments", L"Comments", false}};
    for (const Case& c : cases) {
        const CString normal = CInsertCandidateDialog::NormalizedName(c.raw);
        EXPECT_EQ(normal, CString(c.normal));
        EXPECT_EQ(CInsertCandidateDialog::IsReservedName(normal), c.reserved)
            << testing::PrintToString(std::wstring(c.raw));
    }
}

TEST_F(InsertCandidate, SeaFixtureGivesRowsColoursAndChecks) {
    Configure();
    // Must exist before Open, as the warning about the illegal letter is raised while the rows are
    // built.
    seatest::ReportRecorder reports;
    Open(false, false);
    // One test kind row, two property rows and five fields make eight. Of the eight definitions,
    // "Hidden" and the two reserved names get no row.
    ASSERT_EQ(List().GetItemCount(), 8);
    const std::vector<CString> names = {L"Test Kind", L"Repair", L"External OK", L"Operator",
                                        L"Line.No",   L"Shift",  L"Bad",         L"Gear"};
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(List().GetItemText(row, 0), names[static_cast<size_t>(row)]) << row;
    // Test kind 7 is not among the short list: kind 1 is selected.
    EXPECT_EQ(List().GetItemData(0), CInsertCandidateDialog::kTestKindRow);
    EXPECT_EQ(List().GetComboCurSel(0, 1), 1);
    EXPECT_EQ(Background(0, 0), RGB(220, 245, 255));
    EXPECT_EQ(List().GetCheckbox(1, 1), 0);
    EXPECT_EQ(List().GetCheckbox(2, 1), 1);
    EXPECT_EQ(List().GetItemText(1, 1), CString(L"(set property)"));
    EXPECT_EQ(Background(1, 0), RGB(255, 255, 220));

    EXPECT_EQ(List().GetItemText(3, 1), CString(L"Smith"));
    EXPECT_EQ(List().GetCheckbox(3, 0), 1);
    // The background shows where a value lives: green for the application sea, yellow for
    // messages, violet for status and red for an illegal letter.
    EXPECT_EQ(Background(3, 0), RGB(220, 255, 220));
    EXPECT_EQ(List().GetItemText(4, 1), CString(L"L7"));
    EXPECT_EQ(List().GetCheckbox(4, 0), 0);
    EXPECT_EQ(Background(4, 0), RGB(255, 245, 192));
    EXPECT_EQ(List().GetItemText(5, 1), CString(L"Night"));
    EXPECT_EQ(Background(5, 0), RGB(210, 192, 255));
    EXPECT_FALSE(List().GetEnabled(5));
    EXPECT_EQ(List().GetItemText(6, 1), CString(L"Q ?"));
    EXPECT_EQ(Background(6, 0), RGB(255, 100, 100));
    EXPECT_EQ(Background(6, 1), RGB(255, 100, 100));
    // The illegal row carries no data pointer, so nothing can be written back through it.
    EXPECT_EQ(List().GetItemDataPtr(6), nullptr);
    ASSERT_EQ(reports.Containing(L"Illegal entry '").size(), 1u);
    EXPECT_EQ(reports.Containing(L"Illegal entry '")[0].style, PrWin::StyleWarning);
    // A value outside the value list joins the choices after the listed ones; the row is kept.
    EXPECT_EQ(List().GetItemText(7, 1), CString(L"D"));
    // The choices P, R and N take indices 0 to 2, so the added "D" has index 3.
    EXPECT_EQ(List().GetComboCurSel(7, 1), 3);
    EXPECT_EQ(List().GetCheckbox(7, 0), 1);
    // Reserved names became comment lines.
    const CResourceSea& app = App();
    // Eight lines were written; the two turned into comments no longer count as elements, which
    // leaves six.
    EXPECT_EQ(CResourceList(&app, L"AdditionalArchiveInfos").NrElements(), 6u);
    EXPECT_TRUE(platform::ui::RenderToPng(m_dialog, maintest::PicturePath("insert-candidate.png")));
}

TEST_F(InsertCandidate, OkWritesTheSeas) {
    Configure();
    Open(false, false);
    // The preselection follows FinalTypeName in the status sea, here GearboxB.
    EXPECT_EQ(m_dialog.TypeBox().GetCurSel(), 1);
    // Column 0 holds the keep box of a row and column 1 its value, or the tick of a property. So
    // "Smith" is no longer kept, the two properties swap and the test kind is kept.
    List().SetItemText(4, 1, L"L9");
    List().SetCheckbox(3, 0, 0);
    List().SetCheckbox(1, 1, 1);
    List().SetCheckbox(2, 1, 0);
    List().SetCheckbox(0, 0, 1);
    m_dialog.SetDlgItemText(CInsertCandidateDialog::IdSerial, L"SN-42");
    m_dialog.SetDlgItemText(CInsertCandidateDialog::IdComment, L"noisy");
    m_dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(m_dialog.EndCode(), IDOK);
    EXPECT_EQ(m_dialog.m_typeName, CString(L"GearboxB"));
    EXPECT_EQ(m_dialog.m_serial, CString(L"SN-42"));
    EXPECT_EQ(Messages().LookupGetString(L"Line.No", 0, L""), CString(L"L9"));
    EXPECT_EQ(Messages().LookupGetString(L"ArchiveInfosComment", 0, L""), CString(L"noisy"));
    EXPECT_EQ(App().LookupGetString(L"Operator", 0, L""), CString(L"Smith"));
    EXPECT_EQ(Status().LookupGetString(L"Shift", 0, L""), CString(L"Night"));
    EXPECT_EQ(App().LookupGetString(L"Gear", 0, L""), CString(L"D"));

    // The stored line keeps its raw name and holds a value only if the row is kept. Unticking
    // "Operator:" empties its line although the sea still has "Smith". Shift goes from 2 to 3,
    // lock plus keep, and the hidden line stays as it was.
    struct Kept {
        const wchar_t* name;
        int flags;
        const wchar_t* value;
    } const kept[] = {{L"Operator:", 0, L""}, {L"Line:No", 0, L""}, {L"Shift", 3, L"Night"},
                      {L"Hidden", 4, L"x"},   {L"Bad", 0, L""},     {L"Gear", 1, L"D"}};
    const CResourceSea& app = App();
    CResourceList list(&app, L"AdditionalArchiveInfos");
    for (const Kept& k : kept) {
        ASSERT_TRUE(list.GotoLine(k.name)) << testing::PrintToString(std::wstring(k.name));
        EXPECT_EQ(list.GetCurrentLine()->GetIntFb(2, -1), k.flags) << testing::PrintToString(std::wstring(k.name));
        EXPECT_EQ(list.GetCurrentLine()->GetStringFb(3, L"?"), CString(k.value));
    }
    // Bit 1 was ticked and bit 5 unticked, so bit 1 alone remains. The test kind changes from 7 to
    // the selected 1.
    EXPECT_EQ(McGetTestPropertyFlags(), 1 << 1);
    EXPECT_EQ(McGetArtDerMessung(), 1);
    EXPECT_EQ(m_dialog.KeptTestKind(), 1);
    EXPECT_EQ(App().LookupGetInt(L"AdditionalArchiveInfosKeepTestKind", 0, -1), 1);
    // The serial is stored in field 1 even though its keep flag in field 0 is 0.
    EXPECT_EQ(App().LookupGetString(L"AdditionalArchiveInfosKeepSerial", 1, L"?"), CString(L"SN-42"));
    EXPECT_EQ(App().LookupGetInt(L"AdditionalArchiveInfosKeepSerial", 0, -1), 0);

    // Lines without flags lose their values for the next test run; kept ones stay.
    m_dialog.ClearAdditionalInfos();
    EXPECT_FALSE(Messages().HasEntry(L"Line.No"));
    EXPECT_TRUE(App().HasEntry(L"Gear"));
    EXPECT_TRUE(m_dialog.m_serial.IsEmpty());
    // The fallback "?" tells an emptied comment from a missing one: the entry still exists, with
    // an empty text.
    EXPECT_EQ(Messages().LookupGetString(L"ArchiveInfosComment", 0, L"?"), CString(L""));
}

TEST_F(InsertCandidate, TestKindSettingsAndAdministratorMode) {
    struct Case {
        int show;
        bool administrator;
        int kindRows;
        size_t choices;
        // Setting 0 gives no test kind row, 1 a short list of four and 2 the full ten.
        // Administrator mode overrides setting 0 and also shows eight property rows, without any
        // visible flags being configured.
        int propertyRows;
    } const cases[] = {{0, false, 0, 0, 0}, {1, false, 1, 4, 0}, {2, false, 1, 10, 0}, {0, true, 1, 10, 8}};
    for (const Case& c : cases) {
        maintest::ForgetEntries(kAppKeys);
        App().LookupSetInt(L"F5ShowTestKindSelection", c.show, 0);
        CResourceList infos(&App(), L"AdditionalArchiveInfos");
        infos.AddLineTail()->SetText(L"Operator", 0);
        // A new dialog for each case, so no rows or settings carry over from the one before.
        CInsertCandidateDialog dialog;
        dialog.SetTypeSource([] { return std::map<int, CString>{}; });
        dialog.Init(nullptr);
        dialog.SetMode(false, c.administrator);
        ASSERT_TRUE(dialog.Create(CInsertCandidateDialog::kTemplateId, nullptr));
        const int rows = dialog.List().GetItemCount();
        int kindRows = 0;
        int propertyRows = 0;
        for (int row = 0; row < rows; ++row) {
            // The pointer value 1 is a marker for the dialog's own rows, not an address, and must
            // not be dereferenced. Field rows are skipped; the item data then separates the test
            // kind row from the properties.
            if (dialog.List().GetItemDataPtr(row) != reinterpret_cast<const void*>(1))
                continue;
            if (dialog.List().GetItemData(row) == CInsertCandidateDialog::kTestKindRow) {
                ++kindRows;
                const XLISTCTRLDATA* cell = dialog.List().GetRowItemDataDirect(row, 1);
                ASSERT_NE(cell, nullptr);
                ASSERT_NE(cell->ExtraOrDefault().comboItems, nullptr);
                EXPECT_EQ(cell->ExtraOrDefault().comboItems->size(), c.choices) << c.show;
            } else
                ++propertyRows;
        }
        EXPECT_EQ(kindRows, c.kindRows) << c.show << " " << c.administrator;
        EXPECT_EQ(propertyRows, c.propertyRows) << c.show << " " << c.administrator;
        dialog.DestroyWindow();
    }
}

TEST_F(InsertCandidate, WithoutRowsTheDialogIsShorterWithoutList) {
    // One field is enough to show the list, so this first dialog gives the full height to compare
    // with.
    Info({L"Operator", L"A", L"0", L""});
    Open(false, false);
    CRect full;
    m_dialog.GetWindowRect(&full);
    m_dialog.DestroyWindow();
    // With the definitions gone, and no test kind setting, the second dialog has no rows at all.
    maintest::ForgetEntries(kAppKeys);

    CInsertCandidateDialog shortened;
    shortened.SetTypeSource([] { return std::map<int, CString>{}; });
    shortened.Init(nullptr);
    shortened.SetMode(false, false);
    ASSERT_TRUE(shortened.Create(CInsertCandidateDialog::kTemplateId, nullptr));
    EXPECT_EQ(shortened.List().GetItemCount(), 0);
    EXPECT_EQ(shortened.List().GetStyle() & WS_VISIBLE, 0u);
    EXPECT_EQ(shortened.GetDlgItem(CInsertCandidateDialog::IdListLabel)->GetStyle() & WS_VISIBLE, 0u);
    CRect small;
    shortened.GetWindowRect(&small);
    CRect ok;
    shortened.GetDlgItem(IDOK)->GetWindowRect(&ok);
    CRect listRect;
    shortened.List().GetWindowRect(&listRect);
    EXPECT_EQ(ok.top, listRect.top) << "the buttons took the place of the list";
    EXPECT_LT(small.Height(), full.Height());
    EXPECT_EQ(small.top, 40);
    EXPECT_EQ(shortened.GetDlgItem(CInsertCandidateDialog::IdBack)->GetStyle() & WS_VISIBLE, 0u);
    EXPECT_TRUE(platform::ui::RenderToPng(shortened, maintest::PicturePath("insert-candidate-short.png")));
    shortened.DestroyWindow();
}

TEST_F(InsertCandidate, AdditionalInformationModeOffersBack) {
    // The serial of the running test and the earlier comment must be set before Open, which copies
    // them into the edit fields.
    McSetSerial(L"RUNNING-1");
    Messages().LookupSetString(L"ArchiveInfosComment", L"earlier", 0);
    Open(true, false);
    // The type of a running test can no longer be changed, so the box is locked in this mode.
    EXPECT_FALSE(m_dialog.TypeBox().IsWindowEnabled());
    EXPECT_NE(m_dialog.GetDlgItem(CInsertCandidateDialog::IdBack)->GetStyle() & WS_VISIBLE, 0u);
    CString serial;
    m_dialog.GetDlgItemText(CInsertCandidateDialog::IdSerial, serial);
    EXPECT_EQ(serial, CString(L"RUNNING-1"));
    CString comment;
    m_dialog.GetDlgItemText(CInsertCandidateDialog::IdComment, comment);
    EXPECT_EQ(comment, CString(L"earlier"));
    m_dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CInsertCandidateDialog::IdBack, BN_CLICKED), 0);
    EXPECT_EQ(m_dialog.EndCode(), CInsertCandidateDialog::kBack);
}

TEST_F(InsertCandidate, OverlongValueListNameIsReportedAndTheRowStaysEditable) {
    // With the 12 characters of "_|_ValueList" the key would have 502, above the limit of 499. The
    // field name itself still fits and is shown in full.
    const CString name(L'n', 490);
    Info({name, L"A", L"0", L""});
    seatest::ReportRecorder reports;
    Open(false, false);
    ASSERT_EQ(List().GetItemCount(), 1);
    EXPECT_EQ(List().GetItemText(0, 0), name);
    const auto warnings = reports.Containing(L"longer than 499 characters");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].style, PrWin::StyleWarning);
    const XLISTCTRLDATA* cell = List().GetRowItemDataDirect(0, 1);
    ASSERT_NE(cell, nullptr);
    // Without a usable value list the cell falls back to free text editing.
    EXPECT_NE(cell->flags & XLC_EDIT, 0u);
}

namespace {

// Answers the candidate lookup and notes the cursor shown meanwhile.
class CandidateLookup : public CCommandDispatcherClient {
public:
    long OnLookup(unsigned long, void const*, wchar_t const*, void const*) {
        ++calls;
        // LoadCursor returns the same shared handle for a system cursor each time, so comparing
        // handles is enough.
        waitShown = GetCursor() == LoadCursor(nullptr, IDC_WAIT);
        return 1;
    }
    int calls = 0;
    bool waitShown = false;
};

}  // namespace

TEST_F(InsertCandidate, ANewTestRunLooksTheCandidatesUpUnderTheWaitCursor) {
    CModuleTreeManager tree;
    CandidateLookup lookup;
    tree.CommandDispatcher()->AddClient(L"LookupCandidateDatabase", &lookup,
                                        AsCommandHandler(&CandidateLookup::OnLookup), L"test", nullptr);
    const HCURSOR before = GetCursor();
    // The lookup runs inside Open, so the counter, the cursor seen and the restored cursor can be
    // checked directly afterwards.
    Open(false, false, &tree);
    EXPECT_EQ(lookup.calls, 1);
    EXPECT_TRUE(lookup.waitShown);
    EXPECT_EQ(GetCursor(), before);
    // The window has to go before the same dialog object can be created again.
    m_dialog.DestroyWindow();

    // Changing the running test's information asks the database nothing.
    Open(true, false, &tree);
    EXPECT_EQ(lookup.calls, 1);
    // lookup was declared after tree and is destroyed first, so it is removed while both exist and
    // the dispatcher keeps no pointer to it.
    tree.CommandDispatcher()->RemoveClient(&lookup);
}
