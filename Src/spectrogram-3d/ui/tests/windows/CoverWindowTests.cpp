// The cover and its pages on Qt's offscreen platform: the clear window laid over its parent
// module when drawn, hidden in mirage, mouse positions in per-mille with a held drag, the
// context menu, the area drawn as outline and hatch, and the four pages with their refusals.

#include "spectrogram-3d/ui/GCoverPointsPP.h"
#include "spectrogram-3d/ui/GCoverSpekBereichPP.h"
#include "spectrogram-3d/ui/GCoverSpektro.h"
#include "spectrogram-3d/ui/GCoverSpektroPP.h"
#include "spectrogram-3d/ui/GCoverWindowPP.h"
#include "spectrogram-3d/ui/TrivoltLibrary.h"
#include "spectrogram-3d/ui/WCoverWindow.h"

#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/ui/GModPropSheet.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"
#include "graphic-modules/ui/OrbelleUiWindows.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "spectrogram-3d/ui/CoverPageControls.h"

#include "FacettaTestSupport.h"
#include "PageRendering.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/testing/PictureFolder.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dc.h"
#include "platform/ui/EnhMetaFile.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

// The page window: notes the mouse messages the cover hands it.
class Host : public CWnd {
public:
    // Messages in order of arrival, with points in the host's client coordinates. Tests clear it
    // before the click they look at.
    std::vector<std::pair<UINT, CPoint>> received;

protected:
    void OnLButtonDown(UINT, CPoint point) { received.emplace_back(WM_LBUTTONDOWN, point); }
    void OnRButtonDown(UINT, CPoint point) { received.emplace_back(WM_RBUTTONDOWN, point); }
    DECLARE_MESSAGE_MAP()
};

// Without these entries the handlers would not be called, since the framework finds them through
// the message map.
BEGIN_MESSAGE_MAP(Host, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

// A window that counts its paint messages.
class Painted : public CWnd {
public:
    int paints = 0;

protected:
    // The paint DC has to be made even though nothing is drawn: it validates the window's area,
    // and without that Windows would go on asking for a paint and the count would be meaningless.
    void OnPaint() {
        CPaintDC dc(this);
        ++paints;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Painted, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

class CoverPage : public CLayoutViewContainer {
public:
    // The cover's window is placed in this window. The pointer is borrowed from the fixture, which
    // clears it before destroying the host.
    CWnd* PageWindow() override { return window; }
    CWnd* window = nullptr;
};

// Builds a page with a rectangle module and a cover inside it, answers message boxes by itself and
// keeps the section files in a temporary folder. Most tests then drive the cover's window or the
// pages of its property sheet.
class Cover : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_NE(OrbelleUiDLL.hModule, nullptr);
        // Message boxes are noted instead of shown, so no test waits for a user. The low four bits
        // of the type tell the buttons: a yes/no question gets `answer`, the others get OK.
        m_previousBox = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT type) {
            messages.push_back(text);
            return (type & 0x0F) == MB_YESNO ? answer : IDOK;
        });
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"page", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0));
        sea.Create();
        page.TheSea(&sea);
        page.TheProjectSea(&sea);
        page.window = &host;
        page.Create(L"L1", nullptr);
        sections = CString((folder.Path() / "sections.sea").c_str());
        // The file name is put in the application's sea before the cover is made, and the tests
        // then expect the cover to use this file. It lies in the temporary folder, so runs don't
        // share areas.
        CSeaBase::ApplicationSea()->LookupSetString(L"C-KurvenSeeName", sections);
        parent = dynamic_cast<CGRectangle*>(page.CreateSubModule(L"CGRectangle", L"R", L"R", 12));
        ASSERT_NE(parent, nullptr);
        // The rectangle covers 2 to 8 across and 1 to 5 down in page units. The cover is created
        // as its child and takes over this place.
        parent->SetPos(2.0F, 1.0F);
        parent->SetSize(6.0F, 4.0F);
        cover = dynamic_cast<CGCoverSpektro*>(parent->CreateSubModule(L"CGCoverSpektro", L"C", L"C", 12));
        ASSERT_NE(cover, nullptr);
        // With both ranges at 0 to 1000, a value equals its per-mille position. Y counts upwards
        // while pixels count down, so a quarter of the way from the top is 750.
        cover->SetRanges({0.0F, 1000.0F, 0.0F, 1000.0F});
    }
    // The hook is put back last, so a message box raised while the page and the host go away is
    // still answered without a user.
    void TearDown() override {
        page.PreDestroy();
        page.window = nullptr;
        host.DestroyWindow();
        platform::ui::PumpPending();
        platform::SetMessageBoxHook(m_previousBox);
    }
    // Draws the page's cover into a bitmap of the page's size (its pixels stay in `bitmap`).
    void Draw(CDC& dc, CBitmap& bitmap) {
        // The caller owns both the DC and the bitmap, so it can read pixels afterwards. A failed
        // ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 900, 700));
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 900, 700, RGB(255, 255, 255));
        cover->DrawMe(&dc);
    }
    // Draws for the side effect alone: drawing into a bitmap counts as drawing on the screen,
    // which shows the cover's window and moves it over its parent. The pixels are thrown away.
    void DrawOnScreen() {
        CDC dc;
        CBitmap bitmap;
        Draw(dc, bitmap);
    }
    HWND Window() const { return cover->CoverWindow()->GetSafeHwnd(); }
    // The window's rectangle in the host's client coordinates, so that it can be compared with
    // page positions converted by P.
    CRect WindowPlace() {
        CRect rect;
        cover->CoverWindow()->GetWindowRect(&rect);
        host.ScreenToClient(&rect);
        return rect;
    }
    // Opens the cover's property sheet. Gives null if the registered windows object is of another
    // class, so tests check it before use.
    CGModPropSheet* Sheet() {
        auto* windows = dynamic_cast<orbelle::OrbelleUiWindows*>(orbelle::GetOrbelleWindows());
        return windows != nullptr ? orbelleuitest::OpenSheet(*windows, *cover) : nullptr;
    }
    // Tells the page that a button was clicked, but doesn't change a check box's state. Tests that
    // switch a box therefore set it with CheckDlgButton first.
    static void Click(CWnd& window, int id) { window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // A missing control counts as disabled, so a false result alone doesn't show that the control
    // exists.
    static bool Enabled(CWnd& window, int id) {
        CWnd* control = window.GetDlgItem(id);
        return control != nullptr && control->IsWindowEnabled() != FALSE;
    }
    // Locks or unlocks the cover through its command, with 1 for locked, as another module would
    // do it.
    void Lock(bool on) {
        CGraphModCommand command(L"CoverSpektro:Sperren", 0);
        command.intArgument = on ? 1 : 0;
        cover->ProcessGMCommand(&command, nullptr);
    }
    // Saves a picture of the window for looking at. Nothing is compared with it: the test fails
    // here only if rendering fails.
    static void Picture(CWnd& window, char const* name) {
        std::filesystem::path const pictures = platform::testing::PictureFolder("trivolt");
        std::filesystem::create_directories(pictures);
        EXPECT_TRUE(platform::ui::RenderToPng(window, (pictures / name).wstring().c_str()));
    }

    seatest::ScopedSeas seas;
    platform::testing::TempFolder folder{"cover"};
    Host host;
    CResourceSea sea;
    CoverPage page;
    CGRectangle* parent = nullptr;
    CGCoverSpektro* cover = nullptr;
    CString sections;
    std::vector<CString> messages;
    // The reply to yes/no questions. Tests set it to IDNO before an action that is to be declined,
    // and back again when a later step has to agree.
    int answer = IDYES;

private:
    platform::MessageBoxHook m_previousBox;
};

