/*
 * Keeps one process-wide flag that must be settled before it is first read. Get latches it as
 * asked; a later Set reports through PrWin, asserts and ends the process, so no two readers can
 * have seen different answers.
 */
#include "legacy/AppIsInteractive.h"

#include "Bellcove/PrWin.h"
#include "platform/core/WinTypes.h"

#include <cstdlib>

AppIsInteractive& AppIsInteractive::Instance() {
    static AppIsInteractive instance;
    return instance;
}

bool AppIsInteractive::Get() {
    AppIsInteractive& instance = Instance();
    instance.m_queried = true;
    return instance.m_interactive;
}

void AppIsInteractive::Set(bool interactive) {
    AppIsInteractive& instance = Instance();
    if (instance.m_queried) {
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleAlarm,
                      L"Aufruf von AppIsInteractive::Set() erst nach Aufruf von AppIsInteractive::Get() ist ein "
                      L"schwerer Fehler!\n");
        ASSERT(false);
        std::exit(1);
    }
    instance.m_interactive = interactive;
}
