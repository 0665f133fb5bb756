// The visualiser's "Skalierung verbinden" page on Qt's offscreen platform: rows without a module
// are disabled, a chosen module enables its row, and Apply couples the axes (a factor of 0 is
// stored as 1). The 3D module's sheet carries it too.

#include "spectrogram-3d/ui/GOglViewPP.h"
#include "platform/core/LibraryStrings.h"
#include "spectrogram-3d/ui/OglContainer.h"
#include "spectrogram-3d/ui/OglPages.h"
#include "spectrogram-3d/ui/ScaleAttachPP.h"
#include "spectrogram-3d/ui/TrivoltLibrary.h"

#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/ui/GModPropSheet.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"
#include "graphic-modules/ui/OrbelleUiWindows.h"
#include "Bellcove/ResourceSea.h"
#include "FacettaTestSupport.h"
#include "PageRendering.h"
#include "SeaTestSupport.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Attach = trivolt::CGScaleAttachPP;

class ScaleAttachPage : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        windows = dynamic_cast<orbelle::OrbelleUiWindows*>(orbelle::GetOrbelleWindows());
        ASSERT_NE(windows, nullptr);
        sea.Create();
        page = std::make_unique<CLayoutViewContainer>();
        page->TheSea(&sea);
        page->TheProjectSea(&sea);
        page->Create(L"L1", nullptr);
        module = dynamic_cast<COglContainer*>(page->CreateSubModule(L"COglContainer", L"D", L"D", 12));
        ASSERT_NE(module, nullptr);
        other = dynamic_cast<CGArrayVisualizer*>(page->CreateSubModule(L"COglManager", L"F", L"F", 12));
        ASSERT_NE(other, nullptr);
    }
    void TearDown() override {
        page->PreDestroy();
        page.reset();
        platform::ui::PumpPending();
    }
    template <class Page = Attach>
    Page* Open(int skip = 0) {
        if (sheet == nullptr)
            sheet = orbelleuitest::OpenSheet(*windows, *module);
        if (sheet == nullptr)
            return nullptr;
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            if (auto* page = dynamic_cast<Page*>(sheet->GetPage(i)); page != nullptr && skip-- == 0) {
                sheet->SetActivePage(i);
                return page;
            }
        return nullptr;
    }
    static bool Enabled(CWnd& window, int id) {
        CWnd* control = window.GetDlgItem(id);
        return control != nullptr && control->IsWindowEnabled() != FALSE;
    }

    seatest::ScopedSeas seas;
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    orbelle::OrbelleUiWindows* windows = nullptr;
    COglContainer* module = nullptr;
    CGArrayVisualizer* other = nullptr;
    CGModPropSheet* sheet = nullptr;
};

TEST_F(ScaleAttachPage, RowsWithoutAModuleAreDisabledAndAFactorOfZeroIsStoredAsOne) {
    Attach* attach = Open();
    ASSERT_NE(attach, nullptr);
    ASSERT_NE(attach->GetSafeHwnd(), nullptr);
    for (auto const& row : Attach::kRowIds) {
        auto* list = static_cast<CComboBox*>(attach->GetDlgItem(row[0]));
        ASSERT_NE(list, nullptr) << "the page's own template";
        EXPECT_EQ(list->GetCurSel(), 0);
        CString first;
        list->GetLBText(0, first);
        EXPECT_EQ(first, platform::LoadLibraryOwnString(TrivoltInstance(), trivolt_text::NoPlot));
        for (size_t c = 1; c < 6; ++c)
            EXPECT_FALSE(Enabled(*attach, row[c])) << row[c];
    }
    // The y row takes the other visualiser, its Y axis, factor 0 and offset 2.5.
    auto const& y = Attach::kRowIds[1];
    auto* list = static_cast<CComboBox*>(attach->GetDlgItem(y[0]));
    int found = -1;
    for (int i = 0; i < list->GetCount(); ++i)
        if (list->GetItemDataPtr(i) == other)
            found = i;
    ASSERT_GT(found, 0) << "the other plot is offered";
    list->SetCurSel(found);
    attach->SendMessage(WM_COMMAND, MAKEWPARAM(y[0], CBN_SELENDOK), 0);
    EXPECT_TRUE(Enabled(*attach, y[2]));
    EXPECT_TRUE(Enabled(*attach, y[4]));
    EXPECT_FALSE(Enabled(*attach, Attach::kRowIds[0][4])) << "the x row still has none";
    attach->CheckRadioButton(y[1], y[3], y[2]);
    attach->SetDlgItemText(y[4], L"0");
    attach->SetDlgItemText(y[5], L"2,5");
    EXPECT_TRUE(attach->OnApply());
    CGArrayVisualizer::Attachment const& coupled = module->Attached(CGArrayVisualizer::kValue);
    EXPECT_EQ(coupled.module, other);
    EXPECT_EQ(coupled.axis, 1);
    EXPECT_FLOAT_EQ(coupled.factor, 1.0F);
    EXPECT_FLOAT_EQ(coupled.offset, 2.5F);
    CString factor;
    attach->GetDlgItemText(y[4], factor);
    EXPECT_EQ(factor, CString(L"1"));
    EXPECT_EQ(module->Attached(CGArrayVisualizer::kX).module, nullptr);
}

