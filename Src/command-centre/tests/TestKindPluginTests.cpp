// The kind of the test run: chosen from a command's text at the insert, and from the severities of
// the errors at the end of the test.

#include "CentreRig.h"

#include "command-centre/plugins/TestKindPlugins.h"

#include "module-framework/TestRunState.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

namespace {

using pluvettest::CentreRig;
using Association = CCommandCenterPluginTestKindSelector::Association;

// The default kind is published in the messages sea; -1 stands for a missing entry.
int DefaultKind() { return CSeaBase::MessagesSea()->LookupGetInt(L"ArtDerMessungStandard", 0, -1); }

// The keys outlive a rig, so both rigs call this before they write their settings and again in
// their destructors.
void ClearKindSettings() {
    for (wchar_t const* key :
         {L"Kinds-OpMode", L"Kinds-DefaultTestKind", L"Kinds-Associations", L"Severity-ResultingTestKinds"})
        CSeaBase::ApplicationSea()->Delete(key);
}

// Builds a centre with the selector under given settings. They are cleared first because
// AddListLine appends, and leftover associations would stand ahead of the new ones; all are in
// place before the selector is added.
struct KindRig {
    explicit KindRig(int opMode, std::vector<wchar_t const*> const& associations = {})
        : rig(true, true, false, false, [&](CentreRig& r) {
              ClearKindSettings();
              CSeaBase::ApplicationSea()->LookupSetInt(L"Kinds-OpMode", opMode, 0);
              CSeaBase::ApplicationSea()->LookupSetInt(L"Kinds-DefaultTestKind", 4, 0);
              for (wchar_t const* line : associations)
                  CSeaBase::ApplicationSea()->AddListLine(L"Kinds-Associations", line);
              selector = r.Add<CCommandCenterPluginTestKindSelector>(*r.centre, L"Kinds", L"Kinds");
          }) {
        // Each test starts from kind 1, which differs from the default 4, so a kind that was left
        // alone can be told from one that was reset.
        McSetArtDerMessung(1);
    }
    ~KindRig() { ClearKindSettings(); }

