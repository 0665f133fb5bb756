// The property sheet of an element offscreen: its pages through Apply and Cancel into the element
// and its sea lines, numbers entered with a decimal comma under a German locale that the pages
// leave as it is; pictured.

#include "graphic-modules/GFrame.h"
#include "graphic-modules/GLine.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/ui/ElementPages.h"
#include "graphic-modules/ui/GModPropSheet.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"
#include "graphic-modules/ui/OrbelleUiWindows.h"

#include "PageRendering.h"

#include "Bellcove/ResourceSea.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"
#include "platform/testing/PictureFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using facettatest::ControlText;

// Opens the property sheets of rectangles, frames and lines, types and clicks in them as a user
// would, and looks at what arrives in the element, in its sea entry and back in the page. SetUp
// builds one empty page on the fixture's sea; a test adds an element, calls Open for its sheet and
// sends the button commands with Press, where Apply carries the page's values to the element and
// Cancel drops them. The numeric locale belongs to the whole process, so it is saved in SetUp and
// put back in TearDown. Number parsing and the context menus are tested without a sheet.
class PropertyPages : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_NE(OrbelleUiDLL.hModule, nullptr);
        windows = dynamic_cast<orbelle::OrbelleUiWindows*>(orbelle::GetOrbelleWindows());
        ASSERT_NE(windows, nullptr);
        page = std::make_unique<CLayoutViewContainer>();
        page->TheSea(&sea);
        page->TheProjectSea(&sea);
        page->Create(L"L1", nullptr);
        // Copied into a string at once, because the text setlocale returns may be overwritten by a
        // later call.
        previousLocale = std::setlocale(LC_NUMERIC, nullptr);
    }
    void TearDown() override {
        std::setlocale(LC_NUMERIC, previousLocale.c_str());
        page->PreDestroy();
        page.reset();
        platform::ui::PumpPending();
    }
    CGModPropSheet* Open(CGraphMod& module) { return orbelleuitest::OpenSheet(*windows, module); }
    // SendMessage returns after the command has been handled, so a test can check the outcome on
    // the next line. A page's own buttons are pressed on the page; Apply, OK and Cancel on the
    // sheet.
    static void Press(CWnd& sheet, UINT id) { sheet.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // Checks that the window can be rendered; the picture itself is for a person to look at and is
    // compared with nothing.
    void Picture(CWnd& window, char const* name) {
        std::filesystem::path const folder = platform::testing::PictureFolder("orbelle");
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(platform::ui::RenderToPng(window, (folder / name).wstring().c_str()));
    }

    seatest::ScopedSeas seas;
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    orbelle::OrbelleUiWindows* windows = nullptr;
    std::string previousLocale;
};

