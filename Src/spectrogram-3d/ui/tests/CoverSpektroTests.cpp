// The cover of a spectrogram without windows: the area sum against numpy, the conversions
// between per-mille positions, data and pixels, the point edits and drags, the menu states and
// commands, the settings, and the sections file against a reader and writer of its own, also
// shared by two processes, with hostile files.

#include "TrivoltTestSupport.h"

#include "spectrogram-3d/ui/GCoverSpektro.h"
#include "spectrogram-3d/ui/GSpektrogramm.h"

#include "graphic-modules/LayoutViewContainer.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"

#include "platform/core/MessageBox.h"
#include "platform/testing/Processes.h"
#include "platform/testing/WriteFaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The environment variable names the folder of the scripts; without it a folder testdata below the
// working directory is used.
std::string TestData(char const* name) {
    char const* folder = std::getenv("SONVARA_TESTDATA");
    return std::string(folder != nullptr ? folder : "testdata") + "/" + name;
}

// Each argument is quoted for the shell, so spaces, bars and semicolons in area lists reach the
// script intact. Only the output lines come back, so a script that failed shows up as missing or
// unexpected lines.
std::vector<std::string> Python(char const* script, std::vector<std::string> const& arguments) {
    std::string command = "/usr/bin/python3 " + platform::testing::ShellQuoted(TestData(script));
    for (std::string const& argument : arguments)
        command += " " + platform::testing::ShellQuoted(argument);
    return platform::testing::CommandOutputLines(command);
}

// Paths and texts are held as wide strings here, while the scripts and std::filesystem calls of
// these tests take narrow ones.
std::string Narrow(CString const& text) { return std::string(CStringA(text).GetString()); }

// A page holds a spectrogram, which holds the cover under test. Message boxes are answered by a
// hook instead of being shown, and the sections file lies in a place of the test's own.
class CoverSpektro : public trivolttest::TrivoltPage {
protected:
    // The order matters: the hook comes first so that no box can open during construction, and the
    // name of the sections file is stored before the cover is created, because the cover reads it
    // then.
    void SetUp() override {
        m_previousBox = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT type) {
            messages.push_back(text);
            // The low four bits of the type select the buttons. Yes/no questions get the answer
            // the test has chosen, other boxes are closed with OK.
            return (type & 0x0F) == MB_YESNO ? answer : IDOK;
        });
        page = PageFromLines({});
        spectrogram = Make<CGSpektrogramm>(page, L"CGSpektrogramm", L"S");
        ASSERT_NE(spectrogram, nullptr);
        // The sections file of this test, before the cover reads its settings.
        sections = PathIn("sections.sea");
        // The key begins with C because the cover is named C, and it lives in the application's
        // sea rather than in the settings of the page.
        CSeaBase::ApplicationSea()->LookupSetString(L"C-KurvenSeeName", sections);
        cover = dynamic_cast<CGCoverSpektro*>(spectrogram->CreateSubModule(L"CGCoverSpektro", L"C", L"C", 12));
        ASSERT_NE(cover, nullptr);
        ASSERT_EQ(cover->SectionsFile(), sections);
        // Later tests calculate with this size of 10 by 5, for example for the distance at which a
        // point counts as hit.
        cover->SetSize(10.0F, 5.0F);
        cover->SetPos(1.0F, 1.0F);
    }
    // The hook refers to this fixture and must not outlive it, so the previous one is put back
    // after each test.
    void TearDown() override { platform::SetMessageBoxHook(m_previousBox); }
    // A file named by the test, written by the outside writer.
    CString WriteSections(char const* name, std::vector<std::string> const& areas) {
        CString const path = PathIn(name);
        std::vector<std::string> arguments{"write", Narrow(path)};
        arguments.insert(arguments.end(), areas.begin(), areas.end());
        Python("sections_file.py", arguments);
        return path;
    }
    // The answer has a line "area NAME" for each area and a line "point NAME x y half-width" for
    // each point, read without the cover's own code.
    std::vector<std::string> ReadSections(CString const& path) {
        return Python("sections_file.py", {"read", Narrow(path)});
    }
    // Counts the entries in the list of sections files that are currently open. A missing sea or
    // list counts as 0, so 0 after an operation means that whatever it opened was closed again.
    int LoadedFiles() {
        CResourceSea* messages = CSeaBase::MessagesSea();
        return messages != nullptr && messages->IsListEntry(L"CoverSpektroLoadedFiles")
                   ? static_cast<int>(CResourceList(messages, L"CoverSpektroLoadedFiles").NrElements())
                   : 0;
    }
    // Sends a command straight to the cover, as another module would, and hands back its result;
    // the optional text goes along as the second argument.
    long Command(wchar_t const* name, int parameter, wchar_t const* text = nullptr) {
        CGraphModCommand command(name, 0);
        command.intArgument = parameter;
        return cover->ProcessGMCommand(&command, text);
    }

    CLayoutViewContainer* page = nullptr;
    CGSpektrogramm* spectrogram = nullptr;
    CGCoverSpektro* cover = nullptr;
    CString sections;
    // The texts of the boxes in the order they came. Tests clear the list before a step whose
    // messages they want to count.
    std::vector<CString> messages;
    // Questions are agreed to unless a test changes this beforehand.
    int answer = IDYES;

private:
    platform::MessageBoxHook m_previousBox;
};

