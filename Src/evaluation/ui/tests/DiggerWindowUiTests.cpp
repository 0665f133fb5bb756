// The mosaic window on the offscreen platform: the explorer frame filled from the module's tree
// and tiles, selections and zooms through the views, the detail plot, the settings dialog with
// its drags, Apply, OK and Cancel, and the open state across exits. Pictures go to the picture
// folder for a look.

#include "DiggerWindowTestSupport.h"

#include "evaluation/ui/DiggerWindow.h"
#include "evaluation/ui/DiggerWindowDialog.h"

#include "FacettaTestSupport.h"

#include "dialog-toolkit/ui/FensterManager.h"
#include "plot/ui/Scope.h"
#include "result-views/ui/DiggerFrameWnd.h"
#include "result-views/ui/MosaicView.h"
#include "result-views/ui/XListView.h"
#include "result-views/ui/XTreeView.h"

#include "Sibrant/Clavis.h"

#include "platform/core/Resources.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using verdantest::DiggerWindowTest;

// Read during static initialisation, before a fixture registers a hook, so it holds what the
// library set when it loaded. SetUp puts it back for each test.
verdan::DiggerWindows* const g_diggerLibraryHook = verdan::GetDiggerWindows();

// Adds a real main frame and the library's hook to the module fixture, so the module opens its
// explorer frame and dialog as in a program. Most helpers reach the views through the module's
// frame and need the window open, which BuildOpen sees to.
class DiggerWindowUiTest : public DiggerWindowTest {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        DiggerWindowTest::SetUp();
        SetExiting(false);
        verdan::RegisterDiggerWindows(g_diggerLibraryHook);
        // Left to MFC to delete when the window is destroyed, which is why TearDown works with the
        // saved handle.
        m_main = new CMDIFrameWnd;
        ASSERT_TRUE(m_main->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 760)));
        AfxSetMainWnd(m_main);
        m_mainHwnd = m_main->m_hWnd;
    }
    // The base fixture goes first, while the main frame that holds the module's window still
    // exists. The main window is destroyed only if it is still there.
    void TearDown() override {
        SetExiting(false);
        DiggerWindowTest::TearDown();
        AfxSetMainWnd(nullptr);
        if (::IsWindow(m_mainHwnd))
            ::DestroyWindow(m_mainHwnd);
        platform::ui::PumpPending();
    }
    static void SetExiting(bool exiting) {
        CFensterManager main(L"Main", CFensterManager::mainFrame);
        main.SetNowExit(exiting);
    }
    // Neither this nor TreeControl checks the frame, so they may be called only while the window
    // is open.
    CMosaicView& Mosaic() { return *verdanui::DiggerFrame(*m_digger)->GetMoasicView(); }
    CTreeCtrl& TreeControl() { return verdanui::DiggerFrame(*m_digger)->GetTreeView()->GetTreeCtrl(); }
    // Ends a running zoom with the view's own ticks.
    void EndZoom() {
        // The running timer is stopped so that it cannot add ticks of its own. The ten sent here
        // are handled at once, and the zoom ends without waiting.
        Mosaic().KillTimer(CMosaicView::kZoomTimer);
        for (int tick = 0; tick < 10; ++tick)
            Mosaic().SendMessage(WM_TIMER, CMosaicView::kZoomTimer, 0);
    }
    QImage Picture(char const* name) {
        CDiggerFrameWnd* frame = verdanui::DiggerFrame(*m_digger);
        if (frame == nullptr)
            return {};
        frame->UpdateWindow();
        platform::ui::PumpPending();
        // Only the mosaic view is rendered, not the whole frame, so the tile rectangles can be
        // used directly as picture coordinates.
        if (facettatest::RenderPicture(Mosaic(), name) == 0)
            return {};
        return QImage(QString::fromStdString(facettatest::PictureFolder() + "/" + name))
            .convertToFormat(QImage::Format_RGB32);
    }
    // Reads in the middle of the tile's width but four pixels above its lower edge. A tile at
    // (100, 50) of 80 by 40 is read at (140, 86). A tile that the view does not show gives 0.
    QRgb CentreOf(QImage const& picture, int tile) {
        CMosaicView::Mosaikstein const* shown = verdanui::DiggerViewTile(*m_digger, tile);
        if (shown == nullptr)
            return 0;
        return picture.pixel(static_cast<int>(shown->Rechteck[0] + shown->Rechteck[2] / 2),
                             static_cast<int>(shown->Rechteck[1] + shown->Rechteck[3] - 4));
    }
    // The middle of the row in screen coordinates, which is what the dialog's drag methods expect.
    CPoint ItemPoint(CDiggerWindowDialog& dialog, int item) {
        CRect rect;
        dialog.OrderList().GetItemRect(item, &rect, LVIR_BOUNDS);
        CPoint point = rect.CenterPoint();
        dialog.OrderList().ClientToScreen(&point);
        return point;
    }
    // Opens the dialog through the menu command, as a user would. The result is a reference to the
    // module's dialog, so callers check IsWindow before they use it.
    CDiggerWindowDialog& OpenDialog() {
        m_digger->ProcessContextMenu(CDiggerWindowModule::menuOptions);
        platform::ui::PumpPending();
        return *verdanui::DiggerDialog(*m_digger);
    }
    // A row is recognised by its icon number, which stands for its level. This makes the order
    // comparable in any language; the separator has the number 2.
    std::vector<int> ListedLevels(CDiggerWindowDialog& dialog) {
        std::vector<int> out;
        for (int i = 0; i < dialog.OrderList().GetItemCount(); ++i) {
            LVITEM item{};
            // Only the icon is asked for, so no text buffer is needed.
            item.mask = LVIF_IMAGE;
            item.iItem = i;
            dialog.OrderList().GetItem(&item);
            out.push_back(item.iImage);
        }
        return out;
    }

    CMDIFrameWnd* m_main = nullptr;
    HWND m_mainHwnd = nullptr;
};

