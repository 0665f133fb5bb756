// The window library's start-up and end.

#include "presentation/ui/RevoraraduzoUiLibrary.h"

#include "platform/core/ExtensionLibrary.h"

AFX_EXTENSION_MODULE RevoraraduzoUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Defined below the record it takes: objects of one source file are initialised in written order
// and destroyed in reverse.
const platform::ExtensionLibrary g_revoraraduzoUiLifetime(RevoraraduzoUiDLL, L"RevoraraduzoUi.DLL Initializing!\n",
                                                          L"RevoraraduzoUi.DLL Terminating!\n");

}  // namespace
