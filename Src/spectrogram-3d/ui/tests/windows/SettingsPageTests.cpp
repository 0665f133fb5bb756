// The "Datenverarbeitung" page of an array manager on Qt's offscreen platform: offered only when
// enabled, its enabling follows the accept mode and the automatic boxes, Apply reaches the
// manager and Cancel reloads. A picture is kept for a look.

#include "spectrogram-3d/ui/GArrayManager.h"
#include "spectrogram-3d/ui/GArraySettingsPP.h"

#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/ui/GModPropSheet.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"
#include "graphic-modules/ui/OrbelleUiWindows.h"

#include "Sibrant/SigCurveArray.h"

#include "Bellcove/ResourceSea.h"
#include "FacettaTestSupport.h"
#include "PageRendering.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/PictureFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

using facettatest::ControlText;
using Settings = CGArraySettingsPP;

// Opens the property sheet of an array manager, finds the settings page in it and works its
// controls by messages, then compares the page with the manager. OpenSettingsPage leaves the sheet
// in a member, through which the tests send Apply and Cancel. Values go from the controls to the
// manager on Apply, and from the manager back to the controls when data change or an entry is
// refused. SetUp must write the enabling entry to the sea before it creates the manager.
class SettingsPage : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_NE(OrbelleUiDLL.hModule, nullptr);
        // OpenSheet takes the concrete window class, so the general interface is cast down; a null
        // result ends the set-up here.
        windows = dynamic_cast<orbelle::OrbelleUiWindows*>(orbelle::GetOrbelleWindows());
        ASSERT_NE(windows, nullptr);
        sea.Create();
        int on = 1;
        // The key starts with the module's name, M, and is written before the module of that name
        // is created. The value is handed over by address, even for writing.
        sea.Lookup(lookup::write, L"M-EnablePropPage", L"%d", &on);
        page = std::make_unique<CLayoutViewContainer>();
        page->TheSea(&sea);
        page->TheProjectSea(&sea);
        page->Create(L"L1", nullptr);
        manager = dynamic_cast<CGArrayManager*>(page->CreateSubModule(L"CGArrayManager", L"M", L"M", 12));
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override {
        page->PreDestroy();
        page.reset();
        platform::ui::PumpPending();
    }
    // The sheet with every page shown once, so that each has its window; the settings page.
    CWnd* OpenSettingsPage(CGraphMod& module) {
        // The sheet is kept before the search begins, so a test can still look at it when no
        // settings page is found.
        sheet = orbelleuitest::OpenSheet(*windows, module);
        if (sheet == nullptr)
            return nullptr;
        // The page is found by its type, not by its position, so other pages may come or go before
        // it.
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            if (dynamic_cast<Settings*>(sheet->GetPage(i)) != nullptr) {
                sheet->SetActivePage(i);
                return sheet->GetPage(i);
            }
        // Null with a non-null sheet means that the sheet opened without a settings page; the last
        // test relies on this difference.
        return nullptr;
    }
    // Sends only the click notice and leaves the check mark alone, so a test sets the mark with
    // BM_SETCHECK first.
    static void Click(CWnd& window, int id) { window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    static bool Enabled(CWnd& window, int id) {
        CWnd* control = window.GetDlgItem(id);
        return control != nullptr && control->IsWindowEnabled() != FALSE;
    }

    seatest::ScopedSeas seas;
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    orbelle::OrbelleUiWindows* windows = nullptr;
    CGArrayManager* manager = nullptr;
    CGModPropSheet* sheet = nullptr;
};

