// Serial numbers made by the centre's plug-ins: day counters, date and time suffixes, the date
// appended to a received serial and the engine number, on a clock the tests fix.

#include "CentreRig.h"

#include "command-centre/plugins/SerialPlugins.h"

#include "module-framework/TestRunState.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using pluvettest::CentreRig;

std::wstring Serial() { return McGetSerial().GetString(); }

std::time_t LocalTime(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

void ClearSerialSettings() {
    for (wchar_t const* key :
         {L"AutoSerialGenerator-Options", L"AutoSerialGenerator-Counter", L"AutoSerialGenerator-Day"})
        CSeaBase::ApplicationSea()->Delete(key);
    CSeaBase::MessagesSea()->Delete(L"AdditionalArchiveInfos");
}

// The plug-ins' clock fixed for one test.
struct FixedClock {
    explicit FixedClock(std::time_t start) : now(start) {
        pluvet::SetPluginClock([this] { return now; });
    }
    ~FixedClock() { pluvet::SetPluginClock({}); }
    std::time_t now;
};

struct AutoSerialRig {
    AutoSerialRig()
        : rig(true, true, false, false, [&](CentreRig& r) {
              ClearSerialSettings();
              plugin = r.Add<CCommandCenterPluginAutoSerial>(*r.centre, L"AutoSerial", L"AutoSerial");
          }) {}
    ~AutoSerialRig() { ClearSerialSettings(); }

    std::wstring Insert() {
        rig.Line(L"Remove");
        rig.Settle();
        if (rig.Line(L"Insert:SHIFT") != std::vector<std::wstring>{L"1"} || !rig.Settle())
            return L"(no insert)";
        return Serial();
    }

    CCommandCenterPluginAutoSerial* plugin = nullptr;
    CentreRig rig;
};

TEST(PluvetSerialNumbers, DayCounterStartsAgainOnEveryNewDate) {
    FixedClock clock(LocalTime(2025, 2, 3, 8));
    AutoSerialRig serials;
    serials.plugin->Options().format = 2;
    CSeaBase::ApplicationSea()->LookupSetInt(L"AutoSerialGenerator-Counter", 1, 0);
    CSeaBase::ApplicationSea()->LookupSetInt(L"AutoSerialGenerator-Day", 3, 0);
    // A counter stored by an earlier version knows only the day of the month.
    EXPECT_EQ(serials.Insert(), L"250203.0002");
    EXPECT_EQ(serials.Insert(), L"250203.0003");
    clock.now = LocalTime(2025, 2, 4, 7);
    EXPECT_EQ(serials.Insert(), L"250204.0001");
    EXPECT_EQ(serials.Insert(), L"250204.0002");
    // Exactly a month later: a new date, a new count.
    clock.now = LocalTime(2025, 3, 4, 7);
    EXPECT_EQ(serials.Insert(), L"250304.0001");
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"AutoSerialGenerator-Day", 0, 0), 4);
    // "-> 1" sets the plug-in's counter only; the insert reads the stored one.
    serials.plugin->SetCounter(1);
    serials.plugin->Options().counterDigits = 6;
    EXPECT_EQ(serials.Insert(), L"250304.000002");
}

TEST(PluvetSerialNumbers, FormatsPrefixAndTheReceivedSerial) {
    FixedClock clock(LocalTime(2025, 2, 3, 14, 5, 9));
    AutoSerialRig serials;
    auto& options = serials.plugin->Options();
    options.generateAtInsert = 0;
    options.extendReceived = 1;
    struct Case {
        int format;
        wchar_t const* prefix;
        wchar_t const* serial;
    } const cases[] = {
        {1, L"", L"A12250203-140509"},
        {0, L"", L"A12250203-14.05"},
        {7, L"", L"A12250203140509"},
        {1, L"P-", L"A12P-250203-140509"},
    };
    for (Case const& c : cases) {
        options.format = c.format;
        options.withPrefix = *c.prefix != 0 ? 1 : 0;
        options.prefix = c.prefix;
        EXPECT_EQ(serials.rig.Flow(8, L"A12"), 0) << c.serial;
        EXPECT_EQ(Serial(), std::wstring(c.serial));
    }
    // A prefix that is switched off does not count.
    options.withPrefix = 0;
    options.prefix = L"P-";
    options.format = 1;
    serials.rig.Flow(8, L"A12");
    EXPECT_EQ(Serial(), std::wstring(L"A12250203-140509"));
    // A received serial too long for the buffer is cut, the date part with it.
    serials.rig.Flow(8, std::wstring(300, L'7').c_str());
    EXPECT_EQ(Serial(), std::wstring(std::wstring(CCommandCenterPluginAutoSerial::kSerialLimit, L'7').c_str()));
    // Without the extension the centre sets the serial as received.
    options.extendReceived = 0;
    EXPECT_EQ(serials.rig.Flow(8, L"A12"), 1);
    EXPECT_EQ(Serial(), std::wstring(L"A12"));
}

TEST(PluvetSerialNumbers, SettingsReadAndWrittenWithTheCentre) {
    ClearSerialSettings();
    CSeaBase::ApplicationSea()->SetLine(L"AutoSerialGenerator-Options", L"0 1 K 2");
    CentreRig rig(true, true, false, false,
                  [](CentreRig& r) { r.Add<CCommandCenterPluginAutoSerial>(*r.centre, L"AutoSerial", L"AutoSerial"); });
    auto* plugin = static_cast<CCommandCenterPluginAutoSerial*>(rig.centre->Plugins().at(0));
    EXPECT_EQ(plugin->Options().generateAtInsert, 0);
    EXPECT_EQ(plugin->Options().prefix, CString(L"K"));
    EXPECT_EQ(plugin->Options().format, 2);
    EXPECT_EQ(plugin->Options().counterDigits, 4);
    plugin->Options().counterDigits = 5;
    rig.dispatcher.ProcessCommand(mcSetSpecialMode, 4, nullptr, mcFileSave);
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"AutoSerialGenerator-Options", 4, 0), 5);
    ClearSerialSettings();
}

CString EngineNumber() {
    CResourceList list(CSeaBase::MessagesSea(), L"AdditionalArchiveInfos");
    CResourceEntry* line = list.Status() > 0 ? list.GetLineByKey(L"Motornummer") : nullptr;
    return line != nullptr ? line->GetString(1) : CString(L"(none)");
}

TEST(PluvetSerialNumbers, DateAppendedAndEngineNumberCopied) {
    FixedClock clock(LocalTime(2026, 3, 9));
    ClearSerialSettings();
    std::vector<CString> engineNumbers;
    CentreRig rig(true, true, false, false, [](CentreRig& r) {
        r.Add<CCommandCenterPluginAddDate2Serial>(*r.centre, L"Date", L"Date");
        r.Add<CCommandCenterPluginOstigaMot>(*r.centre, L"Engine", L"Engine");
    });
    // The dated serial reaches the engine number first (from the re-issued command), then the
    // outer command brings the serial as received.
    EXPECT_EQ(rig.Line(L"Serial:4711"), std::vector<std::wstring>{L"1"});
    EXPECT_EQ(Serial(), std::wstring(L"4711-260309"));
    EXPECT_EQ(EngineNumber(), CString(L"4711"));
    EXPECT_EQ(rig.Flow(8, L""), 0);
    EXPECT_EQ(Serial(), std::wstring(L"-260309"));
    clock.now = LocalTime(2026, 12, 31);
    rig.Flow(8, nullptr);
    EXPECT_EQ(Serial(), std::wstring(L"-261231"));
    EXPECT_EQ(EngineNumber(), CString(L""));
    ClearSerialSettings();
}

}  // namespace
