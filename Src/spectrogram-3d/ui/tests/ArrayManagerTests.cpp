// The array manager: registrations, dimensions and units of whole arrays, the common curve
// length against a float32 model of the resampler, single-curve mode, its commands and settings.

#include "TrivoltTestSupport.h"

#include "spectrogram-3d/ui/GArrayManager.h"
#include "spectrogram-3d/ui/GArraySectionExporter.h"

#include "graphic-modules/GTextBox.h"

#include "module-framework/ModuleMaker.h"

#include "Bellcove/ResourceSea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using trivolttest::Array;
using trivolttest::CommandRecorder;
using trivolttest::Curve;
using trivolttest::RowValues;

class ArrayManager : public trivolttest::TrivoltPage {
protected:
    // The name also starts the keys of the module's settings: a manager called M reads
    // "M-TitelBox".
    CGArrayManager* Manager(CLayoutViewContainer* page, wchar_t const* name = L"M") {
        return Make<CGArrayManager>(page, L"CGArrayManager", name);
    }
    // Puts the manager into single-curve mode with `rows` rows.
    void SingleCurves(CGArrayManager& manager, int rows) {
        // Starts from the current settings, so that only the mode and the row count change.
        CGArrayManager::ArrayParams page = manager.LoadArrayParams();
        page.acceptMode = 1;
        page.curveCount = rows;
        manager.SetArrayParams(page);
    }
    // Copies the points, so that a later resampling of the curve does not change what a test
    // compares. A curve of 0 points gives an empty vector.
    static std::vector<float> Values(CSigCurveExt const& curve) {
        return std::vector<float>(curve.FData(), curve.FData() + curve.DLen());
    }
};

TEST_F(ArrayManager, TheLibraryRegistersItsClassesByName) {
    struct Case {
        wchar_t const* className;
        wchar_t const* moduleName;
    };
    // The name a class is registered under and the name its module reports may differ, as the
    // second case shows; creation goes by the first.
    for (Case const& c :
         {Case{L"CGArrayManager", L"CGArrayManager"}, Case{L"CGArraySectionExporter", L"ArraySectionExporter"}}) {
        CModuleRegister search;
        EXPECT_NE(search.SearchModule(c.className), nullptr) << c.className;
        CGraphMod* made = PageFromLines({})->CreateSubModule(c.className, L"A", L"A", 12);
        ASSERT_NE(made, nullptr) << c.className;
        EXPECT_EQ(made->ModuleName(), CString(c.moduleName));
    }
    CModuleRegister search;
    EXPECT_EQ(search.SearchModule(L"CGArrayVisualizer"), nullptr) << "only a base class";
}

