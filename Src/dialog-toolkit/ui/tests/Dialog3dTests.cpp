// The dialog base: anchored layout, window state through the preference sea, keys, the context
// menu, fading and the bad-input fallbacks, on Qt's offscreen platform.

#include "FacettaTestSupport.h"

#include "platform/testing/Waiting.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/FensterManager.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/Menu.h"
#include "platform/ui/internal/QtPeer.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

using platform::testing::PumpUntil;

// The numbers run on from 1001, so IDC_THIRD is 1007 and the largest id among the template's
// controls; the context menu test counts on from it.
enum : UINT {
    IDC_LIST = 1001,
    IDC_NOTE,
    IDC_LEFT,
    IDC_MIDDLE,
    IDC_RIGHT,
    IDC_LABEL,
    IDC_THIRD,
    // No template contains a control with this id. It is among the standard anchors, so each
    // layout built from them also has to cope with an id that finds no child.
    IDC_MISSING = 1999
};
constexpr UINT IDD_ANCHORED = 27001;
constexpr UINT IDD_FIXED = 27002;

// WS_THICKFRAME makes this dialog resizable, and only then does it get a resizer and a size grip.
// Its title is also the name under which the window state is stored.
const DialogTemplate kAnchored{WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                               0,
                               0,
                               0,
                               200,
                               120,
                               L"Limits: Type A",
                               nullptr,
                               0,
                               {
                                   {WC_STATIC, IDC_LABEL, L"Label", WS_VISIBLE, 5, 5, 40, 10},
                                   {WC_LISTBOX, IDC_LIST, L"", WS_BORDER | WS_VISIBLE, 5, 18, 190, 50},
                                   {WC_EDIT, IDC_NOTE, L"", WS_BORDER | WS_VISIBLE, 5, 70, 120, 12},
                                   {WC_STATIC, IDC_LEFT, L"L", WS_VISIBLE, 5, 86, 60, 10},
                                   {WC_STATIC, IDC_MIDDLE, L"M", WS_VISIBLE, 70, 86, 60, 10},
                                   {WC_STATIC, IDC_RIGHT, L"R", WS_VISIBLE, 135, 86, 60, 10},
                                   {WC_STATIC, IDC_THIRD, L"T", WS_VISIBLE, 130, 70, 20, 10},
                                   {WC_BUTTON, IDOK, L"OK", BS_DEFPUSHBUTTON | WS_VISIBLE, 145, 100, 50, 14},
                               }};
// Has no WS_THICKFRAME and therefore no resizer, which the tests use for layouts that cannot be
// done.
const DialogTemplate kFixed{WS_POPUP | WS_CAPTION | WS_SYSMENU,
                            0,
                            0,
                            0,
                            120,
                            60,
                            L"Fixed Probe",
                            nullptr,
                            0,
                            {{WC_BUTTON, IDOK, L"OK", BS_DEFPUSHBUTTON | WS_VISIBLE, 60, 40, 50, 14}}};
// The registrations come after the templates they use, since objects at namespace level are
// initialised from top to bottom within a file. They are in place before the first test asks for a
// template by its id.
const platform::ui::DialogTemplateRegistration g_anchored(IDD_ANCHORED, kAnchored);
const platform::ui::DialogTemplateRegistration g_fixed(IDD_FIXED, kFixed);

struct Anchor {
    UINT id;
    CEdges edges;
};

// A dialog of the system: registers its children by anchors once initialised.
class AnchoredDialog : public CDialog3d {
public:
    explicit AnchoredDialog(UINT templateId = IDD_ANCHORED) : CDialog3d(CDialog3d::NO_DLL, templateId) {}
    // Has to be filled before DisplayDialog, because OnInitDialog reads it while the dialog is
    // being made.
    std::vector<Anchor> anchors;
    // What the layout claims to support; a test with a template that cannot be resized sets
    // RESIZE_NONE to keep the complaint away.
    CDialogResizer::resize_dims_t dims = CDialogResizer::RESIZE_BOTH;

    BOOL OnInitDialog() override {
        // The base class goes first, so that the resizer exists when the children are registered
        // with it.
        const BOOL result = CDialog3d::OnInitDialog();
        // Null for a template without the resizing border; the anchors are then passed over.
        if (Resizer()) {
            for (const Anchor& anchor : anchors)
                D3dLayoutChild(static_cast<int>(anchor.id), anchor.edges);
        }
        // Called even without a resizer: this is where a dialog that asks for resizing but cannot
        // do it is reported.
        D3dLayoutComplete(dims);
        return result;
    }
    using CDialog3d::ActivatePopup;
    using CDialog3d::ClientCoordinates;
    using CDialog3d::GetMaxID;
};