TEST_F(DiggerWindowUiTest, HookIsFilledWhenTheLibraryLoads) { EXPECT_NE(g_diggerLibraryHook, nullptr); }

TEST_F(DiggerWindowUiTest, WindowShowsTheTreeAndColouredTiles) {
    // One value for each of the three steps, stored before the window is built. The numbers at the
    // end of the lines are the ratings they lead to.
    StoreValue(QClavis(1, 1001, 1, 1, 150, 7), 8, 2, 10, 6);    // 12
    StoreValue(QClavis(2, 1001, 1, 1, 150, 7), 100, 2, 10, 6);  // 31
    StoreValue(QClavis(3, 1001, 1, 1, 150, 7), 6, 2, 10, 6);    // 0
    BuildOpen();
    CDiggerFrameWnd* frame = verdanui::DiggerFrame(*m_digger);
    ASSERT_NE(frame, nullptr);
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title, CString(L"Mosaic"));
    frame->MoveWindow(0, 0, 900, 640);
    // Every entry of the module's tree must have arrived in the control, not just the top ones.
    EXPECT_EQ(TreeControl().GetCount(), m_digger->Tree().size());
    HTREEITEM const first = TreeControl().GetRootItem();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TreeControl().GetItemText(first), CString(L"Idle"));
    // The level numbered 4 is drawn with icon 4, and with the next one, 5, while it is selected.
    int image = -1, selected = -1;
    TreeControl().GetItemImage(first, image, selected);
    EXPECT_EQ(image, 4);
    EXPECT_EQ(selected, 5);
    EXPECT_EQ(verdanui::DiggerLevelIcons().GetImageCount(), 30);
    CString pane;
    frame->GetListView()->TextField().GetWindowText(pane);
    EXPECT_EQ(pane, CString(L"---")) << "no report window";

    QImage const picture = Picture("mosaic-window.png");
    ASSERT_FALSE(picture.isNull());
    // Equal colours fall together in the set, so a size of three shows that all three tiles differ
    // from each other.
    std::set<QRgb> colours;
    for (int column : {1, 2, 3})
        colours.insert(CentreOf(picture, Tile(column, 1)));
    EXPECT_EQ(colours.size(), 3u) << "ratings 12, 31 and 0 differ";
    EXPECT_NE(CentreOf(picture, Tile(1, 0)), CentreOf(picture, Tile(1, 2))) << "header and not-found tile";
    // Tiles are named by column and row: column 2 is the second step, whose rating of 31 has to
    // arrive unchanged as the tile's colour number.
    CMosaicView::Mosaikstein const* shown = verdanui::DiggerViewTile(*m_digger, Tile(2, 1));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Farbe, 31);
    EXPECT_EQ(std::wstring(shown->Tipp), L"Run up  Level  RMS  Rotor A  Housing  Mic") << "rated twice";
    // Row 0 holds the headers, and these are locked.
    EXPECT_TRUE(verdanui::DiggerViewTile(*m_digger, Tile(2, 0))->Gesperrt);
}

