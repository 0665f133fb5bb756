// Frames, views, documents and their templates, menus, toolbars, status bars and docking panes.

#include "platform/core/DynamicLibrary.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"
#include "platform/testing/PictureFolder.h"
#include "platform/testing/Waiting.h"
#include "platform/ui/Document.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ImageResources.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuImages.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTimer>

#include <filesystem>
#include <string>
#include <vector>

// Named, so that the run-time class functions of the test classes are not unused statics.
namespace frame_tests {

// Each id stands for one outcome of command routing. kRouted is in the maps of the view, document,
// frame and application, kDisabledByView only in the view's, kCheckedByDoc only in the document's,
// kFrameHandled only in the frame's and kNoHandler in none. A new id must stay outside 700 to 710,
// which TestFrame maps as a range.
constexpr UINT kRouted = 500;
constexpr UINT kDisabledByView = 600;
constexpr UINT kCheckedByDoc = 601;
constexpr UINT kNoHandler = 602;
constexpr UINT kFrameHandled = 603;

// The OnRouted handlers append their names here, so the order of the entries is the order of the
// routing. It is shared by the whole program, which is why the fixture clears it before each test.
std::vector<std::string> g_route;

class RouteApp : public CWinApp {
public:
    RouteApp() : CWinApp(L"FrameTests") {}
    // TRUE from an ON_COMMAND_EX handler marks the command as handled and ends the routing. The
    // application comes last, so this answer makes the frame's WM_COMMAND return 1 after the
    // others have declined.
    BOOL OnRouted(UINT) {
        g_route.push_back("app");
        return TRUE;
    }

protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RouteApp, CWinApp)
ON_COMMAND_EX(kRouted, OnRouted)
END_MESSAGE_MAP()

class TestDoc : public CDocument {
    // The templates are given only RUNTIME_CLASS(TestDoc) and create the document from it, so the
    // class needs this macro, its IMPLEMENT counterpart and a default constructor.
    DECLARE_DYNCREATE(TestDoc)
public:
    BOOL OnRouted(UINT) {
        // The name is recorded before FALSE sends the command on. With TRUE here the frame and the
        // application would be missing from the route.
        g_route.push_back("document");
        return FALSE;
    }
    // Sets the check and leaves the enabled state alone. Whether the item is enabled then depends
    // on whether some class has a command handler for the id.
    void OnUpdateChecked(CCmdUI* ui) { ui->SetCheck(1); }
    // The empty body is intended to be reached by routing only: its entry in the message map is
    // what keeps kCheckedByDoc enabled. Without that entry the item would be checked but greyed,
    // and the menu and toolbar checks would fail.
    void OnChecked() {}
    // Stores the raw bytes of value, so a file holds exactly sizeof(int) bytes. A read that gets
    // fewer throws, as a pointer in the MFC manner, and OnOpenDocument turns that into FALSE. With
    // a four-byte int, a file cut to 2 bytes gives 2 != 4 and fails.
    void Serialize(CFile& file, BOOL storing) override {
        if (storing)
            file.Write(&value, sizeof(value));
        else if (file.Read(&value, sizeof(value)) != sizeof(value))
            throw new CFileException(CFileException::endOfFile);
    }
    // Starts at 0, so a document that reads 1234 back must have got it from the file.
    int value = 0;

protected:
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestDoc, CDocument)
BEGIN_MESSAGE_MAP(TestDoc, CDocument)
ON_COMMAND_EX(kRouted, OnRouted)
ON_COMMAND(kCheckedByDoc, OnChecked)
ON_UPDATE_COMMAND_UI(kCheckedByDoc, OnUpdateChecked)
END_MESSAGE_MAP()

class TestView : public CView {
    DECLARE_DYNCREATE(TestView)
public:
    // The background is filled first, since the fill would otherwise cover the text. The counter
    // at the end lets a test see that a paint message got this far.
    void OnDraw(CDC* pDC) override {
        CRect client;
        GetClientRect(&client);
        pDC->FillSolidRect(&client, RGB(255, 255, 255));
        pDC->TextOut(10, 10, CString(L"A view"));
        ++draws;
    }
    // Records the hint before passing the call to the base class, which still does its normal
    // work. Creating a view through a template gives one entry here, so tests interested in a
    // later update clear the list first.
    void OnUpdate(CView* sender, LPARAM hint, CObject* pHint) override {
        updates.push_back(hint);
        CView::OnUpdate(sender, hint, pHint);
    }
    // Declines after recording, so the command goes on to the document. The view stands first in
    // the expected route because the frame offers commands to its active view before handling them
    // itself.
    BOOL OnRouted(UINT) {
        g_route.push_back("view");
        return FALSE;
    }
    // An update handler that disables wins over the presence of a command handler: kDisabledByView
    // has OnDisabled in the map and is still shown greyed.
    void OnUpdateDisabled(CCmdUI* ui) { ui->Enable(FALSE); }
    // Exists to prove it is not called. A click on the disabled toolbar button has to leave the
    // counter at 0.
    void OnDisabled() { ++disabledCommands; }
    int draws = 0;
    int disabledCommands = 0;
    std::vector<LPARAM> updates;

protected:
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestView, CView)
BEGIN_MESSAGE_MAP(TestView, CView)
ON_COMMAND_EX(kRouted, OnRouted)
ON_COMMAND(kDisabledByView, OnDisabled)
ON_UPDATE_COMMAND_UI(kDisabledByView, OnUpdateDisabled)
END_MESSAGE_MAP()

class TestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(TestFrame)
public:
    // Recorded third, after view and document. FALSE lets the application have the command as
    // well.
    BOOL OnRouted(UINT) {
        g_route.push_back("frame");
        return FALSE;
    }
    void OnFrameCommand() { ++frameCommands; }
    // Receives the id because it is mapped with ON_COMMAND_RANGE. Ids 700 to 710 arrive here and
    // are thereby enabled when a popup opens; 720 lies outside and gets no handler.
    void OnPopupCommand(UINT id) { chosen.push_back(id); }
    int frameCommands = 0;
    // Keeps the ids in order of arrival, so a test can tell a command that was posted from one
    // that was merely returned by TrackPopupMenu.
    std::vector<UINT> chosen;

protected:
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(TestFrame, CFrameWnd)
ON_COMMAND_EX(kRouted, OnRouted)
ON_COMMAND(kFrameHandled, OnFrameCommand)
ON_COMMAND_RANGE(700, 710, OnPopupCommand)
END_MESSAGE_MAP()

// A pane whose one child fills it.
class ListPane : public CDockablePane {
public:
    // Can run before the child window exists, since the pane is created first, hence the early
    // return. Afterwards it gives the child the pane's whole client area, each time the layout
    // changes.
    void AdjustLayout() override {
        if (!child.m_hWnd)
            return;
        CRect client;
        GetClientRect(&client);
        child.MoveWindow(&client);
    }
    // Held by value, so the pane must outlive the child's use. The test that needs it creates its
    // window after the pane's own, as the pane is its parent.
    CWnd child;
};

// Gives the child's outer rectangle in the frame's client coordinates, so positions can be
// compared with 0 and with each other wherever the frame stands. With the frame's client origin at
// screen (30, 50), a child at screen (30, 80) yields left 0 and top 30.
CRect RectInFrame(CWnd& frame, CWnd& child) {
    CRect rect;
    child.GetWindowRect(&rect);
    frame.ScreenToClient(&rect);
    return rect;
}

// Gives each test its own application object and a place to leave the frame's handle. A test
// creates the frame with new and does not delete it; destroying the window lets the frame object
// go, so TearDown needs only the handle.
class Frames : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the tests create windows, as the window calls rely on the user interface
        // having been started.
        platform::ui::StartForTests();
        g_route.clear();
    }
    void TearDown() override {
        // Some tests close the frame themselves and some leave the handle null. IsWindow is false
        // in both cases, so nothing is destroyed twice.
        if (::IsWindow(frameHwnd))
            ::DestroyWindow(frameHwnd);
        // Works off what the destruction left in the queue, so that no message from this test
        // arrives during the next one.
        platform::ui::PumpPending();
    }
    RouteApp app;
    // To be set as soon as the frame exists. A test that stops at a failed assertion after that
    // point still gets its window destroyed.
    HWND frameHwnd = nullptr;
};

TEST_F(Frames, TemplateMakesDocumentFrameAndViewByRunTimeClass) {
    auto* docTemplate =
        new CSingleDocTemplate(0, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestFrame), RUNTIME_CLASS(TestView));
    // With this one template registered, OnFileNew has no choice to offer and uses it directly.
    app.AddDocTemplate(docTemplate);
    app.OnFileNew();
    POSITION pos = docTemplate->GetFirstDocPosition();
    ASSERT_NE(pos, nullptr);
    CDocument* doc = docTemplate->GetNextDoc(pos);
    ASSERT_TRUE(doc && doc->IsKindOf(RUNTIME_CLASS(TestDoc)));
    // GetNextView moves the position on as it returns a view. It is null after the last one, which
    // is how the check further down proves that there is a single view.
    POSITION viewPos = doc->GetFirstViewPosition();
    ASSERT_NE(viewPos, nullptr);
    CView* view = doc->GetNextView(viewPos);
    EXPECT_EQ(viewPos, nullptr) << "one view";
    ASSERT_TRUE(view->IsKindOf(RUNTIME_CLASS(TestView)));
    EXPECT_EQ(view->GetDocument(), doc);
    CFrameWnd* frame = view->GetParentFrame();
    ASSERT_TRUE(frame && frame->IsKindOf(RUNTIME_CLASS(TestFrame)));
    // Stored right after the frame's class is confirmed, so the remaining checks may fail without
    // leaving the window behind.
    frameHwnd = frame->m_hWnd;
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_EQ(frame->GetActiveDocument(), doc);
    EXPECT_EQ(doc->GetDocTemplate(), docTemplate);
    // A single-document template gives the bare name. The multi-document template in
    // UpdateAllViewsSkipsTheSender adds a number and gives "Untitled1".
    EXPECT_EQ(doc->GetTitle(), CString(L"Untitled"));
    CString caption;
    frame->GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Untitled"));
    EXPECT_TRUE(frame->IsWindowVisible());
    // The initial update reached the view.
    EXPECT_EQ(static_cast<TestView*>(view)->updates.size(), 1u);
    // Painting is driven by messages, so draws stays 0 until a loop has run for a moment. The
    // number of paints is left open; more than none is enough.
    platform::ui::RunMessageLoop(50);
    EXPECT_GT(static_cast<TestView*>(view)->draws, 0) << "WM_PAINT reaches OnDraw";
}

TEST_F(Frames, CommandsRouteThroughViewDocumentFrameAndApplication) {
    auto* docTemplate =
        new CSingleDocTemplate(0, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestFrame), RUNTIME_CLASS(TestView));
    app.AddDocTemplate(docTemplate);
    app.OnFileNew();
    POSITION pos = docTemplate->GetFirstDocPosition();
    CDocument* doc = docTemplate->GetNextDoc(pos);
    POSITION viewPos = doc->GetFirstViewPosition();
    CFrameWnd* frame = doc->GetNextView(viewPos)->GetParentFrame();
    frameHwnd = frame->m_hWnd;
    // Sent rather than posted, so the route is complete when the call returns. The view, document
    // and frame return FALSE and the application TRUE, which makes the result 1.
    EXPECT_EQ(frame->SendMessage(WM_COMMAND, MAKEWPARAM(kRouted, 0)), 1);
    EXPECT_EQ(g_route, (std::vector<std::string>{"view", "document", "frame", "app"}));
    // An unhandled command reaches everyone and is reported as not handled.
    g_route.clear();
    // Calls the routing directly because here the return value matters: 9999 is in no map of the
    // test classes, so no target takes it.
    EXPECT_FALSE(frame->OnCmdMsg(9999, CN_COMMAND, nullptr, nullptr));
}

