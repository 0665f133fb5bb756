// The component runtime link.

#include "can-libraries/Cormant/ComponentRuntime.h"

#include "can-libraries/components/ApplicationContext.h"

#include "platform/core/CodePage.h"

#include <mutex>

namespace ZorComponentRuntime {

namespace {

constexpr int kErrorStyle = 3;

// The host's callback and the number of its registration: each registration attaches a monitor of
// its own, and only the monitor of the latest registration delivers.
struct UiCbWrapper {
    std::mutex lock;
    std::function<void(CString, int)> callback;
    unsigned registration = 0;
};

UiCbWrapper& Holder() {
    static UiCbWrapper* holder = new UiCbWrapper;  // outlives messages raised at exit
    return *holder;
}

}  // namespace

bool InitApplication(CString projectDirectory, CString project, CString user) {
    using namespace Brenlo::Project;
    try {
        ProjectDataPath::ApplicationDataDir(projectDirectory.GetString());
        ApplicationFile::InsertXmlProjectFileIntoDict(L"Generic", ApplicationFile::SeaDict());
        ApplicationSeaBase::TheBaseApplicationSea().User(user.GetString());
        ApplicationSeaBase::TheBaseApplicationSea().Project(project.GetString());
    } catch (std::exception const&) {
        return false;
    }
    return true;
}

void StoreSettingsToMedium() {
    try {
        Brenlo::Project::PersistData::StoreToMedium();
    } catch (std::exception const& error) {
        Brenlo::Project::UiMessage::Raise(platform::Utf8ToWide(error.what()), kErrorStyle);
    }
}

void RegisterOnUiMessageCb(std::function<void(CString, int)> callback) {
    UiCbWrapper& holder = Holder();
    unsigned registration = 0;
    {
        std::lock_guard<std::mutex> const guard(holder.lock);
        holder.callback = std::move(callback);
        registration = ++holder.registration;
    }
    // Attached at every registration, so that a service that has dropped its handlers gets one again;
    // the monitors of earlier registrations stay silent, so that no message arrives twice.
    Brenlo::Project::UiMessage::AttachMessageMonitor([registration](std::wstring const& text, int style) {
        UiCbWrapper& h = Holder();
        std::function<void(CString, int)> callback;
        {
            std::lock_guard<std::mutex> const guard(h.lock);
            if (h.registration != registration)
                return;
            callback = h.callback;
        }
        if (callback)
            callback(CString(text.c_str()), style);
    });
}

}  // namespace ZorComponentRuntime
