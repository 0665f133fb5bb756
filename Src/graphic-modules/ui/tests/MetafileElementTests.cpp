// The metafile element with the window library: placeable metafiles written by Python keep the
// element's width free, in the metafile's proportion or in a fixed ratio, and are drawn into
// the element; without a metafile it draws a crossed-out box. Missing files, files without the
// placeable key or height are refused with one message naming the file, records that cannot be
// converted without a word; each is marked with "$" and, once saved, not read again.

#include "graphic-modules/GWmf.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/ui/ElementPages.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"
#include "graphic-modules/ui/PicturePages.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "FacettaTestSupport.h"
#include "PageRendering.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/Processes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Frame.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"
#include "platform/testing/PictureFolder.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<char>;

// 1 cm of the 10 cm page drawn 378 pixels wide.
constexpr double kPixelsPerCm = 37.8;

class MetafileElement : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_NE(OrbelleUiDLL.hModule, nullptr);
        frame = std::make_unique<orbelleuitest::MainFrameAndBoxes>();
        previousOutput = PrWin::InstallOutputHandler(
            [this](PrWin::Category, PrWin::Style, wchar_t const* text) { output.push_back(CString(text)); });
    }
    void TearDown() override {
        if (previousOutput)
            PrWin::InstallOutputHandler(previousOutput);
        else
            PrWin::UninstallOutputHandler();
        if (page) {
            page->PreDestroy();
            page.reset();
        }
        frame.reset();
    }

    // A metafile of make_wmf.py in the folder.
    std::string WriteWmf(char const* name, std::string const& arguments, fs::path const& where = fs::path()) {
        fs::path const file = (where.empty() ? folder.Path() : where) / name;
        platform::testing::CommandOutput("/usr/bin/python3 " + platform::testing::TreePath(MAKE_WMF_SCRIPT) + " " +
                                         file.string() + " " + arguments);
        EXPECT_TRUE(fs::exists(file)) << file;
        return file.string();
    }
    Bytes Read(std::string const& file) { return platform::testing::ReadBytesAs<Bytes>(file); }
    std::string Write(char const* name, Bytes const& bytes) {
        std::string const file = (folder.Path() / name).string();
        platform::testing::WriteBytes(file, std::string_view(bytes.data(), bytes.size()));
        return file;
    }

    // A page with the metafile element M at (1, 1), 2 units high, naming the file.
    CGWmf* Page(std::string const& file, float width = 3.0F, int mode = 1, float ratio = 1.0F,
                char const* colour = "0 0 0") {
        std::ostringstream aspect;
        aspect << "M_CGWmf: \"" << file << "\" " << mode << ' ' << ratio;
        seatest::WriteBytes(path, seatest::SeaText({"PageFormat: 10 10 0 0 100", "Page.Modules: {", "\tCGWmf M M 12",
                                                    "}", "M_CGRectangle: 1 1 2 " + std::to_string(width) + " 0",
                                                    std::string("M_CGRectangle_RGB: ") + colour, aspect.str()}));
        EXPECT_TRUE(sea.Create(path));
        page = std::make_unique<CLayoutViewContainer>();
        page->TheSea(&sea);
        page->TheProjectSea(&sea);
        page->Create(L"L1", nullptr);
        return page->GraphSubModules().empty() ? nullptr : dynamic_cast<CGWmf*>(page->GraphSubModules().at(0));
    }
    void DropPage() {
        page->PreDestroy();
        page.reset();
    }

    // The page drawn twice at 37.8 pixels a centimetre (the first pass may only set the width);
    // the picture's path.
    std::string Paint(char const* name) {
        orbelleuitest::RenderPage(*page, 378, 378, folder.Path(), name);
        return orbelleuitest::RenderPage(*page, 378, 378, folder.Path(), name);
    }
    // The colours of the picture's pixels at the points given in centimetres of the page, read
    // by an independent PNG decoder.
    std::vector<std::string> Colours(std::string const& picture, std::vector<std::pair<double, double>> const& cm) {
        std::ostringstream points;
        for (auto const& [x, y] : cm)
            points << ' ' << static_cast<int>(x * kPixelsPerCm) << ' ' << static_cast<int>(y * kPixelsPerCm);
        std::istringstream pixels(platform::testing::CommandOutput(
            "/usr/bin/python3 " + platform::testing::TreePath(PNG_PIXELS_SCRIPT) + " " + picture + points.str()));
        int w = 0, h = 0;
        pixels >> w >> h;
        std::vector<std::string> colours;
        for (size_t i = 0; i < cm.size(); ++i) {
            int r = 0, g = 0, b = 0, a = 0;
            pixels >> r >> g >> b >> a;
            colours.push_back(std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b));
        }
        return colours;
    }

    seatest::ScopedSeas seas;
    seatest::TempFolder folder;
    CString const path = CString((folder.Path() / "L1.sea").c_str());
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    std::unique_ptr<orbelleuitest::MainFrameAndBoxes> frame;
    PrWin::OutputHandler previousOutput;
    std::vector<CString> output;
};

