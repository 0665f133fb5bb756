// The curve export module without windows: file base names, stored settings, the item list,
// folder trimming, the end-of-test export through a recording plot, the HTML report read by an
// independent parser, and bad input (hostile serials and defect texts, folders that fail).
#include "ExportCurvePictsTestSupport.h"

#include "archive/CairnelStrings.h"
#include "archive/CurveExportWindows.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"
#include "Dunmere/QtParamInstance.h"
#include "file-services/UnicodeFile.h"
#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"
#include "Sibrant/VisDataItem.h"

#include "platform/core/CodePage.h"
#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using cairnel_test::CurveExportTest;
using cairnel_test::SingleKey;
using cairnel_test::SpectrogramKey;
using cairnel_test::SpectrumKey;
using cairnel_test::TrackKey;
using cairnel_test::TrackKey1D;
using Item = CExportCurvePicts::CExportItem_t;

// What the plot was told, curve by curve; pictures are written as small text files.
struct PlotLog {
    std::vector<std::pair<int, unsigned>> curves;  // data type and colour of the curves of the last key
    // Each path goes in before the file is opened, so a picture that could not be written counts
    // too. Unlike the curves, paths and sizes pile up over several exports, and tests that count
    // them clear the list between runs.
    std::vector<CString> pictures;
    std::vector<int> sizes;
    // One triple of axis number, minimum and maximum per SetScaling call. RemoveAllCurves empties
    // the list with the curves, so after an export it describes the last key drawn.
    std::vector<std::vector<double>> scalings;
    bool frameShown = false;
    // Makes ShowFrame return false, although the wish to show the frame is still recorded.
    bool noFrame = false;
};

// The plot keeps nothing but the title itself. What it is told goes into a log it only refers to,
// which has to outlive it so that tests can read the log once the export has dropped the plot.
class RecordingPlot : public cairnel::CurveExportPlot {
public:
    explicit RecordingPlot(PlotLog& log) : m_log(log) {}
    bool ShowFrame(bool show) override {
        m_log.frameShown = show;
        return !m_log.noFrame;
    }
    void HideFrame() override { m_log.frameShown = false; }
    void RemoveAllCurves() override {
        m_log.curves.clear();
        m_log.scalings.clear();
    }
    void AddCurve(CVisDataItem const* item, unsigned colour) override {
        m_log.curves.emplace_back(item->DataType(), colour);
    }
    void Autoscale(int) override {}
    void SetScaling(int axis, double minimum, double maximum) override {
        // The axis number becomes a double so that it fits into one vector with its limits.
        m_log.scalings.push_back({double(axis), minimum, maximum});
    }
    void SetPrintTexts(CString const& title, CString const&, CString const&) override { m_title = title; }
    void SetPrintTimestamp(CString const&) override {}
    void PumpPaint() override {}
    bool ExportPicture(CString const& path, CString& error, int sizePercent) override {
        m_log.pictures.push_back(path);
        m_log.sizes.push_back(sizePercent);
        // Opening truncates, so a second export under the same name replaces the file. No folder
        // is created here: if the module has not made it before, the stream fails and the export
        // gets the error text.
        std::ofstream out(cairnel_test::NativePath(path));
        if (!out) {
            error = L"cannot write " + path;
            return false;
        }
        out << "picture";
        return true;
    }
    // Stands in the report as a chapter of its own, headed by the title of the last SetPrintTexts.
    // The report tests expect this heading after those of the tables.
    void ExportHtml(CUnicodeFile& file) override { file.WriteLine(L"<h2>" + m_title + L"</h2>"); }

private:
    PlotLog& m_log;
    CString m_title;
};

// Hands out plots that all write into the one log here, so the records of several exports add up
// and stay readable after each plot is gone.
class RecordingWindows : public cairnel::CurveExportWindows {
public:
    std::unique_ptr<cairnel::CurveExportPlot> MakePlot(CExportCurvePicts&) override {
        return std::make_unique<RecordingPlot>(log);
    }
    void OpenSettings(CExportCurvePicts&) override { ++opened; }
    void ForgetModule(CExportCurvePicts const&) override {}
    // Entry ids count from this base: the first menu entry gets 101, the third 103.
    unsigned MenuBase(CMenu*) override { return 100; }
    // The menu pointer is not used, which lets the context menu test pass an address that is no
    // real menu.
    void SetMenuEntry(CMenu*, int position, unsigned id, CString const& text, bool checked) override {
        menu.push_back({position, id, text, checked});
    }
    struct Entry {
        int position;
        unsigned id;
        CString text;
        bool checked;
    };
    PlotLog log;
    int opened = 0;
    std::vector<Entry> menu;
};

// Puts the recording windows in place of real ones for the whole test. The registration holds a
// plain pointer to a member of the fixture, so it must be taken back before the fixture dies.
class ExportModuleTest : public CurveExportTest {
protected:
    void SetUp() override {
        CurveExportTest::SetUp();
        cairnel::RegisterCurveExportWindows(&m_windows);
    }
    void TearDown() override {
        // The base class goes first, so the recording windows are still registered while it tears
        // down.
        CurveExportTest::TearDown();
        cairnel::RegisterCurveExportWindows(nullptr);
    }
    // Runs the checker script and returns what it printed; the report tests take exactly "OK" and
    // a line end as success.
    std::string Python(std::vector<std::string> const& arguments) {
        return platform::testing::CommandOutput(CheckerCommand(arguments));
    }
    RecordingWindows m_windows;
};