// The refusal text that the pages are expected to show for a change while the cover is locked.
wchar_t const kLocked[] = L"Diese Funktion ist zur Zeit gesperrt.";

// Follows the window through its states: hidden at first, placed and shown by drawing, left alone
// by a metafile recording, hidden in mirage, and moved with its parent at the next drawing on the
// screen.
TEST_F(Cover, TheClearWindowLiesOverTheParentWhenDrawnAndHidesInMirage) {
    EXPECT_FLOAT_EQ(cover->XPos(), 2.0F) << "bound to its parent";
    EXPECT_FLOAT_EQ(cover->Height(), 4.0F);
    EXPECT_EQ(cover->SizeEnabled(), 0);
    EXPECT_EQ(cover->PositionEnabled(), 0);
    ASSERT_NE(Window(), nullptr);
    EXPECT_FALSE(cover->CoverWindow()->IsWindowVisible()) << "hidden until drawn";
    EXPECT_NE(cover->CoverWindow()->GetExStyle() & WS_EX_TRANSPARENT, 0u) << "no background of its own";
    EXPECT_EQ(cover->CoverWindow()->GetDlgCtrlID(), 43);
    DrawOnScreen();
    EXPECT_TRUE(cover->CoverWindow()->IsWindowVisible());
    // Left and top are the parent's position; right and bottom add its size: 2 + 6 = 8 and 1 + 4 =
    // 5.
    CRect const expected(cover->P(2.0F), cover->P(1.0F), cover->P(8.0F), cover->P(5.0F));
    EXPECT_EQ(WindowPlace(), expected);
    // A recording does not move the window.
    parent->SetPos(3.0F, 1.0F);
    // Takes over the parent's new position in the module alone. The window itself follows when the
    // cover is next drawn on the screen, which is why the recording below must leave it in place.
    cover->DoAttachToParent();
    CMetaFileDC recording;
    ASSERT_TRUE(recording.CreateEnhanced(nullptr, nullptr, nullptr, nullptr));
    cover->DrawMe(&recording);
    // Closing the recording hands over a metafile handle, which the caller has to delete.
    HENHMETAFILE ended = recording.CloseEnhanced();
    if (ended != nullptr)
        DeleteEnhMetaFile(ended);
    EXPECT_EQ(WindowPlace(), expected);
    CGraphModCommand mirage(L"CoverWindow:Mirage", 0);
    mirage.intArgument = 1;
    EXPECT_EQ(cover->ProcessGMCommand(&mirage, nullptr), 1);
    EXPECT_FALSE(cover->CoverWindow()->IsWindowVisible());
    DrawOnScreen();
    EXPECT_FALSE(cover->CoverWindow()->IsWindowVisible()) << "not shown in mirage";
    // This ends the mirage, as the next drawing shows the window again.
    cover->OnSpecial(CPoint(0, 0));
    DrawOnScreen();
    EXPECT_TRUE(cover->CoverWindow()->IsWindowVisible());
    EXPECT_EQ(WindowPlace().left, cover->P(3.0F)) << "moved with its parent on the screen";
}

// Paint messages waiting in the queue are handled before the cover is drawn, not in mirage.
TEST_F(Cover, DrawingHandlesThePaintMessagesWaitingFirst) {
    // Created without WS_VISIBLE, so the system sends it no paint messages of its own and the
    // count comes from the posted ones.
    Painted waiting;
    ASSERT_TRUE(waiting.CreateEx(0, nullptr, L"waiting", WS_POPUP, CRect(0, 0, 20, 20), nullptr, 0));
    ASSERT_TRUE(waiting.PostMessage(WM_PAINT, 0, 0));
    DrawOnScreen();
    EXPECT_EQ(waiting.paints, 1);
    CGraphModCommand mirage(L"CoverWindow:Mirage", 0);
    mirage.intArgument = 1;
    cover->ProcessGMCommand(&mirage, nullptr);
    // The message is still waiting when the cover is drawn in mirage. The count staying at 1 shows
    // that drawing returned without handling the queue.
    ASSERT_TRUE(waiting.PostMessage(WM_PAINT, 0, 0));
    DrawOnScreen();
    EXPECT_EQ(waiting.paints, 1) << "a cover in mirage draws nothing";
    waiting.DestroyWindow();
}

