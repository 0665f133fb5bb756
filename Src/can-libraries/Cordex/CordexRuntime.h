#pragma once
// The link of the wave editor's decoder library to the component runtime: the same operations
// as Cormant's, and a context without a project and without persistence for hosts that have no
// project.

#include "platform/core/CString.h"

#include <functional>
#include "can-libraries/Cordex/CordexExport.h"

namespace CordexRuntime {

CORDEX_EXPORT bool InitApplication(CString projectDirectory, CString project, CString user);
// User "DefaultUser", project "DefaultProject", persistence "Stateless"; false when the component
// side fails.
CORDEX_EXPORT bool InitStatelessApplication();
CORDEX_EXPORT void StoreSettingsToMedium();
CORDEX_EXPORT void RegisterOnUiMessageCb(std::function<void(CString, int)> callback);

}  // namespace CordexRuntime