// Part 3 gives the serial, 4 the time and 7 the verdict. With nothing chosen, or with a verdict
// that has no text such as 5, the name falls back to serial and time, so it is never empty. In the
// last case the set runs 2, 3, 6, 7, yet both type names stand before the serial: the order of the
// parts is fixed by the module, not by their numbers.
TEST_F(ExportModuleTest, BaseNameTakesTheChosenPartsInTheirFixedOrder) {
    BuildExport(1, {});
    McSetType(L"GBX-1");
    McSetBaseType(L"GBX");
    struct Case {
        std::set<int> names;
        int verdict;
        wchar_t const* expected;
    } const cases[] = {
        {{3, 4}, 1, L"SN7 2024-03-07"},
        {{}, 1, L"SN7 2024-03-07"},
        {{7}, 1, L"OK"},
        {{7}, 0, L"NOK"},
        {{7}, 3, L"SYE"},
        {{7}, 5, L"SN7 2024-03-07"},
        {{7, 3, 2, 6}, 2, L"GBX GBX-1 SN7 NEV"},
    };
    // Every case sets both the parts and the verdict, so no case depends on what the one before it
    // left behind.
    for (Case const& c : cases) {
        m_export->Einstellungen().names = c.names;
        McSetGlobalResult(c.verdict);
        EXPECT_EQ(m_export->MakeBaseName(L"SN7", L"2024-03-07"), CString(c.expected)) << c.expected;
    }
}

// Part 8 alone is chosen, so the whole base name is the list of modes. An empty store gives a
// placeholder, two modes are spelled out, and five are summed up in one word.
TEST_F(ExportModuleTest, BaseNameNamesTheTestStepsOfTheFinalCurves) {
    BuildExport(1, {});
    m_export->Einstellungen().names = {8};
    // The modes come from the store fetched by the last export; an export without items fetches it.
    auto modes = [this] {
        m_export->SavePictures(false);
        return m_export->MakeBaseName(L"S", L"T");
    };
    EXPECT_EQ(modes(), CString(L"(no test steps)"));
    Spectrum(SpectrumKey(3), {1, 2}, false);
    Spectrum(SpectrumKey(1), {1, 2}, false);
    // Mode 3 was stored first, but mode 1 leads: the names follow the mode numbers, not the order
    // of storing.
    EXPECT_EQ(modes(), CString(m_instance.ModeName(1)) + L" " + m_instance.ModeName(3));
    for (int mode : {5, 7, 9})
        Spectrum(SpectrumKey(mode), {1, 2}, false);
    // The store now holds modes 1, 3, 5, 7 and 9, too many to be listed.
    EXPECT_EQ(modes(), CString(L"(multiple)"));
}

// The serial becomes part of the picture's file name. Whatever separators, dots or drive letters
// it holds, each run has to give exactly one regular file directly in the export folder.
TEST_F(ExportModuleTest, HostileSerialsStayFileNamesInsideTheFolder) {
    // Format 0 writes pictures, and a single item with data means one picture per run.
    BuildExport(0, {ItemOf(AsCClavis(SpectrumKey(3)))});
    Spectrum(SpectrumKey(3), {1, 2, 3}, true);
    const CString longSerial(L'x', 300);
    // The two long serials break different limits. 300 times "x" is too long in characters
    // already, while 200 umlauts would pass a limit of 255 characters but take 400 bytes in UTF-8.
    // The size checked below counts bytes, so shortening by characters alone would fail here.
    const CString wideSerial(L'\u00e4', 200);
    for (CString const& serial : {CString(L"../../escape"), CString(L"/etc/passwd"), CString(L"a\\b<c>&d"),
                                  CString(L".."), CString(L"C:\\x:y|z"), longSerial, wideSerial}) {
        // The log adds up over runs; without this the count below would grow with every serial.
        m_windows.log.pictures.clear();
        RunTest(serial);
        ASSERT_EQ(m_windows.log.pictures.size(), 1u) << Utf8(serial);
        const fs::path written = cairnel_test::NativePath(m_windows.log.pictures[0]);
        EXPECT_EQ(written.parent_path(), m_exportFolder) << written;
        const std::string name = written.filename().string();
        EXPECT_EQ(name.find_first_of("/\\<>:|"), std::string::npos) << name;
        EXPECT_LE(name.size(), 255u) << "a name the file system takes";
        // Shortening a long name must take from the base name and leave the extension whole.
        EXPECT_EQ(name.substr(name.size() - 4), ".png");
        EXPECT_TRUE(fs::is_regular_file(written)) << name;
    }
    // Looks at the folder once more after all serials: a separator that got through would have
    // left a subfolder here.
    for (auto const& entry : fs::directory_iterator(m_exportFolder))
        EXPECT_TRUE(entry.is_regular_file()) << entry.path();
}