TEST_F(MetafileElement, TheMetafilesProportionMakesTheElementTwiceAsWideAsHighAndItIsDrawnInside) {
    CGWmf* element = Page(WriteWmf("m.wmf", "rect 2000 1000"));
    ASSERT_NE(element, nullptr);
    ASSERT_TRUE(element->IsLoaded());
    EXPECT_EQ(element->Extent().cx, 2000);
    EXPECT_EQ(element->Extent().cy, 1000);
    std::string const picture = Paint("metafile-element.png");
    EXPECT_FLOAT_EQ(element->Width(), 4.0F);
    EXPECT_FLOAT_EQ(element->Height(), 2.0F);
    EXPECT_TRUE(frame->boxes.empty());
    // The element covers (1, 1)-(5, 3) cm: red on its left half, blue in its bottom-right
    // quarter, the element's black background in the top-right quarter, white outside.
    std::vector<std::string> const colours =
        Colours(picture, {{2.0, 2.0}, {4.5, 2.6}, {4.5, 1.4}, {5.5, 2.0}, {3.1, 1.4}, {2.9, 2.6}});
    std::vector<std::string> const expected{"255 0 0", "0 0 255", "0 0 0", "255 255 255", "0 0 0", "255 0 0"};
    EXPECT_EQ(colours, expected);
}

TEST_F(MetafileElement, TheProportionModesSetTheWidthOnlyWhenItDiffersByMoreThanATenth) {
    struct Case {
        int mode;
        float ratio, width, expected;
    };
    Case const cases[] = {
        {1, 1.0F, 3.0F, 4.0F},    // 2000 : 1000 at height 2
        {1, 1.0F, 4.05F, 4.05F},  // within a tenth
        {2, 1.5F, 4.0F, 3.0F},    // fixed 1.5 at height 2
        {2, 1.5F, 3.05F, 3.05F},  // within a tenth
        {2, 1.5F, 3.11F, 3.0F},   // just beyond
        {0, 1.0F, 3.3F, 3.3F},    // free
    };
    std::string const file = WriteWmf("m.wmf", "rect 2000 1000");
    for (Case const& c : cases) {
        CGWmf* element = Page(file, c.width, c.mode, c.ratio);
        ASSERT_NE(element, nullptr);
        ASSERT_TRUE(element->IsLoaded());
        Paint("metafile-mode.png");
        EXPECT_FLOAT_EQ(element->Width(), c.expected) << c.mode << " " << c.width;
        // The position page's width is open only in the free mode.
        EXPECT_EQ(element->WidthEnabled(), c.mode == 0 ? 1 : 0);
        EXPECT_EQ(element->SizeEnabled(), 1);
        DropPage();
    }
}