// One child for each kind of anchoring in the resize test. The entry without a control has to stay
// last, because that test leaves out exactly the last one when it compares positions.
std::vector<Anchor> StandardAnchors() {
    return {{IDC_LIST, CEdges::TOP_LEFT_BOTTOM_RIGHT()},
            {IDC_NOTE, CEdges::LEFT_RIGHT() | CEdges::BOTTOM()},
            {IDC_LEFT, CEdges::LEFT_HALF() | CEdges::BOTTOM()},
            {IDC_MIDDLE, CEdges::HORI_CENTER() | CEdges::BOTTOM()},
            {IDC_RIGHT, CEdges::RIGHT_HALF() | CEdges::BOTTOM()},
            {IDC_THIRD, CEdges::RIGHT() | CEdges::BOTTOM_THIRD()},
            {IDOK, CEdges::BOTTOM_RIGHT()},
            {IDC_MISSING, CEdges::BOTTOM_RIGHT()}};
}

// Removes the four stored values of one window name. KeyBase turns the name into its key form, so
// callers pass the plain title.
void ForgetWindowState(const CString& name) {
    const CString base = CFensterManager::KeyBase(name);
    for (const wchar_t* suffix : {L"-IstOffen", L"-Gestalt", L"-Fensterpos", L"-FensterposMM"})
        CSeaBase::PreferenceSea()->Delete(base + suffix);
}

// Starts each test without stored state for the two titles, so that a position left by an earlier
// test cannot move a dialog. Message boxes are recorded and answered with IDOK.
class Dialog3dTest : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ForgetWindowState(L"Limits: Type A");
        ForgetWindowState(L"Fixed Probe");
        m_previousHook = platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT type) {
            m_boxes.push_back(text);
            m_boxTypes.push_back(type);
            return IDOK;
        });
    }
    // The hook refers to this fixture, so it has to be taken out before the object is destroyed.
    void TearDown() override { platform::SetMessageBoxHook(m_previousHook); }

    std::vector<CString> m_boxes;
    std::vector<UINT> m_boxTypes;
    platform::MessageBoxHook m_previousHook;
};

// The result is in the dialog's client coordinates, so it does not change when the dialog is only
// moved.
CRect ChildRect(const AnchoredDialog& dialog, UINT id) {
    CRect rect;
    dialog.ClientCoordinates(static_cast<int>(id), rect);
    return rect;
}

