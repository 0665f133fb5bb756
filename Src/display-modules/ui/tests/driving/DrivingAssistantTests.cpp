// The driving assistant in a tree made from configuration lines, with a real control-value
// indicator as its sub-module: profiles read against an independent reader of the sea file,
// the indicator's queries and settings requests, cell edits and the current-profile radio in
// the dialog offscreen, list names it refuses, and pictures of the dialog.

#include "display-modules/driving/DrivingProfiles.h"
#include "display-modules/ui/FahrassistentDlg.h"

#include "speed-and-resampling/control-values/FueGroeAnzeiger.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"
#include "module-framework/ui/DialogModule.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/ModuleTreeManager.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/testing/Processes.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Profiles = panoret::DrivingProfiles;

// The profiles of the list as an independent reader sees the file: defaults for missing
// columns, the first line of a name, in name order; "name v1 ... v6" with %g.
char const kProfileReader[] = R"(
import os, subprocess, sys
reader = os.path.join(os.environ['SONVARA_TESTDATA'], '..', '..', 'archive-presentation', 'testdata', 'read_sea.py')
out = subprocess.run([sys.executable, reader, sys.argv[1]], capture_output=True, text=True, check=True).stdout
key = sys.argv[2] + '_|_ValueList['
defaults = [0, 100, 30, 70, 20, 80]
profiles = {}
for line in out.splitlines():
    fields = line.split('\t')
    if not fields[0].startswith(key):
        continue
    name = fields[1] if len(fields) > 1 else ''
    if name in profiles:
        continue
    values = [float(v) for v in fields[2:8]]
    profiles[name] = values + defaults[len(values):]
for name in sorted(profiles):
    print(' '.join([name] + ['%g' % v for v in profiles[name]]))
)";