TEST_F(CoverSpektro, IsMadeByNameInsideItsVisualiserWithTheDefaults) {
    EXPECT_EQ(cover->ModuleName(), CString(L"CGCoverSpektro"));
    // The cover was created as a submodule of the spectrogram and has to find that container by
    // itself.
    EXPECT_EQ(cover->ContainerVisualizer(), spectrogram);
    EXPECT_TRUE(cover->Attached());
    EXPECT_FALSE(cover->Mirage());
    EXPECT_EQ(cover->CurrentName(), CString(L"0"));
    EXPECT_EQ(cover->LineColour(), RGB(150, 0, 150));
    EXPECT_EQ(cover->FillColour(), RGB(250, 0, 250));
    EXPECT_FLOAT_EQ(cover->PointSize(), 0.2F);
    EXPECT_FLOAT_EQ(cover->LineWidth(), 0.05F);
    EXPECT_TRUE(cover->FillHatch());
    EXPECT_EQ(cover->PointShape(), 1);
    EXPECT_TRUE(cover->ValuesInDb());
    EXPECT_FLOAT_EQ(cover->Ranges().xMax, 1000.0F);
    EXPECT_EQ(cover->Ergebnis(), 0.0);
    // The file did not exist before the cover was created; reading the settings was enough to make
    // it.
    EXPECT_TRUE(std::filesystem::exists(Narrow(sections))) << "opened once, so made";
    EXPECT_EQ(LoadedFiles(), 0) << "closed again";
    auto* plain = dynamic_cast<CGCoverWindow*>(page->CreateSubModule(L"CGCoverWindow", L"W", L"W", 12));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->ModuleName(), CString(L"CGCoverWindow"));
}

// The script supplies the array, the points and the expected sums, so the same input runs through
// both calculations, once with linear values and once with dB values.
TEST_F(CoverSpektro, TheAreaSumMatchesNumpyForLinearAndDbArrays) {
    for (char const* mode : {"lin", "db"}) {
        SCOPED_TRACE(mode);
        // The lines come in this order: rows, bins and x range; for each row its date and values;
        // the number of points and the points; the number of sums and a date with its sum for
        // each; last the total. The index line walks through them once from top to bottom.
        std::vector<std::string> const out = Python("cover_area.py", {mode});
        // The lines are indexed without further checks below, so a script that did not run has to
        // stop the test here.
        ASSERT_GT(out.size(), 45u);
        std::istringstream head(out[0]);
        unsigned rows = 0, bins = 0;
        float x0 = 0, x1 = 0;
        head >> rows >> bins >> x0 >> x1;
        auto array = std::make_unique<CSigCurveArray>(static_cast<int>(rows));
        array->Expandieren(rows);
        size_t line = 1;
        for (unsigned r = 0; r < rows; ++r, ++line) {
            std::istringstream fields(out[line]);
            float date = 0;
            fields >> date;
            std::vector<float> values(bins);
            for (float& v : values)
                fields >> v;
            auto curve = trivolttest::Curve(values, x0, x1, date);
            array->KurveSetzen(r, curve.get());
        }
        spectrogram->PlotSigCurveArray(array.get(), nullptr);
        // The cover is the same in both passes, so the points of the first one are removed before
        // the second adds its own.
        while (cover->NPunkte() > 0)
            cover->PunktLoeschen(0);
        unsigned const points = static_cast<unsigned>(std::stoul(out[line++]));
        for (unsigned p = 0; p < points; ++p, ++line) {
            std::istringstream fields(out[line]);
            float x = 0, y = 0, w = 0;
            fields >> x >> y >> w;
            cover->NeuerPunkt(x, y, w);
        }
        ASSERT_EQ(cover->NPunkte(), points);
        unsigned const count = static_cast<unsigned>(std::stoul(out[line++]));
        // The flag has to agree with the mode before anything is summed, since both the direct
        // call and the cover's own calculation go by it.
        CGraphModCommand log(L"CoverSpektro:DatenSindLog", 0);
        log.intArgument = std::string(mode) == "db" ? 1 : 0;
        cover->ProcessGMCommand(&log, nullptr);
        // The sums per spectrum, through the array the cover sums over.
        CSigPairs centre, half, curve;
        // The polygon is split into two curves over the same x values, one with the centre lines
        // and one with the half-widths.
        for (unsigned i = 0; i < cover->NPunkte(); ++i) {
            centre.NeuesPaar(cover->PunktX(i), cover->PunktY(i));
            half.NeuesPaar(cover->PunktX(i), cover->HalbeBreite(i));
        }
        float total = 0;
        // The return value is the number of spectra that received a sum, which has to equal the
        // number the script announced.
        ASSERT_EQ(array->FlaechenKurveBilden(&curve, centre, half, cover->ValuesInDb(), 0, total), count);
        for (unsigned i = 0; i < count; ++i, ++line) {
            std::istringstream fields(out[line]);
            double date = 0, sum = 0;
            fields >> date >> sum;
            EXPECT_FLOAT_EQ(curve.Punkt(i), static_cast<float>(date));
            // The tolerance is relative for large sums and has a small fixed part for sums near 0:
            // a sum of 1000 may be off by 0.0201.
            EXPECT_NEAR(curve.Wert(i), sum, 2e-5 * std::fabs(sum) + 1e-4) << "spectrum at " << date;
        }
        // After the loop, line stands on the last entry, the total.
        double const expected = std::stod(out[line]);
        // The result is renewed when the cover is told of new array data, so the command has to
        // come before Ergebnis is read.
        Command(L"ArrayManager:NeueArrayDaten", 0);
        EXPECT_NEAR(cover->Ergebnis(), expected, 2e-5 * std::fabs(expected)) << "the total of the sums";
    }
}