// A factor is the share of the window's growth, in ten-thousandths, by which an edge of the child
// moves; the rectangle holds them as left, top, right, bottom. Equal factors on opposite edges
// move a child, different ones stretch it.
TEST(DialogResizerFactors, AnchorMasksBecomeTheTableFactors) {
    struct Case {
        CEdges edges;
        CRect factors;
    };
    // LEFT_HALF with right factor 5000 moves its right edge by 50 when the window grows by 100.
    // Centring wins over a side given with it: both edges get 5000, so the child keeps its size
    // and moves by half the growth. Thirds are rounded to 3333 and 6667, which together make
    // 10000.
    const Case cases[] = {
        {CEdges::LEFT(), CRect(0, 0, 0, 0)},
        {CEdges::RIGHT(), CRect(10000, 0, 10000, 0)},
        {CEdges::LEFT_RIGHT(), CRect(0, 0, 10000, 0)},
        {CEdges::BOTTOM_RIGHT(), CRect(10000, 10000, 10000, 10000)},
        {CEdges::TOP_BOTTOM(), CRect(0, 0, 0, 10000)},
        {CEdges::LEFT_RIGHT() | CEdges::TOP_HALF(), CRect(0, 0, 10000, 5000)},
        {CEdges::LEFT_HALF(), CRect(0, 0, 5000, 0)},
        {CEdges::RIGHT_HALF(), CRect(5000, 0, 10000, 0)},
        {CEdges::HORI_CENTER() | CEdges::LEFT(), CRect(5000, 0, 5000, 0)},
        {CEdges::TOP_THIRD(), CRect(0, 0, 0, 3333)},
        {CEdges::TOP_TWOTHIRD(), CRect(0, 0, 0, 6667)},
        {CEdges::BOTTOM_THIRD(), CRect(0, 6667, 0, 10000)},
        {CEdges::BOTTOM_TWOTHIRD(), CRect(0, 3333, 0, 10000)},
        {CEdges::BOTTOM_HALF(), CRect(0, 5000, 0, 10000)},
        {CEdges::VERT_CENTER() | CEdges::BOTTOM(), CRect(0, 5000, 0, 5000)},
        {CEdges::TOP_LEFT_BOTTOM_RIGHT(), CRect(0, 0, 10000, 10000)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDialogResizer::FactorsOf(c.edges), c.factors) << c.edges.Mask();
    // The operator answers whether an edge is contained in the mask.
    EXPECT_TRUE(CEdges::TOP_LEFT() & CEdges::LEFT());
    EXPECT_FALSE(CEdges::TOP_LEFT() & CEdges::RIGHT());
}

// Computes each expected child rectangle from the factors and the initial position, for a series
// of sizes applied one after another to the same dialog.
TEST_F(Dialog3dTest, ResizedDialogKeepsChildrenAtTheirAnchoredPlaces) {
    AnchoredDialog dialog;
    dialog.anchors = StandardAnchors();
    ASSERT_TRUE(dialog.DisplayDialog());
    EXPECT_TRUE(m_boxes.empty()) << "a resizable template completes its layout silently";
    EXPECT_EQ(dialog.GetDialogTitle(), L"Limits: Type A");
    ASSERT_TRUE(dialog.SizeGrip().IsWindow());

    // Growth counts from the window rectangle the resizer took when the dialog was made.
    ASSERT_NE(dialog.Resizer(), nullptr);
    const CRect window = dialog.Resizer()->InitialRect();
    CRect shown;
    dialog.GetWindowRect(&shown);
    EXPECT_EQ(shown.Size(), window.Size()) << "showing the dialog does not change its window size";
    // Measured once before the first resize. All expectations start from these values, so rounding
    // must not add up from one size to the next.
    std::vector<CRect> initial;
    for (const Anchor& anchor : dialog.anchors)
        initial.push_back(ChildRect(dialog, anchor.id));

    struct Growth {
        int dx, dy;
    };
    // Shrinking is refused by the tracking limits; a growth of 3 moves a third-factor edge by 0.
    const Growth growths[] = {{100, 50}, {3, 3}, {0, 0}, {250, 7}, {-40, -30}, {17, 120}};
    for (const Growth& g : growths) {
        dialog.SetWindowPos(nullptr, 0, 0, window.Width() + g.dx, window.Height() + g.dy, SWP_NOMOVE | SWP_NOZORDER);
        platform::ui::PumpPending();
        // The dialog refuses to become smaller than it began, so negative growth counts as 0.
        const int dx = std::max(g.dx, 0);
        const int dy = std::max(g.dy, 0);
        // Stops before the last anchor, which has no control and thus no position to compare.
        for (size_t i = 0; i + 1 < dialog.anchors.size(); ++i) {
            const CRect f = CDialogResizer::FactorsOf(dialog.anchors[i].edges);
            const CRect& r = initial[i];
            // Whole-number division cuts off the fraction. For 17 x 120 the right edge of IDC_LEFT
            // moves 17 * 5000 / 10000 = 8, and the top of IDC_THIRD 120 * 6667 / 10000 = 80 while
            // its bottom moves the full 120.
            const CRect expected(r.left + dx * f.left / 10000, r.top + dy * f.top / 10000,
                                 r.right + dx * f.right / 10000, r.bottom + dy * f.bottom / 10000);
            EXPECT_EQ(ChildRect(dialog, dialog.anchors[i].id), expected)
                << "control " << dialog.anchors[i].id << " growth " << g.dx << "x" << g.dy;
        }
        CRect client;
        dialog.GetClientRect(&client);
        CRect grip;
        dialog.SizeGrip().GetWindowRect(&grip);
        // GetWindowRect gives screen coordinates, so they are converted before the comparison with
        // the client area.
        dialog.ScreenToClient(&grip);
        EXPECT_EQ(grip.BottomRight(), client.BottomRight());
    }
    // The three columns share the growth without overlapping.
    EXPECT_LE(ChildRect(dialog, IDC_LEFT).right, ChildRect(dialog, IDC_MIDDLE).left);
    EXPECT_LE(ChildRect(dialog, IDC_MIDDLE).right, ChildRect(dialog, IDC_RIGHT).left);
    EXPECT_TRUE(platform::ui::RenderToPng(dialog, facettatest::PicturePath("dialog-anchored.png")));
    dialog.DestroyWindow();
}

// A window made smaller than its initial size (no tracking limits here) is kept at its initial
// size in the current rectangle, which the resizer stores.
TEST_F(Dialog3dTest, AWindowBelowItsInitialSizeIsKeptAtTheInitialSize) {
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"Resized", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 40, 40, 300, 200,
                                nullptr, nullptr));
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, L"child", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30), &window, 1234));
    // The resizer takes the window's size at this moment as the initial one; every later
    // comparison is against it.
    CDialogResizer resizer(window, L"");
    // Finds the child by its control id, which is the 1234 given when it was created.
    resizer.PositionChild(1234, CEdges::BOTTOM_RIGHT());
    const CRect initial = resizer.InitialRect();
    struct Case {
        int dx, dy;
    };
    for (const Case& c : {Case{-100, -50}, Case{40, -20}, Case{-30, 25}, Case{0, 0}}) {
        window.MoveWindow(initial.left, initial.top, initial.Width() + c.dx, initial.Height() + c.dy);
        platform::ui::PumpPending();
        // A plain window does not pass its size changes on to a resizer, so the call is made by
        // hand after each move.
        resizer.OnSize();
        CRect now;
        window.GetWindowRect(&now);
        // Width and height are limited separately: a window of 270 x 225 against an initial 300 x
        // 200 is stored as 300 x 225. The corner is the one the window really has.
        const CRect expected(now.left, now.top, now.left + std::max(now.Width(), initial.Width()),
                             now.top + std::max(now.Height(), initial.Height()));
        EXPECT_EQ(resizer.CurrentRect(), expected) << c.dx << "x" << c.dy;
    }
    window.DestroyWindow();
}

