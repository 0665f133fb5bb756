// The resampling modules' windows: one container window per container and one job window per
// multi-group module, made on their first show, filled into the resampling window hook while
// the library is loaded.

#include "speed-and-resampling/resampling/ResampWindows.h"
#include "speed-and-resampling/ui/ResampContainerDlg.h"
#include "speed-and-resampling/ui/ResampMultiGroupDlg.h"
#include "speed-and-resampling/ui/ResampUi.h"

#include "platform/core/HookRegistration.h"
#include "platform/ui/Window.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

class VarnockResampWindowsUi : public varnock::ResampWindows {
public:
    void ShowContainer(CResampContainer& container) override {
        CResampContainerDlg* window = nullptr;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            std::unique_ptr<CResampContainerDlg>& slot = m_containers[&container];
            if (!slot)
                slot = std::make_unique<CResampContainerDlg>(container);
            window = slot.get();
        }
        window->Display();
    }
    bool IsContainerOpen(CResampContainer const& container) const override {
        CResampContainerDlg* window = Container(container);
        return window != nullptr && window->IsOpen();
    }
    void CloseContainer(CResampContainer& container) override {
        if (CResampContainerDlg* window = Container(container); window != nullptr && window->IsOpen())
            window->DestroyWindow();
    }
    void SetCheck(CCmdUI* command, bool checked) override {
        if (command != nullptr)
            command->SetCheck(checked ? 1 : 0);
    }
    void ContainerChanged(CResampContainer& container) override {
        std::lock_guard<std::mutex> guard(m_lock);
        auto const found = m_containers.find(&container);
        if (found != m_containers.end() && found->second->IsOpen())
            found->second->RequestRefresh();
    }
    void ShowGroup(CResampMultiGroup& group) override {
        CResampMultiGroupDlg* window = nullptr;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            std::unique_ptr<CResampMultiGroupDlg>& slot = m_groups[&group];
            if (!slot)
                slot = std::make_unique<CResampMultiGroupDlg>(group);
            window = slot.get();
        }
        window->Display();
    }
    void GroupChanged(CResampMultiGroup& group) override {
        std::lock_guard<std::mutex> guard(m_lock);
        auto const found = m_groups.find(&group);
        if (found != m_groups.end() && found->second->IsOpen())
            found->second->RequestRefresh();
    }
    void Forget(void const* module) override {
        std::lock_guard<std::mutex> guard(m_lock);
        m_containers.erase(static_cast<CResampContainer const*>(module));
        m_groups.erase(static_cast<CResampMultiGroup const*>(module));
    }
    CResampContainerDlg* Container(CResampContainer const& container) const {
        std::lock_guard<std::mutex> guard(m_lock);
        auto const found = m_containers.find(&container);
        return found == m_containers.end() ? nullptr : found->second.get();
    }
    CResampMultiGroupDlg* Group(CResampMultiGroup const& group) const {
        std::lock_guard<std::mutex> guard(m_lock);
        auto const found = m_groups.find(&group);
        return found == m_groups.end() ? nullptr : found->second.get();
    }

private:
    // The windows are made and deleted on the main thread; refresh requests from the worker
    // only look them up.
    mutable std::mutex m_lock;
    std::map<CResampContainer const*, std::unique_ptr<CResampContainerDlg>> m_containers;
    std::map<CResampMultiGroup const*, std::unique_ptr<CResampMultiGroupDlg>> m_groups;
};

using VarnockResampWindowsHook =
    platform::HookFunctions<varnock::ResampWindows, &varnock::RegisterResampWindows, &varnock::GetResampWindows>;

platform::HookRegistration<VarnockResampWindowsUi, VarnockResampWindowsHook> g_varnockResampWindows;

}  // namespace

namespace varnockui {

CResampContainerDlg* ContainerWindowOf(CResampContainer const& container) {
    auto* windows = dynamic_cast<VarnockResampWindowsUi*>(varnock::GetResampWindows());
    return windows != nullptr ? windows->Container(container) : nullptr;
}

CResampMultiGroupDlg* GroupWindowOf(CResampMultiGroup const& group) {
    auto* windows = dynamic_cast<VarnockResampWindowsUi*>(varnock::GetResampWindows());
    return windows != nullptr ? windows->Group(group) : nullptr;
}

}  // namespace varnockui
