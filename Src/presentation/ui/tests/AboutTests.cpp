// The viewer's About box offscreen: its texts, the program path shown disabled, and the button
// that hands the download page to the desktop.
#include "presentation/ui/AboutDlg.h"
#include "presentation/ui/Symbole.h"

#include "FrameTestSupport.h"

#include "platform/core/FolderWatch.h"
#include "platform/core/UiLanguage.h"
#include "platform/testing/PictureFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Static.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

TEST(AboutBox, TextsAndTheDownloadButton) {
    // The German texts; the user's default again afterwards.
    struct Deutsch {
        // Done in a constructor and destructor so that the language is also reset when an ASSERT
        // leaves the test early.
        Deutsch() { SetThreadUILanguage(0x0407); }
        ~Deutsch() { SetThreadUILanguage(0x0400); }
    } const deutsch;
    std::vector<std::string> opened;
    // The hook records the target and reports success in place of opening a browser. It captures
    // `opened` by reference, so the earlier hook has to be back before that list goes away.
    platform::DefaultProgramHook const before = platform::SetDefaultProgramHook([&](std::string const& target) {
        opened.push_back(target);
        return true;
    });
    CAboutDlg about;
    // Created without a modal loop, so the test goes on and can look into the standing window.
    ASSERT_TRUE(about.Create(CAboutDlg::kTemplateId, nullptr));
    CString caption;
    about.GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Info über Präsentation"));
    CString build;
    about.GetDlgItemText(CAboutDlg::kBuildText, build);
    // "Mon d yyyy (D)", the date the compiler gives.
    EXPECT_TRUE(std::regex_match(platform::ToUtf8(build), std::regex(R"([A-Z][a-z]{2} \d{1,2} \d{4} \(D\))")))
        << platform::ToUtf8(build);
    CString program;
    about.GetDlgItemText(CAboutDlg::kProgramText, program);
    EXPECT_TRUE(std::filesystem::path(platform::ToUtf8(program)).is_absolute());
    EXPECT_TRUE(std::filesystem::exists(platform::ToUtf8(program)));
    EXPECT_FALSE(about.GetDlgItem(CAboutDlg::kProgramText)->IsWindowEnabled());
    // Icon 150: the page in blue with its curve in red.
    auto* symbol = static_cast<CStatic*>(about.GetDlgItem(CAboutDlg::kSymbolFeld));
    ASSERT_NE(symbol, nullptr);
    std::vector<COLORREF> const shown = revoraraduzotest::IconPixels(symbol->GetIcon(), 32);
    // Equal pixels show that the field carries the registered icon; the colour counts that follow
    // rule out that both are merely blank.
    EXPECT_EQ(shown, revoraraduzotest::IconPixels(revoraraduzo::Symbol(CAboutDlg::kSymbol), 32));
    for (COLORREF colour : {RGB(0x20, 0x40, 0x80), RGB(0xC0, 0x20, 0x20)})
        EXPECT_NE(std::count(shown.begin(), shown.end(), colour), 0) << colour;
    // Opening the box must not call up the page by itself.
    EXPECT_TRUE(opened.empty());
    // The message a click on the button would send to its parent. SendMessage returns after the
    // handling, so the list can be compared at once.
    about.SendMessage(WM_COMMAND, MAKEWPARAM(CAboutDlg::kDownloadButton, BN_CLICKED),
                      reinterpret_cast<LPARAM>(about.GetDlgItem(CAboutDlg::kDownloadButton)->m_hWnd));
    EXPECT_EQ(opened, std::vector<std::string>{platform::ToUtf8(CAboutDlg::DownloadAddress())});
    about.ShowWindow(SW_SHOW);
    // Handles the waiting messages, painting among them, before the window is drawn into the
    // picture.
    platform::ui::PumpPending();
    std::filesystem::path const picture = platform::testing::PictureFolder("revoraraduzo") / "about.png";
    EXPECT_TRUE(platform::ui::RenderToPng(about, CString(picture.c_str())));
    about.DestroyWindow();
    platform::SetDefaultProgramHook(before);
}

}  // namespace