// Runs the assistant inside a real module tree. A test fills the application's sea, calls Build
// and then works through the dialog, the tree's commands or the indicator; the sea is where
// settings and profiles are checked afterwards. Values the indicator takes at its start have to be
// in the sea before Build.
class DrivingAssistant : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        // A real message box would wait for a user. The hook notes the text and answers OK
        // instead. It captures this, so TearDown has to put the former hook back before the
        // fixture goes.
        m_boxHook = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            m_boxes.push_back(text.GetString());
            return IDOK;
        });
    }
    void TearDown() override {
        if (m_tree) {
            // The modules are deleted while their manager still exists. The hook stays in place
            // until pending messages are handled, so a box raised on the way out is still caught.
            m_tree->DeleteModules();
            m_tree.reset();
        }
        platform::ui::PumpPending();
        platform::SetMessageBoxHook(m_boxHook);
    }
    CResourceSea& App() { return *CSeaBase::ApplicationSea(); }
    // The tree: the driving assistant by that class name, with or without its indicator.
    void Build(wchar_t const* className = L"CFahrassistentDlg", bool withIndicator = true) {
        m_config = std::make_unique<CResourceSea>();
        ASSERT_TRUE(m_config->Create());
        // The line has the dialog module's class, then the dialog's class and the module name
        // joined by "=", then the user's name for it. The module name Fahr leads to its
        // sub-modules under "Fahr.Modules" and begins its settings, as in "Fahr-AppSigId".
        m_config->AddListLine(L"Root.Modules", CString(L"CDialogModule ") + className + L"=Fahr Fahrassistent 12");
        if (withIndicator)
            m_config->AddListLine(L"Fahr.Modules", L"CFueGroeAnzeiger Gauge Gauge 12");
        // A plain module beside the indicator, so that a test can ask under a name that exists in
        // the tree but is not the indicator's.
        m_config->AddListLine(L"Fahr.Modules", L"CModule Other Other 12");
        m_tree = std::make_unique<CModuleTreeManager>();
        m_tree->Create(m_config.get(), L"Root.Modules");
        // The tree knows the assistant by its holder, a CDialogModule; the assistant itself is the
        // holder's dialog.
        auto* holder = dynamic_cast<CDialogModule*>(m_tree->FindModule(L"Fahr"));
        ASSERT_NE(holder, nullptr);
        m_dialog = dynamic_cast<CFahrassistentDlg*>(holder->Dialog());
        ASSERT_NE(m_dialog, nullptr);
        // Stays null in a tree built without the indicator, so tests that use it assert it first.
        m_gauge = dynamic_cast<CFueGroeAnzeiger*>(m_tree->FindModule(L"Gauge"));
    }
    void ProfileLines(std::vector<std::wstring> const& lines, wchar_t const* list = L"Fahrstufe") {
        // Replaces the whole list: the old lines are deleted, then one line per profile is added,
        // the name first and up to six numbers after it. The key is the list's name plus the
        // suffix, "Fahrstufe_|_ValueList" by default. The plain name "Fahrstufe" is a separate
        // entry that holds the current profile.
        CString const key = CString(list) + Profiles::kListSuffix;
        App().Delete(key);
        for (auto const& line : lines)
            App().AddListLine(key, line.c_str());
    }
    FueGroeAnzeigeInfo Query(wchar_t const* asker = nullptr, long* result = nullptr) {
        // The record starts fresh on each call and is filled by whoever answers. Unanswered, it
        // keeps id -1 and flags 0 and the command returns 0. The last argument of the command
        // names the asking module, by which the assistant recognises its indicator.
        FueGroeAnzeigeInfo info;
        long const answer = m_tree->DoCommand(FueGroeAnzeigeInfo::Cd_QuerySettingsCallback, 0, &info,
                                              asker != nullptr ? asker : L"Gauge");
        if (result != nullptr)
            *result = answer;
        return info;
    }

    // Fresh seas for every test.
    seatest::ScopedSeas m_seas;
    std::vector<std::wstring> m_boxes;
    seatest::ReportRecorder m_reports;
    // The tree is created from this configuration; declared before the tree, it is destroyed after
    // it.
    std::unique_ptr<CResourceSea> m_config;
    std::unique_ptr<CModuleTreeManager> m_tree;
    // Both pointers refer to modules the tree owns. They are valid from Build until the tree, or
    // that part of it, is deleted.
    CFahrassistentDlg* m_dialog = nullptr;
    CFueGroeAnzeiger* m_gauge = nullptr;
    // The program links the window library, not the plug-in: the names as the plug-in gives them.
    CModuleRegister m_first{RUNTIME_CLASS(CFahrassistentDlg), L"CFahrassistentDlg"};
    // The same class under a second name, so configurations using either name create the same
    // assistant.
    CModuleRegister m_second{RUNTIME_CLASS(CFahrassistentDlg), L"CFahrassistent"};

private:
    platform::MessageBoxHook m_boxHook;
};