// Checks the conversion from pixels to per-mille, then a drag with Shift that changes a point's
// width, and last that a click with Control is passed on to the page window.
TEST_F(Cover, MousePositionsArriveInPerMilleAndADragHoldsTheMouse) {
    DrawOnScreen();
    CWCoverWindow& window = *cover->CoverWindow();
    CRect client;
    window.GetClientRect(&client);
    int const w = client.Width(), h = client.Height();
    ASSERT_GT(w, 100);
    struct Case {
        CPoint client, perMille;
    };
    // Positions are first limited to the client area, then scaled in whole numbers. For a width of
    // 480, pixel 240 gives 500 and the last pixel gives 479 * 1000 / 480 = 997, so 1000 isn't
    // reached; -20 gives 0.
    for (Case const c :
         {Case{{0, 0}, {0, 0}}, Case{{w / 2, h / 2}, {500, 500}},
          Case{{w - 1, h - 1}, {(w - 1) * 1000 / w, (h - 1) * 1000 / h}}, Case{{-20, h + 40}, {0, (h - 1) * 1000 / h}}})
        EXPECT_EQ(window.PerMille(c.client), c.perMille) << c.client.x << " " << c.client.y;
    // The point lies in the middle of both ranges, so a press in the middle of the window hits it.
    cover->NeuerPunkt(500.0F, 500.0F, 10.0F);
    platform::ui::SendButtonDown(Window(), w / 2, h / 2, {VK_SHIFT});
    EXPECT_EQ(cover->DragIndex(), 0);
    EXPECT_TRUE(cover->DragWidth());
    EXPECT_EQ(window.CursorMode(), CWCoverWindow::SizeNS);
    EXPECT_EQ(::GetCapture(), Window()) << "the mouse is held";
    // The mouse goes from half to a quarter of the height, from value 500 up to 750. The half
    // width becomes the distance from the point, 250, give or take the rounding to pixels.
    platform::ui::SendDragMove(Window(), w / 2, h / 4, {VK_SHIFT});
    EXPECT_NEAR(cover->HalbeBreite(0), 250.0F, 1.0F);
    platform::ui::SendButtonUp(Window(), w / 2, h / 4);
    EXPECT_EQ(window.CursorMode(), CWCoverWindow::Normal);
    EXPECT_NE(::GetCapture(), Window());
    // A drag with Shift changes the width and leaves the point where it was.
    EXPECT_FLOAT_EQ(cover->PunktY(0), 500.0F);
    // Control and the left button: the layout moves the module.
    host.received.clear();
    platform::ui::SendClickWithKeys(Window(), 10, 20, {VK_CONTROL});
    ASSERT_FALSE(host.received.empty());
    EXPECT_EQ(host.received.front().first, static_cast<UINT>(WM_LBUTTONDOWN));
    CRect const place = WindowPlace();
    // The cover was clicked at (10, 20) in its own coordinates; the host must get the point in its
    // coordinates, so the window's place is added.
    EXPECT_EQ(host.received.front().second, CPoint(place.left + 10, place.top + 20));
}

// The context menu in German, and in English for an English user interface.
TEST_F(Cover, TheContextMenuTextsFollowTheLanguage) {
    struct Case {
        LANGID language;
        std::vector<std::wstring> texts;
    } const cases[] = {
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT),
         {L"Eigenschaften...", L"\"Mirage\"", L"", L"Spektrogramm...", L"Schnitte...", L"", L"Neuer Punkt",
          L"Punkt l\u00f6schen", L"Punkt bearbeiten"}},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
         {L"Properties...", L"\"Mirage\"", L"", L"Spectrogram...", L"Sections...", L"", L"New point", L"Delete point",
          L"Edit point"}},
    };
    // The language is a setting of the whole process. It is kept here and put back at the end so
    // that later tests aren't affected.
    LANGID const before = platform::GetResourceLanguage();
    for (Case const& c : cases) {
        platform::SetResourceLanguage(c.language);
        CMenu menu;
        // The menu is loaded after the language is set, because the language decides which version
        // of the resource is found.
        ASSERT_TRUE(menu.LoadMenu(CGCoverSpektro::kContextMenu));
        CMenu* popup = menu.GetSubMenu(0);
        ASSERT_NE(popup, nullptr);
        std::vector<std::wstring> texts;
        // Separators are items too and give an empty text, which is why the expected lists contain
        // empty strings.
        for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
            CString text;
            popup->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            texts.emplace_back(text.GetString());
        }
        EXPECT_EQ(texts, c.texts) << c.language;
    }
    platform::SetResourceLanguage(before);
}

// The pages and their messages exist in German only: an English user sees the German texts too.
TEST_F(Cover, ThePagesAndTheirMessagesShowTheGermanTextsInEitherLanguage) {
    LANGID const before = platform::GetResourceLanguage();
    for (LANGID const language :
         {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
        // Both passes expect the same German texts. The trace tells which language a failure
        // belongs to.
        SCOPED_TRACE(language);
        platform::SetResourceLanguage(language);
        CGModPropSheet* sheet = Sheet();
        ASSERT_NE(sheet, nullptr);
        // The pages are activated before their controls are read, since a page of a property sheet
        // gets its window when it is first shown.
        auto* area = orbelleuitest::ActivatePage<CGCoverSpektroPP>(*sheet);
        auto* points = orbelleuitest::ActivatePage<CGCoverPointsPP>(*sheet);
        auto* range = orbelleuitest::ActivatePage<CGCoverSpekBereichPP>(*sheet);
        ASSERT_TRUE(area != nullptr && points != nullptr && range != nullptr);
        EXPECT_EQ(area->TabText(), CString(L"Fl\u00e4chenbezeichnung"));
        EXPECT_EQ(points->TabText(), CString(L"Fl\u00e4chendefinition"));
        EXPECT_EQ(range->TabText(), CString(L"Wertebereich"));
        std::vector<std::wstring> heads;
        auto* list = static_cast<CListCtrl*>(points->GetDlgItem(CGCoverPointsPP::IdList));
        ASSERT_NE(list, nullptr);
        for (int column = 0; column < 3; ++column) {
            // The list copies the header text into this buffer, so both the buffer and its length
            // have to be given along with LVCF_TEXT.
            wchar_t text[16] = {};
            LVCOLUMNW info{};
            info.mask = LVCF_TEXT;
            info.pszText = text;
            info.cchTextMax = 16;
            ASSERT_TRUE(list->GetColumn(column, &info));
            heads.emplace_back(text);
        }
        EXPECT_EQ(heads, (std::vector<std::wstring>{L"x", L"y", L"<-->"}));
        // The outer columns are 46 wide, the middle one as wide as its header needs.
        EXPECT_EQ(list->GetColumnWidth(0), 46);
        EXPECT_EQ(list->GetColumnWidth(2), 46);
        EXPECT_NE(list->GetColumnWidth(1), 46);

        messages.clear();
        // The refusal by the lock comes first and the one for equal bounds second. The message
        // list checked below relies on this order.
        Lock(true);
        EXPECT_FALSE(range->OnApply());
        // The lock's end refills the page from the module: the bounds are typed after it.
        Lock(false);
        range->CheckDlgButton(CGCoverSpekBereichPP::IdAutomatic, BST_UNCHECKED);
        // The box was unchecked by code, which sends no notification. The click message lets the
        // page react and open the bounds for typing.
        Click(*range, CGCoverSpekBereichPP::IdAutomatic);
        range->SetDlgItemText(CGCoverSpekBereichPP::IdYMin, L"7");
        range->SetDlgItemText(CGCoverSpekBereichPP::IdYMax, L"7");
        EXPECT_FALSE(range->OnApply());
        EXPECT_EQ(messages, (std::vector<CString>{kLocked, L"Bereich ung\u00fcltig!"}));

        // Another cover has the chosen file open: the question comes first, and no keeps the file.
        CString const other = CString((folder.Path() / "other.sea").c_str());
        {
            // Enters the file in the shared list of loaded files, just as if another cover had
            // opened it. The block ends the list object's life before the page looks at the same
            // list.
            CResourceList loaded(CSeaBase::MessagesSea(), L"CoverSpektroLoadedFiles");
            CResourceEntry* line = loaded.AddLineTail();
            ASSERT_NE(line, nullptr);
            line->SetText(other, 0);
        }
        messages.clear();
        answer = IDNO;
        area->ChooseFile(other);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], CString(L"Achtung! Der ausgew\u00e4hlte See ist bereits durch\nein anders "
                                       L"Fl\u00e4chendefinitions-Modul ge\u00f6ffnet.\nDies kann zu Konflikten "
                                       L"f\u00fchren.\nWollen Sie den See dennoch \u00f6ffnen?"));
        EXPECT_EQ(cover->SectionsFile(), sections);
        answer = IDYES;
        {
            CResourceList loaded(CSeaBase::MessagesSea(), L"CoverSpektroLoadedFiles");
            // Takes the entry out again, or the next language's pass would start with it already
            // there. The loop stops right after the removal, as the line it stood on is gone.
            for (bool more = loaded.GotoHead(); more; more = loaded.GotoNext())
                if (loaded.GetCurrentLine()->GetString(0) == other) {
                    loaded.RemoveCurrent();
                    break;
                }
        }
        // Cancel closes the sheet, so the next pass opens a new one under the other language.
        sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
    platform::SetResourceLanguage(before);
}

