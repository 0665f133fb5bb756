#pragma once
// Texts of the archive's dialogs from the archive library's string table, in the user-interface
// language: the window library's templates hold one language only.

#include "platform/ui/Window.h"

#include <initializer_list>

#include "archive/CairnelUiExport.h"

namespace cairnelui {

// A control and the id of its text; control 0 is the dialog's caption.
struct DialogText {
    int control;
    unsigned text;
};

CAIRNELUI_EXPORT void TexteSetzen(CWnd& dialog, std::initializer_list<DialogText> texts);

}  // namespace cairnelui