// One file is read twice, by the class and by a Python script that shares no code with it, and the
// two texts must be equal. After that, writing and reading again must give back identical records.
TEST_F(DrivingAssistant, ProfilesAgreeWithAnIndependentReaderOfTheSea) {
    seatest::TempFolder folder;
    CString const path = CString((folder.Path() / "app.sea").c_str());
    std::string const longName(120, 'L');
    // The lines cover a quoted name with a space, a name without numbers, one with three of six, a
    // repeated name, a negative number and an exponent, and a name of 120 characters.
    seatest::WriteBytes(path, seatest::SeaText({"Fahrstufe_|_ValueList: {", "\t\"Gang 3\" 10 5000 1000 4000 500 4500",
                                                "\tLeer", "\tHalb 1 2 3", "\t\"Gang 3\" 1 2 3 4 5 6",
                                                "\tAlpha -2.5 1e3", "\t" + longName + " 7", "}"}));
    CResourceSea sea;
    ASSERT_TRUE(sea.Create(path));
    Profiles profiles;
    profiles.Read(sea, L"Fahrstufe");
    std::ostringstream ours;
    for (auto const& [name, record] : profiles.Profiles()) {
        ours << platform::ToUtf8(name);
        // The three ranges in pairs are the six columns of the file in their order, which is the
        // order the script prints.
        for (float v : {record->range1[0], record->range1[1], record->range2[0], record->range2[1], record->range3[0],
                        record->range3[1]})
            ours << ' ' << platform::ToUtf8(Profiles::CellText(v));
        ours << '\n';
        // Both flag words are the same for every profile, also for one like "Leer" whose line
        // gives no numbers and which consists of defaults.
        EXPECT_EQ(record->flags1, Profiles::kGivenMask);
        EXPECT_EQ(record->flags2, Profiles::kDisplayMask);
    }
    std::string theirs;
    ASSERT_EQ(platform::testing::RunPythonScript(kProfileReader, {platform::ToUtf8(path), "Fahrstufe"}, theirs), 0)
        << theirs;
    EXPECT_EQ(ours.str(), theirs);
    // Missing columns are filled from the defaults by position. "Leer" gets all six, while "Halb 1
    // 2 3" becomes 1 2 3 70 20 80, since the script appends the defaults from the fourth on.
    EXPECT_NE(theirs.find("Leer 0 100 30 70 20 80\n"), std::string::npos) << theirs;
    EXPECT_NE(theirs.find("Gang 3 10 5000 1000 4000 500 4500\n"), std::string::npos) << "the first line counts";
    // Written back in name order and read again: the same.
    profiles.Write(sea, L"Fahrstufe");
    Profiles again;
    again.Read(sea, L"Fahrstufe");
    ASSERT_EQ(again.Profiles().size(), profiles.Profiles().size());
    // The records are compared byte by byte, so fields that the text above does not print have to
    // survive the round trip too.
    for (auto const& [name, record] : profiles.Profiles())
        EXPECT_EQ(std::memcmp(record, again.Find(name), sizeof(FueGroeAnzeigeInfo)), 0) << platform::ToUtf8(name);
    // No profiles: the list entry goes.
    profiles.Read(sea, L"Anders");
    // Reading a list that does not exist leaves no profiles, replacing those held before. Writing
    // that empty state removes the list instead of leaving an empty one behind.
    profiles.Write(sea, L"Fahrstufe");
    EXPECT_FALSE(sea.IsListEntry(L"Fahrstufe_|_ValueList"));
}

TEST_F(DrivingAssistant, RecordPoolDoublesAndKeepsItsRecords) {
    panoret::ProfileRecordPool pool;
    EXPECT_EQ(pool.Room(), 16u);
    std::vector<FueGroeAnzeigeInfo*> first;
    // Sixteen records fit at first, so the seventeenth makes the pool grow. The addresses are kept
    // to compare them later: the dialog's rows hold pointers to records, which must stay valid.
    for (int i = 0; i < 17; ++i)
        first.push_back(pool.Take());
    EXPECT_GE(pool.Room(), 32u);
    EXPECT_EQ(pool.Made(), 17u);
    pool.Reset();
    EXPECT_EQ(pool.Used(), 0u);
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(pool.Take(), first[size_t(i)]) << "slots are handed out again in order";
    // The second seventeen come from records that already exist; Reset makes them available again
    // without creating new ones.
    EXPECT_EQ(pool.Made(), 17u);
}

