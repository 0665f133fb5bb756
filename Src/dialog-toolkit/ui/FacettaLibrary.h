#pragma once
// The library's start-up: Facetta joins the chain of extension libraries when it is loaded and
// keeps its own module handle, through which its classes select the library's own dialogs,
// menus, icons and texts.

#include "platform/core/ExtensionModule.h"
#include "platform/core/WinTypes.h"
#include "dialog-toolkit/FacettaExport.h"

// The library's extension-module record, initialised when the library is loaded.
extern FACETTA_EXPORT AFX_EXTENSION_MODULE FacettaDLL;

// The library's own module handle; null only before the library finished loading.
FACETTA_EXPORT HINSTANCE FacettaInstance();