// One set of ids is checked twice, first as menu items and then as toolbar buttons, since both get
// their state from the same update handlers. The two are triggered differently: the menu when a
// popup opens, the toolbar on the idle update.
TEST_F(Frames, UpdateUiSetsMenuItemsAndToolbarButtons) {
    auto* docTemplate =
        new CSingleDocTemplate(0, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestFrame), RUNTIME_CLASS(TestView));
    app.AddDocTemplate(docTemplate);
    app.OnFileNew();
    POSITION pos = docTemplate->GetFirstDocPosition();
    CDocument* doc = docTemplate->GetNextDoc(pos);
    POSITION viewPos = doc->GetFirstViewPosition();
    auto* view = static_cast<TestView*>(doc->GetNextView(viewPos));
    auto* frame = static_cast<TestFrame*>(view->GetParentFrame());
    frameHwnd = frame->m_hWnd;

    CMenu bar;
    ASSERT_TRUE(bar.CreateMenu());
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    popup.AppendMenu(MF_STRING, kDisabledByView, L"&Disabled");
    popup.AppendMenu(MF_STRING, kCheckedByDoc, L"&Checked");
    popup.AppendMenu(MF_SEPARATOR);
    popup.AppendMenu(MF_STRING, kNoHandler, L"&Nobody");
    // Appended greyed on purpose. It must come out enabled, which shows that the update sets the
    // state both ways and does not merely grey items.
    popup.AppendMenu(MF_STRING | MF_GRAYED, kFrameHandled, L"&Frame");
    // The popup becomes part of the bar, which destroys it along with itself. Detaching keeps the
    // local CMenu from destroying the same handle when it goes out of scope.
    HMENU popupHandle = popup.Detach();
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popupHandle), L"&Test");
    ASSERT_TRUE(frame->SetMenu(&bar));
    // Without the detach the destructor of bar would destroy a menu the frame still shows. The
    // handle is kept for the comparison at the end.
    HMENU barHandle = bar.Detach();  // the frame's now

    // This is the message a window gets just before a popup is displayed. Sending it runs the
    // updates without opening a menu and waiting for input.
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popupHandle), 0);
    EXPECT_EQ(GetMenuState(popupHandle, kDisabledByView, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED),
              MF_GRAYED | MF_DISABLED);
    // Both flags are masked and only the check may remain: OnUpdateChecked sets the check, and the
    // empty OnChecked keeps the item from being greyed.
    EXPECT_EQ(GetMenuState(popupHandle, kCheckedByDoc, MF_BYCOMMAND) & (MF_CHECKED | MF_GRAYED), MF_CHECKED);
    EXPECT_NE(GetMenuState(popupHandle, kNoHandler, MF_BYCOMMAND) & MF_GRAYED, 0u) << "no handler: disabled";
    EXPECT_EQ(GetMenuState(popupHandle, kFrameHandled, MF_BYCOMMAND) & MF_GRAYED, 0u) << "a handler enables it";

    CToolBar toolBar;
    ASSERT_TRUE(toolBar.CreateEx(frame));
    // The separator takes an index like a button does. The indexes below are therefore 0 disabled,
    // 2 checked, 3 without handler and 4 handled by the frame.
    const UINT buttons[] = {kDisabledByView, ID_SEPARATOR, kCheckedByDoc, kNoHandler, kFrameHandled};
    ASSERT_TRUE(toolBar.SetButtons(buttons, 5));
    EXPECT_EQ(toolBar.CommandToIndex(kCheckedByDoc), 2);
    // A separator has a position but is not found by command, so looking it up gives -1 instead of
    // 1.
    EXPECT_EQ(toolBar.CommandToIndex(ID_SEPARATOR), -1);
    // The TRUE asks for buttons without a handler to be disabled, which is what greys kNoHandler
    // at index 3.
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_NE(toolBar.GetButtonStyle(0) & TBBS_DISABLED, 0u);
    EXPECT_NE(toolBar.GetButtonStyle(2) & TBBS_CHECKED, 0u);
    EXPECT_EQ(toolBar.GetButtonStyle(2) & TBBS_DISABLED, 0u);
    EXPECT_NE(toolBar.GetButtonStyle(3) & TBBS_DISABLED, 0u);
    EXPECT_EQ(toolBar.GetButtonStyle(4) & TBBS_DISABLED, 0u);
    // A click on an enabled button is a WM_COMMAND to the frame; a disabled one does nothing.
    EXPECT_TRUE(toolBar.ClickButton(kFrameHandled));
    // The refused click is made before the queue is pumped. Had it posted a command after all,
    // disabledCommands would show it below.
    EXPECT_FALSE(toolBar.ClickButton(kDisabledByView));
    // The accepted click only becomes a command once its message has been dispatched, so
    // frameCommands is read after this.
    platform::ui::PumpPending();
    EXPECT_EQ(frame->frameCommands, 1);
    EXPECT_EQ(view->disabledCommands, 0);
    EXPECT_EQ(::GetMenu(frameHwnd), barHandle);
    // The toolbar is a local object while the frame lives until TearDown. Its window is destroyed
    // here so that no child window outlives the object behind it.
    toolBar.DestroyWindow();
}

// A shown frame and a popup of 700 "First", 720 greyed and 702 "Third".
void FrameWithPopup(const wchar_t* title, TestFrame*& frame, CMenu& menu, HWND& frameHwnd) {
    // The results go out through references because ASSERT macros need a function returning void.
    // A failed assertion leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    frame = new TestFrame;
    ASSERT_TRUE(frame->Create(nullptr, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 320, 240)));
    // Filled before the menu is built. The caller passes the fixture's member, so TearDown finds
    // the frame even if creating the menu fails.
    frameHwnd = frame->m_hWnd;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 700, L"First");
    // Greyed when appended and, at 720, outside TestFrame's range of 700 to 710. The update on
    // opening therefore finds no handler and does not enable it.
    menu.AppendMenu(MF_STRING | MF_GRAYED, 720, L"Greyed");
    menu.AppendMenu(MF_STRING, 702, L"Third");
}

TEST_F(Frames, PopupMenuChoiceArrivesAsCommandOrIsReturned) {
    TestFrame* frame = nullptr;
    CMenu menu;
    ASSERT_NO_FATAL_FAILURE(FrameWithPopup(L"popup", frame, menu, frameHwnd));

    // Has to be arranged before TrackPopupMenu, which does not return until the menu is closed.
    // The action runs from inside that call.
    platform::ui::WhenPopupMenuOpens([] { EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(702)); });
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 60, 60, frame));
    // Checked before pumping: the choice is made and the menu closed, yet the command still waits
    // in the queue.
    EXPECT_TRUE(frame->chosen.empty()) << "the command is posted, not sent";
    platform::ui::PumpPending();
    EXPECT_EQ(frame->chosen, std::vector<UINT>{702});

    platform::ui::WhenPopupMenuOpens([] {
        // Without a handler the frame's update leaves it disabled.
        EXPECT_FALSE(platform::ui::ChooseFromOpenPopupMenu(720)) << "greyed items cannot be chosen";
        // The refused choice of 720 leaves the menu open, so a second choice in the same action
        // can still succeed.
        EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(700));
    });
    // With TPM_RETURNCMD the result is the chosen id instead of a plain success value, so it is
    // compared with 700.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 60, 60, frame), 700);
    platform::ui::PumpPending();
    EXPECT_EQ(frame->chosen, std::vector<UINT>{702}) << "TPM_RETURNCMD sends nothing";
}

// Covers the timing of the helper rather than the menu: the action must wait for a menu that opens
// later, must not leave one open after a refused choice, and must run even if none opens.
TEST_F(Frames, AChoiceWaitsForAMenuThatOpensLateAndAFailedOneClosesTheMenu) {
    TestFrame* frame = nullptr;
    CMenu menu;
    ASSERT_NO_FATAL_FAILURE(FrameWithPopup(L"late popup", frame, menu, frameHwnd));

    // The menu opens well after the first checks: the choice is made only once it is open.
    struct Case {
        // The columns are the id to choose, whether the choice should succeed, and what
        // TrackPopupMenu should return. The greyed 720 gives false and 0, as for a menu closed
        // without a choice.
        UINT choose;
        bool chosen;
        UINT returned;
    };
    for (const Case c : {Case{702, true, 702}, Case{720, false, 0}}) {
        SCOPED_TRACE(c.choose);
        // Starts as the opposite of the expected value, so a callback that does not run cannot
        // pass for the right answer. returned starts at 1 for the same reason, as 1 is neither 702
        // nor 0.
        bool chosen = !c.chosen;
        bool ended = false;
        UINT returned = 1;
        platform::ui::WhenPopupMenuOpens([&] { chosen = platform::ui::ChooseFromOpenPopupMenu(c.choose); });
        // Opens the menu from a timer, 150 ms after the action was arranged. The lambdas refer to
        // locals of this loop pass, so the pass must not end before ended is set.
        QTimer::singleShot(150, [&] {
            returned = menu.TrackPopupMenu(TPM_RETURNCMD, 60, 60, frame);
            ended = true;
        });
        // The limit is generous because it matters only on failure. A menu left open by the
        // refused choice would keep TrackPopupMenu from returning, and this wait would then run
        // out.
        ASSERT_TRUE(platform::testing::PumpUntil([&] { return ended; }, std::chrono::seconds(20)))
            << "a greyed choice leaves no menu open";
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(returned, c.returned);
        EXPECT_FALSE(platform::ui::PopupMenuOpen());
    }

    // No menu at all: the action still runs once the time is up.
    bool ran = false;
    // The last argument limits the wait for a menu. As nothing opens one here, the action runs at
    // that limit, and ran becomes true only if it really sees no open menu.
    platform::ui::WhenPopupMenuOpens([&] { ran = !platform::ui::PopupMenuOpen(); }, 100);
    EXPECT_TRUE(platform::testing::PumpUntil([&] { return ran; }));
}