TEST_F(DrivingAssistant, AnswersItsIndicatorWithTheCurrentProfileOnly) {
    for (wchar_t const* className : {L"CFahrassistentDlg", L"CFahrassistent"}) {
        SCOPED_TRACE(platform::ToUtf8(className));
        // Written before Build because the indicator asks for its control value once at its start.
        App().LookupSetInt(L"Fahr-AppSigId", 4711, 0);
        ProfileLines({L"Eins 1 2 3 4 5 6", L"Zwei 10 20 30 40 50 60"});
        // The first round leaves "Drei" as the current profile; without this line the second round
        // would not start without one.
        App().Delete(L"Fahrstufe");
        Build(className);
        ASSERT_NE(m_gauge, nullptr);
        EXPECT_EQ(m_dialog->Indicator(), m_gauge);
        EXPECT_EQ(m_gauge->Source(), 4711) << "the indicator took the control value at its start";
        // No current profile: the control value only.
        long result = 0;
        FueGroeAnzeigeInfo info = Query(nullptr, &result);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(info.id, 4711);
        // Flag 1 alone marks the control value as given. The ranges then keep the record's own
        // starting values, such as 1 for the upper end of the first.
        EXPECT_EQ(info.flags1, 1u);
        EXPECT_EQ(info.flags2, 0u);
        EXPECT_FLOAT_EQ(info.range1[1], 1.0f);
        // The current profile is read from the sea at every query.
        App().LookupSetString(L"Fahrstufe", L"Zwei");
        info = Query();
        EXPECT_EQ(info.id, 4711);
        // 127 is the 1 of the control value plus 126, and the second flag word has the same 126
        // without it. A full profile sets these bits together with its six range values.
        EXPECT_EQ(info.flags1, 127u);
        EXPECT_EQ(info.flags2, 126u);
        EXPECT_FLOAT_EQ(info.range1[0], 10.0f);
        EXPECT_FLOAT_EQ(info.range1[1], 20.0f);
        EXPECT_FLOAT_EQ(info.range2[0], 30.0f);
        EXPECT_FLOAT_EQ(info.range2[1], 40.0f);
        EXPECT_FLOAT_EQ(info.range3[0], 50.0f);
        EXPECT_FLOAT_EQ(info.range3[1], 60.0f);
        // The indicator's own request reaches the same answer.
        FueGroeAnzeigeInfo asked;
        // Here the indicator sends the query itself, so its own name and path to the assistant are
        // tested and not the ones Query supplies.
        EXPECT_TRUE(m_gauge->Request(FueGroeAnzeigeInfo::Cd_QuerySettingsCallback, 0, asked));
        EXPECT_FLOAT_EQ(asked.range3[1], 60.0f);
        App().LookupSetString(L"Fahrstufe", L"Drei");
        EXPECT_EQ(Query().flags1, 1u) << "a profile that is not in the list";
        // Another module's name is not answered and its record stays.
        info = Query(L"Other", &result);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(info.id, -1);
        EXPECT_EQ(info.flags1, 0u);
        EXPECT_EQ(m_tree->DoCommand(FueGroeAnzeigeInfo::Cd_CallSettingsDlgCallback, 0, nullptr, L"Other"), 0);
        // Each round builds its own tree, since the class name is read when the tree is created.
        m_tree->DeleteModules();
        m_tree.reset();
    }
}