// Runs the context menu twice at the same spot: over empty space it adds a point, and over that
// new point it offers deletion but neither a new point nor the sections.
TEST_F(Cover, TheContextMenuAddsOverEmptySpaceAndDeletesOverAPoint) {
    DrawOnScreen();
    CRect client;
    cover->CoverWindow()->GetClientRect(&client);
    int const w = client.Width(), h = client.Height();
    // An open popup menu runs its own message loop, so the right click doesn't return until the
    // menu closes. The choice therefore has to be registered before the click.
    platform::ui::WhenPopupMenuOpens(
        [] { EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(CWCoverWindow::CmdNewPoint)); });
    platform::ui::SendRightClick(Window(), w / 4, h / 4);
    platform::ui::PumpPending();
    ASSERT_EQ(cover->NPunkte(), 1u);
    EXPECT_NEAR(cover->PunktX(0), 250.0F, 2.0F);
    EXPECT_NEAR(cover->PunktY(0), 750.0F, 2.0F);
    // The new point's half width is its Y value divided by 100: 750 / 100 = 7.5.
    EXPECT_NEAR(cover->HalbeBreite(0), 7.5F, 0.05F) << "Y / 100";
    // The two refused choices are tried first, because the accepted one closes the menu.
    platform::ui::WhenPopupMenuOpens([] {
        EXPECT_FALSE(platform::ui::ChooseFromOpenPopupMenu(CWCoverWindow::CmdNewPoint));
        EXPECT_FALSE(platform::ui::ChooseFromOpenPopupMenu(CWCoverWindow::CmdSections));
        EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(CWCoverWindow::CmdDeletePoint));
    });
    platform::ui::SendRightClick(Window(), w / 4, h / 4);
    platform::ui::PumpPending();
    EXPECT_EQ(cover->NPunkte(), 0u);
}

