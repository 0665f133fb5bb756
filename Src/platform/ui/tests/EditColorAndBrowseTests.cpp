// Edit controls that take their colours from the parent (WM_CTLCOLOR...) and the edit with a
// folder-browse button, on Qt's offscreen platform.

#include "platform/ui/Controls.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/EditBrowse.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/Icons.h"
#include "platform/ui/internal/QtPeer.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QLineEdit>

#include <filesystem>

namespace {

enum : UINT {
    IDC_PLAIN = 1001,
    IDC_MESSAGE,
    IDC_FOLDER
};

// IDC_MESSAGE is the read-only edit that gets the parent's brush, IDC_PLAIN an ordinary edit to
// compare it with, and IDC_FOLDER the empty field that the browse tests attach their control to.
const DialogTemplate kBrowseTemplate{
    WS_POPUP | WS_CAPTION | DS_MODALFRAME,
    0,
    0,
    0,
    200,
    120,
    L"Colours",
    L"MS Shell Dlg",
    8,
    {
        {WC_EDIT, IDC_PLAIN, L"plain", WS_BORDER | WS_VISIBLE, 10, 10, 80, 14},
        {WC_EDIT, IDC_MESSAGE, L"message", ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VISIBLE, 10, 30, 180, 40},
        {WC_EDIT, IDC_FOLDER, L"", WS_BORDER | WS_VISIBLE | ES_AUTOHSCROLL, 10, 80, 180, 14},
    }};

// Logs each colour request as a pair of control id and request type, and answers with its own
// brush for IDC_MESSAGE alone. Clearing useBrush sends that control to the default answer too,
// which lets one dialog show both cases.
class ColourDialog : public CDialog {
public:
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
        // A request without a window is logged under id 0, and the same null check guards the
        // comparison below.
        asked.push_back({pWnd ? pWnd->GetDlgCtrlID() : 0, nCtlColor});
        if (pWnd && pWnd->GetDlgCtrlID() == IDC_MESSAGE && useBrush) {
            // With a transparent background mode the text is drawn straight onto the brush; in
            // opaque mode each character cell would be filled with the DC's background colour.
            pDC->SetBkMode(TRANSPARENT);
            return brush;
        }
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    // The handler returns only a handle, and the control paints with it after the handler has
    // ended, so the brush has to live as long as the dialog and cannot be a local.
    CBrush brush{RGB(255, 130, 130)};
    bool useBrush = true;
    std::vector<std::pair<int, UINT>> asked;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ColourDialog, CDialog)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// A drop-down combo box whose entry field the parent colours, and a drop-down list beside it.
enum : UINT {
    IDC_ENTRY_COMBO = 1101,
    IDC_LIST_COMBO
};

const DialogTemplate kComboTemplate{
    WS_POPUP | WS_CAPTION | DS_MODALFRAME,
    0,
    0,
    0,
    200,
    80,
    L"Combo colours",
    L"MS Shell Dlg",
    8,
    {
        {WC_COMBOBOX, IDC_ENTRY_COMBO, L"", CBS_DROPDOWN | WS_VISIBLE, 10, 10, 120, 60},
        {WC_COMBOBOX, IDC_LIST_COMBO, L"", CBS_DROPDOWNLIST | WS_VISIBLE, 10, 40, 120, 60},
    }};

// The same scheme as ColourDialog for combo boxes: the request for the entry field arrives with
// the combo box as its window, so the id compared is the combo box's. The drop-down list beside it
// gets the default answer.
class ComboColourDialog : public CDialog {
public:
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
        asked.push_back({pWnd ? pWnd->GetDlgCtrlID() : 0, nCtlColor});
        if (pWnd && pWnd->GetDlgCtrlID() == IDC_ENTRY_COMBO && useBrush) {
            // The background colour equals the brush's colour, so the cells behind the text do not
            // stand out from the rest of the field.
            pDC->SetBkColor(RGB(120, 200, 255));
            return brush;
        }
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    CBrush brush{RGB(120, 200, 255)};
    bool useBrush = true;
    std::vector<std::pair<int, UINT>> asked;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ComboColourDialog, CDialog)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

QColor ComboFieldPixel(ComboColourDialog& dialog) {
    // Renders the dialog to a PNG file and reads one pixel back, so the tests judge what was
    // painted and not merely what the handler returned.
    platform::testing::TempFolder temp;
    const auto file = temp / "sonvara-combo-colour.png";
    platform::ui::RenderToPng(dialog, file.wstring().c_str());
    QImage picture(QString::fromStdString(file.string()));
    CRect rect;
    dialog.GetDlgItem(IDC_ENTRY_COMBO)->GetWindowRect(&rect);
    // GetWindowRect answers in screen coordinates, while the pixel is looked up relative to the
    // dialog's client area.
    dialog.ScreenToClient(&rect);
    // The point is 40 pixels in from the left at half height: within the entry field, clear of its
    // border and, as the field is empty, of any text.
    return picture.pixelColor(rect.left + 40, rect.top + rect.Height() / 2);
}

TEST(EditColour, ParentBrushPaintsTheEntryFieldOfAComboBox) {
    platform::ui::StartForTests();
    ComboColourDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(kComboTemplate));
    dialog.ShowWindow(SW_SHOW);
    platform::ui::PumpPending();
    // This first picture is discarded and the next one compared, so the check is made on a field
    // that has been painted at least once with the current answer.
    ComboFieldPixel(dialog);
    EXPECT_EQ(QColor(120, 200, 255), ComboFieldPixel(dialog));
    // Other controls and repeated paints add entries of their own, so the list is searched for the
    // pair instead of being compared as a whole.
    EXPECT_NE(std::find(dialog.asked.begin(), dialog.asked.end(), std::pair<int, UINT>(IDC_ENTRY_COMBO, CTLCOLOR_EDIT)),
              dialog.asked.end())
        << "asked as an edit, with the combo box as the control";
    dialog.useBrush = false;
    // Changing the flag alone repaints nothing; the field has to be invalidated so that it paints,
    // and asks its parent, anew.
    dialog.GetDlgItem(IDC_ENTRY_COMBO)->Invalidate();
    platform::ui::PumpPending();
    ComboFieldPixel(dialog);
    EXPECT_NE(QColor(120, 200, 255), ComboFieldPixel(dialog)) << "no brush: the standard colours";
    dialog.DestroyWindow();
}