TEST_F(DiggerWindowUiTest, TreeSelectionAndZoomGoThroughTheViews) {
    BuildOpen();
    // The operator picks a tree item.
    HTREEITEM const idle = TreeControl().GetRootItem();
    // Selecting in the control itself has to reach the module by way of the view, so the next
    // lines ask the module and not the tree.
    TreeControl().SelectItem(idle);
    platform::ui::PumpPending();
    EXPECT_EQ(m_digger->SelectedItem(), Item(L"Idle"));
    EXPECT_EQ(TileAt(0, 0).text, CString(L"Idle"));
    // The corner zooms up; the selection leaves the tree.
    m_digger->SteinEreignis(Tile(0, 0), 0, 0);
    // The zoom is run to its end before anything is checked, so the state read is not one from its
    // middle.
    EndZoom();
    EXPECT_EQ(m_digger->SelectedItem(), -1);
    EXPECT_EQ(TreeControl().GetSelectedItem(), nullptr);
    // One level up, the step that stood in the corner is a column header again.
    EXPECT_EQ(TileAt(1, 0).text, CString(L"Idle"));
    // A data tile zooms down; the tree follows.
    m_digger->SteinEreignis(Tile(3, 3), 0, 0);
    EndZoom();
    // Columns follow the steps Idle, Run up and Coast, so a tile in column 3 leads to Coast.
    EXPECT_EQ(m_digger->SelectedItem(), Item(L"Coast"));
    EXPECT_EQ(TreeControl().GetItemText(TreeControl().GetSelectedItem()), CString(L"Coast"));
    // Home.
    verdanui::DiggerFrame(*m_digger)->OnToolPaneButton(0);
    // The tool button leads back to the top, where no tree item is selected and the number is -1.
    EXPECT_EQ(m_digger->SelectedItem(), -1);
}

TEST_F(DiggerWindowUiTest, ARebuiltTreeOfTheSameSizeIsShownAnew) {
    BuildOpen();
    // Restricts the tree to one step. The change takes effect with the full refresh that follows.
    m_digger->Selections()[0] = {1};
    m_digger->Auffrischen(true);
    ASSERT_EQ(TreeControl().GetCount(), m_digger->Tree().size());
    EXPECT_EQ(TreeControl().GetItemText(TreeControl().GetRootItem()), CString(L"Idle"));
    size_t const items = m_digger->Tree().size();
    m_digger->Selections()[0] = {2};
    m_digger->Auffrischen(true);
    // The case only counts if both trees have the same size. A view that compared just the number
    // of entries would keep showing Idle.
    ASSERT_EQ(m_digger->Tree().size(), items);
    EXPECT_EQ(TreeControl().GetCount(), items);
    EXPECT_EQ(TreeControl().GetItemText(TreeControl().GetRootItem()), CString(L"Run up"));
}

TEST_F(DiggerWindowUiTest, DetailCurveAgainstItsLimit) {
    // The second row of numbers lies above the first at all six points, so the curve stays below
    // it throughout.
    StoreCurve(QClavis(3, 1002, 1, 1, 160, 7), {50, 55, 60, 52, 48, 51}, {70, 60, 70, 70, 65, 66}, 0.5f);
    BuildOpen();
    verdanui::DiggerFrame(*m_digger)->MoveWindow(0, 0, 900, 640);
    Click(Item(L"Coast / Spectrum / Rotor A Housing / Mic"));
    // The plot kind is the module's decision, and the test stops here if the detail item did not
    // lead to a curve.
    ASSERT_EQ(m_digger->Plot(), verdan::DiggerPlot::curve);
    CMosaicView& view = Mosaic();
    EXPECT_TRUE(view.IstScopeStein(verdanui::DiggerViewTile(*m_digger, m_digger->ScopeTile())));
    // The picture also makes the view paint, and only after that is it asked whether the plot is
    // shown. The same holds for the mosaic further down.
    QImage const picture = Picture("mosaic-detail-curve.png");
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(view.IsScopeShown());
    ASSERT_NE(view.DasScope(), nullptr);
    // Back to a mosaic: the plot goes.
    Click(Item(L"Coast"));
    Picture("mosaic-after-detail.png");
    EXPECT_FALSE(view.IsScopeShown());
}

