#pragma once
// What a click on a dialog's check box does: its check toggles and the dialog hears of it. (The
// offscreen check boxes take real clicks on their box and text only, not on their whole width.)

#include "platform/core/Wnd.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

namespace listetest {

inline void Umschalten(CWnd& dialog, int id) {
    dialog.CheckDlgButton(id, dialog.IsDlgButtonChecked(id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    CWnd* knopf = dialog.GetDlgItem(id);
    ASSERT_NE(knopf, nullptr) << id;
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(knopf->GetSafeHwnd()));
}

}  // namespace listetest