    // Must stay declared before rig: members are initialised in this order, and the callback that
    // sets the pointer runs inside the constructor of rig. Declared after it, the pointer would be
    // set back to null.
    CCommandCenterPluginTestKindSelector* selector = nullptr;
    CentreRig rig;
};

TEST(PluvetTestKinds, TestProcedureTextsSeenFirstAreAppended) {
    // A line is a quoted text and a kind. Neither the 0 nor the letter is taken as a kind; both
    // associations come out with kind 1.
    KindRig kinds(0, {L"\"Audit\" 3", L"\"Zero\" 0", L"\"Letters\" x"});
    EXPECT_EQ(kinds.selector->Associations(), (std::vector<Association>{{L"Audit", 3}, {L"Zero", 1}, {L"Letters", 1}}));
    EXPECT_EQ(DefaultKind(), 4);
    // Endurance is in no association, so mode 0 appends it with kind 1 and counts the kind as
    // chosen; the default 4 does not come into it.
    EXPECT_EQ(kinds.rig.Flow(18, L"Endurance"), 1);
    EXPECT_TRUE(kinds.selector->Chosen());
    EXPECT_EQ(McGetArtDerMessung(), 1);
    EXPECT_EQ(kinds.selector->Associations().back(), Association(L"Endurance", 1));
    // Code 19 is looked at in this mode as well as 18, and a known text takes its kind from the
    // list: Audit gives 3.
    EXPECT_EQ(kinds.rig.Flow(19, L"Audit"), 1);
    EXPECT_EQ(McGetArtDerMessung(), 3);
    // Codes of other modes are not looked at.
    kinds.rig.Flow(8, L"Endurance2");
    // Three given associations plus Endurance; Endurance2 came with code 8 and was not appended.
    EXPECT_EQ(kinds.selector->Associations().size(), 4u);
    // Written at file save, read back in order.
    kinds.rig.dispatcher.ProcessCommand(mcSetSpecialMode, 4, nullptr, mcFileSave);
    // Reads the sea itself rather than the selector, so this checks what was written; the appended
    // text is the fourth line, index 3.
    CResourceList list(CSeaBase::ApplicationSea(), L"Kinds-Associations");
    ASSERT_EQ(list.NrElements(), 4u);
    EXPECT_EQ(std::wstring(list.GetLineByIndex(3)->GetString(0).GetString()), L"Endurance");
}

TEST(PluvetTestKinds, OperationModesChooseTheCode) {
    // Mode 1 reacts to code 8 and not to code 1, mode 2 to code 1, mode 3 to code 25, and mode 9
    // to both 8 and 18. GBX-200 has no association, so the kind stays at the starting 1.
    struct Case {
        int opMode;
        unsigned long code;
        wchar_t const* text;
        int kind;  // the kind after the command
    } const cases[] = {
        {1, 8, L"SN-REF", 2},  {1, 1, L"SN-REF", 1}, {2, 1, L"SHIFT", 2},   {2, 1, L"GBX-200", 1},
        {3, 25, L"SN-REF", 2}, {9, 8, L"SN-REF", 2}, {9, 18, L"SN-REF", 2},
    };
    for (Case const& c : cases) {
        // A new rig for each case puts the kind back to 1 and the list back to two lines.
        KindRig kinds(c.opMode, {L"\"SN-REF\" 2", L"\"SHIFT\" 2"});
        kinds.rig.Flow(c.code, c.text);
        kinds.rig.Settle();
        EXPECT_EQ(McGetArtDerMessung(), c.kind) << c.opMode << " " << c.code;
        // Unlike mode 0, these modes leave the list as it is, even for the unknown text GBX-200.
        EXPECT_EQ(kinds.selector->Associations().size(), 2u);
    }
}

TEST(PluvetTestKinds, RemoveBringsBackTheDefaultAndTheWindowChangesIt) {
    KindRig kinds(2, {L"\"SHIFT\" 3"});
    // In mode 2 the insert itself picks the kind: the type SHIFT is looked up and gives 3.
    EXPECT_EQ(kinds.rig.Line(L"Insert:SHIFT"), std::vector<std::wstring>{L"1"});
    ASSERT_TRUE(kinds.rig.Settle());
    EXPECT_EQ(McGetArtDerMessung(), 3);
    // While a kind is chosen a new default does not change the run's kind.
    kinds.selector->Apply(5, {{L"SHIFT", 2}, {L"New", 4}});
    // Apply also changed SHIFT from 3 to 2, but the kind already chosen stays at 3 as well.
    EXPECT_EQ(McGetArtDerMessung(), 3);
    EXPECT_EQ(DefaultKind(), 5);
    EXPECT_EQ(kinds.selector->Associations(), (std::vector<Association>{{L"SHIFT", 2}, {L"New", 4}}));
    // The new default goes to two places: the messages sea, read by DefaultKind(), and the
    // application sea, where the setting is kept.
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"Kinds-DefaultTestKind", 0, 0), 5);
    EXPECT_EQ(kinds.rig.Line(L"Remove"), std::vector<std::wstring>{L"1"});
    EXPECT_FALSE(kinds.selector->Chosen());
    // After the remove no kind is chosen, so a new default now becomes the kind of the run at
    // once.
    kinds.selector->Apply(4, {});
    EXPECT_EQ(McGetArtDerMessung(), 4);
    // A default of -1 is not taken over; the earlier 4 stays.
    kinds.selector->Apply(-1, {});
    EXPECT_EQ(kinds.selector->DefaultKind(), 4);
}

// Builds a centre with the severity plug-in and one settings line per category, each holding the
// category and then its kind: 0 gives 4, 1 gives 2, 2 gives 13 and 3 gives 0.
struct SeverityRig {
    SeverityRig()
        : rig(true, true, false, false, [&](CentreRig& r) {
              ClearKindSettings();
              CSeaBase::ApplicationSea()->AddListLine(L"Severity-ResultingTestKinds", L"0 4");
              CSeaBase::ApplicationSea()->AddListLine(L"Severity-ResultingTestKinds", L"1 2");
              CSeaBase::ApplicationSea()->AddListLine(L"Severity-ResultingTestKinds", L"2 13");
              CSeaBase::ApplicationSea()->AddListLine(L"Severity-ResultingTestKinds", L"3 0");
              plugin = r.Add<CCommandCenterPluginSeverityTestKind>(*r.centre, L"Severity", L"Severity");
          }) {}
    ~SeverityRig() { ClearKindSettings(); }

    // Declared before rig for the same reason as the selector in KindRig: the callback sets it
    // while rig is constructed.
    CCommandCenterPluginSeverityTestKind* plugin = nullptr;
    CentreRig rig;
};