// Counts the notifications after a choice, which lets the tests tell an accepted choice from a
// cancelled one.
class CountingBrowse : public CMFCEditBrowseCtrl {
public:
    void OnAfterUpdate() override { ++updates; }
    int updates = 0;
};

QColor PixelInside(ColourDialog& dialog, UINT id) {
    platform::testing::TempFolder temp;
    const auto file = temp / "sonvara-edit-colour.png";
    platform::ui::RenderToPng(dialog, file.wstring().c_str());
    QImage picture(QString::fromStdString(file.string()));
    CRect rect;
    dialog.GetDlgItem(id)->GetWindowRect(&rect);
    dialog.ScreenToClient(&rect);
    // The point lies 6 pixels from the left edge and 4 above the bottom, inside the border. In the
    // tall multi-line edit this is below its single line of text.
    return picture.pixelColor(rect.left + 6, rect.bottom - 4);
}

TEST(EditColour, ParentBrushPaintsTheEditAndNoBrushRestoresIt) {
    platform::ui::StartForTests();
    ColourDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(kBrowseTemplate));
    dialog.ShowWindow(SW_SHOW);
    platform::ui::PumpPending();
    QColor inside = PixelInside(dialog, IDC_MESSAGE);
    EXPECT_EQ(QColor(255, 130, 130), inside);
    // The read-only edit asks as a static control, the other edit as an edit.
    EXPECT_NE(std::find(dialog.asked.begin(), dialog.asked.end(), std::pair<int, UINT>(IDC_MESSAGE, CTLCOLOR_STATIC)),
              dialog.asked.end());
    EXPECT_NE(std::find(dialog.asked.begin(), dialog.asked.end(), std::pair<int, UINT>(IDC_PLAIN, CTLCOLOR_EDIT)),
              dialog.asked.end());
    dialog.useBrush = false;
    dialog.GetDlgItem(IDC_MESSAGE)->Invalidate();
    platform::ui::PumpPending();
    PixelInside(dialog, IDC_MESSAGE);
    inside = PixelInside(dialog, IDC_MESSAGE);
    EXPECT_NE(QColor(255, 130, 130), inside);
    // IDC_PLAIN never gets the brush, so its pixel serves as the standard background; the test
    // needs no fixed colour value for it.
    EXPECT_EQ(PixelInside(dialog, IDC_PLAIN), inside);
    dialog.DestroyWindow();
}

TEST(EditBrowse, FolderButtonPutsTheChosenFolderIntoTheField) {
    platform::ui::StartForTests();
    ColourDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(kBrowseTemplate));
    CountingBrowse browse;
    // The template has already created an ordinary edit; subclassing attaches the browse object to
    // that existing control.
    ASSERT_TRUE(browse.SubclassDlgItem(IDC_FOLDER, &dialog));
    EXPECT_EQ(CMFCEditBrowseCtrl::BrowseMode_None, browse.GetMode());
    browse.EnableFolderBrowseButton();
    EXPECT_EQ(CMFCEditBrowseCtrl::BrowseMode_Folder, browse.GetMode());
    // The browse button is an action of the QLineEdit behind the control, so the tests count the
    // actions to see whether it is there and trigger the first one in place of a click.
    auto* line = qobject_cast<QLineEdit*>(platform::ui::WidgetOf(browse.m_hWnd));
    ASSERT_NE(nullptr, line);
    ASSERT_EQ(1, line->actions().size());
    // Without a display the folder browser answers with the folder it starts at.
    platform::testing::TempFolder temp;
    const std::wstring folder = temp.Path().wstring();
    browse.SetWindowText(folder.c_str());
    // Clears the flag after the text was set, so that a modified state seen later can come only
    // from the button.
    browse.SetModify(FALSE);
    line->actions().front()->trigger();
    CString text;
    browse.GetWindowText(text);
    EXPECT_EQ(CString(folder.c_str()), text);
    EXPECT_EQ(1, browse.updates);
    EXPECT_TRUE(browse.GetModify());
    browse.EnableBrowseButton(FALSE);
    EXPECT_EQ(0, line->actions().size());
    EXPECT_EQ(CMFCEditBrowseCtrl::BrowseMode_None, browse.GetMode());
    // Detaches the object while the control still exists; destroying the dialog takes the control
    // with it.
    browse.UnsubclassWindow();
    dialog.DestroyWindow();
}

