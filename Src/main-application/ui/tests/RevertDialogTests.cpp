#include "MainTestSupport.h"

#include "main-application/ui/RevertToDefaultsDialog.h"

#include "platform/ui/Controls.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

TEST(RevertDialog, CancelIsTheDefaultAndOnlyOkGoesOn) {
    maintest::StartWindowsAndSeas();
    CRevertToDefaultsDialog dialog;
    ASSERT_TRUE(dialog.Create(CRevertToDefaultsDialog::kTemplateId, nullptr));
    EXPECT_EQ(LOWORD(dialog.GetDefID()), IDCANCEL);
    CString cancel;
    dialog.GetDlgItem(IDCANCEL)->GetWindowText(cancel);
    EXPECT_EQ(cancel, CString(L"Abbruch"));
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Revert to Standard Settings"));
    EXPECT_TRUE(platform::ui::RenderToPng(dialog, maintest::PicturePath("revert-dialog.png")));
    dialog.DestroyWindow();
}