TEST_F(DiggerWindowUiTest, SortBoxNamesTheKeyElementsWithTheirSortKeys) {
    // The key elements' names are loaded once: an earlier test may have loaded them in German.
    Clavis::ReloadElementNames();
    BuildOpen();
    CDiggerWindowDialog& dialog = OpenDialog();
    ASSERT_TRUE(dialog.IsWindow());
    // Pairs each text with its item data, because the position in the box is not the sort key:
    // Priority stands second but has key 2, and Instrument third with key 1.
    std::vector<std::pair<std::wstring, DWORD_PTR>> entries;
    for (int i = 0; i < dialog.SortBox().GetCount(); ++i) {
        CString text;
        dialog.SortBox().GetLBText(i, text);
        entries.emplace_back(text.GetString(), dialog.SortBox().GetItemData(i));
    }
    std::vector<std::pair<std::wstring, DWORD_PTR>> const expected{
        {L"Test step", 0}, {L"Priority", 2}, {L"Instrument", 1}, {L"Location", 3}, {L"Sensor", 5}, {L"Error code", 4}};
    EXPECT_EQ(entries, expected);
    // Closes the dialog without applying anything before the fixture is torn down.
    dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
}

// Counts what is painted during a drag move, and what while the drag picture shows.
class PaintsUnderTheDragPicture : public QObject {
public:
    // Counted apart from paintedWhileShown, as a zero there says something only if painting took
    // place at all.
    int painted = 0;
    int paintedWhileShown = 0;
    // The drag picture has no name to ask for. It is recognised as a visible top-level label that
    // lets the mouse through; without one the result is null.
    static QWidget* ShownPicture() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<QLabel*>(top) != nullptr && top->testAttribute(Qt::WA_TransparentForMouseEvents) &&
                top->isVisible())
                return top;
        return nullptr;
    }

protected:
    // Installed on the application, so it sees the events of every widget. Windows of their own
    // are left out, and with them the drag picture itself. The type is checked before the cast,
    // and false lets the event go on to its widget.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && !static_cast<QWidget*>(watched)->isWindow()) {
            ++painted;
            if (ShownPicture() != nullptr)
                ++paintedWhileShown;
        }
        return false;
    }
};

TEST_F(DiggerWindowUiTest, TheDragPictureHidesWhileTheOrderListDrawsAnew) {
    BuildOpen();
    CDiggerWindowDialog& dialog = OpenDialog();
    ASSERT_TRUE(dialog.IsWindow());
    platform::ui::PumpPending();
    // Starts a drag on the first row, after which the picture must be visible. Without that, the
    // check for hiding would prove nothing.
    dialog.DragStart(0, ItemPoint(dialog, 0));
    platform::ui::PumpPending();
    ASSERT_NE(PaintsUnderTheDragPicture::ShownPicture(), nullptr);
    PaintsUnderTheDragPicture watch;
    // The filter is in place for the one move only, so painting before and after it is not
    // counted.
    QApplication::instance()->installEventFilter(&watch);
    dialog.DragMove(ItemPoint(dialog, 2));
    QApplication::instance()->removeEventFilter(&watch);
    // The list must really have been redrawn during the move, or the zero on the next line would
    // be empty of meaning.
    EXPECT_GT(watch.painted, 0);
    EXPECT_EQ(watch.paintedWhileShown, 0);
    // The picture was hidden only for the redraw and is back when the move returns. It goes for
    // good with the drop.
    EXPECT_NE(PaintsUnderTheDragPicture::ShownPicture(), nullptr);
    dialog.DragDrop(ItemPoint(dialog, 3));
    EXPECT_EQ(PaintsUnderTheDragPicture::ShownPicture(), nullptr);
    dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
}

