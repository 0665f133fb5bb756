// Dialog bars and rebars in a frame: template controls, reports to the frame, the commands'
// state, bands in rows.

#include "platform/testing/PictureFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogBar.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ReBar.h"
#include "platform/ui/Static.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/internal/QtPeer.h"

#include "platform/core/Resources.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace dialog_bar_tests {

// Ids of the bar's template and its controls. BarFrame handles kGo and kToolCommand but not
// kOrphan, and kDisabledByFrame has both a click handler and an update handler, so its grey state
// can come from the update handler alone.
constexpr UINT kBarTemplate = 31700;
constexpr UINT kGo = 31711;
constexpr UINT kOrphan = 31712;
constexpr UINT kList = 31713;
constexpr UINT kDropped = 31714;
constexpr UINT kCheck = 31715;
constexpr UINT kDisabledByFrame = 31716;
constexpr UINT kToolCommand = 31750;

// Each control gives its place as x, y, width and height in dialog units. The tests repeat some of
// these numbers (240 x 20 for the bar, 90, 2, 30, 14 for kGo), so a change here must be made there
// too.
const DialogTemplate kBar{WS_CHILD | DS_CONTROL,
                          0,
                          0,
                          0,
                          240,
                          20,
                          nullptr,
                          nullptr,
                          0,
                          {{L"Static", 0xFFFF, L"List:", SS_RIGHT | WS_VISIBLE, 2, 4, 20, 8},
                           {L"ComboBox", kList, nullptr, CBS_DROPDOWNLIST | WS_VISIBLE | WS_VSCROLL, 24, 2, 60, 80},
                           {L"Button", kGo, L"Go", BS_PUSHBUTTON | WS_VISIBLE, 90, 2, 30, 14},
                           {L"Button", kOrphan, L"Nobody", BS_PUSHBUTTON | WS_VISIBLE, 124, 2, 30, 14},
                           {L"Button", kCheck, L"Check", BS_AUTOCHECKBOX | WS_VISIBLE, 158, 2, 36, 14},
                           {L"Button", kDisabledByFrame, L"Off", BS_PUSHBUTTON | WS_VISIBLE, 198, 2, 30, 14}}};
// Registered during static initialization, so the bars can be created by number before any test
// has prepared anything.
const platform::ui::DialogTemplateRegistration g_bar(kBarTemplate, kBar);
// Status texts and tool tips of two controls; the list has a status text only.
constexpr char kBarTexts[] = "[en]\n31711\tGoes on.\\nGo on\n31712\tNobody's.\\nNobody\n31713\tThe list.\n";
// One record to a line: the id, a tab, the text. The doubled backslash keeps the two characters \n
// inside the record; what stands before them is the status text, what follows is the tool tip. The
// size leaves out the closing null.
const platform::StringTableRegistration g_barTexts(L"DialogBarTests", kBarTexts, sizeof kBarTexts - 1);

// The handlers of the frame and of the bar write here in the order they run. Comparing the whole
// vector therefore also catches a report that came twice or reached the wrong window.
std::vector<std::string> g_calls;

class BarFrame : public CFrameWnd {
public:
    void OnGo() { g_calls.push_back("frame go"); }
    void OnListChanged() { g_calls.push_back("frame list"); }
    void OnDropped() { g_calls.push_back("frame dropped"); }
    // Runs during the idle update, not on a click; it overrides the enabling that the click
    // handler alone would bring.
    void OnUpdateOff(CCmdUI* ui) { ui->Enable(FALSE); }
    void OnTool() { g_calls.push_back("frame tool"); }

protected:
    DECLARE_MESSAGE_MAP()
};
// The entries decide what the tests expect: kOrphan and the tool button 31751 are left out on
// purpose, so the idle update finds no handler for them.
BEGIN_MESSAGE_MAP(BarFrame, CFrameWnd)
ON_BN_CLICKED(kGo, OnGo)
ON_CBN_SELCHANGE(kList, OnListChanged)
ON_CBN_DROPDOWN(kList, OnDropped)
ON_BN_CLICKED(kDisabledByFrame, OnGo)
ON_UPDATE_COMMAND_UI(kDisabledByFrame, OnUpdateOff)
ON_COMMAND(kToolCommand, OnTool)
END_MESSAGE_MAP()

// A bar that takes the list's drop-down itself.
class OwnBar : public CDialogBar {
public:
    void OnDropDown() { g_calls.push_back("bar dropped"); }

protected:
    DECLARE_MESSAGE_MAP()
};
// Only the drop-down is taken here. A selection change finds no entry in the bar and goes on to
// the frame.
BEGIN_MESSAGE_MAP(OwnBar, CDialogBar)
ON_CBN_DROPDOWN(kList, OnDropDown)
END_MESSAGE_MAP()