TEST_F(ArrayManager, AWholeArrayGivesDimensionsRangesAndUnits) {
    CGArrayManager* manager = Manager(PageFromLines({}));
    ASSERT_NE(manager, nullptr);
    // Both steps are a range divided by a count, and both counts are still 0 here.
    EXPECT_EQ(manager->DX(), 0.0F) << "no division by zero before data";
    EXPECT_EQ(manager->DZ(), 0.0F);
    // 4 in whole-array mode, 8 in single-curve mode; the mode alone switches it.
    EXPECT_EQ(manager->SupportedDataSource(), 4u);

    auto data = Array({100, 100, 100}, 0.0F, 1000.0F, L"s", L"Run-up");
    auto limits = Array({100, 100, 100});
    *limits += -20.0F;
    CGraphModCommand command(L"PlotArrayAndLimits", 0);
    // The command carries one pointer to two arrays, the data first and the limits second.
    CSigCurveArray* both[2] = {data.get(), limits.get()};
    command.pointerArgument = both;
    EXPECT_EQ(manager->ProcessGMCommand(&command), 0);

    // As only the pointer is kept, `data` and `limits` have to outlive their use by the manager.
    EXPECT_EQ(manager->DieDaten(), data.get()) << "the sender's array, not a copy";
    EXPECT_TRUE(manager->HatDaten());
    EXPECT_TRUE(manager->HatGrenzen());
    EXPECT_EQ(manager->Kurvenzahl(), 3);
    EXPECT_EQ(manager->CurveLength(), 100u);
    EXPECT_FLOAT_EQ(manager->XMin(), 0.0F);
    EXPECT_FLOAT_EQ(manager->XMax(), 1000.0F);
    EXPECT_FLOAT_EQ(manager->ZMin(), 10.0F);
    EXPECT_FLOAT_EQ(manager->ZMax(), 30.0F);
    // float32: (1000 - 0) / 100 and (30 - 10) / 3.
    EXPECT_EQ(manager->DX(), 10.0F);
    EXPECT_EQ(manager->DZ(), 20.0F / 3.0F);
    EXPECT_EQ(manager->XUnitText(), CString(L"Hz"));
    EXPECT_EQ(manager->YUnitText(), CString(L"Pa"));
    EXPECT_EQ(manager->ZUnitText(), CString(L"s"));
    EXPECT_EQ(manager->Title(), CString(L"Run-up"));
    EXPECT_FALSE(manager->ZIsTestStep());
    // Rows hold -6.5 .. 5.5 plus the row index 0..2; the limits 20 lower.
    EXPECT_FLOAT_EQ(manager->DataMin(), -6.5F);
    EXPECT_FLOAT_EQ(manager->DataMax(), 7.5F);
    // The limits run from -6.5 - 20 = -26.5 to 7.5 - 20 = -12.5, so they move the lower end only.
    // DataMin and DataMax leave them out.
    EXPECT_FLOAT_EQ(manager->YMin(), -26.5F) << "the limits reach lower";
    EXPECT_FLOAT_EQ(manager->YMax(), 7.5F);

    // The unit "Mode" is a unit text of the project's own: the table learns it, as a host lets it.
    auto& units = CMeasuringUnit::UnitStrings::theStrings();
    // The table of units is shared by the whole program, so the old permission is kept and put
    // back once the array is built.
    bool const allowed = units.allowAddNewUnits(true);
    auto steps = Array({10, 10}, 0.0F, 10.0F, L"Mode");
    units.allowAddNewUnits(allowed);
    CGraphModCommand plot(L"PlotArray", 0);
    plot.pointerArgument = steps.get();
    // PlotArray brings no limits, so those of the command before must go; otherwise YMin would
    // stay at -26.5.
    manager->ProcessGMCommand(&plot);
    EXPECT_TRUE(manager->ZIsTestStep()) << CStringA(steps->TEinheit()).GetString();
    EXPECT_EQ(manager->ZUnitText(), CString(L"Mode"));
    EXPECT_FALSE(manager->HatGrenzen());
    EXPECT_FLOAT_EQ(manager->YMin(), -6.5F) << "without limits only the data count";
}

TEST_F(ArrayManager, RowsOfDifferentLengthsAllEndAtTheLongestAsTheResamplerModelSays) {
    auto const references = trivolttest::ReadReferences("resample_option0.txt");
    // Makes sure the file was read; with an empty list the loop would pass without checking
    // anything.
    ASSERT_EQ(references.size(), 5u);
    CGArrayManager* manager = Manager(PageFromLines({}));
    for (auto const& reference : references) {
        // Here rows only grow or keep their length; references that shrink from n to m belong to
        // the test of the fixed curve length.
        if (reference.m < reference.n)
            continue;
        // The short row first and last: both orders end at the longer length.
        for (bool shortFirst : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << reference.n << " -> " << reference.m << (shortFirst ? " rising" : " falling"));
            // Built anew for each order, because plotting resamples the sender's rows in place and
            // leaves both at m points.
            auto data = shortFirst ? Array({reference.n, reference.m}) : Array({reference.m, reference.n});
            manager->PlotSigCurveArray(data.get(), nullptr);
            EXPECT_EQ(manager->CurveLength(), reference.m);
            CSigCurveExt const* shortRow = data->Kurve(shortFirst ? 0 : 1);
            CSigCurveExt const* longRow = data->Kurve(shortFirst ? 1 : 0);
            ASSERT_EQ(shortRow->DLen(), reference.m);
            ASSERT_EQ(longRow->DLen(), reference.m);
            // The reference rows carry no offset: take it off.
            std::vector<float> got = Values(*shortRow);
            // Array adds the row index to the values of each row, so the short row is 1 too high
            // when it comes second.
            float const offset = shortFirst ? 0.0F : 1.0F;
            for (float& v : got)
                v -= offset;
            // Compared exactly, not within a tolerance: the resampler has to agree with its
            // float32 model in every bit that counts for equality.
            EXPECT_EQ(got, reference.values);
            EXPECT_EQ(Values(*longRow), RowValues(reference.m, shortFirst ? 1.0F : 0.0F)) << "the long row stays";
            EXPECT_FLOAT_EQ(shortRow->XMin(), 0.0F);
            EXPECT_FLOAT_EQ(shortRow->XMax(), 1000.0F) << "on the common X range";
        }
    }
}

