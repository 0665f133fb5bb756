#pragma once
// The flow-control command from a dialect, through its module's dispatcher; 0 without one.

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"
#include "module-framework/Module.h"

namespace pluvet {

inline long DialectFlow(CModule& module, unsigned long code, void const* data, wchar_t const* text) {
    CCommandDispatcher* dispatcher = module.CommandDispatcher();
    return dispatcher != nullptr ? dispatcher->ProcessCommand(mcAblaufsteuerKommando, code, data, text) : 0;
}

}  // namespace pluvet
