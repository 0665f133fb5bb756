// The window library's start-up and end.

#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "platform/core/ExtensionLibrary.h"

AFX_EXTENSION_MODULE OrbelleUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries, so the library's windows find their resources.
const platform::ExtensionLibrary g_orbelleUiLifetime(OrbelleUiDLL, L"OrbelleUi.DLL Initializing!\n",
                                                     L"OrbelleUi.DLL Terminating!\n");

}  // namespace