// Of the four items only two give a picture: the single value has no curve, and the item for mode
// 5 is inactive although its spectrum is stored.
TEST_F(ExportModuleTest, PicturesOneFilePerActiveItemWithItsKeyText) {
    const CClavis spectrum = AsCClavis(SpectrumKey(3));
    const CClavis other = AsCClavis(SpectrumKey(3, 4));
    Item fixed = ItemOf(other);
    fixed.autoscale = false;
    // Six different numbers, so that a swapped axis or a minimum taken for a maximum would show in
    // the recorded scalings.
    fixed.xMin = 1, fixed.xMax = 2, fixed.yMin = 3, fixed.yMax = 4, fixed.zMin = 5, fixed.zMax = 6;
    BuildExport(0,
                {ItemOf(spectrum), ItemOf(AsCClavis(SingleKey(3))), fixed, ItemOf(AsCClavis(SpectrumKey(5)), false)});
    // The size is kept in steps of ten percent: step 7 has to reach the plot as 70.
    m_export->Einstellungen().sizeStep = 7;
    Spectrum(SpectrumKey(3), {1, 2, 3}, true);
    Spectrum(SpectrumKey(3, 4), {4, 5, 6}, false);
    Spectrum(SpectrumKey(5), {4, 5, 6}, false);
    SingleValue(SingleKey(3), 2.0f);
    m_export->Verbose(true);
    RunTest(L"SN1");
    // The parts chosen after BuildExport are serial and time, so the base name can be put together
    // here by hand.
    const CString base = L"SN1 " + McGetInsertCandidateTime();
    std::vector<std::string> expected = {Utf8(base + L" (" + KeyText(spectrum) + L").png"),
                                         Utf8(base + L" (" + KeyText(other) + L").png")};
    // A colon in the time or key text is written as a hyphen in the file name, so the expected
    // names get the same replacement.
    for (auto& name : expected)
        for (char& c : name)
            if (c == ':')
                c = '-';
    // Which of the two key texts sorts first depends on the names in the instance, so the expected
    // list is sorted rather than written down in order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ExportFiles(), expected);
    EXPECT_EQ(m_windows.log.sizes, (std::vector<int>{70, 70}));
    // The second item: its own ranges on the three axes, no limit curve (limit state 0).
    EXPECT_EQ(m_windows.log.scalings, (std::vector<std::vector<double>>{{1, 1, 2}, {2, 3, 4}, {4, 5, 6}}));
    // Only the last key's curves are left in the log, because the plot is cleared for each key.
    // Colour 3 marks the measured curve; a limit curve would follow it with colour 2.
    ASSERT_EQ(m_windows.log.curves.size(), 1u);
    EXPECT_EQ(m_windows.log.curves[0].second, 3u);
    EXPECT_EQ(m_reports.Containing(L"has no curve data").size(), 1u) << "the single value, reported when verbose";
    EXPECT_EQ(m_reports.Containing(L"saved.").size(), 2u);
    EXPECT_FALSE(m_windows.log.frameShown) << "hidden after the export";
}

// A relative export folder lies in the project folder, wherever the program was started.
TEST_F(ExportModuleTest, ARelativeFolderLiesInTheProjectFolder) {
    // The parent of the export folder becomes the project folder. The bare folder name set below
    // then leads to the same place that ExportFiles reads.
    seatest::ScopedProjectFolder project(CString((m_exportFolder.parent_path() / "").c_str()));
    BuildExport(0, {ItemOf(AsCClavis(SpectrumKey(3)))});
    // Set after BuildExport, whose folder setting it replaces. The separator at the end belongs to
    // the setting and comes back unchanged in Folder().
    m_export->Einstellungen().folder = CString(m_exportFolder.filename().c_str()) + L"\\";
    Spectrum(SpectrumKey(3), {1, 2, 3}, true);
    RunTest(L"SN1");
    EXPECT_EQ(ExportFiles().size(), 1u);
    EXPECT_EQ(m_export->Folder(), CSeaBase::DefaultPath() + CString(m_exportFolder.filename().c_str()) + L"\\");
}

