// The file readers of curves, pair curves, curve arrays and units, and the curve's text import:
// the first byte picks the reader, the second the file version (or the import's flags), the rest
// is the file. What reads writes back; that file reads again and writes back the same bytes.
#include "Sibrant/MeasuringUnit.h"
#include "Sibrant/SigCurve.h"
#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveAssistent.h"
#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"
#include "platform/core/File.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

namespace {

CString Scratch(const char* name) { return CString((fuzz::ScratchFolder() / name).c_str()); }

// The bytes `write` puts in a new file.
template <class Write>
std::string Written(Write write) {
    CString const path = Scratch("written.bin");
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        write(file);
    }
    return fuzz::ReadFile(fuzz::ScratchFolder() / "written.bin");
}

// The 8-bit form is coded anew over the values' own range on every save (codes read from a file
// need not span it), and decodes its top code a rounding above the maximum: the values agree to
// one step of the code.
void CheckEightBit(CSigCurve const& first, CSigCurve const& second) {
    FUZZ_CHECK(second.DLen() == first.DLen());
    if (first.DLen() == 0)
        return;
    // The range of the values themselves (an extended curve keeps a range of its own).
    float lo = first.FData()[0], hi = first.FData()[0];
    for (unsigned i = 1; i < first.DLen(); ++i) {
        lo = std::min(lo, first.FData()[i]);
        hi = std::max(hi, first.FData()[i]);
    }
    float const tolerance = (hi - lo) / 255.0f + 1e-5f * std::max({1.0f, std::fabs(lo), std::fabs(hi)});
    for (unsigned i = 0; i < first.DLen(); ++i)
        FUZZ_CHECK(!(std::fabs(second.FData()[i] - first.FData()[i]) > tolerance));  // NaN passes
}

// Reads the file into a fresh object twice over: the file, then what the first object wrote.
template <class Object, class Make, class Read, class Write>
void RoundTrip(CString const& input, Make make, Read read, Write write) {
    Object first = make();
    {
        CFile file(input, CFile::modeRead);
        if (!read(first, file))
            return;
    }
    std::string const once = Written([&](CFile& file) { write(first, file); });
    CString const copy = Scratch("copy.bin");
    {
        CFile file(copy, CFile::modeCreate | CFile::modeWrite);
        file.Write(once.data(), static_cast<UINT>(once.size()));
    }
    Object second = make();
    {
        CFile file(copy, CFile::modeRead);
        FUZZ_CHECK(read(second, file));
    }
    if constexpr (std::is_base_of_v<CSigCurve, Object>) {
        if (first.FileCompression() != 0) {
            CheckEightBit(first, second);
            return;
        }
    }
    if constexpr (std::is_same_v<CSigCurveArray, Object>) {
        // Curves of an array are written as they are: an 8-bit one drifts as alone.
        FUZZ_CHECK(second.ALen() == first.ALen());
        bool drifts = false;
        for (unsigned i = 0; i < first.ALen(); ++i) {
            if (first[i] == nullptr || first[i]->FileCompression() == 0)
                continue;
            FUZZ_CHECK(second[i] != nullptr);
            CheckEightBit(*first[i], *second[i]);
            drifts = true;
        }
        if (drifts)
            return;
    }
    FUZZ_CHECK(Written([&](CFile& file) { write(second, file); }) == once);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 256 * 1024)
        return 0;
    unsigned const version = data[1] % 4;
    CString const input(fuzz::WriteFile("input.bin", data + 2, size - 2).c_str());
    switch (data[0] % 7) {
    case 0:
        RoundTrip<CSigCurve>(
            input, [] { return CSigCurve(0); }, [&](CSigCurve& c, CFile& f) { return c.ReadFromFile(f, version); },
            [&](CSigCurve const& c, CFile& f) { FUZZ_CHECK(c.WriteToFile(f, version)); });
        break;
    case 1:
        RoundTrip<CSigCurveExt>(
            input, [] { return CSigCurveExt(0); },
            [&](CSigCurveExt& c, CFile& f) { return c.ReadFromFile(f, version); },
            [&](CSigCurveExt const& c, CFile& f) { FUZZ_CHECK(c.WriteToFile(f, version)); });
        break;
    case 2:
        RoundTrip<CSigPairs>(
            input, [] { return CSigPairs(); }, [&](CSigPairs& p, CFile& f) { return p.ReadFromFile(f, version); },
            [&](CSigPairs const& p, CFile& f) { FUZZ_CHECK(p.WriteToFile(f, version)); });
        break;
    case 3:
        RoundTrip<CSigPairs>(
            input, [] { return CSigPairs(); }, [](CSigPairs& p, CFile& f) { return p.DateiImport(f) == 1; },
            [](CSigPairs const& p, CFile& f) { p.DateiExport(f); });
        break;
    case 4:
        RoundTrip<CSigCurveArray>(
            input, [] { return CSigCurveArray(); },
            [](CSigCurveArray& a, CFile& f) {
                int error = -1;
                return a.DateiImport(f, error) == 1;
            },
            [](CSigCurveArray const& a, CFile& f) { a.DateiExport(f); });
        break;
    case 5:
        RoundTrip<CMeasuringUnit>(
            input, [] { return CMeasuringUnit(); }, [](CMeasuringUnit& u, CFile& f) { return u.ReadFromFile(f); },
            [](CMeasuringUnit const& u, CFile& f) { FUZZ_CHECK(u.WriteToFile(f)); });
        break;
    default: {
        // The text import: what it reads exports and imports again to as many values with the
        // same name (text of numbers may round, so the values themselves are not compared).
        unsigned const flags = data[1] & 0x1F;
        CSigCurve curve(0);
        int const values = CSigCurveAssistent::ExcelImport(&curve, input, flags);
        if (values <= 0)
            break;
        FUZZ_CHECK(curve.DLen() == static_cast<unsigned>(values));
        CString const once = Scratch("once.csv");
        FUZZ_CHECK(CSigCurveAssistent::ExcelExport(&curve, once, flags) == 1);
        CSigCurve again(0);
        FUZZ_CHECK(CSigCurveAssistent::ExcelImport(&again, once, flags) == values);
        if (flags & 8)
            FUZZ_CHECK(CString(again.Name()) == CString(curve.Name()));
        break;
    }
    }
    return 0;
}