TEST_F(ScaleAttachPage, TheViewPageBringsTypedValuesIntoRangeAndResets) {
    auto* view = Open<COglViewPage>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetSafeHwnd(), nullptr);
    for (UINT id = 1055; id <= 1072; ++id)
        EXPECT_FALSE(view->GetDlgItem(static_cast<int>(id))->IsWindowVisible()) << id;
    view->SetDlgItemText(COglViewPage::IdRotation, L"725");
    view->SetDlgItemText(COglViewPage::IdRotation + 1, L"-30");
    view->SetDlgItemText(COglViewPage::IdDistortion, L"-2");
    view->CheckRadioButton(COglViewPage::kLabelIds[1][0], COglViewPage::kLabelIds[1][1], COglViewPage::kLabelIds[1][1]);
    EXPECT_TRUE(view->OnApply());
    EXPECT_EQ(module->rotation, (std::array<int, 3>{5, 330, 0}));
    EXPECT_FLOAT_EQ(module->scale[0], 2.0F);
    EXPECT_EQ(module->labelPosition[1], 1);
    int r[3] = {};
    sea.Lookup(lookup::readonly, L"D_3D-Rotation", L"%d %d %d", &r[0], &r[1], &r[2]);
    EXPECT_EQ(r[0], 5);
    EXPECT_EQ(r[1], 330);
    CString shown;
    view->GetDlgItemText(COglViewPage::IdRotation, shown);
    EXPECT_EQ(shown, CString(L"5"));
    view->SetDlgItemText(COglViewPage::IdPosition, L"x");
    EXPECT_FALSE(view->OnApply()) << "not a number: the page stays";
    view->SendMessage(WM_COMMAND, MAKEWPARAM(COglViewPage::IdReset, BN_CLICKED), 0);
    EXPECT_EQ(module->rotation, (std::array<int, 3>{30, 300, 0}));
    view->GetDlgItemText(COglViewPage::IdDistortion + 2, shown);
    EXPECT_EQ(shown, CString(L"2"));
}

TEST_F(ScaleAttachPage, TheOpenViewPageShowsAViewChangedByTheModule) {
    auto* view = Open<COglViewPage>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetSafeHwnd(), nullptr);
    // As a mouse drag leaves the module: the values change, then the view is refreshed.
    module->rotation = {10, 20, 30};
    module->translation = {1.5F, 0.0F, -4.0F};
    module->scale = {3.0F, 2.0F, 1.0F};
    module->UpdateView();
    CString shown;
    view->GetDlgItemText(COglViewPage::IdRotation + 2, shown);
    EXPECT_EQ(shown, CString(L"30"));
    view->GetDlgItemText(COglViewPage::IdPosition + 2, shown);
    EXPECT_EQ(shown, CString(L"-4"));
    view->GetDlgItemText(COglViewPage::IdDistortion, shown);
    EXPECT_EQ(shown, CString(L"3"));
    int r[3] = {};
    sea.Lookup(lookup::readonly, L"D_3D-Rotation", L"%d %d %d", &r[0], &r[1], &r[2]);
    EXPECT_EQ(r[2], 30);
}