TEST_F(MetafileElement, WithoutAMetafileACrossedOutBoxIsDrawnBlackOnWhite) {
    struct Case {
        char const* colour;
        char const* expected;
    };
    // The box's lines take the background colour, black instead of white.
    Case const cases[] = {{"255 255 255", "0 0 0"}, {"0 160 0", "0 160 0"}};
    for (Case const& c : cases) {
        CGWmf* element = Page("-", 3.0F, 1, 1.0F, c.colour);
        ASSERT_NE(element, nullptr);
        EXPECT_FALSE(element->IsLoaded());
        SCOPED_TRACE(c.colour);
        // A transparent element with the lines only: the picture's centre is empty, the
        // diagonals cross there.
        element->SetTransparent(1);
        std::string const picture = Paint("metafile-crossed.png");
        EXPECT_FLOAT_EQ(element->Width(), 3.0F);
        EXPECT_TRUE(frame->boxes.empty());
        // (1, 1)-(4, 3): the centre (2.5, 2) on both diagonals, a point beside it empty, the
        // left edge drawn.
        std::vector<std::string> const colours = Colours(picture, {{2.5, 2.0}, {2.5, 1.5}, {1.01, 2.0}});
        EXPECT_EQ(colours[0], c.expected);
        EXPECT_EQ(colours[1], "255 255 255");
        EXPECT_EQ(colours[2], c.expected);
        DropPage();
    }
}

TEST_F(MetafileElement, ARelativeNameMissingBesideTheConfigurationIsFoundUnderThePresentationProject) {
    fs::path const project = folder.Path() / "project";
    fs::create_directories(project);
    WriteWmf("m.wmf", "rect 2000 1000", project);
    ASSERT_NE(CSeaBase::MessagesSea(), nullptr);
    // With the separator and without it.
    for (std::string const& entry : {project.string() + "/", project.string()}) {
        seatest::ScopedProjectFolder configuration(CString(folder.Path().c_str()));
        CString value(entry.c_str());
        CSeaBase::MessagesSea()->Lookup(lookup::write, L"PresentationProjectPath", L"%s", &value);
        CGWmf* element = Page("m.wmf");
        ASSERT_NE(element, nullptr);
        EXPECT_TRUE(element->IsLoaded()) << entry;
        EXPECT_EQ(element->FileName(), CString(L"m.wmf"));
        EXPECT_TRUE(frame->boxes.empty()) << entry;
        DropPage();
    }
}

TEST_F(MetafileElement, BadFilesAreRefusedOnceNamingTheFileAndMarked) {
    Bytes const good = Read(WriteWmf("good.wmf", "rect 2000 1000"));
    ASSERT_GT(good.size(), 40U);
    auto spoilt = [&](size_t at, char value) {
        Bytes bytes = good;
        bytes[at] = value;
        return bytes;
    };
    struct Case {
        char const* what;
        Bytes bytes;
        char const* box;  // in the message box; null: no word at all
    };
    std::vector<Case> cases{
        {"wrong key", spoilt(0, 0), "does not contain valid Metafile data."},
        {"bottom 0",
         [&] {
             Bytes b = spoilt(12, 0);
             b[13] = 0;
             return b;
         }(),
         "does not contain valid Metafile data."},
        {"records cut", Bytes(good.begin(), good.end() - 8), nullptr},
        {"record size past the end", spoilt(22 + 18 + 2, 0x7F), nullptr},
        {"empty", Bytes(), "does not contain valid Metafile data."},
    };
    // Cut within the placeable header.
    for (size_t length = 1; length < 22; ++length)
        cases.push_back({"header cut", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)),
                         "does not contain valid Metafile data."});
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        frame->boxes.clear();
        output.clear();
        std::string const file = Write("bad.wmf", c.bytes);
        CGWmf* element = Page(file);
        ASSERT_NE(element, nullptr);
        EXPECT_FALSE(element->IsLoaded());
        EXPECT_EQ(element->FileName(), CString(("$" + file).c_str()));
        if (c.box != nullptr) {
            ASSERT_EQ(frame->boxes.size(), 1U);
            EXPECT_NE(frame->boxes[0].Find(CString(file.c_str())), -1);
            EXPECT_NE(frame->boxes[0].Find(CString(c.box)), -1) << CStringA(frame->boxes[0]).GetString();
            EXPECT_TRUE(output.empty());
        } else {
            EXPECT_TRUE(frame->boxes.empty());
            EXPECT_TRUE(output.empty()) << CStringA(output.empty() ? CString() : output[0]).GetString();
        }
        // The mark reaches the sea with the next save, and then the page built anew does not
        // ask again.
        CString stored;
        int mode = -1;
        float ratio = 0;
        ASSERT_EQ(sea.Lookup(lookup::readonly, L"M_CGWmf", L"%s %d %f", &stored, &mode, &ratio), 1);
        EXPECT_EQ(stored, CString(file.c_str()));
        element->Save();
        ASSERT_EQ(sea.Lookup(lookup::readonly, L"M_CGWmf", L"%s %d %f", &stored, &mode, &ratio), 1);
        EXPECT_EQ(stored, CString(("$" + file).c_str()));
        DropPage();
        frame->boxes.clear();
        output.clear();
        page = std::make_unique<CLayoutViewContainer>();
        page->TheSea(&sea);
        page->TheProjectSea(&sea);
        page->Create(L"L1", nullptr);
        EXPECT_TRUE(frame->boxes.empty());
        EXPECT_TRUE(output.empty());
        DropPage();
    }
}

