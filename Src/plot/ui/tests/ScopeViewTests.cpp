// The scope view: made by its run-time class, laid out with the view, keys and wheel turns to
// the scope, mouse input to the panes in screen coordinates, the print message of the scope
// (printing and preview), direct printing; the library's texts.

#include "MouseWitness.h"
#include "platform/core/LibraryStrings.h"
#include "plot/tests/PythonRunner.h"
#include "ScopeHost.h"
#include "plot/tests/ScopeTestItem.h"
#include "plot/ui/ScopeView.h"
#include "plot/ui/TraceonLibrary.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/Resources.h"
#include "platform/ui/Unattended.h"
#include "platform/ui/ViewPrinting.h"
#include "platform/ui/Window.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace scope_view_tests {

// Records what each printed page saw of the job.
class PrintingScopeView : public CnScopeView {
    DECLARE_DYNCREATE(PrintingScopeView)
public:
    struct Page {
        BOOL preview;
        BOOL direct;
        bool directFlag;
    };
    std::vector<Page> pages;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        pages.push_back({pInfo->m_bPreview, pInfo->m_bDirect, IsDirectPrintOn()});
        CnScopeView::OnPrint(pDC, pInfo);
    }
    bool IsDirect() const { return DirektDruck; }
};
IMPLEMENT_DYNCREATE(PrintingScopeView, CnScopeView)

}  // namespace scope_view_tests

namespace {

using scope_view_tests::PrintingScopeView;

// The page count pdfinfo reads from the file; -1 when it reads none.
int PdfPages(std::string const& path) {
    std::string const info = Shell("pdfinfo '" + path + "' 2>&1");
    size_t const at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

class ScopeViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        frame.CreateEx(0, nullptr, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 700, 500, nullptr, nullptr);
        view = static_cast<PrintingScopeView*>(RUNTIME_CLASS(PrintingScopeView)->CreateObject());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->Create(nullptr, L"Scope view", WS_CHILD | WS_VISIBLE, CRect(10, 20, 510, 320), &frame, 1));
        platform::ui::SetDefaultPrinterOutput(CString(pdf.c_str()));
    }
    void TearDown() override {
        platform::ui::SetDefaultPrinterOutput(CString());
        if (HWND preview = platform::ui::PrintPreviewWindow())
            ::DestroyWindow(preview);
        frame.DestroyWindow();
    }
    CnScope& Scope() { return *view->DasScope(); }

    CWnd frame;
    PrintingScopeView* view = nullptr;  // deletes itself with its window
    platform::testing::TempFolder m_folder{"scopeview"};
    std::string pdf = (m_folder / "scopeview.pdf").string();
};

TEST_F(ScopeViewTest, MadeByItsRunTimeClassTheScopeFillsTheViewAndFollowsItsSize) {
    EXPECT_EQ(CRuntimeClass::FromName("CnScopeView"), RUNTIME_CLASS(CnScopeView));
    EXPECT_TRUE(view->IsKindOf(RUNTIME_CLASS(CView)));
    ASSERT_NE(Scope().PanesWindow(), nullptr);
    EXPECT_TRUE(::IsWindow(Scope().PanesWindow()->GetSafeHwnd()));
    EXPECT_EQ(Scope().Parent(), view);
    EXPECT_EQ(Scope().ParentView(), view);
    EXPECT_EQ(Scope().GesamtRect, CRect(0, 0, 500, 300));
    view->MoveWindow(0, 0, 640, 420);
    EXPECT_EQ(Scope().GesamtRect, CRect(0, 0, 640, 420));
}

TEST_F(ScopeViewTest, TheScopeMessageStartsPrintingOrThePreview) {
    // 0: the print command, one page into the default printer's file; the scope is empty.
    EXPECT_EQ(view->SendMessage(CnScopeView::kPrintMessage, 0, 0), 1);
    ASSERT_EQ(view->pages.size(), 1u);
    EXPECT_FALSE(view->pages[0].preview);
    EXPECT_EQ(platform::ui::PrintPreviewWindow(), nullptr);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(PdfPages(pdf), 1) << Shell("pdfinfo '" + pdf + "' 2>&1");

    // Not 0, as the scope posts it: the preview, one page.
    view->pages.clear();
    view->PostMessage(CnScopeView::kPrintMessage, 1, 0);
    platform::ui::PumpPending();
    ASSERT_EQ(view->pages.size(), 1u);
    EXPECT_TRUE(view->pages[0].preview);
    EXPECT_TRUE(::IsWindow(platform::ui::PrintPreviewWindow()));
    EXPECT_EQ(platform::ui::PrintPreviewPageCount(), 1);
}

