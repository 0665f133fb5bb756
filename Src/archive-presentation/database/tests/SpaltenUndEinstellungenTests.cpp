// The column configuration's stored form and the query settings on fresh seas.

#include "archive-presentation/database/DravikColumnConfig.h"
#include "archive-presentation/database/DravikQuerySettings.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "SeaTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using Spalte = std::tuple<int, int, bool>;
constexpr int S = CDravikColumnConfig::ColumnTypeStandard;
constexpr int A = CDravikColumnConfig::ColumnTypeAdditional;
constexpr int M = CDravikColumnConfig::ColumnTypeModes;

// Flattens a configuration into (type, id, active) tuples, so that a whole configuration can be
// compared with one EXPECT_EQ.
std::vector<Spalte> Spalten(const CDravikColumnConfig& c) {
    std::vector<Spalte> out;
    for (unsigned i = 0; i < c.Size(); ++i)
        out.emplace_back(c.GetColumnType(i), c.GetColumnId(i), c.IsActive(i));
    return out;
}

// Position matters: the index is the column. Id 1 comes before id 0, and the last two columns
// repeat standard id 1 but are hidden.
const std::vector<Spalte> kDefault = {{S, 1, true}, {S, 0, true}, {S, 2, true},  {S, 3, true},
                                      {S, 4, true}, {S, 5, true}, {S, 1, false}, {S, 1, false}};

class SpaltenTest : public ::testing::Test {
protected:
    // The list from sea lines "<name>=...": one text per line.
    CDravikColumnConfig Geladen(const std::vector<std::wstring>& lines) {
        // The lines go in through one list object and are loaded through a second one of the same
        // name, so Load sees what is stored in the sea and not the state of the writing object.
        CResourceList list(&m_sea, L"Werk_DravDlg_Columns");
        for (const std::wstring& text : lines)
            list.AddLineTail()->SetSeaLine(text.c_str());
        CDravikColumnConfig config(8);
        CResourceList again(&m_sea, L"Werk_DravDlg_Columns");
        config.Load(again);
        return config;
    }
    // Declared before m_sea, so it is constructed first and destroyed last: the sea object lives
    // entirely within the scoped seas.
    seatest::ScopedSeas m_seas;
    CResourceSea m_sea;
};

TEST_F(SpaltenTest, ConstructionGivesTheDefault) {
    EXPECT_EQ(Spalten(CDravikColumnConfig(8)), kDefault);
    // A smaller count takes the front of the same default: 3 columns give ids 1, 0 and 2.
    CDravikColumnConfig few(3);
    EXPECT_EQ(Spalten(few), (std::vector<Spalte>{{S, 1, true}, {S, 0, true}, {S, 2, true}}));
    CResourceList missing(&m_sea, L"nothing_Columns");
    CDravikColumnConfig config(8);
    // Loading a list that has no lines leaves the constructed default in place.
    config.Load(missing);
    EXPECT_EQ(Spalten(config), kDefault);
}

