// The component runtime link.

#include "can-libraries/Cormant/ComponentRuntime.h"

#include "can-libraries/components/ApplicationContext.h"

#include "platform/core/CodePage.h"

#include <mutex>

namespace ZorComponentRuntime {

namespace {

constexpr int kErrorStyle = 3;

// The host's callback and whether the monitor is attached.
struct UiCbWrapper {
    std::mutex lock;
    std::function<void(CString, int)> callback;
    bool attached = false;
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
    bool attach = false;
    {
        std::lock_guard<std::mutex> const guard(holder.lock);
        holder.callback = std::move(callback);
        attach = !holder.attached;
        holder.attached = true;
    }
    // Attached once: a second registration must not deliver each message twice.
    if (attach)
        Brenlo::Project::UiMessage::AttachMessageMonitor([](std::wstring const& text, int style) {
            UiCbWrapper& h = Holder();
            std::function<void(CString, int)> callback;
            {
                std::lock_guard<std::mutex> const guard(h.lock);
                callback = h.callback;
            }
            if (callback)
                callback(CString(text.c_str()), style);
        });
}

}  // namespace ZorComponentRuntime
