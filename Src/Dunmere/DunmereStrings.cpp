#include "Dunmere/DunmereStrings.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/Resources.h"

CString DunmereLoadString(UINT id)
{
    static const HINSTANCE module = platform::ModuleFromAddress(reinterpret_cast<const void*>(&DunmereLoadString));
    const HINSTANCE saved = AfxGetResourceHandle();
    AfxSetResourceHandle(module);
    CString text;
    if (!text.LoadString(id))
        text.Empty();
    AfxSetResourceHandle(saved);
    return text;
}