// Goes through the whole life of the stored state: closed by the user, closed by the program's
// end, written to a file, cleared from memory and read back.
TEST_F(Dialog3dTest, PositionSizeAndOpenStateSurviveARestart) {
    const CRect placed(123, 77, 123 + 520, 77 + 330);
    {
        AnchoredDialog dialog;
        dialog.anchors = StandardAnchors();
        ASSERT_TRUE(dialog.DisplayDialog());
        dialog.MoveWindow(placed);
        platform::ui::PumpPending();
        // Closing the dialog is what stores its rectangle, so the entry is looked up only after
        // this.
        dialog.DestroyWindow();
    }
    CResourceSea* sea = CSeaBase::PreferenceSea();
    CResourceEntry* position = sea->FindEntry(L"Limits-_Type_A-Fensterpos");
    ASSERT_NE(position, nullptr) << "keys under the name with spaces and colons mapped";
    // The stored order is top, left, bottom, right, unlike that of CRect: 77, 123, 407, 643.
    EXPECT_EQ(position->GetInt(0), placed.top);
    EXPECT_EQ(position->GetInt(1), placed.left);
    EXPECT_EQ(position->GetInt(2), placed.bottom);
    EXPECT_EQ(position->GetInt(3), placed.right);
    EXPECT_FALSE(CFensterManager::OpenInitially(L"Limits: Type A")) << "closed by the user while running";

    // The program ends with the dialog open: it is stored as open.
    {
        // Stands for the program's main window. While it says that the program is ending, closing
        // a dialog does not count as the user's wish, and the dialog is stored as open.
        CFensterManager mainFrame(L"Mainframe", CFensterManager::mainFrame);
        AnchoredDialog dialog;
        dialog.anchors = StandardAnchors();
        ASSERT_TRUE(dialog.DisplayDialog());
        mainFrame.SetNowExit(true);
        dialog.DestroyWindow();
        // Taken back at once, so that closings after this count as the user's again.
        mainFrame.SetNowExit(false);
    }
    EXPECT_TRUE(CFensterManager::OpenInitially(L"Limits: Type A"));

    // Restart: the preference sea goes to its file and comes back from it.
    platform::testing::TempFolder temp;
    const std::filesystem::path file = temp / "facetta-preference-restart.sea";
    const CString path = platform::FromNativePath(file.string());
    sea->SaveAs(path);
    sea->PurgeDataBase();
    // Shows that the values are really gone from memory, so what is read after the merge can only
    // come from the file.
    ASSERT_EQ(sea->FindEntry(L"Limits-_Type_A-Fensterpos"), nullptr);
    ASSERT_TRUE(sea->MergeFile(path, true));

    AnchoredDialog reopened;
    reopened.anchors = StandardAnchors();
    EXPECT_FALSE(reopened.IsOpen());
    // The state is looked up under the title. Before the dialog is displayed the template has not
    // supplied it, so it is set by hand to ask OpenInitially.
    reopened.SetDialogTitle(L"Limits: Type A");
    EXPECT_TRUE(reopened.OpenInitially());
    ASSERT_TRUE(reopened.DisplayDialog());
    CRect window;
    reopened.GetWindowRect(&window);
    // Exact equality also shows that the second session opened at the stored place and stored it
    // again unchanged.
    EXPECT_EQ(window, placed);
    reopened.DestroyWindow();
}

