// The extended frame's pieces: the feature pack's status bar, dropped files, the application's
// looks and unattended modal dialogs.

#include "platform/testing/TempFolder.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DropFiles.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MFCStatusBar.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Unattended.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/VisualManager.h"
#include "platform/ui/internal/QtPeer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace frame_extras_tests {

// Reads a drop as an application would, inside its WM_DROPFILES handler, and keeps the results in
// public fields for the tests. Paths are appended, so a test that drops more than once has to
// clear them in between.
class DropTarget : public CFrameWnd {
public:
    std::vector<CString> paths;
    UINT counted = 0;
    UINT lengthOfFirst = 0;

protected:
    LRESULT OnDrop(WPARAM wParam, LPARAM) {
        auto drop = reinterpret_cast<HDROP>(wParam);
        // The index 0xFFFFFFFF asks for the number of files instead of a name.
        counted = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
        // A null buffer asks for the length without the terminator: 10 for /tmp/a.wav.
        lengthOfFirst = DragQueryFile(drop, 0, nullptr, 0);
        for (UINT i = 0; i < counted; ++i) {
            wchar_t buffer[8];
            DragQueryFile(drop, i, buffer, 8);
            paths.emplace_back(buffer);
        }
        // DragFinish releases the drop's memory, so every name has to be read before it.
        DragFinish(drop);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(DropTarget, CFrameWnd)
ON_MESSAGE(WM_DROPFILES, OnDrop)
END_MESSAGE_MAP()

class FrameExtras : public ::testing::Test {
protected:
    void SetUp() override { platform::ui::StartForTests(); }
};

TEST_F(FrameExtras, StatusBarPanesCarryIconsTipsAndProgress) {
    // A frame deletes itself when its window is destroyed, so it is created with new, has no
    // matching delete, and must not be used after DestroyWindow.
    CFrameWnd* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, L"status", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 200)));
    CMFCStatusBar bar;
    ASSERT_TRUE(bar.Create(frame));
    const UINT ids[] = {ID_SEPARATOR, 0xE701, 0xE702};
    ASSERT_TRUE(bar.SetIndicators(ids, 3));
    // Panes are addressed by index, not by id: index 1 is the pane with id 0xE701, index 0 the
    // separator.
    bar.SetPaneInfo(1, 0xE701, SBPS_NORMAL, 40);
    HBITMAP icon = ::CreateBitmap(16, 15, 1, 32, nullptr);
    bar.SetPaneIcon(1, icon, RGB(0, 0, 0));
    UINT id = 0, style = 0;
    int width = 0;
    bar.GetPaneInfo(1, id, style, width);
    EXPECT_EQ(width, 40) << "the icon's width is not part of the pane's own width";
    EXPECT_EQ(bar.GetPaneIcon(1), icon);
    EXPECT_EQ(bar.GetPaneIconTransparency(1), RGB(0, 0, 0));
    CRect withIcon;
    bar.GetItemRect(1, &withIcon);
    // A null bitmap takes the icon away, so the same pane is measured with and without it; the
    // difference is the bitmap's width of 16.
    bar.SetPaneIcon(1, nullptr);
    CRect without;
    bar.GetItemRect(1, &without);
    EXPECT_EQ(withIcon.Width() - without.Width(), 16) << "an icon adds its own width";

    bar.SetTipText(2, L"tip");
    EXPECT_EQ(bar.GetTipText(2), CString(L"tip"));
    EXPECT_EQ(bar.GetTipText(1), CString());

    // A total of -1 means that the pane has no progress bar. The same value, passed to
    // EnablePaneProgressBar, removes the bar again below.
    EXPECT_EQ(bar.GetPaneProgressTotal(2), -1);
    bar.SetPaneProgress(2, 30);
    EXPECT_EQ(bar.GetPaneProgress(2), 0) << "no bar, no progress";
    bar.EnablePaneProgressBar(2, 100);
    bar.SetPaneProgress(2, 30);
    EXPECT_EQ(bar.GetPaneProgressTotal(2), 100);
    EXPECT_EQ(bar.GetPaneProgress(2), 30);
    // A value beyond the total is cut to it: 300 of 100 reads back as 100.
    bar.SetPaneProgress(2, 300);
    EXPECT_EQ(bar.GetPaneProgress(2), 100);
    bar.EnablePaneProgressBar(2, -1);
    EXPECT_EQ(bar.GetPaneProgressTotal(2), -1);
    EXPECT_FALSE(bar.IsPaneDoubleClickEnabled());
    bar.EnablePaneDoubleClick();
    EXPECT_TRUE(bar.IsPaneDoubleClickEnabled());
    frame->DestroyWindow();
    ::DeleteObject(icon);
}

