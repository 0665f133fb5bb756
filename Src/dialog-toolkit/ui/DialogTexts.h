#pragma once
// Texts of dialogs from a library's string table, in the thread's resource language. A template
// gives its texts by id (MAKEINTRESOURCEW) from the table of the library that holds it; a dialog
// whose texts live in another library's table (its engine's) sets them after creation.

#include "platform/ui/Dialog.h"

#include <initializer_list>

#include "dialog-toolkit/FacettaExport.h"

namespace facetta {

// A control and the id of its text; control 0 is the dialog's caption.
struct DialogText {
    int control;
    unsigned text;
};

// Sets the texts of the ids from the library's table. A control whose id the table lacks keeps
// its text; the missing ids are traced and returned as MissingTexts reports them.
FACETTA_EXPORT CString TexteSetzen(CWnd& dialog, HINSTANCE library, std::initializer_list<DialogText> texts);

// The ids a template gives for its caption and its controls that the library's table lacks, as
// "<library>: no text for 41003, 41007"; empty when the table has them all. A null library
// stands for the library that holds the template.
FACETTA_EXPORT CString MissingTexts(const DialogTemplate& dialogTemplate, HINSTANCE library = nullptr);

}  // namespace facetta