// Images are tied to command ids: the buttons of a registered toolbar template take their images
// from a bitmap in order, and a menu item with the same id shows that image.
TEST_F(Frames, MenuItemsShowTheImagesOfAToolbarsButtons) {
    // Two 16 x 15 images, magenta clear: a red and a blue block.
    std::string xpm = "/* XPM */\nstatic const char* b[] = {\n\"32 15 3 1\",\n\"  c #ff00ff\",\n\"r c #e02020\",\n"
                      "\"u c #2040e0\",\n";
    // Each row is 2 + 12 + 4 + 12 + 2 = 32 characters, the width of two images. Columns 0 to 15
    // hold the red block and 16 to 31 the blue one, each with two clear columns at either side.
    // Row 14 closes the array instead of adding a comma.
    for (int y = 0; y < 15; ++y)
        xpm += "\"" + std::string(2, ' ') + std::string(12, 'r') + std::string(4, ' ') + std::string(12, 'u') +
               std::string(2, ' ') + (y < 14 ? "\",\n" : "\"\n};\n");
    // The registrations are locals of the test, so they stand while the ids are looked up and the
    // menu is open. The bitmap has a different id from the toolbar template, which is why it has
    // to be named explicitly below.
    const platform::ui::ImageResourceRegistration bitmap(platform::ui::ImageResourceKind::Bitmap, 31181, xpm.data(),
                                                         xpm.size());
    const ToolBarTemplate images{16, 15, {31700, ID_SEPARATOR, 31701}};
    const platform::ui::ToolBarTemplateRegistration toolBar(31180, images);
    // The same template under an id for which there is no bitmap. It separates the failure for a
    // missing image from the one for a missing toolbar.
    const platform::ui::ToolBarTemplateRegistration withoutBitmap(31182, images);
    EXPECT_FALSE(platform::ui::AddToolBarForImageCollection(31179)) << "no such toolbar";
    EXPECT_FALSE(platform::ui::AddToolBarForImageCollection(31182)) << "no bitmap of its own";
    // Shows that the two failed calls have added nothing, so the images found afterwards come from
    // the successful one.
    EXPECT_FALSE(platform::ui::HasMenuImage(31700));
    // The second argument supplies the bitmap's id. Template 31180 has no bitmap under its own
    // number, just like 31182, which failed without that argument.
    ASSERT_TRUE(platform::ui::AddToolBarForImageCollection(31180, 31181));
    EXPECT_TRUE(platform::ui::HasMenuImage(31700));
    // The bitmap has two images for three entries. 31700 takes the first and 31701 the second; if
    // the separator used one up, nothing would be left for 31701.
    EXPECT_TRUE(platform::ui::HasMenuImage(31701)) << "the separator takes no image";
    EXPECT_FALSE(platform::ui::HasMenuImage(31702));

    auto* frame = new TestFrame;
    ASSERT_TRUE(frame->Create(nullptr, L"images", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 320, 240)));
    frameHwnd = frame->m_hWnd;
    CMenu menu;
    CMenu sub;
    ASSERT_TRUE(menu.CreatePopupMenu() && sub.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 31700, L"Red");
    // 705 lies in TestFrame's command range, so it is enabled and can be chosen to close the menu.
    // It belongs to no toolbar and therefore has no image.
    menu.AppendMenu(MF_STRING, 705, L"Plain");
    sub.AppendMenu(MF_STRING, 31701, L"Blue");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), L"More");
    // The items' images are asked for while the menu is open, so the checks run inside the action,
    // and the choice that closes the menu comes last.
    platform::ui::WhenPopupMenuOpens([] {
        EXPECT_TRUE(platform::ui::OpenPopupMenuItemHasImage(31700));
        EXPECT_TRUE(platform::ui::OpenPopupMenuItemHasImage(31701)) << "submenus too";
        EXPECT_FALSE(platform::ui::OpenPopupMenuItemHasImage(705));
        EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(705));
    });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 60, 60, frame), 705);
}

// Checks that the bars and the view divide the frame's client area without gaps: the toolbar at
// the top, the status bar at the bottom and the view between, each edge equal to its neighbour's.
TEST_F(Frames, ToolbarStatusBarAndViewDoNotOverlap) {
    auto* frame = new TestFrame;
    CCreateContext context;
    // Naming a view class in the context makes the frame create the view while it is being
    // created. It gets the id AFX_IDW_PANE_FIRST, by which it is found below.
    context.m_pNewViewClass = RUNTIME_CLASS(TestView);
    ASSERT_TRUE(frame->Create(nullptr, L"layout", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 480, 360), nullptr,
                              nullptr, 0, &context));
    frameHwnd = frame->m_hWnd;
    HMENU bar = platform::ui::BuildMenu({{MF_POPUP, 0, L"&File", {{MF_STRING, ID_APP_EXIT, L"E&xit", {}}}}});
    ASSERT_TRUE(::SetMenu(frameHwnd, bar));
    CToolBar toolBar;
    ASSERT_TRUE(toolBar.CreateEx(frame));
    const UINT buttons[] = {kFrameHandled, ID_SEPARATOR, kNoHandler};
    toolBar.SetButtons(buttons, 3);
    toolBar.SetButtonText(0, L"Go");
    CStatusBar statusBar;
    ASSERT_TRUE(statusBar.Create(frame));
    // The separator makes the first pane the one for messages, which takes the remaining width.
    // The second is a pane with its own id and gets a fixed width of 60 next.
    const UINT indicators[] = {ID_SEPARATOR, 0xE701};
    ASSERT_TRUE(statusBar.SetIndicators(indicators, 2));
    statusBar.SetPaneInfo(1, 0xE701, SBPS_NORMAL, 60);
    // The idle message's text lands in pane 0, so the status bar has to exist before this call.
    frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    EXPECT_EQ(statusBar.GetPaneText(0), CString(L"Ready"));
    EXPECT_EQ(statusBar.CommandToIndex(0xE701), 1);
    // The menu, toolbar and status bar were added after the frame's first layout, when the view
    // still had all the room. This lays everything out again before the positions are read.
    frame->RecalcLayout();
    platform::ui::RunMessageLoop(50);

    CRect client;
    frame->GetClientRect(&client);
    CWnd* view = frame->GetDlgItem(AFX_IDW_PANE_FIRST);
    ASSERT_NE(view, nullptr);
    // The three rectangles are converted to the frame's client coordinates, so they can be
    // compared directly with each other and with the client rectangle.
    const CRect tool = RectInFrame(*frame, toolBar);
    const CRect status = RectInFrame(*frame, statusBar);
    const CRect area = RectInFrame(*frame, *view);
    EXPECT_EQ(tool.top, 0);
    EXPECT_GT(tool.Height(), 0);
    EXPECT_EQ(tool.Width(), client.Width());
    EXPECT_EQ(area.top, tool.bottom);
    EXPECT_EQ(area.bottom, status.top);
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_GT(status.Height(), 0);
    EXPECT_EQ(area.Width(), client.Width());
    // The menu bar lies outside the client area.
    CRect window;
    frame->GetWindowRect(&window);
    CPoint origin(0, 0);
    // Moves the client area's own corner to screen coordinates. It must lie below the window's top
    // edge, since the caption and the menu bar stand between the two.
    frame->ClientToScreen(&origin);
    EXPECT_GT(origin.y, window.top);
    // The stretching first pane ends where the fixed one of 60 pixels begins.
    CRect first;
    CRect second;
    statusBar.GetItemRect(0, &first);
    statusBar.GetItemRect(1, &second);
    EXPECT_EQ(second.Width(), 60);
    // Allows a gap between the panes but no overlap.
    EXPECT_LE(first.right, second.left);
    // Hiding the toolbar gives its room to the view.
    frame->ShowControlBar(&toolBar, FALSE, FALSE);
    // The last argument of ShowControlBar asks for no delay, so the view already starts at 0 when
    // the call returns, without a message loop in between.
    EXPECT_EQ(RectInFrame(*frame, *view).top, 0);

    const std::filesystem::path png = std::filesystem::path(::testing::TempDir()) / "frame-layout.png";
    // The toolbar is shown again so that the picture contains the full layout.
    frame->ShowControlBar(&toolBar, TRUE, FALSE);
    platform::ui::RunMessageLoop(50);
    ASSERT_TRUE(platform::ui::RenderToPng(*frame, png.wstring().c_str()));
    // Guards against an empty or broken picture file only; its contents are not compared.
    EXPECT_GT(std::filesystem::file_size(png), 100u);
    toolBar.DestroyWindow();
    statusBar.DestroyWindow();
}

// Follows one docked pane through its life: created and docked, filled by its child, resized with
// the frame and hidden. The view beside it must take up exactly the room that the pane leaves.
TEST_F(Frames, DockingPaneShowsItsChildBesideTheView) {
    auto* frame = new TestFrame;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(TestView);
    ASSERT_TRUE(frame->Create(nullptr, L"panes", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300), nullptr,
                              nullptr, 0, &context));
    frameHwnd = frame->m_hWnd;
    // Docking is enabled for the frame before a pane is docked to it, and for the pane itself
    // further down.
    frame->EnableDocking(CBRS_ALIGN_ANY);
    ListPane pane;
    ASSERT_TRUE(pane.Create(L"Modules", frame, CRect(0, 0, 150, 200), TRUE, 1234,
                            WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_FLOAT_MULTI));
    // Deliberately created at 10 x 10, so the later match with the pane's client area can only
    // come from AdjustLayout.
    ASSERT_TRUE(pane.child.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &pane, 2));
    pane.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockPane(&pane);
    pane.AdjustLayout();
    platform::ui::RunMessageLoop(50);

    EXPECT_TRUE(pane.IsVisible());
    EXPECT_GT(pane.GetCaptionHeight(), 0);
    CRect paneClient;
    pane.GetClientRect(&paneClient);
    CRect childRect;
    pane.child.GetWindowRect(&childRect);
    // The child's rectangle is read in screen coordinates and moved into the pane's client
    // coordinates, where filling the pane means equality with its client rectangle.
    pane.ScreenToClient(&childRect);
    EXPECT_EQ(childRect, paneClient) << "the child fills the pane";
    EXPECT_TRUE(pane.child.IsWindowVisible());
    // A window inside the pane's child stands in the pane too; the frame's view in none.
    CWnd inner;
    ASSERT_TRUE(inner.CreateEx(0, nullptr, nullptr, WS_CHILD, CRect(0, 0, 5, 5), &pane.child, 3));
    // The lookup takes a window at any depth: inner is two levels below the pane and gives the
    // same answer as the pane's direct child.
    EXPECT_EQ(CDockablePane::Containing(&inner), &pane);
    EXPECT_EQ(CDockablePane::Containing(&pane.child), &pane);
    EXPECT_EQ(CDockablePane::Containing(frame->GetDlgItem(AFX_IDW_PANE_FIRST)), nullptr);
    // A null window is accepted and stands in no pane.
    EXPECT_EQ(CDockablePane::Containing(nullptr), nullptr);
    inner.DestroyWindow();
    const CRect paneRect = RectInFrame(*frame, pane);
    CWnd* view = frame->GetDlgItem(AFX_IDW_PANE_FIRST);
    const CRect viewRect = RectInFrame(*frame, *view);
    EXPECT_EQ(paneRect.left, 0);
    // A pane docked at the left keeps the width it was created with. Its height follows the frame,
    // so the 200 given at creation does not last, as the check after the resize shows.
    EXPECT_EQ(paneRect.Width(), 150);
    EXPECT_EQ(viewRect.left, paneRect.right);
    // A taller frame makes a taller pane, whose child follows through AdjustLayout.
    frame->MoveWindow(0, 0, 500, 400);
    platform::ui::RunMessageLoop(50);
    pane.GetClientRect(&paneClient);
    pane.child.GetWindowRect(&childRect);
    pane.ScreenToClient(&childRect);
    EXPECT_EQ(childRect, paneClient);
    // The frame grew from 300 to 400 high, so the pane must now be taller than the 200 it was
    // created with.
    EXPECT_GT(RectInFrame(*frame, pane).Height(), 200);

    const std::filesystem::path png = std::filesystem::path(::testing::TempDir()) / "frame-pane.png";
    EXPECT_TRUE(platform::ui::RenderToPng(*frame, png.wstring().c_str()));

    pane.ShowPane(FALSE, FALSE, FALSE);
    EXPECT_FALSE(pane.IsVisible());
    EXPECT_EQ(RectInFrame(*frame, *view).left, 0) << "a hidden pane leaves its room to the view";
    // The pane is a local object and the frame is destroyed later, in TearDown, so its window goes
    // first.
    pane.DestroyWindow();
}