TEST_F(DrivingAssistant, MissingIndicatorGivesTheAlarmLineAndNoAnswers) {
    Build(L"CFahrassistentDlg", false);
    auto const alarms = m_reports.Containing(L"kein Untermodul");
    ASSERT_EQ(alarms.size(), 1u);
    EXPECT_EQ(alarms[0].text, L"Fahrassistent: kein Untermodul 'CFueGroeAnzeiger' in der Konfiguration eingetragen!\n");
    EXPECT_EQ(alarms[0].style, PrWin::StyleAlarm);
    EXPECT_EQ(alarms[0].category, PrWin::CatInternal);
    // Starts at -1 so that the 0 checked below must come from the command.
    long result = -1;
    Query(L"Gauge", &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(m_tree->DoCommand(FueGroeAnzeigeInfo::Cd_CallSettingsDlgCallback, 0, nullptr, L"Gauge"), 0);
    EXPECT_FALSE(m_dialog->IsOpen());
}

TEST_F(DrivingAssistant, DialogEditsReachTheRecordsTheSeaAndTheIndicator) {
    facettatest::MainFrame main;
    ASSERT_TRUE(main.Open());
    App().LookupSetInt(L"Fahr-AppSigId", 17, 0);
    ProfileLines({L"Eins 0 100 30 70 20 80", L"Zwei 10 20 30 40 50 60"});
    App().LookupSetString(L"Fahrstufe", L"Eins");
    Build();
    m_tree->DoCommand(mcInsertCandidate, 0, nullptr, L"GBX");
    // The indicator asks for the settings dialog by its name.
    EXPECT_EQ(m_tree->DoCommand(FueGroeAnzeigeInfo::Cd_CallSettingsDlgCallback, 0, nullptr, L"Gauge"), 1);
    ASSERT_TRUE(m_dialog->IsOpen());
    CXListCtrl& view = m_dialog->ProfileView();
    ASSERT_EQ(view.GetItemCount(), 2);
    // The columns show the numbers in ascending order, not in the order of the file. From "0 100
    // 30 70 20 80", read as scale, mark and limit pairs, the row becomes 0 20 30 70 80 100. The
    // empty text is the radio column.
    EXPECT_EQ(facettatest::ListRowTexts(*m_dialog, CFahrassistentDlg::IdProfiles, 0, 8),
              (std::vector<std::wstring>{L"Eins", L"", L"0", L"20", L"30", L"70", L"80", L"100"}));
    EXPECT_EQ(m_dialog->CurrentRow(), 0);
    EXPECT_TRUE(view.GetItemRadioOn(0, 1));
    EXPECT_FALSE(view.GetItemRadioOn(1, 1));
    EXPECT_GT(facettatest::RenderPicture(*m_dialog, "driving-assistant-profiles.png"), 0u);

    struct Case {
        int row, column;
        wchar_t const* typed;
        wchar_t const* shown;
        float stored;
    };
    // The cases build on each other, so their order counts. "Text" has to leave the 32.5 typed
    // just before, and "nan" and "inf" the 100 from the file. The last edit of the mark restores
    // 32.5, the value expected in the query and in the sea afterwards.
    Case const cases[] = {
        {0, Profiles::colMarkLow, L"32.5", L"32.5", 32.5f},
        {0, Profiles::colMarkLow, L"Text", L"32.5", 32.5f},
        // Any number is taken, also one beyond its neighbours (limit low 20 below it here).
        {0, Profiles::colMarkLow, L"12.5", L"12.5", 12.5f},
        {0, Profiles::colScaleMin, L"", L"0", 0.0f},
        {0, Profiles::colScaleMax, L"nan", L"100", 100.0f},
        {0, Profiles::colScaleMax, L"inf", L"100", 100.0f},
        {0, Profiles::colLimitLow, L"50", L"50", 50.0f},
        // An emptied cell stores 0, whatever the other values.
        {0, Profiles::colLimitHigh, L"", L"0", 0.0f},
        {0, Profiles::colMarkLow, L"32.5", L"32.5", 32.5f},
        {1, Profiles::colScaleMax, L"65", L"65", 65.0f},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.typed));
        ASSERT_TRUE(facettatest::EditListCell(view, c.row, c.column, c.typed, VK_RETURN));
        platform::ui::PumpPending();
        EXPECT_EQ(CString(view.GetItemText(c.row, c.column)), CString(c.shown));
        // The row's item data is the profile's record itself, so an edit is checked where it is
        // stored and not just in the text of the cell. Field finds the member that belongs to a
        // column.
        auto* record = static_cast<FueGroeAnzeigeInfo*>(const_cast<void*>(view.GetItemDataPtr(c.row)));
        EXPECT_FLOAT_EQ(*Profiles::Field(*record, c.column), c.stored);
    }
    // The current row's edit reached the indicator through its new query.
    EXPECT_FLOAT_EQ(Query().range2[0], 32.5f);
    // The radio makes "Zwei" current, in the sea; the indicator asks anew and takes the control value.
    ASSERT_NE(m_gauge, nullptr);
    EXPECT_EQ(m_gauge->Source(), 17);
    // The new control value gets to the indicator when the radio click below makes it ask again.
    m_dialog->SetControlValueId(23);
    // Setting the button changes just the view. The handler is called by hand, in place of the
    // message a mouse click would cause.
    view.SetRadioButton(1, Profiles::colCurrent, 3);
    m_dialog->OnProfileRadioClicked(1, Profiles::colCurrent);
    EXPECT_EQ(App().LookupGetString(L"Fahrstufe", 0, L""), CString(L"Zwei"));
    EXPECT_EQ(m_dialog->CurrentProfile(), CString(L"Zwei"));
    EXPECT_EQ(m_gauge->Source(), 23);
    m_dialog->SetControlValueId(17);
    // The 65 was typed into the row of "Zwei" before it became current, and Apply has not been
    // pressed yet: queries are answered with the edited values.
    EXPECT_FLOAT_EQ(Query().range1[1], 65.0f);
    // Apply with the same list name writes the edits.
    ASSERT_TRUE(facettatest::ClickControl(*m_dialog, CFahrassistentDlg::IdApply));
    CResourceList list(static_cast<CResourceSea const*>(&App()), L"Fahrstufe_|_ValueList");
    ASSERT_TRUE(list.GotoHead());
    EXPECT_EQ(list.GetCurrentLine()->GetString(0), CString(L"Eins"));
    // Field 0 is the name and the six numbers follow in file order, so field 3 is the lower mark.
    // The fallback -1 would show a missing column.
    EXPECT_FLOAT_EQ(list.GetCurrentLine()->GetFloatFb(3, -1.0f), 32.5f);
    EXPECT_EQ(m_dialog->ControlValueId(), 17);
}