// Both halves of the input are needed. First there are points without data, then data without
// points, and each time the recalculation has to end at exactly 0.
TEST_F(CoverSpektro, WithoutDataOrPointsTheResultIsZero) {
    cover->NeuerPunkt(10.0F, 5.0F, 1.0F);
    cover->NeuerPunkt(20.0F, 5.0F, 1.0F);
    Command(L"ArrayManager:NeueArrayDaten", 0);
    EXPECT_EQ(cover->Ergebnis(), 0.0) << "no data";
    auto data = trivolttest::Array({16, 16, 16});
    spectrogram->PlotSigCurveArray(data.get(), nullptr);
    // The higher index goes first, because deleting point 0 would move the other one down to index
    // 0.
    cover->PunktLoeschen(1);
    cover->PunktLoeschen(0);
    Command(L"ArrayManager:NeueArrayDaten", 0);
    EXPECT_EQ(cover->Ergebnis(), 0.0) << "no points";
}

// Per-mille positions count from the top left corner, while data y grows upwards, so position 0 in
// y stands for yMax.
TEST_F(CoverSpektro, PerMillePositionsDataAndPixelsConvert) {
    CGCoverSpektro::Range range;
    range.xMin = 100.0F;
    range.xMax = 300.0F;
    range.yMin = -50.0F;
    range.yMax = 50.0F;
    ASSERT_TRUE(cover->SetRanges(range));
    struct Case {
        CPoint perMille;
        float x, y;
    };
    // For the position 250, 750 the x is 100 + 0.25 * 200 = 150 and the y is 50 - 0.75 * 100 =
    // -25.
    for (Case const c : {Case{{0, 0}, 100.0F, 50.0F}, Case{{1000, 1000}, 300.0F, -50.0F},
                         Case{{250, 750}, 150.0F, -25.0F}, Case{{500, 500}, 200.0F, 0.0F}}) {
        EXPECT_FLOAT_EQ(cover->PunktXRueckrechnen(c.perMille), c.x);
        EXPECT_FLOAT_EQ(cover->PunktYRueckrechnen(c.perMille), c.y);
    }
    // P turns layout lengths into pixels; the factors are the cover's width and height.
    int const w = cover->P(10.0F), h = cover->P(5.0F);
    EXPECT_EQ(cover->PunktUmrechnen(100.0F, 50.0F), CPoint(0, 0));
    EXPECT_EQ(cover->PunktUmrechnen(300.0F, -50.0F), CPoint(w, h));
    // 175 lies 75 / 200 = 0.375 of the way along x. In y the distance from the bottom is rounded
    // and then subtracted; with an odd height of 5 that gives 5 - 3 = 2, where rounding from the
    // top would give 3.
    EXPECT_EQ(cover->PunktUmrechnen(175.0F, 0.0F),
              CPoint(static_cast<int>(std::lround(w * 0.375)), h - std::lround(h * 0.5)));
    // Refused ranges keep the one there is.
    for (CGCoverSpektro::Range bad : {CGCoverSpektro::Range{5, 5, 0, 1}, CGCoverSpektro::Range{0, 1, 3, 2},
                                      CGCoverSpektro::Range{std::nanf(""), 1, 0, 1},
                                      CGCoverSpektro::Range{0, std::numeric_limits<float>::infinity(), 0, 1}})
        EXPECT_FALSE(cover->SetRanges(bad));
    // The refused ranges were empty in x, reversed in y, NaN and infinite. None of them starts at
    // 100 in x, so this value shows that none was taken over.
    EXPECT_FLOAT_EQ(cover->Ranges().xMin, 100.0F);
}

// The points are ordered by x and no two may share one. A new point closer than 0.01 to an
// existing x is moved right by 0.05.
TEST_F(CoverSpektro, PointsStaySortedAndAPointAtAnExistingXMovesBy005) {
    cover->NeuerPunkt(300.0F, 10.0F, 2.0F);
    cover->NeuerPunkt(100.0F, 20.0F, 3.0F);
    cover->NeuerPunkt(300.0F, 30.0F, 4.0F);
    // 300.005 is only 0.005 away from 300, so it becomes 300.055 and lands behind the 300.05 of
    // the point before.
    cover->NeuerPunkt(300.005F, 40.0F, 5.0F);
    ASSERT_EQ(cover->NPunkte(), 4u);
    EXPECT_FLOAT_EQ(cover->PunktX(0), 100.0F);
    EXPECT_FLOAT_EQ(cover->PunktX(1), 300.0F);
    EXPECT_FLOAT_EQ(cover->PunktX(2), 300.05F);
    EXPECT_FLOAT_EQ(cover->PunktY(2), 30.0F);
    EXPECT_FLOAT_EQ(cover->HalbeBreite(2), 4.0F) << "half-widths follow their points";
    EXPECT_FLOAT_EQ(cover->PunktX(3), 300.055F) << "300.005 lay nearer than 0.01 to 300";
    // The point at 100 is index 0 before the change and the last one after it. Indices held across
    // a change of x are therefore no longer valid.
    EXPECT_TRUE(cover->PunktAendern(0, 500.0F, 1.0F, 7.0F));
    EXPECT_FLOAT_EQ(cover->PunktX(3), 500.0F) << "re-sorted";
    EXPECT_FLOAT_EQ(cover->HalbeBreite(3), 7.0F);
    // With four points the valid indices are 0 to 3; one below, one above and one far above are
    // refused.
    for (int bad : {-1, 4, 100}) {
        EXPECT_FALSE(cover->PunktAendern(bad, 1.0F, 1.0F, 1.0F));
        EXPECT_FALSE(cover->PunktLoeschen(bad));
    }
    EXPECT_FALSE(cover->PunktAendern(0, std::nanf(""), 1.0F, 1.0F));
    cover->NeuerPunkt(std::numeric_limits<float>::infinity(), 1.0F, 1.0F);
    EXPECT_EQ(cover->NPunkte(), 4u) << "nothing that is not finite";
    EXPECT_TRUE(cover->PunktLoeschen(0));
    EXPECT_EQ(cover->NPunkte(), 3u);
    // Before the deletion the order was 300, 300.05, 300.055 and 500, so 300.05 moves up to index
    // 0.
    EXPECT_FLOAT_EQ(cover->PunktX(0), 300.05F);
}

