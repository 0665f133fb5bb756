#pragma once
// Reference cases computed by testdata/make_reference.py (numpy/scipy, double precision).

#include <map>
#include <string>
#include <vector>

struct ReferenceCase {
    std::string kernel;
    std::string label;
    std::map<std::string, std::vector<double>> fields;

    bool has(const std::string& name) const { return fields.count(name) != 0; }
    const std::vector<double>& values(const std::string& name) const;
    std::vector<float> floats(const std::string& name) const;
    double number(const std::string& name) const;
    unsigned count(const std::string& name) const { return unsigned(number(name)); }
};

// All cases of one kernel; fails the calling test when the table cannot be read or has none.
std::vector<ReferenceCase> ReferenceCases(const std::string& kernel);