TEST_F(DrivingAssistant, ListNamesItRefusesAndAnEmptyList) {
    facettatest::MainFrame main;
    ASSERT_TRUE(main.Open());
    // An ordinary setting whose name a list must not take. The current profile is stored under the
    // list's plain name, so a list called like this would overwrite the connection text at the
    // next radio click.
    App().LookupSetString(L"SQL-DbConnection", L"Server=db");
    ProfileLines({L"Eins"});
    Build();
    m_dialog->OpenDialog();
    ASSERT_TRUE(m_dialog->IsOpen());
    struct Case {
        std::wstring name;
        bool refused;
    };
    // The longest accepted name has 87 characters, and the cases test 87 and 88 on both sides of
    // that limit. The accepted name comes last because the checks after the loop go on with it.
    Case const cases[] = {
        {std::wstring(120, L'x'), true}, {std::wstring(88, L'y'), true}, {L"SQL-DbConnection", true}, {L"", true},
        {std::wstring(87, L'z'), false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name.size());
        m_boxes.clear();
        // Each case starts from an accepted name. This first Apply raises no box, so the count
        // below belongs to the name under test.
        m_dialog->SetDlgItemText(CFahrassistentDlg::IdListName, L"Fahrstufe");
        m_dialog->OnApply();
        m_dialog->SetDlgItemText(CFahrassistentDlg::IdListName, c.name.c_str());
        m_dialog->OnApply();
        EXPECT_EQ(m_boxes.size(), c.refused ? 1u : 0u);
        EXPECT_EQ(m_dialog->ListName(), c.refused ? CString(L"Fahrstufe") : CString(c.name.c_str()));
    }
    EXPECT_EQ(App().LookupGetString(L"SQL-DbConnection", 0, L""), CString(L"Server=db"));
    // The new list has no profiles: one row with the text, and Apply deletes the empty list.
    CString shown = m_dialog->ProfileView().GetItemText(0, 0);
    EXPECT_EQ(shown, CString((L"No entries for '" + std::wstring(87, L'z') + L"'").c_str()));
    EXPECT_EQ(m_dialog->ProfileView().GetItemCount(), 1);
    // A list is put into the sea behind the dialog's back. The dialog holds no profiles for this
    // name, so Apply has something to delete.
    App().AddListLine(CString(std::wstring(87, L'z').c_str()) + Profiles::kListSuffix, L"Alt 1");
    m_dialog->OnApply();
    EXPECT_FALSE(App().IsListEntry(CString(std::wstring(87, L'z').c_str()) + Profiles::kListSuffix));
    m_dialog->SetDlgItemText(CFahrassistentDlg::IdListName, L"Leer");
    m_dialog->OnApply();
    EXPECT_EQ(CString(m_dialog->ProfileView().GetItemText(0, 0)), CString(L"No entries for 'Leer'"));
    EXPECT_GT(facettatest::RenderPicture(*m_dialog, "driving-assistant-empty.png"), 0u);
}