// The range of 0 to 1000 on both axes makes per-mille positions and data equal in x and mirrored
// in y: position 300 is the value 700.
TEST_F(CoverSpektro, ShiftDragChangesOnlyTheHalfWidthAndAPlainDragMovesOnRelease) {
    CGCoverSpektro::Range range{0.0F, 1000.0F, 0.0F, 1000.0F};
    cover->SetRanges(range);
    cover->NeuerPunkt(500.0F, 500.0F, 10.0F);
    // Within point size / width * range: 0.2 / 10 * 1000 = 20 in x, 0.2 / 5 * 1000 = 40 in y.
    EXPECT_EQ(cover->IndexZuPunkt(CPoint(515, 470)), 0);
    EXPECT_EQ(cover->IndexZuPunkt(CPoint(525, 500)), -1);
    EXPECT_EQ(cover->IndexZuPunkt(CPoint(500, 545)), -1);
    // Whether the drag changes the width or the point is decided when the button goes down. The
    // move below no longer carries the shift flag and still changes the width.
    cover->OnBtnDown(MK_LBUTTON | MK_SHIFT, CPoint(505, 495));
    EXPECT_EQ(cover->DragIndex(), 0);
    EXPECT_TRUE(cover->DragWidth());
    cover->OnMouseMove(MK_LBUTTON, CPoint(800, 300));  // y' 300 is 700
    // The new half-width is the vertical distance of the mouse from the point: 700 - 500 = 200.
    // The x of the mouse plays no part.
    EXPECT_FLOAT_EQ(cover->HalbeBreite(0), 200.0F);
    EXPECT_FLOAT_EQ(cover->PunktX(0), 500.0F);
    EXPECT_FLOAT_EQ(cover->PunktY(0), 500.0F);
    cover->OnBtnUp(0, CPoint(800, 300));
    EXPECT_FLOAT_EQ(cover->PunktX(0), 500.0F) << "a width drag does not move the point";
    EXPECT_EQ(cover->DragIndex(), -1);

    cover->OnBtnDown(MK_LBUTTON, CPoint(500, 500));
    EXPECT_FALSE(cover->DragWidth());
    // A plain drag leaves the data alone while the mouse moves; the point takes its new place from
    // the release position.
    cover->OnMouseMove(MK_LBUTTON, CPoint(100, 100));
    EXPECT_FLOAT_EQ(cover->PunktX(0), 500.0F) << "not while dragging";
    EXPECT_FLOAT_EQ(cover->HalbeBreite(0), 200.0F);
    cover->OnBtnUp(0, CPoint(100, 100));
    EXPECT_FLOAT_EQ(cover->PunktX(0), 100.0F);
    // Position 100 from the top is the value 1000 - 100 = 900.
    EXPECT_FLOAT_EQ(cover->PunktY(0), 900.0F);
    EXPECT_FLOAT_EQ(cover->HalbeBreite(0), 200.0F) << "half-width kept";
    // This position means the value 100 in y, whereas the point now lies at 100, 900, so no drag
    // starts.
    cover->OnBtnDown(MK_LBUTTON, CPoint(900, 900));
    EXPECT_EQ(cover->DragIndex(), -1) << "no point there";
}

