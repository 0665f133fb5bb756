// Names of control-value recordings: the parts by rule, the counter's padding, and serials and
// types from the PLC that try to leave the recording folder; the rate and a downsampling of 0.

#include "speed-and-resampling/control-values/RecordingNames.h"

#include <gtest/gtest.h>

#include <string>

namespace varnocktest {
namespace {

// Each row sets all the fields, and the bits of parts choose which enter the name: bit 0 the base,
// bit 2 the type, bit 3 the serial, bit 5 the counter. 0b1101 therefore joins CV, GBX-7 and S123
// and leaves the counter out.
TEST(RecordingNames, PartsByRule) {
    struct Case {
        unsigned long parts;
        wchar_t const* base;
        wchar_t const* type;
        wchar_t const* serial;
        unsigned counter;
        // Sets the counter's width: 7 with 999 files gives 007, 12 with 9999 files gives 0012.
        unsigned maxFiles;
        wchar_t const* name;
    };
    Case const cases[] = {
        {0b100001, L"ControlValues", L"", L"", 7, 999, L"ControlValues_007.wav"},
        {0, L"ControlValues", L"", L"", 7, 999, L"X.wav"},
        {0b1101, L"CV", L"GBX-7", L"S123", 0, 999, L"CV_GBX-7_S123.wav"},
        {0b101000, L"", L"", L"S9", 12, 9999, L"S9_0012.wav"},
        // From the PLC: separators and folder references stay inside the folder.
        {0b1000, L"", L"", L"../../etc/passwd", 0, 999, L"..-..-etc-passwd.wav"},
        {0b1000, L"", L"", L"..", 0, 999, L"--.wav"},
        {0b1100, L"", L"a\\b:c", L"x*y?<z>|", 0, 999, L"a-b-c_x.y.(z)!.wav"},
        {0b1000, L"", L"", L"/abs/path", 0, 999, L"-abs-path.wav"},
        {0b1000, L"", L"", L"tab\there", 0, 999, L"tab$here.wav"},
    };
    // A serial of just ".." becomes "--", while in "../.." replacing the slash is enough, as the
    // dots are then plain text within a longer name.
    for (Case const& c : cases) {
        SRecordSettings s;
        s.nameParts = std::bitset<9>(c.parts);
        s.baseName = c.base;
        s.type = c.type;
        s.serial = c.serial;
        s.counter = c.counter;
        s.maxFiles = c.maxFiles;
        s.folder = L"/data/ControlValues";
        EXPECT_EQ(varnock::RecordingFileName(s), CString(c.name)) << c.parts << " " << c.serial;
        CString const path = varnock::RecordingFilePath(s);
        EXPECT_EQ(path, CString(L"/data/ControlValues/") + c.name);
        std::wstring const rest(path.GetString() + std::wstring(L"/data/ControlValues/").size());
        EXPECT_EQ(rest.find(L'/'), std::wstring::npos) << "directly inside the folder";
        EXPECT_EQ(rest.find(L'\\'), std::wstring::npos);
    }
    // Default settings have no folder to record into, so the path is empty and not a bare file
    // name.
    SRecordSettings none;
    EXPECT_TRUE(varnock::RecordingFilePath(none).IsEmpty());
}

TEST(RecordingNames, RateAndDownsampling) {
    // 1 / (0.0001 s * 10) = 1000 Hz.
    EXPECT_EQ(varnock::RecordingRate(0.0001f, 10), 1000u);
    EXPECT_EQ(varnock::RecordingRate(1.0f / 51200.0f, 1), 51200u);
    // A downsampling of 0 gives the rate 0 here, though RecordingDownsampling turns the same 0
    // into 1.
    EXPECT_EQ(varnock::RecordingRate(0.0001f, 0), 0u);
    EXPECT_EQ(varnock::RecordingRate(0.0f, 10), 0u);
    SRecordSettings s;
    s.downsampling = 0;
    EXPECT_EQ(varnock::RecordingDownsampling(s), 1u) << "0 would divide by zero";
    s.downsampling = 10;
    EXPECT_EQ(varnock::RecordingDownsampling(s), 10u);
}

}  // namespace
}  // namespace varnocktest
