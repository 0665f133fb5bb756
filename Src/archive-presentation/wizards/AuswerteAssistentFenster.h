#pragma once
// The evaluation wizard's window, reached by the presentation through the window library: the
// library installs a maker; the presentation makes the window once and keeps it. Without a
// maker, starting the wizard reports on the output window. Main thread only.

#include "archive-presentation/PellionExport.h"

#include <functional>
#include <memory>

class CGtrArchivPresent;

namespace pellion {

class PELLION_EXPORT AuswerteAssistentFenster {
public:
    virtual ~AuswerteAssistentFenster();
    // A new run on the presentation's data page; `ausDatenbank` when its measurements came from
    // a database query. False when the window cannot be made.
    virtual bool Starten(bool ausDatenbank) = 0;
};

using AuswerteAssistentMacher = std::function<std::unique_ptr<AuswerteAssistentFenster>(CGtrArchivPresent&)>;
// Installs the maker and returns the one before (empty: none).
PELLION_EXPORT AuswerteAssistentMacher SetAuswerteAssistentMacher(AuswerteAssistentMacher macher);
PELLION_EXPORT AuswerteAssistentMacher const& GetAuswerteAssistentMacher();

}  // namespace pellion
