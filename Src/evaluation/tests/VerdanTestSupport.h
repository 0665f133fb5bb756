#pragma once
// Helpers of the evaluation tests: files in a fresh folder through CFile, the fixtures of
// testdata/ and the float patterns of the numpy references.

#include "Dunmere/tests/DunmereTestSupport.h"

#include "evaluation/QEvalTableDef.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/File.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace verdantest {

using dunmeretest::Fixture;
using dunmeretest::OutputCapture;
using dunmeretest::ReadBytes;
using dunmeretest::TempFolder;
using dunmeretest::WriteBytes;

// The bytes `write` puts into a new file.
inline std::string WrittenBytes(TempFolder const& folder, std::function<void(CFile&)> const& write) {
    const std::wstring path = (folder / "written.bin").wstring();
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        write(file);
    }
    return ReadBytes(folder / "written.bin");
}

// `read` over a file holding the bytes.
inline bool ReadFrom(TempFolder const& folder, std::string const& bytes, std::function<bool(CFile&)> const& read) {
    WriteBytes(folder / "read.bin", bytes);
    CFile file(folder.File("read.bin"), CFile::modeRead);
    return read(file);
}

inline CMeasuringUnit Hz() { return CMeasuringUnit(CMeasuringUnit::muHertz); }
inline CMeasuringUnit Pa() { return CMeasuringUnit(CMeasuringUnit::muPascal); }

// A curve of the values at the step, in Hz over Pa.
inline QEvSigCurve MakeCurve(std::vector<float> const& values, float delta = 0.5f) {
    QEvSigCurve curve;
    curve.ImportData(values.data(), static_cast<unsigned>(values.size()), delta, Hz(), Pa());
    return curve;
}

inline uint32_t Bits(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return bits;
}

// Lines "name hex hex ..." of a reference file: name -> the 32-bit patterns.
inline std::map<std::string, std::vector<uint32_t>> ReadPatterns(std::string const& name) {
    std::map<std::string, std::vector<uint32_t>> out;
    std::ifstream in(Fixture(name));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        std::string hex;
        while (fields >> hex)
            out[key].push_back(static_cast<uint32_t>(std::stoul(hex, nullptr, 16)));
    }
    return out;
}

// The value parts of the lines of a list in the application sea, in order.
inline std::vector<std::wstring> ApplicationListLines(wchar_t const* key) {
    CResourceList list(static_cast<CResourceSea const*>(CSeaBase::ApplicationSea()), CString(key));
    std::vector<std::wstring> lines;
    for (list.GotoHead(); list.IsValid(); list.GotoNext()) {
        CString text;
        list.GetCurrentLine()->GetLineValuePart(text);
        lines.emplace_back(text.GetString());
    }
    return lines;
}

}  // namespace verdantest
