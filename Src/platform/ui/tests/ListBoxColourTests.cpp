// List boxes that take the colours of their rows from the parent (WM_CTLCOLORLISTBOX), on Qt's
// offscreen platform: two lists of one dialog coloured apart, the standard colours back without
// a brush.

#include "platform/ui/Controls.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

enum : UINT {
    IDC_LEFT = 1201,
    IDC_RIGHT
};

// Both lists have the same styles and size, so a difference in colour can come only from the
// parent's answer.
const DialogTemplate kListTemplate{
    WS_POPUP | WS_CAPTION | DS_MODALFRAME,
    0,
    0,
    0,
    200,
    100,
    L"List colours",
    L"MS Shell Dlg",
    8,
    {
        {WC_LISTBOX, IDC_LEFT, L"", LBS_NOTIFY | WS_BORDER | WS_VISIBLE, 10, 10, 80, 80},
        {WC_LISTBOX, IDC_RIGHT, L"", LBS_NOTIFY | WS_BORDER | WS_VISIBLE, 110, 10, 80, 80},
    }};

class ListColourDialog : public CDialog {
public:
    // Each request is logged before the choice is made, including those passed on to the base
    // class. Without a window the id counts as 0, which matches neither list.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
        const int id = pWnd ? pWnd->GetDlgCtrlID() : 0;
        asked.push_back({id, nCtlColor});
        if (useBrushes && nCtlColor == CTLCOLOR_LISTBOX && (id == IDC_LEFT || id == IDC_RIGHT)) {
            // The brush fills the list's ground and the background colour stands behind the text
            // of the rows, so both are given the same colour.
            pDC->SetBkColor(id == IDC_LEFT ? RGB(255, 200, 200) : RGB(200, 255, 200));
            return id == IDC_LEFT ? red : green;
        }
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    // The brushes are members because the list paints with the returned handle after the handler
    // has ended.
    CBrush red{RGB(255, 200, 200)};
    CBrush green{RGB(200, 255, 200)};
    bool useBrushes = true;
    std::vector<std::pair<int, UINT>> asked;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ListColourDialog, CDialog)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// A pixel inside the list below its rows, from a picture of the dialog.
QColor ListPixel(ListColourDialog& dialog, UINT id) {
    platform::testing::TempFolder temp;
    const auto file = temp / "sonvara-list-colour.png";
    platform::ui::RenderToPng(dialog, file.wstring().c_str());
    QImage picture(QString::fromStdString(file.string()));
    CRect rect;
    dialog.GetDlgItem(id)->GetWindowRect(&rect);
    dialog.ScreenToClient(&rect);
    // Ten pixels in from the left and up from the bottom lies inside the border and below the
    // single row, so no text is hit.
    return picture.pixelColor(rect.left + 10, rect.bottom - 10);
}

TEST(ListBoxColour, TheParentsBrushesColourEachListAndNoBrushRestoresThem) {
    platform::ui::StartForTests();
    ListColourDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(kListTemplate));
    for (UINT id : {IDC_LEFT, IDC_RIGHT})
        static_cast<CListBox*>(dialog.GetDlgItem(id))->AddString(L"row");
    dialog.ShowWindow(SW_SHOW);
    platform::ui::PumpPending();
    // This first picture only makes the lists paint; its pixel is not compared.
    ListPixel(dialog, IDC_LEFT);
    EXPECT_EQ(QColor(255, 200, 200), ListPixel(dialog, IDC_LEFT));
    EXPECT_EQ(QColor(200, 255, 200), ListPixel(dialog, IDC_RIGHT));
    EXPECT_NE(std::find(dialog.asked.begin(), dialog.asked.end(), std::pair<int, UINT>(IDC_LEFT, CTLCOLOR_LISTBOX)),
              dialog.asked.end());
    const QColor colouredLeft = ListPixel(dialog, IDC_LEFT);
    dialog.useBrushes = false;
    // Changing the flag repaints nothing by itself. Invalidating makes the lists paint again and
    // ask for their colours anew.
    for (UINT id : {IDC_LEFT, IDC_RIGHT})
        dialog.GetDlgItem(id)->Invalidate();
    platform::ui::PumpPending();
    ListPixel(dialog, IDC_LEFT);
    const QColor plain = ListPixel(dialog, IDC_LEFT);
    EXPECT_NE(colouredLeft, plain) << "no brush: the standard colours";
    // Both lists must come back to the same colour, not merely to one that differs from before.
    EXPECT_EQ(plain, ListPixel(dialog, IDC_RIGHT));
    dialog.DestroyWindow();
}

}  // namespace