TEST_F(SpaltenTest, LoadTakesLinesUpToTheColumnCount) {
    struct Fall {
        const char* name;
        std::vector<std::wstring> lines;
        std::vector<Spalte> expected;
    };
    // Three lines replace columns 0 to 2 only; columns 3 to 7 keep their defaults. The third line
    // uses 9, the highest standard id that is accepted.
    std::vector<Spalte> three = kDefault;
    three[0] = {A, 7, true};
    three[1] = {M, 3, false};
    three[2] = {S, 9, true};
    // Ten lines meet eight columns: ids 100 to 107 are taken, with the odd ones active, and the
    // lines for 108 and 109 are ignored.
    std::vector<Spalte> ten;
    std::vector<std::wstring> tenLines;
    for (int i = 0; i < 10; ++i) {
        tenLines.push_back(std::to_wstring(A) + L" " + std::to_wstring(100 + i) + L" " + (i % 2 ? L"1" : L"0"));
        if (i < 8)
            ten.emplace_back(A, 100 + i, i % 2 == 1);
    }
    // Fields absent from a line read as 0, so "12369" alone gives an additional column with id 0
    // that is hidden, even though column 0 is active by default.
    std::vector<Spalte> typeOnly = kDefault;
    typeOnly[0] = {A, 0, false};
    // Unknown codes and standard ids outside 0..9 keep the default of their column: the list would
    // ask the reader for a column it does not have.
    std::vector<Spalte> bad = kDefault;
    bad[2] = {S, 2, true};
    const Fall faelle[] = {
        {"three", {L"12369 7 1", L"12370 3 0", L"12368 9 1"}, three},
        {"ten", tenLines, ten},
        {"type only", {L"12369"}, typeOnly},
        {"bad codes",
         {L"12368 1 1", L"4711 3 0", L"12368 10 0"},
         [] {
             std::vector<Spalte> v = kDefault;
             return v;
         }()},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // All cases write to the same list name, and Geladen appends. Without the delete, the
        // lines of "three" would still stand ahead of those of "ten".
        m_sea.Delete(L"Werk_DravDlg_Columns");
        EXPECT_EQ(Spalten(Geladen(fall.lines)), fall.expected);
    }
}

TEST_F(SpaltenTest, SaveWritesOneLinePerColumn) {
    CDravikColumnConfig config(8);
    CResourceList list(&m_sea, L"Werk_DravDlg_Columns");
    // A line already stored shows that Save replaces the list instead of appending to it: "1,2,3"
    // must not turn up among the eight lines expected below.
    list.AddLineTail()->SetSeaLine(L"1 2 3");
    config.Save(list);
    std::vector<std::wstring> lines;
    CResourceList read(&m_sea, L"Werk_DravDlg_Columns");
    for (bool more = read.GotoHead(); more; more = read.GotoNext()) {
        CResourceEntry* line = read.GetCurrentLine();
        lines.push_back(std::to_wstring(line->GetInt(0)) + L"," + std::to_wstring(line->GetInt(1)) + L"," +
                        std::to_wstring(line->GetInt(2)));
    }
    // Each line holds type code, id and active flag in that order, the same order Load reads.
    // Hidden columns are written too, with flag 0, so that positions survive.
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"12368,1,1", L"12368,0,1", L"12368,2,1", L"12368,3,1", L"12368,4,1",
                                                L"12368,5,1", L"12368,1,0", L"12368,1,0"}));
    // Round trip of a changed configuration.
    config.SetColumn(6, A, 12);
    // SetColumn sets type and id but not visibility. Column 6 is hidden by default and needs this
    // call, while column 7 stays hidden and carries a 0 flag through the round trip.
    config.SetActive(6, true);
    config.SetColumn(7, M, 1);
    CResourceList again(&m_sea, L"Werk_DravDlg_Columns");
    config.Save(again);
    CDravikColumnConfig back(8);
    CResourceList load(&m_sea, L"Werk_DravDlg_Columns");
    back.Load(load);
    EXPECT_EQ(Spalten(back), Spalten(config));
    // Only column 6 is of the additional type; the modes column 7 does not count.
    EXPECT_EQ(back.CountAdditionalColumns(), 1);
}

TEST_F(SpaltenTest, AdditionalColumnsCountHiddenOnesAndIndicesOutsideChangeNothing) {
    CDravikColumnConfig config(8);
    config.SetColumn(1, A, 3);
    config.SetColumn(4, A, 4);
    // Column 4 stays in the count after being hidden, so the result is 2 and not 1.
    config.SetActive(4, false);
    EXPECT_EQ(config.CountAdditionalColumns(), 2);
    // With eight columns the last index is 7, so 8 is the first one outside. Writes there are
    // ignored, and reads answer with the standard type and inactive.
    config.SetColumn(8, A, 5);
    config.SetActive(9, true);
    EXPECT_EQ(config.CountAdditionalColumns(), 2);
    EXPECT_EQ(config.GetColumnType(8), S);
    EXPECT_FALSE(config.IsActive(8));
}