// A double click over a point opens the properties at the points page with the point selected;
// over empty space, and at the next refresh, the sheet stays where it is.
TEST_F(Cover, ADoubleClickOverAPointTurnsTheSheetToItsPoint) {
    DrawOnScreen();
    CRect client;
    cover->CoverWindow()->GetClientRect(&client);
    int const w = client.Width(), h = client.Height();
    // Point 0 is at (250, 500) and point 1 at (750, 250). In the window they lie at a quarter and
    // three quarters of the width, and at half and three quarters of the height.
    cover->NeuerPunkt(250.0F, 500.0F, 10.0F);
    cover->NeuerPunkt(750.0F, 250.0F, 10.0F);
    auto* windows = dynamic_cast<orbelle::OrbelleUiWindows*>(orbelle::GetOrbelleWindows());
    ASSERT_NE(windows, nullptr);
    // Gives the selected row, -1 if no row is selected and -2 if the page has no list, so a
    // missing list can't pass for an empty selection.
    auto const selectedRow = [](CGCoverPointsPP& points) {
        auto* list = static_cast<CListCtrl*>(points.GetDlgItem(CGCoverPointsPP::IdList));
        return list != nullptr ? list->GetNextItem(-1, LVNI_SELECTED) : -2;
    };
    platform::ui::SendDoubleClickWithKeys(Window(), w * 3 / 4, h * 3 / 4, {});
    platform::ui::PumpPending();
    CGModPropSheet* sheet = windows->SheetOf(*cover);
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->GetSafeHwnd(), nullptr) << "the properties are open";
    auto* points = dynamic_cast<CGCoverPointsPP*>(sheet->GetActivePage());
    ASSERT_NE(points, nullptr) << "on the points page";
    EXPECT_EQ(selectedRow(*points), 1);
    EXPECT_EQ(facettatest::ControlText(*points, CGCoverPointsPP::IdX), CString(L"750"));
    // The page has taken the index of the point to show and set it back to -1. Otherwise each
    // refresh would turn the sheet to the points page again.
    EXPECT_EQ(cover->PointToShow(), -1) << "taken once";
    // Elsewhere on the sheet, a refresh leaves it there.
    sheet->SetActivePage(0);
    // A recalculation refreshes the open sheet. With no point left to show, the first page must
    // stay active.
    cover->ErgebnisBerechnen();
    EXPECT_EQ(sheet->GetActiveIndex(), 0);
    // A tenth from the left and from the top is the value (100, 900), far from both points.
    platform::ui::SendDoubleClickWithKeys(Window(), w / 10, h / 10, {});
    platform::ui::PumpPending();
    EXPECT_EQ(sheet->GetActiveIndex(), 0) << "no point there";
    // The context menu's "Punkt bearbeiten" over the first point does the same.
    platform::ui::WhenPopupMenuOpens(
        [] { EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(CWCoverWindow::CmdEditPoint)); });
    platform::ui::SendRightClick(Window(), w / 4, h / 2);
    platform::ui::PumpPending();
    // The active page is fetched again, since the sheet was turned to its first page in between.
    points = dynamic_cast<CGCoverPointsPP*>(sheet->GetActivePage());
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(selectedRow(*points), 0);
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// The area page's and the points page's tool tips, in German and English, and their icons: the
// point shapes and the point actions, told apart by their pixels.
TEST_F(Cover, TheAreaAndPointsPagesCarryToolTipsAndIcons) {
    struct Tip {
        int id;
        wchar_t const *german, *english;
    };
    // The shape buttons have consecutive ids from IdCircle to IdCircle + 3; the first and the last
    // stand for the group here.
    Tip const areaTips[] = {
        {CGCoverSpektroPP::IdPointSize, L"Punktgr\u00f6\u00dfe", L"Point size"},
        {CGCoverSpektroPP::IdLineWidth, L"Liniendicke", L"Line width"},
        {CGCoverSpektroPP::IdCircle, L"Punktform", L"Point shape"},
        {CGCoverSpektroPP::IdCircle + 3, L"Punktform", L"Point shape"},
        {CGCoverSpektroPP::IdLineColour, L"Linienfarbe", L"Line colour"},
        {CGCoverSpektroPP::IdLineSample, L"Linienfarbe", L"Line colour"},
        {CGCoverSpektroPP::IdFillColour, L"Fl\u00e4chen-F\u00fcllfarbe", L"Area fill colour"},
        {CGCoverSpektroPP::IdFillSample, L"Fl\u00e4chen-F\u00fcllfarbe", L"Area fill colour"},
    };
    // The English column repeats the German texts, as the points page has them in German only.
    Tip const pointTips[] = {
        {CGCoverPointsPP::IdNew, L"Neuen Punkt einf\u00fcgen", L"Neuen Punkt einf\u00fcgen"},
        {CGCoverPointsPP::IdChange, L"Selektierten Punkt \u00e4ndern", L"Selektierten Punkt \u00e4ndern"},
        {CGCoverPointsPP::IdDelete, L"Selektierten Punkt l\u00f6schen", L"Selektierten Punkt l\u00f6schen"},
    };
    auto const tipOf = [](CToolTipCtrl const& tips, CWnd& page, int id) {
        CString text;
        tips.GetText(text, page.GetDlgItem(id));
        return text;
    };
    LANGID const before = platform::GetResourceLanguage();
    for (bool const english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "German");
        platform::SetResourceLanguage(english ? MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)
                                              : MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        CGModPropSheet* sheet = Sheet();
        ASSERT_NE(sheet, nullptr);
        auto* area = orbelleuitest::ActivatePage<CGCoverSpektroPP>(*sheet);
        ASSERT_NE(area, nullptr);
        for (Tip const& tip : areaTips)
            EXPECT_EQ(tipOf(area->Tips(), *area, tip.id), CString(english ? tip.english : tip.german)) << tip.id;
        auto* points = orbelleuitest::ActivatePage<CGCoverPointsPP>(*sheet);
        ASSERT_NE(points, nullptr);
        for (Tip const& tip : pointTips)
            EXPECT_EQ(tipOf(points->Tips(), *points, tip.id), CString(tip.german)) << tip.id;
        sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
    platform::SetResourceLanguage(before);

    // A new sheet for the icons, opened after the language was put back.
    CGModPropSheet* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    // Each icon on white: the pixel at its centre and one 5.5 pixels left of it (on a ring or
    // frame), as dark (1), coloured or white (0).
    struct Look {
        int id;
        COLORREF centre, left;
    };
    CDC dc;
    CBitmap bitmap;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 16, 16));
    CBitmap* old = dc.SelectObject(&bitmap);
    // Draws one button's icon on a fresh white square and compares two pixels of the same row, (7,
    // 7) and (2, 7). Painting the square white first keeps the previous icon from showing through.
    auto const check = [&](CWnd& page, Look const& look) {
        auto* button = static_cast<CButton*>(page.GetDlgItem(look.id));
        ASSERT_NE(button, nullptr);
        EXPECT_NE(button->GetStyle() & BS_ICON, 0u) << look.id;
        HICON const icon = button->GetIcon();
        ASSERT_NE(icon, nullptr) << look.id;
        dc.FillSolidRect(0, 0, 16, 16, RGB(255, 255, 255));
        ASSERT_TRUE(::DrawIconEx(dc.m_hDC, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL));
        EXPECT_EQ(dc.GetPixel(7, 7), look.centre) << look.id;
        EXPECT_EQ(dc.GetPixel(2, 7), look.left) << look.id;
    };
    COLORREF const white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    auto* area = orbelleuitest::ActivatePage<CGCoverSpektroPP>(*sheet);
    ASSERT_NE(area, nullptr);
    // A white centre with a dark pixel to its left means a hollow shape. IdCircle + 1, the cross,
    // is dark in the centre and white beside it; IdCircle + 3 is dark at both.
    for (Look const look :
         {Look{CGCoverSpektroPP::IdCircle, white, black}, Look{CGCoverSpektroPP::IdCircle + 1, black, white},
          Look{CGCoverSpektroPP::IdCircle + 2, white, black}, Look{CGCoverSpektroPP::IdCircle + 3, black, black}})
        check(*area, look);
    Picture(*sheet, "cover-area-page-icons.png");
    auto* points = orbelleuitest::ActivatePage<CGCoverPointsPP>(*sheet);
    ASSERT_NE(points, nullptr);
    // The icon for a new point is green at both pixels. The icons for deleting and changing have
    // their colour in the centre and white to the left, and differ by red and blue.
    for (Look const look : {Look{CGCoverPointsPP::IdNew, RGB(0, 128, 0), RGB(0, 128, 0)},
                            Look{CGCoverPointsPP::IdDelete, RGB(192, 0, 0), white},
                            Look{CGCoverPointsPP::IdChange, RGB(0, 0, 192), white}})
        check(*points, look);
    // The old bitmap goes back into the DC before `bitmap` is destroyed, because a selected bitmap
    // can't be deleted.
    dc.SelectObject(old);
    Picture(*sheet, "cover-points-page-icons.png");
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// Two points at Y 500 with a half width of 100 make a band from 400 to 600 between X 200 and 800.
// The test counts pixels of the line colour and the fill colour at chosen places in and around it.
TEST_F(Cover, TheAreaIsDrawnAsOutlineAndHatchInsideItsBand) {
    cover->SetColours(RGB(150, 0, 150), RGB(250, 0, 250));
    cover->NeuerPunkt(200.0F, 500.0F, 100.0F);
    cover->NeuerPunkt(800.0F, 500.0F, 100.0F);
    CDC dc;
    CBitmap bitmap;
    Draw(dc, bitmap);
    CPoint const origin(cover->P(2.0F), cover->P(1.0F));
    int const w = cover->P(6.0F), h = cover->P(4.0F);
    // Counts the pixels of exactly one colour in a rectangle given relative to the cover, whose
    // upper left corner in the bitmap is `origin`.
    auto count = [&](CRect area, COLORREF colour) {
        int found = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                found += dc.GetPixel(origin.x + x, origin.y + y) == colour ? 1 : 0;
        return found;
    };
    // Inside the band (x 0.2 .. 0.8 of the width, y 0.4 .. 0.6 of the height), clear of the outline.
    CRect const inside(w * 25 / 100, h * 43 / 100, w * 75 / 100, h * 57 / 100);
    // Ends at 35 percent of the height, above the band's upper edge at 40 percent, so the fill
    // colour may not show up here at all.
    CRect const above(w * 25 / 100, h * 10 / 100, w * 75 / 100, h * 35 / 100);
    // A hatch colours just some of the pixels, so a twentieth of the area is enough to show that
    // it is there.
    EXPECT_GT(count(inside, RGB(250, 0, 250)), inside.Width() * inside.Height() / 20) << "hatched";
    EXPECT_EQ(count(above, RGB(250, 0, 250)), 0) << "the hatch stays inside";
    // Value 600 lies 40 percent down from the top. The strip reaches three pixels to either side
    // of it, as the exact row depends on the line's width and on rounding.
    EXPECT_GT(count(CRect(w * 30 / 100, h * 40 / 100 - 3, w * 70 / 100, h * 40 / 100 + 3), RGB(150, 0, 150)), 0)
        << "the upper edge";
}

