// Polygon points from any text, in the C locale and in a comma locale: what is read is written
// and read again; a second writing of that is the same text and the same points. The same text
// as a table cell's number.
#include "limit-editor/PolygonPointText.h"

#include "Sibrant/VisDataPolygon.h"

#include "platform/core/CodePage.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <cmath>
#include <string>

namespace {

bool SamePoints(const CVisDataPolygon& a, const CVisDataPolygon& b) {
    if (a.NPoints() != b.NPoints())
        return false;
    for (unsigned i = 0; i < a.NPoints(); ++i)
        if (a.Point(i) != b.Point(i) || a.Value(i) != b.Value(i))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16 * 1024)
        return 0;
    const CString text = platform::Utf8ToWide(std::string(reinterpret_cast<const char*>(data), size)).c_str();
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        // A cell's number is finite, or refused with the value untouched.
        float cell = 42.0f;
        if (polygon_text::ReadNumber(text, cell, locale))
            FUZZ_CHECK(std::isfinite(cell));
        else
            FUZZ_CHECK(cell == 42.0f);
        CVisDataPolygon first;
        if (!polygon_text::Read(text, first, locale))
            continue;
        for (unsigned i = 0; i < first.NPoints(); ++i)
            FUZZ_CHECK(std::isfinite(first.Point(i)) && std::isfinite(first.Value(i)));
        const CString written = polygon_text::Write(first, locale);
        CVisDataPolygon second;
        FUZZ_CHECK(polygon_text::Read(written, second, locale));
        FUZZ_CHECK(second.NPoints() == first.NPoints());
        for (unsigned i = 0; i < first.NPoints(); ++i)
            FUZZ_CHECK(std::fabs(second.Point(i) - first.Point(i)) <= 1e-5f * std::fabs(first.Point(i)) + 1e-30f);
        CVisDataPolygon third;
        FUZZ_CHECK(polygon_text::Write(second, locale) == written);
        FUZZ_CHECK(polygon_text::Read(written, third, locale) && SamePoints(second, third));
    }
    return 0;
}
