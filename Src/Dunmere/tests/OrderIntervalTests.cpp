/*
 * Checks how order definition texts become positions and how pairs of positions become intervals.
 * The interpreter tests call GetSpecPositions and ParseTerm with literal texts, while the store
 * tests send a text through ProcessTables or Range and look at the resulting entries. The tests at
 * the end take their definitions from the tables that the DerivedLakeTest fixture provides.
 * Messages count as results, so an OutputCapture has to exist before the call whose output is
 * compared.
 */
#include "Dunmere/QtOrderIntervalStore.h"

#include "DerivedLake.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace dunmeretest;
using Definition = QVSpecIntervalEntry::Definition;

namespace {

// Values follow the getters in ExpectPosition and not the letters of the text: H1-O2-M3-L4 is
// written {0, -2, 1, -3, -4, 2}. In the cases below the domain is 1 with F, 2 with O or H, 3 with
// F and O, and 0 with lines alone.
struct Expected {
    float f, o, h, m;
    int l;
    int domain;
};

std::wstring SyntaxError(const std::wstring& text) {
    return L"OrderInterpreter::GetSpecPositions(): Syntax error in order definition '" + text +
           L"', treating it as empty.\n";
}

void ExpectPosition(const Definition& p, const Expected& e, const std::wstring& context) {
    EXPECT_EQ(p.frequency(), e.f) << context;
    EXPECT_EQ(p.order(), e.o) << context;
    EXPECT_EQ(p.harmonic(), e.h) << context;
    EXPECT_EQ(p.modulation(), e.m) << context;
    EXPECT_EQ(p.lines(), e.l) << context;
    EXPECT_EQ(p.domain(), e.domain) << context;
}

}  // namespace

TEST(OrderInterpreter, TextsReadIntoPositions) {
    // The harder rows: signs multiply, so -O-2 gives 2; the first term of a letter wins, so O1+O2
    // gives 1; a comma works as decimal point. In F and L an x counts as 1, but Hx is a series
    // that fills the space left. With a maximum of 7, O2 and O3 take two places and the group
    // Hx-L1;Hx+L1 fits twice into the other five. A group is not split, so six positions result.
    struct Case {
        const wchar_t* text;
        unsigned maximum;
        std::vector<Expected> positions;
    } const cases[] = {
        {L"H1-O2-M3-L4;H5+O6+M7+L8", 10, {{0, -2, 1, -3, -4, 2}, {0, 6, 5, 7, 8, 2}}},
        {L"F1-O2", 10, {{1, -2, 0, 0, 0, 3}}},
        {L"F12.5", 10, {{12.5f, 0, 0, 0, 0, 1}}},
        {L"L-3", 10, {{0, 0, 0, 0, -3, 0}}},
        {L"O 1,5", 10, {{0, 1.5f, 0, 0, 0, 2}}},
        {L"O1+O2", 10, {{0, 1, 0, 0, 0, 2}}},
        {L"Z+O2", 10, {{0, 2, 0, 0, 0, 2}}},
        {L"O-2", 10, {{0, -2, 0, 0, 0, 2}}},
        {L"-O-2", 10, {{0, 2, 0, 0, 0, 2}}},
        {L"O1e1", 10, {{0, 10, 0, 0, 0, 2}}},
        {L"Fx+LX", 10, {{1, 0, 0, 0, 1, 1}}},
        {L"O1;O2;O3", 2, {{0, 1, 0, 0, 0, 2}, {0, 2, 0, 0, 0, 2}}},
        {L"Hx", 4, {{0, 0, 1, 0, 0, 2}, {0, 0, 2, 0, 0, 2}, {0, 0, 3, 0, 0, 2}, {0, 0, 4, 0, 0, 2}}},
        {L"O2;O3;Hx-L1;Hx+L1",
         7,
         {{0, 2, 0, 0, 0, 2},
          {0, 3, 0, 0, 0, 2},
          {0, 0, 1, 0, -1, 2},
          {0, 0, 1, 0, 1, 2},
          {0, 0, 2, 0, -1, 2},
          {0, 0, 2, 0, 1, 2}}},
        {L"o1", 10, {{0, 0, 0, 0, 0, 0}}},  // letters are upper case; other characters are not read
        {L"", 10, {}},
        {L"O1", 0, {}},
    };
    for (const Case& c : cases) {
        OutputCapture output;
        // Positions are written into the caller's array, which therefore must hold at least the
        // maximum passed.
        Definition positions[CQtSpecIntervalStore::max_orders];
        const unsigned n = OrderInterpreter::GetSpecPositions(c.text, positions, c.maximum);
        ASSERT_EQ(n, c.positions.size()) << c.text;
        for (unsigned i = 0; i < n; ++i)
            ExpectPosition(positions[i], c.positions[i], std::wstring(c.text) + L" #" + std::to_wstring(i));
        EXPECT_EQ(output.text(), L"") << c.text;
    }
    // A null text gives 0 without needing an array.
    EXPECT_EQ(OrderInterpreter::GetSpecPositions(nullptr, nullptr, 10), 0u);
}