TEST_F(ScopeViewTest, DirectPrintingHoldsOnlyForItsOwnJob) {
    view->TitelSetzen(L"Gearbox run 7");
    view->DirektDrucken(true);
    ASSERT_EQ(view->pages.size(), 1u);
    EXPECT_TRUE(view->pages[0].directFlag);
    // The job's own direct flag is back to its former value after the preparation.
    EXPECT_FALSE(view->pages[0].direct);
    EXPECT_FALSE(view->IsDirect());
    EXPECT_NE(Shell("pdfinfo '" + pdf + "'").find("Gearbox run 7"), std::string::npos);

    view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    ASSERT_EQ(view->pages.size(), 2u);
    EXPECT_FALSE(view->pages[1].directFlag);
    view->DirektDrucken(false);
    ASSERT_EQ(view->pages.size(), 3u);
    EXPECT_FALSE(view->pages[2].directFlag);
}

TEST_F(ScopeViewTest, PrintedPagesShowTheScopeInItsOrientation) {
    view->TitelSetzen(L"Gearbox run 7");
    const short before = platform::ui::DefaultPrinterOrientation();
    struct Case {
        int format;
        bool landscape;
    };
    for (Case c : {Case{2, true}, Case{1, false}}) {
        Scope().DruckerPapierformatSetzen(c.format, -1, -1);
        view->DirektDrucken(true);
        // "Page size: 595.276 x 841.89 pts (A4)": width against height.
        std::string const info = Shell("pdfinfo '" + pdf + "'");
        double width = 0, height = 0;
        const size_t at = info.find("Page size:");
        ASSERT_NE(at, std::string::npos) << info;
        ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &width, &height), 2) << info;
        EXPECT_EQ(width > height, c.landscape) << info;
        EXPECT_NE(Shell("pdftotext '" + pdf + "' -").find("Gearbox run 7"), std::string::npos);
        EXPECT_EQ(platform::ui::DefaultPrinterOrientation(), before);
    }
}

TEST_F(ScopeViewTest, TitleChangesTheWindowTextPrintTextsDoNot) {
    CString text;
    view->DruckTexteSetzen(L"Run 12", L"Line 3", L"Station B");
    view->GetWindowText(text);
    EXPECT_EQ(text, CString(L"Scope view"));
    EXPECT_EQ(Scope().Titel, CString(L"Run 12"));
    EXPECT_EQ(Scope().Untertitel1, CString(L"Line 3"));
    EXPECT_EQ(Scope().Untertitel2, CString(L"Station B"));
    view->TitelSetzen(L"Run 13");
    view->GetWindowText(text);
    EXPECT_EQ(text, CString(L"Run 13"));
    EXPECT_EQ(Scope().Titel, CString(L"Run 13"));
    EXPECT_EQ(Scope().Untertitel1, CString(L"Line 3"));
}

TEST_F(ScopeViewTest, KeysAndWheelTurnsDriveTheScalesAZeroDeltaCountsTowardsTheUser) {
    CTestItem a(0, 100, 0, 12);
    view->NeueKurveAnmelden(&a, false, 2, 0, 0);
    struct Case {
        UINT flags;
        short delta;
        double xMin, yMin, xMantissa;
    } const cases[] = {
        {0, 120, 0, 2, 1},                      // away from the user: y one step up
        {0, -120, 0, -2, 1},                    // towards the user: y one step down
        {MK_SHIFT, 0, -10, 0, 1},               // Shift, delta 0 (towards): x one step back
        {MK_CONTROL | MK_SHIFT, 0, 0, 0, 1.5},  // Ctrl + Shift, delta 0: zoom out x
    };
    for (Case const& c : cases) {
        view->SendMessage(WM_KEYUP, 36);  // Home: autoscale
        ASSERT_EQ(Scope().XSkalaMin, 0);
        ASSERT_EQ(Scope().YSkalaMin, 0);
        EXPECT_TRUE(view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(c.flags, c.delta), MAKELPARAM(50, 50)));
        EXPECT_EQ(Scope().XSkalaMin, c.xMin) << c.flags << " " << c.delta;
        EXPECT_EQ(Scope().YSkalaMin, c.yMin) << c.flags << " " << c.delta;
        EXPECT_EQ(Scope().XMantisse, c.xMantissa) << c.flags << " " << c.delta;
    }
}

TEST_F(ScopeViewTest, AnEmptyViewTakesKeysWheelAndAutoscale) {
    view->SendMessage(WM_KEYUP, 36);
    view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, 0), 0);
    view->Autoscale(7);
    view->AlleKurvenAbmelden();
    EXPECT_TRUE(Scope().DieKurvenListe().IsEmpty());
    EXPECT_EQ(view->SendMessage(CnScopeView::kPrintMessage, 0, 0), 1);
    EXPECT_EQ(view->pages.size(), 1u);
}

