#include "filters/QuillonStrings.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/Resources.h"

namespace Filter {

CString LoadOwnString(unsigned id) {
    static const HINSTANCE module = platform::ModuleFromAddress(reinterpret_cast<const void*>(&LoadOwnString));
    CString text;
    platform::LoadStringResource(module, id, text);
    return text;
}

}  // namespace Filter