TEST_F(CoverSpektro, TheMenuOffersNewPointOverEmptySpaceAndEditsOverAPoint) {
    cover->SetRanges({0.0F, 1000.0F, -1000.0F, 1000.0F});
    // The states depend on whether the position hits a point: creating is offered where there is
    // none, deleting and editing where there is one.
    CGCoverSpektro::MenuStates empty = cover->ContextMenuStates(CPoint(250, 250));
    EXPECT_TRUE(empty.newPoint);
    EXPECT_FALSE(empty.deletePoint);
    EXPECT_FALSE(empty.editPoint);
    EXPECT_TRUE(empty.spectrogram) << "inside a visualiser";
    EXPECT_TRUE(empty.sections);
    // New point at the context point, half-width Y / 100; below 0 its size.
    cover->SetContextPoint(CPoint(250, 250));  // X 250, Y 500
    // Entry 1 creates a point and entry 2 deletes the one under the context point; both use the
    // position stored by SetContextPoint just before.
    cover->MenueAufruf(1);
    ASSERT_EQ(cover->NPunkte(), 1u);
    EXPECT_FLOAT_EQ(cover->PunktX(0), 250.0F);
    EXPECT_FLOAT_EQ(cover->PunktY(0), 500.0F);
    EXPECT_FLOAT_EQ(cover->HalbeBreite(0), 5.0F);
    cover->SetContextPoint(CPoint(750, 750));  // Y -500
    cover->MenueAufruf(1);
    // Y is -500 here and -500 / 100 would be negative; the half-width takes the size, 5.
    EXPECT_FLOAT_EQ(cover->HalbeBreite(1), 5.0F);
    CGCoverSpektro::MenuStates onPoint = cover->ContextMenuStates(CPoint(250, 250));
    EXPECT_FALSE(onPoint.newPoint);
    EXPECT_TRUE(onPoint.deletePoint);
    EXPECT_TRUE(onPoint.editPoint);
    // The context point need not hit exactly. It means X 251 and Y 496, and the limits here are 20
    // in x and, with a range of 2000, 80 in y.
    cover->SetContextPoint(CPoint(251, 252));
    cover->MenueAufruf(2);
    ASSERT_EQ(cover->NPunkte(), 1u);
    EXPECT_FLOAT_EQ(cover->PunktX(0), 750.0F);
    cover->SetContextPoint(CPoint(10, 10));
    cover->MenueAufruf(2);
    EXPECT_EQ(cover->NPunkte(), 1u) << "nothing under the point";
    // Outside a visualiser the visualiser's entries are off.
    CSeaBase::ApplicationSea()->LookupSetString(L"D-KurvenSeeName", PathIn("alone.sea"));
    // This cover is created directly on the page, so it has no visualiser as its container. Its
    // name D gives it settings and a sections file separate from those of C.
    auto* alone = dynamic_cast<CGCoverSpektro*>(page->CreateSubModule(L"CGCoverSpektro", L"D", L"D", 12));
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->ContainerVisualizer(), nullptr);
    EXPECT_FALSE(alone->ContextMenuStates(CPoint(0, 0)).spectrogram);
    EXPECT_FALSE(alone->ContextMenuStates(CPoint(0, 0)).sections);
}

TEST_F(CoverSpektro, CommandsLoadAreasSwitchDbLockAndTakeTheScaling) {
    CString const other = WriteSections("other.sea", {"Band:10,20,1;30,40,2"});
    // With parameter 1 the text has to be a file and an area separated by a bar. A text without
    // the bar, or with nothing after it, is refused before the file is changed.
    EXPECT_EQ(Command(L"CoverSpektro:DatenLaden", 1, L"no bar here"), 0);
    EXPECT_EQ(Command(L"CoverSpektro:DatenLaden", 1, (other + L"|").GetString()), 0) << "empty name";
    EXPECT_EQ(cover->SectionsFile(), sections);
    CString const nameBefore = cover->CurrentName();
    EXPECT_EQ(Command(L"CoverSpektro:DatenLaden", 1, L"|Band"), 0) << "an empty file is a file that cannot be opened";
    // A failed load must leave the cover with its old file and its old area name, so both are
    // compared with their state before.
    EXPECT_EQ(cover->SectionsFile(), sections);
    EXPECT_EQ(cover->CurrentName(), nameBefore);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), L"Unable to open/create curve definition sea\n!");
    // A complete text switches the file and loads the area in one go.
    EXPECT_EQ(Command(L"CoverSpektro:DatenLaden", 1, (other + L"|Band").GetString()), 1);
    EXPECT_EQ(cover->SectionsFile(), other);
    EXPECT_EQ(cover->CurrentName(), CString(L"Band"));
    ASSERT_EQ(cover->NPunkte(), 2u);
    EXPECT_FLOAT_EQ(cover->HalbeBreite(1), 2.0F);
    // Parameter 0 needs no text: it empties the cover and gives it the name 0.
    EXPECT_EQ(Command(L"CoverSpektro:DatenLaden", 0), 1);
    EXPECT_EQ(cover->CurrentName(), CString(L"0"));
    EXPECT_EQ(cover->NPunkte(), 0u);
    CString const missingFolder = PathIn("no/such/folder/x.sea");
    EXPECT_EQ(Command(L"CoverSpektro:DatenLaden", 1, (missingFolder + L"|Band").GetString()), 0);
    ASSERT_FALSE(messages.empty());
    // The message names the file that could not be opened, here one in a folder that does not
    // exist.
    EXPECT_EQ(messages.back(), L"Unable to open/create curve definition sea\n" + missingFolder + L"!");

    EXPECT_EQ(Command(L"CoverSpektro:DatenSindLog", 0), 1);
    EXPECT_FALSE(cover->ValuesInDb());
    EXPECT_EQ(Command(L"CoverSpektro:DatenSindLog", 1), 1);
    EXPECT_TRUE(cover->ValuesInDb());
    EXPECT_EQ(Command(L"CoverSpektro:Sperren", 1), 1);
    EXPECT_TRUE(cover->Locked());
    EXPECT_EQ(Command(L"CoverSpektro:Sperren", 0), 1);
    EXPECT_FALSE(cover->Locked());

    auto data = trivolttest::Array({32, 32, 32, 32}, 0.0F, 640.0F);
    spectrogram->PlotSigCurveArray(data.get(), nullptr);
    // The arguments are pairs for the X window, the value window and the Z window. The cover lies
    // over the rows in x and the X axis in y, so it has to pick up 15 to 35 and 100 to 400.
    spectrogram->Ausschnitt(100.0F, 400.0F, -2.0F, 3.0F, 15.0F, 35.0F);
    // The cover does not watch the window by itself; this command makes it fetch the new ranges
    // from its visualiser.
    EXPECT_EQ(Command(L"ArrayVisualizer:NeueSkalierung", 0), 1);
    EXPECT_FLOAT_EQ(cover->Ranges().xMin, 15.0F) << "x of the display naming: the rows";
    EXPECT_FLOAT_EQ(cover->Ranges().xMax, 35.0F);
    EXPECT_FLOAT_EQ(cover->Ranges().yMin, 100.0F);
    EXPECT_FLOAT_EQ(cover->Ranges().yMax, 400.0F);
    // With the switch off the same command leaves the ranges alone, so xMax stays at 35 although
    // the window now ends at 40.
    cover->SetRangesFromVisualizer(false);
    spectrogram->Ausschnitt(0.0F, 500.0F, -2.0F, 3.0F, 10.0F, 40.0F);
    Command(L"ArrayVisualizer:NeueSkalierung", 0);
    EXPECT_FLOAT_EQ(cover->Ranges().xMax, 35.0F) << "switched off";
    EXPECT_EQ(Command(L"CoverWindow:Mirage", 1), 1);
    EXPECT_TRUE(cover->Mirage());
    // The special click ends the mirage state that the command switched on.
    cover->OnSpecial(CPoint(0, 0));
    EXPECT_FALSE(cover->Mirage());
}

