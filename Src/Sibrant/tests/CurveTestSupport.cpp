/*
 * Moves curves and signals between memory and the forms the tests compare: pair lists, value
 * vectors, file bytes and reference lines. Signals pass through real temporary files, one name for
 * writing and another for reading, so the two directions do not overwrite each other.
 */
#include "CurveTestSupport.h"

#include "SibrantTestSupport.h"

#include "platform/core/File.h"
#include "platform/testing/FileBytes.h"

#include <sstream>

namespace curvetest {

CSigPairs MakePairs(Pairs const& pairs) {
    CSigPairs p;
    for (auto [x, y] : pairs)
        p.NeuesPaar(x, y);
    return p;
}

Pairs PairsOf(CSigPairs const& p) {
    Pairs out;
    for (unsigned i = 0; i < p.NPaare(); ++i)
        out.emplace_back(p.Punkt(i), p.Wert(i));
    return out;
}

std::vector<float> Values(CSigCurve const& c) { return std::vector<float>(c.FData(), c.FData() + c.DLen()); }

std::vector<uint8_t> WriteBytes(CSignal const& s, unsigned version) {
    std::string path = sibranttest::TempPath("curve.bin");
    {
        // The inner scope closes the file before its bytes are read back below.
        CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
        EXPECT_TRUE(s.WriteToFile(file, version));
    }
    return platform::testing::ReadBytesAs<std::vector<uint8_t>>(path);
}

std::string FileOf(std::vector<uint8_t> const& bytes) {
    std::string path = sibranttest::TempPath("curve_in.bin");
    platform::testing::WriteBytes(path, bytes);
    return path;
}

bool ReadBytes(CSignal& s, std::vector<uint8_t> const& bytes, unsigned version) {
    CFile file(CString(FileOf(bytes).c_str()), CFile::modeRead);
    return s.ReadFromFile(file, version);
}

std::multimap<std::string, std::string> Reference(char const* name) {
    std::vector<uint8_t> text = sibranttest::Golden(name);
    std::istringstream in(std::string(text.begin(), text.end()));
    std::multimap<std::string, std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // The test for an empty line comes first because line[0] is looked at next.
        if (line.empty() || line[0] == '#')
            continue;
        size_t space = line.find(' ');
        // Repeated first words are all kept by the multimap. In a line without a space, npos + 1
        // wraps to 0, so the whole line becomes both key and value.
        lines.emplace(line.substr(0, space), line.substr(space + 1));
    }
    return lines;
}

}  // namespace curvetest