TEST_F(Dialog3dTest, APreferenceSeaThatReplacesTheOldOneIsTheOneRead) {
    // SetUp has removed the stored state, so the answer starts as false and the later true can
    // only come from the new sea.
    EXPECT_FALSE(CFensterManager::OpenInitially(L"Limits: Type A"));
    // A new base sea frees the old preference sea; the managers read the new one.
    CSeaBase().Cleanup();
    // The seas are shared by all CSeaBase objects, so a temporary one is enough to set up the
    // replacement.
    ASSERT_TRUE(CSeaBase().InitMemoryOnly());
    CResourceEntry* open = CSeaBase::PreferenceSea()->CreateEntry(L"Limits-_Type_A-IstOffen", 0);
    ASSERT_NE(open, nullptr);
    // The value comes first and the index second; 1 at index 0 means open.
    open->SetInt(1, 0);
    EXPECT_TRUE(CFensterManager::OpenInitially(L"Limits: Type A"));
    ForgetWindowState(L"Limits: Type A");
}

TEST_F(Dialog3dTest, FixedDialogTakesOnlyTheStoredCornerAndReportsALayoutItCannotDo) {
    CResourceEntry* position = CSeaBase::PreferenceSea()->CreateEntry(L"Fixed_Probe-Fensterpos", 0);
    // NValues is the index after the last value, so each round appends: top 40, left 60, bottom
    // 900, right 900.
    for (int value : {40, 60, 900, 900})
        position->SetInt(value, position->NValues());
    AnchoredDialog dialog(IDD_FIXED);
    dialog.anchors = {{IDOK, CEdges::BOTTOM_RIGHT()}};
    ASSERT_TRUE(dialog.DisplayDialog());
    CRect window;
    dialog.GetWindowRect(&window);
    EXPECT_EQ(window.TopLeft(), CPoint(60, 40));
    // The stored rectangle would be 900 - 60 = 840 wide, so a smaller width shows that only its
    // corner was used.
    EXPECT_LT(window.Width(), 840) << "the template's size stays";
    EXPECT_EQ(dialog.Resizer(), nullptr);
    EXPECT_FALSE(dialog.SizeGrip().IsWindow());
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], L"Achtung: Dialog-Ressource zu 'Fixed Probe' hat nicht die 'Resizing'-Eigenschaft!");
    EXPECT_EQ(m_boxTypes[0] & MB_ICONSTOP, static_cast<UINT>(MB_ICONSTOP));
    // The dialog asked for RESIZE_BOTH; without a resizer this falls back to none.
    EXPECT_EQ(dialog.ResizeDims(), CDialogResizer::RESIZE_NONE);
    dialog.DestroyWindow();
}

// The same fixed template that is reported in the test above stays silent when no resizing is
// asked for.
TEST_F(Dialog3dTest, LayoutCompleteWithNoDimensionsDoesNothing) {
    AnchoredDialog dialog(IDD_FIXED);
    dialog.dims = CDialogResizer::RESIZE_NONE;
    ASSERT_TRUE(dialog.DisplayDialog());
    EXPECT_TRUE(m_boxes.empty());
    dialog.DestroyWindow();
}

TEST_F(Dialog3dTest, BadStoredStateFallsBackAndStaysReachable) {
    struct Case {
        const wchar_t* values[4];  // top, left, bottom, right
        bool expectPreferredCorner;
    };
    // One row holds valid numbers that lie outside the screen, the other texts that are no
    // numbers. Both must end in a window the user can get hold of.
    const Case cases[] = {
        {{L"-3000", L"5000", L"-2700", L"5400"}, false},  // off every screen
        {{L"abc", L"12x", L"", L"?"}, true},              // nothing parses
    };
    for (const Case& c : cases) {
        // The dialog of the previous round stored its own good position on closing; without this
        // the bad values would be appended to an existing entry or mixed with it.
        ForgetWindowState(L"Limits: Type A");
        CResourceEntry* position = CSeaBase::PreferenceSea()->CreateEntry(L"Limits-_Type_A-Fensterpos", 0);
        for (unsigned i = 0; i < 4; ++i)
            position->SetText(c.values[i], i);
        CSeaBase::PreferenceSea()->CreateEntry(L"Limits-_Type_A-Gestalt", 0)->SetText(L"seven", 0);

        AnchoredDialog dialog;
        dialog.anchors = StandardAnchors();
        ASSERT_TRUE(dialog.DisplayDialog());
        CRect window;
        dialog.GetWindowRect(&window);
        CRect work;
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        CRect visible;
        EXPECT_TRUE(visible.IntersectRect(&window, &work)) << c.values[0];
        // The top must not lie above the work area, or the title bar could not be grabbed. The
        // next check leaves at least 40 pixels between the left edge and the right end of the
        // screen.
        EXPECT_GE(window.top, work.top);
        EXPECT_LE(window.left + 40, work.right);
        EXPECT_GE(window.Width(), 100);
        // A shape that does not parse must not lead to a minimised or maximised window.
        EXPECT_FALSE(dialog.IsIconic());
        EXPECT_FALSE(dialog.IsZoomed());
        if (c.expectPreferredCorner) {
            EXPECT_EQ(dialog.FensterManager().WhatsMyShape(), 0);
        }
        dialog.DestroyWindow();
    }
}

