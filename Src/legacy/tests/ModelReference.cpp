/*
 * Reads the reference fields from a text file once and builds curves and dated arrays from plain
 * vectors for the tests. Field and Number look values up and report a failure to the running test
 * when something is missing, but return a usable value so that the test goes on.
 */
#include "ModelReference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace antreltest {

namespace {

// Each line is a name followed by its numbers. A file that cannot be opened gives an empty map, so
// the trouble shows up later as a missing field; a name that occurs twice gets the numbers of both
// lines in one vector.
std::map<std::string, std::vector<float>> Load() {
    std::map<std::string, std::vector<float>> fields;
    char const* folder = std::getenv("SONVARA_TESTDATA");
    std::ifstream in(std::string(folder ? folder : "testdata") + "/reference.txt");
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        std::vector<float>& values = fields[name];
        for (double v; words >> v;)
            values.push_back(static_cast<float>(v));
    }
    return fields;
}

}  // namespace

std::vector<float> Field(std::string const& name) {
    // Loaded on the first call and kept for the whole run, so a change to the environment variable
    // after that has no effect.
    static std::map<std::string, std::vector<float>> const fields = Load();
    auto it = fields.find(name);
    if (it == fields.end()) {
        ADD_FAILURE() << "reference field missing: " << name;
        return {};
    }
    return it->second;
}

float Number(std::string const& name, size_t index) {
    std::vector<float> v = Field(name);
    // A missing field comes back empty and lands here too, so it reports two failures and yields
    // 0.
    if (index >= v.size()) {
        ADD_FAILURE() << "reference field too short: " << name;
        return 0;
    }
    return v[index];
}

CSigCurve Curve(std::vector<float> const& v, float xMin, float xMax) {
    CSigCurve c(static_cast<unsigned>(v.size()));
    for (unsigned i = 0; i < v.size(); ++i)
        c.SetAt(i, v[i]);
    c.SetXMinMax(xMin, xMax);
    return c;
}

CSigCurveExt CurveExt(std::vector<float> const& v, float xMin, float xMax) {
    CSigCurveExt c(static_cast<unsigned>(v.size()));
    for (unsigned i = 0; i < v.size(); ++i)
        c.SetAt(i, v[i]);
    c.SetXMinMax(xMin, xMax);
    // Done last, once the samples and the x range are in place.
    c.ResetVMinMax();
    return c;
}

std::vector<float> Values(CSigCurve const& c) { return std::vector<float>(c.FData(), c.FData() + c.DLen()); }

// Needs a values entry for each date, as values[k] is read without a check.
std::unique_ptr<CSigCurveArray> DatedArray(std::vector<float> const& dates,
                                           std::vector<std::vector<float>> const& values) {
    auto a = std::make_unique<CSigCurveArray>(static_cast<int>(dates.size()));
    a->Expandieren(static_cast<unsigned>(dates.size()));
    for (size_t k = 0; k < dates.size(); ++k) {
        CSigCurveExt c = CurveExt(values[k], 0, static_cast<float>(values[k].size()));
        c.Date(dates[k]);
        a->KurveSetzen(static_cast<unsigned>(k), &c);
    }
    // With no dates, front and back would be undefined, so the date range is left alone.
    if (!dates.empty())
        a->TBereich(dates.front(), dates.back(), 0);
    return a;
}

}  // namespace antreltest