TEST_F(ArrayManager, AFixedCurveLengthResamplesEveryRowDown) {
    auto const references = trivolttest::ReadReferences("resample_option0.txt");
    CGArrayManager* manager = Manager(PageFromLines({}));
    SingleCurves(*manager, 2);
    for (auto const& reference : references) {
        // The counterpart of the test above: only references that lose points are used.
        if (reference.m >= reference.n)
            continue;
        auto curve = Curve(RowValues(reference.n), 0.0F, 100.0F, 5.0F);
        // Entered before the length is set, so that the change of settings has to act on a row the
        // manager already holds. Row 1 stays a placeholder throughout.
        manager->EnterCurves(0, curve.get(), nullptr);
        CGArrayManager::ArrayParams page = manager->LoadArrayParams();
        page.autoCurveLength = 0;
        page.curveLength = reference.m;
        manager->SetArrayParams(page);
        EXPECT_EQ(manager->CurveLength(), reference.m);
        EXPECT_EQ(Values(*manager->DieDaten()->Kurve(0)), reference.values);
    }
}

TEST_F(ArrayManager, AnArrayWithoutAFirstCurveKeepsTheResetValues) {
    CGArrayManager* manager = Manager(PageFromLines({}));
    CSigCurveArray empty(3);
    // Three places for rows, but no curve in them. The row count is therefore 3, while length,
    // step and units have no first curve to come from.
    empty.Expandieren(3);
    manager->PlotSigCurveArray(&empty, nullptr);
    EXPECT_EQ(manager->Kurvenzahl(), 3);
    EXPECT_EQ(manager->CurveLength(), 0u);
    EXPECT_EQ(manager->DX(), 0.0F);
    EXPECT_TRUE(manager->XUnitText().IsEmpty());
    // No array at all: the row count falls to 0 too, which would be the divisor of DZ.
    manager->PlotSigCurveArray(nullptr, nullptr);
    EXPECT_EQ(manager->DZ(), 0.0F) << "no rows: 0, not a division by zero";
}

TEST_F(ArrayManager, BadRowsNeitherCrashNorSetTheRanges) {
    CGArrayManager* manager = Manager(PageFromLines({}));
    float const nan = std::numeric_limits<float>::quiet_NaN();
    float const inf = std::numeric_limits<float>::infinity();
    struct Case {
        char const* what;
        std::vector<unsigned> lengths;
    };
    // The second row has 4 points each time, so the first is in turn empty, shorter and far
    // longer. With 1 point the common length is 4, with 100000 the short row grows to 100000.
    for (Case const& c : {Case{"0 points", {0, 4}}, Case{"1 point", {1, 4}}, Case{"100000 points", {100000, 4}}}) {
        SCOPED_TRACE(c.what);
        auto data = Array(c.lengths);
        manager->PlotSigCurveArray(data.get(), nullptr);
        unsigned const longest = std::max(c.lengths[0], c.lengths[1]);
        EXPECT_EQ(manager->CurveLength(), c.lengths[0] == 0 ? 4u : longest);
        for (unsigned row = 0; row < 2; ++row) {
            // An empty row has nothing to resample from, so its length is left unchecked; only the
            // row with points must reach the common length.
            if (c.lengths[row] > 0) {
                EXPECT_EQ(data->Kurve(row)->DLen(), longest);
            }
        }
    }
    auto data = Array({8, 8});
    // The ranges must come from the finite values that remain. One infinity taken in would make
    // the range infinite, and every step derived from it.
    data->WertSetzen(0, 1, nan);
    data->WertSetzen(1, 2, inf);
    data->WertSetzen(1, 3, -inf);
    manager->PlotSigCurveArray(data.get(), nullptr);
    EXPECT_FLOAT_EQ(manager->DataMin(), -6.5F) << "not learned from -inf";
    EXPECT_FLOAT_EQ(manager->DataMax(), 4.5F) << "not learned from inf";

    // A row on a range a millionth as wide is not widened to a billion points.
    seatest::ReportRecorder reports;
    auto narrow = Array({1000, 1000}, 0.0F, 1.0F);
    // Row 0 has 1000 points on a width of 1. Keeping that density over the common width of 1000000
    // would take 1000 * 1000000 points, so the row stays as it is and a report is made.
    narrow->Kurve(1)->SetXMinMax(0.0F, 1e6F);
    manager->PlotSigCurveArray(narrow.get(), nullptr);
    EXPECT_EQ(narrow->Kurve(0)->DLen(), 1000u);
    EXPECT_FALSE(reports.Containing(L"not widened").empty());

    // A range without width, a reversed one and one that starts with no number. Bringing the rows
    // to a common length must not depend on a usable range.
    for (auto range : {std::pair{5.0F, 5.0F}, std::pair{10.0F, 0.0F}, std::pair{nan, 1.0F}}) {
        auto odd = Array({4, 8}, range.first, range.second);
        manager->PlotSigCurveArray(odd.get(), nullptr);
        EXPECT_EQ(manager->CurveLength(), 8u);
        EXPECT_EQ(odd->Kurve(0)->DLen(), 8u);
        // The step may be not a number only where the range itself begins so; the other two must
        // give a finite one.
        EXPECT_TRUE(std::isfinite(manager->DX()) || std::isnan(range.first));
    }
}