TEST_F(FrameExtras, DroppedFilesAreReadByIndexAndCutToTheBuffer) {
    auto* frame = new DropTarget;
    ASSERT_TRUE(frame->Create(nullptr, L"drop", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100)));
    frame->DragAcceptFiles();
    EXPECT_TRUE(frame->GetExStyle() & WS_EX_ACCEPTFILES);
    platform::ui::DropFilesOn(frame->m_hWnd, {L"/tmp/a.wav", L"/b"});
    EXPECT_EQ(frame->counted, 2u);
    EXPECT_EQ(frame->lengthOfFirst, 10u);
    ASSERT_EQ(frame->paths.size(), 2u);
    EXPECT_EQ(frame->paths[0], CString(L"/tmp/a.")) << "seven characters and the terminator";
    EXPECT_EQ(frame->paths[1], CString(L"/b"));
    // A finished drop is no longer valid.
    EXPECT_EQ(DragQueryFile(nullptr, 0xFFFFFFFF, nullptr, 0), 0u);
    frame->DestroyWindow();
}

// Sends the desktop's drag and drop of two local files to a widget; true when it took the drop.
bool DropTwoFilesOn(QWidget* widget) {
    // sendEvent delivers at once and returns after handling, so the data can live on the stack
    // although the events only point to it.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/a")), QUrl::fromLocalFile(QStringLiteral("/b"))});
    // The enter event comes first, as in a real drag, where the widget has to accept it before a
    // drop can follow. Both acceptances count towards the result.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

TEST_F(FrameExtras, DesktopDropsReachTheWindowWhateverOtherChildObjectsItsWidgetHas) {
    auto* frame = new DropTarget;
    ASSERT_TRUE(frame->Create(nullptr, L"drop", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100)));
    QWidget* widget = platform::ui::WidgetOf(frame->m_hWnd);
    ASSERT_NE(widget, nullptr);
    // QPointer turns null when its object is deleted, which shows whether refusing drops removed
    // more than it should. The object becomes the widget's child before drops are accepted, so it
    // precedes any child added by that call.
    QPointer<QObject> bystander = new QObject(widget);

    frame->DragAcceptFiles();
    EXPECT_TRUE(DropTwoFilesOn(widget));
    ASSERT_EQ(frame->paths.size(), 2u) << "another child object is no drop taker";
    EXPECT_EQ(frame->paths[0], CString(L"/a"));
    EXPECT_EQ(frame->paths[1], CString(L"/b"));

    frame->DragAcceptFiles(FALSE);
    EXPECT_FALSE(bystander.isNull()) << "refusing drops deletes the drop taker only";
    frame->paths.clear();
    DropTwoFilesOn(widget);
    EXPECT_TRUE(frame->paths.empty());
    // Were each call to add a taker of its own, one drop of two files would leave four paths
    // instead of two.
    frame->DragAcceptFiles();
    frame->DragAcceptFiles();
    DropTwoFilesOn(widget);
    EXPECT_EQ(frame->paths.size(), 2u) << "accepting twice takes each drop once";
    frame->DestroyWindow();
}

TEST_F(FrameExtras, LooksPickStylesAndOffice2007Colours) {
    using platform::ui::VisualLook;
    platform::ui::SetVisualLook(VisualLook::Windows2000);
    EXPECT_EQ(platform::ui::VisualLookStyleName(), CString(L"Windows"));
    platform::ui::SetVisualLook(VisualLook::Office2007);
    platform::ui::SetOffice2007Style(platform::ui::Office2007Style::Black);
    // The window colour follows the Office 2007 style, so it is read under Black and compared
    // after the switch to Silver, with the look itself unchanged.
    const COLORREF black = platform::ui::VisualLookWindowColour();
    platform::ui::SetOffice2007Style(platform::ui::Office2007Style::Silver);
    EXPECT_NE(platform::ui::VisualLookWindowColour(), black);
    EXPECT_EQ(platform::ui::CurrentVisualLook(), VisualLook::Office2007);
    EXPECT_EQ(platform::ui::VisualLookStyleName(), CString(L"Fusion"));
    platform::ui::SetVisualLook(VisualLook::VisualStudio2008);
}