TEST_F(DiggerWindowUiTest, DialogDragsApplyOkAndCancel) {
    BuildOpen();
    CDiggerWindowDialog& dialog = OpenDialog();
    ASSERT_TRUE(dialog.IsWindow());
    EXPECT_TRUE(dialog.Shown());
    // Levels above the separator, number 2, are the ones in use: here 4, 16, 14 and 18. Those
    // below it are on offer but unused.
    EXPECT_EQ(ListedLevels(dialog), (std::vector<int>{4, 16, 14, 18, 2, 6, 8, 10, 12}));
    EXPECT_EQ(dialog.OrderList().GetItemText(4, 0), CString(L"--------------------"));
    EXPECT_EQ(dialog.OrderList().GetItemText(2, 0), CString(L"Rotor (+ channel)"));
    EXPECT_EQ(dialog.SortBox().GetCount(), 6);
    // The check goes through the item data, as the selected position alone does not tell the sort
    // key.
    EXPECT_EQ(dialog.SortBox().GetItemData(dialog.SortBox().GetCurSel()), 0u);
    EXPECT_EQ(dialog.SelectionList(0).GetItemCount(), 3);

    // Onto itself and onto the one below: nothing changes.
    for (int target : {0, 1}) {
        // A dragged row lands before its target. Row 0 dropped on row 1 would come to stand where
        // it already is, so both targets leave the order alone.
        dialog.DragStart(0, ItemPoint(dialog, 0));
        dialog.DragDrop(ItemPoint(dialog, target));
        EXPECT_FALSE(dialog.Dragging());
        EXPECT_EQ(ListedLevels(dialog), (std::vector<int>{4, 16, 14, 18, 2, 6, 8, 10, 12})) << target;
    }
    // Below itself: before the target.
    dialog.DragStart(0, ItemPoint(dialog, 0));
    dialog.DragMove(ItemPoint(dialog, 2));
    dialog.DragDrop(ItemPoint(dialog, 3));
    // Level 4 was dropped on row 3, which held 18, and now stands directly before it at index 2.
    EXPECT_EQ(ListedLevels(dialog), (std::vector<int>{16, 14, 4, 18, 2, 6, 8, 10, 12}));
    // The drop writes straight to the module, without waiting for Apply.
    EXPECT_EQ(m_digger->LevelOrder()[2], 4);
    // Outside the list: no change.
    CRect outside;
    // Another control's rectangle in screen coordinates serves as a place that is certainly not in
    // the list.
    dialog.GetDlgItem(CDiggerWindowDialog::IdSensitivity)->GetWindowRect(&outside);
    dialog.DragStart(1, ItemPoint(dialog, 1));
    dialog.DragDrop(outside.CenterPoint());
    EXPECT_EQ(ListedLevels(dialog), (std::vector<int>{16, 14, 4, 18, 2, 6, 8, 10, 12}));
    // Cancel keeps the new order; the next full refresh uses it.
    dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(dialog.Shown());
    // The used levels are those up to the separator, already in the new order although the dialog
    // was cancelled.
    EXPECT_EQ(m_digger->UsedLevels(), (std::vector<int>{16, 14, 4, 18}));
    EXPECT_EQ(TileAt(1, 0).text, CString(L"Idle")) << "not refreshed yet";
    // A new object brings the full refresh, after which the headers come from level 16, now the
    // first one.
    m_dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, nullptr);
    EXPECT_EQ(TileAt(1, 0).text, CString(L"Level RMS"));

    // The separator to the top: nothing used, an empty tree after Apply.
    CDiggerWindowDialog& again = OpenDialog();
    ASSERT_TRUE(again.IsWindow());
    // With the separator on row 0 no level stands above it, so none is used.
    again.DragStart(4, ItemPoint(again, 4));
    again.DragDrop(ItemPoint(again, 0));
    EXPECT_EQ(ListedLevels(again)[0], 2);
    // Apply takes the settings over and leaves the dialog open, unlike OK further down.
    again.SendMessage(WM_COMMAND, CDiggerWindowDialog::IdApply, 0);
    EXPECT_TRUE(again.Shown());
    EXPECT_TRUE(m_digger->Tree().empty());
    EXPECT_TRUE(m_digger->Tiles().empty());
    EXPECT_EQ(TreeControl().GetCount(), 0u);
    // The separator from the top to the end: the levels come back.
    again.DragStart(0, ItemPoint(again, 0));
    CRect list;
    // The point is taken near the lower edge of the list, below its last row. Such a drop has no
    // target row and puts the item at the end.
    again.OrderList().GetWindowRect(&list);
    again.DragDrop(CPoint(list.left + 5, list.bottom - 3));
    EXPECT_EQ(ListedLevels(again).back(), 2);

    // Every box ticked stores -1; a sensitivity of 0 is refused; OK applies and closes.
    ASSERT_GT(again.SelectionList(1).GetItemCount(), 0);
    // Zero is not accepted as a sensitivity. After OK the option still has its earlier value, 10.
    again.SetDlgItemText(CDiggerWindowDialog::IdSensitivity, L"0");
    again.CheckRadioButton(CDiggerWindowDialog::IdShownNone, CDiggerWindowDialog::IdShownAll,
                           CDiggerWindowDialog::IdShownAll);
    again.CheckRadioButton(CDiggerWindowDialog::IdLayoutColumns, CDiggerWindowDialog::IdLayoutRows,
                           CDiggerWindowDialog::IdLayoutRows);
    // Position 1 in the box is Priority, whose key 2 is what the module must store.
    again.SortBox().SetCurSel(1);
    again.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(again.Shown());
    // OK destroys the window and does not merely hide it.
    EXPECT_FALSE(again.IsWindow());
    // A list with every box ticked is stored as the single number -1 instead of its members.
    for (int part : {0, 1, 3})
        EXPECT_EQ(m_digger->Selections()[static_cast<size_t>(part)], (std::set<int>{-1})) << part;
    EXPECT_EQ(m_digger->Options().sensitivity, 10.0f);
    // The options hold the position of the button in its group, counted from zero: the last of
    // three gives 2, and the second of the layouts 1.
    EXPECT_EQ(m_digger->Options().valuesShown, 2);
    EXPECT_EQ(m_digger->Options().layout, 1);
    EXPECT_EQ(m_digger->SortKey(), 2) << "Priority";
    EXPECT_FALSE(m_digger->Tree().empty());
    // The options are stored through Lookup.
    m_digger->Lookup(lookup::write);
    // The default of -1 differs from the expected value, so a missing entry cannot pass for a
    // stored one.
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"Digger-MosaikOptionen", 0, -1), 2);
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"Digger-BerichtsOptionen", 1, -1), 2);
}

