#pragma once
// The modules of a class below a module, at every depth: first the direct sub-modules in their
// configured order, then, sub-module by sub-module, the matching modules further down.

#include "module-framework/Module.h"

#include <vector>

namespace pluvet {

template <class T>
std::vector<T*> SubModulesOfClass(CModule const& module) {
    CModuleList found(true);
    module.FindModules(found, L"", T::GetThisClass(), -1);
    std::vector<T*> modules;
    for (POSITION position = found.GetHeadPosition(); position != nullptr;)
        modules.push_back(static_cast<T*>(found.GetNextModule(position)));
    return modules;
}

}  // namespace pluvet
