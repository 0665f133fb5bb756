#pragma once
// The search tests' database: the result tables filled with search_fixture.py's 2 000
// measurements through the server's own client, and the fixture's independent filter over the
// rows exported again by that client.

#include "HolletTestSupport.h"

#include <string>
#include <vector>

class CTemporaryTable;

namespace holletest {

class SearchTest : public HolletTest {
protected:
    static constexpr int kMeasurements = 2000;
    void SetUp() override;
    // Runs a plain SQL script file through the server's client.
    void RunScript(const std::string& path);
    // The filter's answer to the query specifications: "name|ident,ident,..." each.
    std::vector<std::wstring> Expected(const std::vector<std::wstring>& specs);
    // The Python merge of the exported tables for the measurements listed (see "walk" in
    // search_fixture.py).
    std::vector<std::wstring> Walked(const std::vector<long>& idents);
    // The idents of a set, sorted, joined by ",".
    static std::wstring IdentsOf(const CTemporaryTable& set);
};

}  // namespace holletest
