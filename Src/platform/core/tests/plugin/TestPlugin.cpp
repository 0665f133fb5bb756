// A plug-in for the tests: its classes are known by name only while it is loaded.
#include "platform/core/Object.h"

class CPluginGadget : public CObject {
    DECLARE_DYNCREATE(CPluginGadget)

public:
    int m_nValue = 42;
};

class CPluginSpecialGadget : public CPluginGadget {
    DECLARE_DYNCREATE(CPluginSpecialGadget)
};

class CPluginAbstract : public CObject {
    DECLARE_DYNAMIC(CPluginAbstract)
};

IMPLEMENT_DYNCREATE(CPluginGadget, CObject)
IMPLEMENT_DYNCREATE(CPluginSpecialGadget, CPluginGadget)
IMPLEMENT_DYNAMIC(CPluginAbstract, CObject)