TEST_F(CoverSpektro, SavedAreasMatchTheOutsideReaderAndAreListedOnce) {
    // SetCurrentName only names the area being edited. Nothing reaches the file until
    // TypDatenSpeichern writes the points under that name.
    ASSERT_TRUE(cover->SetCurrentName(L"Alpha"));
    cover->NeuerPunkt(10.0F, 100.0F, 5.0F);
    cover->NeuerPunkt(20.0F, 150.0F, 7.5F);
    ASSERT_TRUE(cover->TypDatenSpeichern());
    ASSERT_TRUE(cover->TypDatenSpeichern()) << "again: listed once";
    // The second argument allows an unknown area to be created. Loading replaces the points in the
    // cover, so Alpha had to be saved before this.
    ASSERT_TRUE(cover->TypDatenLaden(L"Beta", true));
    EXPECT_EQ(cover->NPunkte(), 0u);
    cover->NeuerPunkt(1.5F, 2.5F, 0.25F);
    ASSERT_TRUE(cover->TypDatenSpeichern());
    // The whole file is compared, so a second list entry for Alpha or points left over from it
    // under Beta would show.
    EXPECT_EQ(ReadSections(sections), (std::vector<std::string>{"area Alpha", "area Beta", "point Alpha 10 100 5",
                                                                "point Alpha 20 150 7.5", "point Beta 1.5 2.5 0.25"}));
    std::vector<CString> const names = cover->Flaechen();
    EXPECT_EQ(names, (std::vector<CString>{L"Alpha", L"Beta"}));
    // "0" only empties; it is never stored.
    ASSERT_TRUE(cover->TypDatenLaden(L"0"));
    cover->NeuerPunkt(1.0F, 1.0F, 1.0F);
    // Saving under the name 0 reports success, stores nothing and drops the points.
    ASSERT_TRUE(cover->TypDatenSpeichern());
    EXPECT_EQ(cover->NPunkte(), 0u);
    // Two area lines and three point lines, the same as before.
    EXPECT_EQ(ReadSections(sections).size(), 5u);
    // Loading an unknown area without creating it fails and leaves it empty.
    EXPECT_FALSE(cover->TypDatenLaden(L"Gamma", false));
    EXPECT_EQ(cover->CurrentName(), CString(L"Gamma"));
    EXPECT_EQ(cover->NPunkte(), 0u);
    // Deleting the current area makes the name "0".
    ASSERT_TRUE(cover->TypDatenLaden(L"Alpha"));
    EXPECT_EQ(cover->NPunkte(), 2u);
    // Deleting removes both the list entry and the points from the file, as the reader shows
    // below, and the cover lets go of the area it was showing.
    ASSERT_TRUE(cover->TypDatenLoeschen(L"Alpha"));
    EXPECT_EQ(cover->CurrentName(), CString(L"0"));
    EXPECT_EQ(cover->NPunkte(), 0u);
    EXPECT_EQ(ReadSections(sections), (std::vector<std::string>{"area Beta", "point Beta 1.5 2.5 0.25"}));
    // The name 0 has no entry to delete, and that counts as success.
    EXPECT_TRUE(cover->TypDatenLoeschen(L"0"));
    EXPECT_EQ(LoadedFiles(), 0) << "every opening closed";
}

