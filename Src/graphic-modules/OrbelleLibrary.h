#pragma once
// The library's extension-module record, through which its windows select the library's own
// resources.

#include "graphic-modules/OrbelleExport.h"

#include "platform/core/ExtensionModule.h"

// Initialised when the library is loaded.
extern ORBELLE_EXPORT AFX_EXTENSION_MODULE OrbelleDLL;
