/*
 * Loads each entry's string and sets it as the caption or as a control's text, in list order.
 */
#include "dialog-toolkit/DialogTexts.h"

#include "archive/CairnelStrings.h"

namespace cairnelui {

void TexteSetzen(CWnd& dialog, std::initializer_list<DialogText> texts) {
    for (DialogText const& entry : texts) {
        const CString text = CairnelLoadString(entry.text);
        // An empty string leaves the text already there.
        if (text.IsEmpty())
            continue;
        if (entry.control == 0)
            dialog.SetWindowText(text);
        else
            dialog.SetDlgItemText(entry.control, text);
    }
}

}  // namespace cairnelui