TEST(FensterManager, OneMonitorRulePullsAFarWindowBack) {
    facettatest::StartWindowsAndSeas();
    ForgetWindowState(L"Far Window");
    CResourceEntry* position = CSeaBase::PreferenceSea()->CreateEntry(L"Far_Window-Fensterpos", 0);
    // Again top, left, bottom, right: the window is 300 wide and starts 3000 pixels to the right.
    for (int value : {100, 3000, 400, 3300})
        position->SetInt(value, position->NValues());
    CFensterManager manager(L"Far Window", CFensterManager::standaloneFrame);
    // The switch is static and applies to all managers, so it is set just for this one read and
    // then put back.
    CFensterManager::SetNurEinMonitor(true);
    manager.ReadMyPosition(nullptr);
    CFensterManager::SetNurEinMonitor(false);
    const CRect rect = manager.WhatsMyPosition();
    // The window moves left until 40 pixels of it are on the screen. Width and top are kept: 3300
    // - 3000 = 300, and 100.
    EXPECT_EQ(rect.left, CFensterManager::m_bildschirmGroesse.cx - 40);
    EXPECT_EQ(rect.Width(), 300);
    EXPECT_EQ(rect.top, 100);
    EXPECT_EQ(manager.WhatsMyStyle(), static_cast<UINT>(SW_SHOWNORMAL));
}

TEST(FensterManager, NothingStoredGivesThePreferredRectangleAndNamesFindManagers) {
    facettatest::StartWindowsAndSeas();
    ForgetWindowState(L"Fresh Frame");
    CFensterManager manager(L"Fresh Frame", CFensterManager::standaloneFrame);
    // With nothing stored the manager falls back to a rectangle of 500 x 350 at the origin.
    manager.ReadMyPosition(nullptr);
    EXPECT_EQ(manager.WhatsMyPosition(), CRect(0, 0, 500, 350));
    // The manager object alone makes the name known, without any window shown. Unknown names are
    // answered with false, and closing one has no effect.
    EXPECT_TRUE(CFensterManager::AlreadyOpen(L"Fresh Frame"));
    EXPECT_FALSE(CFensterManager::AlreadyOpen(L"fresh frame")) << "names compare case-sensitively";
    EXPECT_FALSE(CFensterManager::IsIconic(L"Nobody"));
    CFensterManager::KillThatWindow(L"Nobody");
    EXPECT_EQ(CFensterManager::KeyBase(L"Limits: Type A"), L"Limits-_Type_A");
}