// The order of the steps matters, since each builds on the group left by the one before: attach,
// click a tab, rename, detach the first pane, build a group of three and destroy its first pane.
// Index 0 is the group's host, and the indexes move down when it leaves.
TEST_F(Frames, TabbedPanesShareOnePlaceAndTheTabsChooseThePane) {
    auto* frame = new TestFrame;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(TestView);
    ASSERT_TRUE(frame->Create(nullptr, L"tabbed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300), nullptr,
                              nullptr, 0, &context));
    frameHwnd = frame->m_hWnd;
    frame->EnableDocking(CBRS_ALIGN_ANY);
    constexpr DWORD kLeft = WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_FLOAT_MULTI;
    ListPane favourites;
    ListPane tree;
    ListPane output;
    ASSERT_TRUE(tree.Create(L"Tree", frame, CRect(0, 0, 150, 200), TRUE, 1301, kLeft));
    ASSERT_TRUE(favourites.Create(L"Favourites", frame, CRect(0, 0, 150, 200), TRUE, 1302, kLeft));
    ASSERT_TRUE(output.Create(L"Output", frame, CRect(0, 0, 200, 80), TRUE, 1303,
                              WS_CHILD | WS_VISIBLE | CBRS_BOTTOM | CBRS_FLOAT_MULTI));
    // Docked in this order, tree and favourites each take 150 pixels at the left, which puts the
    // view at 300. The output pane at the bottom does not change that.
    for (ListPane* pane : {&tree, &favourites, &output}) {
        pane->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockPane(pane);
    }
    CWnd* view = frame->GetDlgItem(AFX_IDW_PANE_FIRST);
    EXPECT_EQ(RectInFrame(*frame, *view).left, 300) << "two panes side by side before they are tabbed";

    CDockablePane* group = nullptr;
    // The pane passed in becomes the host and comes first in the group, although tree was docked
    // first. Tree joins as index 1 and, with TRUE for activation, is the one shown.
    EXPECT_EQ(tree.AttachToTabWnd(&favourites, DM_SHOW, TRUE, &group), &favourites);
    EXPECT_EQ(group, &favourites);
    // Null reports that nothing was changed, both for a pane that is already in the group and for
    // one attached to itself.
    EXPECT_EQ(tree.AttachToTabWnd(&favourites, DM_SHOW), nullptr) << "already in the group";
    EXPECT_EQ(favourites.AttachToTabWnd(&favourites, DM_SHOW), nullptr);
    platform::ui::RunMessageLoop(50);
    ASSERT_TRUE(tree.IsTabbed() && favourites.IsTabbed());
    EXPECT_FALSE(output.IsTabbed());
    // The group is listed in tab order, so this order also decides what the indexes of
    // GetActiveTab and of the strip mean.
    EXPECT_EQ(tree.GetTabGroup(), (std::vector<CDockablePane*>{&favourites, &tree}));
    EXPECT_EQ(tree.GetActiveTab(), 1);
    EXPECT_TRUE(tree.IsVisible());
    EXPECT_FALSE(favourites.IsVisible()) << "only the chosen tab's pane shows";
    // The strip is a tab control behind a more general pointer. The cast checks that before items
    // are counted, and both members return the same strip.
    auto* strip = dynamic_cast<CTabCtrl*>(tree.GetTabStrip());
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip, favourites.GetTabStrip());
    ASSERT_EQ(strip->GetItemCount(), 2);
    EXPECT_EQ(strip->GetCurSel(), 1);
    const CRect treeRect = RectInFrame(*frame, tree);
    const CRect stripRect = RectInFrame(*frame, *strip);
    EXPECT_EQ(treeRect.left, 0);
    EXPECT_EQ(treeRect.Width(), 150);
    // The strip lies directly below the shown pane, so the pane's height plus the strip's makes up
    // the group's height.
    EXPECT_EQ(stripRect.top, treeRect.bottom) << "the tabs run along the bottom of the group";
    EXPECT_EQ(stripRect.left, 0);
    EXPECT_EQ(stripRect.Width(), 150);
    EXPECT_GT(stripRect.Height(), 0);
    CRect frameClient;
    frame->GetClientRect(&frameClient);
    EXPECT_EQ(stripRect.bottom, frameClient.bottom) << "the group keeps the full height of its side";
    // Two panes side by side took 2 x 150 = 300. The group takes 150, the width of one.
    EXPECT_EQ(RectInFrame(*frame, *view).left, 150) << "the group takes one place";
    // The hidden member is kept at the same rectangle as the shown one, so switching tabs moves
    // nothing.
    EXPECT_EQ(RectInFrame(*frame, favourites), treeRect);

    const std::filesystem::path png = std::filesystem::path(::testing::TempDir()) / "frame-tabbed-panes.png";
    EXPECT_TRUE(platform::ui::RenderToPng(*frame, png.wstring().c_str()));

    // A click on the first tab shows its pane.
    CRect first;
    ASSERT_TRUE(strip->GetItemRect(0, &first));
    // GetItemRect answers in the strip's client coordinates, which are passed on here together
    // with the strip's handle. The middle of the tab avoids its borders.
    platform::ui::SendClick(strip->m_hWnd, first.CenterPoint().x, first.CenterPoint().y);
    platform::ui::RunMessageLoop(50);
    EXPECT_EQ(tree.GetActiveTab(), 0);
    EXPECT_TRUE(favourites.IsVisible());
    EXPECT_FALSE(tree.IsVisible());
    EXPECT_EQ(RectInFrame(*frame, favourites), treeRect);

    // A changed caption is the tab's text after the next layout.
    tree.SetWindowText(L"System");
    // The strip takes its texts from the panes during layout, so the new caption shows on the tab
    // after this call.
    frame->RecalcLayout();
    wchar_t text[32] = {};
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    // One less than the buffer's 32 characters, so the zero at the end survives any length of
    // text.
    item.cchTextMax = 31;
    ASSERT_TRUE(strip->GetItem(1, &item));
    EXPECT_STREQ(text, L"System");

    // The group's first pane leaves: the other one is alone again, with its own place.
    favourites.DetachFromTabWnd();
    platform::ui::RunMessageLoop(50);
    EXPECT_FALSE(tree.IsTabbed());
    EXPECT_FALSE(favourites.IsTabbed());
    EXPECT_EQ(tree.GetTabStrip(), nullptr);
    EXPECT_TRUE(tree.IsVisible());
    EXPECT_TRUE(favourites.IsVisible());
    EXPECT_EQ(RectInFrame(*frame, *view).left, 300);
    // A pane outside a group has no tab index, and choosing a tab on it is refused.
    EXPECT_EQ(tree.GetActiveTab(), -1);
    EXPECT_FALSE(tree.SetActiveTab(0));

    // A group of three where the first pane is destroyed carries on with the other two.
    ASSERT_EQ(tree.AttachToTabWnd(&favourites, DM_SHOW, FALSE), &favourites);
    ListPane third;
    ASSERT_TRUE(third.Create(L"Third", frame, CRect(0, 0, 150, 200), TRUE, 1304, kLeft));
    frame->DockPane(&third);
    // Any member may be named as the target. Tree was passed, but the result is the host,
    // favourites, and third is added at the end as index 2.
    ASSERT_EQ(third.AttachToTabWnd(&tree, DM_SHOW, TRUE), &favourites);
    EXPECT_EQ(third.GetActiveTab(), 2);
    // Destroying the host's window must not take the group along. Tree moves up to host and the
    // active index goes from 2 to 1, while the pane shown stays third.
    favourites.DestroyWindow();
    platform::ui::RunMessageLoop(50);
    EXPECT_EQ(third.GetTabGroup(), (std::vector<CDockablePane*>{&tree, &third}));
    EXPECT_EQ(third.GetTabGroupHost(), &tree);
    EXPECT_EQ(third.GetActiveTab(), 1);
    EXPECT_TRUE(third.IsVisible());
    EXPECT_FALSE(tree.IsVisible());
    ASSERT_NE(third.GetTabStrip(), nullptr);
    EXPECT_EQ(static_cast<CTabCtrl*>(third.GetTabStrip())->GetItemCount(), 2);
    EXPECT_EQ(RectInFrame(*frame, *view).left, 150);
    // Done through tree, which is hidden at this point: a member can switch the group to itself
    // without being the one shown.
    ASSERT_TRUE(tree.SetActiveTab(0));
    EXPECT_TRUE(tree.IsVisible());
    EXPECT_FALSE(third.IsVisible());
}

