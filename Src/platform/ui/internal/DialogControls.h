#pragma once
// The controls of a dialog template, made in any window that shows one (dialogs, dialog bars).
// Internal to platform/ui.

#include "platform/ui/Dialog.h"

#include <QFont>

namespace platform::ui {

// The font handle of a template's font, and the Qt font it stands for.
HFONT TemplateFont(const DialogTemplate& t, QFont* font);
// Pixels per 4 horizontal and 8 vertical dialog units of a font.
SIZE BaseUnitsOf(const QFont& font);
// Controls whose template height covers a drop-down list show only their edit part.
bool IsComboClass(const wchar_t* className);
// Creates the template's controls in window at their dialog-unit places, in its font, in tab
// order; false at the first that fails (skipped under DS_NOFAILCREATE).
bool CreateTemplateControls(CWnd& window, const DialogTemplate& t, HINSTANCE textModule, HFONT fontHandle,
                            const QFont& font, SIZE units);

}  // namespace platform::ui