TEST(PageNumbers, TakeACommaOrAPointWhateverTheLocale) {
    char const* const before = std::setlocale(LC_NUMERIC, nullptr);
    std::string const saved = before != nullptr ? before : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    struct Case {
        wchar_t const* text;
        float value;
    };
    // In a German locale a plain strtof would stop at the point and read 2.5 as 2, and in the C
    // locale it would read 2,5 as 2; here both must give 2.5. Text that is no number gives 0, and
    // so do nan and inf, which strtof would accept.
    const Case cases[] = {{L"2,5", 2.5F}, {L"2.5", 2.5F},    {L" -0,25", -0.25F}, {L"abc", 0.0F},
                          {L"", 0.0F},    {L"1e3", 1000.0F}, {L"nan", 0.0F},      {L"inf", 0.0F}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(PageNumber(c.text), c.value) << CStringA(c.text).GetString();
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(PropertyPages, ThePositionPageShowsTheColourTakesTheOneChosenAndNamesTheModule) {
    auto* rectangle = dynamic_cast<CGRectangle*>(page->CreateSubModule(L"CGRectangle", L"R", L"R", 12));
    ASSERT_NE(rectangle, nullptr);
    rectangle->SetColor(RGB(0, 160, 0));
    CGModPropSheet* sheet = Open(*rectangle);
    ASSERT_NE(sheet, nullptr);
    auto* position = dynamic_cast<CGRectanglePP*>(sheet->GetPage(0));
    ASSERT_NE(position, nullptr);
    platform::ui::PumpPending();
    EXPECT_EQ(orbelleuitest::ControlColour(*position, CGRectanglePP::IdColourSample), "0 160 0");
    // The element's colour reaches an open page.
    rectangle->SetColor(RGB(200, 0, 0));
    position->Invalidate();
    platform::ui::PumpPending();
    EXPECT_EQ(orbelleuitest::ControlColour(*position, CGRectanglePP::IdColourSample), "200 0 0");
    // The colour dialog starts with the page's colour (here it answers OK with it).
    Press(*position, CGRectanglePP::IdChangeColour);
    EXPECT_EQ(position->Colour(), RGB(200, 0, 0));
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_EQ(rectangle->Color(), RGB(200, 0, 0));
    CResourceEntry* colour = sea.FindEntry(L"R_CGRectangle_RGB");
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->GetInt(0), 200);
    // Align and the empty module-info area are there; Undo is hidden.
    ASSERT_NE(position->GetDlgItem(CGRectanglePP::IdAlign), nullptr);
    ASSERT_NE(position->GetDlgItem(CGRectanglePP::IdModuleInfo), nullptr);
    ASSERT_NE(position->GetDlgItem(CGRectanglePP::IdUndo), nullptr);
    EXPECT_FALSE(position->GetDlgItem(CGRectanglePP::IdUndo)->IsWindowVisible());
    CString tip;
    position->Tips().GetText(tip, position->GetDlgItem(CGRectanglePP::IdModuleInfo));
    EXPECT_EQ(tip, CString(L"Module instance name: R"));
    position->Tips().GetText(tip, position->GetDlgItem(CGRectanglePP::IdUndo));
    EXPECT_EQ(tip, CString(L"Undo last changes"));
    Picture(*sheet, "position-page.png");
    Press(*sheet, IDCANCEL);
    platform::ui::PumpPending();
}

TEST_F(PropertyPages, PagesAModuleGivesStandInFrontOfAndBehindThePagesOfItsClass) {
    orbelleuitest::PagedFrame loose;
    // This frame was put into no page, so it has no sheet to hand out; both calls answer null.
    EXPECT_EQ(loose.ExportPropSheet(), nullptr);
    EXPECT_EQ(loose.ExportPropSheetBase(), nullptr);
    // The page takes the frame over with AddModule; the test does not delete it.
    auto* frame = new orbelleuitest::PagedFrame;
    frame->Create(L"F", page.get());
    page->AddModule(frame);
    frame->PostCreate();
    // Pages of the kind a module would give, each bound to the frame.
    CGRectanglePP a(*frame), b(*frame), c(*frame), d(*frame), e(*frame);
    // A page for the front goes before the earlier ones, so b and then d give d, b. A page behind
    // goes to the end, so a and then c give a, c, and taking c out leaves a.
    frame->AddPropPage(&a);
    frame->AddPropPageFront(&b);
    frame->AddPropPage(&c);
    frame->AddPropPageFront(&d);
    frame->RemovePropPage(&c);
    EXPECT_EQ(frame->PropPagesInFront(), (std::vector<CPropertyPage*>{&d, &b}));
    EXPECT_EQ(frame->PropPagesBehind(), (std::vector<CPropertyPage*>{&a}));
    // Collecting pages makes no sheet yet; the module keeps the two lists until a sheet is asked
    // for.
    EXPECT_EQ(windows->SheetOf(*frame), nullptr);
    // Asked for, the sheet is made, not shown, and is the one the module's settings open.
    CGModPropSheet* sheet = frame->ExportPropSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(frame->ExportPropSheetBase(), static_cast<CPropertySheet*>(sheet));
    EXPECT_EQ(sheet->GetSafeHwnd(), nullptr);
    std::vector<CPropertyPage*> pages = orbelleuitest::PagesOf(*sheet);
    // The front list d, b, then the two pages of the class, then a from the list behind.
    ASSERT_EQ(pages.size(), 5U);
    EXPECT_EQ(pages[0], &d);
    EXPECT_EQ(pages[1], &b);
    CPropertyPage* const position = pages[2];
    CPropertyPage* const framePage = pages[3];
    EXPECT_NE(dynamic_cast<CGRectanglePP*>(position), nullptr);
    EXPECT_NE(dynamic_cast<CGFramePP*>(framePage), nullptr);
    EXPECT_EQ(pages[4], &a);
    EXPECT_EQ(Open(*frame), sheet);
    ASSERT_NE(sheet->GetSafeHwnd(), nullptr);
    // On the open sheet: in front of all, appended, and taken away, a page of the class too.
    frame->AddPropPageFront(&c);
    // The open sheet shows its new first page.
    EXPECT_EQ(sheet->GetActivePage(), &c);
    frame->AddPropPage(&e);
    frame->RemovePropPage(&b);
    // A page of the class is in neither of the module's lists, so this changes the sheet alone.
    frame->RemovePropPage(framePage);
    // From d, b, position, framePage, a: c goes in front and e to the end, then b and framePage
    // leave, which makes five again.
    EXPECT_EQ(orbelleuitest::PagesOf(*sheet), (std::vector<CPropertyPage*>{&c, &d, position, &a, &e}));
    // The tabs must follow the page list; a tab left behind would shift the later ones against
    // their pages.
    EXPECT_EQ(sheet->GetTabControl()->GetItemCount(), 5);
    EXPECT_EQ(frame->PropPagesInFront(), (std::vector<CPropertyPage*>{&c, &d}));
    EXPECT_EQ(frame->PropPagesBehind(), (std::vector<CPropertyPage*>{&a, &e}));
    EXPECT_EQ(frame->ExportPropSheet(), sheet);
    Press(*sheet, IDCANCEL);
    platform::ui::PumpPending();
    // The given pages are locals of this test, while the frame lives until TearDown, so the frame
    // must let go of them before they end.
    for (CPropertyPage* given : {&a, &c, &d, &e})
        frame->RemovePropPage(given);
    // The frame page removed earlier does not come back with Cancel.
    EXPECT_EQ(orbelleuitest::PagesOf(*sheet), (std::vector<CPropertyPage*>{position}));
}

// The context menu around the module tree's base entry: every graphic module's (a frame's, and
// a layout page's, which skips the output-window container's), and an output-window
// container's own.
TEST_F(PropertyPages, AModulesContextMenuIsBuiltAroundTheBaseEntry) {
    CGraphMod* frame = page->CreateSubModule(L"CGFrame", L"F", L"F", 12);
    ASSERT_NE(frame, nullptr);
    // Stands on its own, outside the page, so the test itself has to call PreDestroy at the end.
    CGOutputWndContainer container;
    container.TheSea(&sea);
    container.TheProjectSea(&sea);
    container.Create(L"Out", nullptr);
    struct Item {
        UINT id;
        wchar_t const* text;
    };
    // A separator's id is 0.
    std::vector<Item> const graphModule{
        {2001, L"Settings..."},          {2000, L"Base"}, {2002, L"New sub-module..."},
        {2003, L"Delete sub-module..."}, {0, L""},        {2005, L"Show registered data sources"}};
    struct Case {
        char const* what;
        CGraphMod* module;
        // The count BuildContextMenu returns leaves out the base entry and includes the separator:
        // six items give 5, three give 2.
        int entries;
        std::vector<Item> items;
    } const cases[] = {
        {"frame", frame, 5, graphModule},
        {"layout page", page.get(), 5, graphModule},
        {"output-window container",
         &container,
         2,
         {{2001, L"Settings..."}, {2000, L"Base"}, {2002, L"New sub-module..."}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        // The base entry has to be in the menu before the module builds around it: Settings must
        // land in front of it and the rest behind.
        ASSERT_TRUE(menu.AppendMenu(MF_STRING, 2000, L"Base"));
        EXPECT_EQ(c.module->BuildContextMenu(&menu), c.entries);
        ASSERT_EQ(menu.GetMenuItemCount(), static_cast<int>(c.items.size()));
        for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
            EXPECT_EQ(menu.GetMenuItemID(i), c.items[static_cast<size_t>(i)].id) << i;
            CString text;
            // By position, since the separator has no id of its own to be found by.
            menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            EXPECT_EQ(text, CString(c.items[static_cast<size_t>(i)].text)) << i;
        }
    }
    container.PreDestroy();
}

TEST_F(PropertyPages, ApplyAndCancelReachTheFrameAndItsSeaLines) {
    auto* frame = dynamic_cast<CGFrame*>(page->CreateSubModule(L"CGFrame", L"F", L"F", 12));
    // A missing locale makes setlocale return null; going on without it would say nothing about
    // decimal commas in a German setting.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is missing";
    CGModPropSheet* sheet = Open(*frame);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->IsOpen());
    ASSERT_EQ(sheet->GetPageCount(), 2);
    CWnd* position = sheet->GetPage(0);
    CWnd* border = sheet->GetPage(1);
    // Values are shown with a point although the locale in force uses a comma.
    EXPECT_EQ(ControlText(*position, CGRectanglePP::IdX), CString(L"0.5"));
    EXPECT_EQ(ControlText(*position, CGRectanglePP::IdWidth), CString(L"1.5"));
    position->SetDlgItemText(CGRectanglePP::IdX, L"2,5");
    position->SetDlgItemText(CGRectanglePP::IdHeight, L"3");
    border->SetDlgItemText(CGFramePP::IdWidth, L"0,25");
    Picture(*sheet, "frame-sheet.png");
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_FLOAT_EQ(frame->XPos(), 2.5F);
    EXPECT_FLOAT_EQ(frame->Height(), 3.0F);
    EXPECT_FLOAT_EQ(frame->FrameWidth(), 0.25F);
    EXPECT_EQ(ControlText(*position, CGRectanglePP::IdX), CString(L"2.5"));
    EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), "de_DE.UTF-8") << "the locale is left alone";
    CResourceEntry* geometry = sea.FindEntry(L"F_CGRectangle");
    ASSERT_NE(geometry, nullptr);
    // In this entry value 0 is the x position and value 2 the height, so the typed 2,5 and 3 must
    // both have arrived.
    EXPECT_FLOAT_EQ(geometry->GetFloat(0), 2.5F);
    EXPECT_FLOAT_EQ(geometry->GetFloat(2), 3.0F);
    EXPECT_FLOAT_EQ(sea.LookupGetFloat(L"F_CGFrame_Frame", 0, 0.0F), 0.25F);

    position->SetDlgItemText(CGRectanglePP::IdX, L"9");
    // The 9 is in the field but was not applied, so the frame stays at 2.5.
    Press(*sheet, IDCANCEL);
    platform::ui::PumpPending();
    EXPECT_FALSE(sheet->IsOpen());
    EXPECT_FLOAT_EQ(frame->XPos(), 2.5F);
    // A move from elsewhere reaches the open page.
    sheet = Open(*frame);
    ASSERT_TRUE(sheet->IsOpen());
    // SetPos is called on the frame and not through the sheet; the open field has to follow, or a
    // later Apply would put the old x back.
    frame->SetPos(4.0F, 1.0F);
    EXPECT_EQ(ControlText(*sheet->GetPage(0), CGRectanglePP::IdX), CString(L"4"));
    Press(*sheet, IDOK);
    platform::ui::PumpPending();
    EXPECT_FALSE(sheet->IsOpen());
}