TEST_F(Frames, ClosingTheMainFrameEndsTheMessageLoop) {
    auto* frame = new TestFrame;
    ASSERT_TRUE(frame->Create(nullptr, L"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 200, 100)));
    frameHwnd = frame->m_hWnd;
    // Marks the frame as the application's main window. That is what makes its closing end the
    // loop; closing any other frame would not.
    AfxSetMainWnd(frame);
    // Posted, so that it is the loop started next that handles it.
    frame->PostMessage(WM_CLOSE);
    // The result is the exit code 0. The argument limits the run, so a loop that did not end would
    // not hang the test, and the window check after it would fail.
    EXPECT_EQ(platform::ui::RunMessageLoop(2000), 0);
    EXPECT_FALSE(::IsWindow(frameHwnd));
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

// ---- Menus ----

TEST(Menus, ItemsAreFoundByPositionAndByCommandInsidePopups) {
    CMenu bar;
    ASSERT_TRUE(bar.CreateMenu());
    // A plain handle without a CMenu around it. Once appended it belongs to the bar, and it is
    // kept here to look into the popup directly.
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 10, L"&Open");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING, 11, L"&Close");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
    bar.AppendMenu(MF_STRING, 20, L"&Help");

    EXPECT_EQ(bar.GetMenuItemCount(), 2);
    // The id of an item that opens a popup is -1, the same answer as for a position outside the
    // menu, while a separator's is 0. Code that tells items apart by id depends on these values.
    EXPECT_EQ(bar.GetMenuItemID(0), static_cast<UINT>(-1)) << "a popup";
    EXPECT_EQ(bar.GetMenuItemID(1), 20u);
    EXPECT_EQ(bar.GetMenuItemID(2), static_cast<UINT>(-1)) << "outside";
    EXPECT_EQ(GetMenuItemID(file, 1), 0u) << "a separator";
    // For a popup the state holds the flags in the low byte and the item count above them. Open,
    // the separator and Close make 3.
    EXPECT_EQ(bar.GetMenuState(0, MF_BYPOSITION) >> 8, 3u) << "a popup's state carries its item count";
    CString text;
    // The call is made on the bar although 11 is in the popup, which shows that the search by
    // command descends.
    bar.GetMenuString(11, text, MF_BYCOMMAND);
    EXPECT_EQ(text, CString(L"&Close")) << "by command the search goes into popups";
    EXPECT_EQ(bar.GetMenuState(99, MF_BYCOMMAND), static_cast<UINT>(-1));

    // The return value is the state before the call. The first call therefore answers enabled and
    // the second, which undoes it, greyed; CheckMenuItem below works the same way.
    EXPECT_EQ(bar.EnableMenuItem(11, MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(bar.EnableMenuItem(11, MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(bar.CheckMenuItem(10, MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(bar.CheckMenuItem(10, MF_UNCHECKED), MF_CHECKED);
    // An unknown command gives -1, which cannot be mistaken for the previous state MF_ENABLED.
    EXPECT_EQ(bar.EnableMenuItem(99, MF_GRAYED), static_cast<UINT>(-1));

    // Called on the bar, yet the item goes into the popup that holds 11. The popup then reads 10,
    // separator, 12, 11, so 12 is at position 2.
    ASSERT_TRUE(bar.InsertMenu(11, MF_BYCOMMAND | MF_STRING, 12, L"&Save"));
    EXPECT_EQ(GetMenuItemID(file, 2), 12u) << "inserted before the item named";
    ASSERT_TRUE(bar.InsertMenu(static_cast<UINT>(-1), MF_BYPOSITION | MF_STRING, 30, L"&End"));
    EXPECT_EQ(bar.GetMenuItemID(2), 30u) << "position -1 appends";
    // Replaces the id along with text and state. Item 12 becomes 13 in the same place, so a second
    // call naming 12 finds nothing and fails.
    ASSERT_TRUE(bar.ModifyMenu(12, MF_BYCOMMAND | MF_STRING | MF_CHECKED, 13, L"Save &as"));
    EXPECT_EQ(GetMenuItemID(file, 2), 13u);
    EXPECT_NE(GetMenuState(file, 13, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_FALSE(bar.ModifyMenu(12, MF_BYCOMMAND | MF_STRING, 14, L"x"));

    // RemoveMenu keeps a popup; DeleteMenu destroys it.
    ASSERT_TRUE(bar.RemoveMenu(0, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(file));
    bar.InsertMenu(0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
    ASSERT_TRUE(bar.DeleteMenu(0, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(file));
    // File is gone; Help and End remain.
    EXPECT_EQ(bar.GetMenuItemCount(), 2);

    // A stand-in object from FromHandle never destroys the menu.
    HMENU loose = CreatePopupMenu();
    // Gives a CMenu for a handle that no CMenu object owns. Asking again for the same handle gives
    // the same object, so it must not be deleted by the caller.
    CMenu* standIn = CMenu::FromHandle(loose);
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(CMenu::FromHandle(loose), standIn);
    EXPECT_FALSE(standIn->DestroyMenu());
    EXPECT_TRUE(IsMenu(loose));
    EXPECT_TRUE(DestroyMenu(loose));
    EXPECT_EQ(CMenu::FromHandle(loose), nullptr);
    EXPECT_FALSE(AppendMenu(loose, MF_STRING, 1, L"gone"));
}

TEST(Menus, TemplatesLoadAsMenus) {
    // The nested braces mirror the menu: an entry marked MF_POPUP carries its own list of items,
    // and the others have an empty one.
    static const std::vector<MenuTemplateItem> items = {
        {MF_POPUP,
         0,
         L"&View",
         {{MF_STRING, 40, L"&Tree", {}}, {MF_SEPARATOR, 0, nullptr, {}}, {MF_STRING | MF_CHECKED, 41, L"&List", {}}}},
    };
    platform::ui::MenuTemplateRegistration registration(4711, items);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(4711));
    // The popup's CMenu is obtained from the loaded menu and is not deleted here.
    CMenu* view = menu.GetSubMenu(0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetMenuItemCount(), 3);
    EXPECT_NE(view->GetMenuState(41, MF_BYCOMMAND) & MF_CHECKED, 0u);
    CMenu missing;
    // An id without a registration makes LoadMenu fail.
    EXPECT_FALSE(missing.LoadMenu(4712));
}

// A registration made from a temporary list keeps the items: the list is gone when the menu
// loads.
TEST(Menus, ATemplateRegisteredFromATemporaryListLoads) {
    // The item list is a temporary that ends with this statement, so a registration that kept only
    // a reference to it would read freed memory in LoadMenu.
    platform::ui::MenuTemplateRegistration registration(
        4713, {{MF_POPUP, 0, L"", {{MF_STRING, 50, L"Copy", {}}, {MF_STRING, 51, L"Paste", {}}}}});
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(4713));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetMenuItemCount(), 2);
    CString text;
    // Comes from the second nested item, so the inner lists and not just the outer one must have
    // been kept.
    popup->GetMenuString(51, text, MF_BYCOMMAND);
    EXPECT_EQ(text, CString(L"Paste"));
}

// Texts given by string id come from the module's string table in the resource language, when
// the menu is loaded and when it is built from items.
constexpr char kMenuTexts[] = "[en]\n9301\tColours\n9302\tStandard\n[de]\n9301\tFarben\n9302\tStandard-DE\n";
// Stands at namespace scope, so the texts are registered before a test runs and stay for the whole
// program. The 1 is taken off to leave out the zero that ends the literal.
const platform::StringTableRegistration g_menuTexts(L"MenuTemplateTexts", kMenuTexts, sizeof kMenuTexts - 1);

TEST(Menus, TextsGivenByIdFollowTheResourceLanguage) {
    // MAKEINTRESOURCEW in the place of a text passes a string id. 9301 and 9302 have texts in the
    // table, 9399 has none and gives an empty text, and "Fixed" is an ordinary string that no
    // language changes.
    static const std::vector<MenuTemplateItem> items = {
        {MF_POPUP,
         0,
         L"",
         {{MF_POPUP, 0, MAKEINTRESOURCEW(9301), {{MF_STRING, 60, MAKEINTRESOURCEW(9302), {}}}},
          {MF_SEPARATOR, 0, nullptr, {}},
          {MF_STRING, 61, MAKEINTRESOURCEW(9399), {}},
          {MF_STRING, 62, L"Fixed", {}}}},
    };
    platform::ui::MenuTemplateRegistration registration(4714, items);
    // Italian has no section in the table, so its row expects the English texts.
    struct Case {
        LANGID language;
        const wchar_t* popup;
        const wchar_t* item;
    } const cases[] = {
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), L"Farben", L"Standard-DE"},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), L"Colours", L"Standard"},
        {MAKELANGID(LANG_ITALIAN, SUBLANG_DEFAULT), L"Colours", L"Standard"},
    };
    for (const Case& c : cases) {
        // Set before the menu is made, because the texts are looked up at that moment. Each pass
        // therefore builds a new menu instead of reusing one.
        platform::SetResourceLanguage(c.language);
        // Takes both ways to a menu, by the registered id and straight from the items, and expects
        // the same texts from each.
        for (bool loaded : {true, false}) {
            CMenu menu;
            if (loaded)
                ASSERT_TRUE(menu.LoadMenu(4714));
            else
                ASSERT_TRUE(menu.Attach(platform::ui::BuildMenu(items)));
            CMenu* popup = menu.GetSubMenu(0);
            ASSERT_NE(popup, nullptr);
            ASSERT_EQ(popup->GetMenuItemCount(), 4);
            CString text;
            popup->GetMenuString(0, text, MF_BYPOSITION);
            EXPECT_EQ(text, CString(c.popup)) << c.language << " " << loaded;
            // Item 60 is inside the nested popup and is found by command from the one above it.
            popup->GetMenuString(60, text, MF_BYCOMMAND);
            EXPECT_EQ(text, CString(c.item)) << c.language << " " << loaded;
            popup->GetMenuString(61, text, MF_BYCOMMAND);
            EXPECT_TRUE(text.IsEmpty()) << "an id without text";
            popup->GetMenuString(62, text, MF_BYCOMMAND);
            EXPECT_EQ(text, CString(L"Fixed"));
            EXPECT_NE(popup->GetMenuState(1, MF_BYPOSITION) & MF_SEPARATOR, 0u);
        }
    }
    // The language is a setting of the whole process, so it is put back for the tests that follow.
    platform::SetResourceLanguage(0);
}

// ---- Documents ----

TEST_F(Frames, DocumentSavesAndOpensThroughSerialize) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "frame-docs";
    // Removes what an earlier run may have left, so that missing.bin is sure to be missing.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::wstring path = (dir / "data.bin").wstring();

    TestDoc doc;
    // The document lives on the stack. By default a document deletes itself on closing, which
    // would be wrong for such an object.
    doc.m_bAutoDelete = FALSE;
    doc.value = 1234;
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    // A successful save clears the flag that was set before it, and opening leaves it clear too.
    EXPECT_FALSE(doc.IsModified());

    TestDoc other;
    other.m_bAutoDelete = FALSE;
    // Reads into a second document, whose value was 0, so 1234 can only come from the file.
    ASSERT_TRUE(other.OnOpenDocument(path.c_str()));
    EXPECT_EQ(other.value, 1234);
    EXPECT_FALSE(other.IsModified());
    other.SetPathName(path.c_str());
    // The title follows from the path and is just the file name.
    EXPECT_EQ(other.GetTitle(), CString(L"data.bin"));

    TestDoc broken;
    broken.m_bAutoDelete = FALSE;
    EXPECT_FALSE(broken.OnOpenDocument((dir / "missing.bin").wstring().c_str()));
    // Cuts the file below the size of the int, so Serialize throws its end-of-file exception.
    // Unlike the missing file, this one can be opened and fails only while it is read.
    std::filesystem::resize_file(path, 2);
    EXPECT_FALSE(broken.OnOpenDocument(path.c_str())) << "a short file fails the read";
}

TEST_F(Frames, UpdateAllViewsSkipsTheSender) {
    auto* docTemplate =
        new CMultiDocTemplate(0, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestFrame), RUNTIME_CLASS(TestView));
    app.AddDocTemplate(docTemplate);
    // A null path asks for a new, empty document together with its frame and first view.
    CDocument* doc = docTemplate->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), CString(L"Untitled1"));
    POSITION viewPos = doc->GetFirstViewPosition();
    auto* first = static_cast<TestView*>(doc->GetNextView(viewPos));
    CFrameWnd* frame = first->GetParentFrame();
    frameHwnd = frame->m_hWnd;
    // A second view of the same document in the same frame.
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(TestView);
    // Ties the new view to the existing document, so UpdateAllViews reaches both. The id below is
    // one higher because the first view already has AFX_IDW_PANE_FIRST.
    context.m_pCurrentDoc = doc;
    auto* second = static_cast<TestView*>(frame->CreateView(&context, AFX_IDW_PANE_FIRST + 1));
    ASSERT_NE(second, nullptr);
    // Drops the entry from the view's initial update, so an empty list afterwards means that the
    // sender was skipped.
    first->updates.clear();
    doc->UpdateAllViews(first, 7);
    EXPECT_TRUE(first->updates.empty());
    EXPECT_EQ(second->updates, std::vector<LPARAM>{7});
    // Closing the frame closes the unmodified document with it.
    doc->SetModifiedFlag(FALSE);
    // The document is unmodified, so there is nothing to ask about. Its last frame takes the views
    // and then the document along, which empties the template's list.
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(frameHwnd));
    EXPECT_EQ(docTemplate->GetFirstDocPosition(), nullptr);
}

