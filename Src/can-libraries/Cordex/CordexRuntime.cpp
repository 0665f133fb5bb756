// The runtime link of Cordex: the components are one context per process, so the operations
// Cormant has are Cormant's.

#include "can-libraries/Cordex/CordexRuntime.h"

#include "can-libraries/Cormant/ComponentRuntime.h"

#include "can-libraries/components/ApplicationContext.h"

#include <exception>

namespace CordexRuntime {

bool InitApplication(CString projectDirectory, CString project, CString user) {
    return ZorComponentRuntime::InitApplication(std::move(projectDirectory), std::move(project), std::move(user));
}

bool InitStatelessApplication() {
    using namespace Brenlo::Project;
    try {
        ApplicationSeaBase::TheBaseApplicationSea().User(L"DefaultUser");
        ApplicationSeaBase::TheBaseApplicationSea().Project(L"DefaultProject");
        ApplicationFile::PersistanceConnectionType(L"Stateless");
    } catch (std::exception const&) {
        return false;
    }
    return true;
}

void StoreSettingsToMedium() { ZorComponentRuntime::StoreSettingsToMedium(); }

void RegisterOnUiMessageCb(std::function<void(CString, int)> callback) {
    ZorComponentRuntime::RegisterOnUiMessageCb(std::move(callback));
}

}  // namespace CordexRuntime