// The frame's and the line's own colour: the page's sample shows it, "Change..." picks it (here
// the dialog answers OK with the page's colour), Apply writes the page's colour into the element
// and its sea line, Cancel copies the element's colour into the page again.
TEST_F(PropertyPages, TheFrameAndLinePagesShowAndApplyTheirOwnColour) {
    auto* frame = dynamic_cast<CGFrame*>(page->CreateSubModule(L"CGFrame", L"F", L"F", 12));
    auto* line = dynamic_cast<CGLine*>(page->CreateSubModule(L"CGLine", L"L", L"L", 12));
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(line, nullptr);
    frame->SetFrameColor(RGB(0, 0, 200));
    line->SetLineColor(RGB(0, 150, 0));
    // Frame and line name their colour methods differently, so each case brings its own pair of
    // functions and one loop serves both.
    struct Case {
        char const* what;
        CGraphMod* element;
        std::function<COLORREF()> colour;
        std::function<void(COLORREF)> setColour;
        wchar_t const* key;
        std::string shown;
    } const cases[] = {
        {"frame", frame, [&] { return frame->FrameColor(); }, [&](COLORREF c) { frame->SetFrameColor(c); },
         L"F_CGFrame_RGB", "0 0 200"},
        {"line", line, [&] { return line->LineColor(); }, [&](COLORREF c) { line->SetLineColor(c); }, L"L_CGLine_RGB",
         "0 150 0"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        CGModPropSheet* sheet = Open(*c.element);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->GetPageCount(), 2);
        auto* own = dynamic_cast<CColourElementPage*>(sheet->GetPage(1));
        ASSERT_NE(own, nullptr);
        sheet->SetActivePage(1);
        platform::ui::PumpPending();
        EXPECT_EQ(orbelleuitest::ControlColour(*own, CColourElementPage::IdColourSample), c.shown);
        EXPECT_EQ(ControlText(*own, CColourElementPage::IdChangeColour), CString(L"Change..."));
        // Read before the element is changed below; the page must hold on to this colour until
        // Apply.
        COLORREF const chosen = c.colour();
        Press(*own, CColourElementPage::IdChangeColour);
        EXPECT_EQ(own->Colour(), chosen);
        // A colour set behind the page's back gives way to the page's on Apply.
        c.setColour(RGB(7, 7, 7));
        Press(*sheet, ID_APPLY_NOW);
        EXPECT_EQ(c.colour(), chosen);
        CResourceEntry* entry = sea.FindEntry(c.key);
        ASSERT_NE(entry, nullptr);
        // The entry holds red, green and blue in this order: 0, 0, 200 for the frame and 0, 150, 0
        // for the line.
        EXPECT_EQ(entry->GetInt(0), GetRValue(chosen));
        EXPECT_EQ(entry->GetInt(1), GetGValue(chosen));
        EXPECT_EQ(entry->GetInt(2), GetBValue(chosen));
        c.setColour(RGB(9, 9, 9));
        Press(*sheet, IDCANCEL);
        platform::ui::PumpPending();
        EXPECT_EQ(own->Colour(), RGB(9, 9, 9));
    }
}