CRect InFrame(CWnd& frame, CWnd& child) {
    // GetWindowRect answers in screen coordinates; the conversion moves the rectangle to the
    // frame's client area and leaves its size alone. A top of 0 then means the child touches the
    // client area's upper edge.
    CRect rect;
    child.GetWindowRect(&rect);
    frame.ScreenToClient(&rect);
    return rect;
}

// Gives each test a fresh visible frame with a view in its first pane, so that the layout has
// something to fit below the bars. The bars themselves are made by the tests.
class DialogBars : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        // The list is global and would otherwise still hold the previous test's calls.
        g_calls.clear();
        frame = new BarFrame;
        ASSERT_TRUE(frame->Create(nullptr, L"bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 300)));
        // Kept apart from the object so that TearDown can ask about the window without touching
        // the frame pointer. If creation failed it stays null and TearDown skips the destruction.
        frameHwnd = frame->m_hWnd;
        // The 10 x 10 rectangle is only a start; the pane id lets RecalcLayout give the view the
        // room the bars leave.
        ASSERT_TRUE(
            view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST));
    }
    void TearDown() override {
        if (::IsWindow(frameHwnd))
            ::DestroyWindow(frameHwnd);
        // Handles what is still queued now, so that it does not run into the next test.
        platform::ui::PumpPending();
    }
    // Sends the report a control would send to its parent: id in the low word, notification code
    // in the high word, the control's handle as the other parameter. SendMessage returns after the
    // handlers ran, so g_calls can be read at once.
    void Command(CWnd& bar, UINT id, UINT code) {
        CWnd* control = bar.GetDlgItem(static_cast<int>(id));
        ASSERT_NE(control, nullptr);
        bar.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control->m_hWnd));
    }
    BarFrame* frame = nullptr;
    HWND frameHwnd = nullptr;
    // Its window goes with the frame's in TearDown, while this object lives until the fixture is
    // destroyed.
    CWnd view;
};

TEST_F(DialogBars, ControlsOfTheTemplateSitAtTheirDialogUnitPlaces) {
    CDialogBar bar;
    ASSERT_TRUE(bar.Create(frame, kBarTemplate, CBRS_TOP, 59397));
    EXPECT_EQ(bar.GetDlgCtrlID(), 59397);
    // CBRS_TOP also carries a border bit, so only the alignment bits are compared.
    EXPECT_EQ(bar.GetBarStyle() & CBRS_ALIGN_ANY, CBRS_ALIGN_TOP);
    EXPECT_TRUE(bar.IsWindowVisible());
    CRect probe(0, 0, 240, 20);
    // The kGo entry as corners, still in dialog units: 90 + 30 = 120 and 2 + 14 = 16.
    CRect go(90, 2, 120, 16);
    {
        // The template's units in pixels, as a dialog of the same template measures them.
        CDialog dialog;
        ASSERT_TRUE(dialog.CreateIndirect(kBar, frame));
        dialog.MapDialogRect(&probe);
        dialog.MapDialogRect(&go);
        dialog.DestroyWindow();
    }
    EXPECT_EQ(bar.m_sizeDefault, probe.Size());
    CWnd* button = bar.GetDlgItem(kGo);
    ASSERT_NE(button, nullptr);
    CRect place;
    button->GetWindowRect(&place);
    bar.ScreenToClient(&place);
    EXPECT_EQ(place, go);
    CString text;
    button->GetWindowText(text);
    EXPECT_EQ(text, CString(L"Go"));
    // The wrapper has the class that fits the template's window class, which callers rely on when
    // they cast the result of GetDlgItem.
    EXPECT_NE(dynamic_cast<CComboBox*>(bar.GetDlgItem(kList)), nullptr);
    // Not stretched: the template's size; stretched along the top: the frame's width.
    EXPECT_EQ(bar.CalcFixedLayout(FALSE, TRUE), probe.Size());
    CRect client;
    frame->GetClientRect(&client);
    EXPECT_EQ(bar.CalcFixedLayout(TRUE, TRUE).cx, client.Width());
    // Docked at the top; the view below it.
    frame->RecalcLayout();
    EXPECT_EQ(InFrame(*frame, bar).top, 0);
    EXPECT_EQ(InFrame(*frame, bar).Height(), probe.Height());
    EXPECT_EQ(InFrame(*frame, view).top, probe.Height());
    // The bar is a local object, so its window is closed before the object goes out of scope.
    bar.DestroyWindow();
}

