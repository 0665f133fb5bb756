// The plug-in loaded by name, its one class, and its string table in English and German.

#include "calibration/Calibrator.h"
#include "calibration/MensorStrings.h"
#include "platform/testing/BuildPaths.h"

#include "SeaTestSupport.h"

#include "module-framework/ModuleMaker.h"

#include "Bellcove/LoadDll.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/Resources.h"

#include <gtest/gtest.h>

namespace {

// The same lookup runs before loading, while loaded and after unloading, which ties the class to
// the lifetime of the plug-in.
TEST(MensorPlugin, LoadsAndRegistersTheCalibrator) {
    seatest::ScopedSeas seas;
    seatest::TempFolder folder;
    seatest::ListPluginToLoad(platform::testing::BinPath(MENSOR_PLUGIN), L"Mensor", folder);
    CModuleRegister const search;
    // Must find nothing yet, or the hit after LoadDll would not show that the plug-in brought the
    // class.
    EXPECT_EQ(search.SearchModule(L"CCalibrator"), nullptr);
    ASSERT_TRUE(LoadDll(false));
    EXPECT_EQ(search.SearchModule(L"CCalibrator"), RUNTIME_CLASS(CCalibrator));
    // Names are matched by exact case, so neither of these spellings may find the class.
    EXPECT_EQ(search.SearchModule(L"ccalibrator"), nullptr);
    EXPECT_EQ(search.SearchModule(L"CCALIBRATOR"), nullptr);
    EXPECT_TRUE(UnloadDll());
    EXPECT_EQ(search.SearchModule(L"CCalibrator"), nullptr);
}

// The language is set anew for each row, so the rows can stand in any order.
TEST(MensorPlugin, StringsInEnglishAndGerman) {
    struct Case {
        LANGID language;
        unsigned id;
        wchar_t const* text;
    } const cases[] = {
        {0x0409, 1064, L"Remove source definition?"},
        {0x0407, 1064, L"Quellendefinition löschen?"},
        {0x0409, 1062, L"Enter \"0\" to identify the strongest spectral component with the calibration device."},
        {0x0407, 1049, L"Harmonische Verzerrungen"},
        {0x0409, 1078, L"Options"},
        {0x0407, 1078, L"Optionen"},
        {0x0409, 1052, L" "},
        {0x0409, 1074, L""},
        {0x0409, 1031, L""},
    };
    for (Case const& c : cases) {
        platform::SetResourceLanguage(c.language);
        EXPECT_EQ(MensorLoadString(c.id), CString(c.text)) << c.id << " " << c.language;
    }
    // Resets the language that the last row left at 0x0409. The loop uses EXPECT rather than
    // ASSERT, so a failing row still gets here.
    platform::SetResourceLanguage(0);
}

}  // namespace
