#include "Dunmere/DataSource.h"

#include "DerivedLake.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace dunmeretest;

namespace {

template <class T>
std::map<int, T> Cached(DataSource::CCandidateSeaDataSource<T>& source) {
    std::map<int, T> values;
    for (auto it = source.Begin(); it != source.End(); ++it)
        values.insert(*it);
    return values;
}

}  // namespace

TEST_F(DerivedLakeTest, IntegerSourcePerInstrument) {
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

TEST_F(DerivedLakeTest, UnknownParameterFailsOnlyTheLoadingGet) {
    DataSource::CCandidateSeaDataSource<const wchar_t*> source(CQtSpecIntervalStore::kDefinition, -1);
    const wchar_t* text = L"unchanged";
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