TEST(OrderInterpreter, SyntaxErrorsReportTheTextAsGiven) {
    // The texts break different rules: F stands with M or H, a fixed position follows a series, a
    // line count has a fraction, a letter lacks its number, or a stray character follows. One
    // wrong position voids the whole text, so O1;Q+F gives 0 positions and not 1.
    const wchar_t* const texts[] = {
        L"F1-M2", L"F1+H1", L"Hx;O2", L"L2.5", L"L 2,5", L"H-O2", L"O2Z", L"O", L"O1*2", L"O1;Q+F",
    };
    for (const wchar_t* text : texts) {
        OutputCapture output;
        Definition positions[CQtSpecIntervalStore::max_orders];
        EXPECT_EQ(OrderInterpreter::GetSpecPositions(text, positions, 10), 0u) << text;
        const auto reports = output.reports();
        ASSERT_EQ(reports.size(), 1u) << text;
        EXPECT_EQ(reports[0].text, SyntaxError(text));
        EXPECT_EQ(reports[0].category, PrWin::CatParameterDataBase);
        EXPECT_EQ(reports[0].style, PrWin::StyleWarning);
    }
}

TEST(OrderInterpreter, TermResults) {
    // ParseTerm returns 0 for an error, 1 when the letter does not occur, 2 for a number and 3 for
    // x. In F1O2 the O is there, but no sign separates it from the term before, so the result is 0
    // and not 1.
    struct Case {
        const wchar_t* text;
        wchar_t letter;
        int result;
        float value;
    } const cases[] = {
        {L"O2", L'O', 2, 2}, {L"F1", L'O', 1, 0},   {L"Ox", L'O', 3, 1},       {L"-OX", L'O', 3, -1},
        {L"O", L'O', 0, 0},  {L"F1O2", L'O', 0, 2}, {L"O2.5;", L'O', 2, 2.5f}, {L"O2M", L'O', 0, 2},
    };
    for (const Case& c : cases) {
        // Starts at a value that no row expects, so the 0 written for an absent letter can be told
        // from an untouched variable.
        float value = 99;
        EXPECT_EQ(OrderInterpreter::ParseTerm(value, c.text, c.letter), c.result) << c.text;
        if (c.result != 0) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    int32_t lines = 99;
    EXPECT_EQ(OrderInterpreter::ParseTerm(lines, L"L7", L'L'), 2);
    EXPECT_EQ(lines, 7);
    // The integer form refuses 7.0 although its value is whole.
    EXPECT_EQ(OrderInterpreter::ParseTerm(lines, L"L7.0", L'L'), 0);
}

TEST(OrderInterpreter, ManyPositionsStopAtTheMaximumWithoutAMessage) {
    std::wstring text;
    for (int i = 1; i <= 40; ++i)
        text += (i > 1 ? L";O" : L"O") + std::to_wstring(i);
    OutputCapture output;
    Definition positions[CQtSpecIntervalStore::max_orders];
    // The eight surplus positions are cut off and the first 32 stay usable, whereas a syntax error
    // would give none.
    ASSERT_EQ(OrderInterpreter::GetSpecPositions(text.c_str(), positions, 32), 32u);
    EXPECT_EQ(positions[31].order(), 32.0f);
    EXPECT_EQ(output.text(), L"");
}

TEST(SpecIntervalStore, SeriesGroupFillsThirtyTwoPositions) {
    CQtSpecIntervalStore store;
    // Two positions per harmonic and 32 places make 16 rounds, so harmonics 1 to 16 each become
    // one interval from -2 to 2 lines.
    store.ProcessTables(5, L"Hx-L2;Hx+L2", 32);
    ASSERT_EQ(store.size(), 16u);
    int harmonic = 1;
    for (auto [it, last] = store.Entries(5); it != last; ++it, ++harmonic) {
        // The second key part is the index of the lower position and moves in steps of two:
        // harmonic 3 has the key (5, 4).
        EXPECT_EQ(it->first, QIdx2(5, 2 * (harmonic - 1)));
        EXPECT_EQ(it->second.lower().harmonic(), harmonic);
        EXPECT_EQ(it->second.lower().lines(), -2);
        EXPECT_EQ(it->second.upper().harmonic(), harmonic);
        EXPECT_EQ(it->second.upper().lines(), 2);
    }
    // Also fails if the range was empty and the loop never ran.
    EXPECT_EQ(harmonic, 17);
}

TEST(SpecIntervalStore, OnePositionIsAPointAndAnOddCountIsDropped) {
    OutputCapture output;
    CQtSpecIntervalStore store;
    // ProcessTables uses a single position for both bounds, whereas Range makes no entry from it.
    store.ProcessTables(7, L"O3", 32);
    ASSERT_EQ(store.size(), 1u);
    const auto& entry = store.begin()->second;
    EXPECT_EQ(store.begin()->first, QIdx2(7, 0));
    EXPECT_EQ(entry.lower().order(), 3.0f);
    EXPECT_EQ(entry.upper().order(), 3.0f);
    EXPECT_EQ(entry.domain(), QVSpecIntervalEntry::domainOrder);
    EXPECT_EQ(output.text(), L"");

    // Three positions cannot be paired, so definition 8 adds nothing and the entry of 7 stays.
    store.ProcessTables(8, L"O1;O2;O3", 32);
    EXPECT_EQ(store.size(), 1u);
    EXPECT_EQ(output.text(), L"CQtSpecIntervalStore::ProcessTables():\nIpSvOfSpec contains entry with 3 terms. Number "
                             L"of terms has to be one ore even. Entrys id is 8. Definition ignored\n");
}

// Each bound dumps its four terms and its line count; the domains are left out.
TEST(SpecIntervalStore, DumpShowsTermsAndLineCountsOfBothBounds) {
    CQtSpecIntervalStore store;
    store.ProcessTables(7, L"F12.5-L2;O1.5+L3", 32);
    ASSERT_EQ(store.size(), 1u);
    OutputCapture output;
    store.Dump(0);
    EXPECT_EQ(output.text(), L"<-\t<PiSpecIntervalStore>\n"
                             L"   1:\t7 0 | 12.5 0 0 0 -2 0 1.5 0 0 3\n"
                             L"->\t<PiSpecIntervalStore>\n");
}

TEST(SpecIntervalStore, EntryDomainJoinsItsBounds) {
    QVSpecIntervalEntry entries[2];
    // F10 has domain 1 and O2 has domain 2, so the first interval covers both; O1 with O2 stays in
    // the order domain.
    ASSERT_EQ(CQtSpecIntervalStore::Range(L"F10;O2;O1;O2", entries, 4), 2u);
    EXPECT_EQ(entries[0].domain(), QVSpecIntervalEntry::domainBoth);
    EXPECT_EQ(entries[1].domain(), QVSpecIntervalEntry::domainOrder);
}

TEST(SpecIntervalStore, RangeKeepsPairsOnly) {
    OutputCapture output;
    QVSpecIntervalEntry entries[16];
    // Range drops the odd last position silently and keeps the pair before it, where ProcessTables
    // rejects the whole definition.
    ASSERT_EQ(CQtSpecIntervalStore::Range(L"O1;O2;O3", entries, 32), 1u);
    EXPECT_EQ(entries[0].lower().order(), 1.0f);
    EXPECT_EQ(entries[0].upper().order(), 2.0f);
    EXPECT_EQ(CQtSpecIntervalStore::Range(L"O3", entries, 32), 0u);
    // The maximum counts positions and not intervals: 3 lets O1, O2 and O3 through, which makes
    // one pair.
    EXPECT_EQ(CQtSpecIntervalStore::Range(L"O1;O2;O3;O4", entries, 3), 1u);
    EXPECT_EQ(output.text(), L"");
}

TEST_F(DerivedLakeTest, StoreCollectsEvaluationsWithAllThreeParameters) {
    OutputCapture output;
    CQtSpecIntervalStore store;
    store.Reload();

    const auto& collected = store.IpSvOfSpec();
    ASSERT_EQ(collected.size(), 4u);  // 40, 150, 151, 152; 9000 lacks its reference
    const QVIpSvOfSpec& spectrum = collected.at(QIdx1(150));
    EXPECT_EQ(spectrum.interpretation, 1);
    EXPECT_EQ(spectrum.reference, 7);
    EXPECT_EQ(std::wstring(spectrum.definition), L"H1-O2-M3-L4;H5+O6+M7+L8");
    EXPECT_EQ(collected.at(QIdx1(151)).interpretation, 0);  // "none" holds no number
    EXPECT_EQ(collected.at(QIdx1(152)).reference, -1);
    EXPECT_EQ(store.DefinitionText(9000), nullptr);
    EXPECT_EQ(std::wstring(store.DefinitionText(152)), L"O3");

    const auto [first, last] = store.Entries(150);
    ASSERT_EQ(std::distance(first, last), 1);
    EXPECT_EQ(first->second.lower().modulation(), -3.0f);
    EXPECT_EQ(first->second.upper().lines(), 8);
    EXPECT_EQ(std::distance(store.Entries(151).first, store.Entries(151).second), 0);
    EXPECT_EQ(std::distance(store.Entries(40).first, store.Entries(40).second), 0);
    // 150 gives one interval and 152, with its single O3, one point; 40 and 151 are collected but
    // build no entry.
    EXPECT_EQ(store.size(), 2u);
    // Messages come in key order, 40 before 151.
    EXPECT_EQ(output.text(), SyntaxError(L"O2Z") +
                                 L"CQtSpecIntervalStore::ProcessTables():\nIpSvOfSpec contains entry with 3 terms. "
                                 L"Number of terms has to be one ore even. Entrys id is 151. Definition ignored\n");
}

TEST_F(DerivedLakeTest, TooManyOrdersBuildNothing) {
    OutputCapture output;
    CQtSpecIntervalStore store;
    // One more than max_orders is refused before anything is collected, so the evaluations stay
    // empty as well as the entries.
    store.Build(33);
    EXPECT_TRUE(store.empty());
    EXPECT_TRUE(store.IpSvOfSpec().empty());
    EXPECT_EQ(output.text(), L"QtSpecIntervalStore: nr_orders 33 > max_orders 32.\n");
}

TEST_F(DerivedLakeTest, ReloadFollowsTheTablesAfterAPurge) {
    CQtSpecIntervalStore store;
    store.Reload();
    ASSERT_FALSE(store.empty());
    m_instance.PurgeTables();
    // Reload has to drop what the first one built; if it only added, the old entries would survive
    // the purge.
    store.Reload();
    EXPECT_TRUE(store.empty());
    EXPECT_TRUE(store.IpSvOfSpec().empty());
}