// The first popup's title of a window's menu ("" without a menu).
CString FirstPopupTitle(HWND window) {
    // The buffer starts out as zeros and at most 63 characters are asked for. A window without a
    // menu therefore gives an empty text.
    wchar_t text[64] = {};
    if (HMENU menu = ::GetMenu(window))
        ::GetMenuStringW(menu, 0, text, 63, MF_BYPOSITION);
    return text;
}

// The frame has one menu bar for all its children. It shows the menu of the active child's
// template or, when that template has none, the frame's own, so each activation and each closing
// below may change it.
TEST_F(Frames, AnMdiChildShowsItsTemplatesMenuWhileItIsActive) {
    using Items = std::vector<MenuTemplateItem>;
    platform::ui::MenuTemplateRegistration frameMenu(4720, Items{{MF_POPUP, 0, L"&Frame", {{MF_STRING, 1, L"A", {}}}}});
    platform::ui::MenuTemplateRegistration docMenu(4721,
                                                   Items{{MF_POPUP, 0, L"&Document", {{MF_STRING, 2, L"B", {}}}}});
    auto* frame = new CMDIFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, L"mdi", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300), nullptr,
                              MAKEINTRESOURCE(4720)));
    frameHwnd = frame->m_hWnd;
    app.m_pMainWnd = frame;
    AfxSetMainWnd(frame);
    // A template with a menu of its id, one without, one given another's menu before it is added.
    auto* withMenu =
        new CMultiDocTemplate(4721, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(TestView));
    auto* without =
        new CMultiDocTemplate(4722, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(TestView));
    auto* given =
        new CMultiDocTemplate(4723, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(TestView));
    // The constructor only remembers the id. Loading happens in AddDocTemplate, which for 4722
    // finds no menu and leaves the handle null.
    EXPECT_EQ(withMenu->m_hMenuShared, nullptr) << "loaded when the application adds it";
    // Loaded under another template's id and set before the template is added. AddDocTemplate must
    // keep a handle that is already there.
    given->m_hMenuShared = ::LoadMenuW(nullptr, MAKEINTRESOURCEW(4721));
    HMENU const givenMenu = given->m_hMenuShared;
    for (CMultiDocTemplate* docTemplate : {withMenu, without, given})
        app.AddDocTemplate(docTemplate);
    ASSERT_NE(withMenu->m_hMenuShared, nullptr);
    EXPECT_EQ(without->m_hMenuShared, nullptr);
    EXPECT_EQ(given->m_hMenuShared, givenMenu);
    EXPECT_EQ(FirstPopupTitle(frameHwnd), L"&Frame");

    ASSERT_NE(withMenu->OpenDocumentFile(nullptr), nullptr);
    CMDIChildWnd* first = frame->MDIGetActive();
    ASSERT_NE(first, nullptr);
    // Compared by handle: the frame shows the template's shared menu itself, not a copy of it.
    EXPECT_EQ(::GetMenu(frameHwnd), withMenu->m_hMenuShared);
    EXPECT_EQ(FirstPopupTitle(frameHwnd), L"&Document");
    ASSERT_NE(without->OpenDocumentFile(nullptr), nullptr);
    CMDIChildWnd* second = frame->MDIGetActive();
    EXPECT_EQ(FirstPopupTitle(frameHwnd), L"&Frame") << "a template without a menu shows the frame's";
    first->MDIActivate();
    EXPECT_EQ(::GetMenu(frameHwnd), withMenu->m_hMenuShared);
    ASSERT_NE(given->OpenDocumentFile(nullptr), nullptr);
    EXPECT_EQ(::GetMenu(frameHwnd), givenMenu);
    // Closing the active child shows the menu of the one active after it.
    frame->MDIGetActive()->SendMessage(WM_CLOSE);
    // The activations ran first, second, first, given. Closing the last goes back to first, and
    // closing that one goes to second.
    EXPECT_EQ(frame->MDIGetActive(), first);
    EXPECT_EQ(::GetMenu(frameHwnd), withMenu->m_hMenuShared);
    first->SendMessage(WM_CLOSE);
    EXPECT_EQ(frame->MDIGetActive(), second);
    EXPECT_EQ(FirstPopupTitle(frameHwnd), L"&Frame");
    second->SendMessage(WM_CLOSE);
    EXPECT_EQ(frame->MDIGetActive(), nullptr);
    EXPECT_EQ(FirstPopupTitle(frameHwnd), L"&Frame") << "no child: the frame's own menu";
    // A menu the frame set itself stays while children without a menu come and go.
    HMENU const own = ::LoadMenuW(nullptr, MAKEINTRESOURCEW(4721));
    ASSERT_TRUE(::SetMenu(frameHwnd, own));
    ASSERT_NE(without->OpenDocumentFile(nullptr), nullptr);
    // The child has no menu, so the frame keeps what it shows at the moment, not the menu it was
    // created with.
    EXPECT_EQ(::GetMenu(frameHwnd), own);
    frame->MDIGetActive()->SendMessage(WM_CLOSE);
    EXPECT_EQ(::GetMenu(frameHwnd), own);
    ::SetMenu(frameHwnd, nullptr);
    ::DestroyMenu(own);
    // Cleared before TearDown destroys the frame, so that neither pointer is left pointing to it.
    app.m_pMainWnd = nullptr;
    AfxSetMainWnd(nullptr);
}

// An MDI frame that counts the closes asked of it and of its children.
class ClosingMdiFrame : public CMDIFrameWnd {
public:
    // Counts the request and does not pass it on, so the window stays open. That lets the test
    // look at the frame and its child after Exit was chosen.
    void OnClose() { ++closes; }
    int closes = 0;

protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ClosingMdiFrame, CMDIFrameWnd)
ON_WM_CLOSE()
END_MESSAGE_MAP()

TEST_F(Frames, ExitWithAChildOpenClosesTheMainWindowNotTheChild) {
    using Items = std::vector<MenuTemplateItem>;
    platform::ui::MenuTemplateRegistration frameMenu(
        4730, Items{{MF_POPUP, 0, L"&File", {{MF_STRING, ID_APP_EXIT, L"E&xit", {}}}}});
    // Runs once with the frame as main window and once with no main window set. Both must reach
    // the same frame, so the outcome is the same.
    for (const bool asMainWindow : {true, false}) {
        SCOPED_TRACE(asMainWindow ? "the application's main window" : "no main window set");
        auto* frame = new ClosingMdiFrame;
        ASSERT_TRUE(frame->Create(nullptr, L"mdi", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300), nullptr,
                                  MAKEINTRESOURCE(4730)));
        frameHwnd = frame->m_hWnd;
        app.m_pMainWnd = frame;
        AfxSetMainWnd(frame);
        auto* docTemplate =
            new CMultiDocTemplate(4731, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(TestView));
        app.AddDocTemplate(docTemplate);
        ASSERT_NE(docTemplate->OpenDocumentFile(nullptr), nullptr);
        CMDIChildWnd* child = frame->MDIGetActive();
        ASSERT_NE(child, nullptr);
        // The handle is kept apart from the object: if the child were closed, its object would be
        // gone, while IsWindow on a handle can still be asked.
        const HWND childHwnd = child->m_hWnd;
        // Cleared only after the document was opened, so both passes prepare the frame and child
        // in the same way.
        if (!asMainWindow) {
            app.m_pMainWnd = nullptr;
            AfxSetMainWnd(nullptr);
        }
        // As the menu's choice arrives: at the frame, which offers it to the active child first.
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_APP_EXIT, 0), 0);
        platform::ui::RunMessageLoop(50);
        // Exactly one close: none would mean that the child swallowed the command, and more than
        // one that it was handled twice.
        EXPECT_EQ(frame->closes, 1) << "the main window is asked to close at the first choice";
        EXPECT_TRUE(::IsWindow(childHwnd)) << "the child stays until the main window closes";
        EXPECT_EQ(frame->MDIGetActive(), child);
        app.m_pMainWnd = nullptr;
        AfxSetMainWnd(nullptr);
        ::DestroyWindow(frameHwnd);
        // The frame is destroyed within the pass because the next one makes its own. After the
        // last pass the stored handle is no longer a window, so TearDown skips it.
        platform::ui::PumpPending();
    }
}