TEST_F(ArrayManager, SingleCurvesFillOwnedRowsAndRowsBeyondTheCountAreRefused) {
    seatest::ReportRecorder reports;
    CGArrayManager* manager = Manager(PageFromLines({}));
    SingleCurves(*manager, 3);
    EXPECT_EQ(manager->SupportedDataSource(), 8u);
    // Asserted, because the lines below go through the manager's own arrays, which exist in this
    // mode only.
    ASSERT_TRUE(manager->OwnsArrays());
    CSigCurveArray* data = manager->DieDaten();
    ASSERT_EQ(data->ALen(), 3u);
    for (unsigned row = 0; row < 3; ++row) {
        // A row without data is a curve of 0 points, not a null pointer, so readers can ask every
        // row for its length.
        ASSERT_NE(data->Kurve(row), nullptr) << "a placeholder";
        EXPECT_EQ(data->Kurve(row)->DLen(), 0u);
        EXPECT_NE(manager->DieGrenzen()->Kurve(row), nullptr);
    }

    auto curve = Curve(RowValues(16), 0.0F, 160.0F, 7.0F, L"Row1");
    CGraphModCommand enter(L"EnterCurveExt", 0);
    // The row travels in the integer argument and the curve in the pointer argument.
    enter.intArgument = 1;
    enter.pointerArgument = curve.get();
    manager->ProcessGMCommand(&enter);
    EXPECT_EQ(manager->LastEnteredRow(), 1);
    // Unlike a whole array, a single curve is copied, so the sender may free it after the command.
    ASSERT_NE(data->Kurve(1), curve.get()) << "the array keeps a copy";
    EXPECT_EQ(Values(*data->Kurve(1)), RowValues(16));
    EXPECT_EQ(manager->DieGrenzen()->Kurve(1)->DLen(), 0u) << "the placeholder as limit";

    auto limit = Curve(RowValues(16, 3.0F), 0.0F, 160.0F, 7.0F, L"Limit");
    // The curve comes first, its limit second. A null curve leaves the data row a placeholder but
    // does not stop the limit from being stored, and row 2 still counts as entered.
    CSigCurveExt* pair[2] = {nullptr, limit.get()};
    CGraphModCommand both(L"EnterCurveAndLimitExt", 0);
    both.intArgument = 2;
    both.pointerArgument = pair;
    EXPECT_EQ(manager->ProcessGMCommand(&both), 0);
    EXPECT_EQ(data->Kurve(2)->DLen(), 0u) << "no curve: the placeholder";
    EXPECT_EQ(Values(*manager->DieGrenzen()->Kurve(2)), RowValues(16, 3.0F));

    // Row 3 is the first one past a count of 3, and 1000 lies far outside.
    for (int row : {3, 1000}) {
        CGraphModCommand beyond(L"EnterCurveExt", 0);
        beyond.intArgument = row;
        beyond.pointerArgument = curve.get();
        manager->ProcessGMCommand(&beyond);
        // Row 0 was never filled, so a refused row that was redirected to it would show as points
        // here.
        EXPECT_EQ(Values(*data->Kurve(0)), std::vector<float>{}) << "row 0 is not overwritten";
        EXPECT_EQ(manager->LastEnteredRow(), 2);
    }
    // One report for each of the two refused rows.
    EXPECT_EQ(reports.Containing(L"refused").size(), 2u);

    // Whole arrays are not taken in this mode, and back in whole-array mode the owned arrays go.
    auto outside = Array({4});
    CGraphModCommand plot(L"PlotArray", 0);
    plot.pointerArgument = outside.get();
    manager->ProcessGMCommand(&plot);
    // The array sent by PlotArray is ignored; the manager still holds its own.
    EXPECT_EQ(manager->DieDaten(), data);
    CGArrayManager::ArrayParams page = manager->LoadArrayParams();
    page.acceptMode = 0;
    manager->SetArrayParams(page);
    // The owned arrays are gone from here on, so `data` must not be used any more; only the
    // manager is asked.
    EXPECT_FALSE(manager->OwnsArrays());
    EXPECT_EQ(manager->DieDaten(), nullptr);
    EXPECT_EQ(manager->Kurvenzahl(), 0);
    EXPECT_EQ(manager->SupportedDataSource(), 4u);
}