TEST_F(ScopeViewTest, MouseInputReachesThePanesInScreenCoordinates) {
    // A stand-in pane beside the real ones records what the panes receive; a window below it
    // hears only the right button.
    MouseWitness pane, deep;
    ASSERT_TRUE(pane.Make(Scope().PanesWindow(), 901));
    ASSERT_TRUE(deep.Make(&pane, 902));
    CPoint screen(250, 120);
    view->ClientToScreen(&screen);
    for (UINT message : {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}) {
        view->SendMessage(message, MK_SHIFT, MAKELPARAM(250, 120));
        auto const got = pane.Seen(message);
        ASSERT_EQ(got.size(), 1u) << message;
        EXPECT_EQ(got[0].first, WPARAM(MK_SHIFT));
        EXPECT_EQ(got[0].second, MAKELPARAM(screen.x, screen.y));
        EXPECT_TRUE(deep.Seen(message).empty()) << message;
    }
    // The panes answer a right click with their context menu: nobody chooses here.
    platform::ui::SetUnattended(true);
    view->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(250, 120));
    platform::ui::SetUnattended(false);
    for (MouseWitness* wnd : {&pane, &deep}) {
        auto const got = wnd->Seen(WM_RBUTTONDOWN);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].second, MAKELPARAM(250, 120));
    }
}

TEST(TraceonLibrary, TextsComeFromTheLibraryWhateverModuleIsCurrent) {
    HINSTANCE const caller = AfxGetResourceHandle();
    // The test program is the current module meanwhile.
    HINSTANCE const program = platform::ModuleFromAddress(reinterpret_cast<void const*>(&Shell));
    AfxSetResourceHandle(program);
    EXPECT_EQ(platform::LoadLibraryOwnString(TraceonInstance(), 35), CString(L"No data present."));
    EXPECT_EQ(platform::LoadLibraryOwnString(TraceonInstance(), 89),
              CString(L"Please close and re-open the scope\nto make the changed settings work."));
    EXPECT_TRUE(platform::LoadLibraryOwnString(TraceonInstance(), 9999).IsEmpty());
    EXPECT_EQ(TraceonLoadString(19), CString(L"Scope options"));
    EXPECT_TRUE(TraceonLoadString(9999).IsEmpty());
    CString text;
    TraceonFormatString(text, 34, L"/tmp/a&b.png");
    EXPECT_EQ(text, CString(L"Error opening /tmp/a&b.png!"));
    EXPECT_EQ(AfxGetResourceHandle(), program);
    AfxSetResourceHandle(caller);
    EXPECT_NE(TraceonInstance(), program);
}

// The plot control's texts exist in English only: every other language shows the English ones.
TEST(TraceonLibrary, TextsShowInEnglishWhateverTheLanguage) {
    struct Case {
        unsigned id;
        wchar_t const* text;
    } const cases[] = {
        {24, L"Division of y axis has to be in range 6 ... 12"},
        {35, L"No data present."},
        {90, L"Couldn't register window class for ScopeContainerWindow! (Already registered?)"},
        {91, L"Failed to create Scope window!"},
        {92, L"Error creating metafile for Scope pane!"},
    };
    for (LANGID language : {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
        platform::SetResourceLanguage(language);
        for (Case const& c : cases)
            EXPECT_EQ(platform::LoadLibraryOwnString(TraceonInstance(), c.id), CString(c.text))
                << language << " " << c.id;
    }
    platform::SetResourceLanguage(0);
}

}  // namespace

namespace {

TEST_F(ScopeViewTest, RealInputReachesTheScopeAndThePanes) {
    CTestItem a(0, 100, 0, 12);
    view->NeueKurveAnmelden(&a, false, 2, 0, 0);
    view->Autoscale(7);
    view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    ASSERT_EQ(Scope().YSkalaMin, 2);
    platform::ui::SendKey(view->GetSafeHwnd(), VK_HOME);
    EXPECT_EQ(Scope().YSkalaMin, 0);

    MouseWitness pane;
    ASSERT_TRUE(pane.Make(Scope().PanesWindow(), 901));
    CPoint screen(240, 130);
    view->ClientToScreen(&screen);
    LPARAM const atScreen = MAKELPARAM(screen.x, screen.y);
    platform::ui::SendMouseMove(view->GetSafeHwnd(), 240, 130);
    platform::ui::SendClick(view->GetSafeHwnd(), 240, 130);
    // The panes answer a right click with their context menu: nobody chooses here.
    platform::ui::SetUnattended(true);
    platform::ui::SendRightClick(view->GetSafeHwnd(), 240, 130);
    platform::ui::SetUnattended(false);
    platform::ui::PumpPending();
    using Seen = std::vector<std::pair<WPARAM, LPARAM>>;
    ASSERT_FALSE(pane.Seen(WM_MOUSEMOVE).empty());
    EXPECT_EQ(pane.Seen(WM_MOUSEMOVE).back().second, atScreen);
    EXPECT_EQ(pane.Seen(WM_LBUTTONDOWN), (Seen{{MK_LBUTTON, atScreen}}));
    EXPECT_EQ(pane.Seen(WM_LBUTTONUP), (Seen{{0, atScreen}}));
    EXPECT_EQ(pane.Seen(WM_RBUTTONDOWN), (Seen{{MK_RBUTTON, MAKELPARAM(240, 130)}}));
    // After the button release the view has the keyboard focus.
    EXPECT_EQ(CWnd::GetFocus(), view);
}

}  // namespace
