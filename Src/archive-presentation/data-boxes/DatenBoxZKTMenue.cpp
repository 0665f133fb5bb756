// The limit-curve box's context menu: export, the extraction assistant and the clipboard copy,
// and the extraction for the report command without the assistant's dialog.

#include "archive-presentation/data-boxes/DatenBoxZKT.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/data-boxes/DatenBoxExtraktion.h"

#include <algorithm>

// Returns the number of entries it added, which is 0 without a menu, without the window object, or
// when neither data check lets an entry in.
int CDatenBoxZKT::KontextMenueErgaenzen(CMenu* menu) {
    pellion::PellionWindows* fenster = pellion::PellionWindowsOrReport(L"CDatenBoxZKT::KontextMenueErgaenzen");
    if (fenster == nullptr || menu == nullptr)
        return 0;
    // Five entries give 4, in front of the last one; an empty menu gives 0 instead of -1.
    int const position = std::max(fenster->MenuCount(menu) - 1, 0);
    int anzahl = 0;
    if (HatDaten(true) && (untertyp != 0 || GruppenUntertyp() == 19)) {
        fenster->InsertMenuEntry(menu, position, MenueExport, PellionLoadString(pellion_text::ExcelExport));
        anzahl = 1;
    }
    if (HatDaten(false) && (untertyp == 7 || untertyp == 8)) {
        // The first entry this call inserts gets the computed position; those after it pass -1.
        fenster->InsertMenuEntry(menu, anzahl > 0 ? -1 : position, MenueExtraktion, PellionLoadString(297));
        ++anzahl;
        fenster->InsertMenuEntry(menu, -1, MenueZwischenablage,
                                 PellionLoadString(pellion_text::MenueZwischenablageExport));
    }
    return anzahl;
}

bool CDatenBoxZKT::KontextMenueKommando(int code) {
    switch (code) {
    // Codes arrive relative to MenueBasis, hence the subtraction in the labels; the export entry
    // has no case here and goes to the base class.
    case int(MenueExtraktion) - int(MenueBasis):
        if (pellion::PellionWindows* fenster = pellion::PellionWindowsOrReport(L"Build extract..."))
            fenster->ExtraktionsAssistentZeigen(this);
        return true;
    case int(MenueZwischenablage) - int(MenueBasis): InDieZwischenablage(); return true;
    default: return CDatenBox::KontextMenueKommando(code);
    }
}

// One number carries two arguments: 1003 gives 3 and true, while 3 gives 3 and false.
bool CDatenBoxZKT::ExtraktionOhneDialog(int code) {
    return CDatenBoxExtraktModeKurven::ExtraktionBilden(this, code % 1000, code >= 1000) != nullptr;
}