TEST_F(ArrayManager, SingleCurvesWithZeroRowsRefuseEveryRow) {
    seatest::ReportRecorder reports;
    CGArrayManager* manager = Manager(PageFromLines({}));
    SingleCurves(*manager, 0);
    auto curve = Curve(RowValues(4), 0.0F, 4.0F, 1.0F);
    manager->EnterCurves(0, curve.get(), nullptr);
    // The array exists even with 0 rows, so its length can be read without a check for null.
    EXPECT_EQ(manager->DieDaten()->ALen(), 0u);
    // -1 means that no row has been entered; a refused row does not change it.
    EXPECT_EQ(manager->LastEnteredRow(), -1);
    EXPECT_EQ(reports.Containing(L"refused").size(), 1u);
    // A row count above the bound is refused as a whole, not cut to the largest one allowed, so
    // the count stays 0.
    SingleCurves(*manager, 100000);
    EXPECT_EQ(manager->DieDaten()->ALen(), 0u) << "beyond the bound of rows";
    EXPECT_EQ(reports.Containing(L"rows refused").size(), 1u);
}

TEST_F(ArrayManager, WipingReachesTheSubModulesAndNewDataIsAnnounced) {
    CLayoutViewContainer* page = PageFromLines({});
    CGArrayManager* manager = Manager(page);
    // Created below the manager, not on the page, because the test is about what the manager
    // passes on to its own sub-modules.
    auto* recorder = dynamic_cast<CommandRecorder*>(manager->CreateSubModule(L"TrivoltTestRecorder", L"R", L"R", 12));
    ASSERT_NE(recorder, nullptr);
    auto data = Array({4, 4});
    manager->PlotSigCurveArray(data.get(), nullptr);
    CGraphModCommand wipe(L"TafelWischen", 0);
    EXPECT_EQ(manager->ProcessGMCommand(&wipe), 0);
    EXPECT_EQ(manager->DieDaten(), nullptr);
    EXPECT_EQ(manager->Kurvenzahl(), 0);
    // The order matters: plotting and wiping together announce new data twice, and both
    // announcements arrive before the wipe command itself. A sub-module thus hears of the change
    // before it is told to clear.
    std::vector<std::wstring> const expected = {L"ArrayManager:NeueArrayDaten", L"ArrayManager:NeueArrayDaten",
                                                L"TafelWischen"};
    EXPECT_EQ(recorder->commands, expected);
}

TEST_F(ArrayManager, TheTitleGoesToTheTitleBoxNamedInTheSettings) {
    CLayoutViewContainer* page = PageFromLines({"M-TitelBox: T"});
    // Made before the manager, so that a module called T is there when the name from the settings
    // is looked up.
    auto* box = Make<CGTextBox>(page, L"CGTextBox", L"T");
    CGArrayManager* manager = Manager(page);
    ASSERT_EQ(manager->TitleTextBox(), box);
    CGraphModCommand title(L"SetPlotTitle", 0);
    manager->ProcessGMCommand(&title, L"Run 7");
    EXPECT_EQ(box->Text(), CString(L"Run 7"));
    auto data = Array({4}, 0.0F, 4.0F, L"s", L"From the array");
    // An array brings its own title, which replaces the one set by command, in the box as well.
    manager->PlotSigCurveArray(data.get(), nullptr);
    EXPECT_EQ(box->Text(), CString(L"From the array"));

    // A page without the title box key: the title has no box to go to but can still be asked for.
    CGArrayManager* alone = Manager(PageFromLines({}, L"L2"), L"N");
    alone->ProcessGMCommand(&title, L"Only stored");
    EXPECT_EQ(alone->Title(), CString(L"Only stored"));
}