// A place is kept if it fits, moved without changing its size if it sticks out, and cut down if it
// is larger than the work area. The rule is checked on the function alone and through
// SetWindowPlacement on a real window.
TEST_F(Frames, APlaceIsFittedIntoTheWorkArea) {
    RECT area{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
    const LONG w = area.right - area.left, h = area.bottom - area.top;
    // The cases place windows of 100 x 100 near the edges, so the area has to be clearly larger
    // than that for them to mean what their names say.
    ASSERT_GT(w, 200);
    ASSERT_GT(h, 200);
    // The places are built from the real work area, so they hold on any screen. In an area of (0,
    // 0, 1920, 1040) the second case is (1870, 1010, 1970, 1110), sticks out by 50 and 70, and
    // becomes (1820, 940, 1920, 1040).
    struct Case {
        const char* what;
        RECT place, fitted;
    } const cases[] = {
        {"inside: kept",
         {area.left + 10, area.top + 20, area.left + 110, area.top + 120},
         {area.left + 10, area.top + 20, area.left + 110, area.top + 120}},
        {"beyond the right and bottom: moved in",
         {area.right - 50, area.bottom - 30, area.right + 50, area.bottom + 70},
         {area.right - 100, area.bottom - 100, area.right, area.bottom}},
        {"left of and above it: moved in",
         {area.left - 500, area.top - 40, area.left - 400, area.top + 60},
         {area.left, area.top, area.left + 100, area.top + 100}},
        {"larger: cut to it",
         {area.left - 5, area.top - 5, area.right + 300, area.bottom + 200},
         {area.left, area.top, area.left + w, area.top + h}},
    };
    // A top-level window given such a placement (one of a larger screen) comes onto this one.
    auto* frame = new TestFrame;
    ASSERT_TRUE(frame->Create(nullptr, L"placed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(10, 10, 310, 210)));
    frameHwnd = frame->m_hWnd;
    for (const Case& c : cases) {
        const RECT got = platform::ui::FitIntoWorkArea(c.place);
        EXPECT_EQ(CRect(got), CRect(c.fitted)) << c.what;
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        placement.showCmd = SW_SHOWNORMAL;
        // Handed over unfitted, so the result read below shows that SetWindowPlacement does the
        // fitting.
        placement.rcNormalPosition = c.place;
        ASSERT_TRUE(frame->SetWindowPlacement(&placement)) << c.what;
        platform::ui::PumpPending();
        CRect placed;
        frame->GetWindowRect(&placed);
        EXPECT_EQ(placed, CRect(c.fitted)) << "placed: " << c.what;
    }
}

// The counterpart to the test before it: fitting into the work area is for top-level windows, and
// a child may stand partly outside its parent.
TEST_F(Frames, AChildsPlacementKeepsItsPlaceInItsParent) {
    auto* frame = new TestFrame;
    ASSERT_TRUE(frame->Create(nullptr, L"placed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(10, 10, 310, 210)));
    frameHwnd = frame->m_hWnd;
    // A child's place counts in its parent's client area, not on the screen.
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 40), frame, 7));
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    placement.showCmd = SW_SHOWNORMAL;
    // Negative on purpose, as a child treated like a top-level window would be moved. The size of
    // 50 x 40 equals that at creation, so only the position changes.
    placement.rcNormalPosition = RECT{-20, -10, 30, 30};
    ASSERT_TRUE(child.SetWindowPlacement(&placement));
    CRect place;
    child.GetWindowRect(&place);
    frame->ScreenToClient(&place);
    EXPECT_EQ(place, CRect(-20, -10, 30, 30));
    child.DestroyWindow();
}

// ---- Scrolling views ----

class Canvas : public CScrollView {
public:
    // Draws at a fixed logical place and ignores the scroll position. If the square appears
    // elsewhere in the window, the offset came from the view's preparation of the device context.
    void OnDraw(CDC* pDC) override { pDC->FillSolidRect(100, 100, 10, 10, RGB(255, 0, 0)); }
};

TEST_F(Frames, ScrollViewClampsItsPositionAndOffsetsDrawing) {
    auto* frame = new TestFrame;
    ASSERT_TRUE(frame->Create(nullptr, L"scroll", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 250)));
    frameHwnd = frame->m_hWnd;
    // Made with new and not deleted here: a view deletes itself when its window is destroyed,
    // which happens along with the frame.
    auto* canvas = new Canvas;
    ASSERT_TRUE(canvas->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), frame, 1));
    canvas->SetScrollSizes(MM_TEXT, CSize(1000, 800));
    canvas->ScrollToPosition(CPoint(90, 95));
    EXPECT_EQ(canvas->GetScrollPosition(), CPoint(90, 95));
    // Too far in one direction and negative in the other. The horizontal position stops at the
    // total width less the visible width, the vertical one at 0.
    canvas->ScrollToPosition(CPoint(5000, -10));
    CRect client;
    canvas->GetClientRect(&client);
    EXPECT_EQ(canvas->GetScrollPosition(), CPoint(1000 - client.Width(), 0));
    // The low byte is the horizontal request and the high byte the vertical one. SB_TOP takes x
    // back to 0 and SB_PAGEDOWN moves y by 800 / 10 = 80, as no page size was given.
    canvas->OnScroll(MAKEWORD(SB_TOP, SB_PAGEDOWN), 0);
    EXPECT_EQ(canvas->GetScrollPosition(), CPoint(0, 80)) << "a page is a tenth of the size";

    canvas->ScrollToPosition(CPoint(90, 95));
    canvas->Invalidate();
    // The square is read from the window itself, so the view must have been painted at the new
    // position first.
    platform::ui::RunMessageLoop(50);
    // Not passed through OnPrepareDC, so it counts in plain window pixels: 100 - 90 = 10 across
    // and 100 - 95 = 5 down.
    CClientDC dc(canvas);
    EXPECT_EQ(dc.GetPixel(10, 5), RGB(255, 0, 0)) << "logical (100, 100) shows at (10, 5)";
}

TEST_F(Frames, ScrollViewTakesSizesInFixedModesAndFitsItsSizeIntoTheClientArea) {
    auto* frame = new TestFrame;
    ASSERT_TRUE(frame->Create(nullptr, L"scroll", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 250)));
    frameHwnd = frame->m_hWnd;
    auto* canvas = new Canvas;
    ASSERT_TRUE(canvas->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), frame, 1));
    // 10 cm and 1 inch at 96 pixels per inch.
    canvas->SetScrollSizes(MM_LOMETRIC, CSize(1000, 254), CSize(100, 100), CSize(10, 10));
    int mode = 0;
    CSize total, page, line;
    canvas->GetDeviceScrollSizes(mode, total, page, line);
    EXPECT_EQ(mode, MM_LOMETRIC);
    EXPECT_EQ(total, CSize(378, 96));
    EXPECT_EQ(page, CSize(38, 38));
    EXPECT_EQ(line, CSize(4, 4));
    // MM_LOENGLISH counts in hundredths of an inch: 200 is 2 inches, or 192 pixels, and 50 is half
    // an inch, or 48.
    canvas->SetScrollSizes(MM_LOENGLISH, CSize(200, 50));
    canvas->GetDeviceScrollSizes(mode, total, page, line);
    EXPECT_EQ(total, CSize(192, 48));

    canvas->SetScaleToFitSize(CSize(400, 300));
    EXPECT_TRUE(canvas->IsScaleToFit());
    CRect client;
    canvas->GetClientRect(&client);
    CClientDC dc(canvas);
    // Puts the view's scaling on the device context. Without this call LPtoDP would return (400,
    // 300) unchanged.
    canvas->OnPrepareDC(&dc);
    CPoint corner(400, 300);
    dc.LPtoDP(&corner);
    EXPECT_EQ(corner, CPoint(client.Width(), client.Height())) << "the size fills the client area";
    // With everything visible there is nothing to scroll, so the position is 0 in both directions.
    EXPECT_EQ(canvas->GetScrollPosition(), CPoint(0, 0));
}

// A 16 x 16 icon of one colour with clear corners, as an XPM file.
std::string SolidIconXpm(const char* colour) {
    std::string xpm =
        std::string("/* XPM */\nstatic const char* i[] = {\n\"16 16 2 1\",\n\"  c None\",\n\"x c ") + colour + "\",\n";
    // Only the first and last characters of rows 0 and 15 are clear. Of the 256 pixels, 252 carry
    // the colour, which gives the colour counts below their margin.
    for (int y = 0; y < 16; ++y) {
        std::string row(16, 'x');
        if (y == 0 || y == 15)
            row[0] = row[15] = ' ';
        xpm += "\"" + row + (y < 15 ? "\",\n" : "\"\n};\n");
    }
    return xpm;
}

// Renders the window to a file in the picture folder and reads it back. If rendering fails, the
// image is null with zero width and height, and CountColours finds nothing in it.
QImage RenderedPane(CWnd& wnd, const char* name) {
    const std::filesystem::path path = platform::testing::PictureFolder("platform-ui") / name;
    if (!platform::ui::RenderToPng(wnd, platform::FromNativePath(path.string())))
        return {};
    // Converted to one fixed format, so pixels are read alike whatever format the file was stored
    // in.
    return QImage(QString::fromStdString(path.string())).convertToFormat(QImage::Format_RGB32);
}

// Pixels near pure red or pure blue in the top `rows` rows (all when 0).
struct Colours {
    int red = 0;
    int blue = 0;
};
Colours CountColours(const QImage& image, int rows = 0) {
    Colours found;
    // Limited to the image's height, so a caption height larger than the picture cannot lead to
    // reads outside it.
    const int height = rows > 0 ? std::min(rows, image.height()) : image.height();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The other two channels must be low as well. Pure red (255, 0, 0) counts, white (255,
            // 255, 255) does not, and a slightly blended edge pixel such as (220, 40, 40) still
            // does.
            if (qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60)
                ++found.red;
            if (qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60)
                ++found.blue;
        }
    return found;
}

// The texts and check marks of a popup's items ("-" for a separator).
std::vector<std::pair<CString, bool>> MenuItems(HMENU menu) {
    std::vector<std::pair<CString, bool>> items;
    CMenu* popup = CMenu::FromHandle(menu);
    for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
        // Only a separator has the id 0 here. An item that opens a popup has -1 and goes on to be
        // listed with its text.
        if (popup->GetMenuItemID(i) == 0) {
            items.emplace_back(L"-", false);
            continue;
        }
        CString text;
        popup->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        items.emplace_back(text, (popup->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0);
    }
    return items;
}

