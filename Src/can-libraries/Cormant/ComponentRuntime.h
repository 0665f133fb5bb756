#pragma once
// The link of the CAN libraries to the component runtime: the application context set up, its
// settings stored, and its user-interface messages routed to the host.

#include "platform/core/CString.h"

#include <functional>
#include "can-libraries/Cormant/CormantExport.h"

namespace ZorComponentRuntime {

// False when the component side fails; the steps done before the failure stay done.
CORMANT_EXPORT bool InitApplication(CString projectDirectory, CString project, CString user);
// A failure to write goes out as a user-interface message.
CORMANT_EXPORT void StoreSettingsToMedium();
// Replaces the callback and attaches a message monitor; each message reaches the latest callback once.
CORMANT_EXPORT void RegisterOnUiMessageCb(std::function<void(CString, int)> callback);

}  // namespace ZorComponentRuntime
