// A plug-in for the loader's tests: a dynamically creatable class and a static registration
// object that announces the plug-in when it is loaded.

#include "Bellcove/PrWin.h"
#include "platform/core/Object.h"

class CBellcoveTestModule : public CObject {
    DECLARE_DYNCREATE(CBellcoveTestModule)
};

IMPLEMENT_DYNCREATE(CBellcoveTestModule, CObject)

namespace {

struct Registration {
    Registration() { PrWin::Output(PrWin::CatInternal, L"test plug-in registered %s", L"CBellcoveTestModule"); }
} g_registration;

}  // namespace