// Calls ShowCurve directly for one key of each kind of store and compares the data types and
// colours it hands to the plot. Colour 3 is the curve, colour 2 its limit; the grid and the array
// come without a second entry.
TEST_F(ExportModuleTest, CurvesOfEachStoreGoToThePlotWithTheirLimits) {
    BuildExport(0, {});
    Spectrum(SpectrumKey(3), {1, 2, 3}, true);
    TrackPoint(TrackKey1D(), 0, 1.0f);
    TrackPoint(TrackKey1D(), 1, 2.0f);
    TrackPoint(TrackKey(), cairnel_test::Cell(0, 0), 1.0f);
    TrackPoint(TrackKey(), cairnel_test::Cell(1, 1), 2.0f);
    SpectrogramCurve(SpectrogramKey(), cairnel_test::Cell(0, 0), {1, 2, 3});
    SpectrogramCurve(SpectrogramKey(), cairnel_test::Cell(1, 0), {2, 3, 4});
    SingleValue(SingleKey(3), 2.0f);
    // Without items this makes no picture; it fetches the stores just filled, before ShowCurve is
    // called outside an export.
    m_export->SavePictures(false);
    // Entries are appended until someone clears them, so the log is emptied before every ShowCurve
    // to leave one key's curves in it.
    m_windows.log.curves.clear();
    ASSERT_TRUE(m_export->ShowCurve(AsCClavis(SpectrumKey(3))));
    EXPECT_EQ(m_windows.log.curves,
              (std::vector<std::pair<int, unsigned>>{{CVisDataItem::dtVector, 3}, {CVisDataItem::dtVector, 2}}));
    m_windows.log.curves.clear();
    ASSERT_TRUE(m_export->ShowCurve(AsCClavis(TrackKey1D())));
    EXPECT_EQ(m_windows.log.curves,
              (std::vector<std::pair<int, unsigned>>{{CVisDataItem::dtPolygon, 3}, {CVisDataItem::dtPolygon, 2}}));
    // A track over two trigger dimensions is a grid; a curve track an array.
    m_windows.log.curves.clear();
    ASSERT_TRUE(m_export->ShowCurve(AsCClavis(TrackKey())));
    EXPECT_EQ(m_windows.log.curves, (std::vector<std::pair<int, unsigned>>{{CVisDataItem::dtGrid, 3}}));
    m_windows.log.curves.clear();
    ASSERT_TRUE(m_export->ShowCurve(AsCClavis(SpectrogramKey())));
    EXPECT_EQ(m_windows.log.curves, (std::vector<std::pair<int, unsigned>>{{CVisDataItem::dtArray, 3}}));
    m_windows.log.curves.clear();
    // A single value is no curve, and nothing was stored for mode 5. Both return false and leave
    // the plot untouched.
    EXPECT_FALSE(m_export->ShowCurve(AsCClavis(SingleKey(3))));
    EXPECT_FALSE(m_export->ShowCurve(AsCClavis(SpectrumKey(5))));
    EXPECT_TRUE(m_windows.log.curves.empty());
}

// Changes settings in memory, has them written, spoils one in memory and reads them back. Values
// that survive can only have come from the application sea.
TEST_F(ExportModuleTest, SettingsRoundTripThroughTheApplicationSea) {
    BuildExport(1, {ItemOf(AsCClavis(SpectrumKey(3)))});
    // A reference to the live settings: the checks after each Lookup read the fresh values through
    // it.
    CExportCurvePicts::Settings& s = m_export->Einstellungen();
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(s.maxSizeMiB, 100u);
    EXPECT_EQ(s.sizeStep, 10);
    EXPECT_EQ(s.names, (std::set<int>{3, 4}));
    ASSERT_EQ(m_export->ItemCount(), 1);
    Item* second = m_export->AppendItem();
    *second = ItemOf(CClavis(-1, 2100, -1, 2, 154, -1), false);
    second->autoscale = false;
    second->zMax = 42.5;
    s.maxSizeMiB = 7;
    s.names = {1, 8};
    m_export->Verbose(true);
    // The address is kept to show below that reading fills the existing item instead of allocating
    // another, so pointers to items stay good.
    Item* first = m_export->Item(0);
    // The dialog's notification is what writes the settings. Had it not written, the read below
    // would bring back the old limit of 100 and a single item.
    m_export->OnDialogNotify(nullptr, 0);
    // Reading again reuses the allocated items and sets every field.
    first->key = CClavis();
    m_export->Lookup(lookup::read);
    ASSERT_EQ(m_export->ItemCount(), 2);
    EXPECT_EQ(m_export->Item(0), first);
    EXPECT_EQ(m_export->Item(0)->key, AsCClavis(SpectrumKey(3)));
    EXPECT_EQ(m_export->Item(1)->key, CClavis(-1, 2100, -1, 2, 154, -1));
    EXPECT_FALSE(m_export->Item(1)->active);
    EXPECT_FALSE(m_export->Item(1)->autoscale);
    EXPECT_DOUBLE_EQ(m_export->Item(1)->zMax, 42.5);
    EXPECT_EQ(s.maxSizeMiB, 7u);
    EXPECT_EQ(s.names, (std::set<int>{1, 8}));
    EXPECT_TRUE(m_export->Verbose());
    // "$FileSave" writes what changed since.
    s.sizeStep = 4;
    Command(mcSetSpecialMode, 4, mcFileSave);
    // Field 3 of the options line holds the size step. The fallback of -1 differs from the value
    // saved, so a missing entry could not pass for it.
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"ExportCurvePict-Options", 3, -1), 4);
    // Missing fields take their fallbacks.
    CResourceList list(CSeaBase::ApplicationSea(), L"ExportCurvePict-Items");
    // The sea is changed behind the module's back, leaving one line in which field 0 alone has a
    // value, the 3.
    list.RemoveAll();
    list.AddLineTail()->SetInt(3, 0);
    m_export->Lookup(lookup::read);
    // The count shrinks from two to one with the list. Field 0 gives the mode 3, the other five
    // key parts read as -1, both flags as true and the upper x limit as 100.
    ASSERT_EQ(m_export->ItemCount(), 1);
    EXPECT_EQ(m_export->Item(0)->key, CClavis(3, -1, -1, -1, -1, -1));
    EXPECT_TRUE(m_export->Item(0)->active);
    EXPECT_TRUE(m_export->Item(0)->autoscale);
    EXPECT_DOUBLE_EQ(m_export->Item(0)->xMax, 100.0);
}