// A sections file on a disc that is full: the area that cannot be written is reported once with
// the file's name, and the file keeps what it held.
TEST_F(CoverSpektro, AnAreaThatCannotBeWrittenIsReportedAndTheFileKeepsItsAreas) {
    // The disc holds 64 KiB, small enough to be filled quickly.
    platform::testing::SmallDisc disc(64 * 1024);
    std::string const file = disc.Folder() + "/sections.sea";
    Python("sections_file.py", {"write", file, "Alpha:10,100,5"});
    CString const path(std::filesystem::path(file).wstring().c_str());
    ASSERT_TRUE(cover->KurvenSeeWechseln(path));
    ASSERT_TRUE(cover->TypDatenLaden(L"Alpha"));
    ASSERT_EQ(cover->NPunkte(), 1u);
    if (disc.Mounted()) {
        // Fill the disc to the last byte.
        std::ofstream filler(disc.Folder() + "/filler", std::ios::binary);
        // Up to 64 blocks of 4096 bytes are 256 KiB, four times the disc, so the loop ends when a
        // write fails. Each block is flushed so that the failure is seen at once.
        std::string const block(4096, 'x');
        for (int i = 0; i < 64 && filler.write(block.data(), block.size()).flush(); ++i) {
        }
    }
    // The area has to grow for the save to need more room. The x values run from 20 to 69 in steps
    // of 1, so no point is moved aside.
    for (int i = 0; i < 50; ++i)
        cover->NeuerPunkt(20.0F + static_cast<float>(i), 200.0F, 1.0F);
    // Cleared here so that the comparison below also shows that the failure was reported once and
    // not for each point.
    messages.clear();
    EXPECT_FALSE(cover->TypDatenSpeichern());
    EXPECT_EQ(messages, std::vector<CString>{L"Unable to write curve definition sea\n" + path + L"!"});
    // The 50 new points are missing and the old one is intact: a failed save must not leave a
    // half-written file.
    EXPECT_EQ(ReadSections(path), (std::vector<std::string>{"area Alpha", "point Alpha 10 100 5"}));
    EXPECT_EQ(LoadedFiles(), 0) << "closed all the same";
}

TEST_F(CoverSpektro, AFileFromTheOutsideWriterLoadsAndEqualXIsMovedBy005) {
    CString const path = WriteSections("outside.sea", {"Twin:5,1,0.5;5,2,0.75;9,3,1", "Other:1,1,1"});
    // The file is switched first, since TypDatenLaden looks for the area in the current file.
    ASSERT_TRUE(cover->KurvenSeeWechseln(path));
    ASSERT_TRUE(cover->TypDatenLaden(L"Twin"));
    ASSERT_EQ(cover->NPunkte(), 3u);
    EXPECT_FLOAT_EQ(cover->PunktX(0), 5.0F);
    // The second point with x 5 takes the same way as one entered by hand and moves to 5.05,
    // keeping its own y and half-width.
    EXPECT_FLOAT_EQ(cover->PunktX(1), 5.05F);
    EXPECT_FLOAT_EQ(cover->PunktY(1), 2.0F);
    EXPECT_FLOAT_EQ(cover->HalbeBreite(1), 0.75F);
    EXPECT_EQ(cover->Flaechen(), (std::vector<CString>{L"Twin", L"Other"}));
}

TEST_F(CoverSpektro, HostileSectionsFilesAreRefusedWithAMessage) {
    // 1001 points are one more than an area may have; the list of 1000 built after it is the
    // largest that loads.
    std::string many;
    for (int i = 0; i < 1001; ++i)
        many += std::to_string(i) + ",1,1;";
    std::string thousand;
    for (int i = 0; i < 1000; ++i)
        thousand += std::to_string(i) + ",1,1;";
    CString const path = WriteSections(
        "hostile.sea", {"Nan:1,nan,1;2,2,2", "Inf:1,1,inf", "Short:1,2", "Many:" + many, "Thousand:" + thousand});
    ASSERT_TRUE(cover->KurvenSeeWechseln(path));
    // The first two areas hold a value that is not finite, the third a point without its
    // half-width, and the last too many points. Each gives one message with the area's name and
    // leaves the cover empty.
    for (wchar_t const* name : {L"Nan", L"Inf", L"Short", L"Many"}) {
        messages.clear();
        EXPECT_FALSE(cover->TypDatenLaden(name)) << CStringA(name).GetString();
        EXPECT_EQ(cover->NPunkte(), 0u);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].Find(name), -1);
    }
    EXPECT_TRUE(cover->TypDatenLaden(L"Thousand"));
    EXPECT_EQ(cover->NPunkte(), 1000u);
    // Names of 200 characters and paths of 300 do not fit their fields.
    messages.clear();
    EXPECT_FALSE(cover->SetCurrentName(CString(L'n', 200)));
    EXPECT_EQ(messages.size(), 1u);
    // 199 characters is the longest name that is taken.
    EXPECT_TRUE(cover->SetCurrentName(CString(L'n', 199)));
    EXPECT_FALSE(cover->SetCurrentName(L"two\nlines"));
    // The limit also holds for a name that arrives through the command.
    EXPECT_EQ(Command(L"CoverSpektro:DatenLaden", 1, (path + L"|" + CString(L'n', 200)).GetString()), 0);
    // The folder is padded with letters to a path of exactly 300 characters, whatever the length
    // of the test's folder, provided that is shorter than 300.
    CString const longPath = PathIn("") + CString(L'p', 300 - PathIn("").GetLength());
    ASSERT_EQ(longPath.GetLength(), 300);
    messages.clear();
    EXPECT_FALSE(cover->KurvenSeeWechseln(longPath));
    EXPECT_EQ(cover->SectionsFile(), path) << "kept";
    EXPECT_EQ(messages.size(), 1u);
}

// The hit distance is the point size divided by the cover's size, which would be a division by 0
// here. No point is hit, so the button starts no drag and the half-width stays at 10 through move
// and release.
TEST_F(CoverSpektro, ACoverOfSizeZeroHitsNothingAndDividesByNothing) {
    cover->SetSize(0.0F, 0.0F);
    cover->NeuerPunkt(500.0F, 500.0F, 10.0F);
    EXPECT_EQ(cover->IndexZuPunkt(CPoint(500, 500)), -1);
    EXPECT_EQ(cover->PunktUmrechnen(500.0F, 500.0F), CPoint(0, 0));
    cover->OnBtnDown(MK_LBUTTON | MK_SHIFT, CPoint(500, 500));
    cover->OnMouseMove(MK_LBUTTON, CPoint(500, 100));
    cover->OnBtnUp(0, CPoint(500, 100));
    EXPECT_FLOAT_EQ(cover->HalbeBreite(0), 10.0F);
}