TEST_F(ArrayManager, TheFourKeysAreReadWrittenAndReadBack) {
    // The control line holds the accept mode, then the automatic X dimensions and the automatic
    // curve length. The data line holds the curve length, the row count, the X range and the Z
    // range, as the checks below take them apart.
    CLayoutViewContainer* page = PageFromLines(
        {"M-ArrayParamsCtrl: 1 0 0", "M-ArrayParamsData: 64 5 1 2 3 4", "M-EnablePropPage: 1", "M-TitelBox: -"});
    CGArrayManager* manager = Manager(page);
    EXPECT_EQ(manager->AcceptMode(), 1);
    EXPECT_EQ(manager->AutoXDimensions(), 0);
    EXPECT_EQ(manager->AutoCurveLength(), 0);
    EXPECT_EQ(manager->CurveLength(), 64u);
    EXPECT_EQ(manager->DataCurveCount(), 5);
    EXPECT_EQ(manager->DieDaten()->ALen(), 5u) << "single-curve mode made its rows";
    EXPECT_FLOAT_EQ(manager->XMin(), 1.0F);
    EXPECT_FLOAT_EQ(manager->XMax(), 2.0F);
    EXPECT_FLOAT_EQ(manager->ZMin(), 3.0F);
    EXPECT_FLOAT_EQ(manager->ZMax(), 4.0F);
    EXPECT_EQ(manager->SettingsPageEnabled(), 1);

    // Named differently from the setting on the page, so that the saved key can only come from
    // SetTitleTextBox.
    auto* box = Make<CGTextBox>(page, L"CGTextBox", L"Title");
    manager->SetTitleTextBox(box);
    CGArrayManager::ArrayParams params = manager->LoadArrayParams();
    params.curveCount = 7;
    manager->SetArrayParams(params);
    manager->Save();
    CResourceSea* sea = page->TheSea();
    EXPECT_EQ(sea->LookupGetString(L"M-ArrayParamsCtrl", 0, L""), CString(L"1"));
    // Fields count from 0, so index 1 is the row count, after the curve length.
    EXPECT_EQ(sea->LookupGetString(L"M-ArrayParamsData", 1, L""), CString(L"7"));
    EXPECT_EQ(sea->LookupGetString(L"M-TitelBox", 0, L""), CString(L"Title"));
    // Each value is the opposite of what was loaded at first (1 0 0), so the checks after
    // LoadSettings pass only if all three were read again.
    int mode = 0, autoX = 1, autoLength = 1;
    sea->Lookup(lookup::write, L"M-ArrayParamsCtrl", L"%d %d %d", &mode, &autoX, &autoLength);
    manager->LoadSettings(sea);
    EXPECT_EQ(manager->AcceptMode(), 0);
    EXPECT_EQ(manager->AutoXDimensions(), 1);
    EXPECT_EQ(manager->AutoCurveLength(), 1);
    // The data line was not written by the test, so the 7 has made the whole way through Save and
    // LoadSettings.
    EXPECT_EQ(manager->DataCurveCount(), 7) << "read back as written";
}

TEST_F(ArrayManager, BadSettingsAreCutOrRefusedWithAReportNamingTheKey) {
    seatest::ReportRecorder reports;
    std::string const longName(100, 'B');
    CGArrayManager* manager = Manager(PageFromLines(
        {"M-TitelBox: " + longName, "M-ArrayParamsData: 64 99999999 0 1 0 1", "M-ArrayParamsCtrl: 1 1 1"}));
    // The 100 letters are cut to 79 and the rest of the name is dropped; the name stays usable,
    // but the cut is reported.
    EXPECT_EQ(manager->TitleBoxName(), CString(L'B', 79));
    EXPECT_FALSE(reports.Containing(L"M-TitelBox").empty());
    EXPECT_FALSE(reports.Containing(L"M-ArrayParamsData").empty());
    // The row count is not cut but replaced by 0. This matters as the control line switches to
    // single-curve mode, which creates as many rows as the setting says.
    EXPECT_EQ(manager->DataCurveCount(), 0) << "no unbounded row count";
    EXPECT_EQ(manager->DieDaten()->ALen(), 0u);
}

}  // namespace