// Unbinds the cover and turns mirage on through the page, then checks the module as well as the
// line written to the sea.
TEST_F(Cover, TheWindowPageUnbindsAndSwitchesMirage) {
    CGModPropSheet* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    auto* window = orbelleuitest::ActivatePage<CGCoverWindowPP>(*sheet);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->IsDlgButtonChecked(CGCoverWindowPP::IdAttach), static_cast<UINT>(BST_CHECKED));
    window->CheckDlgButton(CGCoverWindowPP::IdAttach, BST_UNCHECKED);
    window->CheckDlgButton(CGCoverWindowPP::IdMirage, BST_CHECKED);
    Picture(*sheet, "cover-window-page.png");
    EXPECT_TRUE(window->OnApply());
    EXPECT_FALSE(cover->Attached());
    EXPECT_TRUE(cover->Mirage());
    // A bound cover takes its size from the parent and reports 0 here; once unbound it may be
    // sized by itself.
    EXPECT_EQ(cover->SizeEnabled(), 1);
    CString line;
    // Applying also stores the binding in the project's sea, where the line must now contain a 0.
    ASSERT_GT(sea.GetLine(L"C_CGCover_AttachToParent", line), 0);
    EXPECT_NE(line.Find(L"0"), -1);
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// Goes through three attempts to apply: equal bounds are refused, valid ones are taken, and valid
// ones under a lock are refused again. After each refusal the module must still hold its former
// range.
TEST_F(Cover, TheRangePageRefusesEqualBoundsAndChangesWhileLocked) {
    CGModPropSheet* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    auto* range = orbelleuitest::ActivatePage<CGCoverSpekBereichPP>(*sheet);
    ASSERT_NE(range, nullptr);
    EXPECT_FALSE(Enabled(*range, CGCoverSpekBereichPP::IdXMin)) << "taken from the visualiser";
    range->CheckDlgButton(CGCoverSpekBereichPP::IdAutomatic, BST_UNCHECKED);
    // The state of the box was set by code, so the click message is what makes the page enable its
    // bounds.
    Click(*range, CGCoverSpekBereichPP::IdAutomatic);
    EXPECT_TRUE(Enabled(*range, CGCoverSpekBereichPP::IdXMin));
    range->SetDlgItemText(CGCoverSpekBereichPP::IdXMin, L"5");
    range->SetDlgItemText(CGCoverSpekBereichPP::IdXMax, L"5");
    messages.clear();
    EXPECT_FALSE(range->OnApply());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], CString(L"Bereich ung\u00fcltig!"));
    // The refused bounds of 5 and 5 have not reached the module, not even in part: the upper limit
    // is still the 1000 from SetUp.
    EXPECT_FLOAT_EQ(cover->Ranges().xMax, 1000.0F);
    range->SetDlgItemText(CGCoverSpekBereichPP::IdXMax, L"50");
    range->CheckDlgButton(CGCoverSpekBereichPP::IdDb, BST_UNCHECKED);
    EXPECT_TRUE(range->OnApply());
    EXPECT_FLOAT_EQ(cover->Ranges().xMin, 5.0F);
    EXPECT_FLOAT_EQ(cover->Ranges().xMax, 50.0F);
    EXPECT_FALSE(cover->ValuesInDb());
    // Applying typed bounds with the box unchecked also stops the cover from taking its ranges
    // from the visualiser.
    EXPECT_FALSE(cover->RangesFromVisualizer());
    Picture(*sheet, "cover-range-page.png");
    Lock(true);
    // The page shows the lock once it is filled again, and then disables the bounds.
    range->Fill();
    EXPECT_FALSE(Enabled(*range, CGCoverSpekBereichPP::IdXMin));
    // Text can be set by code even in a disabled edit. This makes sure that OnApply itself refuses
    // and doesn't rely on the disabled controls.
    range->SetDlgItemText(CGCoverSpekBereichPP::IdXMax, L"70");
    messages.clear();
    EXPECT_FALSE(range->OnApply());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], CString(kLocked));
    EXPECT_FLOAT_EQ(cover->Ranges().xMax, 50.0F);
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// Works on the list of points through the page's buttons and follows both the module and the list.
// The module keeps its points sorted by X, so an index may mean another point after a change.
TEST_F(Cover, ThePointsPageListsInsertsChangesAndDeletesUnlessLocked) {
    cover->NeuerPunkt(100.0F, 200.0F, 5.0F);
    cover->NeuerPunkt(300.0F, 400.0F, 7.5F);
    CGModPropSheet* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    auto* points = orbelleuitest::ActivatePage<CGCoverPointsPP>(*sheet);
    ASSERT_NE(points, nullptr);
    points->Fill();
    auto* list = static_cast<CListCtrl*>(points->GetDlgItem(CGCoverPointsPP::IdList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(1, 0), CString(L"300"));
    // The page shows the full width where the module holds half of it: 2 * 7.5 = 15. On the way
    // back a typed 3 becomes 1.5.
    EXPECT_EQ(list->GetItemText(1, 2), CString(L"15")) << "the full width";
    // Selecting a row also fills the edits with the point's values, which the buttons then read.
    points->SelectPoint(1);
    EXPECT_EQ(facettatest::ControlText(*points, CGCoverPointsPP::IdY), CString(L"400"));
    points->SetDlgItemText(CGCoverPointsPP::IdX, L"50");
    points->SetDlgItemText(CGCoverPointsPP::IdWidth, L"3");
    Click(*points, CGCoverPointsPP::IdChange);
    // The changed point had index 1 with X 300. With X 50 it comes before the one at 100 and is
    // now index 0.
    EXPECT_FLOAT_EQ(cover->PunktX(0), 50.0F) << "changed and sorted first";
    EXPECT_FLOAT_EQ(cover->HalbeBreite(0), 1.5F);
    points->SetDlgItemText(CGCoverPointsPP::IdX, L"700");
    // The new point takes all its values from the edits, of which X alone was retyped. The points
    // are then at X 50, 100 and 700.
    Click(*points, CGCoverPointsPP::IdNew);
    ASSERT_EQ(cover->NPunkte(), 3u);
    EXPECT_EQ(list->GetItemCount(), 3);
    points->SelectPoint(0);
    Click(*points, CGCoverPointsPP::IdDelete);
    EXPECT_EQ(cover->NPunkte(), 2u);
    // With the point at 50 deleted, the one at 100 moves up to index 0.
    EXPECT_FLOAT_EQ(cover->PunktX(0), 100.0F);
    Picture(*sheet, "cover-points-page.png");
    Lock(true);
    messages.clear();
    points->SelectPoint(0);
    // This page was open before the lock came, so the click still gets through, and the refusal
    // has to come from the action itself.
    Click(*points, CGCoverPointsPP::IdDelete);
    EXPECT_EQ(cover->NPunkte(), 2u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], CString(kLocked));
    EXPECT_FALSE(points->OnApply());
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    // Opened while locked, its buttons and list are off.
    sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    points = orbelleuitest::ActivatePage<CGCoverPointsPP>(*sheet);
    ASSERT_NE(points, nullptr);
    // Here the lock was already on when the sheet was opened, so the page starts with these
    // controls disabled.
    for (int id :
         {CGCoverPointsPP::IdNew, CGCoverPointsPP::IdChange, CGCoverPointsPP::IdDelete, CGCoverPointsPP::IdList})
        EXPECT_FALSE(Enabled(*points, id)) << id;
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// A point edit that holds no number is refused with one message and changes nothing.
TEST_F(Cover, ThePointsPageRefusesEditsThatAreNoNumber) {
    LANGID const before = platform::GetResourceLanguage();
    platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    cover->NeuerPunkt(100.0F, 200.0F, 5.0F);
    CGModPropSheet* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    auto* points = orbelleuitest::ActivatePage<CGCoverPointsPP>(*sheet);
    ASSERT_NE(points, nullptr);
    points->Fill();
    struct Case {
        int button, edit;
        wchar_t const* text;
    };
    // Both buttons and all three edits occur among the cases. "nan" and "inf" are included because
    // C's number parsing accepts them, while a point needs finite values.
    for (Case const& c : {Case{CGCoverPointsPP::IdNew, CGCoverPointsPP::IdX, L"abc"},
                          Case{CGCoverPointsPP::IdNew, CGCoverPointsPP::IdWidth, L"nan"},
                          Case{CGCoverPointsPP::IdChange, CGCoverPointsPP::IdY, L""},
                          Case{CGCoverPointsPP::IdChange, CGCoverPointsPP::IdX, L"inf"}}) {
        // Selecting the point again refills the edits, so each case has exactly one bad edit and
        // the rest are valid.
        points->SelectPoint(0);
        points->SetDlgItemText(c.edit, c.text);
        messages.clear();
        Click(*points, c.button);
        EXPECT_EQ(messages, (std::vector<CString>{L"Bitte eine Zahl eingeben."})) << c.text;
        // The count shows that no point was added, and the values below show that the existing one
        // wasn't changed in part.
        ASSERT_EQ(cover->NPunkte(), 1u) << c.text;
        EXPECT_FLOAT_EQ(cover->PunktX(0), 100.0F) << c.text;
        EXPECT_FLOAT_EQ(cover->PunktY(0), 200.0F) << c.text;
        EXPECT_FLOAT_EQ(cover->HalbeBreite(0), 5.0F) << c.text;
    }
    // Deleting takes no edits: it needs none to be a number.
    messages.clear();
    points->SelectPoint(0);
    points->SetDlgItemText(CGCoverPointsPP::IdX, L"abc");
    Click(*points, CGCoverPointsPP::IdDelete);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(cover->NPunkte(), 0u);
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    platform::SetResourceLanguage(before);
}

// Takes named areas through their whole life in one file, with questions declined and then
// accepted, then changes the file and last tries the buttons under a lock. The steps build on each
// other, so their order can't be changed freely.
TEST_F(Cover, TheAreaPageLoadsCreatesSavesAndDeletesNamedAreas) {
    cover->SetCurrentName(L"Erste");
    cover->NeuerPunkt(1.0F, 2.0F, 3.0F);
    // The first area is written to the file before the sheet opens, so the page finds one name to
    // list.
    ASSERT_TRUE(cover->TypDatenSpeichern());
    CGModPropSheet* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    auto* area = orbelleuitest::ActivatePage<CGCoverSpektroPP>(*sheet);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(facettatest::ControlText(*area, CGCoverSpektroPP::IdFile), sections);
    auto* combo = static_cast<CComboBox*>(area->GetDlgItem(CGCoverSpektroPP::IdName));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCount(), 1);
    // An unknown name, not made: the old area comes back.
    area->SetDlgItemText(CGCoverSpektroPP::IdName, L"Zweite");
    answer = IDNO;
    messages.clear();
    // The name isn't in the file, so the page asks whether to make it. After no, the module still
    // has the old name and its one point.
    area->LoadOrCreate();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], TrivoltFormatString(trivolt_text::AreaNotFound, L"Zweite"));
    EXPECT_EQ(cover->CurrentName(), CString(L"Erste"));
    EXPECT_EQ(cover->NPunkte(), 1u);
    // Made: empty, listed.
    area->SetDlgItemText(CGCoverSpektroPP::IdName, L"Zweite");
    answer = IDYES;
    area->LoadOrCreate();
    EXPECT_EQ(cover->CurrentName(), CString(L"Zweite"));
    // The new area starts without points; it doesn't take over the one from "Erste".
    EXPECT_EQ(cover->NPunkte(), 0u);
    EXPECT_EQ(combo->GetCount(), 2);
    cover->NeuerPunkt(5.0F, 6.0F, 7.0F);
    // The typed name is still the current one, so saving asks nothing. A question isn't checked
    // for here, as the messages are cleared before the next step.
    area->SaveArea();
    EXPECT_EQ(cover->Flaechen(), (std::vector<CString>{L"Erste", L"Zweite"}));
    // Saving under a new name asks first.
    area->SetDlgItemText(CGCoverSpektroPP::IdName, L"Dritte");
    answer = IDNO;
    messages.clear();
    area->SaveArea();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], TrivoltFormatString(trivolt_text::SaveUnderNewName, L"Dritte"));
    // Declined, so the file still holds two areas. Agreeing below adds the third and makes its
    // name the current one.
    EXPECT_EQ(cover->Flaechen().size(), 2u);
    answer = IDYES;
    area->SaveArea();
    EXPECT_EQ(cover->CurrentName(), CString(L"Dritte"));
    EXPECT_EQ(cover->Flaechen().size(), 3u);
    // Deleting asks, then removes it.
    area->SetDlgItemText(CGCoverSpektroPP::IdName, L"Erste");
    messages.clear();
    area->DeleteArea();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], TrivoltFormatString(trivolt_text::ReallyDelete, L"Erste"));
    // "Erste" is deleted while "Dritte" is the current area: the typed name decides what goes, not
    // the current one.
    EXPECT_EQ(cover->Flaechen(), (std::vector<CString>{L"Zweite", L"Dritte"}));
    EXPECT_EQ(combo->GetCount(), 2);
    // The file in use chosen again: the typed name, the area and the list stay.
    area->SetDlgItemText(CGCoverSpektroPP::IdName, L"Zweite");
    area->ChooseFile(sections);
    EXPECT_EQ(facettatest::ControlText(*area, CGCoverSpektroPP::IdName), CString(L"Zweite"));
    // The edit says "Zweite" while the module is still at "Dritte". Choosing the same file must
    // not load the typed name as a side effect.
    EXPECT_EQ(cover->CurrentName(), CString(L"Dritte"));
    EXPECT_EQ(combo->GetCount(), 2);
    // Another file: the area there starts empty.
    CString const other = CString((folder.Path() / "other.sea").c_str());
    area->ChooseFile(other);
    EXPECT_EQ(cover->SectionsFile(), other);
    // After changing to a file without areas, the current name is "0" and the list is empty.
    EXPECT_EQ(cover->CurrentName(), CString(L"0"));
    EXPECT_EQ(combo->GetCount(), 0);
    Picture(*sheet, "cover-area-page.png");
    // Locked: every button refuses.
    Lock(true);
    // The three actions are called through member pointers, since the same refusal is expected
    // from each of them.
    for (auto action : {&CGCoverSpektroPP::LoadOrCreate, &CGCoverSpektroPP::SaveArea, &CGCoverSpektroPP::DeleteArea}) {
        // Cleared for each action, so that exactly one message can be counted per refusal.
        messages.clear();
        area->SetDlgItemText(CGCoverSpektroPP::IdName, L"Vierte");
        (area->*action)();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], CString(kLocked));
    }
    // Neither the refused loading nor the refused saving has left an area called "Vierte" in the
    // new file.
    EXPECT_TRUE(cover->Flaechen().empty());
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// Changes shape, hatch and sizes on the page, with one edit that is no number, and checks that
// applying takes over the valid ones and keeps the old value for the other.
TEST_F(Cover, TheAreaPageAppliesTheLook) {
    CGModPropSheet* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    auto* area = orbelleuitest::ActivatePage<CGCoverSpektroPP>(*sheet);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->IsDlgButtonChecked(CGCoverSpektroPP::IdCircle + 1), static_cast<UINT>(BST_CHECKED)) << "cross";
    // CheckDlgButton changes one button and leaves the rest of its group alone, so the old shape
    // has to be unchecked by hand, or two would be set at once.
    area->CheckDlgButton(CGCoverSpektroPP::IdCircle + 1, BST_UNCHECKED);
    area->CheckDlgButton(CGCoverSpektroPP::IdCircle + 2, BST_CHECKED);
    area->CheckDlgButton(CGCoverSpektroPP::IdHatch, BST_UNCHECKED);
    area->SetDlgItemText(CGCoverSpektroPP::IdPointSize, L"0.4");
    area->SetDlgItemText(CGCoverSpektroPP::IdLineWidth, L"nan");
    // Unlike the range and points pages, this page accepts the apply in spite of the "nan" and
    // simply leaves the line width as it was.
    EXPECT_TRUE(area->OnApply());
    EXPECT_EQ(cover->PointShape(), 2);
    EXPECT_FALSE(cover->FillHatch());
    EXPECT_FLOAT_EQ(cover->PointSize(), 0.4F);
    EXPECT_FLOAT_EQ(cover->LineWidth(), 0.05F) << "not a number: kept";
    CString line;
    // The look is also stored in the project's sea; a result above 0 shows that the line is there.
    ASSERT_GT(sea.GetLine(L"C_PunktdUndLinien", line), 0);
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

}  // namespace