TEST_F(SettingsPage, EnablingFollowsTheModeAndApplyReachesTheManager) {
    CWnd* settings = OpenSettingsPage(*manager);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(ControlText(*settings, Settings::IdCount), CString(L"0"));
    for (int id : {Settings::IdCount, Settings::IdAutoLength, Settings::IdAutoX, Settings::IdLength, Settings::IdXMin,
                   Settings::IdZMax})
        EXPECT_FALSE(Enabled(*settings, id)) << "whole arrays: " << id;

    // BM_SETCHECK changes just the control it is sent to. The old mode is therefore cleared and
    // the new one set by hand, and a single click notice then lets the page read the finished
    // state.
    settings->SendDlgItemMessage(Settings::IdWholeArray, BM_SETCHECK, BST_UNCHECKED, 0);
    settings->SendDlgItemMessage(Settings::IdSingleCurve, BM_SETCHECK, BST_CHECKED, 0);
    Click(*settings, Settings::IdSingleCurve);
    EXPECT_TRUE(Enabled(*settings, Settings::IdCount));
    EXPECT_TRUE(Enabled(*settings, Settings::IdAutoX));
    EXPECT_FALSE(Enabled(*settings, Settings::IdLength)) << "while the length is automatic";
    EXPECT_FALSE(Enabled(*settings, Settings::IdXMin)) << "while the ranges are automatic";
    // Only the range box is cleared, so the range fields open while the length, which has its own
    // automatic box, stays closed.
    settings->SendDlgItemMessage(Settings::IdAutoX, BM_SETCHECK, BST_UNCHECKED, 0);
    Click(*settings, Settings::IdAutoX);
    EXPECT_TRUE(Enabled(*settings, Settings::IdXMin));
    EXPECT_FALSE(Enabled(*settings, Settings::IdLength));

    settings->SetDlgItemText(Settings::IdCount, L"4");
    settings->SetDlgItemText(Settings::IdXMin, L"10");
    settings->SetDlgItemText(Settings::IdXMax, L"2000");
    settings->SetDlgItemText(Settings::IdZMin, L"1");
    settings->SetDlgItemText(Settings::IdZMax, L"4");
    std::filesystem::path const folder = platform::testing::PictureFolder("trivolt");
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::ui::RenderToPng(*sheet, (folder / "array-settings-page.png").wstring().c_str()));
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED), 0);
    EXPECT_EQ(manager->AcceptMode(), 1);
    // Fatal, because the row count read next makes sense only if the manager has arrays of its
    // own.
    ASSERT_TRUE(manager->OwnsArrays());
    // The count 4 from the page becomes four rows in the manager's array.
    EXPECT_EQ(manager->DieDaten()->ALen(), 4u);
    EXPECT_FLOAT_EQ(manager->XMax(), 2000.0F);
    EXPECT_FLOAT_EQ(manager->ZMin(), 1.0F);
    EXPECT_EQ(ControlText(*settings, Settings::IdCount), CString(L"4"));

    // The 9 is typed but never applied, so the manager must still have 4 rows after Cancel. From
    // here on only the manager is read, as the sheet has been told to close.
    settings->SetDlgItemText(Settings::IdCount, L"9");
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    platform::ui::PumpPending();
    EXPECT_EQ(manager->DieDaten()->ALen(), 4u) << "Cancel changes nothing";
}

// New data reach an open page: it shows the array's curve count at once.
TEST_F(SettingsPage, NewDataReachTheOpenPage) {
    CWnd* settings = OpenSettingsPage(*manager);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(ControlText(*settings, Settings::IdCount), CString(L"0"));
    CSigCurveArray rows(3);
    rows.Expandieren(3);
    // No Apply and no reopening: the count on the page must change from 0 to 3 within this call.
    manager->PlotSigCurveArray(&rows, nullptr);
    EXPECT_EQ(ControlText(*settings, Settings::IdCount), CString(L"3"));
    // Null means no data, and the page goes back to 0. The call also comes before the local array
    // goes out of scope.
    manager->PlotSigCurveArray(nullptr, nullptr);
    EXPECT_EQ(ControlText(*settings, Settings::IdCount), CString(L"0"));
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    platform::ui::PumpPending();
}

TEST_F(SettingsPage, ANumberThatIsNoNumberKeepsTheManagersValue) {
    CWnd* settings = OpenSettingsPage(*manager);
    ASSERT_NE(settings, nullptr);
    settings->SendDlgItemMessage(Settings::IdWholeArray, BM_SETCHECK, BST_UNCHECKED, 0);
    settings->SendDlgItemMessage(Settings::IdSingleCurve, BM_SETCHECK, BST_CHECKED, 0);
    Click(*settings, Settings::IdSingleCurve);
    // In float notation this is a valid number, but far above the largest row count. The manager
    // must keep its 0 rows, and the page must show that 0 again.
    settings->SetDlgItemText(Settings::IdCount, L"1e12");
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED), 0);
    EXPECT_EQ(manager->DieDaten()->ALen(), 0u) << "no trillion rows";
    EXPECT_EQ(ControlText(*settings, Settings::IdCount), CString(L"0"));
}

