#pragma once
// The hook through which the presentation module reaches its sheet: PellionUi registers its
// implementation when it loads. Without one, showing the sheet reports on the output window
// and does nothing. Main thread only.

#include "archive-presentation/PellionExport.h"

class CGtrArchivPresent;

namespace pellion {

class PELLION_EXPORT PraesentationFenster {
public:
    virtual ~PraesentationFenster() = default;
    // Makes the module's sheet (modeless) or brings it to the top.
    virtual void DialogZeigen(CGtrArchivPresent& module) = 0;
    // Closes the module's sheet when its window exists.
    virtual void DialogSchliessen(CGtrArchivPresent& module) = 0;
    // Shows a page of the open sheet: 'L' list, 'G' groups, 'A' archives, 'R' report.
    virtual void SeiteWaehlen(CGtrArchivPresent& module, wchar_t page) = 0;
    // The module goes: its sheet with it.
    virtual void Vergessen(CGtrArchivPresent& module) = 0;
};

PELLION_EXPORT void RegisterPraesentationFenster(PraesentationFenster* windows);
PELLION_EXPORT PraesentationFenster* GetPraesentationFenster();

}  // namespace pellion