TEST(Dialog3dKeys, MasksLetTheirKeysThrough) {
    struct Case {
        unsigned mask;
        UINT key;
        bool passes;
    };
    // The masks are sums of bits, for example 33 = 32 + 1 and 23 = 16 + 4 + 2 + 1. Bit 1 passes F2
    // and F12 but keeps F1 back, and space needs more than that bit. Escape passes with 255 but
    // not with 254, which lacks only bit 1. Bit 16 covers the left arrow but not insert.
    const Case cases[] = {
        {1, VK_F2, true},           {1, VK_F1, false},       {1, VK_F12, true},    {1, 'A', false},
        {33, VK_SPACE, true},       {33, VK_F5, true},       {1, VK_SPACE, false}, {23, '7', true},
        {23, VK_NUMPAD0 + 9, true}, {23, 'Q', true},         {23, VK_HOME, true},  {23, VK_CLEAR, true},
        {23, VK_RETURN, false},     {8, VK_RETURN, true},    {8, VK_DELETE, true}, {8, VK_ESCAPE, false},
        {255, VK_ESCAPE, true},     {254, VK_ESCAPE, false}, {16, VK_LEFT, true},  {16, VK_INSERT, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDialog3d::KeyPassesThrough(c.mask, c.key), c.passes) << c.mask << " key " << c.key;
}

TEST_F(Dialog3dTest, ContextMenuEntriesGetIdsAfterTheLargestControlAndRunOnce) {
    AnchoredDialog dialog;
    dialog.anchors = StandardAnchors();
    ASSERT_TRUE(dialog.DisplayDialog());
    const int maxId = dialog.GetMaxID();
    // The id without a control, 1999, is not counted: the dialog looks at its real children.
    EXPECT_EQ(maxId, static_cast<int>(IDC_THIRD));

    int calls = 0;
    // Each entry takes an id, whether or not it can be chosen: with 1007 as the largest control id
    // they get 1008, 1009 and 1010. "B" has no action and is therefore shown greyed.
    const CPopupConfig config{{L"A", [&calls] { ++calls; }}, {L"", nullptr}, {L"B", nullptr}};
    bool greyedRefused = false;
    bool chosen = false;
    // Has to be set before ActivatePopup, which opens the menu. The refused choice comes first,
    // because a successful one ends the menu.
    platform::ui::WhenPopupMenuOpens([&] {
        greyedRefused = !platform::ui::ChooseFromOpenPopupMenu(static_cast<UINT>(maxId + 3));
        chosen = platform::ui::ChooseFromOpenPopupMenu(static_cast<UINT>(maxId + 1));
    });
    dialog.ActivatePopup(config, 50, 50);
    ASSERT_NE(dialog.ActivePopupConfig(), nullptr);
    // Refers to the dialog's own configuration, which is dropped once the choice has run; the ids
    // are therefore read before the queue is pumped.
    const CPopupConfig& active = *dialog.ActivePopupConfig();
    EXPECT_EQ(active[0].ID(), maxId + 1);
    EXPECT_EQ(active[1].ID(), maxId + 2);
    EXPECT_EQ(active[2].ID(), maxId + 3);
    EXPECT_TRUE(greyedRefused);
    EXPECT_TRUE(chosen);
    // The action runs through the message queue and not inside ActivatePopup, so the test waits
    // for it.
    EXPECT_TRUE(PumpUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dialog.ActivePopupConfig(), nullptr);
    // A repeated command with the old id finds no configuration any more and must not run the
    // action again.
    dialog.SendMessage(WM_COMMAND, static_cast<WPARAM>(maxId + 1), 0);
    EXPECT_EQ(calls, 1) << "the configuration is gone after the choice";
    dialog.DestroyWindow();
}

// The timer messages are sent by hand, so the result does not depend on real time.
TEST_F(Dialog3dTest, FadingToTransparentTakesNineTicksOfMinus31) {
    AnchoredDialog dialog;
    dialog.anchors = StandardAnchors();
    ASSERT_TRUE(dialog.DisplayDialog());
    dialog.Ausblenden(200);
    EXPECT_EQ(dialog.FadeStep(), -31);
    std::vector<int> alphas;
    for (int tick = 0; tick < 9; ++tick) {
        dialog.SendMessage(WM_TIMER, 99, 0);
        alphas.push_back(dialog.CurrentAlpha());
    }
    // From 255 down in steps of 31: eight steps reach 7, and the ninth would give -24 and is held
    // at 0, which also ends the fading.
    const std::vector<int> expected{224, 193, 162, 131, 100, 69, 38, 7, 0};
    EXPECT_EQ(alphas, expected);
    EXPECT_EQ(dialog.FadeStep(), 0);
    // Fully transparent still needs the layered style; only full opacity takes it away.
    EXPECT_TRUE(dialog.GetExStyle() & WS_EX_LAYERED);
    dialog.Einblenden(10);  // shorter than one tick: one step
    dialog.SendMessage(WM_TIMER, 99, 0);
    EXPECT_EQ(dialog.CurrentAlpha(), 255);
    EXPECT_FALSE(dialog.GetExStyle() & WS_EX_LAYERED) << "opaque again ends the layered style";
    // From 255 to 250 there are only 5 levels, too few to give a whole step per tick over that
    // time.
    dialog.Ueberblenden(250, 200);  // a step that truncates to 0 fades nothing
    EXPECT_EQ(dialog.FadeStep(), 0);
    dialog.DestroyWindow();
}

}  // namespace