// The refusal reads in the user-interface language, naming the name or the longest length.
TEST_F(DrivingAssistant, ARefusedListNameIsToldInTheUserInterfaceLanguage) {
    // The resource language holds for the whole process. Its destructor resets it on every way
    // out, also when an assertion leaves the test early.
    struct ProcessLanguage {
        ~ProcessLanguage() { platform::SetResourceLanguage(0); }
    } const processLanguage;
    facettatest::MainFrame main;
    ASSERT_TRUE(main.Open());
    App().LookupSetString(L"SQL-DbConnection", L"Server=db");
    Build();
    m_dialog->OpenDialog();
    ASSERT_TRUE(m_dialog->IsOpen());
    struct Case {
        LANGID language;
        std::wstring name;
        wchar_t const* told;
    };
    LANGID const de = MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT);
    LANGID const en = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    Case const cases[] = {
        {en, L"", L"The name of the driving profile list must not be empty."},
        {en, std::wstring(88, L'y'), L"The name of the driving profile list may have at most 87 characters."},
        {en, L"SQL-DbConnection",
         L"'SQL-DbConnection' is already a setting of the application; choose another list name."},
        {de, L"", L"Der Name der Fahrstufen-Liste darf nicht leer sein."},
        {de, std::wstring(88, L'y'), L"Der Name der Fahrstufen-Liste darf höchstens 87 Zeichen haben."},
        {de, L"SQL-DbConnection",
         L"\"SQL-DbConnection\" ist schon eine Einstellung der Anwendung; bitte einen anderen Namen für die "
         L"Fahrstufen-Liste wählen."},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.told);
        // The language is set before Apply because the text is looked up at the moment of the
        // refusal.
        platform::SetResourceLanguage(c.language);
        m_boxes.clear();
        m_dialog->SetDlgItemText(CFahrassistentDlg::IdListName, c.name.c_str());
        m_dialog->OnApply();
        // Comparing the whole vector checks the wording and also that exactly one box appeared.
        EXPECT_EQ(m_boxes, std::vector<std::wstring>{c.told});
        EXPECT_EQ(m_dialog->ListName(), CString(L"Fahrstufe"));
    }
}

// A list name typed but not applied when a test run starts is judged as Apply judges it: a
// refused one is put back before a radio click or Apply could write under it; another one
// brings its own profiles.
TEST_F(DrivingAssistant, ListNameTypedBeforeAnInsertIsJudgedLikeApply) {
    facettatest::MainFrame main;
    ASSERT_TRUE(main.Open());
    App().LookupSetString(L"SQL-DbConnection", L"Server=db");
    ProfileLines({L"Eins 0 100 30 70 20 80", L"Zwei 10 20 30 40 50 60"});
    App().LookupSetString(L"Fahrstufe", L"Eins");
    // The second list has its own profiles and its own current one, so both can be told apart from
    // those of "Fahrstufe" once the name is accepted.
    ProfileLines({L"Drei 1 2 3 4 5 6"}, L"Andere");
    App().LookupSetString(L"Andere", L"Drei");
    Build();
    m_dialog->OpenDialog();
    ASSERT_TRUE(m_dialog->IsOpen());
    CXListCtrl& view = m_dialog->ProfileView();
    for (std::wstring const& name : {std::wstring(L"SQL-DbConnection"), std::wstring(120, L'x')}) {
        SCOPED_TRACE(name.size());
        m_boxes.clear();
        m_dialog->SetDlgItemText(CFahrassistentDlg::IdListName, name.c_str());
        // No Apply comes before this command; the insert alone has to judge the typed name.
        m_tree->DoCommand(mcInsertCandidate, 0, nullptr, L"GBX");
        EXPECT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_dialog->ListName(), CString(L"Fahrstufe"));
        CString field;
        m_dialog->GetDlgItemText(CFahrassistentDlg::IdListName, field);
        EXPECT_EQ(field, CString(L"Fahrstufe"));
        ASSERT_EQ(view.GetItemCount(), 2);
        // The click writes the current profile under the list's name. Had the refused name stayed
        // in force, "Zwei" would now stand in place of the connection text.
        view.SetRadioButton(1, Profiles::colCurrent, 3);
        m_dialog->OnProfileRadioClicked(1, Profiles::colCurrent);
        EXPECT_EQ(App().LookupGetString(L"Fahrstufe", 0, L""), CString(L"Zwei"));
        ASSERT_TRUE(facettatest::ClickControl(*m_dialog, CFahrassistentDlg::IdApply));
        // Still the one box from the insert: the field already shows the accepted name again, so
        // Apply finds nothing to refuse.
        EXPECT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(App().LookupGetString(L"SQL-DbConnection", 0, L""), CString(L"Server=db"));
        EXPECT_EQ(App().FindEntry(std::wstring(120, L'x').c_str()), nullptr);
        EXPECT_FALSE(App().IsListEntry(CString(name.c_str()) + Profiles::kListSuffix));
        // Puts the first profile back, so that in the next round the change to "Zwei" again proves
        // the click.
        App().LookupSetString(L"Fahrstufe", L"Eins");
    }
    // An accepted name: its list and its current profile.
    m_boxes.clear();
    // The list changes without Apply here too: the insert takes over the name, reads its single
    // profile and makes "Drei" current from the entry "Andere".
    m_dialog->SetDlgItemText(CFahrassistentDlg::IdListName, L"Andere");
    m_tree->DoCommand(mcInsertCandidate, 0, nullptr, L"GBX");
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(m_dialog->ListName(), CString(L"Andere"));
    EXPECT_EQ(m_dialog->CurrentProfile(), CString(L"Drei"));
    ASSERT_EQ(view.GetItemCount(), 1);
    EXPECT_EQ(CString(view.GetItemText(0, 0)), CString(L"Drei"));
    EXPECT_EQ(m_dialog->CurrentRow(), 0);
}

