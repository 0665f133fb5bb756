/*
 * Reads a text table of expected results on first use and hands tests the cases of one kernel. A
 * case line opens a record, lines made of a name and numbers fill it, and an end line closes it.
 * Looking up an absent field throws, so a misspelt name stops the test instead of comparing with
 * zero.
 */
#include "Reference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::vector<ReferenceCase> load() {
    const char* folder = std::getenv("SONVARA_TESTDATA");
    std::string path = std::string(folder ? folder : "testdata") + "/reference.txt";
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    std::vector<ReferenceCase> cases;
    std::string line;
    ReferenceCase* current = nullptr;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string head;
        words >> head;
        if (head == "case") {
            cases.emplace_back();
            // Growing the vector can move its elements, so the pointer is taken afresh after each
            // emplace_back.
            current = &cases.back();
            words >> current->kernel >> current->label;
        } else if (head == "end") {
            current = nullptr;
        } else if (current && !head.empty()) {
            std::vector<double>& values = current->fields[head];
            double v;
            while (words >> v)
                values.push_back(v);
        }
    }
    return cases;
}

}  // namespace

const std::vector<double>& ReferenceCase::values(const std::string& name) const {
    auto it = fields.find(name);
    if (it == fields.end())
        throw std::out_of_range(kernel + " " + label + ": no field " + name);
    return it->second;
}

std::vector<float> ReferenceCase::floats(const std::string& name) const {
    const std::vector<double>& v = values(name);
    return std::vector<float>(v.begin(), v.end());
}

double ReferenceCase::number(const std::string& name) const { return values(name).at(0); }

std::vector<ReferenceCase> ReferenceCases(const std::string& kernel) {
    // Loaded on the first call and kept; if load throws, the next call tries again.
    static const std::vector<ReferenceCase> all = load();
    std::vector<ReferenceCase> chosen;
    for (const ReferenceCase& c : all)
        if (c.kernel == kernel)
            chosen.push_back(c);
    EXPECT_FALSE(chosen.empty()) << "no reference cases for " << kernel;
    return chosen;
}
