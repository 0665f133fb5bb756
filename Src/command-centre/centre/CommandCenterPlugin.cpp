#include "command-centre/centre/CommandCenterPlugin.h"

IMPLEMENT_DYNAMIC(CCommandCenterPlugin, CModule)