// The button shows the icon it was given, and the folder symbol again without one.
TEST(EditBrowse, ButtonShowsTheGivenIcon) {
    platform::ui::StartForTests();
    ColourDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(kBrowseTemplate));
    CountingBrowse browse;
    ASSERT_TRUE(browse.SubclassDlgItem(IDC_FOLDER, &dialog));
    browse.EnableBrowseButton();
    auto* line = qobject_cast<QLineEdit*>(platform::ui::WidgetOf(browse.m_hWnd));
    ASSERT_NE(nullptr, line);
    auto colourOfButton = [&] {
        EXPECT_EQ(1, line->actions().size());
        // The ASSERT macros cannot be used in a lambda that returns a value. The explicit check
        // keeps front() from being called on an empty list, and the invalid colour returned fails
        // the comparison with the icon's colour.
        if (line->actions().size() != 1)
            return QColor();
        // The centre pixel of the 16 by 16 picture stands for the whole icon.
        return line->actions().front()->icon().pixmap(16, 16).toImage().pixelColor(8, 8);
    };
    ICONINFO info{};
    info.fIcon = TRUE;
    {
        CDC memory;
        memory.CreateCompatibleDC(nullptr);
        // Without initial bits the bitmap's content is undefined until FillSolidRect paints it.
        // The bitmap is then selected out of the DC again, before the icon is made from it.
        info.hbmColor = ::CreateBitmap(16, 16, 1, 32, nullptr);
        HGDIOBJ previous = ::SelectObject(memory.GetSafeHdc(), info.hbmColor);
        memory.FillSolidRect(0, 0, 16, 16, RGB(0, 150, 40));
        ::SelectObject(memory.GetSafeHdc(), previous);
    }
    info.hbmMask = ::CreateBitmap(16, 16, 1, 1, nullptr);
    // CreateIconIndirect copies both bitmaps, so they can be deleted right after the call.
    HICON const icon = ::CreateIconIndirect(&info);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    ASSERT_NE(icon, nullptr);
    // Taken before any icon is set, this is the built-in symbol's colour, which has to come back
    // once the icon is removed.
    const QColor before = colourOfButton();
    browse.SetBrowseButtonImage(icon);
    EXPECT_EQ(browse.GetBrowseButtonImage(), icon);
    EXPECT_EQ(QColor(0, 150, 40), colourOfButton());
    browse.SetBrowseButtonImage(nullptr);
    EXPECT_EQ(before, colourOfButton()) << "the folder symbol again";
    browse.UnsubclassWindow();
    dialog.DestroyWindow();
}

TEST(EditBrowse, FileButtonPutsTheChosenFileIntoTheField) {
    platform::ui::StartForTests();
    ColourDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(kBrowseTemplate));
    CountingBrowse browse;
    ASSERT_TRUE(browse.SubclassDlgItem(IDC_FOLDER, &dialog));
    // The filter is a description and a pattern separated by a bar, and two bars end the list.
    browse.EnableFileBrowseButton(L"xml", L"calibration files|*.xml||");
    EXPECT_EQ(CMFCEditBrowseCtrl::BrowseMode_File, browse.GetMode());
    auto* line = qobject_cast<QLineEdit*>(platform::ui::WidgetOf(browse.m_hWnd));
    ASSERT_NE(nullptr, line);
    ASSERT_EQ(1, line->actions().size());
    // Without a display the file dialog opens the name it proposes: the field's, with the default
    // extension; nothing proposed cancels.
    platform::testing::TempFolder temp;
    const std::wstring file = (temp.Path() / "Calibration").wstring();
    // An empty field gives the dialog nothing to propose, so this first click counts as cancelled:
    // the text, the update count and the modified flag must all stay as they were.
    browse.SetWindowText(L"");
    browse.SetModify(FALSE);
    line->actions().front()->trigger();
    CString text;
    browse.GetWindowText(text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(0, browse.updates);
    EXPECT_FALSE(browse.GetModify());
    // The name has no extension, so Calibration must come back as Calibration.xml. The test
    // creates no such file, so the dialog has to accept a name that does not exist yet.
    browse.SetWindowText(file.c_str());
    line->actions().front()->trigger();
    browse.GetWindowText(text);
    EXPECT_EQ(CString((file + L".xml").c_str()), text);
    // The count covers both clicks: the cancelled one added nothing, the second added one.
    EXPECT_EQ(1, browse.updates);
    EXPECT_TRUE(browse.GetModify());
    browse.UnsubclassWindow();
    dialog.DestroyWindow();
}

}  // namespace