TEST_F(MetafileElement, AHeaderOfNoWidthLoadsAndLeavesTheWidthAsSet) {
    Bytes bytes = Read(WriteWmf("good.wmf", "rect 2000 1000"));
    ASSERT_GT(bytes.size(), 40U);
    bytes[10] = bytes[11] = 0;  // right 0
    std::string const file = Write("narrow.wmf", bytes);
    CGWmf* element = Page(file);
    ASSERT_NE(element, nullptr);
    EXPECT_TRUE(element->IsLoaded());
    EXPECT_TRUE(frame->boxes.empty());
    EXPECT_EQ(element->FileName(), CString(file.c_str()));
    EXPECT_EQ(element->Extent().cx, 0);
    EXPECT_EQ(element->Extent().cy, 1000);
    // No proportion to follow: the element keeps (1, 1)-(4, 3) cm and shows the records, red on
    // the left half, blue in the bottom-right quarter.
    std::string const picture = Paint("metafile-no-width.png");
    EXPECT_FLOAT_EQ(element->Width(), 3.0F);
    std::vector<std::string> const colours = Colours(picture, {{1.5, 2.0}, {3.6, 2.6}, {4.5, 2.0}});
    std::vector<std::string> const expected{"255 0 0", "0 0 255", "255 255 255"};
    EXPECT_EQ(colours, expected);
}

TEST_F(MetafileElement, AMissingFileOnAPageNamesTheFileAndThePage) {
    std::string const missing = (folder.Path() / "gone.wmf").string();
    CGWmf* element = Page(missing);
    ASSERT_NE(element, nullptr);
    ASSERT_EQ(frame->boxes.size(), 1U);
    EXPECT_NE(frame->boxes[0].Find(CString(missing.c_str())), -1);
    EXPECT_NE(frame->boxes[0].Find(L"Layout page: "), -1) << CStringA(frame->boxes[0]).GetString();
    ASSERT_EQ(output.size(), 1U);
    EXPECT_EQ(output[0], frame->boxes[0] + L"\n");
    EXPECT_EQ(element->FileName(), CString(("$" + missing).c_str()));
    // A new name loads; the same marked name does not try again.
    frame->boxes.clear();
    element->SetFileName(CString(("$" + missing).c_str()));
    EXPECT_TRUE(frame->boxes.empty());
    element->SetFileName(CString(WriteWmf("m.wmf", "rect 2000 1000").c_str()));
    EXPECT_TRUE(element->IsLoaded());
}

TEST_F(MetafileElement, TheFileBufferGrowsOnlyForALargerFile) {
    std::string const small = WriteWmf("small.wmf", "rect 2000 1000");
    std::string const large = WriteWmf("large.wmf", "grid 20 10");
    CGWmf* element = Page(large);
    ASSERT_NE(element, nullptr);
    ASSERT_TRUE(element->IsLoaded());
    size_t const capacity = element->BufferCapacity();
    EXPECT_EQ(capacity, fs::file_size(large));
    element->SetFileName(CString(small.c_str()));
    ASSERT_TRUE(element->IsLoaded());
    EXPECT_EQ(element->BufferCapacity(), capacity);
    EXPECT_EQ(element->Extent().cx, 2000);
}