TEST_F(FrameExtras, UnattendedModalDialogsEndAsCancel) {
    // The setting belongs to the whole program, not to one dialog, so it is switched off again
    // before the test ends; otherwise later tests could not hold a dialog or menu open.
    platform::ui::SetUnattended(true);
    CDialog dialog(100u);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    platform::ui::SetUnattended(false);
    EXPECT_FALSE(platform::ui::Unattended());
}

TEST_F(FrameExtras, UnattendedPopupMenusEndDismissed) {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 40001, L"Choose me");
    platform::ui::SetUnattended(true);
    // With TPM_RETURNCMD the return value is the chosen command's id, and 0, written here as
    // FALSE, means that nothing was chosen.
    EXPECT_EQ(::TrackPopupMenu(menu.GetSafeHmenu(), TPM_RETURNCMD, 10, 10, 0, nullptr, nullptr), FALSE);
    platform::ui::SetUnattended(false);
    EXPECT_FALSE(platform::ui::PopupMenuOpen());
}

// The window system reports a window's activation only after it is shown; when that window is
// gone by then, the report says no window of the program is active any more, which must not end a
// popup menu opened in the meantime.
TEST_F(FrameExtras, APopupMenuOpenedRightAfterAShortLivedWindowWaitsForTheChoice) {
    auto* stays = new CFrameWnd;
    ASSERT_TRUE(stays->Create(nullptr, L"stays", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 200, 100)));
    // Delivers the first window's own activation now, so that only the short-lived window's report
    // is still outstanding when the menu opens.
    platform::ui::PumpPending();
    auto* shortLived = new CFrameWnd;
    ASSERT_TRUE(shortLived->Create(nullptr, L"short", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 200, 100)));
    // Destroyed without pumping in between, so the report on this window can arrive only later,
    // while the menu is running.
    shortLived->DestroyWindow();
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 40001, L"Choose me");
    // TrackPopupMenu returns only when the menu has ended, so the choice has to be arranged
    // beforehand and is made from within the call.
    platform::ui::WhenPopupMenuOpens([] { platform::ui::ChooseFromOpenPopupMenu(40001); });
    EXPECT_EQ(::TrackPopupMenu(menu.GetSafeHmenu(), TPM_RETURNCMD, 10, 10, 0, nullptr, nullptr), 40001);
    stays->DestroyWindow();
}

TEST_F(FrameExtras, TheOpenPopupMenuRendersAsAPicture) {
    platform::testing::TempFolder ordner;
    const std::filesystem::path datei = ordner.Path() / "menu.png";
    const std::wstring pfad = datei.wstring();
    // Before any menu is open the call has to fail; this also shows that the success below depends
    // on the open menu.
    EXPECT_FALSE(platform::ui::RenderOpenPopupMenuToPng(pfad.c_str())) << "no menu is open";
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 40001, L"Choose me");
    menu.AppendMenu(MF_STRING, 40002, L"Or me");
    bool gerendert = false;
    // The menu exists only while TrackPopupMenu runs, so the picture is taken in the callback, and
    // before the choice, which closes the menu. The outcome is kept in a captured variable and
    // checked afterwards.
    platform::ui::WhenPopupMenuOpens([&] {
        gerendert = platform::ui::RenderOpenPopupMenuToPng(pfad.c_str());
        platform::ui::ChooseFromOpenPopupMenu(40002);
    });
    EXPECT_EQ(::TrackPopupMenu(menu.GetSafeHmenu(), TPM_RETURNCMD, 10, 10, 0, nullptr, nullptr), 40002);
    ASSERT_TRUE(gerendert);
    // A PNG file of the menu's size: signature, then the header's width and height (big-endian).
    std::ifstream png(datei, std::ios::binary);
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then the width at offset 16 and the height at offset 20.
    std::string kopf(24, '\0');
    png.read(kopf.data(), 24);
    ASSERT_EQ(kopf.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    auto zahl = [&](size_t i) {
        // Each char goes through uint8_t first, because a signed char of 0x80 or more would spread
        // its sign into the higher bytes. The bytes 00 00 01 2C give 256 + 44 = 300.
        return (unsigned(uint8_t(kopf[i])) << 24) | (unsigned(uint8_t(kopf[i + 1])) << 16) |
               (unsigned(uint8_t(kopf[i + 2])) << 8) | unsigned(uint8_t(kopf[i + 3]));
    };
    EXPECT_GT(zahl(16), 20u);
    EXPECT_GT(zahl(20), 20u) << "two rows";
}

}  // namespace frame_extras_tests