TEST_F(DialogBars, AnUnknownTemplateOrNoParentMakesNoBar) {
    CDialogBar bar;
    // No template is registered under 31799. The failure leaves the handle null, and the same
    // object may be used for the next attempt.
    EXPECT_FALSE(bar.Create(frame, 31799, CBRS_TOP, 59397));
    EXPECT_EQ(bar.m_hWnd, nullptr);
    EXPECT_FALSE(bar.Create(nullptr, kBarTemplate, CBRS_TOP, 59397));
    EXPECT_EQ(bar.m_hWnd, nullptr);
}

TEST_F(DialogBars, ClicksAndListReportsReachTheFrameUnlessTheBarTakesThem) {
    CDialogBar plain;
    ASSERT_TRUE(plain.Create(frame, kBarTemplate, CBRS_TOP, 59397));
    // The layout and a short run of the loop put the button in its place before the mouse click
    // aims at its centre.
    frame->RecalcLayout();
    platform::ui::RunMessageLoop(30);
    CWnd* go = plain.GetDlgItem(kGo);
    ASSERT_NE(go, nullptr);
    CRect goRect;
    go->GetClientRect(&goRect);
    platform::ui::SendClick(go->m_hWnd, goRect.CenterPoint().x, goRect.CenterPoint().y);
    platform::ui::PumpPending();
    Command(plain, kList, CBN_SELCHANGE);
    Command(plain, kList, CBN_DROPDOWN);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"frame go", "frame list", "frame dropped"}));
    plain.DestroyWindow();

    g_calls.clear();
    OwnBar own;
    ASSERT_TRUE(own.Create(frame, kBarTemplate, CBRS_TOP, 59398));
    Command(own, kList, CBN_DROPDOWN);
    Command(own, kList, CBN_SELCHANGE);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"bar dropped", "frame list"}));
    own.DestroyWindow();
}

TEST_F(DialogBars, PushButtonsFollowTheFramesHandlersOtherControlsKeepTheirState) {
    CDialogBar bar;
    ASSERT_TRUE(bar.Create(frame, kBarTemplate, CBRS_TOP, 59397));
    // TRUE asks for commands without a handler to be disabled; this is what turns kOrphan off.
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_TRUE(bar.GetDlgItem(kGo)->IsWindowEnabled()) << "the frame handles it";
    EXPECT_FALSE(bar.GetDlgItem(kOrphan)->IsWindowEnabled()) << "nobody handles it";
    EXPECT_FALSE(bar.GetDlgItem(kDisabledByFrame)->IsWindowEnabled()) << "the frame's update disables it";
    EXPECT_TRUE(bar.GetDlgItem(kList)->IsWindowEnabled()) << "a list is no command";
    EXPECT_TRUE(bar.GetDlgItem(kCheck)->IsWindowEnabled()) << "a check box is no command";
    bar.DestroyWindow();
}

