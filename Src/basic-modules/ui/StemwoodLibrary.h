#pragma once
// The plug-in's extension-module record, through which its dialogs find their templates.

#include "platform/core/ExtensionModule.h"

// Initialised when the plug-in is loaded.
extern AFX_EXTENSION_MODULE StemwoodExtensionModule;
