// The test course's settings against an outside writer and reader of the sea text
// (testdata/course_sea.py), its groups, its window life cycle through a stand-in of the window
// library, and the options' definition texts and others codes.

#include "CourseTestSupport.h"
#include "platform/testing/BuildPaths.h"

#include "display-modules/PanoretStrings.h"

#include "Bellcove/SeaBase.h"

#include <cstdlib>
#include <fstream>

namespace panorettest {
namespace {

std::string const kCourseCodes =
    "<TErrorCode>: {\n\t31 31 Gear 5 2 0\n\t32 32 Bearing 7 3 0\n\t33 33 Noise 1 2 0\n\t34 34 Other 1 2 0\n}\n"
    "<TErrorGroup>: {\n\t2 0 4 n.OK \"Limit\"\n\t3 0 3 n.OK \"Warn\"\n}\n";

// A file that cannot be opened gives no lines, so a comparison with expected lines fails.
std::vector<std::string> Lines(std::filesystem::path const& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class CourseSettings : public CourseTest {
protected:
    // Runs the script through the shell and sends its output to a file only when a path is given.
    // A failed ASSERT leaves just this helper: the test is marked as failed but its next statement
    // still runs.
    void Python(std::string const& arguments, std::filesystem::path const& output = {}) {
        std::string command =
            "/usr/bin/python3 " + platform::testing::TreePath(PANORET_TESTDATA "/course_sea.py") + " " + arguments;
        if (!output.empty())
            command += " > " + output.string();
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
};

// The writer gets stored, tiles and cut; groupsRead and tilesRead are what the module must hold
// after reading the file.
struct StoredGroups {
    unsigned stored;
    unsigned tiles;
    bool cut;
    unsigned groupsRead;
    unsigned tilesRead;
};

TEST_F(CourseSettings, SeaLinesOfAnOutsideWriterAreRead) {
    // The rows lie around the limits of 15 groups and 120 tiles: 16 and 100 groups both read as
    // 15, 500 tiles read as 120, and 0 tiles stay 0.
    StoredGroups const cases[] = {
        {5, 500, true, 4, 120},  // the last group lacks its second line: not counted
        {5, 120, false, 5, 120}, {16, 20, false, 15, 20},
        {100, 0, false, 15, 0},  {0, 1, false, 1, 1},  // nothing stored: one group for all other codes
    };
    for (StoredGroups const& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " groups, " + std::to_string(c.tiles) + " tiles");
        if (m_root) {
            m_dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
            m_root.reset();
        }
        // The file is merged into what the sea already holds, so lines of the row before would
        // remain wherever the new file writes none.
        CSeaBase::ApplicationSea()->Delete(L"Course-Gruppen");
        CSeaBase::ApplicationSea()->Delete(L"Course-Einstellungen");
        std::filesystem::path const file = m_folder / ("written-" + std::to_string(c.stored) + ".sea");
        Python("write " + file.string() + " Course " + std::to_string(c.stored) + " " + std::to_string(c.tiles) +
               (c.cut ? " cut" : ""));
        ASSERT_TRUE(CSeaBase::ApplicationSea()->MergeFile(CString(file.wstring().c_str()), true));
        Build();
        // The settings from here to the others name are the same in every row, as the script is
        // given only the two counts and the cut.
        EXPECT_EQ(course->OkAggregation(), 7u);
        EXPECT_EQ(course->TilesPerRow(), c.tilesRead);
        EXPECT_TRUE(course->ColourByGroup());
        EXPECT_EQ(std::wstring(course->FontName()), L"DejaVu Sans");
        EXPECT_EQ(course->FontSize(), 14);
        EXPECT_EQ(std::wstring(course->OthersName()), L"All the rest");
        ASSERT_EQ(course->GroupCount(), c.groupsRead);
        // With no group stored the module makes one itself and names it after the stored others
        // name instead of the default.
        if (c.stored == 0) {
            EXPECT_EQ(std::wstring(course->GroupAt(0)->name), L"All the rest");
            EXPECT_TRUE(course->GroupAt(0)->others);
            continue;
        }
        for (unsigned k = 0; k < c.groupsRead; ++k) {
            CTestVerlaufsGruppe const& group = *course->GroupAt(k);
            EXPECT_EQ(std::wstring(group.name), L"Group " + std::to_wstring(k));
            EXPECT_EQ(group.others, k == 2);
            std::set<int> expected;
            // Group k holds k % 4 codes from 100 * k + 1 on: group 3 has 301, 302 and 303, group 4
            // has none.
            for (unsigned i = 1; i <= k % 4; ++i)
                expected.insert(static_cast<int>(100 * k + i));
            EXPECT_EQ(group.codes, expected) << "group " << k << " (a stored code 0 reads as no codes)";
        }
    }
}

TEST_F(CourseSettings, WrittenSeaLinesReadBackOutsideAndInAnotherModule) {
    Load(kCourseCodes);
    Build();
    // Two edge values: an aggregation of 0 must survive the round trip, and 500 tiles must already
    // be 120 in the saved line.
    course->SetOkAggregation(0);
    course->SetTilesPerRow(500);
    course->SetColourByGroup(true);
    course->SetFontName(L"DejaVu Sans Mono");
    course->SetFontSize(9);
    course->SetOthersName(L"Rest of it");
    CTestVerlaufsGruppe* gears = course->AddGroup();
    gears->name = L"Gear and shaft";
    gears->codes = {31, 33};
    course->AddGroup();  // keeps "-?-" and no codes
    // The insert fills the others group with the table codes no other group holds: 31 to 34
    // without 31 and 33 leaves 32 and 34. The saved line is then known to leave out codes that
    // were really there.
    Command(mcInsertCandidate, 1, L"TypeA");
    ASSERT_EQ(course->GroupAt(0)->codes, (std::set<int>{32, 34})) << "the others group, recomputed at the insert";
    // The command has the module write its lines into the application sea; SaveAs can put them
    // into the file only after that.
    m_dispatcher.ProcessCommand(mcSetSpecialMode, 4, nullptr, mcFileSave);
    std::filesystem::path const file = m_folder / "saved.sea";
    ASSERT_TRUE(CSeaBase::ApplicationSea()->SaveAs(CString(file.wstring().c_str())));
    Python("read " + file.string() + " Course", m_folder / "read.txt");
    std::vector<std::string> const expected = {
        "0|120|1|DejaVu Sans Mono|9|Rest of it",
        "Other errors|1|0",  // the others group's codes are not stored
        "Gear and shaft|0|31 33",
        "-?-|0|0",
    };
    EXPECT_EQ(Lines(m_folder / "read.txt"), expected);

    // Has the same Create name but another user name: the sea lines are found by the Create name,
    // so this module reads what the first one wrote.
    auto* other = new CTestVerlaufsModul;
    other->SetUserIfName(L"Second");
    other->Create(L"Course", m_root.get());
    m_root->AddModule(other);
    // Called directly, because the create commands that Build sends went out before this module
    // joined the tree.
    other->Lookup(lookup::read);
    ASSERT_EQ(other->GroupCount(), 3u);
    EXPECT_TRUE(other->GroupAt(0)->others);
    EXPECT_TRUE(other->GroupAt(0)->codes.empty());
    EXPECT_EQ(other->GroupAt(1)->codes, (std::set<int>{31, 33}));
    EXPECT_EQ(std::wstring(other->GroupAt(1)->name), L"Gear and shaft");
    EXPECT_EQ(other->TilesPerRow(), 120u);
    EXPECT_EQ(other->OkAggregation(), 0u);
}

TEST_F(CourseSettings, DefaultsAndHostileNumbers) {
    Build();
    EXPECT_EQ(course->TilesPerRow(), 20u);
    EXPECT_EQ(course->OkAggregation(), 20u);
    EXPECT_FALSE(course->ColourByGroup());
    EXPECT_EQ(std::wstring(course->FontName()), L"Microsoft Sans Serif");
    EXPECT_EQ(course->FontSize(), 12);
    EXPECT_EQ(course->MinUserLevel(), 1) << "like any module: not in an operator's favourites";
    ASSERT_EQ(course->GroupCount(), 1u);
    EXPECT_EQ(std::wstring(course->GroupAt(0)->name), L"Other errors");
    EXPECT_TRUE(course->GroupAt(0)->others);
    // The fields are aggregation, tiles, colour by group, font, size and others name. The word
    // maybe and the empty font must not keep the size behind them from being read; 100000 is cut
    // to 24.
    CSeaBase::ApplicationSea()->SetLine(L"Course-Einstellungen", L"-1 0 maybe \"\" 100000 \"x\"");
    course->Lookup(lookup::read);
    EXPECT_EQ(course->TilesPerRow(), 0u) << "no tiles a row";
    EXPECT_EQ(course->FontSize(), 24);
    // 4000000000 fits into 32 bits only unsigned; it must end at the upper limit and not turn
    // negative on the way. The size -7 is raised to the lower limit 6.
    CSeaBase::ApplicationSea()->SetLine(L"Course-Einstellungen", L"3 4000000000 true F -7 \"x\"");
    course->Lookup(lookup::read);
    EXPECT_EQ(course->TilesPerRow(), 120u);
    EXPECT_EQ(course->FontSize(), 6);
}

TEST_F(CourseTest, GroupsMoveAddAndSwap) {
    Build();
    while (course->GroupCount() > 0)
        course->RemoveGroup(0);
    EXPECT_EQ(course->OthersGroupIndex(), CTestVerlaufsModul::kNoOthersGroup);
    std::vector<CTestVerlaufsGruppe*> made;
    for (unsigned i = 0; i < CTestVerlaufsModul::kMaxGroups; ++i) {
        made.push_back(course->AddGroup());
        made.back()->name = CString(std::to_wstring(i).c_str());
        made.back()->codes = {static_cast<int>(i)};
    }
    EXPECT_EQ(course->GroupCount(), 15u);
    CTestVerlaufsGruppe* again = course->AddGroup();
    EXPECT_EQ(again, made.back()) << "at 15 the last group is reset, no sixteenth";
    EXPECT_EQ(std::wstring(again->name), L"-?-");
    EXPECT_TRUE(again->codes.empty());
    EXPECT_EQ(course->GroupCount(), 15u);
    // Groups 4 to 14 move down one place and the removed object goes to slot 14, just past the new
    // count. Only places change, so pointers taken from AddGroup stay usable.
    course->RemoveGroup(3);
    EXPECT_EQ(course->GroupCount(), 14u);
    EXPECT_EQ(course->GroupAt(3), made[4]);
    EXPECT_EQ(course->GroupAt(14), made[3]) << "the removed object waits at the end";
    course->RemoveGroup(14);
    EXPECT_EQ(course->GroupCount(), 14u) << "beyond the count: nothing";
    course->SwapGroups(0, 1);
    EXPECT_EQ(course->GroupAt(0), made[1]);
    EXPECT_EQ(course->GroupAt(1), made[0]);
    // made[5] moved down to index 4 when group 3 was removed, and the swap of 0 and 1 did not
    // touch it.
    made[5]->others = true;
    EXPECT_EQ(course->OthersGroupIndex(), 4u);
}

TEST_F(CourseTest, WindowLifeCycle) {
    // Has to be set before Build, since the module decides during its creation whether to open the
    // window.
    CSeaBase::PreferenceSea()->LookupSetBool(L"Course-BeimStartOffen", true, 0);
    Build();
    ASSERT_TRUE(course->FrameOpen()) << "open at the last exit";
    EXPECT_EQ(windows.titles, std::vector<std::wstring>{L"Test History"});
    EXPECT_EQ(windows.view.taken, 1);
    EXPECT_EQ(std::wstring(windows.view.font), L"Microsoft Sans Serif");
    EXPECT_EQ(windows.view.size, 12);
    EXPECT_EQ(std::wstring(course->Options().Title()), L"Test History Settings");

    // Compared as a difference, so the check does not depend on how often opening the window
    // already invalidated the view.
    int const invalidated = windows.view.invalidated;
    Command(mcInsertCandidate, 4, L"TypeA");
    EXPECT_EQ(windows.view.invalidated, invalidated + 1);
    EXPECT_EQ(windows.view.taken, 1) << "an insert only redraws";
    Command(mcRefreshReport, 1);
    EXPECT_EQ(windows.view.updated, 1);
    course->SetColourByGroup(true);
    course->SetFontSize(20);
    // The two changed settings reach the view together in a single TakeSettings call.
    course->OnDialogNotify(nullptr, 0);
    EXPECT_EQ(windows.view.taken, 2);
    EXPECT_TRUE(windows.view.byGroup);
    EXPECT_EQ(windows.view.size, 20);

    course->OnPopupDialog();
    EXPECT_EQ(windows.options, 1) << "with the frame open the dialog";
    course->MenueKommando(1);
    EXPECT_EQ(windows.options, 2);
    EXPECT_EQ(course->BuildContextMenu(reinterpret_cast<CMenu*>(&windows)), 1);
    EXPECT_EQ(windows.menu, (std::vector<std::wstring>{L"Display", L"Settings..."}));
    course->ProcessContextMenu(CTestVerlaufsModul::menuSettings);
    EXPECT_EQ(windows.options, 3);
    course->ProcessContextMenu(CTestVerlaufsModul::menuDisplay);
    EXPECT_EQ(windows.broughtToFront, 1);

    // With 0 the module stores its open flag and window position; with 1, further down, it reads
    // them and opens or closes the frame to match.
    Command(mcPreferencesChanging, 0);
    EXPECT_TRUE(CSeaBase::PreferenceSea()->LookupGetBool(L"Course-BeimStartOffen", 0, false));
    EXPECT_EQ(windows.saved, 1);
    course->OnUserIfCommand(0);
    EXPECT_FALSE(course->FrameOpen()) << "the command toggles";
    EXPECT_EQ(course->View(), nullptr);
    EXPECT_FALSE(CSeaBase::PreferenceSea()->LookupGetBool(L"Course-BeimStartOffen", 0, true))
        << "closed by the user: stays closed";
    course->OnUpdateUserIfCommand(0, nullptr);
    EXPECT_FALSE(windows.lastCheck);
    course->OnPopupDialog();
    EXPECT_TRUE(course->FrameOpen()) << "with the frame closed the window";
    // Set before Close, because the module has to tell an exit from a user's closing while the
    // frame goes: the user's closing above cleared the start flag, this one leaves it true.
    windows.exiting = true;
    windows.Close(*course);
    EXPECT_TRUE(CSeaBase::PreferenceSea()->LookupGetBool(L"Course-BeimStartOffen", 0, false))
        << "open at the exit: opens at the next start";
    // The first call finds the frame closed and opens it, the second finds it open. Up to here the
    // whole test loads the position just once.
    Command(mcPreferencesChanging, 1);
    EXPECT_TRUE(course->FrameOpen());
    Command(mcPreferencesChanging, 1);
    EXPECT_EQ(windows.loaded, 1);
    CSeaBase::PreferenceSea()->LookupSetBool(L"Course-BeimStartOffen", false, 0);
    Command(mcPreferencesChanging, 1);
    EXPECT_FALSE(course->FrameOpen());

    windows.canOpen = false;
    course->ViewZeigen();
    EXPECT_FALSE(course->FrameOpen()) << "a failed frame leaves no view";
    EXPECT_EQ(course->View(), nullptr);
    // These three commands run while the view is null, so using it without a check would crash
    // here.
    Command(mcInsertCandidate, 5, L"TypeB");
    Command(mcRefreshReport, 1);
    Command(mcRemoveCandidate, 0);
    windows.canOpen = true;
    course->ViewZeigen();
    EXPECT_TRUE(course->FrameOpen()) << "and opens at the next request";
}

TEST_F(CourseTest, WithoutAResultShopNothingIsAdded) {
    // Takes the default shop away before Build, so the module finds none when it is created.
    CEvStoreServer<CResultShop>::Object().Release(-1);
    Load(kCourseCodes);
    Build();
    EXPECT_EQ(course->Shop(), nullptr);
    Command(mcInsertCandidate, 1, L"TypeA");
    Add(Key(1), 31);
    Command(mcRefreshReport, 1);
    Command(mcRemoveCandidate, 0);
    EXPECT_EQ(course->CurrentResult(), QuarnDefs::result_not_evaluated);
    EXPECT_TRUE(course->Tiles()[0].typeChange) << "only the type tile";
    EXPECT_EQ(course->Tiles()[1].state, QuarnDefs::result_not_evaluated);
}

struct Definition {
    std::set<int> codes;
    std::wstring text;
};

TEST_F(CourseTest, DefinitionTextsAndOthersCodes) {
    Load(kCourseCodes);
    Build();
    std::set<int> many;
    for (int code = 1; code <= 25; ++code)
        many.insert(code);
    // Twenty codes are still listed in full; with 25 the text stops after the twentieth and ends
    // in dots.
    std::set<int> twenty(many.begin(), std::next(many.begin(), 20));
    Definition const cases[] = {
        {{}, L"\u2014"},
        {{31}, L"31: Gear"},
        {{999}, L"999"},  // not in the ErrorCode table: the number only
        {{33, 31, 32}, L"31, 32, 33"},
        {twenty, L"1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20"},
        {many, L"1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, ..."},
    };
    CTestVerlaufsGruppe group;
    for (Definition const& c : cases) {
        group.codes = c.codes;
        EXPECT_EQ(std::wstring(course->Options().DefinitionText(group)), c.text);
    }

    panoret::CourseOptions& options = course->Options();
    options.FillErrorCodeMap();
    ASSERT_EQ(options.ErrorCodeMap().size(), 4u);
    EXPECT_EQ(std::wstring(options.ErrorCodeMap().at(32)), L"Bearing");
    // The 7 shows that ComputeOthersCodes replaces the content of the set instead of adding to it.
    std::set<int> others{7};
    options.ComputeOthersCodes(others);
    EXPECT_EQ(others, (std::set<int>{31, 32, 33, 34}));
    CTestVerlaufsGruppe* gears = course->AddGroup();
    // 999 is not in the table and so changes nothing: 31 to 34 without 31 and 32 leaves 33 and 34.
    gears->codes = {31, 32, 999};
    options.ComputeOthersCodes(others);
    EXPECT_EQ(others, (std::set<int>{33, 34}));
    course->GroupAt(0)->codes = {33};  // the others group's own codes leave nothing out
    options.ComputeOthersCodes(others);
    EXPECT_EQ(others, (std::set<int>{33, 34}));
    course->RemoveGroup(1);
    options.ComputeOthersCodes(others);
    EXPECT_EQ(others, (std::set<int>{31, 32, 33, 34}));
}

TEST_F(CourseTest, OptionsActionsKeepTheOthersGroupComplete) {
    Load(kCourseCodes);
    CSeaBase::PreferenceSea()->LookupSetBool(L"Course-BeimStartOffen", true, 0);
    Build();
    panoret::CourseOptions& options = course->Options();
    // Copies the module's settings into Values and fills the code map, from which the actions
    // below work out the others group's codes.
    options.TakeOverModuleValues();
    EXPECT_TRUE(options.Values().othersCheck);
    EXPECT_EQ(std::wstring(options.Values().othersName), L"Other errors");
    EXPECT_EQ(options.ErrorCodeMap().size(), 4u) << "filled when empty";
    // Looks the index up at each call, as adding, deleting and exchanging move the group. Use it
    // only while an others group exists, since kNoOthersGroup is no place in the list.
    auto othersCodes = [&] { return course->GroupAt(course->OthersGroupIndex())->codes; };

    // The actions return an empty text on success and otherwise the message for the user.
    EXPECT_TRUE(options.AddGroup(L"Gears", {31, 32}).IsEmpty());
    EXPECT_EQ(othersCodes(), (std::set<int>{33, 34})) << "after adding";
    EXPECT_TRUE(options.AddGroup(L"", {}).IsEmpty());
    EXPECT_EQ(std::wstring(course->GroupAt(2)->name), L"-?-") << "an empty name keeps the new group's";
    options.EditGroup(2, L"Noise", {33});
    EXPECT_EQ(othersCodes(), (std::set<int>{34})) << "after editing";
    options.EditGroup(0, L"Renamed", {31});
    EXPECT_EQ(std::wstring(course->GroupAt(0)->name), L"Other errors") << "the others group is not edited";
    options.EditGroup(options.kNoRow, L"None", {31});
    // Row 1 is Gears with 31 and 32. Once it is gone only Noise with 33 remains, which leaves 31,
    // 32 and 34 to the others group.
    options.DeleteGroup(1);
    EXPECT_EQ(othersCodes(), (std::set<int>{31, 32, 34})) << "after deleting";
    options.DeleteGroup(0);
    EXPECT_EQ(course->GroupCount(), 2u) << "the others group is not deleted";

    EXPECT_TRUE(options.OthersClicked(false).IsEmpty());
    EXPECT_EQ(course->OthersGroupIndex(), CTestVerlaufsModul::kNoOthersGroup);
    // Set before the click, because the new others group takes its name from Values.
    options.Values().othersName = L"Everything else";
    EXPECT_TRUE(options.OthersClicked(true).IsEmpty());
    unsigned const others = course->OthersGroupIndex();
    EXPECT_EQ(others, course->GroupCount() - 1) << "appended at the end";
    EXPECT_EQ(std::wstring(course->GroupAt(others)->name), L"Everything else");
    EXPECT_EQ(othersCodes(), (std::set<int>{31, 32, 34}));

    // Exchanging: row 0 with row 1 (the selection stays), row i with i - 1 (it follows).
    CTestVerlaufsGruppe* first = course->GroupAt(0);
    CTestVerlaufsGruppe* second = course->GroupAt(1);
    EXPECT_EQ(options.ExchangePositions(0), 0);
    EXPECT_EQ(course->GroupAt(0), second);
    EXPECT_EQ(course->GroupAt(1), first);
    // Exchanges the same two groups again, so the order from before the first call is back.
    EXPECT_EQ(options.ExchangePositions(1), 0);
    EXPECT_EQ(course->GroupAt(0), first);

    while (course->GroupCount() < CTestVerlaufsModul::kMaxGroups)
        ASSERT_TRUE(options.AddGroup(L"More", {32}).IsEmpty());
    // The options refuse a sixteenth group with a message, whereas the module's own AddGroup would
    // reset the last one.
    EXPECT_EQ(std::wstring(options.AddGroup(L"Sixteenth", {31})), L"Maximum number of 15 groups reached.");
    EXPECT_EQ(course->GroupCount(), 15u);
    // Unchecking removes the others group and leaves 14; "Fifteenth" takes the free place, so
    // checking again finds no room.
    EXPECT_TRUE(options.OthersClicked(false).IsEmpty());
    ASSERT_TRUE(options.AddGroup(L"Fifteenth", {}).IsEmpty());
    EXPECT_EQ(std::wstring(options.OthersClicked(true)), L"Maximum number of 15 groups reached.");
    EXPECT_FALSE(options.Values().othersCheck) << "the check is cleared again";
    EXPECT_EQ(course->OthersGroupIndex(), CTestVerlaufsModul::kNoOthersGroup);

    // Apply: 500 tiles a row become 120, 0 tiles and an aggregation of 0 stay, the font reaches the view.
    options.Values().tilesPerRow = 500;
    options.Values().okAggregation = 0;
    options.Values().fontName = L"DejaVu Sans";
    struct Size {
        int entered, kept;
    };
    // The limits 6 and 24 are kept as entered, and the values just outside, 5 and 25, are moved
    // onto them.
    for (Size const size : {Size{6, 6}, Size{24, 24}, Size{5, 6}, Size{25, 24}}) {
        options.Values().fontSize = size.entered;
        options.Apply();
        EXPECT_EQ(course->FontSize(), size.kept);
        EXPECT_EQ(windows.view.size, size.kept);
    }
    EXPECT_EQ(course->TilesPerRow(), 120u);
    EXPECT_EQ(course->OkAggregation(), 0u);
    EXPECT_EQ(std::wstring(windows.view.font), L"DejaVu Sans");
    options.Values().tilesPerRow = 0;
    options.Apply();
    EXPECT_EQ(course->TilesPerRow(), 0u) << "no tiles a row, as entered";
}

}  // namespace
}  // namespace panorettest