class EinstellungenTest : public ::testing::Test {
protected:
    // Reads the stored entry directly, past the settings class. A missing key and a stored 0 both
    // return 0; only found tells them apart.
    static int Gespeichert(const wchar_t* key, bool& found) {
        CResourceEntry* entry = CSeaBase::ApplicationSea()->FindEntry(key);
        found = entry != nullptr;
        return entry ? entry->GetInt(0) : 0;
    }
    seatest::ScopedSeas m_seas;
};

TEST_F(EinstellungenTest, DefaultsOfANewInstallation) {
    CDravikQuerySettings s(L"Werk_DravDlg");
    // The seas are fresh, so no key is stored and every value below is the setting's built-in
    // default.
    s.LoadSettings();
    EXPECT_TRUE(s.m_autoQuery.Value());
    EXPECT_EQ(s.m_autoQueryTimeout.Value(), 1500u);
    EXPECT_EQ(s.m_autoDisplayMax.Value(), 300u);
    EXPECT_FALSE(s.m_quickAndDirtyQueries.Value());
    EXPECT_FALSE(s.m_queryForBaseTypes.Value());
    EXPECT_TRUE(s.m_autoCloseQueryDialog.Value());
    EXPECT_EQ(s.m_protokollwerteLadenMax.Value(), 50u);
    EXPECT_TRUE(s.AutoQueryOn());
    EXPECT_EQ(s.AutoQueryDelay(), 1500u);
}

TEST_F(EinstellungenTest, TwoPrefixesShareOnlyTheTwoStandardKeys) {
    CDravikQuerySettings werk(L"Werk_DravDlg");
    CDravikQuerySettings labor(L"Labor_DravDlg");
    // The assignments alone store the values: no save call follows, yet labor.LoadSettings() and
    // the direct reads below find them.
    werk.m_autoQuery = false;
    werk.m_autoQueryTimeout = 5000u;
    werk.m_autoDisplayMax = 10u;
    werk.m_quickAndDirtyQueries = true;
    werk.m_queryForBaseTypes = true;
    werk.m_autoCloseQueryDialog = false;
    werk.m_protokollwerteLadenMax = 7u;
    labor.LoadSettings();
    // These five settings are kept per prefix, so labor still has the defaults although werk
    // changed each of them.
    EXPECT_TRUE(labor.m_autoQuery.Value());
    EXPECT_EQ(labor.m_autoQueryTimeout.Value(), 1500u);
    EXPECT_EQ(labor.m_autoDisplayMax.Value(), 300u);
    EXPECT_FALSE(labor.m_quickAndDirtyQueries.Value());
    EXPECT_FALSE(labor.m_queryForBaseTypes.Value());
    // These two are shared: labor sees werk's false and 7 instead of the defaults true and 50.
    EXPECT_FALSE(labor.m_autoCloseQueryDialog.Value());
    EXPECT_EQ(labor.m_protokollwerteLadenMax.Value(), 7u);
    bool found = false;
    EXPECT_EQ(Gespeichert(L"Standard_DravDlg-ProtokollwerteLadenMax", found), 7);
    EXPECT_TRUE(found);
    EXPECT_EQ(Gespeichert(L"Werk_DravDlg-AutoQueryTimeout", found), 5000);
    EXPECT_TRUE(found);
    // The shared value exists under the "Standard_DravDlg" key only; no second copy is written
    // under werk's own prefix.
    Gespeichert(L"Werk_DravDlg-ProtokollwerteLadenMax", found);
    EXPECT_FALSE(found);
    // Switched off, the time-out is kept (the query then waits the fixed 1500 ms).
    EXPECT_FALSE(werk.AutoQueryOn());
    EXPECT_EQ(werk.AutoQueryDelay(), 5000u);
}

}  // namespace
