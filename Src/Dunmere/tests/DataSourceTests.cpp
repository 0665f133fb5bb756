/*
 * Checks how the candidate lake data source fills its cache from the parameter tables and answers
 * from it afterwards. The tables must have been read from a lake before a source loads; from then
 * on the source keeps what it loaded until Reset. Integer values, texts, the choice by instrument
 * and a load that meets a row without an instrument are covered.
 */
#include "Dunmere/DataSource.h"

#include "DerivedLake.h"

#include "platform/testing/FileBytes.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

using namespace dunmeretest;

namespace {

template <class T>
std::map<int, T> Cached(DataSource::CCandidateSeaDataSource<T>& source) {
    std::map<int, T> values;
    // Starting the iteration is enough to load the cache; no Get comes first.
    for (auto it = source.Begin(); it != source.End(); ++it)
        values.insert(*it);
    return values;
}

}  // namespace

TEST_F(DerivedLakeTest, IntegerSourcePerInstrument) {
    // Instrument -1 takes the rows whatever their instrument, 1001 only its own row 150, and 3,
    // which has none, gives an empty map.
    struct Case {
        int instrument;
        std::map<int, int> values;
    } const cases[] = {
        {-1, {{40, 0}, {150, 1}, {151, 0}, {152, 2}, {9000, 1}}},  // "none" holds no number: 0
        {1001, {{150, 1}}},
        {2001, {{152, 2}}},
        {3, {}},
    };
    for (const Case& c : cases) {
        DataSource::CCandidateSeaDataSource<int> source(CQtSpecIntervalStore::kInterpretation, c.instrument);
        EXPECT_EQ(Cached(source), c.values) << c.instrument;
    }
}

// Read like a stream reads them: numbers beyond int give the nearest int.
TEST(CandidateSeaIntegerSource, NumbersBeyondIntGiveTheNearestInt) {
    seatest::ScopedSeas seas;
    TempFolder folder;
    std::string lake = platform::testing::ReadBytes(Fixture("derived.lake"));
    for (auto [from, to] : {std::pair<std::string, std::string>{"\t151 2 none\r", "\t151 2 99999999999\r"},
                            {"\t152 2 2\r", "\t152 2 -99999999999\r"},
                            {"\t9000 2 1\r", "\t9000 2 2147483647x\r"}}) {
        const size_t at = lake.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        lake.replace(at, from.size(), to);
    }
    ASSERT_TRUE(platform::testing::WriteBytes(folder / "big.lake", lake));
    CParameterLake::Lake().clear();
    ASSERT_TRUE(CParameterLake::Lake().read(folder.File("big.lake")));
    CQtParamInstance instance;
    ASSERT_TRUE(instance.ReadTablesFromCandidateLake());
    DataSource::CCandidateSeaDataSource<int> source(CQtSpecIntervalStore::kInterpretation, -1);
    // The digits count up to the first other character: 2147483647x reads as 2147483647, which is
    // INT_MAX itself.
    EXPECT_EQ(Cached(source), (std::map<int, int>{{40, 0}, {150, 1}, {151, INT_MAX}, {152, INT_MIN}, {9000, INT_MAX}}));
    instance.PurgeTables();
    CParameterLake::Lake().clear();
}

TEST_F(DerivedLakeTest, UnknownParameterFailsOnlyTheLoadingGet) {
    DataSource::CCandidateSeaDataSource<const wchar_t*> source(CQtSpecIntervalStore::kDefinition, -1);
    const wchar_t* text = L"unchanged";
    // The first Get loads the whole cache and reports the failure of that load, although key 150
    // itself was loaded; the next call finds it there.
    EXPECT_FALSE(source.Get(text, 150));  // row 777 has no instrument
    EXPECT_EQ(std::wstring(text), L"unchanged");
    ASSERT_TRUE(source.Get(text, 150));
    EXPECT_EQ(std::wstring(text), L"H1-O2-M3-L4;H5+O6+M7+L8");
    EXPECT_FALSE(source.Get(text, 777));
    EXPECT_FALSE(source.Get(text));  // the current key is -1

    m_instance.PurgeTables();
    EXPECT_TRUE(source.Get(text, 152));  // still the first load
    source.Reset();
    EXPECT_FALSE(source.Get(text, 152));  // loads the purged tables
    EXPECT_TRUE(source.m_cache.empty());
}