// The pane menu is filled when its popup opens and toggles bars and panes by their own ids. The
// steps share one group of two tabs, where a hidden member keeps its index in the group but has no
// tab, so strip positions and group indexes can differ.
TEST_F(Frames, ThePaneMenuListsBarsAndPanesAndAHiddenTabbedPaneLosesItsTab) {
    auto* frame = new TestFrame;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(TestView);
    ASSERT_TRUE(frame->Create(nullptr, L"pane menu", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300), nullptr,
                              nullptr, 0, &context));
    frameHwnd = frame->m_hWnd;
    frame->EnableDocking(CBRS_ALIGN_ANY);
    CToolBar toolBar;
    ASSERT_TRUE(toolBar.CreateEx(frame));
    // A bar is listed under its window text, so without this the first entry would have no name to
    // compare.
    toolBar.SetWindowText(L"Standard");
    constexpr DWORD kLeft = WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_FLOAT_MULTI;
    ListPane favourites;
    ListPane tree;
    ListPane output;
    ASSERT_TRUE(favourites.Create(L"Favourites", frame, CRect(0, 0, 150, 200), TRUE, 1302, kLeft));
    ASSERT_TRUE(tree.Create(L"Tree", frame, CRect(0, 0, 150, 200), TRUE, 1301, kLeft));
    ASSERT_TRUE(output.Create(L"Output", frame, CRect(0, 0, 200, 80), TRUE, 1303,
                              WS_CHILD | WS_VISIBLE | CBRS_BOTTOM | CBRS_FLOAT_MULTI));
    for (ListPane* pane : {&favourites, &tree, &output})
        frame->DockPane(pane);
    ASSERT_EQ(tree.AttachToTabWnd(&favourites, DM_SHOW, TRUE), &favourites);
    // The last argument is the id of the placeholder: a popup that contains an item with it is
    // filled with the list. The 126 and the text make up the entry that follows the separator.
    frame->EnablePaneMenu(TRUE, 126, L"Customize...", AFX_IDW_TOOLBAR);
    platform::ui::RunMessageLoop(50);
    CWnd* view = frame->GetDlgItem(AFX_IDW_PANE_FIRST);
    auto* strip = dynamic_cast<CTabCtrl*>(tree.GetTabStrip());
    ASSERT_NE(strip, nullptr);

    // The item "-" with the id AFX_IDW_TOOLBAR is the placeholder. It is in the inner popup only,
    // so the outer one must stay as it was.
    HMENU menu = platform::ui::BuildMenu({{MF_POPUP,
                                           0,
                                           L"&View",
                                           {{MF_POPUP, 0, L"&Tool windows", {{MF_STRING, AFX_IDW_TOOLBAR, L"-", {}}}},
                                            {MF_STRING, 59393, L"Status &bar", {}}}}});
    HMENU view_ = ::GetSubMenu(menu, 0);
    HMENU tools = ::GetSubMenu(view_, 0);
    // Sends the message that precedes the display of a popup, so the list is rebuilt on each call
    // without a menu opening.
    const auto open = [&](HMENU popup) { frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0); };
    using Items = std::vector<std::pair<CString, bool>>;
    open(tools);
    EXPECT_EQ(MenuItems(tools), (Items{{L"Standard", true},
                                       {L"Favourites", true},
                                       {L"Tree", true},
                                       {L"Output", true},
                                       {L"-", false},
                                       {L"Customize...", false}}))
        << "bars first, then the panes; a pane behind another tab counts as shown";
    open(view_);
    EXPECT_EQ(MenuItems(view_).size(), 2u) << "a popup without the placeholder stays as it is";

    // The tree hidden: its tab goes, the favourites show in the group's place.
    frame->SendMessage(WM_COMMAND, 1301, 0);
    platform::ui::RunMessageLoop(50);
    EXPECT_FALSE(tree.IsVisible());
    EXPECT_FALSE(tree.IsPaneOpen());
    EXPECT_TRUE(favourites.IsVisible());
    // The group goes on with one tab and the same strip, so the pointer fetched at the start is
    // still good.
    ASSERT_EQ(strip->GetItemCount(), 1);
    wchar_t text[32] = {};
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 31;
    ASSERT_TRUE(strip->GetItem(0, &item));
    EXPECT_STREQ(text, L"Favourites");
    // Index 1 is still tree's place in the group, but without a tab it cannot be chosen.
    EXPECT_FALSE(tree.SetActiveTab(1)) << "a hidden pane has no tab to show";
    open(tools);
    // Position 2 follows Standard and Favourites. A hidden pane stays in the list without its
    // check mark, so that it can be shown again.
    EXPECT_EQ(MenuItems(tools)[2], std::make_pair(CString(L"Tree"), false));

    // The favourites hidden too: the group takes no place.
    frame->SendMessage(WM_COMMAND, 1302, 0);
    platform::ui::RunMessageLoop(50);
    EXPECT_FALSE(favourites.IsVisible());
    EXPECT_FALSE(strip->IsWindowVisible());
    EXPECT_EQ(RectInFrame(*frame, *view).left, 0);

    // Shown again from the menu: the tree as the shown tab, both tabs back.
    frame->SendMessage(WM_COMMAND, 1302, 0);
    // Comes second on purpose: showing a pane also chooses its tab, so the last one shown is tree,
    // at index 1.
    frame->SendMessage(WM_COMMAND, 1301, 0);
    platform::ui::RunMessageLoop(50);
    EXPECT_TRUE(tree.IsVisible());
    EXPECT_FALSE(favourites.IsVisible());
    EXPECT_EQ(tree.GetActiveTab(), 1);
    EXPECT_EQ(strip->GetItemCount(), 2);
    EXPECT_EQ(strip->GetCurSel(), 1);
    EXPECT_EQ(RectInFrame(*frame, *view).left, 150);

    // With the favourites hidden, the one tab left is the tree's: a click on it shows the tree.
    favourites.ShowPane(FALSE, FALSE, FALSE);
    // The index counts the group's members, hidden ones included, so tree is 1 although its tab is
    // now the only one.
    ASSERT_TRUE(favourites.SetActiveTab(1));
    platform::ui::RunMessageLoop(50);
    CRect first;
    ASSERT_TRUE(strip->GetItemRect(0, &first));
    platform::ui::SendClick(strip->m_hWnd, first.CenterPoint().x, first.CenterPoint().y);
    platform::ui::RunMessageLoop(50);
    // The click went to item 0 of the strip and the answer is 1. It shows that strip positions are
    // translated to group indexes when a member is hidden.
    EXPECT_EQ(tree.GetActiveTab(), 1);
    EXPECT_TRUE(tree.IsVisible());

    // A bar and a pane of their own from the menu.
    frame->SendMessage(WM_COMMAND, AFX_IDW_TOOLBAR, 0);
    // Toolbar and output pane stand outside the group, so each is toggled without effect on the
    // tabs.
    frame->SendMessage(WM_COMMAND, 1303, 0);
    platform::ui::RunMessageLoop(50);
    EXPECT_FALSE(toolBar.IsWindowVisible());
    EXPECT_FALSE(output.IsVisible());
    open(tools);
    EXPECT_EQ(MenuItems(tools), (Items{{L"Standard", false},
                                       {L"Favourites", false},
                                       {L"Tree", true},
                                       {L"Output", false},
                                       {L"-", false},
                                       {L"Customize...", false}}));
    // A hidden pane leaves the group as a hidden pane of its own.
    favourites.DetachFromTabWnd();
    platform::ui::RunMessageLoop(50);
    EXPECT_FALSE(favourites.IsVisible());
    EXPECT_TRUE(tree.IsVisible());
    ::DestroyMenu(menu);
    // The panes are local objects, so their windows are destroyed while the frame still exists.
    // The same goes for the toolbar after them.
    for (ListPane* pane : {&favourites, &tree, &output})
        pane->DestroyWindow();
    toolBar.DestroyWindow();
}

// Colours stand for icons here: red and blue pixels are counted in rendered pictures of captions
// and tabs. A small icon has to appear in both places, a big one in neither.
TEST_F(Frames, PanesShowTheirSmallIconsInTheCaptionAndOnTheirTabs) {
    // Only its address matters: it lies in this module, and ModuleFromAddress turns that into the
    // handle under which the icons are registered and loaded.
    static const int anchor = 0;
    const HINSTANCE module = platform::ModuleFromAddress(&anchor);
    // The registrations get a pointer and a size, so both strings are kept in locals that last
    // until the icons are unregistered at the end.
    const std::string redXpm = SolidIconXpm("#ff0000");
    const std::string blueXpm = SolidIconXpm("#0000ff");
    platform::ui::RegisterImageResource(module, platform::ui::ImageResourceKind::Icon, MAKEINTRESOURCEW(31190),
                                        redXpm.data(), redXpm.size());
    platform::ui::RegisterImageResource(module, platform::ui::ImageResourceKind::Icon, MAKEINTRESOURCEW(31191),
                                        blueXpm.data(), blueXpm.size());
    // The system's size for small icons. The expected pixel counts are derived from it, so they
    // hold if it is not 16.
    const int small = ::GetSystemMetrics(SM_CXSMICON);
    auto red = static_cast<HICON>(::LoadImageW(module, MAKEINTRESOURCEW(31190), IMAGE_ICON, small, small, 0));
    auto blue = static_cast<HICON>(::LoadImageW(module, MAKEINTRESOURCEW(31191), IMAGE_ICON, small, small, 0));
    ASSERT_TRUE(red && blue);

    auto* frame = new TestFrame;
    ASSERT_TRUE(frame->Create(nullptr, L"icons", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 700, 320)));
    frameHwnd = frame->m_hWnd;
    frame->EnableDocking(CBRS_ALIGN_ANY);
    constexpr DWORD kLeft = WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_FLOAT_MULTI;
    ListPane tree;
    ListPane favourites;
    ListPane output;
    ASSERT_TRUE(favourites.Create(L"Favourites", frame, CRect(0, 0, 280, 200), TRUE, 1311, kLeft));
    ASSERT_TRUE(tree.Create(L"Tree", frame, CRect(0, 0, 280, 200), TRUE, 1312, kLeft));
    ASSERT_TRUE(output.Create(L"Output", frame, CRect(0, 0, 200, 80), TRUE, 1313,
                              WS_CHILD | WS_VISIBLE | CBRS_BOTTOM | CBRS_FLOAT_MULTI));
    for (ListPane* pane : {&favourites, &tree, &output}) {
        pane->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockPane(pane);
    }
    platform::ui::RunMessageLoop(50);
    const int caption = tree.GetCaptionHeight();
    // The count without an icon shows that the caption has no red of its own that could be
    // mistaken for one.
    EXPECT_EQ(CountColours(RenderedPane(tree, "pane-icon-none.png"), caption).red, 0) << "no icon yet";

    // SetIcon returns the icon set before, which is none here.
    EXPECT_EQ(tree.SetIcon(red, FALSE), nullptr);
    EXPECT_EQ(tree.GetIcon(FALSE), red);
    favourites.SetIcon(blue, FALSE);
    output.SetIcon(blue, TRUE);  // a big icon is not the caption's
    platform::ui::RunMessageLoop(50);
    EXPECT_GE(tree.GetCaptionHeight(), small);
    // The caption height is read anew, since the caption has to be at least as high as the icon it
    // now shows.
    const Colours alone = CountColours(RenderedPane(tree, "pane-icon-caption.png"), tree.GetCaptionHeight());
    // Three quarters leaves room for clear corners and blended edges: at 16 x 16 at least 192
    // pixels are needed, and a cleanly drawn icon has 252.
    EXPECT_GE(alone.red, small * small * 3 / 4) << "the red icon in the caption";
    EXPECT_EQ(alone.blue, 0);
    EXPECT_GE(CountColours(RenderedPane(favourites, "pane-icon-blue.png"), caption).blue, small * small * 3 / 4);
    // Counts over the whole picture instead of the caption, so the big icon must not show up
    // anywhere in the pane.
    EXPECT_EQ(CountColours(RenderedPane(output, "pane-icon-big-only.png")).blue, 0);

    // Tabbed (wide enough for both tabs): each tab carries its pane's icon; the caption is the shown pane's.
    ASSERT_EQ(tree.AttachToTabWnd(&favourites, DM_SHOW, TRUE), &favourites);
    platform::ui::RunMessageLoop(50);
    ASSERT_NE(tree.GetTabStrip(), nullptr);
    // The strip is rendered by itself. It holds both tabs, so red from tree and blue from
    // favourites must both be there, although only tree is shown.
    const Colours tabs = CountColours(RenderedPane(*tree.GetTabStrip(), "pane-icon-tabs.png"));
    EXPECT_GE(tabs.red, small * small * 3 / 4);
    EXPECT_GE(tabs.blue, small * small * 3 / 4);
    EXPECT_GE(CountColours(RenderedPane(tree, "pane-icon-tabbed.png"), caption).red, small * small * 3 / 4);

    // A new icon reaches caption and tab; one set through the base class reaches the caption.
    tree.SetIcon(blue, FALSE);
    // Calls SetIcon through CWnd, as code that knows the pane only as a window would do. The
    // caption has to follow here too.
    static_cast<CWnd&>(output).SetIcon(red, FALSE);
    platform::ui::RunMessageLoop(50);
    const Colours changedTabs = CountColours(RenderedPane(*tree.GetTabStrip(), "pane-icon-tabs-changed.png"));
    EXPECT_EQ(changedTabs.red, 0);
    // Both tabs are blue now, so twice the amount is required: 2 x 192 = 384 at 16 x 16. One tab
    // left without its new icon would fall short.
    EXPECT_GE(changedTabs.blue, 2 * small * small * 3 / 4);
    const Colours changed = CountColours(RenderedPane(tree, "pane-icon-changed.png"), caption);
    EXPECT_EQ(changed.red, 0);
    EXPECT_GE(changed.blue, small * small * 3 / 4);
    EXPECT_GE(CountColours(RenderedPane(output, "pane-icon-output.png"), output.GetCaptionHeight()).red,
              small * small * 3 / 4);

    // Without an icon the caption shows none again.
    tree.SetIcon(nullptr, FALSE);
    platform::ui::RunMessageLoop(50);
    // The caption's blue came only from the icon, so it drops to 0 once the icon is set to null.
    EXPECT_EQ(CountColours(RenderedPane(tree, "pane-icon-removed.png"), caption).blue, 0);
    // The icons were registered for the whole module, so they are taken out again before the
    // strings with their data go out of scope.
    platform::ui::UnregisterImageResource(module, platform::ui::ImageResourceKind::Icon, MAKEINTRESOURCEW(31190));
    platform::ui::UnregisterImageResource(module, platform::ui::ImageResourceKind::Icon, MAKEINTRESOURCEW(31191));
}

}  // namespace frame_tests