// Traced by mode, the list goes from 1, 2, 3 to 3, 2 when the first item is removed: the last one
// fills the gap, so the order is not kept. The append then gives 3, 2, 1, and swapping at index 1
// gives 3, 1, 2.
TEST_F(ExportModuleTest, RemovingAnItemMovesTheLastIntoItsPlace) {
    BuildExport(1, {ItemOf(CClavis(1, -1, -1, -1, -1, -1)), ItemOf(CClavis(2, -1, -1, -1, -1, -1)),
                    ItemOf(CClavis(3, -1, -1, -1, -1, -1))});
    Item* first = m_export->Item(0);
    m_export->RemoveItem(first);
    ASSERT_EQ(m_export->ItemCount(), 2);
    EXPECT_EQ(m_export->Item(0)->key.Mode(), 3);
    EXPECT_EQ(m_export->Item(1)->key.Mode(), 2);
    // An item that is not in the list has an address the module does not find, and removing it
    // changes nothing.
    Item stranger;
    m_export->RemoveItem(&stranger);
    EXPECT_EQ(m_export->ItemCount(), 2);
    // The removed item waits behind the count and comes back as it was.
    EXPECT_EQ(m_export->AppendItem(), first);
    EXPECT_EQ(first->key.Mode(), 1);
    m_export->SwapItems(1);
    EXPECT_EQ(m_export->Item(1), first);
    // Index 2 is the last item and has no neighbour behind it to swap with, so mode 2 stays where
    // it is.
    m_export->SwapItems(2);
    EXPECT_EQ(m_export->Item(2)->key.Mode(), 2);
}

TEST_F(ExportModuleTest, ContextMenuAndDialog) {
    BuildExport(1, {});
    // The pointer only has to be something other than null; the recording windows never look
    // behind it.
    EXPECT_EQ(m_export->BuildContextMenu(reinterpret_cast<CMenu*>(&m_windows)), 1);
    ASSERT_EQ(m_windows.menu.size(), 3u);
    EXPECT_EQ(m_windows.menu[0].position, 0);
    EXPECT_EQ(m_windows.menu[0].id, 101u);
    EXPECT_EQ(m_windows.menu[0].text, CString(L"Settings..."));
    EXPECT_EQ(m_windows.menu[1].text, CString(L"Record in output window"));
    EXPECT_EQ(m_windows.menu[2].id, 103u);
    // Takes the entry's number without the menu base: 1 opens the settings, 2 and 3 switch
    // recording and debug mode.
    m_export->ProcessContextMenu(2);
    m_export->ProcessContextMenu(3);
    EXPECT_TRUE(m_export->Verbose());
    EXPECT_TRUE(m_export->DebugMode());
    m_export->ProcessContextMenu(1);
    EXPECT_EQ(m_windows.opened, 1);
}

// The limit applies at insertion, only to files of the format in use, and only while the module is
// active. The oldest files go first, until the rest fits.
TEST_F(ExportModuleTest, InsertionTrimsTheFolderOfTheCurrentFormatByAge) {
    BuildExport(1, {});
    fs::create_directories(m_exportFolder);
    const auto now = fs::file_time_type::clock::now();
    auto file = [&](char const* name, size_t mib, int age) {
        // Shifting by 20 turns MiB into bytes, so 1 becomes 1048576. The temporary stream closes
        // at the end of this statement; were it still open, its last write could overwrite the
        // file time set on the next line.
        std::ofstream(m_exportFolder / name) << std::string(mib << 20, 'x');
        fs::last_write_time(m_exportFolder / name, now - std::chrono::hours(age));
    };
    file("old.htm", 1, 3);
    file("middle.htm", 1, 2);
    file("new.htm", 1, 1);
    // The oldest and largest file, but a picture: it neither counts nor goes while the format is
    // HTML.
    file("picture.png", 2, 5);
    m_export->Einstellungen().maxSizeMiB = 0;
    Command(mcInsertCandidate);
    EXPECT_EQ(ExportFiles().size(), 4u) << "size 0 is unlimited";
    // Three reports make 3 MiB. Removing the oldest leaves exactly 2 MiB, which is within the
    // limit.
    m_export->Einstellungen().maxSizeMiB = 2;
    Command(mcInsertCandidate);
    EXPECT_EQ(ExportFiles(), (std::vector<std::string>{"middle.htm", "new.htm", "picture.png"}));
    m_export->Einstellungen().active = 0;
    m_export->Einstellungen().maxSizeMiB = 1;
    Command(mcInsertCandidate);
    EXPECT_EQ(ExportFiles().size(), 3u) << "an inactive module leaves the folder alone";
    m_export->Einstellungen().active = 1;
    // Now only pictures count: the one of 2 MiB is over the limit of 1 MiB and goes, while the
    // reports, together just as large, stay.
    m_export->Einstellungen().format = 0;
    Command(mcInsertCandidate);
    EXPECT_EQ(ExportFiles(), (std::vector<std::string>{"middle.htm", "new.htm"})) << "pictures only";
}