TEST(PluvetTestKinds, SeverityCategories) {
    SeverityRig severities;
    // Severities 1 to 3 and 4 alone fall in category 1; 5, 6 to 7 and 9 in category 2. The range 2
    // to 7 spans both and gives 3. Ranges that start at 0 or reach 12 give 0.
    struct Case {
        int lowest;
        int highest;
        int category;
    } const cases[] = {
        {0, 0, 0}, {2, 7, 3}, {6, 7, 2}, {1, 3, 1}, {5, 5, 2}, {4, 4, 1}, {0, 10, 0}, {2, 12, 0}, {9, 9, 2},
    };
    for (Case const& c : cases)
        EXPECT_EQ(severities.plugin->Category(c.lowest, c.highest), c.category) << c.lowest << " " << c.highest;
    // Category 3 maps to 0 and a missing category counts as 1.
    EXPECT_EQ(severities.plugin->KindOf(0), 4);
    EXPECT_EQ(severities.plugin->KindOf(3), 1);
    // Category 2 gave 13 before; with its entry gone it falls back to 1.
    severities.plugin->Kinds().erase(2);
    EXPECT_EQ(severities.plugin->KindOf(2), 1);
}

TEST(PluvetTestKinds, KindSetAtTheEndOfTheTest) {
    // Error codes of the type SHIFT by severity: 3 -> 3, 6 -> 6, 12 -> 2, 17 -> 7, 90 -> 12.
    struct Case {
        std::vector<int> codes;
        int kind;
        wchar_t const* severityText;
    } const cases[] = {
        {{}, 4, L"0: None"},       {{12, 17}, 1, L"2 bis 7"}, {{3}, 2, L"3"},
        {{6, 17}, 13, L"6 bis 7"}, {{90}, 4, L"12"},          {{12, 90}, 2, L"2 bis 12"},
    };
    // For codes 12 and 17 the severities are 2 and 7, the range gives category 3, its kind is 0,
    // and 0 counts as 1. For 6 and 17 the range 6 to 7 gives category 2 and so kind 13.
    for (Case const& c : cases) {
        SeverityRig severities;
        ASSERT_EQ(severities.rig.Line(L"Insert:SHIFT"), std::vector<std::wstring>{L"1"});
        ASSERT_TRUE(severities.rig.Settle());
        // Empties the shop after the insert, so that only the codes of this case decide; the case
        // without codes depends on it.
        severities.rig.shop.DismissErrors();
        for (int code : c.codes)
            severities.rig.shop.AddErrorEntry(QClavis(1, 2000, -1, code, -1, -1), code, 1, 1, 0, 0);
        // No case expects 9, so a kind set too early would show up.
        McSetArtDerMessung(9);
        // Another number than 26 does nothing.
        severities.rig.dispatcher.ProcessCommand(mcEndOfTest, 5, nullptr, nullptr);
        EXPECT_EQ(McGetArtDerMessung(), 9);
        EXPECT_EQ(severities.rig.Line(L"EndOfTest"), std::vector<std::wstring>{L"1"});
        ASSERT_TRUE(severities.rig.Settle());
        EXPECT_EQ(McGetArtDerMessung(), c.kind) << c.severityText;
        // One severity is shown as a plain number, several as lowest "bis" highest, and a test
        // without errors as "0: None".
        EXPECT_EQ(std::wstring(severities.plugin->LastSeverityText().GetString()), c.severityText);
        EXPECT_EQ(severities.plugin->LastKindText(), pluvet::TestKindName(c.kind));
    }
    EXPECT_EQ(std::wstring(pluvet::TestKindName(13).GetString()), L"External decision NOK");
}

TEST(PluvetTestKinds, SeverityKindsWrittenInCategoryOrder) {
    SeverityRig severities;
    // Changes the kind of category 3 from 0 to 12 in memory only; the file save that follows
    // brings it to the sea.
    severities.plugin->Kinds()[3] = 12;
    severities.rig.dispatcher.ProcessCommand(mcSetSpecialMode, 4, nullptr, mcFileSave);
    CResourceList list(CSeaBase::ApplicationSea(), L"Severity-ResultingTestKinds");
    ASSERT_EQ(list.NrElements(), 4u);
    // Field 0 of a line is the category and field 1 its kind; category 3 must be the last of the
    // four lines.
    EXPECT_EQ(list.GetLineByIndex(3)->GetInt(0), 3);
    EXPECT_EQ(list.GetLineByIndex(3)->GetInt(1), 12);
    severities.plugin->LookupParams(lookup::readonly);
    EXPECT_EQ(severities.plugin->KindOf(3), 12);
}

}  // namespace