namespace {

constexpr UINT IDD_NUMBERS = 27003;
constexpr UINT IDC_NUMBER = 1101;
// An editable combo box, so that any text can be put into it. The template has no resizing border,
// which is why the test sets dims to RESIZE_NONE.
const DialogTemplate kNumbers{WS_POPUP | WS_CAPTION,
                              0,
                              0,
                              0,
                              120,
                              60,
                              L"Numbers",
                              nullptr,
                              0,
                              {{WC_COMBOBOX, IDC_NUMBER, L"", CBS_DROPDOWN | WS_VISIBLE, 5, 5, 60, 40}}};
const platform::ui::DialogTemplateRegistration g_numbers(IDD_NUMBERS, kNumbers);

TEST_F(Dialog3dTest, ComboNumbersExchangeThroughTheTextAndKeepTheValueOnBadText) {
    AnchoredDialog dialog(IDD_NUMBERS);
    dialog.dims = CDialogResizer::RESIZE_NONE;
    ASSERT_TRUE(dialog.DisplayDialog());
    int number = 42;
    // FALSE writes the variable into the control, TRUE below reads the control back into the
    // variable.
    CDataExchange load(&dialog, FALSE);
    CDialog3d::DDX_CBInt(&load, IDC_NUMBER, number);
    CString text;
    dialog.GetDlgItemText(IDC_NUMBER, text);
    EXPECT_EQ(text, L"42");

    struct Case {
        const wchar_t* text;
        int expected;
    };
    // The order of the rows matters, since number is carried from one to the next. "-3 rpm" gives
    // -3 from its leading digits, and the two unreadable texts after it leave that -3 in place.
    const Case cases[] = {{L"17", 17}, {L"-3 rpm", -3}, {L"abc", -3}, {L"", -3}};
    for (const Case& c : cases) {
        dialog.SetDlgItemText(IDC_NUMBER, c.text);
        CDataExchange save(&dialog, TRUE);
        CDialog3d::DDX_CBInt(&save, IDC_NUMBER, number);
        EXPECT_EQ(number, c.expected) << c.text;
    }
    float gain = 1.5f;
    CDataExchange loadFloat(&dialog, FALSE);
    CDialog3d::DDX_CBFloat(&loadFloat, IDC_NUMBER, gain);
    dialog.GetDlgItemText(IDC_NUMBER, text);
    // Floats are written with six decimals; 1.5 has an exact binary form, so no rounding shows.
    EXPECT_EQ(text, L"1.500000");
    dialog.DestroyWindow();
}

// Tries the same kinds of movement free and frozen: dragging by messages, a sizing request, and
// moves that reach the window from outside the toolkit.
TEST_F(Dialog3dTest, DraggingTheClientAreaMovesTheDialogUnlessFrozen) {
    AnchoredDialog dialog;
    dialog.anchors = StandardAnchors();
    ASSERT_TRUE(dialog.DisplayDialog());
    dialog.SetWindowPos(nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    platform::ui::PumpPending();
    dialog.SetGrabAndMove(true);
    CRect before;
    dialog.GetWindowRect(&before);
    // The points are client coordinates. From (200, 150) to (230, 170) the dialog moves by 30 and
    // 20 and keeps its size.
    dialog.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 150));
    dialog.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(230, 170));
    dialog.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(230, 170));
    platform::ui::PumpPending();
    CRect after;
    dialog.GetWindowRect(&after);
    EXPECT_EQ(after.TopLeft(), before.TopLeft() + CPoint(30, 20));
    EXPECT_EQ(after.Size(), before.Size());

    // The freeze is set for the whole class of managers and not for one dialog, so it has to be
    // lifted again before the test ends.
    CFensterManager::ActivateTouchFreeze(true);
    EXPECT_TRUE(CDialog3d::IsInTouchFreeze());
    dialog.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 150));
    dialog.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(260, 190));
    dialog.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(260, 190));
    CRect frozen;
    dialog.GetWindowRect(&frozen);
    EXPECT_EQ(frozen, after) << "no drag while frozen";
    CRect proposed(0, 0, 900, 700);
    // lParam points to the proposed rectangle, which the receiver may change in place; while
    // frozen it is overwritten with the present one.
    dialog.SendMessage(WM_SIZING, 8, reinterpret_cast<LPARAM>(&proposed));
    EXPECT_EQ(proposed, frozen) << "a sizing request gets the current rectangle";
    // The user drags and resizes through the window system.
    QWidget* widget = platform::ui::WidgetOf(dialog.m_hWnd);
    ASSERT_NE(widget, nullptr);
    // Moving the Qt widget directly bypasses the dialog's own mouse handling, so the freeze has to
    // notice the change afterwards and undo it.
    widget->move(widget->pos() + QPoint(40, 25));
    platform::ui::PumpPending();
    dialog.GetWindowRect(&frozen);
    EXPECT_EQ(frozen, after) << "a user's move is taken back while frozen";
    widget->resize(widget->size() + QSize(60, 30));
    platform::ui::PumpPending();
    dialog.GetWindowRect(&frozen);
    EXPECT_EQ(frozen, after) << "a user's resize is taken back while frozen";
    CFensterManager::ActivateTouchFreeze(false);
    EXPECT_FALSE(CDialog3d::IsInTouchFreeze());
    // The same move as in the frozen part, so the different outcome is due to the freeze alone.
    widget->move(widget->pos() + QPoint(40, 25));
    platform::ui::PumpPending();
    dialog.GetWindowRect(&frozen);
    EXPECT_EQ(frozen, after + CPoint(40, 25)) << "unfrozen, the user's move stands";
    dialog.DestroyWindow();
}

}  // namespace