TEST_F(PropertyPages, TheLinePageRefusesAWidthAboveAThousandAndTakesThePositions) {
    auto* line = dynamic_cast<CGLine*>(page->CreateSubModule(L"CGLine", L"L", L"L", 12));
    CGModPropSheet* sheet = Open(*line);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->GetPageCount(), 2);
    CWnd* linePage = sheet->GetPage(1);
    // The position boxes are addressed by their offset from IdTop: 0 is the top edge, 1 the bottom
    // edge, 4 the falling and 5 the rising diagonal.
    EXPECT_EQ(linePage->IsDlgButtonChecked(CGLinePP::IdTop + 4), 1U) << "the falling diagonal";
    // Each position box shows the picture of its line: the top edge's in the upper half, the
    // bottom edge's in the lower half, a diagonal in both.
    sheet->SetActivePage(1);
    platform::ui::PumpPending();
    std::filesystem::path const folder = platform::testing::PictureFolder("orbelle");
    std::filesystem::create_directories(folder);
    std::string const picture = (folder / "line-positions.png").string();
    ASSERT_TRUE(platform::ui::RenderToPng(*linePage, CString(picture.c_str())));
    struct Box {
        int offset;
        bool upper, lower;
    } const boxes[] = {{0, true, false}, {1, false, true}, {4, true, true}, {5, true, true}};
    for (Box const& box : boxes) {
        SCOPED_TRACE(box.offset);
        auto* button = static_cast<CButton*>(linePage->GetDlgItem(CGLinePP::IdTop + box.offset));
        ASSERT_NE(button, nullptr);
        EXPECT_NE(button->GetStyle() & BS_ICON, 0U);
        ASSERT_NE(button->GetIcon(), nullptr);
        CRect area;
        // GetWindowRect answers in screen coordinates, while the picture is measured from the
        // corner of the page, so the area is converted before it is halved.
        button->GetWindowRect(&area);
        linePage->ScreenToClient(&area);
        CRect upper = area;
        upper.bottom = area.CenterPoint().y;
        CRect lower = area;
        lower.top = area.CenterPoint().y;
        COLORREF const ink = RGB(0x1E, 0x3C, 0x78);
        // The pictures are told apart by counting ink pixels in each half; more than six are
        // wanted, so a few that spill over the middle do not count as a line.
        EXPECT_EQ(orbelleuitest::CountColour(picture, upper, ink) > 6, box.upper);
        EXPECT_EQ(orbelleuitest::CountColour(picture, lower, ink) > 6, box.lower);
    }
    linePage->SetDlgItemText(CGLinePP::IdWidth, L"1001");
    Press(*sheet, ID_APPLY_NOW);
    // 1001 is over the limit, so Apply leaves the width at 0.03, the value the line had before,
    // and does not cut it to 1000.
    EXPECT_FLOAT_EQ(line->LineWidth(), 0.03F);
    linePage->SetDlgItemText(CGLinePP::IdWidth, L"0.5");
    // The boxes do not exclude each other: top and rising are set and falling is cleared by hand,
    // so the result is a combination of two flags.
    linePage->CheckDlgButton(CGLinePP::IdTop, BST_CHECKED);
    linePage->CheckDlgButton(CGLinePP::IdTop + 4, BST_UNCHECKED);
    linePage->CheckDlgButton(CGLinePP::IdTop + 5, BST_CHECKED);
    Picture(*sheet, "line-sheet.png");
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_FLOAT_EQ(line->LineWidth(), 0.5F);
    EXPECT_EQ(line->Positions(), CGLine::kTop | CGLine::kRising);
    CResourceEntry* entry = sea.FindEntry(L"L_LineWidth");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetInt(1), CGLine::kTop | CGLine::kRising);
    Press(*sheet, IDCANCEL);
}

}  // namespace