TEST_F(ScaleAttachPage, TheSurfacePagesTakeTheirRangesAndListTheSixMaps) {
    auto* surfacePage = Open<COglSurfacePage>();
    ASSERT_NE(surfacePage, nullptr);
    auto* maps = static_cast<CComboBox*>(surfacePage->GetDlgItem(COglSurface::IdColourMap));
    ASSERT_NE(maps, nullptr);
    EXPECT_EQ(maps->GetCount(), 6);
    CString name;
    maps->GetLBText(5, name);
    EXPECT_EQ(name, CString(L"Grayscale"));
    surfacePage->SetDlgItemText(COglSurface::IdTransparency, L"50");
    maps->SetCurSel(2);
    EXPECT_TRUE(surfacePage->OnApply());
    EXPECT_EQ(module->Surface().Alpha(), 127);
    EXPECT_EQ(module->Surface().ColourMap(), 2);
    int map = -1;
    sea.Lookup(lookup::readonly, L"DSurface_ColorMap", L"%d", &map);
    EXPECT_EQ(map, 2);
    for (wchar_t const* bad : {L"20", L"0", L"1.5"}) {
        surfacePage->SetDlgItemText(COglSurface::IdPrecision, bad);
        EXPECT_FALSE(surfacePage->OnApply()) << "precision " << CStringA(bad).GetString();
    }
    surfacePage->SetDlgItemText(COglSurface::IdPrecision, L"9");
    surfacePage->SetDlgItemText(COglSurface::IdTransparency, L"101");
    EXPECT_FALSE(surfacePage->OnApply());
    // The limit surface has its own page and keys.
    auto* limits = Open<COglSurfacePage>(1);
    ASSERT_NE(limits, nullptr);
    CString precision;
    limits->GetDlgItemText(COglSurface::IdPrecision, precision);
    EXPECT_EQ(precision, CString(L"9"));
}

// A page's labels in order, and the texts of its buttons by id.
struct PageTexts {
    wchar_t const* tab;
    std::vector<std::wstring> labels;
    std::vector<std::pair<int, std::wstring>> buttons;
};