TEST_F(DiggerWindowUiTest, UntickedStepsGiveAnEmptyTree) {
    BuildOpen();
    CDiggerWindowDialog& dialog = OpenDialog();
    CClavisListCtrl& steps = dialog.SelectionList(0);
    ASSERT_EQ(steps.GetItemCount(), 3);
    for (int row = 0; row < 3; ++row)
        steps.SetCheckbox(row, 0, 0);
    dialog.SendMessage(WM_COMMAND, CDiggerWindowDialog::IdApply, 0);
    // An empty set means that no step is chosen. It must not be confused with the -1 that stands
    // for all of them.
    EXPECT_EQ(m_digger->Selections()[0], std::set<int>{});
    EXPECT_TRUE(m_digger->Tree().empty());
    // Rows count from zero and steps from one, so ticking row 2 selects step 3.
    steps.SetCheckbox(2, 0, 1);
    dialog.SendMessage(WM_COMMAND, CDiggerWindowDialog::IdApply, 0);
    EXPECT_EQ(m_digger->Selections()[0], std::set<int>{3});
    EXPECT_EQ(TileAt(1, 0).text, CString(L"Coast"));
    // Shown again: to the front, the controls from the options.
    m_digger->Options().valuesShown = 1;
    // The dialog was open all the time, so the reference from above stays in use and its controls
    // are set anew from the changed option.
    m_digger->MenueKommando(1);
    EXPECT_EQ(dialog.GetCheckedRadioButton(CDiggerWindowDialog::IdShownNone, CDiggerWindowDialog::IdShownAll),
              CDiggerWindowDialog::IdShownBad);
}