TEST_F(ExportModuleTest, FolderThatCannotBeMadeSuspendsTheExportWithAMessage) {
    // Only the parent is created. A regular file then takes the place of the export folder, so
    // creating the folder must fail.
    fs::create_directories(m_exportFolder.parent_path());
    std::ofstream(m_exportFolder) << "a file where the folder should be";
    BuildExport(1, {ItemOf(AsCClavis(SpectrumKey(3)))});
    Spectrum(SpectrumKey(3), {1, 2}, false);
    // Sends the end of the test alone instead of calling RunTest. The insertion in RunTest would
    // already suspend the module without a word, and the warning expected here would never come.
    McSetSerial(L"SN1");
    Command(mcEndOfTest);
    const auto warnings = m_reports.Containing(L"could not create export folder");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].style, PrWin::StyleWarning);
    EXPECT_NE(warnings[0].text.find(L"Export: "), std::wstring::npos);
    // The module switches itself off after the failure; this is why the second end of test adds no
    // further warning.
    EXPECT_EQ(m_export->Einstellungen().active, 0);
    Command(mcEndOfTest);
    EXPECT_EQ(m_reports.Containing(L"could not create export folder").size(), 1u) << "suspended, silent";
    // At insertion the failure suspends the module silently.
    m_export->Einstellungen().active = 1;
    RunTest(L"SN2");
    EXPECT_EQ(m_export->Einstellungen().active, 0);
    EXPECT_EQ(m_reports.Containing(L"could not create export folder").size(), 1u);
    EXPECT_TRUE(fs::is_regular_file(m_exportFolder));
    fs::remove(m_exportFolder);
}

// One alarm is all that may come of a report file that cannot be opened; the export stops before
// it looks at the items.
TEST_F(ExportModuleTest, ReportThatCannotBeCreatedIsAnAlarmAndNothingElse) {
    BuildExport(1, {ItemOf(AsCClavis(SpectrumKey(3)))});
    Spectrum(SpectrumKey(3), {1, 2}, false);
    McSetSerial(L"SN1");
    const CString name = m_export->MakeBaseName(L"SN1", McGetInsertCandidateTime()) + L".htm";
    // A folder under the report's exact name makes opening the file fail. This needs the name
    // before the run, and so an insertion time that RunTest leaves as it is.
    fs::create_directories(ExportFile(name));
    RunTest(L"SN1");
    const auto alarms = m_reports.Containing(L"Cannot open file");
    ASSERT_EQ(alarms.size(), 1u);
    EXPECT_EQ(alarms[0].style, PrWin::StyleAlarm);
    EXPECT_TRUE(m_reports.Containing(L"has no curve data").empty());
    // The one entry is the folder made above; no report was written beside it under another name.
    EXPECT_EQ(ExportFiles().size(), 1u);
}

TEST_F(ExportModuleTest, WithoutAPlotTheReportKeepsItsTablesAndSaysSo) {
    // Has to come before the run, since the export asks the registered windows for its plot.
    cairnel::RegisterCurveExportWindows(nullptr);
    BuildExport(1, {ItemOf(AsCClavis(SpectrumKey(3))), ItemOf(AsCClavis(SingleKey(3)))});
    Spectrum(SpectrumKey(3), {1, 2}, false);
    SingleValue(SingleKey(3), 2.0f);
    RunTest(L"SN1");
    // Said once for the whole export, not once per item, and the report file is still written.
    EXPECT_EQ(m_reports.Containing(L"no plot window").size(), 1u);
    EXPECT_EQ(ExportFiles().size(), 1u);
}

TEST_F(ExportModuleTest, DebugModeAsksOnlyWhenTheUserStartedTheExport) {
    BuildExport(0, {ItemOf(AsCClavis(SpectrumKey(3))), ItemOf(AsCClavis(SpectrumKey(3, 4)))});
    Spectrum(SpectrumKey(3), {1, 2}, false);
    Spectrum(SpectrumKey(3, 4), {1, 2}, false);
    // In debug mode an export asks for a go-ahead after each picture, but only when its argument
    // says that the user started it.
    m_export->DebugMode(true);
    RunTest(L"SN1");
    EXPECT_TRUE(m_boxes.empty()) << "the end of the test never waits for an answer";
    EXPECT_EQ(m_windows.log.pictures.size(), 2u);
    EXPECT_TRUE(m_windows.log.frameShown) << "debug mode keeps the frame up";
    m_windows.log.pictures.clear();
    m_export->SavePictures(true);
    ASSERT_EQ(m_boxes.size(), 2u) << "a started export asks after each picture";
    CQtParamInstance const& names = m_export->Parameters();
    CString instrument;
    // Builds the text of mode and instrument that the first box must open with; Find gives 0 only
    // when the text stands at the very start.
    names.FormatInstrParamText(instrument, 2100, 154);
    CString first;
    first.Format(L"%s %s", names.ModeName(3), instrument.GetString());
    EXPECT_EQ(m_boxes[0].Find(first), 0) << m_boxes[0].GetString();
    EXPECT_NE(m_boxes[0].Find(L" saved.\r\nContinue?"), -1);
    EXPECT_EQ(m_windows.log.pictures.size(), 2u);
    m_windows.log.pictures.clear();
    m_boxes.clear();
    // This answer stays in force for the rest of the test, the HTML report included.
    m_boxAnswer = IDCANCEL;
    m_export->SavePictures(true);
    ASSERT_EQ(m_boxes.size(), 1u);
    // The box comes after the picture is written, so the first file exists before Cancel can end
    // the export.
    EXPECT_EQ(m_windows.log.pictures.size(), 1u) << "Cancel ends the export";
    // The HTML report at the end of the test asks nothing either.
    m_boxes.clear();
    m_export->Einstellungen().format = CExportCurvePicts::FormatHtml;
    // With -1 as its mode the first item covers both the modes and the instruments its other key
    // parts allow.
    m_export->Item(0)->key.Mode(-1);
    RunTest(L"SN4");
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(fs::exists(ExportFile(m_export->MakeBaseName(L"SN4", McGetInsertCandidateTime()) + L".htm")));
    // Started by hand, an item of every mode asks after each mode; Cancel ends only that item.
    m_export->WriteHtmlReport(true);
    // Every box is answered with Cancel: the first item stops after its first mode, the second
    // still gets its turn, which makes one box each.
    EXPECT_EQ(m_boxes.size(), 2u);
}

