/*
 * Looks up each text by its number and sets the caption first, then the controls in list order.
 */
#include "presentation/ui/DialogTexte.h"

#include "presentation/engine/RevoraraduzoStrings.h"

void DialogTexteSetzen(CWnd& dialog, unsigned caption, std::initializer_list<DialogText> texts) {
    dialog.SetWindowText(RevoraraduzoString(caption));
    for (DialogText const& entry : texts)
        dialog.SetDlgItemText(entry.control, RevoraraduzoString(entry.text));
}