TEST_F(CoverSpektro, TwoProcessesSavingIntoOneFileKeepBothAreas) {
    // Every round a new area: both processes change the list of names each time.
    constexpr int kRounds = 25;
    // The children work on the same file at once and both add to its list of areas. If one wrote
    // back a list it had read before the other's save, the other's name would be lost.
    std::vector<int> const codes = platform::testing::RunInChildrenAtOnce(2, [&](int index) {
        for (int round = 0; round < kRounds; ++round) {
            // The names differ between the processes and the rounds, Links0 and Rechts0 up to
            // Links24 and Rechts24, so each save adds a new area.
            CString name;
            name.Format(L"%s%d", index == 0 ? L"Links" : L"Rechts", round);
            // The exit codes tell the two steps apart: 1 means the area could not be created, 2
            // that it could not be saved.
            if (!cover->TypDatenLaden(name, true))
                return 1;
            cover->NeuerPunkt(static_cast<float>(round), static_cast<float>(index), 1.0F);
            cover->NeuerPunkt(static_cast<float>(round) + 1.0F, static_cast<float>(index), 2.0F);
            if (!cover->TypDatenSpeichern())
                return 2;
        }
        return 0;
    });
    EXPECT_EQ(codes, (std::vector<int>{0, 0}));
    std::vector<std::string> const read = ReadSections(sections);
    // Two processes times 25 rounds times three lines, one for the area and two for its points,
    // make 150.
    EXPECT_EQ(read.size(), 3u * 2 * kRounds) << "every name once, two points each";
    for (int round = 0; round < kRounds; ++round)
        for (char const* side : {"Links", "Rechts"}) {
            std::string const name = side + std::to_string(round);
            EXPECT_EQ(std::count(read.begin(), read.end(), "area " + name), 1) << name;
            // Finally the cover of the parent process reads each area, which shows that it accepts
            // what the children wrote.
            EXPECT_TRUE(cover->TypDatenLaden(CString(name.c_str())));
            EXPECT_EQ(cover->NPunkte(), 2u) << name;
        }
}

TEST_F(CoverSpektro, SettingsAreWrittenReadBackAndRemoved) {
    cover->SetColours(RGB(1, 2, 3), RGB(4, 5, 6));
    cover->SetLook(0.5F, 0.1F, false, 3);
    cover->SetRanges({1.0F, 2.0F, 3.0F, 4.0F});
    cover->SetValuesInDb(false);
    ASSERT_TRUE(cover->SetCurrentName(L"Kept"));
    cover->NeuerPunkt(1.0F, 2.0F, 3.0F);
    // Save writes the look and the ranges to the page's settings, the name of the area to the
    // application's sea and the points to the sections file.
    cover->Save();
    CResourceSea* sea = cover->TheSea();
    CString line;
    ASSERT_GT(sea->GetLine(L"C_Linienfarbe_RGB", line), 0);
    EXPECT_NE(sea->FindEntry(L"C_PunktdUndLinien"), nullptr);
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetString(L"C-AktuellerTyp", 0, L""), CString(L"Kept"));
    EXPECT_EQ(ReadSections(sections), (std::vector<std::string>{"area Kept", "point Kept 1 2 3"})) << "saved with it";
    // Everything saved is overwritten with other values first, so that the checks below can only
    // succeed if Informieren really reads the settings back.
    cover->SetColours(0, 0);
    cover->SetLook(1.0F, 1.0F, true, 0);
    cover->SetRanges({0.0F, 1000.0F, 0.0F, 1000.0F});
    cover->SetValuesInDb(true);
    cover->Informieren(1);
    EXPECT_EQ(cover->LineColour(), RGB(1, 2, 3));
    EXPECT_EQ(cover->FillColour(), RGB(4, 5, 6));
    EXPECT_FLOAT_EQ(cover->PointSize(), 0.5F);
    EXPECT_FALSE(cover->FillHatch());
    EXPECT_EQ(cover->PointShape(), 3);
    EXPECT_FLOAT_EQ(cover->Ranges().yMax, 4.0F);
    EXPECT_FALSE(cover->ValuesInDb());
    // Hostile settings keep what is there.
    sea->LookupSetString(L"C_PunktdUndLinien", L"nan inf 1 9");
    // The first two numbers give the empty x range 5 to 5, which is refused just as SetRanges
    // refuses it.
    sea->SetLine(L"C-Wertebereich", L"5 5 0 1 1");
    cover->Informieren(1);
    EXPECT_FLOAT_EQ(cover->PointSize(), 0.5F);
    EXPECT_FLOAT_EQ(cover->Ranges().xMin, 1.0F);
    // The entries are spread over two seas, the page's and the application's, and have to
    // disappear from both.
    cover->RemoveParams();
    EXPECT_EQ(sea->FindEntry(L"C_Linienfarbe_RGB"), nullptr);
    EXPECT_EQ(sea->FindEntry(L"C_Flaechenfarbe_RGB"), nullptr);
    EXPECT_FALSE(CSeaBase::ApplicationSea()->HasEntry(L"C-KurvenSeeName"));
    EXPECT_FALSE(CSeaBase::ApplicationSea()->HasEntry(L"C-AktuellerTyp"));
}

}  // namespace