TEST_F(DialogBars, ToolTipsAndFlyByTextsFollowTheBarStyle) {
    CStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    // A separator as the only indicator makes pane 0 the one for messages, where the fly-by texts
    // appear.
    const UINT indicators[] = {ID_SEPARATOR};
    ASSERT_TRUE(status.SetIndicators(indicators, 1));
    CDialogBar bar;
    ASSERT_TRUE(bar.Create(frame, kBarTemplate, CBRS_TOP, 59397));
    frame->RecalcLayout();
    platform::ui::RunMessageLoop(30);
    // Reads the tip from the Qt widget itself, so the test sees what the user would get.
    auto tipOf = [](CWnd* control) {
        return CString(platform::ui::WidgetOf(control->m_hWnd)->toolTip().toStdWString().c_str());
    };
    auto hover = [&](UINT id) {
        CWnd* control = bar.GetDlgItem(static_cast<int>(id));
        platform::ui::SendMouseMove(control->m_hWnd, 3, 3);
        platform::ui::PumpPending();
    };
    // Without the styles: no tips, the status bar keeps its text.
    EXPECT_EQ(tipOf(bar.GetDlgItem(kGo)), CString());
    status.SetPaneText(0, L"before");
    hover(kGo);
    EXPECT_EQ(status.GetPaneText(0), CString(L"before"));
    // The bar keeps track of the control under the pointer even while its style shows no text for
    // it.
    EXPECT_EQ(bar.FlyByControl(), kGo);

    // Changing the style of a living bar takes effect at once: the tips are set without creating
    // the controls again.
    bar.SetBarStyle(bar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    EXPECT_EQ(tipOf(bar.GetDlgItem(kGo)), CString(L"Go on"));
    EXPECT_EQ(tipOf(bar.GetDlgItem(kOrphan)), CString(L"Nobody"));
    EXPECT_EQ(tipOf(bar.GetDlgItem(kCheck)), CString()) << "no string";
    hover(kOrphan);
    EXPECT_EQ(status.GetPaneText(0), CString(L"Nobody's."));
    hover(kList);
    EXPECT_EQ(status.GetPaneText(0), CString(L"The list."));
    // A control without a text, and leaving the bar, give the idle text.
    hover(kCheck);
    EXPECT_EQ(status.GetPaneText(0), CString(L"Ready"));
    hover(kGo);
    EXPECT_EQ(status.GetPaneText(0), CString(L"Goes on."));
    // Control 0 means that the pointer is over none of them, as when it leaves the bar.
    bar.ControlUnderPointer(0);
    EXPECT_EQ(status.GetPaneText(0), CString(L"Ready"));
    // Tips off again: gone.
    bar.SetBarStyle(bar.GetBarStyle() & ~CBRS_TOOLTIPS);
    EXPECT_EQ(tipOf(bar.GetDlgItem(kGo)), CString());
    bar.DestroyWindow();
    status.DestroyWindow();
}

// The same frame and view under a suite name of its own.
class ReBars : public DialogBars {};

TEST_F(ReBars, BandsShareARowWhileTheyFitAndLeaveTheFramesLayout) {
    CToolBar tools;
    ASSERT_TRUE(tools.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(1, 1, 1, 1), 59392));
    const UINT buttons[] = {kToolCommand, ID_SEPARATOR, 31751};
    ASSERT_TRUE(tools.SetButtons(buttons, 3));
    CDialogBar bar;
    ASSERT_TRUE(bar.Create(frame, kBarTemplate, 0x2000, 59397));
    CReBar rebar;
    ASSERT_TRUE(rebar.Create(frame, 0x2500, 0x56002800, 59396));
    EXPECT_EQ(rebar.GetDlgCtrlID(), 59396);
    ASSERT_TRUE(rebar.AddBar(&tools, nullptr, nullptr, RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP));
    ASSERT_TRUE(rebar.AddBar(&bar, L"Bar", nullptr, RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP));
    EXPECT_FALSE(rebar.AddBar(&bar)) << "a band already";
    EXPECT_FALSE(rebar.AddBar(nullptr));
    // Adding a bar makes the rebar its parent; only the rebar then takes part in the frame's
    // layout.
    EXPECT_EQ(tools.GetParent()->m_hWnd, rebar.m_hWnd);
    EXPECT_EQ(bar.GetParent()->m_hWnd, rebar.m_hWnd);
    frame->RecalcLayout();
    platform::ui::RunMessageLoop(30);

    CReBarCtrl control = rebar.GetReBarCtrl();
    ASSERT_EQ(control.GetBandCount(), 2u);
    EXPECT_EQ(control.GetRowCount(), 1u) << "both fit into 640 pixels";
    REBARBANDINFO info;
    wchar_t text[8] = {};
    // The mask names the fields to fill. The text goes into the caller's buffer, so pointer and
    // length must be set before the call.
    info.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_TEXT | RBBIM_ID | RBBIM_CHILDSIZE;
    info.lpText = text;
    info.cch = 8;
    ASSERT_TRUE(control.GetBandInfo(1, &info));
    // RBBS_GRIPPERALWAYS (128) and RBBS_FIXEDBMP (32) make 160.
    EXPECT_EQ(info.fStyle, 160u);
    EXPECT_EQ(info.hwndChild, bar.m_hWnd);
    EXPECT_EQ(info.wID, 59397u);
    EXPECT_STREQ(text, L"Bar");
    EXPECT_EQ(info.cxMinChild, static_cast<UINT>(bar.m_sizeDefault.cx));
    // Bands count from 0, so 2 is one past the last.
    EXPECT_FALSE(control.GetBandInfo(2, &info));

    // The rebar is at the top, the bands inside it side by side behind their grippers, the view
    // below the rebar.
    const CRect rebarPlace = InFrame(*frame, rebar);
    CRect client;
    frame->GetClientRect(&client);
    EXPECT_EQ(rebarPlace.top, 0);
    EXPECT_EQ(rebarPlace.Width(), client.Width());
    EXPECT_EQ(InFrame(*frame, view).top, rebarPlace.bottom);
    CRect first;
    CRect second;
    ASSERT_TRUE(control.GetRect(0, &first));
    ASSERT_TRUE(control.GetRect(1, &second));
    EXPECT_EQ(first.left, 0);
    EXPECT_EQ(second.left, first.right);
    EXPECT_EQ(second.right, client.Width()) << "the row's last band takes the rest";
    EXPECT_EQ(static_cast<int>(control.GetBarHeight()), rebarPlace.Height());
    EXPECT_GE(rebarPlace.Height(), bar.m_sizeDefault.cy);
    CRect barPlace;
    bar.GetWindowRect(&barPlace);
    rebar.ScreenToClient(&barPlace);
    EXPECT_GE(barPlace.left, second.left + CReBar::kGripper);
    EXPECT_EQ(barPlace.Height(), bar.m_sizeDefault.cy);
    // The picture is for looking at; the test checks only that it could be written.
    const std::filesystem::path png = platform::testing::PictureFolder("platform-ui") / "rebar-one-row.png";
    EXPECT_TRUE(platform::ui::RenderToPng(*frame, png.wstring().c_str()));

    // Narrower than both: the dialog bar goes to a second row, and the rebar grows.
    frame->MoveWindow(0, 0, first.Width() + bar.m_sizeDefault.cx / 2, 300);
    frame->RecalcLayout();
    EXPECT_EQ(control.GetRowCount(), 2u);
    ASSERT_TRUE(control.GetRect(0, &first));
    ASSERT_TRUE(control.GetRect(1, &second));
    EXPECT_EQ(first.top, 0);
    EXPECT_EQ(second.left, 0);
    EXPECT_EQ(second.top, first.bottom);
    EXPECT_EQ(InFrame(*frame, rebar).Height(), second.bottom);
    EXPECT_EQ(InFrame(*frame, view).top, second.bottom);
    tools.DestroyWindow();
    bar.DestroyWindow();
}