TEST_F(DiggerWindowUiTest, ContextMenuFromUserLevelOne) {
    Build();
    for (int level : {0, 1, 2}) {
        // The level is read while the menu is built, so it has to be stored first. The module
        // itself is built only once.
        SetInt(L"CurrentUserLevel", level);
        CMenu menu;
        // A new menu for each level, or the entries of the round before would still be in it.
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(MF_STRING, 300, L"Module Info");
        // The result is the number of entries added: two from level 1 on, none at level 0.
        EXPECT_EQ(m_digger->BuildContextMenu(&menu), level >= 1 ? 2 : 0) << level;
        std::vector<std::pair<std::wstring, UINT>> items;
        for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
            CString text;
            menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            items.emplace_back(text.GetString(), menu.GetMenuItemID(i));
        }
        if (level == 0)
            EXPECT_EQ(items, (std::vector<std::pair<std::wstring, UINT>>{{L"Module Info", 300}}));
        else
            EXPECT_EQ(items, (std::vector<std::pair<std::wstring, UINT>>{
                                 {L"Measured values", 301}, {L"Module Info", 300}, {L"Options", 302}}));
    }
}

TEST_F(DiggerWindowUiTest, DialogInGermanAndEnglish) {
    BuildOpen();
    struct Case {
        LANGID language;
        std::vector<std::wstring> texts;
    } const cases[] = {
        {0x0407,
         {L"erst Spalten, dann Zeilen", L"n.i.O.", L"Spalte \"Sensor\" anzeigen", L"Anwenden", L"Abbruch", L"Mode",
          L"Priorit\u00e4t"}},
        {0x0409,
         {L"columns first, then rows", L"not OK", L"Show column \"Sensor\"", L"Apply", L"Cancel", L"Mode",
          L"Priority"}},
    };
    for (Case const& c : cases) {
        // The language has to be set before the dialog opens, because the texts are loaded at that
        // point.
        platform::SetResourceLanguage(c.language);
        CDiggerWindowDialog& dialog = OpenDialog();
        ASSERT_TRUE(dialog.IsWindow());
        // Collected in the order of the expected list: five controls, then the first level's name,
        // then the second entry of the sort box.
        std::vector<std::wstring> texts;
        for (int id : {int(CDiggerWindowDialog::IdLayoutColumns), int(CDiggerWindowDialog::IdShownBad),
                       int(CDiggerWindowDialog::IdSensorColumn), int(CDiggerWindowDialog::IdApply), int(IDCANCEL)}) {
            CString text;
            dialog.GetDlgItemText(id, text);
            texts.emplace_back(text.GetString());
        }
        CString level;
        level = dialog.OrderList().GetItemText(0, 0);
        texts.emplace_back(level.GetString());
        CString sort;
        dialog.SortBox().GetLBText(1, sort);
        texts.emplace_back(sort.GetString());
        EXPECT_EQ(texts, c.texts) << c.language;
        // Closed before the language goes back to its default, so that the next round opens the
        // dialog afresh in its own language.
        dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
        platform::SetResourceLanguage(0);
    }
}

TEST_F(DiggerWindowUiTest, OpenAtStartAfterACloseByHandAndAtExit) {
    BuildOpen();
    verdanui::DiggerFrame(*m_digger)->SendMessage(WM_CLOSE);
    platform::ui::PumpPending();
    EXPECT_EQ(verdanui::DiggerFrame(*m_digger), nullptr);
    EXPECT_FALSE(m_digger->WindowOpen());
    // The default is true, so only an entry really written as false passes. The check after the
    // exit uses the opposite default for the same reason.
    EXPECT_FALSE(CSeaBase::PreferenceSea()->LookupGetBool(L"Digger-BeimStartOffen", 0, true));
    m_digger->OnPopupDialog();
    ASSERT_NE(verdanui::DiggerFrame(*m_digger), nullptr);
    // From here on a close counts as the program's end and must leave the window marked as open.
    SetExiting(true);
    verdanui::DiggerFrame(*m_digger)->SendMessage(WM_CLOSE);
    platform::ui::PumpPending();
    EXPECT_TRUE(CSeaBase::PreferenceSea()->LookupGetBool(L"Digger-BeimStartOffen", 0, false));
    SetExiting(false);
    // The module goes while its window is open: the window goes with it.
    m_digger->OnPopupDialog();
    // The settings dialog is open as well, so the module has two windows to take along when it
    // ends.
    OpenDialog();
    // The handle is saved now, because after the reset there is no module left to ask for its
    // frame.
    HWND const frame = verdanui::DiggerFrame(*m_digger)->m_hWnd;
    m_dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
    m_root.reset();
    platform::ui::PumpPending();
    EXPECT_FALSE(::IsWindow(frame));
}

}  // namespace