// Defect reports are switched on and an entry exists, yet switching the properties off takes the
// defects with them. Only the single values and the spectrum are left as chapters.
TEST_F(ExportModuleTest, WithoutTestPropertiesTheReportHasNoDefectReportsEither) {
    BuildExport(1, {ItemOf(AsCClavis(SpectrumKey(3))), ItemOf(AsCClavis(SingleKey(3)))});
    m_export->Einstellungen().properties = 0;
    m_export->Einstellungen().defects = 1;
    Spectrum(SpectrumKey(3), {1, 2}, false);
    SingleValue(SingleKey(3), 2.0f);
    m_shop.AddErrorEntry(SingleKey(3), 12, 2.5f, 2.0f, 0.5f, 100.0f);
    RunTest(L"SN1");
    const auto files = ExportFiles();
    ASSERT_EQ(files.size(), 1u);
    // The expectation lies beside the export folder, not in it, so that it never counts among the
    // exported files.
    const fs::path expectation = m_exportFolder.parent_path() / (m_exportFolder.filename().string() + ".json");
    // The temporary stream is closed at the end of this statement, so the checker finds the
    // complete file.
    std::ofstream(expectation) << "{\"chapters\": [\"" << Utf8(CairnelLoadString(cairnel_text::SingleValues))
                               << "\", \"" << Utf8(KeyText(AsCClavis(SpectrumKey(3)))) << "\"]}";
    EXPECT_EQ(Python({"html", (m_exportFolder / files[0]).string(), expectation.string()}), "OK\n");
}