TEST_F(ReBars, ABreakStartsARowAndBandsStillReportToTheFrame) {
    CToolBar tools;
    ASSERT_TRUE(tools.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(1, 1, 1, 1), 59392));
    const UINT buttons[] = {kToolCommand, 31751};
    ASSERT_TRUE(tools.SetButtons(buttons, 2));
    CDialogBar bar;
    ASSERT_TRUE(bar.Create(frame, kBarTemplate, CBRS_TOP, 59397));
    CReBar rebar;
    ASSERT_TRUE(rebar.Create(frame));
    ASSERT_TRUE(rebar.AddBar(&tools));
    // The frame is 640 wide again, enough for both bands in the test above; the second row here
    // comes from RBBS_BREAK alone.
    ASSERT_TRUE(rebar.AddBar(&bar, nullptr, nullptr, RBBS_BREAK | RBBS_GRIPPERALWAYS));
    frame->RecalcLayout();
    EXPECT_EQ(rebar.GetReBarCtrl().GetRowCount(), 2u);

    // The frame's idle update reaches the bands' buttons.
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ(tools.GetButtonStyle(0) & TBBS_DISABLED, 0u);
    EXPECT_NE(tools.GetButtonStyle(1) & TBBS_DISABLED, 0u) << "nobody handles it";
    EXPECT_FALSE(bar.GetDlgItem(kOrphan)->IsWindowEnabled());
    EXPECT_TRUE(bar.GetDlgItem(kGo)->IsWindowEnabled());
    // Clicks and reports of the bands go to the frame.
    EXPECT_TRUE(tools.ClickButton(kToolCommand));
    platform::ui::PumpPending();
    Command(bar, kList, CBN_SELCHANGE);
    CWnd* go = bar.GetDlgItem(kGo);
    CRect goRect;
    go->GetClientRect(&goRect);
    platform::ui::SendClick(go->m_hWnd, goRect.CenterPoint().x, goRect.CenterPoint().y);
    platform::ui::PumpPending();
    // The expected order is that of the three actions above: tool button, list report, mouse
    // click.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"frame tool", "frame list", "frame go"}));
    // A band whose window went takes no place any more.
    bar.DestroyWindow();
    // The rebar still knows the destroyed bar as a band, so both the layout and the idle update
    // must pass over it. The row it had to itself disappears.
    frame->RecalcLayout();
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ(rebar.GetReBarCtrl().GetRowCount(), 1u);
    CRect first;
    ASSERT_TRUE(rebar.GetReBarCtrl().GetRect(0, &first));
    EXPECT_EQ(InFrame(*frame, rebar).Height(), first.Height());
    tools.DestroyWindow();
}

}  // namespace dialog_bar_tests