void ExpectTexts(CPropertyPage& page, PageTexts const& expected) {
    EXPECT_EQ(std::wstring(page.TabText()), expected.tab);
    std::vector<std::wstring> labels;
    for (CWnd* child = page.GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
        if (child->GetDlgCtrlID() == 0xFFFF) {
            CString text;
            child->GetWindowText(text);
            labels.emplace_back(text.GetString());
        }
    EXPECT_EQ(labels, expected.labels) << expected.tab;
    for (auto const& [id, text] : expected.buttons) {
        CString shown;
        page.GetDlgItemText(id, shown);
        EXPECT_EQ(std::wstring(shown), text) << id;
    }
}

// The pages exist in German only: an English user sees the German texts too; only the view
// page's prompt for a number exists in both languages.
TEST_F(ScaleAttachPage, TheThreeDAndAttachPagesShowTheirGermanTextsInEitherLanguage) {
    std::vector<std::pair<int, std::wstring>> viewButtons = {{COglViewPage::IdBottomUp, L"unten-oben"},
                                                             {COglViewPage::IdLeftRight, L"links-rechts"},
                                                             {COglViewPage::IdReset, L"Werte zur\u00fccksetzen"},
                                                             {1055, L"+"},
                                                             {1056, L"-"}};
    for (auto const& row : COglViewPage::kLabelIds) {
        viewButtons.emplace_back(row[0], L"am unteren Ende");
        viewButtons.emplace_back(row[1], L"am oberen Ende");
    }
    PageTexts const view{L"Ansicht",
                         {L"Position", L"Drehwinkel", L"Verzerrung", L"X-Achse", L"Y-Achse", L"Z-Achse",
                          L"Orientierung", L"Position der Bezeichnerfl\u00e4chen", L"X", L"Y", L"Z",
                          L"Die meisten Werte lassen sich auch mit Maus \u00e4ndern"},
                         viewButtons};
    std::vector<std::wstring> const surfaceLabels = {L"Transparenz [%]", L"Farbtabelle", L"Genauigkeit",
                                                     L"Wertebereich: 1-15.\n1: genau, 15: ungenau"};
    std::vector<std::pair<int, std::wstring>> const surfaceButtons = {
        {COglSurface::IdAreas, L"Fl\u00e4che"},
        {COglSurface::IdLines, L"Linien"},
        {COglSurface::IdPoints, L"Punkte"},
        {COglSurface::IdNormals, L"Fl\u00e4chen-Normalen"}};
    std::vector<std::pair<int, std::wstring>> attachButtons;
    for (auto const& row : Attach::kRowIds)
        for (auto const& [column, axis] : {std::pair{1, L"X"}, {2, L"Y"}, {3, L"Z"}})
            attachButtons.emplace_back(row[static_cast<size_t>(column)], axis);
    PageTexts const attach{
        L"Skalierung verbinden",
        {L"wie Modul:", L"dessen Achse:", L"Anpassungsfaktor:", L"verschoben um:", L"x-Achse", L"y-Achse", L"z-Achse"},
        attachButtons};

    LANGID const before = platform::GetResourceLanguage();
    for (LANGID const language :
         {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
        SCOPED_TRACE(language);
        platform::SetResourceLanguage(language);
        sheet = nullptr;
        auto* viewPage = Open<COglViewPage>();
        ASSERT_NE(viewPage, nullptr);
        ExpectTexts(*viewPage, view);
        auto* surfacePage = Open<COglSurfacePage>();
        ASSERT_NE(surfacePage, nullptr);
        ExpectTexts(*surfacePage, {L"Darstellung", surfaceLabels, surfaceButtons});
        auto* limits = Open<COglSurfacePage>(1);
        ASSERT_NE(limits, nullptr);
        ExpectTexts(*limits, {L"Grenzfl\u00e4che", surfaceLabels, surfaceButtons});
        auto* attachPage = Open<Attach>();
        ASSERT_NE(attachPage, nullptr);
        ExpectTexts(*attachPage, attach);

        std::vector<CString> messages;
        platform::MessageBoxHook const previous =
            platform::SetMessageBoxHook([&messages](CString const& text, CString const&, UINT) {
                messages.push_back(text);
                return IDOK;
            });
        surfacePage = Open<COglSurfacePage>();
        surfacePage->SetDlgItemText(COglSurface::IdTransparency, L"101");
        EXPECT_FALSE(surfacePage->OnApply());
        surfacePage->SetDlgItemText(COglSurface::IdTransparency, L"50");
        surfacePage->SetDlgItemText(COglSurface::IdPrecision, L"16");
        EXPECT_FALSE(surfacePage->OnApply());
        platform::SetMessageBoxHook(previous);
        EXPECT_EQ(messages, (std::vector<CString>{L"Transparenz [%]: 0 ... 100", L"Wertebereich: 1-15."}));
        // The view page's prompt for a number speaks the language.
        messages.clear();
        platform::SetMessageBoxHook([&messages](CString const& text, CString const&, UINT) {
            messages.push_back(text);
            return IDOK;
        });
        viewPage = Open<COglViewPage>();
        viewPage->SetDlgItemText(COglViewPage::IdPosition, L"links");
        EXPECT_FALSE(viewPage->OnApply());
        platform::SetMessageBoxHook(previous);
        EXPECT_EQ(messages, std::vector<CString>{language == MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT)
                                                     ? L"Bitte eine Zahl eingeben."
                                                     : L"Please enter a number."});
        sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        platform::ui::PumpPending();
    }
    platform::SetResourceLanguage(before);
}

}  // namespace