// The assistant deleted at run time, its dialog open: none of its commands reaches it.
TEST_F(DrivingAssistant, AnAssistantDeletedAtRunTimeIsNoLongerCalled) {
    // A second module at the top, so the assistant is not the root and can go on its own.
    m_config = std::make_unique<CResourceSea>();
    // Build is not used here because it puts the assistant alone at the top of the tree.
    ASSERT_TRUE(m_config->Create());
    m_config->AddListLine(L"Root.Modules", L"CDialogModule CFahrassistentDlg=Fahr Fahrassistent 12");
    m_config->AddListLine(L"Root.Modules", L"CModule Stays Stays 12");
    m_config->AddListLine(L"Fahr.Modules", L"CFueGroeAnzeiger Gauge Gauge 12");
    m_tree = std::make_unique<CModuleTreeManager>();
    m_tree->Create(m_config.get(), L"Root.Modules");
    auto* holder = dynamic_cast<CDialogModule*>(m_tree->FindModule(L"Fahr"));
    ASSERT_NE(holder, nullptr);
    m_dialog = dynamic_cast<CFahrassistentDlg*>(holder->Dialog());
    ASSERT_NE(m_dialog, nullptr);
    m_dialog->OpenDialog();
    ASSERT_TRUE(m_dialog->IsOpen());
    CCommandDispatcher* dispatcher = m_tree->CommandDispatcher();
    ASSERT_NE(dispatcher, nullptr);
    // The counts before the deletion show that the assistant was registered; otherwise the zeros
    // further down would prove nothing. Other modules may also listen to the insert, hence "at
    // least one".
    ASSERT_GE(dispatcher->NrClients(mcInsertCandidate), 1);
    ASSERT_EQ(dispatcher->NrClients(FueGroeAnzeigeInfo::Cd_QuerySettingsCallback), 1);
    ASSERT_EQ(dispatcher->NrClients(FueGroeAnzeigeInfo::Cd_CallSettingsDlgCallback), 1);
    ASSERT_EQ(holder->ContainerModule(), m_tree->RootModule());
    // The holder is first taken out of its container and then deleted by the test, so the tree
    // keeps no pointer to it. The assertion above makes sure the root is that container.
    m_tree->RootModule()->RemoveModule(holder);
    delete holder;
    // Both objects went with the holder, so the fixture's pointers are cleared before anything can
    // use them.
    m_dialog = nullptr;
    m_gauge = nullptr;
    // Nothing left in the tree takes an insert.
    EXPECT_EQ(dispatcher->NrClients(mcInsertCandidate), 0);
    EXPECT_EQ(dispatcher->NrClients(FueGroeAnzeigeInfo::Cd_QuerySettingsCallback), 0);
    EXPECT_EQ(dispatcher->NrClients(FueGroeAnzeigeInfo::Cd_CallSettingsDlgCallback), 0);
    // Sending the commands once more checks the delivery itself and not just the counts: nobody
    // answers, and nothing reaches the deleted dialog.
    EXPECT_EQ(m_tree->DoCommand(mcInsertCandidate, 0, nullptr, L"GBX"), 0);
    EXPECT_EQ(m_tree->DoCommand(FueGroeAnzeigeInfo::Cd_CallSettingsDlgCallback, 0, nullptr, L"Gauge"), 0);
}

}  // namespace