// The scripted test: single values, spectra with limits and defect reports with hostile texts,
// the report read back by Python's html.parser against the value store.
TEST_F(ExportModuleTest, HtmlReportHoldsPropertiesDefectsAndSingleValuesOfTheStore) {
    const QClavis single = SingleKey(3);
    const QClavis spectrum = SpectrumKey(3);
    // A -1 in a key matches anything. The second item finds the single value of mode 3, the third
    // those of modes 1 and 3, so three rows are expected, with mode 3 twice. The inactive fourth
    // item adds no chapter.
    BuildExport(1, {ItemOf(AsCClavis(spectrum)), ItemOf(CClavis(3, 1001, -1, -1, -1, -1)),
                    ItemOf(CClavis(-1, 1001, 1, 5, 150, -1)), ItemOf(AsCClavis(SpectrumKey(5)), false)});
    m_export->Einstellungen().defects = 1;
    SingleValue(single, 2.5f);
    SingleValue(SingleKey(1), 7.25f);
    Spectrum(spectrum, {1, 2, 3}, true);
    auto& codes = m_instance.ErrorCode();
    auto found = codes.find(QIdx1(12));
    ASSERT_NE(found, codes.end());
    // Overwrites the text in the instance's own table, so the report has to show this markup as
    // plain text. The buffer has a fixed size, and the text must fit into it.
    wcscpy(const_cast<wchar_t*>(found->second.ErrorText), L"<b>too loud</b> & /../x");
    // Value, limit and position are the 2.5, 2.0 and 100 that come back in the defect row; the 0.5
    // between them does not appear in the report.
    m_shop.AddErrorEntry(single, 12, 2.5f, 2.0f, 0.5f, 100.0f);
    // Code 99 is not in the table: its row has the empty text of the shop's stand-in record.
    m_shop.AddErrorEntry(spectrum, 99, 4.0f, 3.0f, 0.5f, 200.0f);
    QVErrorCode undefined;
    // An external code of -1 marks the entry as undefined. The row shows code 40 with the
    // placeholder text, and the text set here must not appear.
    undefined.ExternCode = -1;
    wcscpy(undefined.ErrorText, L"not shown");
    undefined.Priority = 5;
    undefined.Severity = 2;
    codes.insert({QIdx1(40), undefined});
    m_shop.AddErrorEntry(SpectrumKey(3, 4), 40, 5.0f, 4.0f, 0.5f, 300.0f);
    McSetType(L"GBX<1>");
    McSetBaseType(L"GBX&Co");
    // Verdict 0 is expected as the text for "not ok" and with the red colour in the report's
    // heading.
    McSetGlobalResult(0);
    CResourceSea* messages = CSeaBase::MessagesSea();
    messages->LookupSetString(L"ArchiveInfosComment", L"hot & <loud>");
    // Such a line splits into a row name and a quoted text: Oil becomes the label and <15W40> its
    // value. The next line starts with a brace and has to stay out of the report.
    messages->AddListLine(L"CollectedAdditionalArchiveInfos", L"Oil \"<15W40>\"");
    messages->AddListLine(L"CollectedAdditionalArchiveInfos", L"{hidden} x");
    const CString serial = L"S<1>&\"/..";
    RunTest(serial);
    const auto files = ExportFiles();
    ASSERT_EQ(files.size(), 1u);

    auto text = [](CString const& value) { return "\"" + platform::WideToUtf8(value.GetString()) + "\""; };
    auto label = [&](unsigned id) { return text(CairnelLoadString(id)); };
    // A name lookup may give null for a key part without a name; the report is then expected to
    // hold an empty text.
    auto name = [&](wchar_t const* value) { return text(value != nullptr ? value : L""); };
    // JSON strings: the texts here hold no backslashes or control characters but for the quote.
    auto json = [](std::string s) {
        std::string out;
        // The first and last characters are the enclosing quotes and stay as they are, while a
        // quote in between gets a backslash. A text of S"x in its quotes thus becomes "S\"x".
        for (size_t i = 0; i < s.size(); ++i)
            out += (s[i] == '"' && i != 0 && i + 1 != s.size()) ? std::string("\\\"") : std::string(1, s[i]);
        return out;
    };
    // One expected row: the names of the six key parts in their order in the key, then value,
    // limit and position as numbers.
    auto row = [&](QClavis const& key, float value, float limit, float position) {
        return std::string("{\"texts\": [") + json(name(m_instance.ModeName(key.part[0]))) + ", " +
               json(name(m_instance.InstrumentName(key.part[1]))) + ", " +
               json(name(m_instance.ChannelName(key.part[2]))) + ", " +
               json(name(m_instance.LocationName(key.part[3]))) + ", " +
               json(name(m_instance.InstrumentParamName(key.part[4]))) + ", " +
               json(name(m_instance.ApplicationSignalName(key.part[5]))) + "], \"numbers\": [" + std::to_string(value) +
               ", " + std::to_string(limit) + ", " + std::to_string(position) + "]}";
    };
    // The defects are expected in the order they were entered: 12, 99, 40. The single values come
    // by mode, 1 before 3, not by item, which would give 3, 1, 3. Their limits lie 1 above the
    // values, as with 7.25 and 8.25.
    const std::string expected =
        "{\"chapters\": [" + label(cairnel_text::TestProperties) + ", " + label(cairnel_text::DefectReports) + ", " +
        label(cairnel_text::SingleValues) + ", " + text(KeyText(AsCClavis(spectrum))) +
        "],\n"
        "\"properties\": {\"title\": " +
        label(cairnel_text::TestProperties) + ", \"verdict\": " + label(cairnel_text::TestResult) +
        ", \"verdict_colour\": \"#ff4040\", \"rows\": {" + label(cairnel_text::SerialNumber) + ": " +
        json(text(serial)) + ", " + label(cairnel_text::TypeText) + ": \"GBX<1>\", " +
        label(cairnel_text::BaseTypeText) + ": \"GBX&Co\", " + label(cairnel_text::TestResult) + ": " +
        label(cairnel_text::VerdictNotOk) + ", " + label(cairnel_text::Comment) +
        ": \"hot & <loud>\", \"Oil\": \"<15W40>\"}, \"absent\": [\"{hidden}\"]},\n"
        "\"defects\": {\"title\": " +
        label(cairnel_text::DefectReports) + ", \"defect_rows\": [{\"texts\": [\"12\", \"<b>too loud</b> & /../x\", " +
        json(text(m_instance.FormatClavisTextNice(single, L"/"))) +
        "], \"numbers\": [2.5, 2.0, 100.0]}, {\"texts\": [\"99\", \"\", " +
        json(text(m_instance.FormatClavisTextNice(spectrum, L"/"))) +
        "], \"numbers\": [4.0, 3.0, 200.0]}, {\"texts\": [\"40\", \"(Defect code undefined)\", " +
        json(text(m_instance.FormatClavisTextNice(SpectrumKey(3, 4), L"/"))) +
        "], \"numbers\": [5.0, 4.0, 300.0]}]},\n"
        "\"singles\": {\"title\": " +
        label(cairnel_text::SingleValues) + ", \"single_rows\": [" + row(SingleKey(1), 7.25f, 8.25f, 100.0f) + ", " +
        row(single, 2.5f, 3.5f, 100.0f) + ", " + row(single, 2.5f, 3.5f, 100.0f) + "]}}";
    const fs::path expectation = m_exportFolder.parent_path() / (m_exportFolder.filename().string() + ".json");
    std::ofstream(expectation) << expected;
    EXPECT_EQ(Python({"html", (m_exportFolder / files[0]).string(), expectation.string()}), "OK\n") << expected;
    EXPECT_EQ(m_reports.Containing(L"has no curve data").size(), 2u) << "the two single-value items";
}

}  // namespace