// A count or length beyond the manager's maximum is refused with one report naming it; an edit
// that single curves use and that holds no number, or a negative count or length, is refused with
// the message asking for a number.
TEST_F(SettingsPage, AValueBeyondTheMaximumIsReported) {
    CWnd* settings = OpenSettingsPage(*manager);
    ASSERT_NE(settings, nullptr);
    settings->SendDlgItemMessage(Settings::IdWholeArray, BM_SETCHECK, BST_UNCHECKED, 0);
    settings->SendDlgItemMessage(Settings::IdSingleCurve, BM_SETCHECK, BST_CHECKED, 0);
    Click(*settings, Settings::IdSingleCurve);
    // Both automatic boxes are cleared because the cases below type into the length and a range
    // limit, which are closed while automatic.
    settings->SendDlgItemMessage(Settings::IdAutoLength, BM_SETCHECK, BST_UNCHECKED, 0);
    Click(*settings, Settings::IdAutoLength);
    settings->SendDlgItemMessage(Settings::IdAutoX, BM_SETCHECK, BST_UNCHECKED, 0);
    Click(*settings, Settings::IdAutoX);
    settings->SetDlgItemText(Settings::IdCount, L"3");
    settings->SetDlgItemText(Settings::IdLength, L"64");
    settings->SetDlgItemText(Settings::IdXMin, L"0");
    settings->SetDlgItemText(Settings::IdXMax, L"500");
    settings->SetDlgItemText(Settings::IdZMin, L"1");
    settings->SetDlgItemText(Settings::IdZMax, L"3");
    // Applies a valid starting state of 3 rows, 64 samples and z up to 3, which every case below
    // must leave as it is.
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED), 0);
    // These two checks are fatal: if the starting state were not taken, "unchanged" would mean
    // nothing in the cases.
    ASSERT_EQ(manager->DieDaten()->ALen(), 3u);
    ASSERT_EQ(manager->LoadArrayParams().curveLength, 64u);

    LANGID const before = platform::GetResourceLanguage();
    platform::SetResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    struct Case {
        int id;
        wchar_t const* text;
        wchar_t const* report;  // nullptr: none
        bool asked;             // the message asking for a number
    };
    // Each case spoils one field. 70000 rows exceed 65536 and give a report; -5 and "viele" give
    // the message box instead. For 1e12 only the end of the report is compared, which leaves the
    // spelling of the number open.
    for (Case const& c :
         {Case{Settings::IdCount, L"70000", L"70000 rows refused, at most 65536", false},
          Case{Settings::IdCount, L"1e12", L"rows refused, at most 65536", false},
          Case{Settings::IdLength, L"2000000", L"curve length 2000000 refused", false},
          Case{Settings::IdCount, L"-5", nullptr, true}, Case{Settings::IdLength, L"-1", nullptr, true},
          Case{Settings::IdCount, L"viele", nullptr, true}, Case{Settings::IdZMax, L"nan", nullptr, true}}) {
        std::vector<CString> messages;
        // The hook holds a reference to this round's message list, so it is set and taken back
        // within the round.
        platform::MessageBoxHook const previous =
            platform::SetMessageBoxHook([&messages](CString const& shown, CString const&, UINT) {
                messages.push_back(shown);
                return IDOK;
            });
        // Made before Apply and gone at the end of the round, so it holds the reports of one case
        // only.
        seatest::ReportRecorder reports;
        settings->SetDlgItemText(c.id, c.text);
        sheet->SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED), 0);
        platform::SetMessageBoxHook(previous);
        EXPECT_EQ(manager->DieDaten()->ALen(), 3u) << c.text;
        EXPECT_EQ(manager->LoadArrayParams().curveLength, 64u) << c.text;
        EXPECT_FLOAT_EQ(manager->ZMax(), 3.0F) << c.text;
        // Counts each report with "refused", so a second one for the same value would fail as
        // well; cases without a report must have none.
        EXPECT_EQ(reports.Containing(L"refused").size(), c.report != nullptr ? 1u : 0u) << c.text;
        if (c.report != nullptr) {
            EXPECT_EQ(reports.Containing(c.report).size(), 1u) << c.text;
        }
        // The two ways of refusing exclude each other: a value above the maximum opens no message
        // box, and a missing or negative number opens exactly one.
        EXPECT_EQ(messages, c.asked ? std::vector<CString>{L"Please enter a number."} : std::vector<CString>{})
            << c.text;
        // The page shows the manager's values again for the next case.
        settings->SetDlgItemText(c.id, c.id == Settings::IdCount ? L"3" : c.id == Settings::IdLength ? L"64" : L"3");
    }
    platform::SetResourceLanguage(before);
}

TEST_F(SettingsPage, APageThatIsNotEnabledIsNotOffered) {
    int off = 0;
    // The entry carries the name of the new module, N, so the manager M keeps its own page.
    sea.Lookup(lookup::write, L"N-EnablePropPage", L"%d", &off);
    auto* other = dynamic_cast<CGArrayManager*>(page->CreateSubModule(L"CGArrayManager", L"N", L"N", 12));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(OpenSettingsPage(*other), nullptr);
    ASSERT_NE(sheet, nullptr);
    // Two pages are left, so the settings page is absent from the sheet, not merely greyed.
    EXPECT_EQ(sheet->GetPageCount(), 2) << "position and frame";
}

}  // namespace