TEST_F(MetafileElement, ThePageAppliesNameModeAndRatioAndOpensTheRatioOnlyWhenFixed) {
    std::string const file = WriteWmf("m.wmf", "rect 2000 1000");
    CGWmf* element = Page("-");
    ASSERT_NE(element, nullptr);
    auto* windows = dynamic_cast<orbelle::OrbelleUiWindows*>(orbelle::GetOrbelleWindows());
    ASSERT_NE(windows, nullptr);
    CGModPropSheet* sheet = orbelleuitest::OpenSheet(*windows, *element);
    ASSERT_NE(sheet, nullptr);
    // The position page leaves the width to the metafile's proportion.
    sheet->SetActivePage(0);
    platform::ui::PumpPending();
    ASSERT_NE(sheet->GetPage(0)->GetDlgItem(CGRectanglePP::IdWidth), nullptr);
    EXPECT_FALSE(sheet->GetPage(0)->GetDlgItem(CGRectanglePP::IdWidth)->IsWindowEnabled());
    EXPECT_TRUE(sheet->GetPage(0)->GetDlgItem(CGRectanglePP::IdHeight)->IsWindowEnabled());
    CGWmfPP* wmfPage = nullptr;
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (auto* candidate = dynamic_cast<CGWmfPP*>(sheet->GetPage(i)))
            wmfPage = candidate;
    ASSERT_NE(wmfPage, nullptr);
    sheet->SetActivePage(wmfPage);
    platform::ui::PumpPending();
    CWnd* ratio = wmfPage->GetDlgItem(CGWmfPP::IdRatio);
    ASSERT_NE(ratio, nullptr);
    EXPECT_FALSE(ratio->IsWindowEnabled());
    EXPECT_EQ(static_cast<CButton*>(wmfPage->GetDlgItem(CGWmfPP::IdFree + 1))->GetCheck(), BST_CHECKED);
    // Fixed: the ratio opens.
    auto* fixed = static_cast<CButton*>(wmfPage->GetDlgItem(CGWmfPP::IdFree + 2));
    fixed->SetCheck(BST_CHECKED);
    static_cast<CButton*>(wmfPage->GetDlgItem(CGWmfPP::IdFree + 1))->SetCheck(BST_UNCHECKED);
    wmfPage->SendMessage(WM_COMMAND, MAKEWPARAM(CGWmfPP::IdFree + 2, BN_CLICKED),
                         reinterpret_cast<LPARAM>(fixed->m_hWnd));
    EXPECT_TRUE(ratio->IsWindowEnabled());
    wmfPage->SetDlgItemText(CGWmfPP::IdRatio, L"1,5");
    wmfPage->SetDlgItemText(CGWmfPP::IdFileName, CString(file.c_str()));
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED), 0);
    EXPECT_TRUE(element->IsLoaded());
    EXPECT_EQ(element->AspectMode(), 2);
    EXPECT_FLOAT_EQ(element->AspectRatio(), 1.5F);
    EXPECT_EQ(element->WidthEnabled(), 0);
    CString name;
    int mode = -1;
    float stored = 0;
    ASSERT_EQ(sea.Lookup(lookup::readonly, L"M_CGWmf", L"%s %d %f", &name, &mode, &stored), 1);
    EXPECT_EQ(name, CString(file.c_str()));
    EXPECT_EQ(mode, 2);
    EXPECT_FLOAT_EQ(stored, 1.5F);
    // A ratio that is no number keeps the element's; Cancel shows the element's values again.
    wmfPage->SetDlgItemText(CGWmfPP::IdRatio, L"x");
    ASSERT_TRUE(wmfPage->OnApply());
    EXPECT_FLOAT_EQ(element->AspectRatio(), 1.5F);
    wmfPage->SetDlgItemText(CGWmfPP::IdFileName, L"other.wmf");
    wmfPage->OnReset();
    CString shown;
    wmfPage->GetDlgItemText(CGWmfPP::IdFileName, shown);
    EXPECT_EQ(shown, CString(file.c_str()));
    platform::ui::RenderToPng(*sheet,
                              CString((platform::testing::PictureFolder("orbelle") / "metafile-page.png").c_str()));
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    platform::ui::PumpPending();
}

}  // namespace
