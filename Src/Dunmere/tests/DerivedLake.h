#pragma once
// The process-wide parameter data read from derived.lake (the sources of spectral evaluations
// read through the process-wide instance), and the cases the fixture generator computed.

#include "Dunmere/QtParamInstance.h"

#include "DunmereTestSupport.h"
#include "SeaTestSupport.h"

#include "Bellcove/SeaBase.h"
#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace dunmeretest {

class DerivedLakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        CParameterLake::Lake().clear();
        ASSERT_TRUE(CParameterLake::Lake().read(CString(Fixture("derived.lake").wstring().c_str())));
        ASSERT_TRUE(m_instance.ReadTablesFromCandidateLake());
    }
    void TearDown() override {
        m_instance.PurgeTables();
        CParameterLake::Lake().clear();
    }

    seatest::ScopedSeas m_seas;
    CQtParamInstance m_instance;
};

// Lines "number<TAB>text" of a UTF-8 case file.
inline std::vector<std::pair<long long, std::wstring>> ReadCases(const std::string& name) {
    std::vector<std::pair<long long, std::wstring>> cases;
    std::ifstream in(Fixture(name));
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        cases.emplace_back(std::stoll(line.substr(0, tab)), platform::Utf8ToWide(line.substr(tab + 1)));
    }
    return cases;
}

}  // namespace dunmeretest
